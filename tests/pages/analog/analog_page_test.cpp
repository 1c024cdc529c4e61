// The analogue page's check before a write: which boxes would not reach the
// unit as typed, and which box the refusal names.

#include "pages/analog/analog_page.h"
#include "store/main_window_fields.h"

#include <gtest/gtest.h>

namespace rtu::analog {
namespace {

// The page as it starts: every field at its default.
void loadDefaults(FieldModel& model) {
  for (const FieldSpec& field : analogPageFields()) model.setValue(field.control, field.defaultValue);
}

TEST(AnalogPage, HasItsStoredFieldsInLoadOrder) {
  const FieldTable fields = analogPageFields();
  ASSERT_EQ(fields.size(), 127u);
  EXPECT_EQ(fields.front().control, "Text22(0)");
  EXPECT_EQ(fields[3].control, "Combo7(0)");
  EXPECT_EQ(fields[30].control, "Text30(0)");
  EXPECT_EQ(fields.back().control, "Text29(8)");
  // Every box the page shows is stored, and every stored field is shown once.
  QStringList shown;
  for (int j = 0; j < kChannels; ++j)
    for (const ChannelRow& row : channelRows(j)) shown << row.control;
  for (int i = 0; i <= 8; ++i) shown << indexed(QStringLiteral("Text29"), i);
  QStringList stored;
  for (const FieldSpec& field : fields) stored << field.control;
  shown.sort();
  stored.sort();
  EXPECT_EQ(shown, stored);
}

TEST(AnalogPage, DecimalBoxesHoldWhatReadsBackAsTyped) {
  struct Case {
    QString text;
    bool decimal3;
    bool decimal2;
  };
  const Case cases[] = {
      {"", true, true},
      {"0", true, true},
      {"5.000", true, true},  // only fraction digits are cut: "5.00" as a Decimal2
      {"-5.5", true, true},
      {"+12", true, true},
      {"100.625", true, true},
      {"123456", true, false},
      {"1234567", false, false},
      {"12345.6", true, false},
      {"-123456", false, false},
      {"-12345", true, false},
      {"1234", true, true},
      {"123.4", true, true},
      {"12345", true, false},
      {"5.", true, true},
      // What a read shows for any nibbles, as long as it reads back so.
      {"+", true, true},      // BF FF FF
      {"-", true, true},
      {"-.5", true, true},    // DE 5F FF
      {"1.2.3", true, true},  // 1E 2E 3F; a Decimal2 sends "1.2."
      {"1..", true, true},
      {"145", true, true},    // E5 FF FF shows so, and goes out as 14 5F FF
      {".5", false, false},   // comes back as "145"
      {"1-2", false, false},  // comes back as "1132"
      {"+-1", false, false},
      {" 12", false, false},
      {"12 ", false, false},
      {"abc", false, false},
      {"１２", false, false},  // full-width digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(fitsDecimal(c.text, 6), c.decimal3);
    EXPECT_EQ(fitsDecimal(c.text, 4), c.decimal2);
  }
}

TEST(AnalogPage, NumberBoxesHoldTheDigitsAReadShowsThatFitTheirSlot) {
  struct Case {
    QString text;
    bool fits;
  };
  const Case cases[] = {
      {"", true},
      {"13912345678", true},
      {"0001234567", true},
      {"1234567890123456", true},
      {"12345678901234567", false},
      {"QQ:1234567890123", true},
      {"QQ：1234567890123", true},
      {"qq:12345", true},
      {"QQ:12345678901234", false},
      {"QQ:", true},
      {"Qq:12345", false},
      {"QQ:12AB", false},
      // What a read shows: the digits 0-9 and A-E, a QQ number with "CC" in
      // place of the prefix, up to the first F.
      {"CC12345", true},
      {"CC12345678901234", true},
      {"CC123456789012345", false},
      {"CC", true},
      {"CC12A", true},
      {"12AB", true},
      {"1234567890ABCDE", true},
      {"1234567890ABCDEF", false},  // an F ends the number when it is read back
      {"cc12345", false},           // comes back in upper case
      {"12ab", false},
      {"+8613912345678", false},
      {"139 1234", false},
  };
  for (const Case& c : cases) EXPECT_EQ(fitsPackedNumber8(c.text), c.fits) << c.text.toStdString();
}

TEST(AnalogPage, UnitSymbolsAreOneByteCharactersInTheirFirstThreeCharacters) {
  EXPECT_TRUE(fitsUnitSymbol(""));
  EXPECT_TRUE(fitsUnitSymbol("V"));
  EXPECT_TRUE(fitsUnitSymbol("m3/h"));
  EXPECT_TRUE(fitsUnitSymbol("kPa℃"));  // the fourth is not sent
  EXPECT_TRUE(fitsUnitSymbol(" % "));
  EXPECT_TRUE(fitsUnitSymbol(QString::fromUtf16(u"°C")));
  EXPECT_TRUE(fitsUnitSymbol(QString::fromUtf16(u"µA")));
  EXPECT_TRUE(fitsUnitSymbol("m\t"));
  EXPECT_TRUE(fitsUnitSymbol(QString(QChar(3))));  // what a read shows for the byte 03
  EXPECT_FALSE(fitsUnitSymbol("℃"));
  EXPECT_FALSE(fitsUnitSymbol("米"));
  EXPECT_FALSE(fitsUnitSymbol(QString::fromUtf16(u"ÿ")));  // its byte FF would end the symbol
}

TEST(AnalogPage, TheRefusalNamesTheFirstBoxThatWouldNotReachTheUnit) {
  struct Case {
    const char* control;
    QString text;
    QString named;  // empty: nothing refused
  };
  const Case cases[] = {
      {"Text24(0)", ".5", "“L1上限报警值”"},
      {"Text23(4)", "1-2", "“L5下限报警值”"},
      {"Text37(7)", "1234567", "“U8上限报警值”"},
      {"Text36(2)", "abc", "“U3下限报警值”"},
      {"Text30(0)", "12345", "“U1传感器输出电压最小值”"},
      {"Text31(3)", "x", "“U4传感器输出电压最大值”"},
      {"Text32(5)", "--1", "“U6传感器最小显示量程”"},
      {"Text33(6)", "5,000", "“U7传感器最大显示量程”"},
      {"Text34(1)", "℃", "“U2显示的单位符号”"},
      {"Text29(0)", "13912345678x", "“上下限超限报警号码”的第1个号码"},
      {"Text29(5)", "12345678901234567", "“上下限超限报警号码”的第6个号码"},
      {"Text29(8)", "abc", "“发送号码”"},
      {"Text29(7)", "一小时", "“间隔……秒，循环测量”"},
      {"Text29(6)", "", "“上下限持续常数”"},
      {"Text29(6)", "2秒", "“上下限持续常数”"},
      // What the page lets through: cut names and texts, empty boxes, numbers out of range.
      {"Text22(0)", "一个很长的很长的油井名字", ""},
      {"Text1(13)", "二十个字的控制指令二十个字的控制指令二十", ""},
      {"Text29(7)", "", ""},
      {"Text29(7)", "99999999", ""},
      {"Text29(6)", "-5", ""},
      {"Text24(0)", "", ""},
      {"Combo9(7)", "随便什么", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " " + c.text.toStdString());
    FieldModel model;
    loadDefaults(model);
    model.setText(QString::fromLatin1(c.control), c.text);
    const std::optional<QString> refusal = analogPageRefusal(model);
    if (c.named.isEmpty()) {
      EXPECT_FALSE(refusal) << refusal.value_or(QString()).toStdString();
    } else {
      ASSERT_TRUE(refusal);
      EXPECT_TRUE(refusal->startsWith(c.named)) << refusal->toStdString();
    }
  }
  // Two bad boxes: the one the page shows first is named.
  FieldModel model;
  loadDefaults(model);
  model.setText("Text29(8)", "x");
  model.setText("Text33(7)", "x");
  EXPECT_TRUE(analogPageRefusal(model)->startsWith("“U8传感器最大显示量程”"));
}

}  // namespace
}  // namespace rtu::analog
