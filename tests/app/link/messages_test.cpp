#include "app/link/messages.h"
#include "app/shell/message_box.h"
#include "app/shell/store_warnings.h"
#include "protocol/transaction/command_transaction.h"
#include "support/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <functional>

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

// A window manager draws a box's title in its title bar beside the window's
// icon and its buttons: the box is at least as wide as that, however short
// its text, and no wider than the screen.
TEST(MessageBoxes, EveryBoxIsAsWideAsItsTitleNeedsInATitleBarWhateverItsText) {
  struct Kind {
    const char* name;
    QMessageBox::Icon icon;
    // Shows the box and calls `shown` with it while it is open.
    std::function<void(const QString& title, const QString& text, const std::function<void(QMessageBox*)>& shown)> show;
  };
  const auto whileModal = [](const std::function<void()>& open, const std::function<void(QMessageBox*)>& shown) {
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      shown(box);
      box->accept();
    });
    open();
  };
  const Kind kinds[] = {
      {"critical", QMessageBox::Critical,
       [&](const QString& title, const QString& text, const std::function<void(QMessageBox*)>& shown) {
         whileModal([&] { showCriticalBox(title, text); }, shown);
       }},
      {"critical, opened during a wait", QMessageBox::Critical,
       [](const QString& title, const QString& text, const std::function<void(QMessageBox*)>& shown) {
         QWidget window;
         window.resize(200, 100);
         window.show();
         const QPointer<QMessageBox> box = openCriticalBox(&window, title, text);
         shown(box);
         if (box) box->close();
       }},
      {"warning", QMessageBox::Warning,
       [&](const QString& title, const QString& text, const std::function<void(QMessageBox*)>& shown) {
         whileModal([&] { showWarningBox(title, text); }, shown);
       }},
  };
  struct Case {
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {"操作指令被系统退回！", "设备123不在线"},
      {"操作指令被系统退回！", ""},
      {"读取设置失败！", "x"},
      {"一个很长的标题：设置软件的网络身份ID号码没有读出，本次运行暂用一个新的ID号", "设备123不在线"},
  };
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  for (const Kind& kind : kinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.title + " / " + c.text);
      bool seen = false;
      kind.show(QString::fromUtf8(c.title), QString::fromUtf8(c.text), [&](QMessageBox* box) {
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        seen = true;
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(box->icon(), kind.icon);
        // The title in the title bar's font, an icon and three buttons as
        // wide as a title bar is high.
        const int buttons = 4 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const int title = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle());
        EXPECT_GE(box->width(), title + buttons);
        EXPECT_LE(box->width(), box->screen()->availableGeometry().width());
        // The room is made without a line more.
        QMessageBox plain(kind.icon, box->windowTitle(), box->text(), QMessageBox::Ok);
        plain.show();
        EXPECT_EQ(box->height(), plain.height());
      });
      EXPECT_TRUE(seen);
    }
  }
}

}  // namespace
}  // namespace rtu
