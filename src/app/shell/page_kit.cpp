#include "app/shell/page_kit.h"

#include "app/shell/bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rtu {
namespace {

// A send-status line: a one-line caption whose text keeps growing while
// units send texts. A short text is shown as any caption shows it; a long
// one neither widens the page nor costs more to lay out and paint than a
// short one: it asks for one line and draws only the part of its first line
// that can show. text() is always the whole text.
class StatusLineLabel : public QLabel {
 public:
  explicit StatusLineLabel(QWidget* parent) : QLabel(parent) {}

  QSize sizeHint() const override { return isLong() ? oneLine() : QLabel::sizeHint(); }
  QSize minimumSizeHint() const override { return isLong() ? oneLine() : QLabel::minimumSizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!isLong()) {
      QLabel::paintEvent(event);
      return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const int m = margin();
    const QRect area = contentsRect().adjusted(m, m, -m, -m);
    // More characters than the narrowest of them could fill the line with.
    const qsizetype fits = 3 * std::max(area.width(), 0) / std::max(fontMetrics().averageCharWidth(), 1) + 16;
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), firstLine(fits), foregroundRole());
  }

 private:
  static constexpr qsizetype kShortText = 256;

  bool isLong() const { return text().size() > kShortText; }

  // One line high, as wide as an empty caption.
  QSize oneLine() const {
    const QMargins c = contentsMargins();
    const int m = 2 * margin();
    return QSize(m + c.left() + c.right(), fontMetrics().height() + m + c.top() + c.bottom()).expandedTo(minimumSize());
  }

  // The first line, at most `limit` characters of it.
  QString firstLine(qsizetype limit) const {
    const QString all = text();
    limit = std::min(limit, all.size());
    qsizetype n = 0;
    while (n < limit && all[n] != u'\r' && all[n] != u'\n' && all[n] != QChar::LineSeparator &&
           all[n] != QChar::ParagraphSeparator)
      ++n;
    if (n > 0 && n < all.size() && all[n - 1].isHighSurrogate()) --n;
    return all.left(n);
  }
};

// The height of the box a caption's text is laid out in, as QLabel lays it
// out.
constexpr int kTextBoxHeight = 2000;

// Whether a widget's texts take other sizes after `event`: another font,
// style or screen.
bool changesTextSizes(const QEvent& event) {
  return event.type() == QEvent::FontChange || event.type() == QEvent::StyleChange ||
         event.type() == QEvent::ScreenChangeInternal;
}

// The sizes of the texts that the widgets of one window lay out: a text
// that many of them show alike (a caption of every row, a button of every
// cell, the entries of boxes with the same entries) is laid out once per font.
// Only layouts that do not depend on a width are kept, so what it holds is
// bounded by the texts of the window. It lives as long as the window.
class WindowTexts : public QObject {
 public:
  enum class Kind {
    Box,    // QFontMetrics::boundingRect in a box with flags (one that does not wrap)
    Line,   // QFontMetrics::boundingRect of one line
    Size,   // QFontMetrics::size with flags
  };

 private:
  struct TextKey {
    Kind kind;
    int flags;
    QString text;
    bool operator==(const TextKey& other) const = default;
  };
  friend size_t qHash(const TextKey& key, size_t seed = 0) { return qHashMulti(seed, key.text, int(key.kind), key.flags); }

 public:
  // The texts laid out in one font.
  class InFont {
   public:
    explicit InFont(const QWidget* widget) : fm_(widget->fontMetrics()), texts_(of(widget).texts(widget)) {}

    // What the font metrics give for `text`; a box is `boxWidth` wide (any
    // width does for a text that does not wrap).
    QRect measure(Kind kind, int flags, const QString& text, int boxWidth = 0) {
      const TextKey key{kind, flags, text};
      auto it = texts_.constFind(key);
      if (it != texts_.constEnd()) return *it;
      QRect bounds;
      switch (kind) {
        case Kind::Box:
          bounds = fm_.boundingRect(0, 0, boxWidth, kTextBoxHeight, flags, text);
          break;
        case Kind::Line:
          bounds = fm_.boundingRect(text);
          break;
        case Kind::Size:
          bounds = QRect(QPoint(0, 0), fm_.size(flags, text));
          break;
      }
      texts_.insert(key, bounds);
      return bounds;
    }

   private:
    QFontMetrics fm_;
    QHash<TextKey, QRect>& texts_;
  };

 private:
  static constexpr QLatin1StringView kName{"rtu_window_texts"};

  struct FontKey {
    QFont font;
    int dpi;
    bool operator==(const FontKey& other) const { return dpi == other.dpi && font == other.font; }
  };
  struct FontHash {
    size_t operator()(const FontKey& key) const { return qHashMulti(0, key.font, key.dpi); }
  };

  explicit WindowTexts(QObject* window) : QObject(window) { setObjectName(kName); }

  static WindowTexts& of(const QWidget* widget) {
    QWidget* window = widget->window();
    auto* texts = window->findChild<WindowTexts*>(kName, Qt::FindDirectChildrenOnly);
    return texts ? *texts : *new WindowTexts(window);
  }

  QHash<TextKey, QRect>& texts(const QWidget* widget) { return byFont_[FontKey{widget->font(), widget->logicalDpiY()}]; }

  // Node-based: a font's texts stay where they are while others are added.
  std::unordered_map<FontKey, QHash<TextKey, QRect>, FontHash> byFont_;
};

// A caption as QLabel shows it, laid out fewer times. QLabel lays its text
// out anew for every size it is asked for: three times for its size hints
// although a caption that does not wrap has one size, and once more for
// every height for a width a layout asks of one that wraps, while a page is
// laid out. This one keeps what it laid out, per width for a text that
// wraps, until its text, font or style changes; the sizes are QLabel's own,
// worked out the way QLabel works them out for a plain text. A rich text, a
// picture, an empty text or a mnemonic is left to QLabel.
class CaptionLabel : public QLabel {
 public:
  CaptionLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

  QSize sizeHint() const override {
    if (!plainText()) return QLabel::sizeHint();
    ensurePolished();
    return sizeForWidth(-1);
  }

  QSize minimumSizeHint() const override {
    if (!plainText()) return QLabel::minimumSizeHint();
    ensurePolished();
    const QSize preferred = sizeForWidth(-1);
    // As wide as the widest word, as high as one line.
    QSize minimum(sizeForWidth(0).width(), sizeForWidth(QWIDGETSIZE_MAX).height());
    if (preferred.height() < minimum.height()) minimum.setHeight(preferred.height());
    return minimum;
  }

  int heightForWidth(int width) const override {
    if (!plainText()) return QLabel::heightForWidth(width);
    return sizeForWidth(width).height();
  }

 protected:
  bool event(QEvent* event) override {
    if (changesTextSizes(*event)) {
      laidOut_.clear();
      shaped_.reset();
    }
    // Laid out by now: the shaped text goes (another width, after a resize,
    // shapes it again).
    if (event->type() == QEvent::Paint) shaped_.reset();
    return QLabel::event(event);
  }

 private:
  struct Layout {
    int width;  // -1: laid out without a width that breaks a line
    int flags;
    QRect bounds;
  };
  static constexpr std::size_t kKeptLayouts = 8;

  bool plainText() const {
    const QString shown = text();
    if (shown.isEmpty() || shown.contains(u'&') || !pixmap().isNull()) return false;
    return textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(shown));
  }

  // QLabel's size of its text laid out `width` wide (less its margins,
  // indent and frame); -1 for the width it prefers.
  QSize sizeForWidth(int width) const {
    if (minimumWidth() > 0) width = std::max(width, minimumWidth());
    const QMargins margins = contentsMargins();
    const QSize marginSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QFontMetrics fm = fontMetrics();
    int horizontal = 2 * margin();
    int vertical = horizontal;
    const QString shown = text();
    int align = int(QStyle::visualAlignment(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment()));
    if (wordWrap()) align |= Qt::TextWordWrap;
    int indentation = indent();
    if (indentation < 0 && frameWidth()) indentation = fm.horizontalAdvance(u'x') - 2 * margin();
    if (indentation > 0) {
      if (align & (Qt::AlignLeft | Qt::AlignRight)) horizontal += indentation;
      if (align & (Qt::AlignTop | Qt::AlignBottom)) vertical += indentation;
    }
    const int flags = (align & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs;
    const bool preferred = width < 0 && wordWrap();
    if (preferred) {
      width = std::min(fm.averageCharWidth() * 80, maximumSize().width());
    } else if (width < 0) {
      width = 2000;
    }
    width -= horizontal + marginSize.width();
    QRect bounds = laidOut(fm, shown, width, flags);
    if (preferred && bounds.height() < 4 * fm.lineSpacing() && bounds.width() > width / 2)
      bounds = laidOut(fm, shown, width / 2, flags);
    if (preferred && bounds.height() < 2 * fm.lineSpacing() && bounds.width() > width / 4)
      bounds = laidOut(fm, shown, width / 4, flags);
    return (QSize(bounds.width() + horizontal, bounds.height() + vertical) + marginSize).expandedTo(minimumSize());
  }

  // The bounds of `shown` laid out `width` wide. A text that does not wrap
  // is laid out once whatever the width; one that wraps, once per width,
  // except where the width is more than all its lines need: there it has
  // the lines it has at any width, and its layout without a width serves (a
  // line breaks where its text and the ink beyond its last advance pass the
  // width; the font's height is more than any ink beyond an advance).
  QRect laidOut(const QFontMetrics& fm, const QString& shown, int width, int flags) const {
    if (shown != laidOutText_) {
      laidOut_.clear();
      shaped_.reset();
      laidOutText_ = shown;
    }
    if (!(flags & Qt::TextWordWrap)) return measured(fm, shown, -1, flags, width);
    const QRect wide = measured(fm, shown, -1, flags, QWIDGETSIZE_MAX);
    if (width >= wide.width() + fm.height()) return wide;
    return measured(fm, shown, width, flags, width);
  }

  // The bounds of `shown` laid out `width` wide, kept under `key`. A text
  // that wraps is shaped once for all its widths; one without a width that
  // does not wrap is the window's, for every caption with the same text.
  QRect measured(const QFontMetrics& fm, const QString& shown, int key, int flags, int width) const {
    for (const Layout& kept : laidOut_)
      if (kept.width == key && kept.flags == flags) return kept.bounds;
    QRect bounds;
    if ((flags & Qt::TextWordWrap) && wrapsShaped(shown))
      bounds = wrapped(shown, flags, width);
    else if (key < 0)
      bounds = WindowTexts::InFont(this).measure(WindowTexts::Kind::Box, flags, shown, width);
    else
      bounds = fm.boundingRect(0, 0, width, kTextBoxHeight, flags, shown);
    if (laidOut_.size() == kKeptLayouts) {
      // The oldest layout for a width goes; one without a width stays.
      const auto oldest = std::find_if(laidOut_.begin(), laidOut_.end(), [](const Layout& kept) { return kept.width >= 0; });
      laidOut_.erase(oldest == laidOut_.end() ? laidOut_.begin() : oldest);
    }
    laidOut_.push_back({key, flags, bounds});
    return bounds;
  }

  // Whether wrapped() gives what QFontMetrics gives for `shown`: tabs and
  // texts of several length variants are left to QFontMetrics.
  static bool wrapsShaped(const QString& shown) {
    return !shown.contains(u'\t') && !shown.contains(QChar(0x9c));
  }

  // QFontMetrics::boundingRect(0, 0, width, kTextBoxHeight, flags, shown) for a text
  // that wraps, worked out as QFontMetrics works it out, but shaped once for
  // all its widths: QFontMetrics shapes the text anew each time. The text
  // stays in one layout process whose lines are laid out again for each
  // width.
  QRect wrapped(const QString& shown, int flags, int width) const {
    const Qt::Alignment lines = (flags & Qt::AlignJustify) ? Qt::AlignJustify : Qt::AlignLeft;
    if (shaped_ && shaped_->textOption().alignment() != lines) shaped_.reset();
    if (!shaped_) {
      QString text = shown;
      for (QChar& c : text) {
        if (c == u'\r') c = u' ';
        else if (c == u'\n') c = QChar::LineSeparator;
      }
      shaped_ = std::make_unique<QTextLayout>(text, font());
      QTextOption option;
      option.setTextDirection(Qt::LeftToRight);
      option.setAlignment(lines);
      shaped_->setTextOption(option);
      shaped_->beginLayout();
    } else {
      shaped_->clearLayout();
    }
    const qreal leading = QFontMetricsF(font()).leading();
    qreal height = -leading;
    qreal widest = 0;
    for (QTextLine line = shaped_->createLine(); line.isValid(); line = shaped_->createLine()) {
      line.setLineWidth(std::max(width, 0));
      height = qCeil(height + leading);
      line.setPosition(QPointF(0, height));
      height += line.ascent() + line.descent();
      widest = std::max(widest, line.naturalTextWidth());
    }
    qreal x = 0;
    qreal y = 0;
    if (flags & Qt::AlignBottom) y = kTextBoxHeight - height;
    if (flags & Qt::AlignVCenter) y = (kTextBoxHeight - height) / 2;
    if (flags & Qt::AlignRight) x = width - widest;
    if (flags & Qt::AlignHCenter) x = (width - widest) / 2;
    return QRectF(x, y, widest, height).toAlignedRect();
  }

  mutable QString laidOutText_;
  mutable std::vector<Layout> laidOut_;
  mutable std::unique_ptr<QTextLayout> shaped_;
};

// A push button whose caption is measured once for all the buttons of its
// window with the same caption; its size is QPushButton's, worked out the
// way QPushButton works it out for a caption alone. One with an icon or a
// menu, or in a button box, is left to QPushButton.
class PageButton : public QPushButton {
 public:
  PageButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

  QSize sizeHint() const override {
    if (!icon().isNull() || menu() || qobject_cast<QDialogButtonBox*>(parentWidget())) return QPushButton::sizeHint();
    const QString caption = text();
    if (sizeHint_.isValid() && caption == sizedCaption_ && autoDefault() == sizedAutoDefault_) return sizeHint_;
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize size = WindowTexts::InFont(this)
                           .measure(WindowTexts::Kind::Size, Qt::TextShowMnemonic,
                                    caption.isEmpty() ? QStringLiteral("XXXX") : caption)
                           .size();
    option.rect.setSize(size);
    sizeHint_ = style()->sizeFromContents(QStyle::CT_PushButton, &option, size, this);
    sizedCaption_ = caption;
    sizedAutoDefault_ = autoDefault();
    return sizeHint_;
  }

 protected:
  bool event(QEvent* event) override {
    if (changesTextSizes(*event)) sizeHint_ = QSize();
    return QPushButton::event(event);
  }

 private:
  mutable QSize sizeHint_;
  mutable QString sizedCaption_;
  mutable bool sizedAutoDefault_ = false;
};

// The editable combo box of the pages, close to a line edit in what it
// costs to make and to show:
//
// - No completer: the one QComboBox gives its line edit completes inline
//   without regard to letter case, so "24" became "24小时全天设防" and "j8"
//   became "J8"; without one, leaving the box selects an entry only when
//   the text equals it exactly. QComboBox::setLineEdit makes that completer
//   only for a line edit that has none, so each line edit is given one
//   shared stand-in for the call and loses it right after: making a
//   completer per box cost more than the rest of the box.
// - Its list is made when the box is first used: when it first takes the
//   focus or its list is first opened. Until then the box holds its entries
//   as texts only (count() is 0): filling a list, or giving a box a list
//   kept elsewhere, costs QComboBox as much as the rest of the box, and most
//   boxes of a page are never opened. The drop-down list (its container,
//   view and scroll buttons) is made by QComboBox when it is first needed;
//   setEditable would make it at once.
// - Its size: what QComboBox computes, but each entry text is measured once
//   per font for all the boxes of its window, not by every box on every
//   layout.
class PageComboBox : public QComboBox {
 public:
  enum class Width { Entries, Layout };

  PageComboBox(QWidget* parent, Width width, const QStringList& entries = {})
      : QComboBox(parent), width_(width), entries_(entries) {
    auto* edit = new QLineEdit;
    edit->setPalette(palette());
    edit->setCompleter(standInCompleter());
    setLineEdit(edit);
    edit->setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    // Keyboard and click, not the wheel: a wheel turned over the box must
    // not give it the focus (and then its next entry).
    setFocusPolicy(Qt::StrongFocus);
  }

  // From now on the entries are measured again whenever the list changes.
  void followEntries() {
    QAbstractItemModel* m = model();
    const auto again = [this] {
      if (!filling_) remeasure();
    };
    connect(m, &QAbstractItemModel::rowsInserted, this, again);
    connect(m, &QAbstractItemModel::rowsRemoved, this, again);
    connect(m, &QAbstractItemModel::dataChanged, this, again);
    connect(m, &QAbstractItemModel::modelReset, this, again);
    connect(m, &QAbstractItemModel::layoutChanged, this, again);
  }

  QSize sizeHint() const override {
    if (!measurable()) return QComboBox::sizeHint();
    if (!sizeHint_.isValid()) sizeHint_ = measure(false);
    return sizeHint_;
  }

  QSize minimumSizeHint() const override {
    if (!measurable()) return QComboBox::minimumSizeHint();
    if (!minimumSizeHint_.isValid()) minimumSizeHint_ = measure(true);
    return minimumSizeHint_;
  }

  void showPopup() override {
    makeList();
    QComboBox::showPopup();
  }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    makeList();
    QComboBox::focusInEvent(event);
  }

  void wheelEvent(QWheelEvent* event) override {
    if (!hasFocus()) {
      event->ignore();  // for the widgets the box sits in
      return;
    }
    QComboBox::wheelEvent(event);
  }

  bool event(QEvent* event) override {
    if (changesTextSizes(*event)) {
      sizeHint_ = QSize();
      minimumSizeHint_ = QSize();
    }
    return QComboBox::event(event);
  }

 private:
  static QCompleter* standInCompleter() {
    static QPointer<QCompleter> standIn;
    if (!standIn) standIn = new QCompleter(QCoreApplication::instance());
    return standIn;
  }

  // Puts the entries into the list, ahead of anything added to it before,
  // leaving the text, and every value bound to it, as it is. The first
  // entry becomes the current one, as it is for a box given its list when
  // made: Up and Down go on from there until an entry is chosen.
  void makeList() {
    if (entries_.isEmpty()) return;
    const QString text = currentText();
    const int cursor = lineEdit()->cursorPosition();
    {
      filling_ = true;  // the entries are measured already
      const QSignalBlocker quietBox(this);
      const QSignalBlocker quietEditor(lineEdit());
      insertItems(0, entries_);
      if (currentText() != text) setEditText(text);
      lineEdit()->setCursorPosition(cursor);
      filling_ = false;
    }
    entries_.clear();
  }

  // The policy that sizes a box by a number of characters and an icon is
  // left to QComboBox.
  bool measurable() const { return sizeAdjustPolicy() != QComboBox::AdjustToMinimumContentsLengthWithIcon; }

  void remeasure() {
    sizeHint_ = QSize();
    minimumSizeHint_ = QSize();
    updateGeometry();
  }

  // As QComboBox sizes a box of texts: the widest entry (seven "x" when
  // there is none), at least minimumContentsLength() "X" (the minimum size
  // counts only these when there are any), one line high, with the style's
  // frame and button around it. The entries not yet in the list count.
  QSize measure(bool minimum) const {
    const QFontMetrics fm = fontMetrics();
    int width = 0;
    if (!minimum || minimumContentsLength() == 0) {
      const int n = width_ == Width::Entries ? count() : 0;
      if (n == 0 && entries_.isEmpty()) {
        width = 7 * fm.horizontalAdvance(u'x');
      } else {
        WindowTexts::InFont texts(this);
        const auto widen = [&](const QString& entry) {
          width = std::max(width, texts.measure(WindowTexts::Kind::Line, 0, entry).width());
        };
        for (const QString& entry : entries_) widen(entry);
        for (int i = 0; i < n; ++i) widen(itemText(i));
      }
    }
    if (minimumContentsLength() > 0) width = std::max(width, minimumContentsLength() * fm.horizontalAdvance(u'X'));
    const int height = std::max(qCeil(QFontMetricsF(fm).height()), 14) + 2;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(width, height), this);
  }

  Width width_;
  QStringList entries_;  // not yet in the list; empty once the list is made
  bool filling_ = false;
  mutable QSize sizeHint_;
  mutable QSize minimumSizeHint_;
};

// A box ruled round in a colour of its own, drawn over the frame's width
// (a frame drawn by the style takes the colour of the text, which its
// contents would inherit).
class OutlinedBox : public QFrame {
 public:
  OutlinedBox(QWidget* parent, const QColor& line) : QFrame(parent), line_(line) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
  }

 protected:
  // Four edges one pixel wide, filled and smoothed as a style sheet's
  // border is on a scaled screen.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    const qreal h = height();
    for (const QRectF& edge : {QRectF(0, 0, w, 1), QRectF(0, h - 1, w, 1), QRectF(0, 0, 1, h), QRectF(w - 1, 0, 1, h)})
      painter.fillRect(edge, line_);
  }

 private:
  QColor line_;
};

template <typename W>
W* named(W* widget, const QString& name, FieldModel* model) {
  widget->setObjectName(name);
  if (model) bind(widget, *model);
  return widget;
}

}  // namespace

QLineEdit* makeLineEdit(QWidget* parent, const QString& name, FieldModel* model) {
  return named(new QLineEdit(parent), name, model);
}

QPlainTextEdit* makeMultiLine(QWidget* parent, const QString& name, FieldModel* model) {
  auto* edit = new QPlainTextEdit(parent);
  edit->setTabChangesFocus(true);
  return named(edit, name, model);
}

QComboBox* makeComboBox(QWidget* parent, const QString& name, const QStringList& items, FieldModel* model) {
  auto* combo = new PageComboBox(parent, PageComboBox::Width::Entries, items);
  combo->followEntries();
  return named(combo, name, model);
}

QComboBox* makeHistoryComboBox(QWidget* parent, const QString& name, FieldModel* model) {
  auto* combo = new PageComboBox(parent, PageComboBox::Width::Layout);
  // A list of texts that a new list replaces at once, without an item per entry.
  combo->setModel(new QStringListModel(combo));
  combo->setEditText(QString());
  return named(combo, name, model);
}

void setHistoryEntries(QComboBox* box, const QStringList& entries) {
  if (auto* list = qobject_cast<QStringListModel*>(box->model())) {
    list->setStringList(entries);
    return;
  }
  box->clear();
  box->addItems(entries);
}

QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& caption, FieldModel* model) {
  return named(new QCheckBox(caption, parent), name, model);
}

QRadioButton* makeOption(QWidget* parent, const QString& name, const QString& caption) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(name);
  return option;
}

void makeOptionPair(QRadioButton*& first, QRadioButton*& second, QWidget* parent, const QString& firstName,
                    const QString& firstCaption, const QString& secondName, const QString& secondCaption,
                    FieldModel* model) {
  first = makeOption(parent, firstName, firstCaption);
  second = makeOption(parent, secondName, secondCaption);
  // The pair is one Tab stop, on its checked option; with neither checked,
  // on the one the Tab order reaches first. The arrow keys move between the
  // two (Qt takes the Tab stop along when the focus comes in by them or by
  // a click, but not when the value comes from the model).
  const auto tabStopOnChecked = [a = first, b = second] {
    const auto stop = [](QRadioButton* option, bool on) {
      option->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    };
    stop(a, a->isChecked() || !b->isChecked());
    stop(b, b->isChecked() || !a->isChecked());
  };
  for (QRadioButton* option : {first, second}) QObject::connect(option, &QAbstractButton::toggled, option, tabStopOnChecked);
  if (model) bindOptionPair(first, second, *model);
  tabStopOnChecked();
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
  auto* button = new PageButton(caption, parent);
  button->setObjectName(name);
  return button;
}

QVBoxLayout* makeGroupOpeners(QWidget* parent, GroupFamily family, int spacing) {
  auto* openers = new QVBoxLayout;
  openers->setSpacing(spacing);
  for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g)
    openers->addWidget(makeButton(parent, groupOpenerName(family, g), groupWindowCaption(family, g)));
  openers->addStretch(1);
  return openers;
}

QLabel* makeCaption(QWidget* parent, const QString& text, QWidget* buddy, const QString& name) {
  auto* label = new CaptionLabel(text, parent);
  if (!name.isEmpty()) label->setObjectName(name);
  if (buddy) label->setBuddy(buddy);
  return label;
}

QFrame* makeOutlinedBox(QWidget* parent, const QString& name, const QColor& line) {
  auto* box = new OutlinedBox(parent, line);
  box->setObjectName(name);
  return box;
}

void setTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

QLabel* makeStatusLabel(QWidget* parent, const QString& name, FieldModel* model) {
  auto* label = new StatusLineLabel(parent);
  label->setTextFormat(Qt::PlainText);
  return named(label, name, model);
}

}  // namespace rtu
