/*
 * Drives TransactionRunner end to end through a real ServerLink against a FakeServer. Each test
 * runs a page read, a version read or a command through run, runPageRead or runVersionRead. It
 * then checks the datagrams the server received, the state the Dispatcher and FieldModel end with,
 * the messages given to the reporter, and the state of the buttons and of the one wait window. The
 * RunnerTest fixture logs in and then clears the server's record, so commands() sees only what a
 * test itself sent. Tests swap the reporter and sleep callbacks to look at window state while a
 * wait is still in progress.
 */
#include "app/link/server_link.h"
#include "app/link/transaction_runner.h"
#include "app/shell/twips.h"
#include "app/shell/window_guard.h"
#include "protocol/frame.h"
#include "protocol/transaction/link_fields.h"
#include "support/fake_server.h"
#include "support/first_place.h"
#include "support/message_box.h"
#include "support/patience.h"
#include "transaction/test_printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

namespace rtu {
namespace {

using test::FakeServer;
using test::hexText;

// One reporter call: the title and text as passed, plus whether the wait window was visible at
// that moment, so a test can tell a message shown during the wait from one shown after the window
// closed.
struct Message {
  QString title;
  QString text;
  bool waitWindowOpen;
};

// A connected link to a fake server, a stand-in main window with a read
// button, and a runner whose messages are captured.
class RunnerTest : public ::testing::Test {
 protected:
  // Order matters here: the ids are set and the model pointed at the server before ServerLink is
  // built, the runner is built on that link, and the login goes out only after the main window is
  // shown and given to the runner; SetUp fails unless the caption reaches kConnected within
  // test::kPatienceMs.
  void SetUp() override {
    model.setText(link::kSoftwareId, "1234567890123");
    model.setText(link::kUnitId, "13912345678");
    test::pointAt(model, server);
    serverLink = std::make_unique<ServerLink>(model, dispatcher, nullptr, LinkTimings{60000, 60000});
    runner = std::make_unique<TransactionRunner>(*serverLink, dispatcher, model);
    // Each message is recorded and also logged as "box" in events, so events shows the order of
    // messages against the remember calls.
    runner->setReporter([this](const QString& title, const QString& text) {
      messages.push_back({title, text, runner->waitWindow().isVisible()});
      events << "box";
    });
    // Tests read these entries to see which runs reached the runner's tail and in what order
    // against the messages.
    runner->setRememberUnitId([this](RememberForm form) {
      events << (form == RememberForm::Full ? "remember full" : "remember first");
    });
    // The poll delay the runner asks for is ignored and each poll sleeps 1 ms, so a full wait
    // lasts only as long as its number of polls.
    runner->setSleep([](int) { QTest::qSleep(1); });

    mainWindow.setObjectName("Form1");
    auto* layout = new QVBoxLayout(&mainWindow);
    readButton = new QPushButton("读出本页设置", &mainWindow);
    otherButton = new QPushButton("读出设备版本号和日期", &mainWindow);
    layout->addWidget(readButton);
    layout->addWidget(otherButton);
    // The window sits at a fixed place because the wait window is positioned from it, as the
    // placement tests check.
    mainWindow.move(40, 30);
    mainWindow.show();
    runner->setMainWindow(&mainWindow);

    serverLink->sendLogin();
    // clearReceived afterwards drops the login datagrams, so loginsReceived and commands count
    // only what the test body caused.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.text(link::kConnectionCaption) == link::kConnected; }, test::kPatienceMs));
    server.clearReceived();
  }

  // The command datagrams the server received (logins and keep-alives left out).
  std::vector<std::string> commands() const {
    std::vector<std::string> out;
    for (const Bytes& d : server.received())
      if (FakeServer::isCommand(d)) out.push_back(hexText(d));
    return out;
  }
  // Counts logins since the last clearReceived; a returned command leaves it at 0, while a
  // time-out makes the runner log in again.
  int loginsReceived() const {
    int n = 0;
    for (const Bytes& d : server.received()) n += FakeServer::isLogin(d) ? 1 : 0;
    return n;
  }

  // Members are destroyed in reverse order, so the runner and then the link go before the server,
  // dispatcher and model they were built on.
  FieldModel model;
  Dispatcher dispatcher;
  FakeServer server;
  std::unique_ptr<ServerLink> serverLink;
  std::unique_ptr<TransactionRunner> runner;
  QWidget mainWindow;
  // Both buttons are children of mainWindow, so these raw pointers stay valid for the fixture's
  // whole life.
  QPushButton* readButton = nullptr;
  QPushButton* otherButton = nullptr;
  std::vector<Message> messages;
  QStringList events;
};

TEST_F(RunnerTest, APageReadSendsItsRequestAndEndsWhenItsKindArrives) {
  struct Case {
    QString unitId;
    std::string request;
  };
  // The expected request changes with the unit id, so both a full-length id and a short one are
  // checked against the whole datagram.
  for (const Case& c : {Case{"13912345678", "76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 52 35 31 02"},
                        Case{"123", "72 12 3F 43 4F 4D 53 4D 53 52 35 31 4D"}}) {
    SCOPED_TRACE(c.unitId.toStdString());
    server.clearReceived();
    events.clear();
    model.setText(link::kUnitId, c.unitId);
    bool applied = false;
    bool disabledMeanwhile = false;
    // The hook for kind 0xD5 runs while the read is still waiting, so it can see that the read
    // button is still disabled and that the body's first byte is '1'.
    dispatcher.setReplyHook(0xD5, ReplyHook{nullptr, [&](const ReplyState& r) {
                                              applied = r.bodyByte(0) == '1';
                                              disabledMeanwhile = !readButton->isEnabled();
                                            }});
    server.answerNext(FakeServer::pageData(0xD5, {'1', 0x01, 0x02}));
    // runPageRead returns only once the wait is over, and it returns true on failure and refusal
    // as well, as later tests show, so results are judged by messages and state.
    ASSERT_TRUE(runner->runPageRead('5', readButton));
    EXPECT_EQ(commands(), std::vector<std::string>{c.request});
    EXPECT_TRUE(applied);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(readButton->isEnabled());
    EXPECT_TRUE(messages.empty());
    // A successful read reports nothing but still calls the remember callback once, with the full
    // form.
    EXPECT_EQ(events, QStringList{"remember full"});
    EXPECT_EQ(dispatcher.state().status, 0xD5);
    // The bar runs up to 13 and the wait window closes itself.
    EXPECT_TRUE(runner->waitWindow().barRunning());
    // The bar keeps running after runPageRead returns; the window then hides itself, and its bar
    // value is back to 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner->waitWindow().isVisible(); }, test::kPatienceMs));
    EXPECT_EQ(runner->waitWindow().barValue(), 0);
  }
}

TEST_F(RunnerTest, TheVersionReadShowsTheVersionTexts) {
  struct Case {
    QString unitId;
    std::string request;
    std::uint8_t kind;
    Bytes body;
    QString model;
    QString version;
  };
  // In the second case the body byte 0x1A shows up as "1A" in the date, so the body bytes are
  // printed as hex digits; the 0xE1 reply in the third case has a body made of the ASCII
  // characters of the expected text.
  const Case cases[] = {
      {"13912345678", "76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 47 31 0D 0C DB", 0xD1,
       {0x18, 0x08, 0x24, 0x12, 0x30, 0x00, 0x36}, "WIFI版 主机", "版本：V1.23   2018-08-24"},
      {"123", "72 12 3F 43 4F 4D 53 4D 53 47 31 0D 0C 26", 0xD1, {0x19, 0x1A, 0x01, 0x20, 0x00, 0x00, 0x37},
       "GPRS版 主机", "版本：V2.00   2019-1A-01"},
      {"123", "72 12 3F 43 4F 4D 53 4D 53 47 31 0D 0C 26", 0xE1, {0x56, 0x31, 0x2E, 0x30}, "GPRS版 主机", "V1.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version.toStdString());
    server.clearReceived();
    model.setText(link::kUnitId, c.unitId);
    server.answerNext(FakeServer::pageData(c.kind, c.body));
    ASSERT_TRUE(runner->runVersionRead(otherButton));
    EXPECT_EQ(commands(), std::vector<std::string>{c.request});
    EXPECT_EQ(model.text(link::kVersionModel), c.model);
    EXPECT_EQ(model.text(link::kVersionText), c.version);
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(RunnerTest, AReturnedCommandShowsTheServersTextWhileTheWaitWindowIsOpen) {
  // A returned reply carries the server's text, which is reported word for word under a fixed
  // title.
  server.answerNext(FakeServer::returned("AB你的指令被退回"));
  ASSERT_TRUE(runner->runPageRead('8', readButton));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "操作指令被系统退回！");
  EXPECT_EQ(messages[0].text, "AB你的指令被退回");
  // This message comes while the wait window is still up and leads to no new login, the reverse of
  // the time-out case below.
  EXPECT_TRUE(messages[0].waitWindowOpen);
  EXPECT_FALSE(runner->waitWindow().isVisible());
  EXPECT_EQ(loginsReceived(), 0);
  // The report comes first and the remember tail after it.
  EXPECT_EQ(events, (QStringList{"box", "remember full"}));
  EXPECT_TRUE(readButton->isEnabled());
}

TEST_F(RunnerTest, ATimeOutLogsInClosesTheWindowThenShowsTheFailure) {
  runner->setSleep([](int) {});  // 350 polls at once
  // The server answers neither the command nor logins, so the read runs out its polls and the
  // login sent after the time-out gets no answer.
  server.setAckLogins(false);
  ASSERT_TRUE(runner->runPageRead('D', readButton));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "读出设置失败！");
  EXPECT_TRUE(messages[0].text.startsWith("读出设置失败。你可能存在以下之一的错误：\n\r1：“澄犀”设备未连接网络"));
  // The failure is reported only after the wait window has closed.
  EXPECT_FALSE(messages[0].waitWindowOpen);
  // Waits for two datagrams: the command, then the login the runner sends after the time-out; they
  // are checked in that order by index.
  ASSERT_TRUE(server.waitForDatagrams(2));
  EXPECT_TRUE(FakeServer::isCommand(server.received()[0]));
  EXPECT_EQ(hexText(server.received()[1]), "07 12 34 56 78 90 12 3F 00 FF EE E9") << "a login follows the command";
  EXPECT_EQ(commands(), std::vector<std::string>{"76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 52 44 E0"});

  messages.clear();
  // A second operation right after the failure is not refused, so the time-out has cleared the
  // busy state; the version read has its own failure title.
  ASSERT_TRUE(runner->runVersionRead(otherButton));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "读出版本失败！");
  EXPECT_TRUE(messages[0].text.startsWith("读出版本失败。"));

  // A reply that comes after the time-out is still applied.
  server.sendToTool(FakeServer::unitReply({0x76, 1, 2, 3, 4, 5, 6}, 0xE1, {'O', 'K'}));
  // The late 0xE1 reply is still applied to the model, even though the runner has already given up
  // on it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.text(link::kVersionText) == "OK"; }, test::kPatienceMs));
}

TEST_F(RunnerTest, AFailedSendEndsInTheTimeOut) {
  // A login to the broadcast address: the socket refuses to send there.
  for (int i = 0; i < 4; ++i) model.setText(indexed("Text19", 4 + i), "255");
  serverLink->sendLogin();
  // No real sleeps: the failed send brings no message of its own, and the read simply polls out to
  // the usual time-out failure.
  runner->setSleep([](int) {});
  ASSERT_TRUE(runner->runPageRead('2', readButton));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "读出设置失败！");
  EXPECT_TRUE(readButton->isEnabled());
}

TEST_F(RunnerTest, RefusedOperationsSendNothing) {
  // Three checks run before anything is sent: the caption must read kConnected, the unit id must
  // not be empty, and it must be digits only; each failed check gives one message, no datagram and
  // no wait window.
  model.setText(link::kConnectionCaption, link::kConnecting);
  ASSERT_TRUE(runner->runPageRead('2', readButton));
  model.setText(link::kConnectionCaption, link::kConnected);
  model.setText(link::kUnitId, "");
  ASSERT_TRUE(runner->runPageRead('2', readButton));
  model.setText(link::kUnitId, "139-1234");
  ASSERT_TRUE(runner->runVersionRead(readButton));
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].text, "设置软件还没连接到网络！");
  EXPECT_EQ(messages[1].text, "写入参数的设备网络身份ID号不能为空！");
  EXPECT_EQ(messages[2].text, "设备网络身份ID号只能由数字组成，且不超过30位！");
  EXPECT_EQ(messages[2].title, "系统出错！");
  // The 30 ms wait gives any stray datagram time to reach the server before commands() is checked.
  QTest::qWait(30);
  EXPECT_TRUE(commands().empty());
  EXPECT_FALSE(runner->waitWindow().isVisible());
  // All three refused runs still call the remember callback with the full form.
  EXPECT_EQ(events.count("remember full"), 3);
  EXPECT_TRUE(readButton->isEnabled());
}

TEST_F(RunnerTest, ASecondOperationClickedDuringAWaitIsRefusedWithAMessageAndSendsNothing) {
  // The click starts a version read from inside the first read's wait and logs whether it ran or
  // was refused.
  QObject::connect(otherButton, &QPushButton::clicked, [&] { events << (runner->runVersionRead(otherButton) ? "ran" : "refused"); });
  bool otherEnabledAtTheMessage = false;
  runner->setReporter([&](const QString& title, const QString& text) {
    messages.push_back({title, text, runner->waitWindow().isVisible()});
    otherEnabledAtTheMessage = otherButton->isEnabled();
    events << "box";
  });
  // Posted with 0 ms, this runs during the first read's wait: the click is refused because the
  // runner is busy, and the 0xD3 reply then ends the first read.
  QTimer::singleShot(0, otherButton, [&] {
    otherButton->click();
    server.sendToTool(FakeServer::unitReply({0x76, 1, 2, 3, 4, 5, 6}, 0xD3, {'1'}));
  });
  ASSERT_TRUE(runner->runPageRead('3', readButton));
  // The refusal message comes first, then the refused call's false, then the first read's remember
  // tail.
  EXPECT_EQ(events, (QStringList{"box", "refused", "remember full"})) << "the refused run has no tail of its own";
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "操作未执行！");
  EXPECT_EQ(messages[0].text, "另一个操作还在等待设备的回复，本次操作没有执行，请等它结束后再试一次！");
  EXPECT_TRUE(messages[0].waitWindowOpen) << "shown while the first operation waits";
  // The refused button was not disabled, even while its refusal was being shown.
  EXPECT_TRUE(otherEnabledAtTheMessage);
  QTest::qWait(30);
  EXPECT_EQ(commands().size(), 1u);
  EXPECT_TRUE(otherButton->isEnabled());
  EXPECT_TRUE(readButton->isEnabled());
  EXPECT_EQ(dispatcher.state().status, 0xD3) << "the first operation ended accepted";
  // busy() is false once the first read ends, so the refusal left no lasting busy state.
  EXPECT_FALSE(runner->busy());
}

// The program's own refusal box stands over the window clicked in, centred
// on it, and keeps input from every window, but the waiting read goes on
// meanwhile: its reply, come while the box is open, ends it accepted. The box
// stays however the wait ends, beside the failure the wait ends with, until
// the user answers it: the key that answers it (Return, Space or Esc, typed
// where the keyboard is) closes it and presses nothing behind it, not the
// refused button, which has the focus in its window.
TEST_F(RunnerTest, TheRefusalStandsOverTheWindowClickedInUntilTheUserAnswersIt) {
  // The two windows are set apart, so the box's centre shows which of them it is parented to.
  mainWindow.setGeometry(60, 60, 700, 500);
  QWidget group;
  group.setObjectName("Form5");
  auto* groupRead = new QPushButton("读出本页设置", &group);
  auto* groupOther = new QPushButton("1开", &group);
  auto* groupLayout = new QVBoxLayout(&group);
  groupLayout->addWidget(groupRead);
  groupLayout->addWidget(groupOther);
  group.setGeometry(1000, 500, 800, 450);
  group.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&group, test::kPatienceMs));

  // How the waiting read ends in each case.
  enum class End { Reply, Failure, WindowClosed };
  struct Case {
    const char* name;
    QAbstractButton* waiting;  // the waiting read's button
    QAbstractButton* refused;  // the click refused while it waits
    End end;
    Qt::Key answer;  // the key the user answers the box with
  };
  const Case cases[] = {
      {"a click in another window, the read answered", readButton, groupOther, End::Reply, Qt::Key_Return},
      {"a click in the main window, the read timed out", readButton, otherButton, End::Failure, Qt::Key_Space},
      {"a click in the main window, the group window's read closed with its window", groupRead, otherButton,
       End::WindowClosed, Qt::Key_Escape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    server.clearReceived();
    // In the Failure case polls do not sleep, so the read runs out its polls while the box is
    // still up.
    runner->setSleep([&c](int) {
      if (c.end != End::Failure) QTest::qSleep(1);
    });
    QWidget* clickedIn = c.refused->window();
    QPointer<QMessageBox> box;
    bool clickReturned = false;
    bool openDuringTheWait = false;
    bool openAtTheFailure = false;
    QRect parentFrame;
    QRect boxFrame;
    // openAtTheFailure records whether the refusal box is still shown at the moment the failure is
    // reported.
    runner->setReporter([&](const QString& title, const QString& text) {
      messages.push_back({title, text, runner->waitWindow().isVisible()});
      openAtTheFailure = box && box->isVisible();
    });
    // Once a refusal reporter is set, refusals no longer reach the reporter, so messages holds
    // only failures; openCriticalBox opens a real box instead.
    runner->setRefusalReporter(openCriticalBox);
    int refusedRuns = 0;
    // c.refused is the context object, so the disconnect at the end of each case can drop this
    // connection by sender and receiver.
    QObject::connect(c.refused, &QAbstractButton::clicked, c.refused, [&] {
      ++refusedRuns;
      runner->runVersionRead(c.refused);
    });
    // Runs inside the waiting read's event processing; click() must return while the box is open,
    // and the box is then found as the active modal widget.
    QTimer::singleShot(0, c.refused, [&] {
      c.refused->setFocus(Qt::MouseFocusReason);  // as a click leaves it
      c.refused->click();
      clickReturned = true;
      box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      openDuringTheWait = box && box->isVisible() && runner->busy();
      if (box) {
        parentFrame = clickedIn->frameGeometry();
        boxFrame = box->frameGeometry();
      }
      // Each case now ends the wait in its own way: a 0xD3 reply, nothing at all so the polls run
      // out, or closing the waiting button's window.
      switch (c.end) {
        case End::Reply:
          server.sendToTool(FakeServer::unitReply({0x76, 1, 2, 3, 4, 5, 6}, 0xD3, {'1'}));
          break;
        case End::Failure:
          break;
        case End::WindowClosed:
          c.waiting->window()->close();
          break;
      }
    });
    // run is given the main page read spec directly, so the waiting button can belong to the group
    // window.
    ASSERT_TRUE(runner->run(mainPageReadOperation('3'), c.waiting));

    EXPECT_TRUE(clickReturned) << "the box does not hold up the wait";
    ASSERT_TRUE(openDuringTheWait);
    EXPECT_EQ(box->parentWidget(), clickedIn);
    EXPECT_EQ(box->windowTitle(), "操作未执行！");
    EXPECT_EQ(box->text(), "另一个操作还在等待设备的回复，本次操作没有执行，请等它结束后再试一次！");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    // The box's centre must lie within 2 pixels, as a Manhattan distance, of the centre of the
    // window clicked in.
    EXPECT_LE((boxFrame.center() - parentFrame.center()).manhattanLength(), 2)
        << "box " << boxFrame.center().x() << "," << boxFrame.center().y() << ", window "
        << parentFrame.center().x() << "," << parentFrame.center().y();
    switch (c.end) {
      case End::Reply:
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(dispatcher.state().status, 0xD3) << "the read ended accepted";
        break;
      case End::Failure:
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, "读出设置失败！");
        EXPECT_TRUE(openAtTheFailure) << "the failure is told with the refusal still up";
        break;
      case End::WindowClosed:
        EXPECT_TRUE(messages.empty());
        break;
    }

    // The wait is over, and events have run since: the box is still there,
    // and the keyboard is its.
    QTest::qWait(20);
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(box->isVisible()) << "the box stays after the wait";
    // Still the modal widget after the wait, so nothing at the wait's end closed or replaced the
    // box.
    EXPECT_EQ(QApplication::activeModalWidget(), box.data());
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->window(), box.data()) << "the key goes to the box";
    // The key goes to whatever has the focus, and that must be inside the box; a key reaching the
    // refused button would start another version read and raise refusedRuns.
    QTest::keyClick(keyboard, c.answer);
    EXPECT_TRUE(box.isNull() || !box->isVisible()) << "the key answers the box";
    QTest::qWait(20);
    EXPECT_EQ(refusedRuns, 1) << "the key pressed nothing behind the box";
    EXPECT_EQ(commands().size(), 1u) << "the read's request alone";
    if (c.end != End::WindowClosed) {
      EXPECT_TRUE(c.waiting->window()->isVisible());
    }
    QObject::disconnect(c.refused, &QAbstractButton::clicked, c.refused, nullptr);
    // Runs the deferred deletion, so the QPointer shows whether the closed box was deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull()) << "deleted once closed";
    // Only the WindowClosed case closes the group window; it is shown again for any case that
    // follows.
    if (!group.isVisible()) group.show();
  }
}

TEST_F(RunnerTest, TheWaitWindowIsPlacedFromTheMainWindowAndSharedByOperations) {
  // One wait window, owned by the runner, is reused by every operation.
  WaitWindow& w = runner->waitWindow();
  EXPECT_EQ(w.windowTitle(), "通信等待,请稍后....");
  auto* bar = w.findChild<QProgressBar*>("ProgressBar1");
  ASSERT_NE(bar, nullptr);
  // The bar counts to 13 on a 1 ms timer, so it finishes soon after it starts.
  EXPECT_EQ(bar->maximum(), 13);
  EXPECT_EQ(w.timer().interval(), 1);

  QPoint shownAt;
  // The first sleep happens inside the wait, after the window is shown, so its position at that
  // point is where it was placed.
  runner->setSleep([&](int) {
    if (shownAt.isNull()) shownAt = w.pos();
    QTest::qSleep(1);
  });
  server.answerNext(FakeServer::accepted());
  // A command operation with its own frame builder; the server's accepted reply ends it.
  OperationSpec write = commandOperation([](const QString& id) -> BuiltFrame { return buildTextCommand(id, "x"); });
  ASSERT_TRUE(runner->run(write, readButton));
  // The place is the main window's position plus an offset in twips, 3735 across and 3495 down,
  // converted with the main window's metrics.
  EXPECT_EQ(shownAt, mainWindow.pos() + QPoint(twipsToPixelsX(3735, &mainWindow), twipsToPixelsY(3495, &mainWindow)));
  EXPECT_TRUE(w.barRunning());

  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible() && !w.barRunning(); }, test::kPatienceMs));

  // A sender that finds the window open with its bar running keeps the bar.
  w.timer().setInterval(40);
  w.showAt(&mainWindow);
  w.startBar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.barValue() >= 1; }, test::kPatienceMs));
  const int value = w.barValue();
  // Showing the window again while the bar runs must neither restart nor stop the bar, so the
  // value cannot fall.
  w.showAt(&mainWindow);
  EXPECT_TRUE(w.barRunning());
  EXPECT_GE(w.barValue(), value);
  w.closeWindow();
  // Closing stops the bar and resets it to 0.
  EXPECT_EQ(w.barValue(), 0);
  // Puts back the 1 ms interval, so the hidden run below finishes quickly.
  w.timer().setInterval(1);

  // Started while closed: created hidden, it runs and closes itself unseen.
  w.startBar();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.barRunning());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.barRunning(); }, test::kPatienceMs));
  EXPECT_FALSE(w.isVisible());
}

TEST_F(RunnerTest, TheWaitWindowHasItsPlaceBeforeItShowsAndStaysAboveTheLiveMainWindow) {
  WaitWindow& w = runner->waitWindow();
  // first records the wait window's position and size when it is first shown.
  test::FirstPlace first(&w);
  int otherClicks = 0;
  QObject::connect(otherButton, &QPushButton::clicked, [&] { ++otherClicks; });
  bool looked = false;
  // The checks run once, on the first poll, while the read is still waiting.
  runner->setSleep([&](int) {
    if (!looked) {
      looked = true;
      EXPECT_TRUE(w.isVisible());
      ASSERT_NE(w.windowHandle(), nullptr);
      // Window systems keep a dialog-type window above the window it
      // belongs to, so a click on the main window does not hide it; nothing
      // is modal.
      EXPECT_EQ(w.windowType(), Qt::Dialog);
      EXPECT_EQ(w.windowHandle()->transientParent(), mainWindow.windowHandle());
      EXPECT_FALSE(w.isModal());
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
      QTest::mouseClick(otherButton, Qt::LeftButton);
      EXPECT_EQ(otherClicks, 1);  // the main window takes the click while the read waits
      EXPECT_TRUE(w.isVisible());
    }
    QTest::qSleep(1);
  });
  server.answerNext(FakeServer::pageData(0xD5, {'1'}));
  ASSERT_TRUE(runner->runPageRead('5', readButton));
  EXPECT_TRUE(looked);
  ASSERT_TRUE(first.seen);
  // The first position is already the final one, the same twips offset as in the placement test,
  // and the size is the size it keeps.
  EXPECT_EQ(first.pos, mainWindow.pos() + QPoint(twipsToPixelsX(3735, &mainWindow), twipsToPixelsY(3495, &mainWindow)));
  EXPECT_EQ(first.size, w.size());
}

TEST_F(RunnerTest, TheKeyboardFocusComesBackToTheOperationsButtonAndNeverGoesToItsTextBox) {
  // The control after the button is a text box: given the focus by the
  // disabled button, it had all its text selected, and the next key press
  // replaced it.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* button = new QPushButton("1开", &window);
  auto* box = new QLineEdit("打开第1路", &window);
  layout->addWidget(button);
  layout->addWidget(box);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, test::kPatienceMs));
  // Run once with the focus left alone and once with the user moving it during the wait.
  for (bool userMovesFocus : {false, true}) {
    SCOPED_TRACE(userMovesFocus ? "the user clicks into the box during the wait" : "the focus is left alone");
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, test::kPatienceMs));
    button->setFocus(Qt::MouseFocusReason);
    bool looked = false;
    runner->setSleep([&](int) {
      if (!looked) {
        looked = true;
        // While the button is disabled, the focus must not have moved on to the line edit, and
        // none of its text may be selected.
        EXPECT_NE(window.focusWidget(), box);
        EXPECT_FALSE(box->hasSelectedText());
        if (userMovesFocus) box->setFocus(Qt::MouseFocusReason);
      }
      QTest::qSleep(1);
    });
    server.answerNext(FakeServer::pageData(0xD5, {'1'}));
    ASSERT_TRUE(runner->runPageRead('5', button));
    EXPECT_TRUE(looked);
    EXPECT_TRUE(button->isEnabled());
    // The focus goes back to the button only when the user has not put it somewhere else during
    // the wait.
    EXPECT_EQ(window.focusWidget(), userMovesFocus ? static_cast<QWidget*>(box) : button);
    EXPECT_FALSE(box->hasSelectedText());
    // The text is unchanged because no key press reached the line edit.
    EXPECT_EQ(box->text(), "打开第1路");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner->waitWindow().isVisible(); }, test::kPatienceMs));
  }
}

TEST_F(RunnerTest, ClosingTheWaitingWindowEndsTheWaitWithoutAMessage) {
  // A group window's read: the window is closed while the read waits.
  for (bool safely : {true, false}) {
    SCOPED_TRACE(safely ? "closeWindowSafely" : "close");
    events.clear();
    // Allocated on the heap so it can be deleted: WA_DeleteOnClose does this on a plain close, and
    // the test expects the same after closeWindowSafely.
    auto* group = new QWidget;
    group->setAttribute(Qt::WA_DeleteOnClose, !safely);
    auto* button = new QPushButton("读出本页设置", group);
    group->show();
    QPointer<QWidget> guard(group);
    // After 20 ms, inside the read's wait, the window holding the button is closed.
    QTimer::singleShot(20, group, [group, safely] {
      if (safely) closeWindowSafely(group);
      else group->close();
    });
    // The closed window ends the wait with no message, but the remember tail still runs.
    ASSERT_TRUE(runner->run(pageReadOperation('4', '2', HintLine::RtuGprs), button));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(runner->waitWindow().isVisible());
    EXPECT_EQ(events, QStringList{"remember full"});
    QTest::qWait(10);
    // Runs the deferred deletions, so the guard can show the window is gone once the operation has
    // ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "the window is gone once the operation has ended";
  }
}

TEST_F(RunnerTest, ClosingTheWaitWindowItselfDoesNotStopTheWait) {
  QTimer::singleShot(20, &mainWindow, [&] {
    // Only the wait window is closed; the reply sent right after still ends the read as accepted,
    // with status 0xD6.
    runner->waitWindow().close();
    server.sendToTool(FakeServer::unitReply({0x76, 1, 2, 3, 4, 5, 6}, 0xD6, {}));
  });
  ASSERT_TRUE(runner->runPageRead('6', readButton));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(dispatcher.state().status, 0xD6);
  // The bar still runs to its end after the window was closed by hand.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !runner->waitWindow().barRunning(); }, test::kPatienceMs));
}

TEST_F(RunnerTest, TheExitDuringAWaitEndsTheOperationAtOnce) {
  bool exiting = false;
  // The runner checks this callback during the wait; once it returns true, the read ends without
  // waiting for a reply.
  runner->setExiting([&] { return exiting; });
  QTimer::singleShot(20, &mainWindow, [&] {
    // The link is closed and the flag raised together, as a shutdown during a wait would do.
    serverLink->close();
    events << "exit";
    exiting = true;
  });
  ASSERT_TRUE(runner->runPageRead('2', readButton));
  // Only the exit entry: when exiting, the runner neither reports nor calls the remember callback.
  EXPECT_EQ(events, QStringList{"exit"}) << "no message and no tail";
  EXPECT_FALSE(runner->waitWindow().isVisible());
  EXPECT_FALSE(runner->busy());
}

}  // namespace
}  // namespace rtu
