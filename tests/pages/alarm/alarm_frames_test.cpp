/*
 * Checks the byte layout of the three outgoing alarm frames against hand-written hex. These are
 * the content frame that writes one group's eight input records, the sensor pairing frame and the
 * content read request. Each frame starts with the packed unit id and fixed bytes; content frames
 * then carry eight records of kRecordSize bytes followed by a short tail. Field values come from a
 * FieldModel filled with the page or window defaults or set per test, so the tests also cover how
 * combo text and free text become record bytes.
 */
#include "pages/alarm/alarm_codes.h"
#include "pages/alarm/alarm_frames.h"
#include "pages/alarm/alarm_pages.h"
#include "pages/alarm/alarm_record.h"
#include "pages/alarm/alarm_test_support.h"

#include <gtest/gtest.h>

namespace rtu::alarm {
namespace {

using test::hex;
using test::slice;

// The record bytes a default input sends: 00, the four codes, the default
// message of 15 characters ("NN路报警传感器报警，请查看！"), 0xFF after it.
Bytes defaultRecord(const std::string& codesAndNumber) {
  // The argument supplies the leading 00, the four code bytes and the message's first two
  // characters. The fixed rest of the default message follows, and 0xFF padding fills the record
  // out to kRecordSize.
  Bytes record = hex(codesAndNumber + " 8D EF 62 A5 8B 66 4F 20 61 1F 56 68 62 A5 8B 66 FF 0C 8B F7 67 E5 77 0B FF 01");
  record.resize(kRecordSize, 0xFF);
  return record;
}

// Each case gives the expected total size, the exact head, the first record's opening bytes and
// the exact tail; records 1 to 7 are only checked at their fixed positions.
struct DefaultFrameCase {
  const char* name;
  int group;
  const char* unitId;
  std::size_t size;
  const char* head;
  const char* record0;
  const char* tail;
};

class DefaultFrame : public ::testing::TestWithParam<DefaultFrameCase> {};

TEST_P(DefaultFrame, FirstLoadValuesGoOutByteForByte) {
  const DefaultFrameCase& c = GetParam();
  FieldModel model;
  if (c.group == 1)
    test::loadMainPageDefaults(model);
  else
    test::loadDefaults(alarmWindowSpec(c.group).loadFields, model);

  const auto frame = buildAlarmContentFrame(QString::fromLatin1(c.unitId), c.group, model);
  ASSERT_TRUE(frame);
  // Sizes follow from the head: an 8-digit unit id gives a 14-byte head, so group 1 comes to 14 +
  // 8 × 112 + 4 = 914, its tail holding one extra input-use byte, while a 9-digit id gives 15 +
  // 896 + 3 = 914 for a window.
  ASSERT_EQ(frame->size(), c.size);
  const Bytes head = hex(c.head);
  EXPECT_EQ(slice(*frame, 0, head.size()), head);
  EXPECT_EQ(slice(*frame, head.size(), kRecordSize), defaultRecord(c.record0));
  const Bytes tail = hex(c.tail);
  EXPECT_EQ(slice(*frame, frame->size() - tail.size(), tail.size()), tail);

  // Every record keeps 00 at +0 and FF at +63; the windows send FF at +3.
  for (int k = 0; k < kInputsPerGroup; ++k) {
    // Record k begins right after the head, so with a 14-byte head record 2 starts at 14 + 2 × 112
    // = 238.
    const std::size_t r = head.size() + static_cast<std::size_t>(k * kRecordSize);
    EXPECT_EQ((*frame)[r], 0x00);
    EXPECT_EQ((*frame)[r + kTriggerEdgeOffset], c.group == 1 ? 0x00 : 0xFF);
    EXPECT_EQ((*frame)[r + 63], 0xFF);
  }
}

// The head's first byte is 0x70 plus the number of packed id bytes, two digits per byte with an
// odd count padded by F: 8 digits give 0x74, 9 give 0x75 and 16 give 0x78.
INSTANTIATE_TEST_SUITE_P(
    Examples, DefaultFrame,
    ::testing::Values(
        DefaultFrameCase{"MainPageFirstStart", 1, "12345678", 914, "74 12 34 56 78 43 4F 4D 53 4D 53 47 38 31",
                         "00 F6 FF 00 FF 00 30 00 31", "FF 0D 0C 1E"},
        DefaultFrameCase{"Form25Defaults", 2, "123456789", 914, "75 12 34 56 78 9F 43 4F 4D 53 4D 53 47 38 32",
                         "00 F6 FF FF FF 00 30 00 39", "0D 0C B9"},
        DefaultFrameCase{"Form28Defaults", 5, "1234567890123456", 917,
                         "78 12 34 56 78 90 12 34 56 43 4F 4D 53 4D 53 47 38 35", "00 F6 FF FF FF 00 33 00 33",
                         "0D 0C 6A"}),
    [](const auto& info) { return std::string(info.param.name); });

// Group 8 has no input-use byte, so with an 8-digit id the end marker sits at 14 + 896 = 910 and
// the group digit at 13. On the main page byte 910 holds the input-use code instead, 0xFF when
// neither option is set.
TEST(AlarmContentFrame, LengthsAndEndOfData) {
  FieldModel model;
  test::loadDefaults(alarmWindowSpec(8).loadFields, model);
  const auto window = buildAlarmContentFrame(QStringLiteral("12345678"), 8, model);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->size(), 913u);
  EXPECT_EQ((*window)[4 + 1 + 905], 0x0D);  // no InputUseCode: the EndMarker follows the records
  EXPECT_EQ((*window)[4 + 1 + 8], '8');

  FieldModel main;
  test::loadMainPageDefaults(main);
  main.setOption(inputUseSensorsControl(), false);
  main.setOption(inputUseButtonsControl(), true);
  const auto page = buildAlarmContentFrame(QStringLiteral("12345678"), 1, main);
  ASSERT_TRUE(page);
  EXPECT_EQ((*page)[4 + 906], 0x00);  // InputUseCode of Option10(4)

  main.setOption(inputUseButtonsControl(), false);  // neither option set
  EXPECT_EQ((*buildAlarmContentFrame(QStringLiteral("12345678"), 1, main))[4 + 906], 0xFF);
}

// A unit id with a non-digit, or one of 31 digits, and groups outside 1 to 8 give an empty result
// instead of a frame.
TEST(AlarmContentFrame, RefusedUnitIdOrGroupGivesNoFrame) {
  FieldModel model;
  EXPECT_FALSE(buildAlarmContentFrame(QStringLiteral("12a4"), 2, model));
  EXPECT_FALSE(buildAlarmContentFrame(QString(31, QLatin1Char('1')), 2, model));
  EXPECT_FALSE(buildAlarmContentFrame(QStringLiteral("123"), 0, model));
  EXPECT_FALSE(buildAlarmContentFrame(QStringLiteral("123"), 9, model));
}

// On the main page the trigger-edge combos are not numbered in input order: input 1 reads
// Combo4(8), input 3 Combo4(0) and input 8 Combo4(5). The 12-byte head of unit 123 places input
// k's byte at 12 + 112k + kTriggerEdgeOffset.
TEST(AlarmContentFrame, GroupOneTriggerEdgeOfEachInputComesFromItsCombo) {
  FieldModel main;
  test::loadMainPageDefaults(main);
  main.setText(QStringLiteral("Combo4(8)"), QStringLiteral("上升沿"));  // input 1
  main.setText(QStringLiteral("Combo4(0)"), QStringLiteral("上升沿"));  // input 3
  main.setText(QStringLiteral("Combo4(5)"), QStringLiteral("上升沿"));  // input 8
  const auto frame = buildAlarmContentFrame(QStringLiteral("123"), 1, main);
  ASSERT_TRUE(frame);
  for (int k = 0; k < kInputsPerGroup; ++k) {
    const std::uint8_t expected = (k == 0 || k == 2 || k == 7) ? 0xFF : 0x00;
    EXPECT_EQ((*frame)[2 + 10 + k * kRecordSize + kTriggerEdgeOffset], expected) << "input " << k + 1;
  }
}

// Text slots, in the window of group 2 (unit "123", c = 2): record k at 12 + 112k.
class TextSlot : public ::testing::Test {
 protected:
  // Builds the group 2 frame for unit 123 from the fixture model; on refusal it returns an empty
  // frame, so the slice helpers still run and the comparison fails.
  Bytes send() {
    const auto frame = buildAlarmContentFrame(QStringLiteral("123"), 2, model);
    EXPECT_TRUE(frame);
    return frame ? *frame : Bytes();
  }
  // Takes one byte beyond the message slot so that the byte at +63 is checked to stay 0xFF.
  static Bytes message(const Bytes& frame) { return slice(frame, 12 + kMessageOffset, kMessageSlotBytes + 1); }
  static Bytes appliances(const Bytes& frame) { return slice(frame, 12 + kApplianceOffset, kApplianceSlotBytes); }
  // Builds the expected slot bytes: each UTF-16 unit high byte first, then 0xFF padding to the
  // slot size; resize would also truncate, though callers pass texts already cut.
  static Bytes ucs(const QString& text, std::size_t slot) {
    Bytes out;
    for (QChar ch : text) {
      out.push_back(static_cast<std::uint8_t>(ch.unicode() >> 8));
      out.push_back(static_cast<std::uint8_t>(ch.unicode() & 0xFF));
    }
    out.resize(slot, 0xFF);
    return out;
  }
  FieldModel model;
};

// Lengths either side of the limits, 128 and beyond included, show the cut depends on
// kMessageChars and kApplianceChars alone, while the model keeps the full text.
TEST_F(TextSlot, LongTextsAreCutToTheSlotWhateverTheirLength) {
  for (int length : {29, 30, 40, 127, 128, 300}) {
    QString text;
    for (int i = 0; i < length; ++i) text += QChar(0x4E00 + i);
    model.setText(QStringLiteral("Text1(0)"), text);
    model.setText(QStringLiteral("Text2(0)"), text);
    const Bytes frame = send();
    ASSERT_EQ(frame.size(), 2u + 909u);
    EXPECT_EQ(message(frame), ucs(text.left(kMessageChars), kMessageSlotBytes + 1)) << length;  // +63 stays FF
    EXPECT_EQ(appliances(frame), ucs(text.left(kApplianceChars), kApplianceSlotBytes)) << length;
    EXPECT_EQ(model.text(QStringLiteral("Text1(0)")), text);  // the box keeps the whole text
  }
}

TEST_F(TextSlot, EmptyTextLeavesTheSlotBlank) {
  model.setText(QStringLiteral("Text1(0)"), QString());
  EXPECT_EQ(message(send()), Bytes(kMessageSlotBytes + 1, 0xFF));
}

// The limit counts UTF-16 units: 28 letters plus a two-unit emoji would need 30, so the whole
// emoji is dropped, while 27 letters plus the emoji fill 29 units and go out complete.
TEST_F(TextSlot, SurrogatePairIsNeverSplitAtTheCut) {
  const QString astral = QString::fromUcs4(U"\U0001F600");
  model.setText(QStringLiteral("Text1(0)"), QString(28, QLatin1Char('a')) + astral);
  EXPECT_EQ(message(send()), ucs(QString(28, QLatin1Char('a')), kMessageSlotBytes + 1));
  model.setText(QStringLiteral("Text1(0)"), QString(27, QLatin1Char('a')) + astral);
  EXPECT_EQ(message(send()), ucs(QString(27, QLatin1Char('a')) + astral, kMessageSlotBytes + 1));
}

// Lone LF and lone CR are both widened to CR LF before the cut, so the cut can end on the CR: 28
// letters plus CR fill 29 units, and the LF and b are dropped.
TEST_F(TextSlot, EveryLineBreakGoesOutAsCrLf) {
  const Bytes expected = ucs(QStringLiteral("a\r\nb"), kMessageSlotBytes + 1);
  for (const QString& text : {QStringLiteral("a\r\nb"), QStringLiteral("a\nb"), QStringLiteral("a\rb")}) {
    model.setText(QStringLiteral("Text1(0)"), text);
    EXPECT_EQ(message(send()), expected);
  }
  // A break counts two characters toward the limit.
  model.setText(QStringLiteral("Text1(0)"), QString(28, QLatin1Char('a')) + QStringLiteral("\nb"));
  EXPECT_EQ(message(send()), ucs(QString(28, QLatin1Char('a')) + QLatin1Char('\r'), kMessageSlotBytes + 1));
}

// Pairing codes are the input number, and deletion adds 128 (9 to 0x89, 40 to 0xA8). An empty unit
// id is allowed here and gives the bare 0x70 head.
TEST(SensorPairingFrame, Examples) {
  struct Case {
    const char* unitId;
    std::uint8_t code;
    const char* bytes;
  };
  const Case cases[] = {
      {"13912345678", pairSensorCode(3), "76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 47 58 03 0D 0C 05"},
      {"", kDeleteRemoteControlsCode, "70 43 4F 4D 53 4D 53 47 58 FF 0D 0C F9"},
      {"123456789", pairSensorCode(9), "75 12 34 56 78 9F 43 4F 4D 53 4D 53 47 58 09 0D 0C BB"},
      {"123456789", deleteSensorCode(9), "75 12 34 56 78 9F 43 4F 4D 53 4D 53 47 58 89 0D 0C 3B"},
      {"123", pairSensorCode(33), "72 12 3F 43 4F 4D 53 4D 53 47 58 21 0D 0C 6E"},
      {"123", deleteSensorCode(40), "72 12 3F 43 4F 4D 53 4D 53 47 58 A8 0D 0C F5"},
      {"", pairSensorCode(33), "70 43 4F 4D 53 4D 53 47 58 21 0D 0C 1B"},
  };
  for (const Case& c : cases) {
    const auto frame = buildSensorPairingFrame(QString::fromLatin1(c.unitId), c.code);
    ASSERT_TRUE(frame) << c.unitId;
    EXPECT_EQ(*frame, hex(c.bytes)) << c.bytes;
  }
  EXPECT_EQ(deleteSensorCode(64), 0xC0);
  EXPECT_EQ(deleteSensorCode(8), 0x88);
}

// In these read requests the last byte rises by one with the group digit and wraps from FF to 00
// between groups 7 and 8.
TEST(AlarmContentRead, Examples) {
  EXPECT_EQ(*buildAlarmContentRead(QStringLiteral("123456789"), 2),
            hex("75 12 34 56 78 9F 43 4F 4D 53 4D 53 52 38 32 B6"));
  EXPECT_EQ(buildAlarmContentRead(QStringLiteral("123456789"), 8)->back(), 0xBC);
  EXPECT_EQ(*buildAlarmContentRead(QStringLiteral("1234567890123"), 5),
            hex("77 12 34 56 78 90 12 3F 43 4F 4D 53 4D 53 52 38 35 FD"));
  const char* ends[] = {"36 FE", "37 FF", "38 00"};
  for (int group = 6; group <= 8; ++group) {
    const Bytes frame = *buildAlarmContentRead(QStringLiteral("1234567890123"), group);
    EXPECT_EQ(slice(frame, frame.size() - 2, 2), hex(ends[group - 6]));
  }
  EXPECT_EQ(*buildAlarmContentRead(QStringLiteral("123"), 1), hex("72 12 3F 43 4F 4D 53 4D 53 52 38 31 50"));
}

}  // namespace
}  // namespace rtu::alarm
