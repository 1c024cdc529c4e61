#pragma once

// Input as a user gives it, through the widgets' own event handling:
//
//   typeInto(box, "24");      // focus, Ctrl+A, the keys, Tab
//   turnWheel(box, -1);       // one notch towards the user, over the box
//   listOf(box);              // the entries shown when its list opens

#include "support/patience.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace rtu::test {

namespace detail {

inline bool typeInto(QWidget* box, QLineEdit* editor, const QString& text) {
  QWidget* window = box->window();
  window->activateWindow();
  if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, kPatienceMs)) return false;
  box->setFocus(Qt::TabFocusReason);
  if (!box->hasFocus()) return false;
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  for (const QChar c : text) {
    // A character beyond ASCII has no key of its own: its key event carries
    // it as text, as a keyboard layout or an input method gives it.
    if (c.unicode() < 0x80) QTest::keyClick(editor, c.toLatin1());
    else QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  QTest::keyClick(editor, Qt::Key_Tab);
  return true;
}

}  // namespace detail

// Types `text` into an editable combo box or a text box: its window active,
// the box focused, Ctrl+A to select what it holds, one key event per
// character of `text`, then Tab to leave it. False when the window or the
// box could not have the focus.
inline bool typeInto(QComboBox* box, const QString& text) { return detail::typeInto(box, box->lineEdit(), text); }
inline bool typeInto(QLineEdit* box, const QString& text) { return detail::typeInto(box, box, text); }

// Turns the mouse wheel by `notches` (positive: away from the user) with the
// pointer over the middle of `target`, as the window system delivers it: to
// the widget under the pointer, then to each parent in turn while none takes
// it, after focusing a widget that takes the focus from the wheel.
inline void turnWheel(QWidget* target, int notches) {
  const QPoint middle = target->rect().center();
  QWidget* under = target->childAt(middle);
  if (!under) under = target;
  const QPointF at = under->mapFrom(target, middle);
  QWheelEvent event(at, under->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&event);
  QApplication::instance()->notify(under, &event);
}

// The entries a combo box lists when the user opens it (a page's box makes
// its list then): the list opened, read and closed again.
inline QStringList listOf(QComboBox* box) {
  box->showPopup();
  QStringList entries;
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  box->hidePopup();
  return entries;
}

}  // namespace rtu::test
