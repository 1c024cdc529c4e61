// The analogue page's check before a write: which boxes would not reach the
// unit as typed, and which box the refusal names.

#include "pages/analog/analog_encodings.h"
#include "pages/analog/analog_page.h"
#include "protocol/decoders.h"
#include "protocol/hex.h"
#include "store/main_window_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// ---- Whatever a unit holds ----------------------------------------------------
// Each field's bytes, in every value of its first two bytes before fillers
// and before other bytes: what a read shows is taken back, and it goes out as
// the unit's own bytes whenever the text shows them all.

using test::hex;

// The nibbles of some bytes, high nibble first.
std::vector<int> nibblesOf(const Bytes& bytes) {
  std::vector<int> nibbles;
  for (std::uint8_t b : bytes) {
    nibbles.push_back(b >> 4);
    nibbles.push_back(b & 0xF);
  }
  return nibbles;
}

// Nothing but 0xF after the first 0xF from nibble `from` on (what a read
// stops at is all there is).
bool onlyFillersAfterTheFirstF(const std::vector<int>& nibbles, std::size_t from) {
  std::size_t i = from;
  while (i < nibbles.size() && nibbles[i] != 0xF) ++i;
  return std::all_of(nibbles.begin() + static_cast<std::ptrdiff_t>(i), nibbles.end(), [](int n) { return n == 0xF; });
}

// Every two-byte head followed by each tail.
template <typename Check>
void forEveryHead(const std::vector<Bytes>& tails, Check check) {
  for (const Bytes& tail : tails) {
    for (int head = 0; head <= 0xFFFF; ++head) {
      Bytes field{static_cast<std::uint8_t>(head >> 8), static_cast<std::uint8_t>(head)};
      field.insert(field.end(), tail.begin(), tail.end());
      check(field);
    }
  }
}

TEST(AnalogPage, EveryNumberAReadShowsIsTakenBack) {
  forEveryHead({hex("FF FF FF FF FF FF"), hex("34 56 78 9A BC DE")},
               [](const Bytes& field) {
                 const QString shown = ReplyReader(field, 0).readNumber8();
                 ASSERT_TRUE(fitsPackedNumber8(shown)) << shown.toStdString();
                 if (onlyFillersAfterTheFirstF(nibblesOf(field), 0)) {
                   const std::optional<Bytes8> sent = encodePackedNumber8(shown);
                   ASSERT_TRUE(sent);
                   EXPECT_EQ(Bytes(sent->begin(), sent->end()), field) << shown.toStdString();
                 }
               });
}

// A decimal shows its unit's bytes all when it is empty from FF FF FF on, or
// starts with a digit or sign (0x0-0x9, 0xB, 0xD) followed by digits and
// points (0xE) up to its end.
bool decimalShowsItsBytes(const Bytes& field) {
  const std::vector<int> n = nibblesOf(field);
  if (field[0] == 0xFF) return std::all_of(field.begin(), field.end(), [](std::uint8_t b) { return b == 0xFF; });
  if (n[0] == 0xA || n[0] == 0xC || n[0] >= 0xE) return false;
  std::size_t i = 1;
  for (; i < n.size() && n[i] != 0xF; ++i)
    if (n[i] >= 0xA && n[i] != 0xE) return false;
  return onlyFillersAfterTheFirstF(n, i);
}

// Every decimal a read shows is taken back but one longer than its field
// without a point in reach: that one would be cut to other digits, which a
// typed number never is. It shows nibbles that no digit, sign or point
// writes (AA AA AA shows "101010101010").
void expectEveryDecimalTakenBack(int width, const std::vector<Bytes>& tails) {
  forEveryHead(tails, [width](const Bytes& field) {
    ReplyReader reader(field, 0);
    const QString shown = width == 6 ? reader.readDecimal3() : reader.readDecimal2();
    const bool shownWhole = decimalShowsItsBytes(field);
    if (!fitsDecimal(shown, width)) {
      EXPECT_TRUE(shown.size() > width && !shown.left(width).contains(u'.')) << shown.toStdString();
      EXPECT_FALSE(shownWhole) << shown.toStdString();
      return;
    }
    if (shownWhole) {
      const Bytes3 sent = packDigitText(shown);
      EXPECT_EQ(Bytes(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(field.size())), field)
          << shown.toStdString();
    }
  });
}

TEST(AnalogPage, EveryDecimalAReadShowsIsTakenBackButAnOverlongOne) {
  expectEveryDecimalTakenBack(4, {Bytes{}});
  expectEveryDecimalTakenBack(6, {hex("FF"), hex("AB")});
  // The refused: nibbles 0xA to 0xD that are no sign show two digits each.
  EXPECT_FALSE(fitsDecimal(ReplyReader(hex("AA AA AA"), 0).readDecimal3(), 6));
  EXPECT_FALSE(fitsDecimal(ReplyReader(hex("1C DD"), 0).readDecimal2(), 4));
}

TEST(AnalogPage, EveryUnitSymbolAReadShowsIsTakenBack) {
  forEveryHead({hex("FF"), hex("41")}, [](const Bytes& field) {
    const QString shown = ReplyReader(field, 0).readAnsi(3);
    ASSERT_TRUE(fitsUnitSymbol(shown)) << test::hexText(field);
    const auto firstFiller = std::find(field.begin(), field.end(), 0xFF);
    if (std::all_of(firstFiller, field.end(), [](std::uint8_t b) { return b == 0xFF; })) {
      const Bytes3 sent = packSymbolText(shown);
      EXPECT_EQ(Bytes(sent.begin(), sent.end()), field);
    }
  });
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
