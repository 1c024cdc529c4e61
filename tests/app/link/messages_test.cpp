#include "app/link/messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace rtu {
namespace {

TEST(ChineseMessageBoxes, TheOkButtonReadsQueDing) {
  ASSERT_TRUE(installChineseTranslation(*qApp));
  QMessageBox box(QMessageBox::Critical, "系统出错！", "设置软件的网络身份ID号不能为空！", QMessageBox::Ok);
  ASSERT_NE(box.button(QMessageBox::Ok), nullptr);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QString::fromUtf8("确定"));
}

TEST(ChineseMessageBoxes, TheProgramsBoxHasTheCriticalIconTitleAndText) {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    box->accept();
  });
  showCriticalBox("写入设置失败！", "line 1\n\rline 2");
  EXPECT_EQ(title, "写入设置失败！");
  EXPECT_EQ(text, "line 1\n\rline 2");
  EXPECT_EQ(icon, QMessageBox::Critical);
}

}  // namespace
}  // namespace rtu
