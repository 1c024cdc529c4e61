// The network settings, alarm numbers and air-conditioner pages of the main
// window against a fake central server: what goes out, what comes back into
// the page, which messages show, which files are written in which order,
// and where the next login goes.

#include "app/kit/status_line_view.h"
#include "app/shell/app_context.h"
#include "pages/unit/air_conditioner.h"
#include "pages/unit/alarm_numbers.h"
#include "pages/unit/network_settings.h"
#include "pages/unit/ui/unit_ui.h"
#include "pages/unit/unit_test_support.h"
#include "pages/page_fixture.h"
#include "protocol/frame.h"
#include "protocol/transaction/command_transaction.h"
#include "protocol/transaction/link_fields.h"
#include "store/main_window_fields.h"
#include "support/fake_server.h"
#include "support/patience.h"
#include "support/program_fixture.h"
#include "support/user_input.h"
#include "transaction/test_printers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace rtu::unit {
namespace {

using test::FakeServer;
using test::hexText;
namespace n = network;
namespace a = alarm_numbers;
namespace ac = air_conditioner;

const QString kNotConnectedTitle = QStringLiteral("网络通信出错！");
const QString kNotConnectedText = QStringLiteral("设置软件还没连接到网络！");
const QString kSystemError = QStringLiteral("系统出错！");
const QString kEmptyUnitIdText = QStringLiteral("写入参数的设备网络身份ID号不能为空！");
const QString kVersionModel = QString::fromLatin1(link::kVersionModel);
const QString kVersionText = QString::fromLatin1(link::kVersionText);

// One way an operation can end, as the fake server and the page make it.
struct Outcome {
  // Also picks the time-out row in prepare, which compares the name with "timed out", so renaming
  // that row changes its timing.
  const char* name;
  // When null, prepare queues no answer and expectOutcome requires that no command went out.
  FakeServer::Answer answer;  // null: nothing may be sent
  // False makes prepare mark the link down before the click, and expectOutcome reconnects it
  // afterwards.
  bool connected = true;
  QString unitId;
  QString title;  // of the one message; empty: none
  QString text;
  // Only the time-out row may send logins, and only when writeOutcomes is told to.
  int logins = 0;                              // logins sent after the operation's frame
  std::function<void(FieldModel&)> edit = {};  // the page's values
};

// The outcomes of a write of the main window's pages to `unitId`; a time-out
// logs in again when `loginAfterTimeout`. The last row is refused by `refuse`.
std::vector<Outcome> writeOutcomes(const QString& unitId, bool loginAfterTimeout,
                                   std::function<void(FieldModel&)> refuse = {}, QString refusal = {}) {
  // The time-out row expects the link-failure text for a write from the main window. The rows
  // without an answer are those that must fail before sending.
  std::vector<Outcome> rows = {
      {"accepted", FakeServer::accepted(), true, unitId, "", ""},
      {"returned", FakeServer::returned("指令被退回"), true, unitId, QString::fromUtf8(kReturnedTitle), "指令被退回"},
      {"timed out", FakeServer::nothing(), true, unitId, "写入设置失败！",
       linkFailureText(FailureKind::Write, HintLine::MainWindow), loginAfterTimeout ? 1 : 0},
      {"not connected", nullptr, false, unitId, kNotConnectedTitle, kNotConnectedText},
      {"no unit ID", nullptr, true, "", kSystemError, kEmptyUnitIdText},
  };
  // The refusal row carries its own edit and no answer. The edit puts the refused value into the
  // page, and nothing may be sent.
  if (refuse)
    rows.push_back({"refused input", nullptr, true, unitId, kSystemError, std::move(refusal), 0, std::move(refuse)});
  return rows;
}

class UnitUiTest : public test::PageFixture {
 protected:
  UnitUiTest() : PageFixture(std::nullopt) {}

  // Looks up a page of the main window by its frame name.
  QWidget* page(const char* frame) const { return form1->frame(QLatin1String(frame)); }
  FieldModel& main() { return ctx->main; }

  // `id` in the unit-ID history, so that full bookkeeping writes "Combo1.cck" alone.
  void rememberUnitId(const QString& id) {
    // Sets the ID, then records it in full, and drains the recorder, so the operation under test
    // starts from an empty record of written files.
    setUnitId(id);
    ctx->rememberUnitId(RememberForm::Full);
    recorder->take();
  }

  // Sets the stage for an outcome: the link state, the unit ID, the page's
  // values and the server's answer; a time-out runs out at once.
  void prepare(const Outcome& o) {
    // Every outcome starts connected. A previous not-connected row must have reconnected in
    // expectOutcome.
    ASSERT_TRUE(connected());
    clearTraffic();
    // A poll sleep of 0 lets the unanswered write time out at once. The other rows poll every 5
    // ms.
    setPollSleepMs(QLatin1String(o.name) == QLatin1String("timed out") ? 0 : 5);
    if (!o.connected) markDisconnected();
    setUnitId(o.unitId);
    if (o.edit) o.edit(main());
    if (o.answer) server.answerNext(o.answer);
    // Version fields are filled before each click, so the tests can show that a write empties
    // them.
    main().setText(kVersionModel, "GPRS版 主机");
    main().setText(kVersionText, "V1");
  }

  // What the server got and the user saw; then the link is connected again.
  void expectOutcome(const Outcome& o, const Bytes& frame) {
    if (o.answer) {
      // Exactly one command, identical to the frame the test built from the same page values.
      ASSERT_EQ(commands().size(), 1u);
      EXPECT_EQ(hexText(commands()[0]), hexText(frame));
    } else {
      EXPECT_TRUE(commands().empty());
    }
    // Checked after the operation has finished, so any logins it sent have already gone out.
    expectLogins(o.logins);
    if (o.title.isEmpty()) {
      EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].title, o.title);
      EXPECT_EQ(messages[0].text, o.text);
    }
    if (!o.connected) {
      ASSERT_TRUE(reconnect());
    }
  }

  // Exactly `count` logins went out since the traffic was cleared: one more
  // sent now arrives after any that the operation sent.
  void expectLogins(int count) {
    // Sends one login of its own as a marker. Waiting for count + 1 and then requiring exactly
    // that many shows the operation sent no more than count.
    link->sendLogin();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logins() >= count + 1; }, test::kPatienceMs));
    EXPECT_EQ(logins(), count + 1);
  }

};

// The file names of a page, lower-cased, in order.
QStringList pageFiles(MainPage p) { return test::lowerNames(mainPageFields(p)); }

// ---------------------------------------------------------------------------
// The pages

TEST_F(UnitUiTest, ThePagesShowTheirControlsWithTheirCaptionsAndLists) {
  const std::vector<std::pair<const char*, const char*>> buttons = {
      {"Command37", "读出本页设置"},
      {"Command10", "立即写入本页设置"},
      {"Command14", "<<上一页"},
      {"Command15", "下一页>>"},
      {"Command36", "读出本页设置"},
      {"Command8", "写入本页设置"},
      {"Command23", "<<上一页"},
      {"Command24", "下一页>>"},
      {"Command6", "开始学习"},
      {"Command87", "控制测试"},
      {"Command35", "<-- 读出已创建的空调指令"},
      {"Command86", "<-- 删除已创建的空调指令"},
      {"Command109", "A/D测量"},
  };
  for (const auto& [name, caption] : buttons) EXPECT_EQ(mainButton(name)->text(), caption) << name;
  EXPECT_TRUE(page("Frame4")->isAncestorOf(mainButton("Command10")));
  EXPECT_TRUE(page("Frame7")->isAncestorOf(mainButton("Command8")));
  EXPECT_TRUE(page("Frame18")->isAncestorOf(mainButton("Command109")));

  // Yields an empty list when the combo box is missing, so the comparison fails rather than the
  // test crashing.
  const auto items = [this](const char* name) {
    auto* box = widget<QComboBox>(form1.get(), name);
    return box ? rtu::test::listOf(box) : QStringList();
  };
  EXPECT_EQ(items("Combo2(1)"), (QStringList{"30秒", "40秒", "60秒", "120秒", "180秒", "240秒", "300秒"}));
  // Only the count of baud entries is checked here; their order is shown by the Down-key check in
  // the network read.
  EXPECT_EQ(items("Combo2(3)").size(), 12);
  EXPECT_EQ(items("Combo2(4)"), (QStringList{"无校验", "偶校验", "奇校验"}));
  EXPECT_EQ(items("Combo2(0)"), (QStringList{"大图 640X480", "中图 320X240", "小图 160X180"}));
  // The protocol box is shown only: disabled, and never in the page's values.
  auto* protocol = widget<QComboBox>(form1.get(), "Combo2(2)");
  EXPECT_FALSE(protocol->isEnabled());
  EXPECT_EQ(protocol->currentText(), "TCP协议");
  EXPECT_FALSE(main().contains("Combo2(2)"));

  EXPECT_EQ(widget<QLabel>(page("Frame4"), "Label1(0)")->text(), "主机ID号码：");
  EXPECT_EQ(widget<QRadioButton>(page("Frame4"), "Option10(2)")->text(), "以中心服务器的IP地址登陆：");
  EXPECT_TRUE(widget<QLabel>(page("Frame4"), "Label4(11)")->text().contains("9947386534"));
  EXPECT_EQ(widget<QLabel>(page("Frame4"), "Label4(14)")->text(), "此栏输入ID号码前必须加“000”");
  EXPECT_EQ(widget<QLabel>(page("Frame7"), "Label43(4)")->text(), "第5组报警号码");
  EXPECT_TRUE(widget<QLabel>(page("Frame7"), "Label100(3)")->text().contains("加“*”的号码就会     跳过短信"));
  EXPECT_FALSE(widget<QLabel>(page("Frame18"), "Image8")->isHidden()) << "the photograph shows from the start";
  EXPECT_FALSE(widget<QPlainTextEdit>(page("Frame18"), "Text21(17)")->isReadOnly());
  EXPECT_FALSE(widget<QPlainTextEdit>(page("Frame18"), "Text21(18)")->isReadOnly());
  EXPECT_TRUE(widget<StatusLineView>(page("Frame18"), "Label1(80)")->font().bold());

  // The list's two buttons do nothing.
  mainButton("Command35")->click();
  mainButton("Command86")->click();
  EXPECT_TRUE(commands().empty());
  EXPECT_TRUE(messages.empty());
}

TEST_F(UnitUiTest, TheNavigationButtonsToTheNetworkPageCopyUnitIdIntoTheHostIdAsItsTabDoes) {
  setUnitId("1234567890123");
  for (const char* button : {"Command11", "Command17"}) {
    SCOPED_TRACE(button);
    main().setText(n::kHostId, "typed");
    // Navigates first to the page that holds the button. The click is then what brings Frame4 up
    // and copies UnitId.
    form1->navigate(QLatin1String(button) == QLatin1String("Command11") ? "Frame1" : "Frame2");
    mainButton(button)->click();
    EXPECT_TRUE(page("Frame4")->isVisible());
    EXPECT_EQ(widget<QLineEdit>(page("Frame4"), n::kHostId)->text(), "1234567890123");
  }
  // Leaving the page copies nothing.
  main().setText(n::kHostId, "typed");
  // Going back with "<<上一页" must not copy the ID over the typed HostId.
  mainButton("Command14")->click();
  EXPECT_EQ(main().text(n::kHostId), "typed");

  // The write then sends the unit's own ID as HostId.
  form1->tabSelected(1);
  server.answerNext(FakeServer::accepted());
  mainButton("Command10")->click();
  ASSERT_EQ(commands().size(), 1u);
  const Bytes frame = commands()[0];
  // With a 13-digit ID the body starts at frame index 8, so HostId, at body offset 8, fills frame
  // bytes 16 to 31.
  EXPECT_EQ(hexText(Bytes(frame.begin() + 16, frame.begin() + 32)), "81 12 34 56 78 90 12 3F FF FF FF FF FF FF FF FF");
}

// ---------------------------------------------------------------------------
// The page writes

struct PageWrite {
  const char* button;
  MainPage page;
  // The builder the page uses, so the test computes the expected frame from the same values the
  // click sees.
  std::function<BuiltFrame(const QString& unitId, const FieldModel& m)> frame;
  // Each page supplies a control, a value of it that its write refuses, and the full message that
  // refusal shows.
  QString refusedControl;  // a value of it that is refused, and the message
  QString refusedValue;
  QString refusal;
};

TEST_F(UnitUiTest, EachPageWriteSendsItsFrameAndSavesItsFilesOnEveryOutcome) {
  const std::vector<PageWrite> writes = {
      {"Command10", MainPage::NetworkSettings, buildNetworkSettingsFrame, n::kGroupNumber, "99a1",
       "“主机群号”只能填数字，数字前可加“000”、“QQ:”、“+”、“*”或“*+”！"},
      {"Command8", MainPage::AlarmNumbers, buildAlarmNumbersFrame, a::kEmail, "报警@qq.com",
       "“接收报警的电子邮箱”只能填英文字母、数字和英文标点符号，不能有汉字或全角符号！"},
  };
  // Puts the ID into the history first, so each write's bookkeeping records only "Combo1.cck"
  // before the page's files.
  rememberUnitId("123456789");
  for (const PageWrite& w : writes) {
    int round = 0;
    // Captures w by reference, and w lives through the inner loop, so the lambda stays valid while
    // the rows use it.
    const auto refuse = [&w](FieldModel& m) { m.setText(w.refusedControl, w.refusedValue); };
    for (const Outcome& o : writeOutcomes("123456789", true, refuse, w.refusal)) {
      SCOPED_TRACE(std::string(w.button) + " " + o.name);
      ++round;
      prepare(o);
      // Values that differ each round, so each save shows it took the page's own.
      main().setText(n::kHostId, QStringLiteral("13912345%1").arg(round));
      main().setText(n::kGsmUser, QStringLiteral("user%1").arg(round));
      main().setText(alarmNumberControl(3, 4), QStringLiteral("+86139%1").arg(round));
      main().setText(a::kPictureSize, "大图 640X480");
      const BuiltFrame built = w.frame(o.unitId, main());
      // For rows that must fail before sending, the build is refused or lacks an ID, and the
      // expected frame is empty.
      const Bytes expected = built.ok() ? built.bytes() : Bytes{};
      QAbstractButton* write = mainButton(w.button);
      write->click();

      expectOutcome(o, expected);
      EXPECT_TRUE(write->isEnabled());
      EXPECT_EQ(main().text(kVersionModel), "") << "every write empties VersionDisplay";
      EXPECT_EQ(main().text(kVersionText), "");
      // The same file order holds on every outcome, refused and failed writes included: the unit
      // ID file first, then the page's files.
      EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"} + pageFiles(w.page))
          << "RememberUnitId, then the page's files in their order";
      EXPECT_EQ(stored("Combo1.cck"), o.unitId);
      if (w.page == MainPage::NetworkSettings) {
        EXPECT_EQ(stored("Text19(3).cck"), QStringLiteral("13912345%1").arg(round));
        EXPECT_EQ(stored("Text19(15).cck"), QStringLiteral("user%1").arg(round));
      } else {
        EXPECT_EQ(stored("Text52(2).cck"), QStringLiteral("+86139%1").arg(round));
        EXPECT_EQ(stored("Combo2(0).cck"), "大图 640X480");
      }
      // The refused value is cleared after the check, so the next page's rows are not refused by
      // it.
      if (o.edit) {  // what was refused is saved as typed
        EXPECT_EQ(stored(w.refusedControl + ".cck"), w.refusedValue);
        main().setText(w.refusedControl, "");
      }
    }
  }
  EXPECT_FALSE(ctx->store.exists("Text61.cck")) << "the password is never stored";
}

TEST_F(UnitUiTest, ValuesThatCannotBeWrittenAreRefusedBeforeAnythingIsSent) {
  struct Case {
    const char* button;
    QString control;
    QString value;
    QString field;  // as the message names it
  };
  const Case cases[] = {
      {"Command10", n::kHostId, "1391234567a", "“主机ID号码”只能填数字"},
      {"Command10", n::kDefaultReceiver, "000 123",
       "“串口发送GPRS透明数据时，默认的   接收数据设备的网络身份ID号”只能填数字"},
      {"Command10", n::kOctets[1], "3000", "“以中心服务器的IP地址登陆”的四个地址栏每栏最多填3个字符"},
      {"Command10", n::kPort, "700000", "“中心服务器的通讯端口号”最多填5个字符"},
      {"Command10", n::kHostName, "中心.cn", "“以中心服务器的域名登陆”只能填英文字母"},
      {"Command10", n::kAccessPoint, "ＣＭＮＥＴ", "“GSM接入点APN”只能填英文字母"},
      {"Command8", alarmNumberControl(2, 5), "139-1234", "“第2组报警号码”的第5个号码只能填数字"},
      {"Command8", a::kArmingReport, "abc",
       "“当设防/解防状态发生变化时，向以下手机号码或网络ID号码发送报告信息。”中的号码只能填数字"},
      {"Command8", a::kLongitude, "东经119", "“经度”只能填英文字母"},
  };
  setUnitId("123456789");
  main().setText(n::kHostId, "123456789");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    clearTraffic();
    // The value is restored at the end of each case, so each refusal comes only from that case's
    // own value.
    const QString before = main().text(c.control);
    main().setText(c.control, c.value);
    mainButton(c.button)->click();
    EXPECT_TRUE(commands().empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, kSystemError);
    // Only the start of the message is compared, since the field name decides which check refused
    // the value.
    EXPECT_TRUE(messages[0].text.startsWith(c.field)) << messages[0].text.toStdString();
    // The refused value is still saved to its file, as typed.
    EXPECT_EQ(stored(c.control + ".cck"), c.value) << "saved as typed";
    main().setText(c.control, before);
  }
}

// ---------------------------------------------------------------------------
// The page reads

// A NetworkSettingsReply with the page's values of `m` (the bytes of its
// write after the tag), then `patch` at reply offset `at`.
Bytes networkReply(const Bytes& command, const FieldModel& m, int at = 0, const Bytes& patch = {}) {
  // The builder is given "123", so the ID part takes two bytes and the slice below starts at the
  // same index for every page.
  const BuiltFrame frame = buildNetworkSettingsFrame("123", m);
  EXPECT_TRUE(frame.ok()) << frame.errorText().toStdString();
  // With ID "123" the frame has one length byte, two ID bytes and an eight-byte tag. Data starts
  // at index 11, so reply offsets start at 0.
  Bytes body(frame.bytes().begin() + 11, frame.bytes().end());
  // The patch overwrites at a reply offset, so the reply's length stays that of an unpatched one.
  std::copy(patch.begin(), patch.end(), body.begin() + at);
  return FakeServer::unitReply(command, kNetworkSettingsReplyKind, body);
}

TEST_F(UnitUiTest, ANetworkReadFillsThePageStoresNothingAndMovesTheNextLogin) {
  // A second endpoint on its own port, to show whether the next login follows the address the
  // reply carried.
  FakeServer other;  // a second server on another loopback port
  const QString otherPort = QString::number(other.port());
  struct Case {
    const char* name;
    std::function<void(FieldModel&)> reply;  // the unit's settings
    int patchAt;
    Bytes patch;
    bool reachesOther;
  };
  const Case cases[] = {
      {"by address",
       [&](FieldModel& m) {
         m.setOption(n::kByHostName, false);
         m.setOption(n::kByAddress, true);
         // The octets 127, 0, 0, 1, with the other server's port, make the address of the second
         // server.
         for (int i = 0; i < 4; ++i) m.setText(n::kOctets[i], i == 0 ? "127" : i == 3 ? "1" : "0");
         // An unusable host name in address mode shows that the login follows the address, not the
         // host name.
         m.setText(n::kHostName, "rtu.invalid");
         m.setText(n::kPort, otherPort);
       },
       0,
       {},
       true},
      {"by host name",
       [&](FieldModel& m) {
         m.setOption(n::kByHostName, true);
         m.setOption(n::kByAddress, false);
         m.setText(n::kHostName, "127.0.0.1");
         m.setText(n::kPort, otherPort);
       },
       0,
       {},
       true},
      // A port of 0: the next login goes nowhere.
      {"unusable port",
       [&](FieldModel& m) {
         m.setOption(n::kByAddress, true);
         m.setOption(n::kByHostName, false);
         for (int i = 0; i < 4; ++i) m.setText(n::kOctets[i], i == 0 ? "127" : i == 3 ? "1" : "0");
       },
       96, test::hex("30 FF FF FF FF"), false},
  };
  setUnitId("13912345678");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(reconnect());
    clearTraffic();
    other.clearReceived();
    FieldModel unit;
    support::loadDefaults(MainPage::NetworkSettings, unit);
    unit.setText(n::kHostId, "13912345678");
    unit.setText(n::kGroupNumber, "9947386534");
    unit.setText(n::kHeartbeat, "60秒");
    unit.setText(n::kBaud, "19200");
    unit.setText(n::kParity, "偶校验");
    c.reply(unit);
    // The answer is built from the read command, so the reply matches the command the page
    // actually sent.
    server.answerNext(
        [&](const Bytes& command) { return std::vector<Bytes>{networkReply(command, unit, c.patchAt, c.patch)}; });
    main().setText(n::kGroupNumber, "old");
    mainButton("Command37")->click();

    EXPECT_EQ(commandsHex(), QStringList{"76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 52 32 CE"});
    EXPECT_TRUE(messages.empty());
    QWidget* p = page("Frame4");
    EXPECT_EQ(widget<QLineEdit>(p, n::kGroupNumber)->text(), "9947386534");
    EXPECT_EQ(widget<QComboBox>(p, n::kHeartbeat)->currentText(), "60秒");
    EXPECT_EQ(widget<QComboBox>(p, n::kBaud)->currentText(), "19200");
    EXPECT_EQ(widget<QComboBox>(p, n::kParity)->currentText(), "偶校验");
    EXPECT_EQ(widget<QRadioButton>(p, n::kByAddress)->isChecked(), unit.option(n::kByAddress));
    EXPECT_EQ(widget<QRadioButton>(p, n::kByHostName)->isChecked(), unit.option(n::kByHostName));
    // The file for Text19(12) stays empty in the store, because a read fills the page without
    // saving it.
    EXPECT_EQ(stored("Text19(12).cck"), "") << "a read stores nothing";
    // The port file keeps "60000" even though the reply carried another port.
    EXPECT_EQ(stored("Text19(9).cck"), "60000");

    // Down goes on from the entry the reply shows.
    form1->navigate(QStringLiteral("Frame4"));
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form1.get(); }, test::kPatienceMs));
    auto* baud = widget<QComboBox>(p, n::kBaud);
    baud->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(baud->hasFocus());
    QTest::keyClick(baud, Qt::Key_Down);

    // Down starts from the entry the reply selected: 19200 moves to 28800, not to the entry after
    // whatever the box showed before.
    EXPECT_EQ(main().text(n::kBaud), "28800");

    // The reply moved the endpoint: the next login goes where the unit said.
    link->sendLogin();
    if (c.reachesOther) {
      EXPECT_TRUE(other.waitForDatagrams(1));
      EXPECT_TRUE(FakeServer::isLogin(other.received().front()));
    } else {
      QTest::qWait(50);
      EXPECT_TRUE(other.received().empty());
    }
    // The old server was cleared before the read, so zero logins there means the endpoint moved
    // or, with port 0, went nowhere.
    EXPECT_EQ(logins(), 0) << "the old server hears no more logins";
    // Points the link back at the main fake server, so the next case's read reaches it.
    test::pointAt(main(), server);
  }
}

TEST_F(UnitUiTest, AnAlarmNumbersReadFillsThePageThePasswordIncluded) {
  FieldModel unit;
  support::loadDefaults(MainPage::AlarmNumbers, unit);
  unit.setText(alarmNumberControl(1, 1), "0001234");
  unit.setText(alarmNumberControl(5, 6), "*13912345678");
  unit.setText(a::kEmail, "alarm@example.com");
  unit.setText(a::kPictureSize, "小图 160X180");
  unit.setText(a::kPassword, "开门大吉");
  unit.setText(a::kArmingReport, "+8613912345678");
  unit.setText(a::kLongitude, "119.665745");
  const Bytes write = buildAlarmNumbersFrame("123", unit).bytes();
  // The same slice as networkReply: the alarm frame for "123" also carries its data from index 11.
  const Bytes body(write.begin() + 11, write.end());
  setUnitId("123");
  server.answerNext(FakeServer::pageData(kAlarmNumbersReplyKind, body));
  mainButton("Command36")->click();

  EXPECT_EQ(commandsHex(), QStringList{"72 12 3F 43 4F 4D 53 4D 53 52 36 1D"});
  EXPECT_TRUE(messages.empty());
  QWidget* p = page("Frame7");
  EXPECT_EQ(widget<QLineEdit>(p, "Text49(0)")->text(), "0001234");
  EXPECT_EQ(widget<QLineEdit>(p, "Text54(4)")->text(), "*13912345678");
  EXPECT_EQ(widget<QLineEdit>(p, a::kEmail)->text(), "alarm@example.com");
  EXPECT_EQ(widget<QComboBox>(p, a::kPictureSize)->currentText(), "小图 160X180");
  EXPECT_EQ(widget<QLineEdit>(p, a::kPassword)->text(), "开门大吉");
  EXPECT_EQ(widget<QLineEdit>(p, a::kArmingReport)->text(), "+8613912345678");
  EXPECT_EQ(widget<QLineEdit>(p, a::kLongitude)->text(), "119.665745");
  EXPECT_EQ(stored("Text49(0).cck"), "") << "a read stores nothing";
}

TEST_F(UnitUiTest, ThePasswordShowsItsInitialTextAtEveryStartTheResetLeavesIt) {
  auto* password = widget<QLineEdit>(page("Frame7"), a::kPassword);
  // The field shows the initial text at start, and that text is four characters long.
  EXPECT_EQ(password->text(), initialOverTheAirPassword());
  EXPECT_EQ(password->text().size(), 4);
  password->setText("新密码啊");
  // The reset button must leave the typed password in place and write no password file.
  mainButton("Command32")->click();  // "恢复出厂设置参数"
  EXPECT_EQ(password->text(), "新密码啊");
  EXPECT_FALSE(ctx->store.exists("Text61.cck"));
  // The main window opened again shows the initial text.
  ctx->groups.closeAll();
  form1.reset();
  form1 = std::make_unique<MainWindow>(*ctx);
  EXPECT_EQ(widget<QLineEdit>(page("Frame7"), a::kPassword)->text(), initialOverTheAirPassword());
}

// ---------------------------------------------------------------------------
// The air-conditioner page

TEST_F(UnitUiTest, TheLearningSendsItsFrameAndTheListGainsTheTextOnEveryOutcome) {
  rememberUnitId("123456789");
  QString list;
  int round = 0;
  // Time-outs of the learning send no login again, which this false requests.
  for (const Outcome& o : writeOutcomes("13912345678", false)) {
    SCOPED_TRACE(o.name);
    prepare(o);
    const QString text = QStringLiteral("开机%1号空调，一条二十个字以上的空调遥控指令").arg(++round);
    main().setText(ac::kCommandText, text);
    // Holds no value for rows whose ID is empty, so only rows with an answer dereference it.
    const auto expected = buildIrLearnFrame(o.unitId, text);
    QAbstractButton* learn = mainButton("Command6");
    learn->click();

    expectOutcome(o, o.answer ? *expected : Bytes{});
    EXPECT_TRUE(learn->isEnabled());
    EXPECT_EQ(main().text(kVersionText), "") << "the learning empties VersionDisplay";
    // Each round appends a line break and that round's text to the list, whatever the outcome.
    list += "\r\n" + text;
    EXPECT_EQ(main().text(ac::kLearnedList), list);
    // The widget shows the list with plain \n line breaks, while the model keeps \r\n.
    EXPECT_EQ(widget<QPlainTextEdit>(page("Frame18"), ac::kLearnedList)->toPlainText(),
              QString(list).replace("\r\n", "\n"));
    // Only the first step of RememberUnitId: the history keeps its entries.
    EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"});
    EXPECT_EQ(stored("Combo1.cck"), o.unitId);
    // Only the unit ID file is written. The history does not gain this ID, unlike with the control
    // test.
    EXPECT_FALSE(ctx->unitIds.entries().contains("13912345678"));
  }
}

TEST_F(UnitUiTest, TheListLineIsTheTextAsItStoodAtTheClick) {
  setUnitId("13912345678");
  main().setText(ac::kCommandText, "开机");
  server.answerNext([this](const Bytes& command) {
    // The text is changed while the reply is pending; the list must still gain "开机", the text at
    // the click.
    main().setText(ac::kCommandText, "changed during the wait");
    return std::vector<Bytes>{FakeServer::unitReply(command, kWriteAccepted)};
  });
  mainButton("Command6")->click();
  ASSERT_EQ(commands().size(), 1u);
  // The length and the last byte of the learning frame for this ID and text.
  EXPECT_EQ(commands()[0].size(), 51u);
  EXPECT_EQ(commands()[0].back(), 0xCE);
  EXPECT_EQ(main().text(ac::kLearnedList), "\r\n开机");
}

TEST_F(UnitUiTest, TheControlTestWritesItsStatusLineAndLogThenSendsWithoutWaiting) {
  rememberUnitId("123456789");
  struct Case {
    const char* name;
    bool connected;
    QString unitId;
    QString text;
    QString title;  // empty: sent
  };
  const Case cases[] = {
      {"sent", true, "13912345678", "开机", ""},
      {"a long text", true, "13912345678", "一二三四五六七八九十一二三四五六七八九十", ""},
      {"empty text", true, "13912345678", "", ""},
      {"not connected", false, "13912345678", "关机", kNotConnectedTitle},
      {"no unit ID", true, "", "关机", kSystemError},
  };
  QString log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearTraffic();
    if (!c.connected) markDisconnected();
    setUnitId(c.unitId);
    main().setText(kVersionText, "V1");
    main().setText(ac::kCommandText, c.text);
    main().setText(ac::kStatusLine, "earlier text");
    mainButton("Command87")->click();

    // The status line names the text whatever the outcome, even when nothing is sent.
    const QString status = "已发送“" + c.text + "”...... ";
    EXPECT_EQ(widget<StatusLineView>(page("Frame18"), ac::kStatusLine)->text(), status);
    // Each case appends two line breaks and the sent text to the log, so the log accumulates over
    // all rows.
    log += "\r\n\r\n已发送“" + c.text + "”";
    EXPECT_EQ(main().text(ac::kSendLog), log);
    EXPECT_EQ(main().text(kVersionText), "V1") << "a text command leaves VersionDisplay";
    if (c.title.isEmpty()) {
      // The command goes out without waiting for a reply, so the test waits for the datagram to
      // arrive.
      ASSERT_TRUE(server.waitForDatagrams(1));
      EXPECT_EQ(commandsHex(), QStringList{QString::fromStdString(hexText(*buildTextCommand(c.unitId, c.text)))});
      EXPECT_TRUE(messages.empty());
    } else {
      EXPECT_TRUE(commands().empty());
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].title, c.title);
    }
    EXPECT_TRUE(mainButton("Command87")->isEnabled());
    EXPECT_EQ(stored("Combo1.cck"), c.unitId);
    // Unlike the learning, the control test runs both steps, so the history gains the ID, even an
    // empty one.
    EXPECT_TRUE(ctx->unitIds.entries().contains(c.unitId)) << "both steps of RememberUnitId";
    if (!c.connected) {
      ASSERT_TRUE(reconnect());
    }
  }
  EXPECT_FALSE(ctx->store.exists("Text21(16).cck")) << "the page stores nothing";
}

}  // namespace
}  // namespace rtu::unit
