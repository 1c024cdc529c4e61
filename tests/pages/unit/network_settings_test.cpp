// The network settings page's frame, input checks and reply, without widgets.

#include "pages/unit/network_settings.h"
#include "protocol/frame.h"
#include "unit_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace rtu::unit {
namespace {

using namespace support;
namespace n = network;

// A page as a first start shows it, with the tab's copy of UnitId.
void firstStart(FieldModel& m, const QString& unitId = QStringLiteral("1234567890123")) {
  // Loads the page's defaults first, then overwrites HostId with the ID, as the tab does on a
  // first start; every test that builds a frame starts from this state.
  loadDefaults(MainPage::NetworkSettings, m);
  m.setText(n::kHostId, unitId);
}

// The body of a frame (after the ID bytes), from `offset` on.
Bytes body(const Bytes& frame, std::size_t offset, std::size_t count) {
  // The low nibble of the first byte counts the ID bytes that follow it, so the body starts after
  // 1 + that count. For a first byte of 0x77 the body starts at index 8. Body offsets run 8 above
  // the reply offsets used further down: heartbeat 109 here, 101 there.
  return slice(frame, 1 + (frame[0] & 0x0F) + offset, count);
}

TEST(NetworkSettingsFrame, TheFirstStartWriteGoesOutByteForByte) {
  FieldModel m;
  firstStart(m);
  // The frame is built with the same 13-digit ID the page holds. Its first byte 0x77 and seven ID
  // bytes carry the digits two per byte, with F filling the last nibble.
  const Bytes frame = bytesOf(buildNetworkSettingsFrame("1234567890123", m));
  Bytes expected = hex("77 12 34 56 78 90 12 3F") + hex("43 4F 4D 53 4D 53 47 32") + hex("81 12 34 56 78 90 12 3F") +
                   repeat(0xFF, 8) +                                 // HostId
                   hex("FF") + hex("2E 2E 2E") + repeat(0xFF, 12) +  // by address: no; the empty address
                   hex("00") + hex("6C 6F 63 61 6C 68 6F 73 74") + repeat(0xFF, 21) +  // by host name: "localhost"
                   hex("FF") + repeat(0xFF, 32) +       // everyone controls; no receiver, no group
                   hex("36 30 30 30 30") + hex("05") +  // "60000", "180秒"
                   hex("43 4D 4E 45 54") + repeat(0xFF, 27) + repeat(0xFF, 48) +  // "CMNET", no user, no password
                   hex("FF 06 FF 0D 0C");
  // The checksum covers every byte before it, so it is computed over the whole expected vector
  // before being appended as the final byte.
  expected.push_back(frameChecksum(expected, expected.size()));
  // 204 bytes with a 13-digit ID. The parameterised cases below use ID "123" and get 199, five
  // bytes fewer, all in the ID part.
  ASSERT_EQ(frame.size(), 204u);
  EXPECT_EQ(hexText(frame), hexText(expected));
}

// One edit of a first-start page and the bytes it must produce. The offset is counted in the body,
// after the ID bytes, as body() reads it.
struct FieldCase {
  // Only for readers of the table. The name generator at the end of INSTANTIATE_TEST_SUITE_P
  // builds test names from the index alone.
  const char* name;
  std::function<void(FieldModel&)> edit;
  std::size_t offset;  // body offset
  const char* bytes;
};

class NetworkFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(NetworkFields, EachValueLandsAtItsOffset) {
  const FieldCase& c = GetParam();
  FieldModel m;
  firstStart(m);
  c.edit(m);
  const Bytes frame = bytesOf(buildNetworkSettingsFrame("123", m));
  // The size stays 199 whatever the edit, because every field has a fixed slot, whether it is cut
  // or padded with FF.
  ASSERT_EQ(frame.size(), 199u);
  const Bytes expected = hex(c.bytes);
  EXPECT_EQ(hexText(body(frame, c.offset, expected.size())), hexText(expected));
  // Each case also checks that the trailing byte is the checksum over all bytes before it, so an
  // edit that moved a byte would show here too.
  EXPECT_EQ(frame.back(), frameChecksum(frame, frame.size() - 1));
}

void byAddress(FieldModel& m, const char* a, const char* b, const char* c, const char* d) {
  // The host-name option is cleared before the address option is set, so only one of the two is on
  // when the frame is built.
  m.setOption(n::kByHostName, false);
  m.setOption(n::kByAddress, true);
  const char* octets[] = {a, b, c, d};
  // The four octet boxes are filled from left to right. An empty string leaves that box empty,
  // which the letter tests below rely on.
  for (int i = 0; i < 4; ++i) m.setText(n::kOctets[i], QString::fromLatin1(octets[i]));
}

void serial(FieldModel& m, const char* baud, const QString& parity) {
  m.setText(n::kBaud, QString::fromLatin1(baud));
  m.setText(n::kParity, parity);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkFields,
    ::testing::Values(
        // Both the address and the host name go out; the flags tell which counts.
        FieldCase{"by address", [](FieldModel& m) { byAddress(m, "192", "168", "1", "10"); }, 24,
                  "00 31 39 32 2E 31 36 38 2E 31 2E 31 30 FF FF FF FF 6C 6F"},
        FieldCase{"three-digit octets fill the slot", [](FieldModel& m) { byAddress(m, "255", "255", "255", "255"); },
                  25, "32 35 35 2E 32 35 35 2E 32 35 35 2E 32 35 35 FF"},
        // The letters A to F, in either case, are the unit's digits 0x3A to 0x3F.
        FieldCase{"letters in the octets", [](FieldModel& m) { byAddress(m, "1A", "b", "C", "d"); }, 25,
                  "31 3A 2E 3B 2E 3C 2E 3D FF"},
        FieldCase{"host name cut to 30",
                  [](FieldModel& m) { m.setText(n::kHostName, "abcdefghijklmnopqrstuvwxyz0123456789"); }, 40,
                  "00 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 30 31 32 33 FF"},
        FieldCase{"listed IDs control",
                  [](FieldModel& m) {
                    // Both permission options are set explicitly. The "neither" case shows that
                    // clearing only EveryoneControls gives FF rather than 00.
                    m.setOption(n::kEveryoneControls, false);
                    m.setOption(n::kListedControl, true);
                  },
                  71, "00"},
        FieldCase{"neither permission option", [](FieldModel& m) { m.setOption(n::kEveryoneControls, false); }, 71,
                  "FF"},
        FieldCase{"default receiver after 000", [](FieldModel& m) { m.setText(n::kDefaultReceiver, "0001234"); }, 72,
                  "00 12 34 FF"},
        // A plain number of 33 characters: its first 30 digits go out, the rest is cut.
        FieldCase{"group number cut",
                  [](FieldModel& m) { m.setText(n::kGroupNumber, "994738653412345678901234567890ABC"); }, 88,
                  "81 99 47 38 65 34 12 34 56 78 90 12 34 56 78 90"},
        FieldCase{"port cut to its slot", [](FieldModel& m) { m.setText(n::kPort, "8080"); }, 104, "38 30 38 30 FF"},
        FieldCase{"30秒", [](FieldModel& m) { m.setText(n::kHeartbeat, "30秒"); }, 109, "01"},
        FieldCase{"240秒", [](FieldModel& m) { m.setText(n::kHeartbeat, "240秒"); }, 109, "06"},
        FieldCase{"300秒 has no code of its own", [](FieldModel& m) { m.setText(n::kHeartbeat, "300秒"); }, 109, "FF"},
        FieldCase{"a heartbeat in no row", [](FieldModel& m) { m.setText(n::kHeartbeat, "180 秒"); }, 109, "FF"},
        FieldCase{"password of 16", [](FieldModel& m) { m.setText(n::kGsmPassword, "0123456789abcdefXYZ"); }, 174,
                  "30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 FF"},
        FieldCase{"115200 without parity", [](FieldModel& m) { serial(m, "115200", "无校验"); }, 190, "A5 0C FF"},
        FieldCase{"9600 with even parity", [](FieldModel& m) { serial(m, "9600", "偶校验"); }, 190, "A5 06 01"},
        FieldCase{"300 with odd parity", [](FieldModel& m) { serial(m, "300", "奇校验"); }, 190, "A5 01 02"},
        FieldCase{"a typed 9601", [](FieldModel& m) { serial(m, "9601", "无校验"); }, 190, "A5 06 FF"},
        FieldCase{"a parity in no row", [](FieldModel& m) { serial(m, "9600", "无"); }, 190, "A5 06 FF"}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return "case" + std::to_string(info.index); });

// Unused by the test below, which keeps its cases as pairs of edit and message.
struct RefusedCase {
  std::function<void(FieldModel&)> edit;
  const char* message;  // the whole message
};

TEST(NetworkInput, ValuesThatCannotBeWrittenAreRefusedNamingTheField) {
  // The shared tails of the messages. Each expected text is the field's quoted name followed by
  // one of these, compared whole.
  const QString digitsOnly = "只能填数字，数字前可加“000”、“QQ:”、“+”、“*”或“*+”！";
  const QString octets =
      "“以中心服务器的IP地址登陆”的四个地址栏每栏最多填3个字符（0到255的数字），不能有汉字，前三栏不能有“.”！";
  const QString port = "“中心服务器的通讯端口号”最多填5个字符（1到65535的数字）！";
  const QString oneByte = "只能填英文字母、数字和英文标点符号，不能有汉字或全角符号！";
  // Builds an edit that puts one value into one control, so each row of the table names just the
  // control and the value.
  const auto text = [](const QString& control, const QString& value) {
    return [control, value](FieldModel& m) { m.setText(control, value); };
  };
  const std::vector<std::pair<std::function<void(FieldModel&)>, QString>> cases = {
      {text(n::kHostId, "12a4"), "“主机ID号码”" + digitsOnly},
      {text(n::kHostId, "139 1234"), "“主机ID号码”" + digitsOnly},
      {text(n::kDefaultReceiver, "000abc"),
       "“串口发送GPRS透明数据时，默认的   接收数据设备的网络身份ID号”" + digitsOnly},
      {text(n::kGroupNumber, "99F1"), "“主机群号”" + digitsOnly},
      {text(n::kGroupNumber, "+99-1"), "“主机群号”" + digitsOnly},
      // Forms that a read of the address never puts into a box.
      {text(n::kOctets[0], "1.2"), octets},
      {text(n::kOctets[1], "0012"), octets},
      {text(n::kOctets[2], "1.F"), octets},
      {text(n::kOctets[3], "1F00"), octets},
      {text(n::kOctets[3], "一"), octets},
      {text(n::kOctets[3], "ｆ"), octets},
      {text(n::kPort, "060000"), port},
      {text(n::kPort, "六万"), "“中心服务器的通讯端口号”" + oneByte},
      {text(n::kHostName, "服务器.example.com"), "“以中心服务器的域名登陆”" + oneByte},
      {text(n::kAccessPoint, "ＣＭＮＥＴ"), "“GSM接入点APN”" + oneByte},
      {text(n::kGsmUser, "用户"), "“GSM用户名”" + oneByte},
      {text(n::kGsmPassword, "密码"), "“GSM密码”" + oneByte},
  };
  // Each case starts from a fresh first-start page, so only that row's value can be the reason for
  // the refusal.
  for (const auto& [edit, message] : cases) {
    SCOPED_TRACE(message.toStdString());
    FieldModel m;
    firstStart(m);
    edit(m);
    const BuiltFrame frame = buildNetworkSettingsFrame("123", m);
    EXPECT_FALSE(frame.ok());
    // Every refusal carries the same title; only the text names the field.
    EXPECT_EQ(frame.errorTitle(), "系统出错！");
    EXPECT_EQ(frame.errorText(), message);
  }
}

TEST(NetworkInput, WhatTheEncodingsCarryIsAccepted) {
  // Values that must pass both the input check and the frame build. They range from legal
  // encodings, to characters past a slot's cut, to raw forms a read can put into the page.
  const std::vector<std::function<void(FieldModel&)>> cases = {
      [](FieldModel& m) { byAddress(m, "0", "00", "000", "255"); },
      [](FieldModel& m) { m.setText(n::kHostId, "QQ：12345"); },
      [](FieldModel& m) { m.setText(n::kHostId, "qq:12345"); },
      [](FieldModel& m) { m.setText(n::kDefaultReceiver, "*+8613912345678"); },
      [](FieldModel& m) { m.setText(n::kGroupNumber, "+9947386534"); },
      // Characters the slot cuts off are not looked at.
      [](FieldModel& m) { m.setText(n::kGroupNumber, QString(30, '9') + "号码"); },
      [](FieldModel& m) { m.setText(n::kHostName, QString(30, 'a') + "服务器"); },
      [](FieldModel& m) { m.setText(n::kPort, "1"); },
      [](FieldModel& m) { m.setText(n::kPort, "65535"); },
      [](FieldModel& m) { m.setText(n::kAccessPoint, "cmnet.example-apn_1"); },
      // What a read shows, whatever the unit held: no value is refused for
      // its meaning, only for what cannot go out as it stands.
      [](FieldModel& m) { m.setText(n::kHostId, ""); },
      [](FieldModel& m) { m.setText(n::kHostId, "12ABCDE"); },
      [](FieldModel& m) { byAddress(m, "256", "-1", " 1", "1.a"); },
      [](FieldModel& m) { byAddress(m, "10", "0", "0", ""); },
      [](FieldModel& m) { m.setText(n::kPort, ""); },
      [](FieldModel& m) { m.setText(n::kPort, "0"); },
      [](FieldModel& m) { m.setText(n::kPort, "65536"); },
      [](FieldModel& m) { m.setText(n::kPort, " 6000"); },
      [](FieldModel& m) { m.setText(n::kGsmPassword, QStringLiteral("pÄss\x01")); },
  };
  // The index is traced because these cases carry no name.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    FieldModel m;
    firstStart(m);
    cases[i](m);
    // The check alone and the full build must agree. A value that passes here but failed in the
    // build would show up in the next line.
    EXPECT_EQ(networkSettingsInputProblem(m), std::nullopt);
    EXPECT_TRUE(buildNetworkSettingsFrame("123", m).ok());
  }
}

// The octet boxes send the letters A to F, in either case, as the unit's
// digits 0x3A to 0x3F, which a read shows as ":" to "?"; those go back as
// they came, and every other one-byte character as its byte.
TEST(NetworkSettingsFrame, AddressLettersGoOutAsTheUnitsDigitsAboveNine) {
  // Box text and the bytes expected for it. "G" and "z" fall outside A–F and go out as their own
  // bytes; ":" and "?" already are 3A and 3F.
  const std::pair<const char*, const char*> cases[] = {
      {"A", "3A"},    {"a", "3A"},    {"F", "3F"}, {"f", "3F"}, {":", "3A"}, {"?", "3F"},
      {"1A", "31 3A"}, {"e0", "3E 30"}, {"G", "47"}, {"z", "7A"}, {"9", "39"},
  };
  for (const auto& [box, bytes] : cases) {
    SCOPED_TRACE(box);
    FieldModel m;
    firstStart(m);
    // Only the first box is filled, so the address comes out as the box's bytes, three dots and
    // then the FF padding.
    byAddress(m, box, "", "", "");
    const BuiltFrame frame = buildNetworkSettingsFrame("123", m);
    ASSERT_TRUE(frame.ok()) << frame.errorText().toStdString();
    // For box "1A": 31 3A, then 2E 2E 2E, then FF.
    const Bytes expected = hex(std::string(bytes) + " 2E 2E 2E FF");
    EXPECT_EQ(hexText(body(frame.bytes(), 25, expected.size())), hexText(expected));
  }

  // Read back: the unit's 3A .. 3F come back as the same bytes; its 41 ("A")
  // goes back as 3A.
  FieldModel m;
  firstStart(m);
  // Address mode is switched on by hand, because splitServerAddress only fills the boxes and
  // leaves the options alone.
  m.setOption(n::kByHostName, false);
  m.setOption(n::kByAddress, true);
  // The split gives the boxes ":;<", "=>?", "A" and "1". The first two already are 3A–3F bytes and
  // go out unchanged, while "A" becomes 3A.
  splitServerAddress(QStringLiteral(":;<.=>?.A.1"), m);
  const BuiltFrame frame = buildNetworkSettingsFrame("123", m);
  ASSERT_TRUE(frame.ok()) << frame.errorText().toStdString();
  // Eleven address characters plus the first FF of padding, read from body offset 25, the address
  // slot.
  EXPECT_EQ(hexText(body(frame.bytes(), 25, 12)), hexText(hex("3A 3B 3C 2E 3D 3E 3F 2E 3A 2E 31 FF")));
}

// ---------------------------------------------------------------------------
// The reply

struct SplitCase {
  // The text handed to the split, and the four boxes it must leave. "old" marks a box the split
  // does not touch.
  const char* text;
  const char* boxes[4];
};

// An F ends the split: the box it falls in keeps what came before it, and the boxes after it keep
// their old text.
TEST(ServerAddressSplit, TheTextGoesIntoTheFourBoxesAnFStops) {
  const SplitCase cases[] = {
      {"192.168.1.10", {"192", "168", "1", "10"}},
      {"1.2.3.4", {"1", "2", "3", "4"}},
      {"10.0.0.1", {"10", "0", "0", "1"}},
      {"255.255.255.255", {"255", "255", "255", "255"}},
      {"", {"", "", "", ""}},
      {"...", {"", "", "", ""}},
      {".2.3.4", {"", "2", "3", "4"}},
      {"1.2F", {"1", "2", "old", "old"}},
      {"F", {"", "old", "old", "old"}},
      {"12.34.56.7F", {"12", "34", "56", "7"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.text);
    FieldModel m;
    // Every box is preset to "old", so a box the split never reaches is visible in the
    // expectations.
    for (const QString& box : n::kOctets) m.setText(box, "old");
    splitServerAddress(QString::fromLatin1(c.text), m);
    // For "1.2F" the split fills "1" and "2" and stops, leaving the last two boxes at "old".
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.text(n::kOctets[i]), c.boxes[i]) << i;
  }
}

// A page whose every field differs from the first start's.
void samplePage(FieldModel& m) {
  // A different HostId is passed here, so this field too differs from firstStart's default.
  firstStart(m, "13912345678");
  byAddress(m, "192", "168", "1", "10");
  m.setText(n::kHostName, "rtu.example.com");
  m.setOption(n::kEveryoneControls, false);
  m.setOption(n::kListedControl, true);
  m.setText(n::kDefaultReceiver, "0001234567");
  m.setText(n::kGroupNumber, "9947386534");
  m.setText(n::kPort, "8080");
  m.setText(n::kHeartbeat, "60秒");
  m.setText(n::kAccessPoint, "uninet");
  m.setText(n::kGsmUser, "user");
  m.setText(n::kGsmPassword, "0123456789abcdef");
  serial(m, "19200", "奇校验");
}

Bytes sampleFrame() {
  FieldModel m;
  samplePage(m);
  // Built with ID "123", like the reply tests that use it, so reply offsets line up with these
  // cases.
  return bytesOf(buildNetworkSettingsFrame("123", m));
}

TEST(NetworkSettingsReply, WhateverBytesTheUnitHoldsItsReadIsWrittenBack) {
  // The table gives each text slot's name, reply offset, length and a flag. The helper is handed
  // the page setup, the reply applier and the frame builder, so it can run a read and a write-back
  // for every byte.
  expectEveryByteWrittenBack(sampleFrame(), kNetworkSettingsReplyKind,
                             {{"host ID", 0, 16, false},
                              {"address", 17, 15, false},
                              {"host name", 33, 30, true},
                              {"default receiver", 64, 16, false},
                              {"group number", 80, 16, false},
                              {"port", 96, 5, true},
                              {"APN", 102, 32, true},
                              {"GSM user", 134, 32, true},
                              {"GSM password", 166, 16, true}},
                             [](FieldModel& m) { firstStart(m); }, applyNetworkSettingsReply,
                             [](const FieldModel& m) { return buildNetworkSettingsFrame("123", m); });
}

TEST(NetworkSettingsReply, AWrittenPageReadsBackWhole) {
  FieldModel sent;
  samplePage(sent);
  // The write frame itself is turned into a reply of the network-settings kind, so the read gets
  // exactly what the page sent.
  const ReplyState reply = replyFromFrame(bytesOf(buildNetworkSettingsFrame("123", sent)), kNetworkSettingsReplyKind);
  FieldModel m;
  firstStart(m);
  // The protocol is not one of the page's fields. Setting it first shows that applying the reply
  // leaves it alone.
  m.setText(n::kProtocol, "TCP协议");
  applyNetworkSettingsReply(reply, m);
  // Every field of the page must come back equal to what was sent, options included, as text.
  for (const FieldSpec& field : mainPageFields(MainPage::NetworkSettings))
    EXPECT_EQ(m.text(field.control), sent.text(field.control)) << field.control.toStdString();
  EXPECT_EQ(m.text(n::kProtocol), "TCP协议");
}

// A GSM password read from a unit holding 41 00 42 is saved by the page's
// write and, after a restart, sent again as 41 00 42.
TEST(NetworkSettingsReply, AZeroByteReadFromTheUnitGoesOutAgainAfterARestart) {
  FieldModel unit;
  samplePage(unit);
  // A NUL inside the password checks that the text is not cut at the zero byte on its way through
  // the reply, the store and the next frame.
  unit.setText(n::kGsmPassword, QString("A") + QChar(0) + "B");
  FieldModel m;
  firstStart(m);
  applyNetworkSettingsReply(replyFromFrame(bytesOf(buildNetworkSettingsFrame("123", unit)), kNetworkSettingsReplyKind), m);
  ASSERT_EQ(m.text(n::kGsmPassword), unit.text(n::kGsmPassword));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The page is saved through one FieldStore and loaded through a second one on the same
  // directory, standing in for a restart.
  ASSERT_TRUE(FieldStore(dir.path()).savePage(mainWindowFields(), pageId(MainPage::NetworkSettings), m));
  FieldModel restarted;
  FieldStore(dir.path()).loadFields(mainPageFields(MainPage::NetworkSettings), restarted);
  const BuiltFrame again = buildNetworkSettingsFrame("123", restarted);
  ASSERT_TRUE(again.ok()) << again.errorText().toStdString();
  // Body offset 174 is the GSM password slot, the same one as the "password of 16" case. The three
  // bytes come back, then FF padding.
  EXPECT_EQ(hexText(body(again.bytes(), 174, 4)), "41 00 42 FF");
}

// A page read and written back unchanged is never refused, whatever the
// octet boxes held (by host name, where boxes may be empty). The same frame
// goes out when the filled boxes come first: an empty box before a filled
// one leaves "." pairs that the unit's own splitting of the address reads
// into other boxes ("...7" comes back as "..7.").
TEST(NetworkSettingsReply, APageReadIsWrittenBackUnrefused) {
  // Four box contents of zero to three characters. Two bits per box give 256 combinations.
  const char* const octet[] = {"", "7", "25", "255"};
  for (int combo = 0; combo < 256; ++combo) {
    const char* boxes[4];
    bool filledFirst = true;
    for (int i = 0; i < 4; ++i) {
      // The shift binds tighter than &, so each box takes two bits of combo. For combo 228 (binary
      // 11100100) the boxes are "", "7", "25" and "255".
      boxes[i] = octet[combo >> (2 * i) & 3];
      // This becomes false once a filled box follows an empty one. For "", "7", ... it is false,
      // because box 1 is filled and box 0 is empty.
      filledFirst = filledFirst && (i == 0 || *boxes[i] == '\0' || *boxes[i - 1] != '\0');
    }
    SCOPED_TRACE(std::string(boxes[0]) + "." + boxes[1] + "." + boxes[2] + "." + boxes[3]);
    FieldModel sent;
    samplePage(sent);
    byAddress(sent, boxes[0], boxes[1], boxes[2], boxes[3]);
    // Login by host name is switched back on, so the address boxes still go out but are not the
    // active choice. This is why no box value may lead to a refusal.
    sent.setOption(n::kByAddress, false);
    sent.setOption(n::kByHostName, true);
    const Bytes frame = bytesOf(buildNetworkSettingsFrame("123", sent));
    FieldModel m;
    firstStart(m);
    applyNetworkSettingsReply(replyFromFrame(frame, kNetworkSettingsReplyKind), m);
    const BuiltFrame again = buildNetworkSettingsFrame("123", m);
    ASSERT_TRUE(again.ok()) << again.errorText().toStdString();
    // Only when the filled boxes come first must the second frame match the first byte for byte.
    // Otherwise the read shifts the dots between the boxes.
    if (filledFirst) {
      EXPECT_EQ(hexText(again.bytes()), hexText(frame));
    }
  }
}

struct ReplyCase {
  const char* name;
  // Counted from the reply's bodyStart, eight below the body offsets used by FieldCase.
  std::size_t offset;  // reply offset
  const char* bytes;
  std::vector<std::pair<QString, QString>> shows;
};

TEST(NetworkSettingsReply, EachFieldReadsAsItsTableSays) {
  const QString t = "True";
  const QString f = "False";
  const std::vector<ReplyCase> cases = {
      {"no host ID", 0, "FF 12 34", {{n::kHostId, ""}}},
      {"host ID with a letter nibble", 0, "81 13 9A 2F", {{n::kHostId, "139A2"}}},
      {"address flag 00", 16, "00", {{n::kByAddress, t}, {n::kByHostName, f}}},
      {"address flag 01", 16, "01", {{n::kByAddress, t}, {n::kByHostName, f}}},
      {"address flag FF", 16, "FF", {{n::kByAddress, f}, {n::kByHostName, t}}},
      {"host-name flag not read", 32, "00", {{n::kByAddress, t}, {n::kByHostName, f}}},
      {"permission FF", 63, "FF", {{n::kEveryoneControls, t}, {n::kListedControl, f}}},
      {"permission 00", 63, "00", {{n::kEveryoneControls, f}, {n::kListedControl, t}}},
      {"heartbeat 00", 101, "00", {{n::kHeartbeat, "300秒"}}},
      {"heartbeat 07", 101, "07", {{n::kHeartbeat, "300秒"}}},
      {"heartbeat FF", 101, "FF", {{n::kHeartbeat, "300秒"}}},
      {"heartbeat 01", 101, "01", {{n::kHeartbeat, "30秒"}}},
      {"custom 115200", 182, "A5 0C FF", {{n::kBaud, "115200"}, {n::kParity, "无校验"}}},
      {"custom baud 0", 182, "A5 00 02", {{n::kBaud, "9600"}, {n::kParity, "奇校验"}}},
      {"custom parity 3", 182, "A5 06 03", {{n::kBaud, "9600"}, {n::kParity, "无校验"}}},
      // Any marker but A5 sets the defaults whatever follows.
      {"marker FF", 182, "FF 0C 01", {{n::kBaud, "9600"}, {n::kParity, "无校验"}}},
      {"marker 00", 182, "00 0C 01", {{n::kBaud, "9600"}, {n::kParity, "无校验"}}},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh reply is made from the sample frame for each case, so each patch lands on unchanged
    // bytes.
    ReplyState reply = replyFromFrame(sampleFrame(), 0xD2);
    const Bytes patch = hex(c.bytes);
    // The patch overwrites bytes in place at bodyStart plus the offset, so the reply's length does
    // not change.
    std::copy(patch.begin(), patch.end(),
              reply.buffer.begin() + reply.bodyStart + static_cast<std::ptrdiff_t>(c.offset));
    FieldModel m;
    firstStart(m);
    // Baud and parity are preset away from the defaults. A marker other than A5 must then visibly
    // reset them to 9600 and 无校验.
    m.setText(n::kBaud, "300");
    m.setText(n::kParity, "偶校验");
    applyNetworkSettingsReply(reply, m);
    for (const auto& [control, value] : c.shows) EXPECT_EQ(m.text(control), value) << control.toStdString();
  }
}

TEST(NetworkSettingsReply, TheHookAppliesOnlyAReplyThatHoldsEveryFieldItReads) {
  FieldModel m;
  firstStart(m);
  Dispatcher d;
  // The hook is given the model by reference, so what it applies to m can be checked after each
  // receive.
  d.setReplyHook(kNetworkSettingsReplyKind, networkSettingsReplyHook(m));
  const Bytes whole = replyFromFrame(sampleFrame(), 0xD2).buffer;
  // The bytes ahead of the data that each datagram keeps, so the reply offsets below are counted
  // from head.
  const std::size_t head = 4;
  struct Case {
    std::size_t dataBytes;
    std::uint8_t marker;
    bool applied;
  };
  // Through the parity byte (reply offset 184), or through a marker other than A5.
  for (const Case& c : {Case{184, 0xA5, false}, Case{185, 0xA5, true}, Case{182, 0xFF, false}, Case{183, 0xFF, true}}) {
    SCOPED_TRACE(c.dataBytes);
    // Reset before each case, so that "old" afterwards means the hook applied nothing.
    m.setText(n::kGroupNumber, "old");
    Bytes datagram = slice(whole, 0, head + c.dataBytes);
    // The marker is only written when the datagram reaches offset 182. In the 182-byte case it
    // does not, and that case tests the missing marker.
    if (datagram.size() > head + 182) datagram[head + 182] = c.marker;
    d.receive(datagram);
    EXPECT_EQ(m.text(n::kGroupNumber), c.applied ? "9947386534" : "old");
  }
}

TEST(NetworkSettingsReply, LongTextsReadBackAsTheirSlotsHoldThem) {
  FieldModel sent;
  samplePage(sent);
  // Five characters past the 30-byte host-name slot. They are cut on the write, and the password
  // check after shows the neighbouring slot stays intact.
  sent.setText(n::kHostName, QString(35, 'h'));
  FieldModel m;
  firstStart(m);
  applyNetworkSettingsReply(replyFromFrame(bytesOf(buildNetworkSettingsFrame("1", sent)), 0xD2), m);
  EXPECT_EQ(m.text(n::kHostName), QString(30, 'h'));
  EXPECT_EQ(m.text(n::kGsmPassword), "0123456789abcdef");
}

}  // namespace
}  // namespace rtu::unit
