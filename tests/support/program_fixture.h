#pragma once

// The program as main() puts it together, against a fake central server, for
// the GUI tests of the pages:
//
//   - the store in "RTU SET" under a temporary RTU_SET_ROOT (never the home
//     folder);
//   - an AppContext, with quit() recorded instead of ending the event loop;
//   - every page of the program registered, as main() does (a test may
//     override registerPages() to register others);
//   - the link installed with long timer intervals (no login or keep-alive
//     of its own during a test) and every message it and the runner show
//     captured in `messages` (no modal box);
//   - the poll's sleep shortened to pollSleepMs (5 ms: 300 polls are 1.5 s,
//     so a scripted answer arrives within the wait even under load);
//   - the main window shown, pointed at `server`, SoftwareId "1234567890123"
//     (not stored), logged in and connected,
//     with the server's record and `messages` emptied.
//
// Use:
//
//   class MyPageTest : public rtu::test::ProgramFixture {};
//
//   TEST_F(MyPageTest, ReadFillsThePage) {
//     setUnitId("123");
//     server.answerNext(rtu::test::FakeServer::pageData(0xD5, body));
//     mainButton("Command33")->click();
//     EXPECT_EQ(commandsHex(), QStringList{"72 12 3F ..."});
//     EXPECT_TRUE(messages.empty());
//     EXPECT_EQ(stored("Text5(0).cck"), "1");
//   }
//
// A test that wants a wait to run out at once calls setPollSleepMs(0).
//
// CMake: rtu_add_test(my_ui_tests GUI SOURCES ... LIBS <page libraries> rtu_program_fixture)
// (the target brings the fake server, the link, the main window and QtTest).

#include "app/form1/main_window.h"
#include "app/link/link_setup.h"
#include "app/program_pages.h"
#include "app/shell/app_context.h"
#include "protocol/transaction/link_fields.h"
#include "support/fake_server.h"
#include "support/patience.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace rtu::test {

// One message the link or the runner showed.
struct CapturedMessage {
  QString title;
  QString text;
  bool operator==(const CapturedMessage&) const = default;
};

inline void PrintTo(const CapturedMessage& m, std::ostream* os) {
  *os << '{' << m.title.toStdString() << " | " << m.text.toStdString() << '}';
}

class ProgramFixture : public ::testing::Test {
 protected:
  // Registers the page builders, window designs and reply appliers, as
  // main() does; runs before the link and the main window are made.
  virtual void registerPages(AppContext& c) { registerProgramPages(c); }

  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    qputenv("RTU_SET_ROOT", root.path().toUtf8());
    ctx = std::make_unique<AppContext>(FieldStore::defaultFolder());
    ctx->quit = [this] { ++quitCalls; };
    registerPages(*ctx);

    installed = std::make_unique<InstalledLink>(*ctx, LinkTimings{600000, 600000});
    link = &installed->link();
    runner = &installed->transactions();
    const CriticalReporter capture = [this](const QString& title, const QString& text) {
      messages.push_back({title, text});
    };
    link->setReporter(capture);
    runner->setReporter(capture);
    setPollSleepMs(5);

    form1 = std::make_unique<MainWindow>(*ctx);
    form1->move(20, 20);
    form1->show();

    pointAt(ctx->main, server);
    ctx->main.setText(QLatin1String(link::kSoftwareId), QStringLiteral("1234567890123"));
    link->sendLogin();
    ASSERT_TRUE(QTest::qWaitFor([this] { return connected(); }, test::kPatienceMs)) << "the fake server's acknowledgement";
    clearTraffic();
  }

  void TearDown() override {
    if (ctx) ctx->groups.closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form1.reset();
    installed.reset();
    ctx.reset();
    qunsetenv("RTU_SET_ROOT");
  }

  // The poll's sleep; 0: none (a wait with no answer ends at once).
  void setPollSleepMs(int ms) {
    runner->setSleep([ms](int) {
      if (ms > 0) QTest::qSleep(ms);
    });
  }

  // Forgets what the server received and the messages shown.
  void clearTraffic() {
    server.clearReceived();
    messages.clear();
  }

  // ConnectionCaption reads "（状态：已连接）".
  bool connected() const {
    return ctx->main.text(QLatin1String(link::kConnectionCaption)) == QString::fromUtf8(link::kConnected);
  }
  // The caption as after a disconnect: an operation is refused as not connected.
  void markDisconnected() {
    ctx->main.setText(QLatin1String(link::kConnectionCaption), QString::fromUtf8(link::kNotConnected));
  }
  // Logs in again and waits until the server has acknowledged it (the
  // caption is first set to not connected, so the wait sees this login's
  // acknowledgement and the server has recorded the login).
  ::testing::AssertionResult reconnect() {
    markDisconnected();
    link->sendLogin();
    if (QTest::qWaitFor([this] { return connected(); }, test::kPatienceMs)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no acknowledgement";
  }
  // UnitId, the main window's "Combo1".
  void setUnitId(const QString& id) { ctx->main.setText(QLatin1String(link::kUnitId), id); }

  // The command datagrams the server received, logins and keep-alives left out.
  std::vector<Bytes> commands() const {
    std::vector<Bytes> out;
    for (const Bytes& d : server.received())
      if (FakeServer::isCommand(d)) out.push_back(d);
    return out;
  }
  // The same as hex texts ("72 12 3F ...").
  QStringList commandsHex() const {
    QStringList out;
    for (const Bytes& d : commands()) out << QString::fromStdString(hexText(d));
    return out;
  }
  int logins() const {
    int n = 0;
    for (const Bytes& d : server.received()) n += FakeServer::isLogin(d) ? 1 : 0;
    return n;
  }

  // A widget of `window` by its control name (a failure when missing).
  template <typename W = QWidget>
  W* widget(QWidget* window, const QString& name) const {
    W* found = window ? window->findChild<W*>(name) : nullptr;
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  QAbstractButton* button(QWidget* window, const QString& name) const { return widget<QAbstractButton>(window, name); }
  QAbstractButton* mainButton(const QString& name) const { return button(form1.get(), name); }

  // A field file's first line, or the whole file less its final CR LF;
  // "<none>" when missing or unreadable.
  QString stored(const QString& fileName) const {
    return ctx->store.readFirstLine(fileName).value_or(QStringLiteral("<none>"));
  }
  QString storedWhole(const QString& fileName) const {
    return ctx->store.readWhole(fileName).value_or(QStringLiteral("<none>"));
  }

  QTemporaryDir root;
  FakeServer server;
  std::unique_ptr<AppContext> ctx;
  std::unique_ptr<InstalledLink> installed;
  ServerLink* link = nullptr;
  TransactionRunner* runner = nullptr;
  std::unique_ptr<MainWindow> form1;
  std::vector<CapturedMessage> messages;
  int quitCalls = 0;
};

}  // namespace rtu::test
