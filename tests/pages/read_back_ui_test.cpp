// Every page that checks its values before a write, read from a unit and
// written back unchanged: the write is not refused and the unit gets the
// frames that put the values it holds. The unit's values are typed in forms
// that a read prints otherwise ("QQ：12345" comes back as "QQ:12345" on a
// phone number and as "CC12345" on an analogue number, "8:30" as "08:30,"),
// and put bytes that no typed value of this tool would (the digits A to F,
// bytes from 0x80 up and control characters in text slots, FF fillers).

#include "pages/analog/analog_frames.h"
#include "pages/analog/analog_page.h"
#include "pages/outputs/output_pages.h"
#include "pages/outputs/output_record.h"
#include "pages/page_fixture.h"
#include "pages/timers/timer_frame.h"
#include "pages/timers/timer_pages.h"
#include "pages/unit/alarm_numbers.h"
#include "pages/unit/network_settings.h"
#include "support/fake_server.h"
#include "transaction/test_printers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <functional>
#include <vector>

namespace rtu {
namespace {

using test::FakeServer;
using test::hexText;

// The fixture's unit, already in the history.
const QString kUnit = QStringLiteral("123456789");
using ReadBackTest = test::PageFixture;

// One reply of a read: its kind and where the write frame's data start
// (counted from the first byte after the ID bytes).
struct ReplyOf {
  std::uint8_t kind;
  int from;
};

struct PageCase {
  const char* name;
  QString frame;       // the page on the main window (for a window: its opener's page)
  GroupFamily family;  // of a window
  int group;           // 1: the main window's page; 2..8: the group's window, opened by `opener`
  QString opener;
  QString readButton;
  QString writeButton;
  std::function<void(FieldModel&)> unitValues;
  std::function<std::vector<Bytes>(const FieldModel&)> frames;  // what the write sends, in order
  std::vector<ReplyOf> replies;                                 // one per frame
  std::vector<std::pair<QString, QString>> shown;               // boxes and what the read shows in them
};

Bytes bytesOf(const BuiltFrame& frame) { return frame.ok() ? frame.bytes() : Bytes{}; }

void setRelayOutput(FieldModel& m, int group, int k, bool switchState, const QString& seconds) {
  const outputs::RelayOutputControls c = outputs::relayOutputControls(group, k);
  m.setOption(c.switchState, switchState);
  m.setOption(c.delayOption, !switchState);
  m.setText(c.delayBox, seconds);
}

std::vector<PageCase> pageCases() {
  namespace n = unit::network;
  namespace a = unit::alarm_numbers;
  const auto timerFrame = [](int group) {
    return [group](const FieldModel& m) {
      return std::vector<Bytes>{bytesOf(timers::buildRelayTimerFrame(kUnit, timers::relayTimerPageFromModel(group, m)))};
    };
  };
  const auto outputFrame = [](int group) {
    return [group](const FieldModel& m) {
      const auto page = outputs::relayOutputPageFromModel(group, m);
      return std::vector<Bytes>{page ? outputs::buildRelayOutputFrame(kUnit, *page).value_or(Bytes{}) : Bytes{}};
    };
  };
  const auto outputValues = [](int group) {
    return [group](FieldModel& m) {
      const QString typed[] = {"007", " 2.5 ", "70000", "abc", "0", "1", "65530", "3.5"};
      for (int k = 0; k < 8; ++k) setRelayOutput(m, group, k, k == 3, typed[k]);
      if (group == 1) m.setCheck(outputs::serialOutputFlagControl(1), 1);
    };
  };
  // Bytes from 0x80 up and control characters: C4 80 01, 80 1F FE (0x80 is
  // the euro sign).
  static const QString kOddHostName = QString("srv") + QChar(0xC4) + QChar(0x20AC) + QChar(0x01);
  static const QString kOddSymbol = QString(QChar(0x20AC)) + QChar(0x1F) + QChar(0xFE);
  const auto analogFrames = [](const FieldModel& m) {
    return std::vector<Bytes>{analog::buildAnalogTextsFrame(kUnit, m).value_or(Bytes{}),
                              analog::buildAnalogSettingsFrame(kUnit, m).value_or(Bytes{})};
  };
  const std::vector<ReplyOf> analogReplies{{analog::kAnalogTextsReplyKind, 9}, {analog::kAnalogSettingsReplyKind, 10}};
  return {
      {"network settings", "Frame4", GroupFamily::RelayTimers, 1, {}, "Command37", "Command10",
       [](FieldModel& m) {
         m.setText(n::kHostId, QStringLiteral("QQ：12345"));
         m.setText(n::kDefaultReceiver, "0001234567");
         m.setText(n::kGroupNumber, "*+9947386534");
         m.setText(n::kHostName, "rtu.example.com");
         m.setText(n::kHeartbeat, QStringLiteral("60秒"));
         m.setText(n::kAccessPoint, "uninet");
         m.setText(n::kGsmPassword, "0123456789abcdef");
         m.setText(n::kBaud, "19200");
         m.setText(n::kParity, QStringLiteral("偶校验"));
       },
       [](const FieldModel& m) { return std::vector<Bytes>{bytesOf(unit::buildNetworkSettingsFrame(kUnit, m))}; },
       {{unit::kNetworkSettingsReplyKind, 8}}, {}},
      {"alarm numbers", "Frame7", GroupFamily::RelayTimers, 1, {}, "Command36", "Command8",
       [](FieldModel& m) {
         m.setText(unit::alarmNumberControl(1, 1), QStringLiteral("QQ：12345"));
         m.setText(unit::alarmNumberControl(1, 2), "qq:1");
         m.setText(unit::alarmNumberControl(2, 3), "*+123");
         m.setText(unit::alarmNumberControl(5, 6), "0001234");
         m.setText(a::kEmail, "alarm@example.com");
         m.setText(a::kPictureSize, QStringLiteral("小图 160X180"));
         m.setText(a::kPassword, QStringLiteral("开门大吉吧"));  // four characters go out
         m.setText(a::kArmingReport, "+8613912345678");
         m.setText(a::kLongitude, "119.665745");
       },
       [](const FieldModel& m) { return std::vector<Bytes>{bytesOf(unit::buildAlarmNumbersFrame(kUnit, m))}; },
       {{unit::kAlarmNumbersReplyKind, 8}}, {}},
      {"timer page", timers::main_page::kFrame, GroupFamily::RelayTimers, 1, {}, timers::main_page::kReadButton,
       timers::main_page::kWriteButton,
       [](FieldModel& m) {
         m.setText(timers::kReportNumberControl, QStringLiteral("QQ：12345"));
         m.setText(timers::kMeasuringTimesControl, QStringLiteral("D8：00，9：00"));
         m.setText(timers::timeListControl(1, 0), "8:30,d22:05");
         m.setText(timers::timeListControl(1, 5), "1a:B0,12h30");
         m.setText(timers::timeListControl(1, 15), "25:99,");
       },
       timerFrame(1), {{timers::kTimerReplyKind, 8}}, {}},
      {"timed-control window", timers::main_page::kFrame, GroupFamily::RelayTimers, 4,
       timers::relayTimerWindowSpec(4)->openerButton, timers::window::kReadButton, timers::window::kWriteButton,
       [](FieldModel& m) {
         m.setText(timers::timeListControl(4, 0), QStringLiteral("d8:30，9:00"));
         m.setText(timers::timeListControl(4, 15), "23h59");
       },
       timerFrame(4), {{timers::kTimerReplyKind, 8}}, {}},
      {"output page", outputs::main_page::kFrame, GroupFamily::RelayOutputs, 1, {}, outputs::main_page::kReadButton,
       outputs::main_page::kWriteButton,
       outputValues(1), outputFrame(1), {{outputs::kOutputReplyKind, 8}}, {}},
      {"output window", outputs::main_page::kFrame, GroupFamily::RelayOutputs, 7,
       outputs::relayOutputWindowSpec(7)->openerButton, outputs::window::kReadButton, outputs::window::kWriteButton,
       outputValues(7), outputFrame(7), {{outputs::kOutputReplyKind, 8}}, {}},
      {"analogue page", analog::kFrame, GroupFamily::RelayTimers, 1, {}, analog::kReadButton, analog::kWriteButton,
       [](FieldModel& m) {
         m.setText(analog::alarmNumberControl(0), "QQ:12345");
         m.setText(analog::alarmNumberControl(1), QStringLiteral("qq：1234567890123"));
         m.setText(analog::alarmNumberControl(5), "");  // goes out as ten zeros
         m.setText(analog::kSendNumberControl, QStringLiteral("QQ："));
         m.setText("Text24(0)", "100.625");
         m.setText("Text23(0)", "-5.5");
         m.setText("Text30(0)", "1.255");
         m.setText("Text34(0)", "kPa2");
         m.setText("Combo9(0)", QStringLiteral("只控制电器"));
         m.setText(analog::kIntervalControl, "");
         m.setText(analog::kHoldControl, "121");
       },
       analogFrames, analogReplies, {}},
      // The decoders' edge forms: what a unit holds that no check of this
      // tool lets through when typed, shown by the read and sent back as is.
      {"network settings, edge forms", "Frame4", GroupFamily::RelayTimers, 1, {}, "Command37", "Command10",
       [](FieldModel& m) {
         m.setText(n::kHostId, "");  // FF fillers
         m.setOption(n::kByAddress, true);
         m.setOption(n::kByHostName, false);
         const QString octets[] = {"300", "x", "y", "9.9"};
         for (int i = 0; i < 4; ++i) m.setText(n::kOctets[i], octets[i]);
         m.setText(n::kHostName, kOddHostName);
         m.setText(n::kDefaultReceiver, "12ABCDE");
         m.setText(n::kGroupNumber, "*+E0");
         m.setText(n::kPort, "");
         m.setText(n::kAccessPoint, QChar(0xFE) + QString("apn"));
       },
       [](const FieldModel& m) { return std::vector<Bytes>{bytesOf(unit::buildNetworkSettingsFrame(kUnit, m))}; },
       {{unit::kNetworkSettingsReplyKind, 8}},
       {{n::kHostId, ""},
        {n::kOctets[0], "300"},
        {n::kOctets[3], "9.9"},
        {n::kHostName, kOddHostName},
        {n::kDefaultReceiver, "12ABCDE"},
        {n::kPort, ""}}},
      {"alarm numbers, edge forms", "Frame7", GroupFamily::RelayTimers, 1, {}, "Command36", "Command8",
       [](FieldModel& m) {
         m.setText(unit::alarmNumberControl(1, 1), "ABCDE");
         m.setText(a::kArmingReport, "");
         m.setText(a::kEmail, QChar(0xE9) + QString("@example.cn"));
         m.setText(a::kLongitude, QChar(0x01) + QString("119"));
       },
       [](const FieldModel& m) { return std::vector<Bytes>{bytesOf(unit::buildAlarmNumbersFrame(kUnit, m))}; },
       {{unit::kAlarmNumbersReplyKind, 8}},
       {{unit::alarmNumberControl(1, 1), "ABCDE"}, {a::kEmail, QChar(0xE9) + QString("@example.cn")}}},
      {"timer page, edge forms", timers::main_page::kFrame, GroupFamily::RelayTimers, 1, {},
       timers::main_page::kReadButton, timers::main_page::kWriteButton,
       [](FieldModel& m) {
         m.setText(timers::kReportNumberControl, "QQ:ABCDE");
         m.setText(timers::timeListControl(1, 0), "DFF:FF,0A:BC,DD0:00,");
       },
       timerFrame(1), {{timers::kTimerReplyKind, 8}},
       {{timers::kReportNumberControl, "QQ:ABCDE"}, {timers::timeListControl(1, 0), "DFF:FF,0A:BC,DD0:00,"}}},
      {"analogue page, edge forms", analog::kFrame, GroupFamily::RelayTimers, 1, {}, analog::kReadButton,
       analog::kWriteButton,
       [](FieldModel& m) {
         m.setText(analog::alarmNumberControl(0), "1234567890ABCDEF");  // 12 34 56 78 90 AB CD EF
         m.setText(analog::alarmNumberControl(1), "CC12345678901234");
         m.setText(analog::kSendNumberControl, "ABCDE");
         m.setText("Text34(0)", QStringLiteral("℃"));  // 03 FF FF, as another tool writes it
         m.setText("Text34(1)", QStringLiteral("°C"));  // B0 43 FF
         m.setText("Text34(2)", kOddSymbol);
         m.setText("Text37(0)", "1.2.3");  // 1E 2E 3F
         m.setText("Text36(0)", "+");      // BF FF FF
         m.setText("Text24(1)", "-.");
         m.setText("Text30(0)", "+.5");
         m.setText("Text31(0)", "1...");
       },
       analogFrames, analogReplies,
       {{analog::alarmNumberControl(0), "1234567890ABCDE"},
        {analog::alarmNumberControl(1), "CC12345678901234"},
        {analog::kSendNumberControl, "ABCDE"},
        {"Text34(0)", QString(QChar(0x03))},
        {"Text34(1)", QStringLiteral("°C")},
        {"Text34(2)", kOddSymbol},
        {"Text37(0)", "1.2.3"},
        {"Text36(0)", "+"},
        {"Text24(1)", "-."},
        {"Text30(0)", "+.5"},
        {"Text31(0)", "1..."}}},
  };
}

TEST_F(ReadBackTest, APageReadAndWrittenBackUnchangedSendsWhatTheUnitHolds) {
  for (const PageCase& c : pageCases()) {
    SCOPED_TRACE(c.name);
    QWidget* window = form1->frame(c.frame);
    FieldModel* page = &ctx->main;
    if (c.group != 1) {
      button(window, c.opener)->click();
      window = ctx->groups.window(c.family, c.group);
      page = ctx->groups.loadedModel(c.family, c.group);
      ASSERT_NE(window, nullptr);
      ASSERT_NE(page, nullptr);
    }
    // The unit holds the page's values with the case's own.
    FieldModel unit;
    for (const QString& name : page->names()) unit.setValue(name, page->value(name));
    c.unitValues(unit);
    const std::vector<Bytes> frames = c.frames(unit);
    ASSERT_EQ(frames.size(), c.replies.size());
    std::vector<Bytes> replies;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      ASSERT_FALSE(frames[i].empty()) << "the unit's values are refused";
      const auto data = frames[i].begin() + 1 + (frames[i][0] & 0x0F) + c.replies[i].from;
      replies.push_back(FakeServer::unitReply(frames[i], c.replies[i].kind, Bytes(data, frames[i].end() - 1)));
    }

    useUnitId(kUnit);
    server.answerNext(FakeServer::datagrams(replies));
    button(window, c.readButton)->click();
    ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
    for (const auto& [box, text] : c.shown) EXPECT_EQ(page->text(box), text) << box.toStdString();

    clearTraffic();
    for (std::size_t i = 0; i < frames.size(); ++i) server.answerNext(FakeServer::accepted());
    button(window, c.writeButton)->click();
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    QStringList expected;
    for (const Bytes& frame : frames) expected << QString::fromStdString(hexText(frame));
    EXPECT_EQ(commandsHex(), expected);
  }
}

}  // namespace
}  // namespace rtu
