// The whole program, with the alarm-content, relay-command, timed-control and
// analogue pages and their reply appliers registered, under a stream of datagrams: every prefix of a
// well-formed datagram of each kind and group, then tens of thousands of
// seeded random datagrams, most through the dispatcher directly and a share
// through the real UDP socket from the fake server, while between batches
// group windows and the measurement window open, hide and close and tabs
// change. Checked all along: the program lives, no window exists twice,
// every text holds what the rules put there and no more, widgets show their
// models; and at the end well-formed replies still apply.
//
// Under AddressSanitizer and UndefinedBehaviorSanitizer any read past a
// datagram or a freed window fails the run.

#include "app/form1/main_window.h"
#include "app/kit/status_line_view.h"
#include "app/program_pages.h"
#include "app/shell/app_context.h"
#include "app/shell/group_windows.h"
#include "app/shell/measurement_window.h"
#include "pages/alarm/alarm_codes.h"
#include "pages/alarm/alarm_pages.h"
#include "pages/alarm/alarm_record.h"
#include "pages/alarm/alarm_reply.h"
#include "pages/analog/analog_frames.h"
#include "pages/analog/analog_page.h"
#include "pages/outputs/output_pages.h"
#include "pages/outputs/output_record.h"
#include "pages/relay_commands/relay_command_frame.h"
#include "pages/relay_commands/relay_command_window.h"
#include "pages/relay_commands/relay_test_send.h"
#include "pages/timers/timer_frame.h"
#include "pages/timers/timer_pages.h"
#include "pages/unit/alarm_numbers.h"
#include "pages/unit/network_settings.h"
#include "protocol/dispatch.h"
#include "protocol/transaction/link_fields.h"
#include "store/main_window_fields.h"
#include "support/fake_server.h"
#include "support/patience.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace rtu {
namespace {

using test::FakeServer;

// The unit that every datagram comes from: six ID bytes.
const Bytes kUnitCommand = {0x76, 0x13, 0x91, 0x23, 0x45, 0x67, 0x8F};

const QString kSendLog = QStringLiteral("Text21(18)");
const QString kVersionModel = QString::fromLatin1(link::kVersionModel);
const QString kVersionText = QString::fromLatin1(link::kVersionText);

constexpr GroupFamily kFamilies[] = {GroupFamily::AlarmContents, GroupFamily::RelayCommands, GroupFamily::RelayTimers,
                                     GroupFamily::RelayOutputs};

Bytes unitReply(std::uint8_t kind, const Bytes& body) { return FakeServer::unitReply(kUnitCommand, kind, body); }

// A text as a UCS slot carries it: UTF-16 high byte first, FF FF after it
// when the slot has room; the rest of the slot keeps the 0xFF fill.
void putSlot(Bytes& out, std::size_t at, const QString& text, int slotBytes) {
  std::size_t i = at;
  for (QChar ch : text) {
    out[i++] = static_cast<std::uint8_t>(ch.unicode() >> 8);
    out[i++] = static_cast<std::uint8_t>(ch.unicode() & 0xFF);
  }
  if (i + 2 <= at + static_cast<std::size_t>(slotBytes)) out[i] = out[i + 1] = 0xFF;
}

Bytes ucs(const QString& text) {
  Bytes out(static_cast<std::size_t>(2 * text.size()), 0);
  putSlot(out, 0, text, 2 * static_cast<int>(text.size()));
  return out;
}

// ---- Well-formed replies and what they put into a page --------------------

// What a reply puts into the model of its page: control name -> text.
using PageValues = std::map<QString, QString>;

struct PageReply {
  Bytes datagram;
  PageValues values;
};

// A RelayCommandReply of `group` whose texts carry `tag`.
PageReply relayReply(int group, const QString& tag) {
  PageReply r;
  const int dataBytes = relay::relayCommandReplyBytes(group);
  Bytes body(static_cast<std::size_t>(1 + dataBytes), 0xFF);
  body[0] = static_cast<std::uint8_t>('0' + group);
  std::size_t blocks = 1;
  if (group == 1) {
    body[1] = relay::kControlPermissionListed;
    body[2] = relay::kRadioSocketOn;
    const QString allOn = tag + QStringLiteral("全开");
    const QString allOff = tag + QStringLiteral("全关");
    putSlot(body, 3, allOn, relay::kAllTextSlotBytes);
    putSlot(body, 35, allOff, relay::kAllTextSlotBytes);
    r.values[relay::kAllOnTextControl] = allOn;
    r.values[relay::kAllOffTextControl] = allOff;
    r.values[relay::kPermissionEveryoneControl] = QStringLiteral("False");
    r.values[relay::kPermissionListedControl] = QStringLiteral("True");
    r.values[relay::kRadioSocketControl] = QStringLiteral("1");
    blocks = 67;
  }
  for (int k = 0; k < relay::kRelaysPerGroup; ++k) {
    const std::size_t at = blocks + static_cast<std::size_t>(k * relay::kRelayCommandBlockBytes);
    const int relayNumber = 8 * group - 7 + k;
    const QString on = tag + QStringLiteral("开%1").arg(relayNumber);
    const QString off = tag + QStringLiteral("关%1").arg(relayNumber);
    const std::uint8_t interlock = static_cast<std::uint8_t>(k == 7 ? 0xFF : (relayNumber % 39) + 1);
    putSlot(body, at, on, relay::kRelayTextSlotBytes);
    body[at + 31] = interlock;
    putSlot(body, at + 32, off, relay::kRelayTextSlotBytes);
    const relay::RelayControlNames names = relay::relayControlNames(group, k);
    r.values[names.onText] = on;
    r.values[names.interlockGroup] = relay::interlockGroupText(interlock);
    r.values[names.offText] = off;
  }
  r.datagram = unitReply(relay::kRelayCommandReplyKind, body);
  return r;
}

// An AlarmContentReply of `group` whose texts carry `tag`; `shift` picks
// other combo entries.
PageReply alarmReply(int group, const QString& tag, int shift) {
  using namespace alarm;
  PageReply r;
  const std::size_t records = static_cast<std::size_t>(kInputsPerGroup * kRecordSize);
  Bytes body(1 + records + (group == 1 ? 1 : 0), 0xFF);
  body[0] = static_cast<std::uint8_t>('0' + group);
  const auto code = [&](const CodeTable& table, int k, std::size_t at, const QString& control) {
    const QString entry = table.entries()[(k + shift) % table.entries().size()];
    body[at] = table.encode(entry);
    if (const auto shown = table.decode(body[at])) r.values[control] = *shown;
  };
  for (int k = 0; k < kInputsPerGroup; ++k) {
    const std::size_t s = 1 + static_cast<std::size_t>(k * kRecordSize);
    const InputControls c = inputControls(group, k);
    const int input = firstInput(group) + k;
    body[s] = 0x00;
    code(armingCode(), k, s + kArmingOffset, c.arming);
    code(numberGroupCode(), k, s + kNumberGroupOffset, c.numberGroup);
    if (!c.triggerEdge.isEmpty()) code(triggerEdgeCode(), k, s + kTriggerEdgeOffset, c.triggerEdge);
    code(alarmModeCode(), k, s + kAlarmModeOffset, c.alarmMode);
    const QString message = tag + QStringLiteral("第%1路报警，").arg(input) + QStringLiteral("\r\n请查看");
    const QString appliances = tag + QStringLiteral("电器%1").arg(input);
    putSlot(body, s + kMessageOffset, message, kMessageSlotBytes);
    putSlot(body, s + kApplianceOffset, appliances, kApplianceSlotBytes);
    r.values[c.message] = message;
    r.values[c.appliances] = appliances;
  }
  if (group == 1) {
    body[1 + records] = encodeInputUse(true);
    r.values[inputUseSensorsControl()] = QStringLiteral("False");
    r.values[inputUseButtonsControl()] = QStringLiteral("True");
  }
  r.datagram = unitReply(kAlarmContentReplyKind, body);
  return r;
}

// A RelayTimerReply of `group` whose times carry `minute` (0..59): list k
// holds "D<k>:<minute>" and "23:<minute>"; group 1 also a report number and
// measuring times.
PageReply timerReply(int group, int minute) {
  const auto bcd = [](int n) { return static_cast<std::uint8_t>(n / 10 * 16 + n % 10); };
  const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  PageReply r;
  Bytes body{static_cast<std::uint8_t>('0' + group)};
  const auto slot = [&](std::initializer_list<std::uint8_t> entries) {
    Bytes s(48, 0xFF);
    std::copy(entries.begin(), entries.end(), s.begin());
    body.insert(body.end(), s.begin(), s.end());
  };
  if (group == 1) {
    const Bytes number = test::hex("00 12 34 56 78 90 FF FF FF FF FF FF FF FF FF FF");
    body.insert(body.end(), number.begin(), number.end());
    slot({0x01, 0x06, bcd(minute)});
    r.values[timers::kReportNumberControl] = QStringLiteral("0001234567890");
    r.values[timers::kMeasuringTimesControl] = QStringLiteral("06:") + two(minute) + u',';
  }
  for (int k = 0; k < timers::kListsPerGroup; ++k) {
    slot({0xFE, bcd(k), bcd(minute), 0x01, 0x23, bcd(minute)});
    r.values[timers::timeListControl(group, k)] =
        QStringLiteral("D") + two(k) + u':' + two(minute) + QStringLiteral(",23:") + two(minute) + u',';
  }
  r.datagram = unitReply(timers::kTimerReplyKind, body);
  return r;
}

// The two analogue replies of a page whose texts carry `tag`: what the unit
// sends back of the write frames (the settings from W10, the texts from W9).
std::vector<PageReply> analogReplies(const QString& tag) {
  using namespace analog;
  FieldModel unit;
  for (const FieldSpec& field : analogPageFields()) unit.setValue(field.control, field.defaultValue);
  for (int j = 0; j < kChannels; ++j) {
    const ChannelControls& c = channelControls(j);
    unit.setText(c.name, tag + c.label);
    unit.setText(c.upper, QStringLiteral("%1.5").arg(j));
    unit.setText(c.mode, j % 3 ? QStringLiteral("报警+控制") : QStringLiteral("只控制电器"));
    unit.setText(c.upperText, tag + QStringLiteral("开") + c.label);
    unit.setText(c.lowerText, tag + QStringLiteral("关") + c.label);
  }
  unit.setText(alarmNumberControl(0), QStringLiteral("13912345678"));
  unit.setText(kIntervalControl, QStringLiteral("3600"));
  unit.setText(kHoldControl, QStringLiteral("45"));
  const auto reply = [](const Bytes& frame, std::uint8_t kind, int from) {
    const std::size_t head = 1 + (frame[0] & 0x0F);
    return unitReply(kind, Bytes(frame.begin() + static_cast<std::ptrdiff_t>(head) + from, frame.end()));
  };
  PageReply texts;
  PageReply settings;
  texts.datagram = reply(*buildAnalogTextsFrame(QStringLiteral("1"), unit), kAnalogTextsReplyKind, 9);
  settings.datagram = reply(*buildAnalogSettingsFrame(QStringLiteral("1"), unit), kAnalogSettingsReplyKind, 10);
  for (const FieldSpec& field : analogPageFields()) {
    const bool isText = field.control.startsWith(QLatin1String("Text1(")) || field.control.startsWith(QLatin1String("Text2("));
    (isText ? texts : settings).values[field.control] = unit.text(field.control);
  }
  settings.values[alarmNumberControl(5)] = kEmptyNumberFill;
  return {texts, settings};
}

// A reply of the unit-wide page `page` carrying what its write of `m` sends
// (the frame's data after its tag); the page's values are those of `m`.
PageReply unitPageReply(MainPage page, std::uint8_t kind, const FieldModel& m) {
  const bool network = page == MainPage::NetworkSettings;
  const BuiltFrame frame = network ? unit::buildNetworkSettingsFrame("123", m) : unit::buildAlarmNumbersFrame("123", m);
  PageReply r;
  r.datagram = unitReply(kind, Bytes(frame.bytes().begin() + 11, frame.bytes().end()));
  for (const FieldSpec& field : mainPageFields(page)) r.values[field.control] = m.text(field.control);
  if (!network) r.values[unit::alarm_numbers::kPassword] = m.text(unit::alarm_numbers::kPassword);
  return r;
}

// A NetworkSettingsReply whose fields carry `tag` (a digit).
PageReply networkReply(const QString& tag) {
  namespace n = unit::network;
  FieldModel m;
  for (const FieldSpec& field : mainPageFields(MainPage::NetworkSettings)) m.setValue(field.control, field.defaultValue);
  m.setText(n::kHostId, "13912345" + tag);
  m.setOption(n::kByAddress, true);
  m.setOption(n::kByHostName, false);
  for (int i = 0; i < 4; ++i) m.setText(n::kOctets[i], "10" + tag);
  m.setText(n::kHostName, "server" + tag + ".example");
  m.setOption(n::kListedControl, true);
  m.setOption(n::kEveryoneControls, false);
  m.setText(n::kDefaultReceiver, "000123" + tag);
  m.setText(n::kGroupNumber, "99473865" + tag);
  m.setText(n::kPort, "6000" + tag);
  m.setText(n::kHeartbeat, QStringLiteral("60秒"));
  m.setText(n::kGsmUser, "user" + tag);
  m.setText(n::kGsmPassword, "password" + tag);
  m.setText(n::kBaud, "19200");
  m.setText(n::kParity, QStringLiteral("偶校验"));
  return unitPageReply(MainPage::NetworkSettings, unit::kNetworkSettingsReplyKind, m);
}

// An AlarmNumbersReply whose fields carry `tag` (a digit).
PageReply alarmNumbersReply(const QString& tag) {
  namespace a = unit::alarm_numbers;
  FieldModel m;
  for (const FieldSpec& field : mainPageFields(MainPage::AlarmNumbers)) m.setValue(field.control, field.defaultValue);
  for (int g = 1; g <= unit::kAlarmNumberGroups; ++g)
    for (int k = 1; k <= unit::kNumbersPerGroup; ++k)
      m.setText(unit::alarmNumberControl(g, k), QStringLiteral("*139%1%2").arg(g).arg(k) + tag);
  m.setText(a::kEmail, "alarm" + tag + "@example.com");
  m.setText(a::kPictureSize, QStringLiteral("大图 640X480"));
  m.setText(a::kPassword, QStringLiteral("密码") + tag);
  m.setText(a::kArmingReport, "000139" + tag);
  m.setText(a::kLongitude, "119.66574" + tag);
  m.setText(a::kLatitude, "26.01234" + tag);
  return unitPageReply(MainPage::AlarmNumbers, unit::kAlarmNumbersReplyKind, m);
}

// A RelayOutputReply of `group` whose delays depend on `seed` (every third
// relay in switch-state output).
PageReply outputReply(int group, int seed) {
  PageReply r;
  Bytes body{static_cast<std::uint8_t>('0' + group)};
  if (group == 1) {
    const std::uint8_t flags[] = {0x00, 0x01, 0xFF};
    for (int i = 0; i < outputs::kSerialFlagCount; ++i) {
      const std::uint8_t flag = flags[(i + seed) % 3];
      body.push_back(flag);
      r.values[outputs::serialOutputFlagControl(i)] = flag ? QStringLiteral("1") : QStringLiteral("0");
    }
  }
  for (int k = 0; k < outputs::kRelaysPerGroup; ++k) {
    const std::uint16_t seconds = (k + seed) % 3 == 0 ? 0 : static_cast<std::uint16_t>(65535 - 997 * (k + seed));
    body.push_back(static_cast<std::uint8_t>(seconds >> 8));
    body.push_back(static_cast<std::uint8_t>(seconds & 0xFF));
    const outputs::RelayOutputControls c = outputs::relayOutputControls(group, k);
    r.values[c.switchState] = seconds == 0 ? QStringLiteral("True") : QStringLiteral("False");
    r.values[c.delayOption] = seconds == 0 ? QStringLiteral("False") : QStringLiteral("True");
    r.values[c.delayBox] = QString::number(seconds);
  }
  r.datagram = unitReply(outputs::kOutputReplyKind, body);
  return r;
}

// A paged reply of `kind` with a GroupDigit that no page has, or of a group
// whose data are made-up bytes: `dataBytes` after the digit.
Bytes patternReply(std::uint8_t kind, std::uint8_t digit, int dataBytes) {
  Bytes body{digit};
  for (int i = 0; i < dataBytes; ++i) body.push_back(static_cast<std::uint8_t>(i % 7 == 0 ? 0xFF : 0x30 + i % 10));
  return unitReply(kind, body);
}

// A UnitText with six ID bytes.
Bytes unitTextDatagram(const QString& text) {
  Bytes d{0x46, 0x13, 0x91, 0x23, 0x45, 0x67, 0x8F};
  const Bytes t = ucs(text);
  d.insert(d.end(), t.begin(), t.end());
  d.push_back(0xFF);
  d.push_back(0xFF);
  d.push_back(0x41);  // after the end of the text
  d.push_back(0x00);  // the last byte is no text
  return d;
}

// A MeasurementReport with six ID bytes.
Bytes measurementDatagram(const QByteArray& report) {
  Bytes d = kUnitCommand;
  d[0] = 0x56;
  for (char ch : report) d.push_back(static_cast<std::uint8_t>(ch));
  d.push_back(0x99);
  return d;
}

const Bytes kVersionReplyData = {0x24, 0x08, 0x18, 0x36, 0x10, 0x99, '6'};

// Every kind of datagram the program acts on, well-formed and whole.
std::vector<Bytes> wellFormedDatagrams() {
  std::vector<Bytes> out;
  for (int g = 1; g <= 8; ++g) {
    out.push_back(relayReply(g, QStringLiteral("前")).datagram);
    out.push_back(alarmReply(g, QStringLiteral("前"), g).datagram);
    // Made-up data under a good digit: the texts come out as whatever they decode to.
    out.push_back(patternReply(relay::kRelayCommandReplyKind, static_cast<std::uint8_t>('0' + g),
                               relay::relayCommandReplyBytes(g)));
    out.push_back(patternReply(alarm::kAlarmContentReplyKind, static_cast<std::uint8_t>('0' + g),
                               alarm::kInputsPerGroup * alarm::kRecordSize + (g == 1 ? 1 : 0)));
    out.push_back(timerReply(g, 7 * g).datagram);
    out.push_back(patternReply(timers::kTimerReplyKind, static_cast<std::uint8_t>('0' + g), timers::timerReplyBytes(g)));
    out.push_back(outputReply(g, g).datagram);
    out.push_back(patternReply(outputs::kOutputReplyKind, static_cast<std::uint8_t>('0' + g), outputs::outputReplyBytes(g)));
  }
  for (const PageReply& r : analogReplies(QStringLiteral("前"))) out.push_back(r.datagram);
  // Made-up data of the analogue replies' lengths: whatever it decodes to.
  out.push_back(patternReply(analog::kAnalogTextsReplyKind, '1', analog::kTextsReplyBytes - 1));
  out.push_back(patternReply(analog::kAnalogSettingsReplyKind, 0x00, analog::kSettingsReplyBytes - 1));
  for (const std::uint8_t digit : std::initializer_list<std::uint8_t>{'0', '9', 0x00, 0xFF}) {
    out.push_back(patternReply(relay::kRelayCommandReplyKind, digit, relay::kRelayGroup1ReplyBytes));
    out.push_back(patternReply(alarm::kAlarmContentReplyKind, digit, alarm::kInputsPerGroup * alarm::kRecordSize + 1));
    out.push_back(patternReply(timers::kTimerReplyKind, digit, timers::kTimerGroup1ReplyBytes));
    out.push_back(patternReply(outputs::kOutputReplyKind, digit, outputs::kGroup1ReplyBytes));
  }
  out.push_back(networkReply(QStringLiteral("1")).datagram);
  out.push_back(alarmNumbersReply(QStringLiteral("1")).datagram);
  // Made-up data: the first byte stands where a paged reply has its digit.
  out.push_back(patternReply(unit::kNetworkSettingsReplyKind, 0x81, 184));
  out.push_back(patternReply(unit::kAlarmNumbersReplyKind, 0x00, unit::kAlarmNumbersReplyBytes - 1));
  out.push_back(unitReply(kVersionReply, kVersionReplyData));
  out.push_back(unitReply(kVersionTextReply, {'V', '3', '.', '6', ' ', 0xB0, 0xE6}));
  out.push_back(FakeServer::serverNotice(QStringLiteral("指令被退回")));
  out.push_back(test::hex("64 01 02 03 04 05 41 42 C4 E3 99 98"));
  out.push_back(measurementDatagram("T=25.0\nH=60%\n"));
  out.push_back(unitTextDatagram(QStringLiteral("第1路已打开")));
  out.push_back(Bytes{0x40, 0x00, 0x41, 0x00, 0x42, 0x00});  // no ID bytes
  out.push_back(FakeServer::serverAck());
  out.push_back(unitReply(0x00, {}));
  out.push_back(unitReply(kWriteAccepted, {}));
  out.push_back(unitReply(kServerReturned, {}));
  return out;
}

// ---- Random datagrams ---------------------------------------------------------

class DatagramSource {
 public:
  explicit DatagramSource(std::uint32_t seed) : random_(seed) {}

  // 0..1200 random bytes; every other one shaped to reach the reply hooks:
  // byte 0 = 0x70 | c, then the kind (0xD3, 0xD8, 0xD4, 0xD5, 0xD1, 0xE1, 0, 0xDE or 0xDD) and a
  // GroupDigit '1'..'8'.
  Bytes next() {
    Bytes d(static_cast<std::size_t>(length_(random_)));
    for (std::size_t k = 0; k < d.size(); k += 4) {
      const std::uint32_t bits = static_cast<std::uint32_t>(random_());
      for (std::size_t j = 0; j < 4 && k + j < d.size(); ++j) d[k + j] = static_cast<std::uint8_t>(bits >> (8 * j));
    }
    if (shaped_ = !shaped_; shaped_ && !d.empty()) {
      static constexpr std::uint8_t kinds[] = {relay::kRelayCommandReplyKind, alarm::kAlarmContentReplyKind,
                                               timers::kTimerReplyKind, outputs::kOutputReplyKind,
                                               kVersionReply, kVersionTextReply, 0x00,
                                               analog::kAnalogTextsReplyKind, analog::kAnalogSettingsReplyKind};
      const std::size_t c = pick(16);
      d[0] = static_cast<std::uint8_t>(0x70 | c);
      if (c + 1 < d.size()) d[c + 1] = kinds[pick(std::size(kinds))];
      if (c + 2 < d.size()) d[c + 2] = static_cast<std::uint8_t>('1' + pick(8));
    }
    return d;
  }

  std::size_t pick(std::size_t n) { return static_cast<std::size_t>(random_() % n); }

 private:
  std::mt19937 random_;
  std::uniform_int_distribution<int> length_{0, 1200};
  bool shaped_ = false;
};

// ---- The test -------------------------------------------------------------------

QString shown(QString stored) { return stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

class ProgramRobustness : public test::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    if (HasFatalFailure()) return;
    setUnitId(QStringLiteral("13912345678"));
    watchAppliers();
  }

  // Wraps the program's own handlers of unit texts, measurement reports,
  // version replies and the connected transition: each still runs, and what
  // it changed is checked right after.
  void watchAppliers() {
    Dispatcher& d = ctx->dispatcher;
    d.onUnitText = [this, appendText = d.onUnitText](const QString& text) {
      ++unitTexts;
      FieldModel& m = ctx->main;
      const QString before79 = m.text(relay::kMainRelayStatusLine);
      const QString before80 = m.text(relay::kMainAirconStatusLine);
      const QString beforeLog = m.text(kSendLog);
      std::map<int, QString> windows;
      for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g)
        if (FieldModel* w = ctx->groups.loadedModel(GroupFamily::RelayCommands, g)) windows[g] = w->text(relay::kWindowStatusLine);
      appendText(text);
      expectText(m.text(relay::kMainRelayStatusLine) == before79 + text, "Label1(79) is its text and the unit text");
      expectText(m.text(relay::kMainAirconStatusLine) == before80 + text, "Label1(80) is its text and the unit text");
      expectText(m.text(kSendLog) == beforeLog + QStringLiteral("\r\n") + text, "the send log gains a line, no more");
      for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) {
        FieldModel* w = ctx->groups.loadedModel(GroupFamily::RelayCommands, g);
        expectText((w != nullptr) == (windows.count(g) != 0), "a unit text opens and closes no window");
        if (w && windows.count(g))
          expectText(w->text(relay::kWindowStatusLine) == windows[g] + text, "Label3 is its text and the unit text");
      }
      sendLogLength += 2 + text.size();
    };
    d.onMeasurementReport = [this, showReport = d.onMeasurementReport](const QString& text) {
      ++reports;
      MeasurementWindow* form2 = ctx->groups.measurementWindow();
      showReport(text);
      expectText(ctx->groups.measurementWindow() == form2, "a report opens no measurement window");
      if (form2) expectText(form2->model().text(QStringLiteral("Text1")) == text, "Form2 shows the last report whole");
    };
    d.onVersion = [this, showVersion = d.onVersion](const QString& model, const QString& version, bool keepModel) {
      ++versions;
      const QString before = ctx->main.text(kVersionModel);
      showVersion(model, version, keepModel);
      expectText(ctx->main.text(kVersionText) == version, "the version box shows the reply's text");
      expectText(ctx->main.text(kVersionModel) == (keepModel ? before : model), "the model box");
    };
    d.onConnected = [this, connect = d.onConnected] {
      ++acks;
      connect();
      expectText(connected(), "an acknowledgement connects");
    };
  }

  void expectText(bool ok, const char* what) {
    if (ok) return;
    if (++textFaults <= 5) ADD_FAILURE() << what;
  }

  // One datagram through the data-arrival handler, as the socket hands it
  // on; ReplyStatus is left pending first, as a sender leaves it.
  void dispatch(const Bytes& d) {
    ctx->dispatcher.state().status = kReplyPending;
    ctx->dispatcher.receive(d);
    ASSERT_EQ(ctx->dispatcher.state().buffer, d);
    const std::uint8_t status = ctx->dispatcher.state().status;
    if (classifyDatagram(d) == DatagramKind::UnitReply && status != kReplyPending) {
      const std::size_t c = d[0] & 0x0F;
      const std::uint8_t digit = c + 2 < d.size() ? d[c + 2] : 0;
      if (digit >= '1' && digit <= '8') ++applied[status];
    }
  }

  // Datagrams from the fake server through the program's socket: in runs
  // of 32, each followed by a marker datagram (a first byte that is ignored)
  // that shows the run was taken in order and the socket still reads; no
  // datagrams: the marker alone, behind whatever is on its way.
  ::testing::AssertionResult sendThroughSocket(const std::vector<Bytes>& datagrams) {
    for (std::size_t i = 0; i == 0 || i < datagrams.size(); i += 32) {
      for (std::size_t k = i; k < std::min(datagrams.size(), i + 32); ++k) server.sendToTool(datagrams[k]);
      ++markers;
      const Bytes marker{0x85, static_cast<std::uint8_t>(markers >> 8), static_cast<std::uint8_t>(markers), 0x00};
      server.sendToTool(marker);
      QDeadlineTimer deadline(test::kPatienceMs);
      while (ctx->dispatcher.state().buffer != marker) {
        if (deadline.hasExpired())
          return ::testing::AssertionFailure() << "the socket stopped handing on datagrams after datagram " << i;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      }
      bySocket += std::min(datagrams.size(), i + 32) - i;
    }
    return ::testing::AssertionSuccess();
  }

  // Lets the windows paint and the closed ones go.
  void runEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The opener of a group window on the main window's page.
  QAbstractButton* opener(GroupFamily family, int group) const {
    return button(form1->frame(groupOpenerPage(family)), groupOpenerName(family, group));
  }

  // One step of what a user does between datagrams.
  void act(DatagramSource& random) {
    const GroupFamily family = kFamilies[random.pick(std::size(kFamilies))];
    const int group = kFirstWindowGroup + static_cast<int>(random.pick(7));
    QWidget* w = ctx->groups.window(family, group);
    switch (random.pick(9)) {
      case 0:
      case 1:
        if (QAbstractButton* b = opener(family, group)) b->click();
        break;
      case 2:  // the return button, or the registry for a window loaded hidden
        if (w) button(w, QStringLiteral("Command1"))->click();
        else ctx->groups.close(family, group);
        break;
      case 3:  // the close box
        if (w) w->close();
        break;
      case 4:  // hidden, its window kept
        if (w) w->hide();
        break;
      case 5:
        ctx->groups.openMeasurementWindow(2000, 3000);
        break;
      case 6:
        if (MeasurementWindow* form2 = ctx->groups.measurementWindow()) form2->closeButton()->click();
        break;
      default: {  // a tab (never the exit tab), also the one already selected
        const int tab = static_cast<int>(random.pick(10));
        if (form1->tabStrip()->currentIndex() == tab) form1->tabSelected(tab);
        else form1->tabStrip()->setCurrentIndex(tab);
        break;
      }
    }
  }

  // A read or write of a random page (the main window's or a group
  // window's, opened first), which the server answers with `datagrams` and
  // then the reply the operation waits for; while it waits a user step runs
  // (it may close the very window). Every datagram has arrived when it returns.
  void runOperationDuring(const std::vector<Bytes>& datagrams, DatagramSource& random) {
    const GroupFamily family = kFamilies[random.pick(std::size(kFamilies))];
    const bool alarmPage = family == GroupFamily::AlarmContents;
    const bool timerPage = family == GroupFamily::RelayTimers;
    const bool outputPage = family == GroupFamily::RelayOutputs;
    const int group = 1 + static_cast<int>(random.pick(8));
    const bool write = random.pick(2) == 0;
    QWidget* window = nullptr;
    QString name;
    if (group == 1) {
      window = form1->frame(groupOpenerPage(family));
      if (alarmPage) name = write ? alarm::alarmMainPage().writeButton : alarm::alarmMainPage().readButton;
      else if (timerPage) name = write ? timers::main_page::kWriteButton : timers::main_page::kReadButton;
      else if (outputPage) name = write ? outputs::main_page::kWriteButton : outputs::main_page::kReadButton;
      else name = write ? relay::main_page::kWriteButton : relay::main_page::kReadButton;
      // A report number read from made-up bytes may hold letters, which the timer write refuses.
      if (timerPage) ctx->main.setText(timers::kReportNumberControl, QString());
    } else {
      opener(family, group)->click();
      window = ctx->groups.window(family, group);
      name = write ? QStringLiteral("Command3") : QStringLiteral("Command2");
    }
    std::vector<Bytes> answer = datagrams;
    if (write) answer.push_back(unitReply(kWriteAccepted, {}));
    else if (alarmPage) answer.push_back(alarmReply(group, QStringLiteral("读"), 2).datagram);
    else if (timerPage) answer.push_back(timerReply(group, 30).datagram);
    else if (outputPage) answer.push_back(outputReply(group, 4).datagram);
    else answer.push_back(relayReply(group, QStringLiteral("读")).datagram);
    server.answerNext([this, &random, answer](const Bytes&) {
      act(random);
      return answer;
    });
    QAbstractButton* b = button(window, name);
    ASSERT_NE(b, nullptr);
    b->click();
    ++operations;
    EXPECT_EQ(server.answersLeft(), 0u) << "the operation sent its command";
    EXPECT_FALSE(runner->busy());
    ASSERT_TRUE(sendThroughSocket({}));  // what came after the end of the wait
    bySocket += answer.size();
  }

  // ---- Checks ----

  // The program runs, every window exists at most once and the registry
  // knows each one.
  void expectAlive() {
    EXPECT_EQ(quitCalls, 0);
    EXPECT_FALSE(ctx->exiting());
    EXPECT_TRUE(form1->isVisible());
    EXPECT_TRUE(connected());
    std::map<QString, int> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) ++windows[w->objectName()];
    std::map<QString, int> models;
    for (FieldModel* m : ctx->groups.findChildren<FieldModel*>(QString(), Qt::FindDirectChildrenOnly)) ++models[m->objectName()];
    for (QWidget* w : QApplication::topLevelWidgets())
      for (FieldModel* m : w->findChildren<FieldModel*>(QString(), Qt::FindDirectChildrenOnly)) ++models[m->objectName()];
    for (GroupFamily family : kFamilies) {
      for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) {
        const QString name = groupWindowName(family, g);
        EXPECT_EQ(windows[name], ctx->groups.window(family, g) ? 1 : 0) << name.toStdString();
        EXPECT_EQ(models[name], ctx->groups.isLoaded(family, g) ? 1 : 0) << name.toStdString();
      }
    }
    EXPECT_EQ(windows[QStringLiteral("Form2")], ctx->groups.measurementWindow() ? 1 : 0);
    EXPECT_EQ(ctx->main.text(kSendLog).size(), sendLogLength);
  }

  void expectAtMost(const FieldModel& m, const QString& name, qsizetype limit) {
    const qsizetype n = m.text(name).size();
    if (n > limit && ++textFaults <= 5)
      ADD_FAILURE() << m.objectName().toStdString() << ' ' << name.toStdString() << " holds " << n << " characters, at most "
                    << limit;
  }

  static qsizetype longestEntry(const alarm::CodeTable& table) {
    qsizetype n = 0;
    for (const QString& e : table.entries()) n = std::max(n, e.size());
    return n;
  }

  // What an alarm-content page of `group` may hold: a text of at most its
  // slot's characters, each line break written as CR LF; codes from the lists.
  void expectAlarmTextsFit(const FieldModel& m, int group) {
    using namespace alarm;
    for (int k = 0; k < kInputsPerGroup; ++k) {
      const InputControls c = inputControls(group, k);
      expectAtMost(m, c.message, 2 * kMessageChars);
      expectAtMost(m, c.appliances, 2 * kApplianceChars);
      expectAtMost(m, c.arming, longestEntry(armingCode()));
      expectAtMost(m, c.numberGroup, longestEntry(numberGroupCode()));
      expectAtMost(m, c.alarmMode, longestEntry(alarmModeCode()));
      if (!c.triggerEdge.isEmpty()) expectAtMost(m, c.triggerEdge, longestEntry(triggerEdgeCode()));
    }
  }

  void expectRelayTextsFit(const FieldModel& m, int group) {
    for (int k = 0; k < relay::kRelaysPerGroup; ++k) {
      const relay::RelayControlNames names = relay::relayControlNames(group, k);
      expectAtMost(m, names.onText, relay::kRelayOnTextReadLimit);
      expectAtMost(m, names.offText, relay::kRelayOffTextReadLimit);
      if (!relay::interlockGroupTexts().contains(m.text(names.interlockGroup)) && ++textFaults <= 5)
        ADD_FAILURE() << names.interlockGroup.toStdString() << " holds " << m.text(names.interlockGroup).toStdString();
    }
    if (group == 1) {
      expectAtMost(m, relay::kAllOnTextControl, relay::kAllTextReadLimit);
      expectAtMost(m, relay::kAllOffTextControl, relay::kAllTextReadLimit);
    }
  }

  // Every widget bound to a value of `m` shows that value.
  void expectWidgetsShow(QWidget* window, const FieldModel& m) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
      const QString name = w->objectName();
      if (name.isEmpty() || !m.contains(name)) continue;
      const QString value = m.text(name);
      bool same = true;
      if (auto* line = qobject_cast<QLineEdit*>(w)) {
        same = line->text() == value.left(line->maxLength());
      } else if (auto* status = qobject_cast<StatusLineView*>(w)) {
        // Its display blocks' ends are not in its text; the rest as a box.
        same = status->text().size() == shown(value).size();
      } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
        // Line and paragraph separators all come back as LF: the length holds.
        same = edit->toPlainText().size() == shown(value).size();
      } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        same = !combo->isEditable() || combo->currentText() == value;
      } else if (auto* label = qobject_cast<QLabel*>(w)) {
        same = label->text() == value;
      }
      if (!same && ++textFaults <= 5)
        ADD_FAILURE() << window->objectName().toStdString() << ' ' << name.toStdString() << " does not show its value";
    }
  }

  // A time list reads back as at most 16 entries of at most 7 characters; a
  // report number as a prefix of at most 3 and 30 digits.
  void expectTimerTextsFit(const FieldModel& m, int group) {
    for (int k = 0; k < timers::kListsPerGroup; ++k) expectAtMost(m, timers::timeListControl(group, k), 16 * 7);
    if (group == 1) {
      expectAtMost(m, timers::kMeasuringTimesControl, 16 * 7);
      expectAtMost(m, timers::kReportNumberControl, 3 + 30);
    }
  }

  // What the analogue page may hold: each box no more than its decoder gives.
  void expectAnalogTextsFit(const FieldModel& m) {
    using namespace analog;
    for (int j = 0; j < kChannels; ++j) {
      const ChannelControls& c = channelControls(j);
      expectAtMost(m, c.name, 8);
      expectAtMost(m, c.upperText, 16);
      expectAtMost(m, c.lowerText, 16);
      for (const QString& decimal : {c.upper, c.lower, c.displayMin, c.displayMax}) expectAtMost(m, decimal, 12);
      for (const QString& decimal : {c.voltageMin, c.voltageMax}) expectAtMost(m, decimal, 8);
      expectAtMost(m, c.symbol, 3);
      const QString mode = m.text(c.mode);
      if (mode != QStringLiteral("报警+控制") && mode != QStringLiteral("只控制电器") && ++textFaults <= 5)
        ADD_FAILURE() << c.mode.toStdString() << " holds " << mode.toStdString();
    }
    for (int i = 0; i < 6; ++i) expectAtMost(m, alarmNumberControl(i), 16);
    expectAtMost(m, kSendNumberControl, 16);
    expectAtMost(m, kIntervalControl, 8);
    expectAtMost(m, kHoldControl, 3);
  }

  // What an output page may hold after replies: options "True" or "False",
  // delay boxes a decimal 0..65535 (or their stored "1"), the flags 0 or 1.
  void expectOutputTextsFit(const FieldModel& m, int group) {
    const auto fault = [&](const QString& name) {
      if (++textFaults <= 5) ADD_FAILURE() << m.objectName().toStdString() << ' ' << name.toStdString() << " holds " << m.text(name).toStdString();
    };
    for (int k = 0; k < outputs::kRelaysPerGroup; ++k) {
      const outputs::RelayOutputControls c = outputs::relayOutputControls(group, k);
      for (const QString& option : {c.switchState, c.delayOption})
        if (m.text(option) != QStringLiteral("True") && m.text(option) != QStringLiteral("False")) fault(option);
      bool ok = false;
      const uint seconds = m.text(c.delayBox).toUInt(&ok);
      if (!ok || seconds > 65535 || m.text(c.delayBox) != QString::number(seconds)) fault(c.delayBox);
    }
    if (group == 1)
      for (int i = 0; i < outputs::kSerialFlagCount; ++i)
        if (m.text(outputs::serialOutputFlagControl(i)) != QStringLiteral("0") && m.text(outputs::serialOutputFlagControl(i)) != QStringLiteral("1"))
          fault(outputs::serialOutputFlagControl(i));
  }

  void expectTextsFit() {
    expectAnalogTextsFit(ctx->main);
    expectAlarmTextsFit(ctx->main, 1);
    expectRelayTextsFit(ctx->main, 1);
    expectTimerTextsFit(ctx->main, 1);
    expectOutputTextsFit(ctx->main, 1);
    for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) {
      if (const FieldModel* m = ctx->groups.loadedModel(GroupFamily::AlarmContents, g)) expectAlarmTextsFit(*m, g);
      if (const FieldModel* m = ctx->groups.loadedModel(GroupFamily::RelayCommands, g)) expectRelayTextsFit(*m, g);
      if (const FieldModel* m = ctx->groups.loadedModel(GroupFamily::RelayTimers, g)) expectTimerTextsFit(*m, g);
      if (const FieldModel* m = ctx->groups.loadedModel(GroupFamily::RelayOutputs, g)) expectOutputTextsFit(*m, g);
    }
    // Every other value: no longer than a datagram (a version text is one
    // character per byte); the appended ones are checked as they change.
    const std::set<QString> appended = {relay::kMainRelayStatusLine, relay::kMainAirconStatusLine, kSendLog,
                                        relay::kWindowStatusLine};
    std::vector<const FieldModel*> models = {&ctx->main};
    for (GroupFamily family : kFamilies)
      for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g)
        if (const FieldModel* m = ctx->groups.loadedModel(family, g)) models.push_back(m);
    for (const FieldModel* m : models)
      for (const QString& name : m->names())
        if (!appended.count(name)) expectAtMost(*m, name, 1200);

    expectWidgetsShow(form1.get(), ctx->main);
    for (GroupFamily family : kFamilies)
      for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g)
        if (QWidget* w = ctx->groups.window(family, g)) expectWidgetsShow(w, *ctx->groups.loadedModel(family, g));
    if (MeasurementWindow* form2 = ctx->groups.measurementWindow()) expectWidgetsShow(form2, form2->model());
  }

  void expectPage(const FieldModel& m, const PageValues& values, const char* what) {
    for (const auto& [name, value] : values)
      EXPECT_EQ(m.text(name), value) << what << ' ' << name.toStdString();
  }

  // A page's values as its window's widgets show them.
  void expectWindowShows(QWidget* window, const PageValues& values) {
    ASSERT_NE(window, nullptr);
    for (const auto& [name, value] : values) {
      QWidget* w = window->findChild<QWidget*>(name);
      ASSERT_NE(w, nullptr) << name.toStdString();
      QString text = value;
      if (auto* line = qobject_cast<QLineEdit*>(w)) {
        text = line->text();
      } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
        text = edit->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
      } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        text = combo->currentText();
      } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
        text = option->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
      } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        text = check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
      }
      EXPECT_EQ(text, value) << window->objectName().toStdString() << ' ' << name.toStdString();
    }
  }

  int unitTexts = 0;
  int reports = 0;
  int versions = 0;
  int acks = 0;
  int textFaults = 0;
  int markers = 0;
  int operations = 0;
  std::size_t bySocket = 0;
  qsizetype sendLogLength = 0;
  std::map<std::uint8_t, int> applied;  // page replies that reached their page, by kind
};

TEST_F(ProgramRobustness, NoDatagramEndsTheProgramWhateverTheWindows) {
  QElapsedTimer clock;
  clock.start();
  DatagramSource random(20240824);
  sendLogLength = ctx->main.text(kSendLog).size();

  // 1. Every prefix of every well-formed datagram, the empty one included,
  //    with windows open, hidden and closed between the datagrams of each
  //    kind; those that the dispatcher acts on also through the socket.
  int prefixes = 0;
  for (const Bytes& whole : wellFormedDatagrams()) {
    for (std::size_t n = 0; n <= whole.size(); ++n) {
      dispatch(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
      if (HasFatalFailure()) return;
      ++prefixes;
    }
    if (whole.size() < 40) {
      std::vector<Bytes> all;
      for (std::size_t n = 0; n <= whole.size(); ++n) all.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
      ASSERT_TRUE(sendThroughSocket(all));
    }
    for (int i = 0; i < 3; ++i) act(random);
    runEvents();
    expectAlive();
    expectTextsFit();
    if (HasFailure()) return;
  }
  EXPECT_GT(prefixes, 25000);

  // 2. Random datagrams in batches: most straight into the data-arrival
  //    handler, with one user step half-way through the batch before the
  //    events run (a window closed then is gone only afterwards); one batch
  //    in eight through the socket; and one in eight partly while a device
  //    operation waits, during which a user step runs too.
  constexpr int kBatches = 64;
  constexpr int kBatchSize = 400;
  for (int batch = 0; batch < kBatches; ++batch) {
    std::vector<Bytes> datagrams;
    for (int i = 0; i < kBatchSize; ++i) datagrams.push_back(random.next());
    if (batch % 8 == 7) {
      ASSERT_TRUE(sendThroughSocket(datagrams)) << "batch " << batch;
    } else {
      std::size_t from = 0;
      if (batch % 8 == 3) {
        from = 48;  // a burst the socket's buffer holds
        runOperationDuring({datagrams.begin(), datagrams.begin() + 48}, random);
        if (HasFatalFailure()) return;
      }
      for (std::size_t i = from; i < datagrams.size(); ++i) {
        if (i == datagrams.size() / 2) act(random);
        dispatch(datagrams[i]);
        if (HasFatalFailure()) return;
      }
    }
    for (int i = 0; i < 1 + static_cast<int>(random.pick(3)); ++i) act(random);
    runEvents();
    expectAlive();
    expectTextsFit();
    if (HasFailure()) return;
  }
  // The random datagrams reached every applier, also through the socket.
  EXPECT_GT(applied[relay::kRelayCommandReplyKind], 200);
  EXPECT_GT(applied[alarm::kAlarmContentReplyKind], 200);
  EXPECT_GT(applied[timers::kTimerReplyKind], 200);
  EXPECT_GT(applied[analog::kAnalogTextsReplyKind], 50);
  EXPECT_GT(applied[analog::kAnalogSettingsReplyKind], 50);
  EXPECT_GT(applied[outputs::kOutputReplyKind], 200);
  EXPECT_GT(unitTexts, 200);
  EXPECT_GT(reports, 200);
  EXPECT_GT(versions, 500);
  EXPECT_GT(acks, 500);
  EXPECT_GT(bySocket, 3000u);
  EXPECT_EQ(operations, kBatches / 8);

  // 3. Well-formed replies still apply, through the socket, to an open
  //    alarm-content window, closed relay-command and timed-control windows
  //    (loaded hidden), open ones and the main window's pages.
  ctx->groups.close(GroupFamily::RelayCommands, 5);
  ctx->groups.close(GroupFamily::RelayTimers, 3);
  opener(GroupFamily::RelayTimers, 6)->click();
  QWidget* form15 = ctx->groups.window(GroupFamily::RelayTimers, 6);
  ctx->groups.close(GroupFamily::RelayOutputs, 3);
  opener(GroupFamily::AlarmContents, 4)->click();
  opener(GroupFamily::RelayCommands, 7)->click();
  opener(GroupFamily::RelayOutputs, 6)->click();
  QWidget* form22 = ctx->groups.window(GroupFamily::RelayOutputs, 6);
  QWidget* form28 = ctx->groups.window(GroupFamily::AlarmContents, 4);
  QWidget* form10 = ctx->groups.window(GroupFamily::RelayCommands, 7);
  MeasurementWindow* form2 = ctx->groups.openMeasurementWindow(2000, 3000);
  runEvents();
  markDisconnected();
  const PageReply alarm1 = alarmReply(1, QStringLiteral("终"), 3);
  const PageReply alarm4 = alarmReply(4, QStringLiteral("终"), 5);
  const PageReply relay1 = relayReply(1, QStringLiteral("终"));
  const PageReply relay5 = relayReply(5, QStringLiteral("终"));
  const PageReply relay7 = relayReply(7, QStringLiteral("终"));
  const PageReply timer1 = timerReply(1, 59);
  const PageReply timer3 = timerReply(3, 58);
  const PageReply timer6 = timerReply(6, 57);
  const std::vector<PageReply> analogPage = analogReplies(QStringLiteral("终"));
  const PageReply network = networkReply(QStringLiteral("9"));
  const PageReply numbers = alarmNumbersReply(QStringLiteral("9"));
  const PageReply output1 = outputReply(1, 5);
  const PageReply output3 = outputReply(3, 6);
  const PageReply output6 = outputReply(6, 7);
  const QString lastText = QStringLiteral("第57路已关闭");
  ASSERT_TRUE(sendThroughSocket({FakeServer::serverAck(), alarm1.datagram, alarm4.datagram, relay1.datagram,
                                 relay5.datagram, relay7.datagram, timer1.datagram, timer3.datagram, timer6.datagram,
                                 output1.datagram, output3.datagram, output6.datagram,
                                 analogPage[0].datagram, analogPage[1].datagram,
                                 unitReply(kVersionReply, kVersionReplyData),
                                 measurementDatagram("U=12.5V\n"), unitTextDatagram(lastText), network.datagram,
                                 numbers.datagram}));
  runEvents();
  expectAlive();
  expectTextsFit();

  expectPage(ctx->main, alarm1.values, "alarm page of group 1");
  expectPage(ctx->main, relay1.values, "relay page of group 1");
  expectWindowShows(form1->frame(QStringLiteral("Frame17")), alarm1.values);
  expectWindowShows(form1->frame(QStringLiteral("Frame2")), relay1.values);
  expectWindowShows(form1->frame(QStringLiteral("Frame3")), timer1.values);
  ASSERT_EQ(ctx->groups.window(GroupFamily::RelayTimers, 6), form15);
  expectWindowShows(form15, timer6.values);
  for (const PageReply& r : analogPage) {
    expectPage(ctx->main, r.values, "analogue page");
    expectWindowShows(form1->frame(QStringLiteral("Frame6")), r.values);
  }
  expectPage(ctx->main, network.values, "network settings page");
  expectPage(ctx->main, numbers.values, "alarm numbers page");
  expectWindowShows(form1->frame(QStringLiteral("Frame4")), network.values);
  expectWindowShows(form1->frame(QStringLiteral("Frame7")), numbers.values);
  expectPage(ctx->main, output1.values, "output page of group 1");
  expectWindowShows(form1->frame(QStringLiteral("Frame5")), output1.values);
  ASSERT_EQ(ctx->groups.window(GroupFamily::RelayOutputs, 6), form22);
  expectWindowShows(form22, output6.values);
  ASSERT_EQ(ctx->groups.window(GroupFamily::AlarmContents, 4), form28);
  expectPage(*ctx->groups.loadedModel(GroupFamily::AlarmContents, 4), alarm4.values, "Form28");
  expectWindowShows(form28, alarm4.values);
  ASSERT_EQ(ctx->groups.window(GroupFamily::RelayCommands, 7), form10);
  expectWindowShows(form10, relay7.values);
  EXPECT_EQ(ctx->main.text(kVersionText), QStringLiteral("版本：V3.61   2024-08-18"));
  EXPECT_EQ(ctx->main.text(kVersionModel), QStringLiteral("WIFI版 主机"));
  EXPECT_EQ(form2->textBox()->toPlainText(), QStringLiteral("测量参数返回：\nU=12.5V\n"));
  EXPECT_TRUE(ctx->main.text(relay::kMainRelayStatusLine).endsWith(lastText));
  EXPECT_TRUE(ctx->main.text(kSendLog).endsWith(QStringLiteral("\r\n") + lastText));
  EXPECT_TRUE(form10->findChild<StatusLineView*>(relay::kWindowStatusLine)->text().endsWith(lastText));

  // The closed relay-command window was loaded hidden; its opener shows the reply.
  ASSERT_TRUE(ctx->groups.isLoaded(GroupFamily::RelayCommands, 5));
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayCommands, 5), nullptr);
  opener(GroupFamily::RelayCommands, 5)->click();
  runEvents();
  expectWindowShows(ctx->groups.window(GroupFamily::RelayCommands, 5), relay5.values);
  ASSERT_TRUE(ctx->groups.isLoaded(GroupFamily::RelayTimers, 3));
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayTimers, 3), nullptr);
  opener(GroupFamily::RelayTimers, 3)->click();
  runEvents();
  expectWindowShows(ctx->groups.window(GroupFamily::RelayTimers, 3), timer3.values);
  ASSERT_TRUE(ctx->groups.isLoaded(GroupFamily::RelayOutputs, 3));
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayOutputs, 3), nullptr);
  opener(GroupFamily::RelayOutputs, 3)->click();
  runEvents();
  expectWindowShows(ctx->groups.window(GroupFamily::RelayOutputs, 3), output3.values);
  expectAlive();

  RecordProperty("datagrams", prefixes + kBatches * kBatchSize);
  RecordProperty("milliseconds", static_cast<int>(clock.elapsed()));
}

}  // namespace
}  // namespace rtu
