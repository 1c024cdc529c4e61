#include "app/link/messages.h"
#include "protocol/transaction/command_transaction.h"
#include "support/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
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
  test::ShownBox shown;
  QTimer::singleShot(0, [&] {
    if (QMessageBox* box = test::readActiveBox(shown)) box->accept();
  });
  showCriticalBox("写入设置失败！", "line 1\n\rline 2");
  EXPECT_EQ(shown.title, "写入设置失败！");
  EXPECT_EQ(shown.text, "line 1\n\rline 2");
  EXPECT_EQ(shown.icon, QMessageBox::Critical);
}

TEST(ChineseMessageBoxes, EachLineEndOfATextShowsAsOneBreak) {
  EXPECT_EQ(singleLineBreaks("a\n\rb\n\r\n\rc"), "a\nb\n\nc");       // LF CR, the system's line end
  EXPECT_EQ(singleLineBreaks("a\r\nb\r\n\r\nc"), "a\nb\n\nc");       // CR LF, as a unit's text may have
  EXPECT_EQ(singleLineBreaks("a\nb\rc\n\nd\r\re"), "a\nb\nc\n\nd\n\ne");  // lone ends, each its own
  EXPECT_EQ(singleLineBreaks("no break"), "no break");

  // The link-failure message: four lines joined by LF CR.
  const QString text = linkFailureText(FailureKind::Write, HintLine::RtuGprs);
  ASSERT_EQ(text.count("\n\r"), 3);
  QString given, shown;
  int shownHeight = 0;
  int lineSpacing = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    given = box->text();
    for (QLabel* label : box->findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty()) continue;  // the icon, the box's own label
      EXPECT_TRUE(shown.isEmpty()) << "one text is shown";
      shown = label->text();
      shownHeight = label->height();
      lineSpacing = QFontMetrics(label->font()).lineSpacing();
    }
    box->accept();
  });
  showCriticalBox(QString::fromUtf8("写入设置失败！"), text);
  EXPECT_EQ(given, text);  // the box keeps the text as given
  EXPECT_EQ(shown.count('\n'), 3);
  EXPECT_FALSE(shown.contains('\r'));
  EXPECT_EQ(QString(shown).remove('\n'), QString(text).remove('\n').remove('\r'));
  // Four lines (one may wrap), no blank line between them: the three blank
  // lines of a break per LF and per CR would make it seven.
  EXPECT_GE(shownHeight, 4 * lineSpacing);
  EXPECT_LT(shownHeight, 6 * lineSpacing);
}

}  // namespace
}  // namespace rtu
