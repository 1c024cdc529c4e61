#pragma once

// What the message box that a modal loop shows holds, read from a timer
// inside that loop:
//
//   test::ShownBox shown;
//   QTimer::singleShot(0, [&] {
//     if (QMessageBox* box = test::readActiveBox(shown)) box->accept();
//   });
//   showCriticalBox("写入设置失败！", "...");
//   EXPECT_EQ(shown.icon, QMessageBox::Critical);

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace rtu::test {

struct ShownBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// The active modal widget as a message box, with `shown` read from it; a
// test failure and null when no message box is open.
inline QMessageBox* readActiveBox(ShownBox& shown) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  EXPECT_NE(box, nullptr) << "no message box is open";
  if (box) shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
  return box;
}

}  // namespace rtu::test
