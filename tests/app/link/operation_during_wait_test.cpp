// The whole program while the main window's relay page " 遥控设置 " reads and
// the unit has not answered yet: a click on any other control that starts a
// device operation, on that page, on another page or in another window, is
// refused with one message over the window clicked in, sends nothing and
// changes nothing; the read then ends as it would have.

#include "app/link/messages.h"
#include "app/shell/measurement_window.h"
#include "pages/alarm/ui/alarm_content_window.h"
#include "pages/relay_commands/ui/relay_ui_fixture.h"
#include "pages/unit/air_conditioner.h"
#include "store/group_windows_table.h"
#include "support/patience.h"
#include "transaction/test_printers.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace rtu::relay::testing {
namespace {

using test::CapturedMessage;
using test::hexText;

class OperationDuringAWaitTest : public RelayUiTest {
 protected:
  const CapturedMessage kRefusal{QString::fromUtf8(kOperationRefusedTitle), QString::fromUtf8(kOperationRefusedText)};

  QWidget* openAlarmWindow(int group) {
    button(form1->frame("Frame17"), groupOpenerName(GroupFamily::AlarmContents, group))->click();
    return ctx->groups.window(GroupFamily::AlarmContents, group);
  }
};

TEST_F(OperationDuringAWaitTest, AClickOnAnotherOperationIsRefusedOnceAndTheReadEndsAsItWouldHave) {
  struct Case {
    const char* name;
    // Opens what the click needs (before the read starts) and gives its button.
    std::function<QAbstractButton*()> open;
    // What the operation would change, as it stands.
    std::function<QStringList()> state;
  };
  const QString kStatusLine = QStringLiteral("Label1(79)");
  const QString kVersionText = QString::fromLatin1(link::kVersionText);
  const Case cases[] = {
      {"the page's write",
       [&] { return mainButton("Command2"); },
       [&] { return QStringList{ctx->main.text(kVersionText), stored("qk.cck")}; }},
      {"the relay test button 1开",
       [&] { return mainButton("Command88"); },
       [&] { return QStringList{ctx->main.text(kStatusLine)}; }},
      {"a relay-command window's read",
       [&] { return button(openWindow(2), "Command2"); },
       [&] { return QStringList{windowModel(2)->text("Text3")}; }},
      {"the page's measurement request, which would close the relay-command windows",
       [&] {
         openWindow(3);
         return mainButton("Command107");
       },
       [&] {
         return QStringList{ctx->groups.measurementWindow() ? "measurement window" : "none",
                            ctx->groups.window(GroupFamily::RelayCommands, 3) ? "window 3" : "none"};
       }},
      {"the measurement window's 重新测量",
       [&] {
         MeasurementWindow* form2 = ctx->groups.openMeasurementWindow(2000, 3000);
         form2->model().setText("Text1", "上一次的测量");
         return form2->remeasureButton();
       },
       [&] { return QStringList{ctx->groups.measurementWindow()->model().text("Text1")}; }},
      {"an alarm-content window's pairing button",
       [&] { return button(openAlarmWindow(2), "Command4"); },
       [&] {
         auto* w = static_cast<alarm::AlarmContentWindow*>(ctx->groups.window(GroupFamily::AlarmContents, 2));
         return QStringList{QString::number(w->pairingCode())};
       }},
      {"the air-conditioner learning, whose list gains a line only when it ran",
       [&] { return mainButton("Command6"); },
       [&] { return QStringList{ctx->main.text(unit::air_conditioner::kLearnedList), ctx->main.text(kVersionText)}; }},
  };
  rememberUnitId("123456789");
  QAbstractButton* read = mainButton("Command39");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QAbstractButton* second = c.open();
    ASSERT_NE(second, nullptr);
    ctx->main.setText(kVersionText, "V1");
    ctx->main.setText(kStatusLine, "上一次的文字");
    ctx->main.setText("Text5(0)", "打开第1路");
    ctx->main.setText(unit::air_conditioner::kCommandText, "开机");
    const QStringList before = c.state();
    recorder->take();
    clearTraffic();

    // The refusal stands over the window clicked in.
    QWidget* refusedOver = nullptr;
    runner->setRefusalReporter([&](QWidget* window, const QString& title, const QString& text) {
      messages.push_back({title, text});
      refusedOver = window;
    });
    bool readWaited = false;
    bool secondEnabled = false;
    std::vector<CapturedMessage> messagesAtClick;
    server.answerNext([&](const Bytes&) -> std::vector<Bytes> {
      // The unit has not answered yet when the user clicks.
      QTimer::singleShot(0, form1.get(), [&] {
        readWaited = runner->busy() && !read->isEnabled();
        second->click();
        secondEnabled = second->isEnabled();
        messagesAtClick = messages;
        server.sendToTool(replyOf(samplePage(1)));
      });
      return {};
    });
    read->click();

    EXPECT_TRUE(readWaited);
    EXPECT_EQ(messagesAtClick, std::vector<CapturedMessage>{kRefusal});
    EXPECT_TRUE(secondEnabled);
    EXPECT_EQ(refusedOver, second->window());
    // The read ended accepted: its page filled, its bar running, its button
    // back, its unit-ID file written, and nothing more shown.
    EXPECT_EQ(messages, std::vector<CapturedMessage>{kRefusal});
    EXPECT_EQ(ctx->main.text("Text5(0)"), "开1-0");
    EXPECT_TRUE(runner->waitWindow().barRunning());
    EXPECT_TRUE(read->isEnabled());
    EXPECT_FALSE(runner->busy());
    QTest::qWait(30);
    EXPECT_EQ(commandsHex(), QStringList{"75 12 34 56 78 9F 43 4F 4D 53 4D 53 52 33 31 B0"}) << "the read's request alone";
    EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"}) << "the read's bookkeeping alone";
    EXPECT_TRUE(second->isEnabled());
    EXPECT_EQ(c.state(), before) << "nothing of the refused operation";

    ctx->groups.closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner->waitWindow().isVisible(); }, test::kPatienceMs));
  }
}

// In "9--16路继电器设置" a read that the unit answers late, and a click on
// "9开" while it waits: the refusal box comes over the window and stays
// after the reply has filled the window behind it. The Return typed to
// answer it, where the keyboard is, closes it and sends nothing, though
// "9开" has the focus in its window and Enter presses a focused button.
TEST_F(OperationDuringAWaitTest, TheRefusalBoxOutlivesTheWaitAndTheReturnThatAnswersItSendsNothing) {
  rememberUnitId("123456789");
  QWidget* form4 = openWindow(2);
  ASSERT_NE(form4, nullptr);
  QAbstractButton* read = button(form4, "Command2");
  QAbstractButton* nineOn = button(form4, "Command4");
  ASSERT_EQ(nineOn->text(), "9开");
  const QString nineOnText = relayControlNames(2, 0).onText;
  runner->setRefusalReporter(openCriticalBox);
  clearTraffic();
  QPointer<QMessageBox> box;
  bool filledUnderTheBox = false;
  server.answerNext([&](const Bytes&) -> std::vector<Bytes> {
    QTimer::singleShot(0, form4, [&] {
      nineOn->setFocus(Qt::MouseFocusReason);  // as the click leaves it
      nineOn->click();
      box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      server.sendToTool(replyOf(samplePage(2)));
      filledUnderTheBox = QTest::qWaitFor([&] { return windowModel(2)->text(nineOnText) == "开2-0"; },
                                          test::kPatienceMs) &&
                          box && box->isVisible();
    });
    return {};
  });
  read->click();

  ASSERT_FALSE(box.isNull()) << "the click was refused with a box";
  EXPECT_EQ(box->windowTitle(), kRefusal.title);
  EXPECT_TRUE(filledUnderTheBox) << "the reply fills the window behind the box";
  EXPECT_TRUE(messages.empty()) << "the read ended accepted";
  QTest::qWait(50);
  ASSERT_FALSE(box.isNull());
  EXPECT_TRUE(box->isVisible()) << "the box stays after the wait";
  QWidget* keyboard = QApplication::focusWidget();
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard->window(), box.data());
  QTest::keyClick(keyboard, Qt::Key_Return);
  EXPECT_TRUE(box.isNull() || !box->isVisible());
  QTest::qWait(30);
  EXPECT_EQ(commandsHex(), QStringList{"75 12 34 56 78 9F 43 4F 4D 53 4D 53 52 33 32 B1"}) << "the read's request alone";
  EXPECT_EQ(windowModel(2)->text(kWindowStatusLine), "") << "\"9开\" sent nothing";
}

}  // namespace
}  // namespace rtu::relay::testing
