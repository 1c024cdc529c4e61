/*
 * Checks the byte layout of relay command write frames and page read requests, and the mapping
 * between interlock group texts and codes. Each frame test fills a FieldModel with a group's
 * defaults and may edit some controls. It then turns the model into a page with
 * relayCommandPageFromModel, builds the frame, and compares slices at fixed offsets. The layout
 * these offsets assume is a first byte, the packed unit ID of c bytes and a 9-byte name. Group 1
 * then has two flag bytes and two 32-byte all-texts. Eight 64-byte relay blocks follow, then three
 * trailer bytes and a checksum.
 */
#include "pages/relay_commands/relay_command_frame.h"
#include "relay_test_support.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace rtu;
using namespace rtu::relay;
using namespace rtu::relay::testing;

namespace {

// Relay texts are written two bytes per UTF-16 unit, high byte first. The relay 1 and relay 9
// variants differ only in the byte that holds the relay number's digit.
const Bytes kOn1 = hex("62 53 5F 00 7B 2C 00 31 8D EF");   // 打开第1路
const Bytes kOff1 = hex("51 73 95 ED 7B 2C 00 31 8D EF");  // 关闭第1路
const Bytes kOn9 = hex("62 53 5F 00 7B 2C 00 39 8D EF");   // 打开第9路
const Bytes kOff9 = hex("51 73 95 ED 7B 2C 00 39 8D EF");  // 关闭第9路

// Adds every byte except the last and keeps the low byte, so the sum wraps modulo 256. Frames are
// expected to end with this value.
std::uint8_t sumBefore(const Bytes& frame) {
  return static_cast<std::uint8_t>(std::accumulate(frame.begin(), frame.end() - 1, 0u));
}

// Takes value() of the build result, so every caller here expects the unit ID and group to be
// accepted.
Bytes buildFromModel(int group, const QString& unitId, const FieldModel& model) {
  return buildRelayCommandFrame(unitId, relayCommandPageFromModel(group, model)).value();
}

// Builds the frame from fillDefaults alone. Most layout tests compare against this baseline.
Bytes defaultsFrame(int group, const QString& unitId) {
  FieldModel model;
  fillDefaults(group, model);
  return buildFromModel(group, unitId, model);
}

// Body offset of relay k's block (after the packed ID of c bytes).
int blockAt(int group, int c, int k) { return c + 1 + (group == 1 ? 75 : 9) + 64 * k; }

// An 11-digit ID packs two digits per byte, with F padding the odd last digit, so c = 6. The size
// is then 1 + 6 + 9 + 2 + 64 + 8 × 64 + 4 = 598.
TEST(RelayCommandFrame, Group1DefaultsToAnElevenDigitUnit) {
  const Bytes frame = defaultsFrame(1, QStringLiteral("13912345678"));
  ASSERT_EQ(frame.size(), 598u);
  EXPECT_EQ(slice(frame, 0, 7), hex("76 13 91 23 45 67 8F"));
  EXPECT_EQ(slice(frame, 7, 9), hex("43 4F 4D 53 4D 53 47 33 31"));  // COMSMSG31
  EXPECT_EQ(slice(frame, 16, 2), hex("FF FF"));                       // permission, radio flag
  EXPECT_EQ(slice(frame, 18, 32), concat({hex("51 68 90 E8 62 53 5F 00"), filled(24)}));  // 全部打开
  EXPECT_EQ(slice(frame, 50, 32), concat({hex("51 68 90 E8 51 73 95 ED"), filled(24)}));        // 全部关闭
  // 6 + 1 + 75 = 82. The 75 bytes of group-1 header before the blocks are the 9-byte name, the two
  // flag bytes and the two 32-byte all-texts.
  const int b = blockAt(1, 6, 0);
  EXPECT_EQ(b, 82);
  // A block holds the on-text in 30 bytes, padded with 0xFF after the default's 10 bytes. Then
  // come +30 and +31, where +31 is the interlock byte, 0xFF for 无. The off-text repeats the same
  // shape from +32.
  EXPECT_EQ(slice(frame, b, 64), concat({kOn1, filled(20), hex("FF FF"), kOff1, filled(20), hex("FF FF")}));
  // The trailer is three fixed bytes followed by the checksum, which the next line checks against
  // sumBefore.
  EXPECT_EQ(slice(frame, 594, 4), hex("FF 0D 0C 7F"));
  EXPECT_EQ(frame.back(), sumBefore(frame));
}

// Group 2 has no flag bytes and no all-texts. With a 7-digit ID packed into 4 bytes, the size is 1
// + 4 + 9 + 512 + 4 = 530, and relay 9's block starts right after the name, at 14.
TEST(RelayCommandFrame, WindowDefaultsGiveTheFrameOfTheirGroup) {
  const Bytes frame = defaultsFrame(2, QStringLiteral("1234567"));
  ASSERT_EQ(frame.size(), 530u);
  EXPECT_EQ(slice(frame, 0, 5), hex("74 12 34 56 7F"));
  EXPECT_EQ(slice(frame, 5, 9), hex("43 4F 4D 53 4D 53 47 33 32"));  // COMSMSG32
  EXPECT_EQ(slice(frame, 14, 64), concat({kOn9, filled(20), hex("FF FF"), kOff9, filled(20), hex("FF FF")}));
  EXPECT_EQ(slice(frame, 526, 4), hex("FF 0D 0C CB"));

  // Two more ID bytes grow the frame by exactly two bytes. The checksum also follows the changed
  // ID bytes.
  EXPECT_EQ(defaultsFrame(2, QStringLiteral("13912345678")).size(), 532u);
  EXPECT_EQ(defaultsFrame(2, QStringLiteral("13912345678")).back(), 0xB4);
}

// For groups 5 to 8 with the same ID, the first 16 bytes differ only in the name's last digit,
// which is the group's ASCII digit.
TEST(RelayCommandFrame, UpperGroupsToOneUnit) {
  struct Case {
    int group;
    std::uint8_t digit;
    std::uint8_t checksum;
  };
  for (const Case& c : {Case{5, 0x35, 0x18}, Case{6, 0x36, 0x1B}, Case{7, 0x37, 0x1E}, Case{8, 0x38, 0x33}}) {
    SCOPED_TRACE(c.group);
    const Bytes frame = defaultsFrame(c.group, QStringLiteral("12345678901"));
    ASSERT_EQ(frame.size(), 532u);
    EXPECT_EQ(slice(frame, 0, 16), concat({hex("76 12 34 56 78 90 1F 43 4F 4D 53 4D 53 47 33"), {c.digit}}));
    EXPECT_EQ(slice(frame, 528, 4), concat({hex("FF 0D 0C"), {c.checksum}}));
  }
  // Relay 41's on-text "打开第41路" at body offsets 9..20; 21..38 stay 0xFF.
  const Bytes frame = defaultsFrame(6, QStringLiteral("12345678901"));
  // 7 is the first byte plus six ID bytes, and 9 skips the name. Relay 41's two-digit number adds
  // one UTF-16 unit compared with relay 9, so its text takes 12 bytes.
  EXPECT_EQ(slice(frame, 7 + 9, 30), concat({hex("62 53 5F 00 7B 2C 00 34 00 31 8D EF"), filled(18)}));
}

// A relay text slot holds at most 15 UTF-16 units, and longer texts are cut. The byte after the
// slot stays 0xFF: +30 for an on-text, +62 for an off-text.
TEST(RelayCommandFrame, TextSlotsAreCutToFifteenUnits) {
  const QString fifteen = QStringLiteral("ABCDEFGHIJKLMNO");
  struct Case {
    QString text;
    Bytes slot;  // the 30 bytes at block +0, then the byte at +30
  };
  Bytes fifteenBytes;
  // Each expected character is written as 0x00 followed by its Latin-1 code.
  for (QChar ch : fifteen) fifteenBytes.insert(fifteenBytes.end(), {0x00, static_cast<std::uint8_t>(ch.unicode())});
  const QString pair = QString::fromUcs4(U"\U0001F600");  // two code units: D8 3D DE 00
  const Case cases[] = {
      {QString(), filled(31)},
      {fifteen, concat({fifteenBytes, filled(1)})},
      {fifteen + QStringLiteral("P"), concat({fifteenBytes, filled(1)})},
      {fifteen + QString(113, QLatin1Char('x')), concat({fifteenBytes, filled(1)})},   // 128 units
      {fifteen + QString(985, QLatin1Char('x')), concat({fifteenBytes, filled(1)})},   // 1000 units
      // The cut would fall inside the pair: the pair is left out whole.
      {fifteen.left(14) + pair, concat({slice(fifteenBytes, 0, 28), filled(3)})},
      {fifteen.left(13) + pair, concat({slice(fifteenBytes, 0, 26), hex("D8 3D DE 00"), filled(1)})},
  };
  // Each case writes the same text into relay 9's on-text and relay 16's off-text. This checks the
  // first and the last slot of the window's block range.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    FieldModel model;
    fillDefaults(2, model);
    model.setText(QStringLiteral("Text1(0)"), c.text);
    model.setText(QStringLiteral("Text1(15)"), c.text);
    // The ID "12" packs into one byte, so c = 1 and the size is 1 + 1 + 9 + 512 + 4 = 527.
    const Bytes frame = buildFromModel(2, QStringLiteral("12"), model);
    ASSERT_EQ(frame.size(), 527u);
    EXPECT_EQ(slice(frame, blockAt(2, 1, 0), 31), c.slot);
    EXPECT_EQ(slice(frame, blockAt(2, 1, 7) + 32, 31), c.slot);   // off-text slot, then +62
    EXPECT_EQ(frame[blockAt(2, 1, 7) + 63], 0xFF);
    // The cut happens only while the frame is built. The model's text is not shortened.
    EXPECT_EQ(model.text(QStringLiteral("Text1(0)")), c.text);     // the box keeps the whole text
  }
}

// Like the relay slots, the 32-byte all-on slot takes at most 15 units. A 40-character text still
// leaves its last two bytes as 0xFF.
TEST(RelayCommandFrame, AllTextSlotsKeepTheirLastTwoBytes) {
  FieldModel model;
  fillDefaults(1, model);
  model.setText(QStringLiteral("Text3"), QString(40, QLatin1Char('A')));
  const Bytes frame = buildFromModel(1, QString(), model);  // c = 0: body from index 1
  Bytes expected;
  for (int i = 0; i < 15; ++i) expected.insert(expected.end(), {0x00, 0x41});
  // 1 + 9 name bytes + 2 flag bytes = 12, which is where the all-on slot starts when there are no
  // ID bytes.
  EXPECT_EQ(slice(frame, 1 + 11, 32), concat({expected, filled(2)}));
}

// An interlock combo is written as its group number into byte +31 of the relay's block, and 无
// becomes 0xFF.
TEST(RelayCommandFrame, InterlockCombos) {
  FieldModel model;
  fillDefaults(2, model);
  model.setText(QStringLiteral("Combo1(3)"), QStringLiteral("5组"));
  model.setText(QStringLiteral("Combo1(7)"), QStringLiteral("39组"));
  const Bytes frame = buildFromModel(2, QStringLiteral("1234567"), model);
  // 5 + 232 = 14 + 3 × 64 + 31. That is block 3, which starts at body offset 14 for a 4-byte ID,
  // plus 31. The text "5组" gives 0x05.
  EXPECT_EQ(frame[5 + 232], 0x05);
  // In block 7, "39组" gives 0x27, which is 39.
  EXPECT_EQ(frame[5 + 40 + 64 * 7], 0x27);
  EXPECT_EQ(frame[5 + 40], 0xFF);  // 无
}

// The permission byte is 0x00 whenever Option10(1) is True and 0xFF otherwise, whatever Option9(1)
// holds. The radio byte is 0x00 only when Check1(0) trims to "1".
TEST(RelayCommandFrame, ControlPermissionAndRadioSocketFlag) {
  struct Case {
    const char* everyone;
    const char* listed;
    const char* check;
    std::uint8_t permission;
    std::uint8_t radio;
  };
  const Case cases[] = {
      {"True", "False", "0", 0xFF, 0xFF}, {"False", "True", "1", 0x00, 0x00},
      {"False", "False", " 1 ", 0xFF, 0x00}, {"True", "True", "2", 0x00, 0xFF},
  };
  for (const Case& c : cases) {
    FieldModel model;
    fillDefaults(1, model);
    model.setValue(QStringLiteral("Option9(1)"), QString::fromLatin1(c.everyone));
    model.setValue(QStringLiteral("Option10(1)"), QString::fromLatin1(c.listed));
    model.setValue(QStringLiteral("Check1(0)"), QString::fromLatin1(c.check));
    const Bytes frame = buildFromModel(1, QStringLiteral("12"), model);
    // With a 1-byte ID the body starts at 2. The two flag bytes follow the 9-byte name, at body +9
    // and +10.
    EXPECT_EQ(frame[2 + 9], c.permission) << c.everyone << c.listed;
    EXPECT_EQ(frame[2 + 10], c.radio) << c.check;
  }
}

// A non-digit in the ID, 31 digits or a group of 9 gives no frame, and a read for group 0 gives no
// request. 30 digits is still accepted.
TEST(RelayCommandFrame, RefusedUnitIdOrGroupGivesNoFrame) {
  FieldModel model;
  fillDefaults(2, model);
  RelayCommandPage page = relayCommandPageFromModel(2, model);
  EXPECT_FALSE(buildRelayCommandFrame(QStringLiteral("12a45"), page));
  EXPECT_FALSE(buildRelayCommandFrame(QString(31, QLatin1Char('1')), page));
  EXPECT_TRUE(buildRelayCommandFrame(QString(30, QLatin1Char('1')), page));
  page.group = 9;
  EXPECT_FALSE(buildRelayCommandFrame(QStringLiteral("12"), page));
  EXPECT_FALSE(buildRelayCommandRead(QStringLiteral("12"), 0));
}

// A read request is the packed ID, a 9-byte name ending in the group digit, then a checksum.
// Leading zeros of the ID are dropped. Raising the digit by one raises the checksum by one, e.g.
// 32 B1 becomes 33 B2.
TEST(RelayCommandRead, PageReadRequests) {
  const Bytes form4 = buildRelayCommandRead(QStringLiteral("123456789"), 2).value();
  EXPECT_EQ(form4, hex("75 12 34 56 78 9F 43 4F 4D 53 4D 53 52 33 32 B1"));
  EXPECT_EQ(buildRelayCommandRead(QStringLiteral("000123456789"), 2).value(), form4);
  EXPECT_EQ(slice(buildRelayCommandRead(QStringLiteral("123456789"), 3).value(), 14, 2), hex("33 B2"));
  EXPECT_EQ(slice(buildRelayCommandRead(QStringLiteral("123456789"), 8).value(), 14, 2), hex("38 B7"));
  EXPECT_EQ(buildRelayCommandRead(QStringLiteral("12345678901"), 6).value(),
            hex("76 12 34 56 78 90 1F 43 4F 4D 53 4D 53 52 33 36 C6"));
  EXPECT_EQ(slice(buildRelayCommandRead(QStringLiteral("12345678901"), 5).value(), 15, 2), hex("35 C5"));
  EXPECT_EQ(slice(buildRelayCommandRead(QStringLiteral("12345678901"), 7).value(), 15, 2), hex("37 C7"));
  EXPECT_EQ(slice(buildRelayCommandRead(QStringLiteral("12345678901"), 8).value(), 15, 2), hex("38 C8"));
  // For group 1 a 0x00 byte follows the digit, which the requests for groups 2 to 8 above do not
  // have.
  EXPECT_EQ(slice(buildRelayCommandRead(QStringLiteral("13912345678"), 1).value(), 7, 10),
            hex("43 4F 4D 53 4D 53 52 33 31 00"));
}

// Every list index is the code of its text, except index 0 (无), whose code is 0xFF.
TEST(InterlockGroup, ListAndCodes) {
  const QStringList& list = interlockGroupTexts();
  ASSERT_EQ(list.size(), 40);
  EXPECT_EQ(list.first(), QStringLiteral("无"));
  EXPECT_EQ(list.last(), QStringLiteral("39组"));
  for (int n = 0; n < list.size(); ++n) {
    EXPECT_EQ(interlockGroupCode(list[n]), n == 0 ? 0xFF : n);
    EXPECT_EQ(interlockGroupText(interlockGroupCode(list[n])), list[n]);  // every list text comes back
  }
  // Text matching is exact. Empty text, out-of-range numbers, a leading zero, surrounding spaces,
  // missing parts and a full-width digit all give 0xFF.
  for (const char* text : {"", "40组", "0组", "01组", " 1组", "1组 ", "1", "组", "１组"}) {
    EXPECT_EQ(interlockGroupCode(QString::fromUtf8(text)), 0xFF) << text;
  }
  // Codes with no list entry, including 0, read back as 无.
  for (int code : {0, 40, 0x80, 0xFF}) EXPECT_EQ(interlockGroupText(code), QStringLiteral("无")) << code;
  EXPECT_EQ(interlockGroupText(1), QStringLiteral("1组"));
  EXPECT_EQ(interlockGroupText(39), QStringLiteral("39组"));
}

// Each put, get or show moves the cursor by one byte. A get past the end still advances the cursor
// and yields 无.
TEST(InterlockGroup, PutGetAndShowMoveTheCursorByOne) {
  FrameBuilder frame;
  // After begin with a 1-byte ID the cursor stands at 2, so the two puts land at bytes 2 and 3.
  ASSERT_TRUE(frame.begin(QStringLiteral("12"), 4));
  putInterlockGroup(frame, QStringLiteral("7组"));
  putInterlockGroup(frame, QStringLiteral("无"));
  EXPECT_EQ(frame.index(), 4);
  EXPECT_EQ(slice(frame.bytes(), 2, 2), hex("07 FF"));

  // Reading this reply gives 39组 for 0x27, 无 for 0x00 and 5组 for 0x05.
  const Bytes reply = hex("27 00 05");
  ReplyReader reader(reply, 0);
  EXPECT_EQ(getInterlockGroup(reader), QStringLiteral("39组"));
  EXPECT_EQ(reader.index(), 1);
  FieldModel model;
  showInterlockGroup(reader, model, QStringLiteral("Combo2(5)"));
  EXPECT_EQ(model.text(QStringLiteral("Combo2(5)")), QStringLiteral("无"));
  showInterlockGroup(reader, model, QStringLiteral("Combo2(6)"));
  EXPECT_EQ(model.text(QStringLiteral("Combo2(6)")), QStringLiteral("5组"));
  EXPECT_EQ(getInterlockGroup(reader), QStringLiteral("无"));  // past the end
  EXPECT_EQ(reader.index(), 4);
}

}  // namespace
