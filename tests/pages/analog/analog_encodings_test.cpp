// The analogue page's field encodings: what each text is sent as and what
// the unit's reply of those bytes shows again.

#include "pages/analog/analog_encodings.h"
#include "protocol/decoders.h"
#include "protocol/hex.h"

#include <gtest/gtest.h>

namespace rtu::analog {
namespace {

using test::hex;
using test::hexText;

// Copies a fixed-size encoding into a Bytes so that hexText can print it as the spaced upper-case
// pairs the tables below are written in.
template <std::size_t N>
std::string hexOf(const std::array<std::uint8_t, N>& bytes) {
  return hexText(Bytes(bytes.begin(), bytes.end()));
}

// Digits pack two to a byte and unused nibbles are F, so "1234567890123" gives 12 34 56 78 90 12
// 3F FF. The read-back stops at the first F nibble, which is why "1234567890ABCDEF" returns only
// "1234567890ABCDE". A "QQ:" or "qq:" prefix, with either colon, becomes the byte CC, while mixed
// case, '+' and spaces are refused.
TEST(AnalogEncodings, PackedNumber8SendsSixteenDigitsAndReadsBackUpToTheFirstF) {
  struct Case {
    QString text;
    std::string bytes;  // empty: cannot be encoded
    QString readBack;
  };
  const Case cases[] = {
      {"1234567890123", "12 34 56 78 90 12 3F FF", "1234567890123"},
      {"QQ:12345", "CC 12 34 5F FF FF FF FF", "CC12345"},
      {"QQ：12345", "CC 12 34 5F FF FF FF FF", "CC12345"},
      {"qq:12345", "CC 12 34 5F FF FF FF FF", "CC12345"},
      {"qq：12345", "CC 12 34 5F FF FF FF FF", "CC12345"},
      {"Qq:12345", "", ""},
      {"0000000000", "00 00 00 00 00 FF FF FF", "0000000000"},
      {"", "FF FF FF FF FF FF FF FF", ""},
      {"12345678901234567890", "12 34 56 78 90 12 34 56", "1234567890123456"},
      {"QQ:12345678901234567890", "CC 12 34 56 78 90 12 3F", "CC1234567890123"},
      {"QQ:", "CC FF FF FF FF FF FF FF", "CC"},
      {"0001234567", "00 01 23 45 67 FF FF FF", "0001234567"},
      {"1234567890ABCDEF", "12 34 56 78 90 AB CD EF", "1234567890ABCDE"},
      {"12ab", "12 AB FF FF FF FF FF FF", "12AB"},
      {"+8613", "", ""},
      {"12 34", "", ""},
      // Characters after the 16th are not sent, whatever they are.
      {"1234567890123456xyz", "12 34 56 78 90 12 34 56", "1234567890123456"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const std::optional<Bytes8> bytes = encodePackedNumber8(c.text);
    // An empty byte string marks an input the encoder must refuse, so there is nothing to read
    // back.
    if (c.bytes.empty()) {
      EXPECT_FALSE(bytes);
      continue;
    }
    ASSERT_TRUE(bytes);
    EXPECT_EQ(hexOf(*bytes), c.bytes);
    // The read-back goes through ReplyReader at offset 0, as if the unit had returned exactly
    // these bytes.
    const Bytes sent(bytes->begin(), bytes->end());
    EXPECT_EQ(ReplyReader(sent, 0).readNumber8(), c.readBack);
  }
}

// Each character gives its low nibble, so '.' gives E, '-' gives D, '+' gives B and a space gives
// 0. Decimal3 keeps six nibbles and Decimal2 four, so "100.625" drops its last 5 in three bytes
// and reads back "100." from two. The table also pins that an E before any digit or a D after one
// reads back as 14 or 13, as ".5" -> "145" and "1-2" -> "1132" show.
TEST(AnalogEncodings, Decimal3AndDecimal2TakeTheLowNibbleOfEachCharacter) {
  struct Case {
    QString text;
    std::string decimal3;
    QString readBack3;
    std::string decimal2;
    QString readBack2;
  };
  const Case cases[] = {
      {"100.625", "10 0E 62", "100.62", "10 0E", "100."},
      {"9999", "99 99 FF", "9999", "99 99", "9999"},
      {"-5.5", "D5 E5 FF", "-5.5", "D5 E5", "-5.5"},
      {"5.000", "5E 00 0F", "5.000", "5E 00", "5.00"},
      {"+12", "B1 2F FF", "+12", "B1 2F", "+12"},
      {".5", "E5 FF FF", "145", "E5 FF", "145"},
      {"1-2", "1D 2F FF", "1132", "1D 2F", "1132"},
      {" 12", "01 2F FF", "012", "01 2F", "012"},
      {"abc", "12 3F FF", "123", "12 3F", "123"},
      {":A/", "A1 FF FF", "101", "A1 FF", "101"},
      {"", "FF FF FF", "", "FF FF", ""},
      {"4.99", "4E 99 FF", "4.99", "4E 99", "4.99"},
      {"1.25", "1E 25 FF", "1.25", "1E 25", "1.25"},
      {"5", "5F FF FF", "5", "5F FF", "5"},
      {"0", "0F FF FF", "0", "0F FF", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // Neither packer returns an optional: every text gives bytes, padded with F nibbles.
    const Bytes3 three = packDigitText(c.text);
    const auto two = packDecimal2(c.text);
    EXPECT_EQ(hexOf(three), c.decimal3);
    EXPECT_EQ(hexOf(two), c.decimal2);
    const Bytes sent3(three.begin(), three.end());
    const Bytes sent2(two.begin(), two.end());
    EXPECT_EQ(ReplyReader(sent3, 0).readDecimal3(), c.readBack3);
    EXPECT_EQ(ReplyReader(sent2, 0).readDecimal2(), c.readBack2);
  }
}

// Only the low byte of each of the first three characters is sent, so "m3/h" loses its h and ℃
// sends 03. On read-back, a low byte FF ends the symbol.
TEST(AnalogEncodings, UnitSymbolIsTheLowByteOfEachOfThreeCharacters) {
  struct Case {
    QString text;
    std::string bytes;
    QString readBack;
  };
  const Case cases[] = {
      {"V", "56 FF FF", "V"},
      {"mA", "6D 41 FF", "mA"},
      {"kPa", "6B 50 61", "kPa"},
      {"m3/h", "6D 33 2F", "m3/"},
      {QString::fromUtf16(u"°C"), "B0 43 FF", QString::fromUtf16(u"°C")},  // a byte from 0x80 up is the character of its code
      {QString::fromUtf16(u"℃"), "03 FF FF", QString(QChar(3))},
      {QString::fromUtf16(u"AÿB"), "41 FF 42", "A"},  // a low byte FF ends the symbol
      {"", "FF FF FF", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const Bytes3 bytes = packSymbolText(c.text);
    EXPECT_EQ(hexOf(bytes), c.bytes);
    const Bytes sent(bytes.begin(), bytes.end());
    EXPECT_EQ(ReplyReader(sent, 0).readAnsi(3), c.readBack);
  }
}

// Only the exact text of the first mode maps to 0x00, and any other text maps to 0xFF, including
// one with a trailing space or a null string. In the other direction, only 0x00 and 0xFF have a
// text.
TEST(AnalogEncodings, ModeCodeComparesTheWholeText) {
  EXPECT_EQ(analogModeCode(QStringLiteral("只控制电器")), 0x00);
  EXPECT_EQ(analogModeCode(QStringLiteral("报警+控制")), 0xFF);
  EXPECT_EQ(analogModeCode(QStringLiteral("只控制电器 ")), 0xFF);
  EXPECT_EQ(analogModeCode(QString()), 0xFF);
  EXPECT_EQ(analogModeText(0x00), QStringLiteral("只控制电器"));
  EXPECT_EQ(analogModeText(0xFF), QStringLiteral("报警+控制"));
  for (int b = 0x01; b <= 0xFE; ++b) EXPECT_FALSE(analogModeText(static_cast<std::uint8_t>(b))) << b;
}

// The same text goes to both encoders. The 24-bit interval is held between 0 and 16777215 (FF FF
// FF), and the hold byte is held to 0..120. The value 2.5 becomes 2 and 3.5 becomes 4, and
// surrounding spaces are ignored. An empty text is FF FF FF as an interval but is refused as a
// hold. "9999999999" is refused by both, though "20000000" is only held to the top of the range.
TEST(AnalogEncodings, IntervalAndHoldAreRoundedAndTakenIntoTheirRange) {
  struct Case {
    QString text;
    std::string interval;  // empty: refused
    int hold;              // -1: refused
  };
  const Case cases[] = {
      {"", "FF FF FF", -1},
      {"3600", "00 0E 10", 120},
      {"0", "00 00 00", 0},
      {"-7", "00 00 00", 0},
      {"20000000", "FF FF FF", 120},
      {"16777215", "FF FF FF", 120},
      {"2.5", "00 00 02", 2},
      {"3.5", "00 00 04", 4},
      {"2", "00 00 02", 2},
      {"121", "00 00 79", 120},
      {"200", "00 00 C8", 120},
      {" 45 ", "00 00 2D", 45},
      {"abc", "", -1},
      {"9999999999", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const std::optional<Bytes3> interval = encodeIntervalSeconds24(c.text);
    if (c.interval.empty()) EXPECT_FALSE(interval);
    else EXPECT_EQ(interval ? hexOf(*interval) : "<refused>", c.interval);
    const std::optional<std::uint8_t> hold = encodeHoldSeconds(c.text);
    // -1 stands for a refused hold, since every accepted hold is a byte from 0 to 255.
    EXPECT_EQ(hold ? int(*hold) : -1, c.hold);
  }
}

}  // namespace
}  // namespace rtu::analog
