/*
 * Tests the link as the program installs it, driving the main window's buttons by their object
 * names against the fake server. The fixture starts disconnected and can connect through the
 * connect button, after which the read buttons must send their requests and each read must handle
 * an accepted, returned or timed-out answer. A page that builds its own read button keeps it to
 * itself, while the version button still goes through the link. Exiting by the exit tab or the
 * close box while a read waits must end the program with no messages and close the socket.
 */
#include "app/form1/main_window.h"
#include "app/link/link_setup.h"
#include "app/program_pages.h"
#include "app/shell/app_context.h"
#include "protocol/transaction/command_transaction.h"
#include "protocol/transaction/link_fields.h"
#include "support/fake_server.h"
#include "support/patience.h"
#include "support/program_fixture.h"
#include "transaction/test_printers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace rtu {
namespace {

using test::FakeServer;
using test::hexText;

// The program's own wiring: a context, the installed link and Form1,
// logged in to the fake server.
class InstalledLinkTest : public test::ProgramFixture {
 protected:
  // Starting disconnected makes the connect button show its connect caption, which connectByButton
  // checks before it clicks.
  void SetUp() override {
    ProgramFixture::SetUp();
    markDisconnected();
  }

  // The caption flips at the click itself, before the link reports connected, so the wait follows
  // it; clearTraffic then leaves later checks seeing only what comes after the login.
  void connectByButton() {
    QAbstractButton* connect = mainButton("Command40");
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(connect->text(), QString(link::kConnectCaption));
    connect->click();
    EXPECT_EQ(connect->text(), QString(link::kDisconnectCaption));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected(); }, test::kPatienceMs));
    clearTraffic();
  }
  QAbstractButton* button(const char* name) const { return mainButton(name); }
};

TEST_F(InstalledLinkTest, PublishesTheLinkAndConnectsTheMainWindowsButtons) {
  EXPECT_EQ(ctx->link, &installed->link());
  EXPECT_EQ(ctx->transactions, &installed->transactions());
  connectByButton();
  EXPECT_EQ(ctx->store.readFirstLine("Text19(20).cck"), std::optional<QString>("1234567890123"));

  ctx->main.setText(link::kUnitId, "123");
  // The answer is queued before the click because the click runs the whole transaction before it
  // returns, so the version text can be checked on the next line.
  server.answerNext(FakeServer::pageData(0xD1, {0x18, 0x08, 0x24, 0x12, 0x30, 0x00, 0x36}));
  button("Command1")->click();
  EXPECT_EQ(ctx->main.text(link::kVersionText), "版本：V1.23   2018-08-24");

  struct Read {
    const char* button;
    std::string request;
  };
  const Read reads[] = {
      {"Command37", "72 12 3F 43 4F 4D 53 4D 53 52 32 19"},    {"Command39", "72 12 3F 43 4F 4D 53 4D 53 52 33 31 4B"},
      {"Command38", "72 12 3F 43 4F 4D 53 4D 53 52 34 31 4C"}, {"Command33", "72 12 3F 43 4F 4D 53 4D 53 52 35 31 4D"},
      {"Command36", "72 12 3F 43 4F 4D 53 4D 53 52 36 1D"},    {"Command34", "72 12 3F 43 4F 4D 53 4D 53 52 38 31 50"},
      {"Command85", "72 12 3F 43 4F 4D 53 4D 53 52 44 2B"},
  };
  // Every read gets a returned answer, so each adds one message: seven reads give the seven
  // messages checked below.
  for (const Read& r : reads) {
    SCOPED_TRACE(r.button);
    server.clearReceived();
    ASSERT_NE(button(r.button), nullptr);
    server.answerNext(FakeServer::returned("退回"));
    button(r.button)->click();
    // Only the first datagram is compared; anything after it is not part of this check.
    ASSERT_GE(server.received().size(), 1u);
    EXPECT_EQ(hexText(server.received()[0]), r.request);
  }
  EXPECT_EQ(messages.size(), 7u);
  // The unit ID typed before the reads ends up in Combo1.cck once they have run.
  EXPECT_EQ(ctx->store.readFirstLine("Combo1.cck"), std::optional<QString>("123")) << "RememberUnitId ran";
}

// A read of the main window and the version read, clicked on the program's
// own buttons, with each way the server can answer.
class ReadOutcomeTest : public test::ProgramFixture {};

TEST_F(ReadOutcomeTest, AcceptedReturnedAndTimedOut) {
  struct Read {
    const char* button;
    QString request;
    FakeServer::Answer accepted;
    FailureKind failure;
  };
  const Read reads[] = {
      {"Command33", "72 12 3F 43 4F 4D 53 4D 53 52 35 31 4D",
       FakeServer::pageData(0xD5, {'1', 0x01, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),  // a whole group-1 reply
       FailureKind::Read},
      {"Command1", "72 12 3F 43 4F 4D 53 4D 53 47 31 0D 0C 26",
       FakeServer::pageData(0xD1, {0x18, 0x08, 0x24, 0x12, 0x30, 0x00, 0x36, 0x00}), FailureKind::Version},
  };
  enum class Outcome { Accepted, Returned, TimedOut };
  for (const Read& r : reads) {
    // Two reads times three outcomes make six runs; each reconnects first, because a time-out ends
    // with a fresh login.
    for (Outcome outcome : {Outcome::Accepted, Outcome::Returned, Outcome::TimedOut}) {
      SCOPED_TRACE(std::string(r.button) + " outcome " + std::to_string(static_cast<int>(outcome)));
      ASSERT_TRUE(reconnect());
      clearTraffic();
      setUnitId("123");
      ctx->main.setText(link::kVersionText, "old");
      setPollSleepMs(outcome == Outcome::TimedOut ? 0 : 5);
      // A time-out queues no answer, so the transaction waits until it gives up.
      if (outcome == Outcome::Accepted) server.answerNext(r.accepted);
      if (outcome == Outcome::Returned) server.answerNext(FakeServer::returned(QStringLiteral("指令被退回：设备不在线")));
      QAbstractButton* b = mainButton(r.button);
      ASSERT_NE(b, nullptr);
      b->click();

      // Whatever the outcome, exactly one command goes out, the button is enabled again afterwards
      // and the unit ID is remembered.
      EXPECT_EQ(commandsHex(), QStringList{r.request});
      EXPECT_TRUE(b->isEnabled());
      EXPECT_EQ(stored("Combo1.cck"), "123");
      switch (outcome) {
        case Outcome::Accepted:
          EXPECT_TRUE(messages.empty());
          EXPECT_EQ(ctx->main.text(link::kVersionText),
                    r.failure == FailureKind::Version ? "版本：V1.23   2018-08-24" : "old");
          break;
        case Outcome::Returned:
          EXPECT_EQ(messages, (std::vector<test::CapturedMessage>{
                                  {QString::fromUtf8(kReturnedTitle), QStringLiteral("指令被退回：设备不在线")}}));
          break;
        case Outcome::TimedOut:
          EXPECT_EQ(messages, (std::vector<test::CapturedMessage>{
                                  {linkFailureTitle(r.failure), linkFailureText(r.failure, HintLine::MainWindow)}}));
          // After a time-out the second datagram must be a login, which is why logins() counts one
          // only in this case.
          ASSERT_TRUE(server.waitForDatagrams(2)) << "a login follows the command";
          EXPECT_TRUE(FakeServer::isLogin(server.received()[1]));
          break;
      }
      EXPECT_EQ(logins(), outcome == Outcome::TimedOut ? 1 : 0);
      // The version text changes only when the version read is accepted; the main-window read and
      // every failed read leave "old" in place.
      EXPECT_EQ(ctx->main.text(link::kVersionText) == "old", outcome != Outcome::Accepted || r.failure != FailureKind::Version)
          << "a read leaves VersionDisplay";
    }
  }
}

TEST(InstalledLinkPages, APageWithItsOwnBuilderConnectsItsReadButtonItself) {
  QTemporaryDir root;
  AppContext ctx(root.filePath("RTU SET"));
  FakeServer server;
  InstalledLink installed(ctx, LinkTimings{60000, 60000});
  int ownReads = 0;
  // The page registers its own Frame5 builder, which creates a Command33 of its own; the installed
  // link must not connect its read to that button.
  ctx.registerPage("Frame5", [&ownReads](QWidget* frame, AppContext&) {
    auto* read = new QPushButton("读出本页设置", frame);
    read->setObjectName("Command33");
    QObject::connect(read, &QPushButton::clicked, [&ownReads] { ++ownReads; });
  });
  MainWindow form1(ctx);
  auto* read = form1.findChild<QAbstractButton*>("Command33");
  ASSERT_NE(read, nullptr);
  std::vector<QString> messages;
  installed.transactions().setReporter([&](const QString&, const QString& text) { messages.push_back(text); });
  read->click();
  EXPECT_EQ(ownReads, 1);
  EXPECT_TRUE(messages.empty()) << "no read of the link's own ran (it would have been refused: not connected)";
  auto* version = form1.findChild<QAbstractButton*>("Command1");
  ASSERT_NE(version, nullptr);
  version->click();
  // The version button is still wired to the link, and because nothing is connected its
  // transaction is refused with the not-connected text.
  EXPECT_EQ(messages, std::vector<QString>{"设置软件还没连接到网络！"});
}

// The exit tab and the main window's close box, pressed while a read waits.
class InstalledLinkExitTest : public InstalledLinkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InstalledLinkExitTest, EndsTheProgramWithoutMessagesAndTheOperationRunsNothingMore) {
  const bool exitTab = GetParam();
  connectByButton();
  ctx->main.setText(link::kUnitId, "123");
  // The timer fires 30 ms after the click, while the read is still waiting for its answer; the
  // last tab is the exit tab.
  QTimer::singleShot(30, form1.get(), [this, exitTab] {
    if (exitTab) form1->tabSelected(form1->tabStrip()->count() - 1);
    else form1->close();
  });
  button("Command37")->click();
  EXPECT_EQ(quitCalls, 1);
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(installed->transactions().busy());
  EXPECT_FALSE(installed->transactions().waitWindow().isVisible());
  // Only the exit tab remembers the unit ID; the read's own tail does not run.
  EXPECT_EQ(stored("Combo1.cck"), exitTab ? "123" : "");
  // The socket is closed: nothing more goes out.
  server.clearReceived();
  // A login sent after the exit must reach the server no more, since the exit closed the socket.
  installed->link().sendLogin();
  QTest::qWait(30);
  EXPECT_TRUE(server.received().empty());
}

// true runs the exit tab and false runs the close box.
INSTANTIATE_TEST_SUITE_P(ExitTabAndCloseBox, InstalledLinkExitTest, ::testing::Bool());

}  // namespace
}  // namespace rtu
