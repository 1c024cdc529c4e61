/*
 * Checks the four combo code tables and the input-use byte helpers in both directions. encode
 * looks up a combo's text by exact comparison and falls back to a default of its table for any
 * other text. decode names only bytes the table holds and yields an empty result otherwise. A
 * round-trip test ties the two together over every listed entry, and another pins the order in
 * which entries() lists them for the combos.
 */
#include "pages/alarm/alarm_codes.h"

#include <gtest/gtest.h>

namespace rtu::alarm {
namespace {

// One encode case: a table accessor, the combo text and the byte expected for it.
struct EncodeCase {
  const CodeTable& (*table)();
  const char16_t* text;
  std::uint8_t byte;
};

class CodeEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(CodeEncode, ComboTextGivesItsByteOrTheDefault) {
  const EncodeCase& c = GetParam();
  EXPECT_EQ(c.table().encode(QString::fromUtf16(c.text)), c.byte) << QString::fromUtf16(c.text).toStdString();
}

// In these rows relay Jn encodes to 0xFF minus n (J1 0xFE, J5 0xFA, J8 0xF7) and number group n to
// 0xFF minus (n - 1). Unknown text falls back to 0xFF in every table except trigger edge, whose
// fallback is 0x00, the same byte as the entry it lists first.
INSTANTIATE_TEST_SUITE_P(
    AlarmTables, CodeEncode,
    ::testing::Values(
        EncodeCase{armingCode, u"关闭第一路继电器J1", 0xFE}, EncodeCase{armingCode, u"关闭第五路继电器J5", 0xFA},
        EncodeCase{armingCode, u"关闭第八路继电器J8", 0xF7}, EncodeCase{armingCode, u"24小时全天设防", 0xF6},
        // Exact comparison: a trailing blank, a small letter or another form is "any other text".
        EncodeCase{armingCode, u"24小时全天设防 ", 0xFF}, EncodeCase{armingCode, u"关闭第一路继电器j1", 0xFF},
        EncodeCase{armingCode, u"", 0xFF},
        EncodeCase{numberGroupCode, u"第1组报警号码", 0xFF}, EncodeCase{numberGroupCode, u"第2组报警号码", 0xFE},
        EncodeCase{numberGroupCode, u"第5组报警号码", 0xFB}, EncodeCase{numberGroupCode, u"第6组报警号码", 0xFF},
        EncodeCase{triggerEdgeCode, u"上升沿", 0xFF}, EncodeCase{triggerEdgeCode, u"下降沿", 0x00},
        EncodeCase{triggerEdgeCode, u"上升", 0x00},
        EncodeCase{alarmModeCode, u"短信 + 彩信 + 电话", 0xFF}, EncodeCase{alarmModeCode, u"只发短信", 1},
        EncodeCase{alarmModeCode, u"短信 + 彩信", 4}, EncodeCase{alarmModeCode, u"只控制，不报警", 7},
        EncodeCase{alarmModeCode, u"只控制,不报警", 0xFF}, EncodeCase{alarmModeCode, u"短信+彩信", 0xFF}));

// 0xFF reads back as the J8 entry although J8 encodes to 0xF7, while in the other tables 0xFF
// names the entry that encodes to it. Bytes no entry owns, such as 0xF5 or 0x08, give an empty
// result rather than a default name.
TEST(AlarmCodes, ReadBackNamesOnlyTheTablesBytes) {
  EXPECT_EQ(armingCode().decode(0xFF), QStringLiteral("关闭第八路继电器J8"));
  EXPECT_EQ(armingCode().decode(0xF7), QStringLiteral("关闭第八路继电器J8"));
  EXPECT_EQ(armingCode().decode(0xFE), QStringLiteral("关闭第一路继电器J1"));
  EXPECT_EQ(armingCode().decode(0xF6), QStringLiteral("24小时全天设防"));
  EXPECT_FALSE(armingCode().decode(0xF5));
  EXPECT_FALSE(armingCode().decode(0x00));

  EXPECT_EQ(numberGroupCode().decode(0xFF), QStringLiteral("第1组报警号码"));
  EXPECT_EQ(numberGroupCode().decode(0xFB), QStringLiteral("第5组报警号码"));
  EXPECT_FALSE(numberGroupCode().decode(0xFA));

  EXPECT_EQ(triggerEdgeCode().decode(0xFF), QStringLiteral("上升沿"));
  EXPECT_EQ(triggerEdgeCode().decode(0x00), QStringLiteral("下降沿"));
  EXPECT_FALSE(triggerEdgeCode().decode(0x01));

  EXPECT_EQ(alarmModeCode().decode(0xFF), QStringLiteral("短信 + 彩信 + 电话"));
  EXPECT_EQ(alarmModeCode().decode(7), QStringLiteral("只控制，不报警"));
  EXPECT_FALSE(alarmModeCode().decode(0x00));
  EXPECT_FALSE(alarmModeCode().decode(0x08));
}

// For each listed entry, encode then decode must give the same text back, so no two entries of one
// table may share a byte.
TEST(AlarmCodes, EveryListEntryRoundTripsThroughItsByte) {
  for (const CodeTable* table : {&armingCode(), &numberGroupCode(), &triggerEdgeCode(), &alarmModeCode()}) {
    for (const QString& entry : table->entries()) {
      EXPECT_EQ(table->decode(table->encode(entry)), entry) << entry.toStdString();
    }
  }
}

// The arming list starts with J8 and the all-day entry and then runs down to J1, so list position
// does not follow byte order.
TEST(AlarmCodes, ListsInTheOrderTheCombosShowThem) {
  const QStringList arming = armingCode().entries();
  ASSERT_EQ(arming.size(), 9);
  EXPECT_EQ(arming.first(), QStringLiteral("关闭第八路继电器J8"));
  EXPECT_EQ(arming[1], QStringLiteral("24小时全天设防"));
  EXPECT_EQ(arming[2], QStringLiteral("关闭第七路继电器J7"));
  EXPECT_EQ(arming.last(), QStringLiteral("关闭第一路继电器J1"));
  EXPECT_EQ(numberGroupCode().entries().size(), 5);
  EXPECT_EQ(triggerEdgeCode().entries(), (QStringList{QStringLiteral("下降沿"), QStringLiteral("上升沿")}));
  const QStringList modes = alarmModeCode().entries();
  ASSERT_EQ(modes.size(), 8);
  EXPECT_EQ(modes[3], QStringLiteral("只拨打电话"));
  EXPECT_EQ(modes[6], QStringLiteral("彩信 + 电话"));
}

// decodeInputUse returns the two option states as a pair: only 0xFF sets the first, and any other
// byte, 0x7F included, reads as the second option.
TEST(AlarmCodes, InputUse) {
  EXPECT_EQ(encodeInputUse(false), 0xFF);  // Option9(4), or neither option
  EXPECT_EQ(encodeInputUse(true), 0x00);   // Option10(4)
  EXPECT_EQ(decodeInputUse(0xFF), std::make_pair(true, false));
  EXPECT_EQ(decodeInputUse(0x00), std::make_pair(false, true));
  EXPECT_EQ(decodeInputUse(0x7F), std::make_pair(false, true));
}

}  // namespace
}  // namespace rtu::alarm
