/*
 * Tests CommandTransaction by driving it through FakeHost, which turns every host effect into one
 * log line so each test can compare the whole sequence against an expected list. Replies are
 * scripted by the number of the event run in which they arrive, so a test fixes both when a reply
 * comes and how many sleeps the wait takes. The helpers logged, write and read take the real
 * OperationSpec factories and swap in logging builders, button and save callbacks. Rig pairs a
 * host with its transaction, and fresh() rebuilds both between table cases. The last two tests
 * check the real frame builders and reply kinds directly, without a host.
 */
#include "protocol/transaction/command_transaction.h"
#include "protocol/transaction/link_fields.h"
#include "transaction/test_printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <map>

namespace rtu {
namespace {

using ::testing::ElementsAre;

// Formats each byte as two uppercase hex digits joined by single spaces, e.g. {0x70, 0x0B, 0xAA}
// gives "70 0B AA" and empty Bytes gives an empty string; send lines and the frame expectations
// both use this form.
QString hex(const Bytes& b) {
  QStringList parts;
  for (auto x : b) parts << QString::asprintf("%02X", x);
  return parts.join(' ');
}

// Records every effect of the transaction, in order, as one line each.
// Replies are scripted by the number of the run of pending events in which
// they "arrive".
class FakeHost : public TransactionHost {
 public:
  // Starts connected, with an 11-digit unit ID and non-empty version fields, so a default run
  // passes every check and a test can see whether the version display gets emptied.
  FakeHost() {
    fields.setText(link::kConnectionCaption, link::kConnected);
    fields.setText(link::kUnitId, "13912345678");
    fields.setText(link::kVersionModel, "GPRS版 主机");
    fields.setText(link::kVersionText, "版本：V1.23   2018-08-24");
  }

  FieldModel& mainFields() override { return fields; }
  ReplyState& reply() override { return state; }
  // Logs the reply status as it stands at the moment of sending, so tests can see what the
  // transaction stored before the frame went out; in every sending path here it reads 255.
  void send(const Bytes& d) override { log << "send " + hex(d) + " status=" + QString::number(state.status); }
  void showWaitWindow() override { log << "show"; }
  void startWaitBar() override { log << "bar"; }
  void closeWaitWindow() override { log << "close"; }
  void showCritical(const QString& title, const QString& text) override { log << "box " + title + " | " + text; }
  // Counts every sleep but logs only durations other than 10, so the polling sleeps stay out of
  // the log while longer pauses, such as the 1700 ms before the second frame's bar, appear in it.
  void sleepMs(int ms) override {
    ++sleeps;
    if (ms != 10) log << "sleep " + QString::number(ms);
  }
  // Each call advances eventRuns and fires the arrival scripted for that number; since the count
  // only grows, each scripted arrival fires at most once per host.
  void runPendingEvents() override {
    ++eventRuns;
    auto it = arrivals.find(eventRuns);
    if (it != arrivals.end()) it->second();
  }
  void sendLogin() override { log << "login"; }
  // Full logs "remember both" and every other form logs "remember first", so None must be
  // recognised by the absence of a line.
  void rememberUnitId(RememberForm form) override {
    log << (form == RememberForm::Full ? "remember both" : "remember first");
  }
  // Tests change abandon from inside an arrival to simulate the wait window closing or the program
  // exiting mid-wait.
  Abandon abandoned() override { return abandon; }

  // At the n-th run of events, the data-arrival handler sets ReplyStatus.
  void arriveAt(int n, std::uint8_t status, QString text = QString()) {
    // A null text leaves state.text as it was, while any non-null text replaces it; the status is
    // logged in hex, which is why kWriteAccepted shows up as "arrive d".
    arrivals[n] = [this, status, text] {
      state.status = status;
      if (!text.isNull()) state.text = text;
      log << "arrive " + QString::number(status, 16);
    };
  }

  FieldModel fields;
  ReplyState state;
  QStringList log;
  int sleeps = 0;
  int eventRuns = 0;
  Abandon abandon = Abandon::No;
  // Keyed by event-run number; a later arriveAt or direct assignment for the same number replaces
  // the earlier script.
  std::map<int, std::function<void()>> arrivals;
};

// An OperationSpec whose frame is 70, the unit ID's length and AA, whose button and
// field saving (on writes) are logged.
OperationSpec logged(FakeHost& host, OperationSpec opSpec) {
  // Only frames with no builder get the logging one, so read() clears the real builder first while
  // a builder a test set itself survives. The middle byte is the ID length: "13912345678" gives 70
  // 0B AA, "123" gives 70 03 AA, "" gives 70 00 AA.
  for (auto& step : opSpec.frames) {
    if (!step.build) step.build = [&host](const QString& id) -> BuiltFrame {
      host.log << "build " + id;
      return Bytes{0x70, static_cast<std::uint8_t>(id.size()), 0xAA};
    };
  }
  // The button callback is always replaced, so every run through logged starts with "button off".
  opSpec.setButtonEnabled = [&host](bool on) { host.log << (on ? "button on" : "button off"); };
  // The logging save is added only to data commands that empty the version display and lack one,
  // so reads (VersionClear::Leave) never log "save".
  if (!opSpec.savePageFields && opSpec.kind == OperationKind::DataCommand && opSpec.versionClear != VersionClear::Leave)
    opSpec.savePageFields = [&host] { host.log << "save"; };
  return opSpec;
}
// Both callbacks are null so that logged fills in the builder and the save.
OperationSpec write(FakeHost& host) { return logged(host, pageWriteOperation(nullptr, nullptr)); }
OperationSpec read(FakeHost& host, char page) {
  OperationSpec s = pageReadOperation(page, '1');
  s.frames[0].build = nullptr;
  return logged(host, s);
}

// One host and its transaction.
struct Rig {
  FakeHost host;
  // The host is declared first, so it is constructed before the transaction that takes it and
  // destroyed after it.
  CommandTransaction transaction{host};
};

class TransactionTest : public ::testing::Test {
 protected:
  // Replaces host and transaction together, so the log, counters, arrivals and busy state start
  // clean for each table case.
  void fresh() { rig = std::make_unique<Rig>(); }
  FakeHost& host() { return rig->host; }
  // Returns whether the operation started; the nested test shows it is false while another run is
  // still waiting.
  bool run(const OperationSpec& opSpec) { return rig->transaction.run(opSpec); }
  OperationSpec write() { return rtu::write(host()); }
  OperationSpec read(char page) { return rtu::read(host(), page); }

  std::unique_ptr<Rig> rig = std::make_unique<Rig>();
};

const QString kFailureWrite = QStringLiteral(
    "box 写入设置失败！ | 设置写入失败。你可能存在以下之一的错误：\n\r1：“澄犀”设备未连接网络（GPRS指示灯不亮）。\n\r"
    "2：手机卡必须开通GPRS功能，并且一定要开通CMNET外网。\n\r3：网络通讯状态不佳，稍后再反复试一下。");

// With the reply at event run 3 the wait polls three times, each poll being a sleep followed by an
// event run; the bar starts only after the reply is logged, and the write empties both version
// fields.
TEST_F(TransactionTest, AcceptedWriteRunsEveryStepInOrder) {
  host().arriveAt(3, kWriteAccepted);
  ASSERT_TRUE(run(write()));
  EXPECT_EQ(host().log, (QStringList{"button off", "build 13912345678", "send 70 0B AA status=255", "show",
                                   "arrive d", "bar", "remember both", "button on", "save"}));
  EXPECT_EQ(host().fields.text(link::kVersionModel), "");
  EXPECT_EQ(host().fields.text(link::kVersionText), "");
  EXPECT_EQ(host().sleeps, 3);
  EXPECT_FALSE(rig->transaction.busy());
}

// Each case gets its own host and transaction, so nothing carries over between cases. Every
// refusal happens before sending, so nothing is shown and the preset status 7 survives, while the
// bookkeeping, button and save tail still runs. Only the non-digit ID reaches the builder; the
// other cases stop before building.
TEST_F(TransactionTest, RefusalsShowTheirMessageSendNothingAndRunTheTail) {
  struct Case {
    const char* name;
    QString caption;
    QString unitId;
    bool idRefused;
    QString box;
  };
  const Case cases[] = {
      {"not connected", link::kConnecting, "123", false, "box 网络通信出错！ | 设置软件还没连接到网络！"},
      {"caption compared exactly", QString(link::kConnected) + " ", "123", false,
       "box 网络通信出错！ | 设置软件还没连接到网络！"},
      {"empty unit ID", link::kConnected, "", false, "box 系统出错！ | 写入参数的设备网络身份ID号不能为空！"},
      {"refused unit ID", link::kConnected, "12a", true,
       "box 系统出错！ | 设备网络身份ID号只能由数字组成，且不超过30位！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHost h;
    CommandTransaction t(h);
    h.fields.setText(link::kConnectionCaption, c.caption);
    h.fields.setText(link::kUnitId, c.unitId);
    h.state.status = 7;
    OperationSpec opSpec = pageWriteOperation(
        [&](const QString& id) -> BuiltFrame {
          h.log << "build " + id;
          return c.idRefused ? BuiltFrame(std::nullopt) : BuiltFrame(Bytes{1});
        },
        [&] { h.log << "save"; });
    opSpec.setButtonEnabled = [&](bool on) { h.log << (on ? "button on" : "button off"); };
    ASSERT_TRUE(t.run(opSpec));
    QStringList expected{"button off"};
    if (c.idRefused) expected << "build " + c.unitId;
    expected << c.box << "remember both" << "button on" << "save";
    EXPECT_EQ(h.log, expected);
    EXPECT_EQ(h.state.status, 7) << "ReplyStatus keeps its value";
    EXPECT_EQ(h.fields.text(link::kVersionText), "") << "a write empties VersionDisplay even when refused";
  }
}

// A single space passes the unit-ID check and is handed on unchanged, giving "build" followed by
// two spaces. The second run uses event run 2 because the same host's count continues from the
// first run.
TEST_F(TransactionTest, BlanksPassTheUnitIdCheckAndOperationsWithoutTheCheckSendAnEmptyId) {
  host().fields.setText(link::kUnitId, " ");
  host().arriveAt(1, kWriteAccepted);
  ASSERT_TRUE(run(write()));
  EXPECT_TRUE(host().log.contains("build  "));

  host().log.clear();
  host().fields.setText(link::kUnitId, "");
  OperationSpec pairing = write();
  pairing.checkUnitId = false;
  pairing.bookkeeping = RememberForm::None;
  host().arriveAt(2, kWriteAccepted);
  ASSERT_TRUE(run(pairing));
  // Without the check, an empty ID is built and sent as 70 00 AA, and RememberForm::None adds no
  // bookkeeping line.
  EXPECT_EQ(host().log, (QStringList{"button off", "build ", "send 70 00 AA status=255", "show", "arrive d", "bar",
                                   "button on", "save"}));
}

// A refusal made by the builder itself shows its own title and text in place of the stock
// messages, then runs the usual tail.
TEST_F(TransactionTest, AFrameRefusedForItsOwnReasonShowsItsOwnMessage) {
  OperationSpec opSpec = write();
  opSpec.frames[0].build = [](const QString&) { return BuiltFrame::refused("text", "title"); };
  ASSERT_TRUE(run(opSpec));
  EXPECT_EQ(host().log, (QStringList{"button off", "box title | text", "remember both", "button on", "save"}));
}

// The empty unit ID makes every case stop right after the connection check, so only the clearing
// point decides. A timer write that fails the connection check never reaches its clearing step.
TEST_F(TransactionTest, VersionDisplayIsEmptiedByWritesOnlyAndByTheTimerWriteOnlyAfterTheConnectionCheck) {
  struct Case {
    const char* name;
    VersionClear clear;
    bool connected;
    bool emptied;
  };
  const Case cases[] = {
      {"read, connected", VersionClear::Leave, true, false},
      {"write, not connected", VersionClear::AtStart, false, true},
      {"timer write, not connected", VersionClear::AfterConnectionCheck, false, false},
      {"timer write, connected", VersionClear::AfterConnectionCheck, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHost h;
    CommandTransaction t(h);
    if (!c.connected) h.fields.setText(link::kConnectionCaption, link::kNotConnected);
    h.fields.setText(link::kUnitId, "");  // refused after the connection check either way
    OperationSpec opSpec = commandOperation([](const QString&) { return BuiltFrame(Bytes{1}); });
    opSpec.versionClear = c.clear;
    t.run(opSpec);
    EXPECT_EQ(h.fields.text(link::kVersionModel).isEmpty(), c.emptied);
    EXPECT_EQ(h.fields.text(link::kVersionText).isEmpty(), c.emptied);
  }
}

// The returned command's reply text becomes the box body and is shown before the window closes,
// with no bar; a read has no save step.
TEST_F(TransactionTest, ReturnedCommandShowsReplyTextThenClosesTheWindow) {
  host().arriveAt(2, kServerReturned, QStringLiteral("AB你"));
  ASSERT_TRUE(run(read('5')));
  EXPECT_EQ(host().log, (QStringList{"button off", "build 13912345678", "send 70 0B AA status=255", "show", "arrive 64",
                                   "box 操作指令被系统退回！ | AB你", "close", "remember both", "button on"}));
}

// The poll limit depends on the operation, 300 for writes and version reads and 350 for page
// reads. Slicing the log after "show" checks only the tail, where the login, when enabled, comes
// before the close and the failure box.
TEST_F(TransactionTest, TimeOutTestsLimitTimesThenLogsInClosesAndShowsTheFailure) {
  const QString readBox = QStringLiteral(
      "box 读出设置失败！ | 读出设置失败。你可能存在以下之一的错误：\n\r1：“澄犀”设备未连接网络（GPRS指示灯不亮）。\n\r"
      "2：手机卡必须开通GPRS功能，并且一定要开通CMNET外网。\n\r3：网络通讯状态不佳，稍后再反复试一下。");
  const QString versionBox = QStringLiteral(
      "box 读出版本失败！ | 读出版本失败。你可能存在以下之一的错误：\n\r1：“澄犀”设备未连接网络（GPRS指示灯不亮）。\n\r"
      "2：手机卡必须开通GPRS功能，并且一定要开通CMNET外网。\n\r3：网络通讯状态不佳，稍后再反复试一下。");
  struct Case {
    const char* name;
    std::function<OperationSpec()> make;
    int limit;
    QString box;
  };
  const Case cases[] = {
      {"write", [this] { return write(); }, 300, kFailureWrite},
      {"page read", [this] { return read('5'); }, 350, readBox},
      {"version read",
       [this] {
         OperationSpec v = versionReadOperation();
         v.frames[0].build = nullptr;
         return logged(host(), v);
       },
       300, versionBox},
      {"no login after time-out",
       [this] {
         OperationSpec s = write();
         s.loginAfterTimeout = false;
         return s;
       },
       300, kFailureWrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    OperationSpec opSpec = c.make();
    ASSERT_TRUE(run(opSpec));
    EXPECT_EQ(host().sleeps, c.limit);
    EXPECT_EQ(host().eventRuns, c.limit - 1) << "no run of events after the last sleep";
    QStringList expected;
    if (opSpec.loginAfterTimeout) expected << "login";
    expected << "close" << c.box << "remember both" << "button on";
    if (opSpec.savePageFields) expected << "save";
    EXPECT_EQ(host().log.mid(host().log.indexOf("show") + 1), expected);
  }
}

// Statuses other than the awaited kind leave the wait running, so the read ends only at the fourth
// event run. The version read has no logged callbacks, so its log has no button or save lines, and
// it accepts either of its two kinds.
TEST_F(TransactionTest, AWaitPassesOverEveryValueButItsKindsAnd100) {
  // A relay-output read waiting for 0xD5 sees a write's acceptance, a server
  // acknowledgement and another page's data, then its own kind.
  host().arriveAt(1, kWriteAccepted);
  host().arriveAt(2, 0);
  host().arriveAt(3, 0xD8);
  host().arriveAt(4, 0xD5);
  ASSERT_TRUE(run(read('5')));
  EXPECT_EQ(host().sleeps, 4);
  EXPECT_TRUE(host().log.contains("bar"));

  for (std::uint8_t kind : {kVersionReplyKind, kVersionTextReplyKind}) {
    fresh();
    OperationSpec v = versionReadOperation();
    v.frames[0].build = [](const QString&) { return BuiltFrame(Bytes{7}); };
    host().arriveAt(1, kind);
    ASSERT_TRUE(run(v));
    EXPECT_EQ(host().log, (QStringList{"send 07 status=255", "show", "arrive " + QString::number(kind, 16), "bar",
                                     "remember both"}));
  }
}

// A status already equal to the awaited value before the run is overwritten when the frame is
// sent, so the wait still needs the arrival at event run 1.
TEST_F(TransactionTest, AReplyAlreadyStandingWhenTheWaitStartsIsHiddenByReplyPending) {
  host().state.status = kWriteAccepted;
  host().arriveAt(1, kWriteAccepted);
  run(write());
  EXPECT_EQ(host().sleeps, 1);
}

// The second frame is a copy of the first, so both use the logging builder; only the first gets
// the RtuGprs hint and only the second pauses 1700 ms before its bar.
TEST_F(TransactionTest, TwoFrameWriteSendsTheSecondFrameOnlyAfterTheFirstIsAccepted) {
  auto twoFrames = [this] {
    OperationSpec opSpec = write();
    FrameStep second = opSpec.frames[0];
    opSpec.frames[0].hint = HintLine::RtuGprs;
    second.pauseBeforeBarMs = 1700;
    opSpec.frames.push_back(second);
    return opSpec;
  };
  host().arriveAt(1, kWriteAccepted);
  host().arriveAt(2, kWriteAccepted);
  host().fields.setText(link::kUnitId, "123");
  // This replaces the arriveAt script for run 1, so the first acceptance logs no "arrive" line;
  // the builds still show "123" because the ID is read once per run.
  host().arrivals[1] = [this] {  // the user edits the ID while the first frame waits
    host().state.status = kWriteAccepted;
    host().fields.setText(link::kUnitId, "4567");
  };
  ASSERT_TRUE(run(twoFrames()));
  // Both frames go to the ID read once after the checks; the bookkeeping
  // takes the box as it stands at the end.
  EXPECT_EQ(host().log, (QStringList{"button off", "build 123", "send 70 03 AA status=255", "show", "build 123",
                                   "send 70 03 AA status=255", "show", "arrive d", "sleep 1700", "bar",
                                   "remember both", "button on", "save"}));

  // The first frame times out: no second frame, the first frame's hint line.
  fresh();
  // With no arrivals the first frame times out, so only one window is shown and the box uses that
  // frame's hint line.
  ASSERT_TRUE(run(twoFrames()));
  EXPECT_EQ(host().log.count("show"), 1);
  EXPECT_TRUE(host().log.filter("box ").front().contains("1：RTU设备未连接网络（GPRS指示灯不亮）。"));

  // The second frame times out: the main window's hint line.
  fresh();
  // The first frame is accepted and the second times out; the login happens once, and the failure
  // box is the main window's write text.
  host().arriveAt(1, kWriteAccepted);
  ASSERT_TRUE(run(twoFrames()));
  EXPECT_EQ(host().log.count("show"), 2);
  EXPECT_EQ(host().log.count("login"), 1);
  EXPECT_EQ(host().log.filter("box ").front(), kFailureWrite);
}

// A text command runs its status line before the checks and does not wait, so the bar follows the
// show with no sleeps; it leaves the version text alone and remembers only the first step.
TEST_F(TransactionTest, TextCommandWritesItsStatusLineFirstAndDoesNotWait) {
  auto opSpec = [this] {
    return logged(host(), textCommandOperation(nullptr, [this] { host().log << "status line"; },
                                               RememberForm::FirstStepOnly));
  };
  host().state.status = 0;
  ASSERT_TRUE(run(opSpec()));
  EXPECT_EQ(host().log, (QStringList{"button off", "status line", "build 13912345678", "send 70 0B AA status=255",
                                   "show", "bar", "remember first", "button on"}));
  EXPECT_EQ(host().sleeps, 0);
  EXPECT_EQ(host().fields.text(link::kVersionText), "版本：V1.23   2018-08-24");

  host().log.clear();
  // The status line still runs when the connection check then refuses.
  host().fields.setText(link::kConnectionCaption, link::kNotConnected);
  ASSERT_TRUE(run(opSpec()));
  EXPECT_EQ(host().log, (QStringList{"button off", "status line", "box 网络通信出错！ | 设置软件还没连接到网络！",
                                   "remember first", "button on"}));
}

// An empty caption fails the connection check; after "button off" and the box, the button comes
// back before the bookkeeping.
TEST_F(TransactionTest, OutputWritesEnableTheirButtonBeforeTheBookkeeping) {
  OperationSpec opSpec = write();
  opSpec.enableButtonBeforeBookkeeping = true;
  host().fields.setText(link::kConnectionCaption, "");
  run(opSpec);
  EXPECT_THAT(host().log.mid(2), ElementsAre("button on", "remember both", "save"));
}

// nestedStarted starts true, so the check proves that run returned false. The nested operation
// leaves no trace at all, not even its status line or button, and the arrival then ends the outer
// wait.
TEST_F(TransactionTest, AnOperationStartedDuringAWaitDoesNothing) {
  bool nestedStarted = true;
  host().arrivals[2] = [&] {
    OperationSpec nested = textCommandOperation([&](const QString&) { host().log << "nested build"; return BuiltFrame(Bytes{1}); },
                                                [&] { host().log << "nested status line"; });
    nested.setButtonEnabled = [&](bool) { host().log << "nested button"; };
    nestedStarted = run(nested);
    host().state.status = kWriteAccepted;
  };
  ASSERT_TRUE(run(write()));
  EXPECT_FALSE(nestedStarted);
  EXPECT_TRUE(host().log.filter("nested").isEmpty());
  EXPECT_EQ(host().log.count(QString("send 70 0B AA status=255")), 1);
  EXPECT_FALSE(rig->transaction.busy());
  EXPECT_TRUE(run(write())) << "free again once the first has ended";
}

// Closing the window at event run 5 ends the wait after five sleeps without a failure box, but the
// tail still runs; slicing from the fourth entry skips the button, build, send and show lines.
TEST_F(TransactionTest, AClosedWindowEndsTheWaitSilentlyAndAnExitEndsEverything) {
  host().arrivals[5] = [this] { host().abandon = Abandon::WindowClosed; };
  ASSERT_TRUE(run(write()));
  EXPECT_EQ(host().log.mid(4), (QStringList{"close", "remember both", "button on", "save"}));
  EXPECT_EQ(host().sleeps, 5);

  fresh();
  // Exiting stops everything after the close, and the transaction is no longer busy afterwards.
  host().arrivals[5] = [this] { host().abandon = Abandon::Exiting; };
  ASSERT_TRUE(run(write()));
  EXPECT_EQ(host().log.mid(4), QStringList{"close"});
  EXPECT_FALSE(rig->transaction.busy());
}

// The reply kind is 0xD0 plus the page code read as one hex digit, e.g. 'D' gives 0xDD.
TEST(PageReadReplyKind, IsD0PlusThePageCodeAsAHexDigit) {
  EXPECT_EQ(pageReadReplyKind('2'), 0xD2);
  EXPECT_EQ(pageReadReplyKind('8'), 0xD8);
  EXPECT_EQ(pageReadReplyKind('D'), 0xDD);
}

// Uses the real builders: each frame is compared byte for byte, together with the awaited kinds
// and poll limit, no version clearing and full bookkeeping; a non-digit ID builds no frame.
TEST(ReadOperations, SendTheRequestsForTheAddressedUnit) {
  struct Case {
    const char* name;
    OperationSpec opSpec;
    QString unitId;
    QString bytes;
    std::vector<std::uint8_t> awaited;
    int limit;
  };
  const Case cases[] = {
      {"relay-output read, 123", pageReadOperation('5', '1'), "123", "72 12 3F 43 4F 4D 53 4D 53 52 35 31 4D", {0xD5}, 350},
      {"relay-output read, 13912345678", pageReadOperation('5', '1'), "13912345678",
       "76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 52 35 31 02", {0xD5}, 350},
      {"version read, 123", versionReadOperation(), "123", "72 12 3F 43 4F 4D 53 4D 53 47 31 0D 0C 26", {0xE1, 0xD1}, 300},
      {"version read, 13912345678", versionReadOperation(), "13912345678",
       "76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 47 31 0D 0C DB", {0xE1, 0xD1}, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.opSpec.frames.size(), 1u);
    const FrameStep& step = c.opSpec.frames[0];
    BuiltFrame frame = step.build(c.unitId);
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(hex(frame.bytes()), c.bytes);
    EXPECT_EQ(step.awaited, c.awaited);
    EXPECT_EQ(step.pollLimit, c.limit);
    EXPECT_EQ(c.opSpec.versionClear, VersionClear::Leave);
    EXPECT_EQ(c.opSpec.bookkeeping, RememberForm::Full);
    EXPECT_FALSE(step.build("12x").ok()) << "a refused unit ID builds no frame";
  }
  // The one-argument page read builds a 12-byte frame for "123", one byte fewer than the 13 bytes
  // of the page '5', '1' frame above.
  EXPECT_EQ(hex(pageReadOperation('D').frames[0].build("123").bytes()).split(' ').size(), 12);
}

}  // namespace
}  // namespace rtu
