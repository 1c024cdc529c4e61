#include "app/kit/page_combo_box.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>

namespace rtu {
namespace {

// setLineEdit gives a line edit without a completer one of its own, which
// costs more than the rest of the box: each box borrows this one for the
// call instead, and gives it back.
QCompleter* borrowedCompleter() {
  static QPointer<QCompleter> completer;
  if (!completer) completer = new QCompleter(QCoreApplication::instance());
  return completer;
}

}  // namespace

PageComboBox::PageComboBox(QWidget* parent, Width width, const QStringList& entries)
    : QComboBox(parent), width_(width), entries_(entries) {
  auto* edit = new QLineEdit;
  edit->setPalette(palette());
  edit->setCompleter(borrowedCompleter());
  setLineEdit(edit);
  edit->setCompleter(nullptr);
  edit->installEventFilter(this);  // a click on the text is the user's
  connect(this, &QComboBox::editTextChanged, this, &PageComboBox::standOnShownEntry);
  setInsertPolicy(QComboBox::NoInsert);
  // Keyboard and click, not the wheel: a turn over the box must not give it
  // the focus (and then its next entry).
  setFocusPolicy(Qt::StrongFocus);
  // Measured again when its entries change.
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(model(), signal, this, &PageComboBox::forgetSizes);
  connect(model(), &QAbstractItemModel::dataChanged, this, &PageComboBox::forgetSizes);
}

QSize PageComboBox::sizeHint() const {
  if (!sizeHint_.isValid()) sizeHint_ = measure(false);
  return sizeHint_;
}

QSize PageComboBox::minimumSizeHint() const {
  if (!minimumSizeHint_.isValid()) minimumSizeHint_ = measure(true);
  return minimumSizeHint_;
}

// The list opens on the entry the text shows, and on none where it shows
// none: Enter or Esc then leave the box as it was. The box may stand on
// another entry: one its list was replaced on, or one before a text that
// is no entry.
void PageComboBox::showPopup() {
  makeList();
  standOnShownEntry();
  QComboBox::showPopup();
  QAbstractItemView* list = view();
  if (findText(currentText()) < 0) list->selectionModel()->clear();
  list->installEventFilter(this);  // Enter on no entry
}

void PageComboBox::focusInEvent(QFocusEvent* event) {
  makeList();
  // The focus a window gives back when it is active again stays the user's
  // if it was.
  if (event->reason() != Qt::ActiveWindowFocusReason) focusedByUser_ = true;
  QComboBox::focusInEvent(event);
}

void PageComboBox::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    focusedByUser_ = false;
  QComboBox::focusOutEvent(event);
}

void PageComboBox::keyPressEvent(QKeyEvent* event) {
  focusedByUser_ = true;
  // Its list may have been replaced under its text.
  const int key = event->key();
  if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
    standOnShownEntry();
  QComboBox::keyPressEvent(event);
}

void PageComboBox::mousePressEvent(QMouseEvent* event) {
  focusedByUser_ = true;
  QComboBox::mousePressEvent(event);
}

bool PageComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) focusedByUser_ = true;
  // Enter in the open list with no entry on it closes the list and chooses
  // nothing (Qt's list would stay open).
  // (Its list alone is an item view it watches.)
  if (event->type() == QEvent::KeyPress) {
    const auto* list = qobject_cast<const QAbstractItemView*>(watched);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (list && !list->currentIndex().isValid() && (key == Qt::Key_Enter || key == Qt::Key_Return)) {
      hidePopup();
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

void PageComboBox::wheelEvent(QWheelEvent* event) {
  if (!hasFocus() || !focusedByUser_) {
    event->ignore();  // for the widgets the box sits in
    return;
  }
  QComboBox::wheelEvent(event);
}

bool PageComboBox::event(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) forgetSizes();
  return QComboBox::event(event);
}

// Puts the entries into the list, ahead of anything added before, leaving
// the text, and the value bound to it, as they are. The entry the text
// shows becomes the current one; the first entry where it shows none, as
// in a box given its list when made.
void PageComboBox::makeList() {
  if (entries_.isEmpty()) return;
  const QString text = currentText();
  const int cursor = lineEdit()->cursorPosition();
  const QSignalBlocker quietBox(this);
  const QSignalBlocker quietEditor(lineEdit());
  const QStringList entries = std::exchange(entries_, {});
  insertItems(0, entries);
  setCurrentIndex(std::max(findText(text), 0));
  if (currentText() != text) setEditText(text);
  lineEdit()->setCursorPosition(cursor);
}

// Makes the entry the text shows the current one, so that Up and Down go
// on from it. The text, its cursor and the bound value stay as they are.
void PageComboBox::standOnShownEntry() {
  if (!entries_.isEmpty()) return;  // the list is made with it
  const int shown = findText(currentText());
  if (shown < 0 || shown == currentIndex()) return;
  const QSignalBlocker quiet(this);
  setCurrentIndex(shown);
}

// As QComboBox measures a box of texts that follows its entries (which it
// would do only once it has a drop-down list, which costs as much as the
// rest of the box), the entries not in its list yet included; none for a
// box as wide as its layout.
QSize PageComboBox::measure(bool minimum) const {
  const QFontMetrics fm = fontMetrics();
  int width = 0;
  if (!minimum || minimumContentsLength() == 0) {
    QStringList texts;
    if (width_ == Width::Entries) {
      texts = entries_;
      for (int i = 0; i < count(); ++i) texts << itemText(i);
    }
    for (const QString& text : texts) width = std::max(width, fm.boundingRect(text).width());
    if (texts.isEmpty()) width = 7 * fm.horizontalAdvance(u'x');
  }
  if (minimumContentsLength() > 0) width = std::max(width, minimumContentsLength() * fm.horizontalAdvance(u'X'));
  const int height = std::max(qCeil(QFontMetricsF(fm).height()), 14) + 2;
  QStyleOptionComboBox option;
  initStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(width, height), this);
}

void PageComboBox::forgetSizes() {
  sizeHint_ = QSize();
  minimumSizeHint_ = QSize();
  updateGeometry();
}

}  // namespace rtu
