#include "app/shell/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <algorithm>

namespace rtu {
namespace {

// Shows the box's text with one break per line end, in a label of its own
// in the place of the box's label, which keeps the text as given.
void showLineBreaksOnce(QMessageBox& box) {
  const QString shown = singleLineBreaks(box.text());
  auto* given = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (shown == box.text() || !given || !box.layout()) return;

  auto* label = new QLabel(shown, &box);
  label->setObjectName(QStringLiteral("MessageText"));
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(given->textInteractionFlags());
  label->setAlignment(given->alignment());
  label->setContentsMargins(given->contentsMargins());
  label->setWordWrap(true);
  // As wide as its widest line, up to the width at which a box starts to
  // wrap its text (half the screen, at most 500 pixels).
  const QFontMetrics metrics(label->font());
  int widest = 0;
  for (const QString& line : shown.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  int wrapWidth = 500;
  if (const QScreen* screen = box.screen()) wrapWidth = std::min(wrapWidth, screen->availableGeometry().width() / 2);
  const QMargins margins = label->contentsMargins();
  label->setMinimumWidth(std::min(widest + margins.left() + margins.right() + 1, wrapWidth));
  delete box.layout()->replaceWidget(given, label);
  given->hide();
}

// QMessageBox fixes its own size when it shows, from its layout's minimum
// (and a title width of its own that leaves too little room for a title
// bar's buttons): a row across the whole layout as wide as the title needs
// makes that minimum, where the text and the buttons need less. The row
// holds no widget, so the box is no higher for it.
void makeRoomForTheTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const QMargins margins = grid->contentsMargins();
  int width = titleBarWidth(box.windowTitle(), &box) - margins.left() - margins.right();
  // Never wider than the screen.
  if (const QScreen* screen = box.screen())
    width = std::min(width, screen->availableGeometry().width() - margins.left() - margins.right());
  grid->addItem(new QSpacerItem(std::max(width, 0), 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

}  // namespace

QMessageBox* makeMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent) {
  auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
  showLineBreaksOnce(*box);
  makeRoomForTheTitle(*box);
  return box;
}

void execMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent) {
  const QPointer<QMessageBox> box = makeMessageBox(icon, title, text, parent);
  box->exec();
  delete box.data();
}

QString singleLineBreaks(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c != u'\n' && c != u'\r') {
      out += c;
      continue;
    }
    out += u'\n';
    // The other half of a pair ends the same line.
    if (i + 1 < text.size() && text.at(i + 1) != c && (text.at(i + 1) == u'\n' || text.at(i + 1) == u'\r')) ++i;
  }
  return out;
}

int titleBarWidth(const QString& title, const QWidget* window) {
  // Window managers draw their titles in a font of their own; the platform
  // gives it to Qt's title bars where it knows it, else this is the
  // application's font. Titles are mostly bold.
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics metrics(font);
  // The title bar's height by the style, but growing with the title's font
  // as title bars do (Fusion gives 24 pixels whatever the font).
  QStyleOptionTitleBar option;
  option.fontMetrics = metrics;
  option.titleBarFlags = Qt::Dialog;
  const QStyle* style = window ? window->style() : QApplication::style();
  const int barHeight = std::max(style->pixelMetric(QStyle::PM_TitleBarHeight, &option, nullptr),
                                 (metrics.height() * 7 + 3) / 4);
  // The icon, three buttons and the margins on both sides of the title.
  constexpr int kSlots = 5;
  return metrics.horizontalAdvance(title) + kSlots * barHeight;
}

}  // namespace rtu
