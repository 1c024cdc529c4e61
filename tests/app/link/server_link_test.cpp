/*
 * Tests ServerLink, which exchanges datagrams with a center server, against a FakeServer on a
 * loopback address. Each test fills a FieldModel with the main window's fields, keeps a FieldStore
 * in a temporary folder, and builds a link with chosen login and keep-alive intervals whose
 * reporter captures messages instead of showing boxes. Tests then drive it through sendLogin,
 * clickConnectButton, send and close. They check the hex text of what the server received, the
 * model's captions and lamp, which timers run, and the captured messages. Endpoint and SoftwareId
 * faults are told by message text that names the field at fault.
 */
#include "app/link/server_link.h"
#include "pages/unit/network_settings.h"
#include "protocol/transaction/link_fields.h"
#include "store/field_store.h"
#include "support/fake_server.h"
#include "support/message_box.h"
#include "support/patience.h"
#include "transaction/test_printers.h"

#include <gtest/gtest.h>

#include <QHostInfo>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace rtu {
namespace {

namespace network = unit::network;
using test::FakeServer;
using test::hexText;

// The login and keep-alive datagrams the server should get for the SoftwareId that SetUp writes,
// "1234567890123"; tests compare received datagrams with them as hex text.
const std::string kLogin = "07 12 34 56 78 90 12 3F 00 FF EE E9";
const std::string kKeepAlive = "00 12 34 56 78 90 12 3F";

// One captured report, stored in the order the reporter was called, so tests can check both how
// many boxes there were and what they said.
struct Message {
  QString title;
  QString text;
};

// The main window's fields, a fake server and a link to it with short
// timer intervals; messages are captured.
class ServerLinkTest : public ::testing::Test {
 protected:
  // The temporary folder must exist before the FieldStore is given a path inside it; tests read
  // back from that store, for example the SoftwareId file written by the connect button.
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    store = std::make_unique<FieldStore>(root.filePath(QStringLiteral("RTU SET")));
    store->ensureFolder();
    model.setText(link::kSoftwareId, "1234567890123");
    // The caption and lamp start as not connected, so an acknowledgement that connects shows as a
    // change to both.
    model.setText(link::kConnectionCaption, link::kNotConnected);
    model.setOption(link::kConnectionLamp, false);
    // From here the endpoint fields address the fake server, so a login made with no further edit
    // reaches it.
    test::pointAt(model, server);
  }

  // A link as at the program's start: the button reads "连接网络".
  ServerLink& makeLink(LinkTimings timings = {60000, 60000}) {
    // The caption is set before construction, so tests can tell whether construction or a click
    // changed it. The default timings of 60000 ms keep both timers from ticking during a test, so
    // every datagram comes from the test's own calls.
    model.setText(link::kConnectButton, link::kConnectCaption);
    // Assigning a new link destroys the one before it, together with its timers; loops that make a
    // link per case rely on this, and they also reset it so nothing of it outlives its case.
    serverLink = std::make_unique<ServerLink>(model, dispatcher, store.get(), timings);
    // Collecting instead of showing means no modal loop runs, so the call that reports returns at
    // once and the test goes on.
    serverLink->setReporter([this](const QString& title, const QString& text) { messages.push_back({title, text}); });
    return *serverLink;
  }

  // A new link, with ServerEndpoint pointing at the server and then edited.
  ServerLink& linkWith(const std::function<void(FieldModel&)>& edit, LinkTimings timings = {60000, 60000}) {
    // Repointing first means every edit starts from an endpoint that works, so each
    // UnusableEndpoint case breaks exactly one field.
    test::pointAt(model, server);
    edit(model);
    return makeLink(timings);
  }

  // Runs events for ms milliseconds.
  static void pump(int ms) { QTest::qWait(ms); }

  // Points ServerEndpoint at the server again and logs in under another
  // SoftwareId: that login is all the server gets, so nothing went out
  // there before it.
  void expectOnlyTheMendedLogin(ServerLink& l) {
    // The id is kept so it can be put back after the check and the next case logs in as
    // "1234567890123" again.
    const QString id = model.text(link::kSoftwareId);
    test::pointAt(model, server);
    // A different id makes this login's bytes differ from kLogin, so the wait below can only be
    // satisfied by the login made here, not by one the case sent earlier.
    model.setText(link::kSoftwareId, "1234567890125");
    l.sendLogin();
    const std::string mended = "07 12 34 56 78 90 12 5F 00 FF EE 09";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return std::any_of(server.received().begin(), server.received().end(),
                             [&](const Bytes& d) { return hexText(d) == mended; });
        },
        test::kPatienceMs));
    // With the wait above, a count of one shows that no refused login of the case reached this
    // server; clearReceived then gives the next case an empty record.
    EXPECT_EQ(server.received().size(), 1u);
    model.setText(link::kSoftwareId, id);
    server.clearReceived();
  }

  // Deleted with the fixture, together with the "RTU SET" folder the store writes into.
  QTemporaryDir root;
  std::unique_ptr<FieldStore> store;
  FieldModel model;
  Dispatcher dispatcher;
  FakeServer server;
  std::unique_ptr<ServerLink> serverLink;
  // Filled by the reporter that makeLink installs; a test that replaces the reporter pushes here
  // itself.
  std::vector<Message> messages;
};

// A link built with default timings has the login timer running at 6000 ms and the keep-alive
// stopped at 15000 ms. A 150 ms link with no acknowledgements then sends only logins, one per
// tick.
TEST_F(ServerLinkTest, TheLoginTimerRunsFromCreationAndSendsTheLoginFrameOnEveryTick) {
  {
    // The scope ends this link before makeLink, so its running login timer cannot add datagrams to
    // what the server records.
    ServerLink plain(model, dispatcher, nullptr);
    EXPECT_TRUE(plain.loginTimer().isActive());
    EXPECT_EQ(plain.loginTimer().interval(), 6000);
    EXPECT_FALSE(plain.keepAliveTimer().isActive());
    EXPECT_EQ(plain.keepAliveTimer().interval(), 15000);
    EXPECT_EQ(model.text(link::kConnectButton), QString(link::kConnectCaption));
  }
  // With no acknowledgement the link never connects, so each tick keeps sending a login and never
  // a keep-alive.
  server.setAckLogins(false);
  QElapsedTimer clock;
  clock.start();
  ServerLink& l = makeLink({150, 60000});
  ASSERT_TRUE(server.waitForDatagrams(1));
  // Qt's coarse timers may fire up to 5% early.
  EXPECT_GE(clock.elapsed(), 140) << "the first login goes out one interval after start";
  // Three logins at 150 ms apart show that the timer keeps running after each tick rather than
  // firing once.
  ASSERT_TRUE(server.waitForDatagrams(3));
  for (const Bytes& d : server.received()) EXPECT_EQ(hexText(d), kLogin);
  EXPECT_EQ(model.text(link::kConnectionCaption), QString(link::kNotConnected));
  EXPECT_TRUE(l.loginTimer().isActive());
}

// The acknowledgement stops the login timer, starts the keep-alive with its count at 0, lights the
// lamp and emits connected, but it leaves the connect button's caption alone.
TEST_F(ServerLinkTest, TheAcknowledgementConnectsAndStartsTheKeepAlive) {
  // The login is the test's own: the login timer (running, as from
  // creation) never comes round, so exactly one acknowledgement comes back.
  ServerLink& l = makeLink();
  QSignalSpy connectedSpy(&l, &ServerLink::connected);
  l.sendLogin();
  ASSERT_TRUE(server.waitForDatagrams(1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return connectedSpy.count() >= 1; }, test::kPatienceMs));
  EXPECT_EQ(connectedSpy.count(), 1);
  EXPECT_EQ(model.text(link::kConnectionCaption), QString(link::kConnected));
  EXPECT_TRUE(model.option(link::kConnectionLamp));
  EXPECT_FALSE(l.loginTimer().isActive());
  EXPECT_TRUE(l.keepAliveTimer().isActive());
  EXPECT_EQ(model.text(link::kConnectButton), QString(link::kConnectCaption)) << "the button keeps its caption";
  EXPECT_EQ(l.keepAliveCount(), 0);
  EXPECT_EQ(dispatcher.state().status, 0);

  // A second acknowledgement changes nothing visible.
  server.sendToTool(FakeServer::serverAck());
  // Every acknowledgement emits connected, even when the link is already connected.
  ASSERT_TRUE(QTest::qWaitFor([&] { return connectedSpy.count() >= 2; }, test::kPatienceMs));
  EXPECT_EQ(connectedSpy.count(), 2);
  EXPECT_EQ(model.text(link::kConnectionCaption), QString(link::kConnected));
  EXPECT_TRUE(l.keepAliveTimer().isActive());
}

// With a 15 ms keep-alive, datagram 0 is the login, datagrams 1 to 15 are keep-alives and datagram
// 16 is a login again. The link then shows connecting, with the lamp off, while both timers run.
// Datagram 17 is a keep-alive again.
TEST_F(ServerLinkTest, FifteenKeepAlivesThenTheSixteenthTickLogsInAgain) {
  ServerLink& l = makeLink({60000, 15});
  l.sendLogin();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.text(link::kConnectionCaption) == link::kConnected; }, test::kPatienceMs));
  // Acknowledgements stop only after the link has connected, so the repeated login at datagram 16
  // gets no answer and the link can be seen in its connecting state.
  server.setAckLogins(false);
  ASSERT_TRUE(server.waitForDatagrams(17));
  const auto& got = server.received();
  EXPECT_EQ(hexText(got[0]), kLogin);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(hexText(got[i]), kKeepAlive) << "datagram " << i;
  EXPECT_EQ(hexText(got[16]), kLogin);

  // A login from the sixteenth tick sets the same captions as a click on the connect button: the
  // button offers to disconnect and the status reads connecting.
  EXPECT_EQ(model.text(link::kConnectButton), QString(link::kDisconnectCaption));
  EXPECT_EQ(model.text(link::kConnectionCaption), QString(link::kConnecting));
  EXPECT_FALSE(model.option(link::kConnectionLamp));
  EXPECT_TRUE(l.loginTimer().isActive());
  EXPECT_TRUE(l.keepAliveTimer().isActive()) << "the keep-alive goes on after the repeated login";

  // The keep-alives go on while logging in, the count starting again from 0.
  ASSERT_TRUE(server.waitForDatagrams(18));
  EXPECT_EQ(hexText(server.received()[17]), kKeepAlive);
}

// The login timer is stopped first, so its being active after the click shows the click restarted
// it; the login goes out at once, although the timer's interval is 60000 ms.
TEST_F(ServerLinkTest, ConnectButtonLogsInAtOnceAndKeepsTheSoftwareId) {
  ServerLink& l = makeLink();
  server.setAckLogins(false);
  // Stopped here so that only the click can have started it again.
  l.loginTimer().stop();
  model.setText(link::kSoftwareId, "1234567890123");
  l.clickConnectButton();
  EXPECT_EQ(model.text(link::kConnectButton), QString(link::kDisconnectCaption));
  EXPECT_EQ(model.text(link::kConnectionCaption), QString(link::kConnecting));
  EXPECT_FALSE(model.option(link::kConnectionLamp));
  EXPECT_TRUE(l.loginTimer().isActive());
  ASSERT_TRUE(server.waitForDatagrams(1));
  EXPECT_EQ(hexText(server.received()[0]), kLogin);
  EXPECT_EQ(store->readFirstLine(link::kSoftwareIdFile), std::optional<QString>("1234567890123"));

  // "断开网络" while connected: the link goes down and stays down.
  server.setAckLogins(true);
  // A connected link is needed for the second click; the keep-alive timer running is the sign that
  // it has connected.
  l.sendLogin();
  ASSERT_TRUE(QTest::qWaitFor([&] { return l.keepAliveTimer().isActive(); }, test::kPatienceMs));
  l.clickConnectButton();
  EXPECT_EQ(model.text(link::kConnectButton), QString(link::kConnectCaption));
  EXPECT_EQ(model.text(link::kConnectionCaption), QString(link::kNotConnected));
  EXPECT_FALSE(model.option(link::kConnectionLamp));
  EXPECT_FALSE(l.keepAliveTimer().isActive());
  EXPECT_FALSE(l.loginTimer().isActive()) << "the login timer keeps its state";
  EXPECT_TRUE(messages.empty());
}

// With an empty id the click still switches to connecting, starts the login timer and writes the
// empty id to the file, but it reports once and sends nothing during the 30 ms pump.
TEST_F(ServerLinkTest, ConnectWithAnEmptySoftwareIdShowsTheMessageSendsNothingAndKeepsTheEmptyId) {
  ServerLink& l = makeLink();
  l.loginTimer().stop();
  model.setText(link::kSoftwareId, "");
  l.clickConnectButton();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "系统出错！");
  EXPECT_EQ(messages[0].text, "设置软件的网络身份ID号不能为空！");
  EXPECT_EQ(model.text(link::kConnectButton), QString(link::kDisconnectCaption));
  EXPECT_EQ(model.text(link::kConnectionCaption), QString(link::kConnecting));
  EXPECT_TRUE(l.loginTimer().isActive());
  // The file gets the empty id exactly as typed, as an empty first line rather than no line.
  EXPECT_EQ(store->readFirstLine(link::kSoftwareIdFile), std::optional<QString>(""));
  pump(30);
  EXPECT_TRUE(server.received().empty());
}

// Unlike an unusable endpoint, a bad SoftwareId is reported on login timer ticks as well; the 10
// ms interval makes those ticks come quickly.
TEST_F(ServerLinkTest, ABadSoftwareIdShowsItsMessageOnlyOnceAtATimeAndNothingIsSent) {
  struct Case {
    QString id;
    QString text;
  };
  for (const Case& c : {Case{"", "设置软件的网络身份ID号不能为空！"},
                        Case{"12a", "设置软件的网络身份ID号只能由数字组成，且不超过30位！"}}) {
    SCOPED_TRACE(c.id.toStdString());
    model.setText(link::kSoftwareId, c.id);
    // makeLink installs the collecting reporter, which is replaced just below before any tick has
    // run.
    ServerLink& l = makeLink({10, 60000});
    // While the first box is open another login is made (as the login
    // timer's tick in the box's own event loop would be) and events run.
    // Only the first box makes one: a second box, were it shown, ends the
    // nesting and fails the check below.
    int open = 0;
    // The reporter counts nested calls: the first call makes a login of its own and pumps 20 ms of
    // events so that ticks can run inside it. mostOpen stays 1 only if none of those logins
    // reports while the first report is still open.
    int mostOpen = 0;
    l.setReporter([&](const QString& title, const QString& text) {
      messages.push_back({title, text});
      mostOpen = std::max(mostOpen, ++open);
      if (open == 1) l.sendLogin();
      pump(20);
      --open;
    });
    // Two messages need a tick after the first report has ended, showing that the guard is
    // released and does not silence the link for good.
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() >= 2; }, test::kPatienceMs))
        << "the next tick after the box shows it again";
    EXPECT_EQ(mostOpen, 1) << "no second box while the first is open";
    EXPECT_EQ(messages.back().text, c.text);
    EXPECT_EQ(messages.back().title, "系统出错！");
    messages.clear();
    // Destroying the link stops its 10 ms timer before the next case, and before the final check
    // that nothing was sent.
    serverLink.reset();
  }
  EXPECT_TRUE(server.received().empty());
}

// Once connected, a keep-alive made with an empty id is the single byte "00", while one made with
// "12a" sends nothing at all.
TEST_F(ServerLinkTest, KeepAliveWithAnEmptySoftwareIdSendsTheLoneHeadAndWithABadOneNothing) {
  ServerLink& l = makeLink({60000, 10});
  l.sendLogin();
  ASSERT_TRUE(QTest::qWaitFor([&] { return l.keepAliveTimer().isActive(); }, test::kPatienceMs));
  server.clearReceived();
  model.setText(link::kSoftwareId, "");
  ASSERT_TRUE(server.waitForDatagrams(3));
  // Three datagrams at a 10 ms interval: each is the lone byte, none carrying an id.
  for (const Bytes& d : server.received()) EXPECT_EQ(hexText(d), "00");

  model.setText(link::kSoftwareId, "12a");
  server.clearReceived();
  // Counting ticks proves that the keep-alive kept firing, so an empty record means it was silent
  // and not that no time passed.
  QSignalSpy ticks(&l.keepAliveTimer(), &QTimer::timeout);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 5; }, test::kPatienceMs));
  // Gives a datagram from the last tick time to arrive before the record is checked.
  pump(5);
  EXPECT_TRUE(server.received().empty());
}

// A ServerEndpoint on the page " 上网设置 " that no login can go to, and
// what "连接网络" says of it.
struct UnusableEndpoint {
  // name is used in traces and by unusableEndpoint; edit is applied after the endpoint has been
  // pointed at the server; message is the exact text the connect button reports.
  const char* name;
  std::function<void(FieldModel&)> edit;
  QString message;
};

// The address option is turned off along with the host name turned on, so only the host name is
// used to log in.
void byHostName(FieldModel& m, const QString& name) {
  m.setOption(network::kByAddress, false);
  m.setOption(network::kByHostName, true);
  m.setText(network::kHostName, name);
}

// The cases are built once, on the first call. The port text is quoted as typed, leading zeros and
// all, so "00000000" is refused as 0. The octet index counts from 1 in the message: kOctets[2] is
// named the 3rd box. The .invalid names never resolve, so their lookup always fails.
const std::vector<UnusableEndpoint>& unusableEndpoints() {
  const QString notSent = "，设置软件没有向中心服务器发出登录信息！";
  const QString port = "“中心服务器的通讯端口号”";
  static const std::vector<UnusableEndpoint> cases = {
      {"port with a letter", [](FieldModel& m) { m.setText(network::kPort, "2172x"); },
       port + "填的是“2172x”，不是1到65535的整数" + notSent},
      {"port 0", [](FieldModel& m) { m.setText(network::kPort, "0"); },
       port + "填的是“0”，不是1到65535的整数" + notSent},
      {"port 65536", [](FieldModel& m) { m.setText(network::kPort, "65536"); },
       port + "填的是“65536”，不是1到65535的整数" + notSent},
      {"port 0 with leading zeros", [](FieldModel& m) { m.setText(network::kPort, "00000000"); },
       port + "填的是“00000000”，不是1到65535的整数" + notSent},
      {"port of many digits", [](FieldModel& m) { m.setText(network::kPort, "0123456789012"); },
       port + "填的是“0123456789012”，不是1到65535的整数" + notSent},
      {"empty port", [](FieldModel& m) { m.setText(network::kPort, ""); },
       port + "没有填写，要填1到65535的整数" + notSent},
      {"octet 999", [](FieldModel& m) { m.setText(network::kOctets[2], "999"); },
       "“以中心服务器的IP地址登陆”的第3个地址栏填的是“999”，不是0到255的整数" + notSent},
      {"empty octet", [](FieldModel& m) { m.setText(network::kOctets[1], ""); },
       "“以中心服务器的IP地址登陆”的第2个地址栏没有填写，要填0到255的整数" + notSent},
      {"empty host name", [](FieldModel& m) { byHostName(m, ""); },
       "“以中心服务器的域名登陆”没有填写，要填中心服务器的域名" + notSent},
      {"host name not found", [](FieldModel& m) { byHostName(m, "rtu-server.invalid"); },
       "“以中心服务器的域名登陆”填的是“rtu-server.invalid”，这个域名查不到地址" + notSent},
      {"no option", [](FieldModel& m) { m.setOption(network::kByAddress, false); },
       "“以中心服务器的IP地址登陆”和“以中心服务器的域名登陆”都没有选中，"
       "要选其中一项" + notSent},
  };
  return cases;
}

// The name must match one of the cases, since the result of find_if is dereferenced without being
// checked.
const UnusableEndpoint& unusableEndpoint(const std::string& name) {
  const auto& cases = unusableEndpoints();
  return *std::find_if(cases.begin(), cases.end(), [&](const UnusableEndpoint& c) { return c.name == name; });
}

// For every unusable endpoint a click gives exactly one critical message and still switches to
// connecting with the login timer running. After that, mending the fields lets a login out and
// reports nothing new.
TEST_F(ServerLinkTest, ConnectWithALoginThatCannotGoOutShowsOneBoxNamingTheFieldAndSendsNothing) {
  for (const UnusableEndpoint& c : unusableEndpoints()) {
    SCOPED_TRACE(c.name);
    ServerLink& l = linkWith(c.edit);
    l.clickConnectButton();
    // A host name's box comes when its lookup ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty() && !l.lookingUp(); }, test::kPatienceMs));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "系统出错！");
    EXPECT_EQ(messages[0].text, c.message);
    EXPECT_EQ(model.text(link::kConnectButton), QString(link::kDisconnectCaption));
    EXPECT_EQ(model.text(link::kConnectionCaption), QString(link::kConnecting));
    // The refusal does not stop the login timer, so ticks go on trying while the box is open.
    EXPECT_TRUE(l.loginTimer().isActive());
    // This also checks that the refused click sent nothing to the server.
    expectOnlyTheMendedLogin(l);
    EXPECT_EQ(messages.size(), 1u) << "a login that goes out shows no box";
    serverLink.reset();
    messages.clear();
  }
}

// This link has no reporter set, so its refusal shows a real box. The zero-delay timer runs inside
// that box's event loop, reads it and accepts it, which lets clickConnectButton return.
TEST_F(ServerLinkTest, TheConnectButtonsRefusalIsACriticalBox) {
  model.setText(network::kPort, "2172x");
  ServerLink l(model, dispatcher, nullptr, {60000, 60000});
  test::ShownBox shown;
  // The link is the context, so the callback is dropped if the link is destroyed first.
  QTimer::singleShot(0, &l, [&] {
    if (QMessageBox* box = test::readActiveBox(shown)) box->accept();
  });
  l.clickConnectButton();
  EXPECT_EQ(shown.icon, QMessageBox::Critical);
  EXPECT_EQ(shown.title, "系统出错！");
  EXPECT_TRUE(shown.text.startsWith("“中心服务器的通讯端口号”填的是“2172x”")) << shown.text.toStdString();
}

// A login made as a tick would make it, with an unusable endpoint, neither sends nor reports; for
// a host name the check waits until the lookup has ended.
TEST_F(ServerLinkTest, ALoginThatCannotGoOutOnATickSendsNothingAndShowsNothing) {
  for (const UnusableEndpoint& c : unusableEndpoints()) {
    SCOPED_TRACE(c.name);
    ServerLink& l = linkWith(c.edit);
    l.sendLogin();
    // For the host name cases a box could only come when the lookup ends, so messages are checked
    // after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !l.lookingUp(); }, test::kPatienceMs));
    EXPECT_TRUE(messages.empty());
    expectOnlyTheMendedLogin(l);
    serverLink.reset();
  }
}

// After the box of "连接网络" the login timer goes on logging in, without a box.
TEST_F(ServerLinkTest, TheLoginTimersTicksAfterTheConnectButtonsBoxStaySilent) {
  // One field case and one lookup case, each with a 10 ms login timer, so that several ticks
  // follow the click's box.
  for (const char* name : {"port with a letter", "host name not found"}) {
    const UnusableEndpoint& c = unusableEndpoint(name);
    SCOPED_TRACE(c.name);
    ServerLink& l = linkWith(c.edit, {10, 60000});
    QSignalSpy ticks(&l.loginTimer(), &QTimer::timeout);
    l.clickConnectButton();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty() && ticks.count() >= 3; }, test::kPatienceMs));
    // The timer is stopped before the last waits, so no new tick can start a lookup after them.
    l.loginTimer().stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !l.lookingUp(); }, test::kPatienceMs)) << "the last tick's lookup ends";
    EXPECT_EQ(messages.size(), 1u);
    expectOnlyTheMendedLogin(l);
    serverLink.reset();
    messages.clear();
  }
}

// After connecting, a bad port makes the sixteenth 5 ms keep-alive tick log in again; the caption
// turning to connecting shows that this login was tried, yet nothing is reported.
TEST_F(ServerLinkTest, TheSixteenthKeepAliveTickWithABadPortStaysSilent) {
  ServerLink& l = makeLink({60000, 5});
  l.sendLogin();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.text(link::kConnectionCaption) == link::kConnected; }, test::kPatienceMs));
  model.setText(network::kPort, "2172x");
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.text(link::kConnectionCaption) == link::kConnecting; }, test::kPatienceMs))
      << "the 16th tick logs in again";
  l.keepAliveTimer().stop();
  // The keep-alive was stopped just above, so no later tick can add a message after this check.
  EXPECT_TRUE(messages.empty());
}

// Whose lookup tells: a host name not found is told when the login that
// "连接网络" made waits for the lookup as it ends, whichever login started it.
TEST_F(ServerLinkTest, AHostNameNotFoundIsToldForTheConnectButtonsLoginAlone) {
  // Each case is a way of starting the login or its lookup, paired with the number of boxes
  // expected once every lookup has ended.
  struct Case {
    const char* name;
    std::function<void(ServerLink&)> steps;
    std::size_t boxes;
  };
  // Only a button's login that is still waiting when the lookup ends is told. A tick joining the
  // button's lookup, or the button joining a tick's, tells once. Disconnecting, a tick to another
  // name, or close drops the wait, and nothing is told.
  const Case cases[] = {
      {"a tick", [](ServerLink& l) { l.sendLogin(); }, 0},
      {"the button, then a tick on its lookup",
       [](ServerLink& l) {
         l.clickConnectButton();
         l.sendLogin();
       },
       1},
      {"a tick, then the button on its lookup",
       [](ServerLink& l) {
         l.sendLogin();
         l.clickConnectButton();
       },
       1},
      {"the button, then \"断开网络\"",
       [](ServerLink& l) {
         l.clickConnectButton();
         l.clickConnectButton();
       },
       0},
      {"the button, then a tick to another name",
       [this](ServerLink& l) {
         l.clickConnectButton();
         model.setText(network::kHostName, "other-server.invalid");
         l.sendLogin();
       },
       0},
      {"the button, then close()",
       [](ServerLink& l) {
         l.clickConnectButton();
         l.close();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    byHostName(model, "rtu-server.invalid");
    ServerLink& l = makeLink();
    c.steps(l);
    // The count is checked only after the fresh lookup below has also ended, so a box from a late
    // result of the link's own lookup would be counted as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !l.lookingUp(); }, test::kPatienceMs));
    // A lookup of the name made now ends after one still running for it.
    QObject context;
    bool lookedUp = false;
    QHostInfo::lookupHost("rtu-server.invalid", &context, [&](const QHostInfo&) { lookedUp = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return lookedUp; }, test::kPatienceMs));
    // ASSERT rather than EXPECT, so that messages[0] is read below only when there is exactly one
    // message.
    ASSERT_EQ(messages.size(), c.boxes);
    if (c.boxes == 1) {
      EXPECT_EQ(messages[0].text, unusableEndpoint("host name not found").message);
    }
    serverLink.reset();
    messages.clear();
  }
}

TEST_F(ServerLinkTest, TheOctetBoxesAndThePortAreReadAsDecimalNumbers) {
  FakeServer tenth(QHostAddress(QStringLiteral("127.0.0.10")));
  // A port of 0 would mean that the fake server could not bind to that address on this host.
  ASSERT_NE(tenth.port(), 0) << "127.0.0.10 is a loopback address here";
  test::pointAt(model, tenth);
  model.setText(network::kOctets[1], " 0 ");  // blanks around a number
  model.setText(network::kOctets[3], "010");  // ten, not eight
  // Leading zeros make the port no longer than its value allows.
  model.setText(network::kPort, " 00" + QString::number(tenth.port()) + " ");
  ServerLink& l = makeLink();
  l.clickConnectButton();
  // The login reaching this server is the proof that all three texts were read as intended.
  ASSERT_TRUE(tenth.waitForDatagrams(1));
  EXPECT_EQ(hexText(tenth.received()[0]), kLogin);
  EXPECT_TRUE(messages.empty());
}

// A host name is resolved while events run and the login goes to the address found; the server's
// acknowledgement then connects the link.
TEST_F(ServerLinkTest, AHostNameIsResolvedWithoutBlockingAndTheLoginGoesThere) {
  // The test is skipped rather than failed where "localhost" has no address.
  if (QHostInfo::fromName("localhost").addresses().isEmpty()) GTEST_SKIP() << "\"localhost\" does not resolve here";
  model.setOption(network::kByAddress, false);
  model.setOption(network::kByHostName, true);
  model.setText(network::kHostName, "localhost");
  ServerLink& l = makeLink();
  l.sendLogin();
  ASSERT_TRUE(server.waitForDatagrams(1));
  EXPECT_EQ(hexText(server.received()[0]), kLogin);
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.text(link::kConnectionCaption) == link::kConnected; }, test::kPatienceMs));
}

// A second login, made before the first lookup has ended, replaces it. When that lookup ends it
// sends nothing to the address it found, and the link keeps the other server as its peer.
TEST_F(ServerLinkTest, ALoginElsewhereDropsAHostNameLookupStillUnderWay) {
  if (QHostInfo::fromName("localhost").addresses().isEmpty()) GTEST_SKIP() << "\"localhost\" does not resolve here";
  FakeServer other;
  model.setOption(network::kByAddress, false);
  model.setOption(network::kByHostName, true);
  model.setText(network::kHostName, "localhost");
  ServerLink& l = makeLink();
  l.sendLogin();  // the name resolves only once events run
  // Pointing the fields at the other server changes the endpoint that the next login uses.
  test::pointAt(model, other);
  l.sendLogin();
  ASSERT_TRUE(other.waitForDatagrams(1));
  pump(200);
  // A 200 ms pump gives the dropped lookup time to end and, if it were not dropped, to send.
  EXPECT_TRUE(server.received().empty()) << "no late login to the server the name gave";
  EXPECT_EQ(l.serverPort(), other.port());
  EXPECT_EQ(model.text(link::kConnectionCaption), QString(link::kConnected));
}

// An IPv4-mapped IPv6 name is kept as its IPv4 address, so the acknowledgement that comes from the
// plain IPv4 server matches the peer and connects the link.
TEST_F(ServerLinkTest, AnIpv4MappedServerAddressIsHeardAsItsIpv4Address) {
  model.setOption(network::kByAddress, false);
  model.setOption(network::kByHostName, true);
  // The name is the mapped form of the server's own IPv4 address.
  model.setText(network::kHostName, "::ffff:" + server.address().toString());
  ServerLink& l = makeLink();
  l.sendLogin();
  ASSERT_TRUE(server.waitForDatagrams(1));
  EXPECT_EQ(l.serverAddress(), server.address());
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.text(link::kConnectionCaption) == link::kConnected; }, test::kPatienceMs));
}

// Datagrams are taken only from the address and port of the last login: before any login, nothing
// is sent, and acknowledgements from another port or another loopback address are dropped without
// reaching the dispatcher.
TEST_F(ServerLinkTest, OnlyTheServerOfTheLastLoginIsHeard) {
  server.setAckLogins(false);
  ServerLink& l = makeLink();
  FakeServer otherPort;
  FakeServer otherAddress(QHostAddress(QStringLiteral("127.0.0.2")));

  // Before any login nobody is heard.
  l.send(Bytes{0x70});  // nothing to send to yet
  // The first login tells the fake server where the tool listens, which the other servers then
  // send to.
  l.sendLogin();
  ASSERT_TRUE(server.waitForDatagrams(1));
  const QHostAddress tool = server.toolAddress();
  const quint16 toolPort = server.toolPort();

  // Same address but another port: the acknowledgement is dropped.
  otherPort.sendTo(tool, toolPort, FakeServer::serverAck());
  ASSERT_NE(otherAddress.port(), 0) << "127.0.0.2 is a loopback address here";
  otherAddress.sendTo(tool, toolPort, FakeServer::serverAck());
  pump(50);
  EXPECT_EQ(model.text(link::kConnectionCaption), QString(link::kNotConnected));
  // A dropped datagram leaves the dispatcher's buffer empty; it is not kept for reading later.
  EXPECT_TRUE(dispatcher.state().buffer.empty()) << "dropped unread";

  server.sendToTool(FakeServer::serverAck());
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.text(link::kConnectionCaption) == link::kConnected; }, test::kPatienceMs));

  // A login to another server: the old one is no longer heard.
  QSignalSpy connectedSpy(&l, &ServerLink::connected);
  test::pointAt(model, otherPort);
  l.sendLogin();
  ASSERT_TRUE(QTest::qWaitFor([&] { return connectedSpy.count() >= 1; }, test::kPatienceMs))
      << "the new server's acknowledgement is heard";
  // The caption is reset by hand, so a change made by the old server's acknowledgement would show
  // below.
  model.setText(link::kConnectionCaption, link::kNotConnected);
  server.sendToTool(FakeServer::serverAck());
  pump(50);
  EXPECT_EQ(model.text(link::kConnectionCaption), QString(link::kNotConnected));
}

// After close, no tick, sendLogin or send puts out a datagram, an acknowledgement is not heard,
// and the login timer stays stopped; the 20 ms timers make sure several ticks fall within the 80
// ms pump.
TEST_F(ServerLinkTest, AfterCloseNothingIsSentOrHeard) {
  ServerLink& l = makeLink({20, 20});
  l.sendLogin();
  ASSERT_TRUE(server.waitForDatagrams(1));
  l.close();
  server.clearReceived();
  model.setText(link::kConnectionCaption, link::kNotConnected);
  server.sendToTool(FakeServer::serverAck());
  // Calls made after close are ignored rather than reopening the link.
  l.sendLogin();
  l.send(Bytes{0x70});
  pump(80);
  EXPECT_TRUE(server.received().empty());
  EXPECT_EQ(model.text(link::kConnectionCaption), QString(link::kNotConnected));
  // close stops the login timer, which had been running since the link was made.
  EXPECT_FALSE(l.loginTimer().isActive());
}

// A flood is read in bounded batches, in order, and other events (input,
// painting, timers) run between two batches.
TEST_F(ServerLinkTest, AFloodIsReadInBoundedBatchesWithOtherEventsBetween) {
  // The link must be connected first, since only datagrams from the server of the last login reach
  // the dispatcher.
  ServerLink& l = makeLink();
  l.sendLogin();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.text(link::kConnectionCaption) == link::kConnected; }, test::kPatienceMs));
  QStringList texts;
  dispatcher.onUnitText = [&](const QString& text) { texts << text; };
  // Each datagram carries one digit, i % 10, which the dispatcher passes on as the unit's text;
  // the order of the texts checks that reading keeps arrival order.
  const int total = ServerLink::kDatagramsPerBatch + 36;  // what the socket's buffer surely holds
  for (int i = 0; i < total; ++i) server.sendToTool({0x40, 0x00, static_cast<std::uint8_t>('0' + i % 10), 0x00});
  // A timer that runs whenever events run: what it sees between batches.
  QList<qsizetype> seenByTheTimer;
  QTimer timer;
  // A zero-interval timer records how many texts had arrived each time events ran; a count
  // strictly between 0 and total shows that it ran partway through the flood.
  QObject::connect(&timer, &QTimer::timeout, [&] { seenByTheTimer << texts.size(); });
  timer.start(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return texts.size() == total; }, test::kPatienceMs)) << texts.size();
  for (int i = 0; i < total; ++i) EXPECT_EQ(texts[i], QString::number(i % 10)) << i;
  // A count of 0 or total alone would mean that the whole flood was handled without other events
  // running in between.
  EXPECT_TRUE(std::any_of(seenByTheTimer.begin(), seenByTheTimer.end(), [&](qsizetype n) { return n > 0 && n < total; }))
      << "the flood was read in one go";

  // Reading goes on for datagrams that come later.
  server.sendToTool({0x40, 0x00, 'z', 0x00});
  // A datagram that comes after the flood has been read is still picked up, so reading goes on
  // once the socket has been emptied.
  ASSERT_TRUE(QTest::qWaitFor([&] { return texts.size() == total + 1; }, test::kPatienceMs));
}

// The 0xD1 reply fills both the version text and the model text; the 0xE1 reply then replaces only
// the version text and leaves the model text as the first reply set it.
TEST_F(ServerLinkTest, VersionRepliesFillVersionDisplay) {
  ServerLink& l = makeLink();
  l.sendLogin();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.text(link::kConnectionCaption) == link::kConnected; }, test::kPatienceMs));
  const Bytes unit{0x76, 0x13, 0x91, 0x23, 0x45, 0x67, 0x8F};
  // The version and the date are taken from these payload bytes, as the two checks below show.
  server.sendToTool(FakeServer::unitReply(unit, 0xD1, {0x18, 0x08, 0x24, 0x12, 0x30, 0x00, 0x36}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model.text(link::kVersionText).isEmpty(); }, test::kPatienceMs));
  EXPECT_EQ(model.text(link::kVersionText), "版本：V1.23   2018-08-24");
  EXPECT_EQ(model.text(link::kVersionModel), "WIFI版 主机");

  // The text reply keeps the model; its last byte is not text.
  server.sendToTool(FakeServer::unitReply(unit, 0xE1, {0x56, 0x31, 0x2E, 0x30}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.text(link::kVersionText) == "V1.0"; }, test::kPatienceMs));
  // The model text is unchanged by the text reply, so it still reads what the 0xD1 reply wrote.
  EXPECT_EQ(model.text(link::kVersionModel), "WIFI版 主机");
}

}  // namespace
}  // namespace rtu
