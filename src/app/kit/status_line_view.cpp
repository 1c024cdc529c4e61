#include "app/kit/status_line_view.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace rtu {
namespace {

// The user state of a display block that ends where the text has no line break.
constexpr int kDisplayBreak = 1;

constexpr int kShownLines = 2;
constexpr qreal kTextMargin = 2;

}  // namespace

StatusLineView::StatusLineView(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::NoFrame);
  viewport()->setAutoFillBackground(false);
  viewport()->setCursor(Qt::ArrowCursor);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document()->setUndoRedoEnabled(false);
  document()->setDocumentMargin(kTextMargin);
  // A long text must not widen the page: the view takes the width it is given.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // Scrolled by the user: the end stays where it is until the next change.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
    const QScrollBar* bar = verticalScrollBar();
    followsEnd_ = bar->sliderPosition() >= bar->maximum();
  });
}

QString StatusLineView::text() const {
  QString out;
  const QTextDocument* doc = document();
  for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
    out += block.text();
    if (block != doc->lastBlock() && block.userState() != kDisplayBreak) out += u'\n';
  }
  return out;
}

// The view scrolls once its lines and the text's margins reach within one
// pixel of its bottom.
QSize StatusLineView::sizeHint() const {
  const int lines = qCeil(kShownLines * QFontMetricsF(font()).lineSpacing());
  const int height = lines + 2 * qCeil(document()->documentMargin()) + 1 + 2 * frameWidth();
  return QSize(fontMetrics().averageCharWidth() * 20, height);
}

QSize StatusLineView::minimumSizeHint() const { return QSize(fontMetrics().averageCharWidth() * 4, sizeHint().height()); }

void StatusLineView::showText(const QString& text) {
  if (text.isEmpty() && document()->isEmpty()) return;
  clear();
  addAtEnd(text);
  showNewest();
}

void StatusLineView::appendShownText(const QString& tail, qsizetype drop) {
  addAtEnd(tail);
  dropFromFront(drop);
  showNewest();
}

// In display blocks: a new one where `text` starts once the last is full,
// and one every kBlockChars characters of `text`; never inside a surrogate
// pair. One insertion: a change of more than one block is not laid out
// until the view shows it.
void StatusLineView::addAtEnd(const QString& text) {
  if (text.isEmpty()) return;
  QTextDocument* doc = document();
  const int start = doc->characterCount() - 1;
  QString pieces;
  pieces.reserve(text.size() + text.size() / kBlockChars + 1);
  std::vector<int> displayBreaks;  // where they stand in the document
  qsizetype lastChars = doc->lastBlock().length() - 1;
  bool endsInHighSurrogate = lastChars > 0 && doc->characterAt(start - 1).isHighSurrogate();
  for (qsizetype at = 0; at < text.size();) {
    if (lastChars >= kBlockChars && !(endsInHighSurrogate && text[at].isLowSurrogate())) {
      displayBreaks.push_back(start + static_cast<int>(pieces.size()));
      pieces += QChar::ParagraphSeparator;
      lastChars = 0;
    }
    qsizetype n = std::min(kBlockChars, text.size() - at);
    if (at + n < text.size() && text[at + n - 1].isHighSurrogate()) --n;
    const QStringView run = QStringView(text).mid(at, n);
    const qsizetype lineEnd = run.lastIndexOf(u'\n');
    lastChars = lineEnd < 0 ? lastChars + n : n - lineEnd - 1;
    endsInHighSurrogate = run.back().isHighSurrogate();
    pieces += run;
    at += n;
  }
  // In an edit block the cursor does not lay out the line it stands on to
  // learn its place there: the layout lays out the changed block once.
  QTextCursor cursor(doc);
  cursor.beginEditBlock();
  cursor.setPosition(start);
  cursor.insertText(pieces);
  cursor.endEditBlock();
  for (QTextBlock block = doc->findBlock(start); block.isValid(); block = block.next()) block.setUserState(-1);
  for (const int at : displayBreaks) doc->findBlock(at).setUserState(kDisplayBreak);
}

// `count` characters of the text, its line breaks included, the ends of
// display blocks not counted.
void StatusLineView::dropFromFront(qsizetype count) {
  if (count <= 0) return;
  QTextDocument* doc = document();
  QTextBlock block = doc->firstBlock();
  int end = 0;  // the document's characters that go
  while (block != doc->lastBlock()) {
    const qsizetype chars = block.length() - 1;
    const qsizetype shown = chars + (block.userState() == kDisplayBreak ? 0 : 1);
    if (count < shown) break;
    count -= shown;
    end += block.length();
    block = block.next();
  }
  end += static_cast<int>(std::min<qsizetype>(count, block.length() - 1));
  const int keptState = block.userState();
  // In an edit block the cursor does not lay out the lines it is moved
  // through to learn its place on them.
  QTextCursor cursor(doc);
  cursor.beginEditBlock();
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  // The layout lays out again at once a block that alone changed, shown or
  // not, but only marks the blocks of a change of more than one: the next
  // block's first character takes its own format again in the same edit.
  if (const QTextBlock following = doc->firstBlock().next(); count > 0 && following.length() > 1) {
    QTextCursor next(doc);
    next.setPosition(following.position());
    next.setPosition(following.position() + 1, QTextCursor::KeepAnchor);
    next.setCharFormat(next.charFormat());
  }
  cursor.endEditBlock();
  doc->firstBlock().setUserState(keptState);
}

void StatusLineView::showNewest() {
  followsEnd_ = true;
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(bar->maximum());
}

void StatusLineView::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  if (followsEnd_) showNewest();
}

void StatusLineView::showEvent(QShowEvent* event) {
  QPlainTextEdit::showEvent(event);
  if (followsEnd_) showNewest();
}

}  // namespace rtu
