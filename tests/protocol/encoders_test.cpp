#include "protocol/decoders.h"
#include "protocol/encoders.h"

#include "protocol/hex.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <utility>
#include <vector>

namespace rtu {
namespace {

using test::hexText;

// The 16 bytes of a PackedNumber16, or "refused".
std::string packed16(const QString& text) {
  Bytes buffer(18, 0xEE);
  if (!encodePackedNumber16(buffer, 1, text)) {
    EXPECT_EQ(buffer, Bytes(18, 0xEE)) << "a refused text writes nothing";
    return "refused";
  }
  EXPECT_EQ(buffer.front(), 0xEE);
  EXPECT_EQ(buffer.back(), 0xEE);
  return hexText(Bytes(buffer.begin() + 1, buffer.end() - 1));
}

// The written bytes of a TimeSlot (up to the first byte left 0xFF), or "refused".
std::string timeList(const QString& text) {
  Bytes buffer(50, 0xFF);
  if (!encodeTimeList(buffer, 1, text)) {
    EXPECT_EQ(buffer, Bytes(50, 0xFF)) << "a refused list writes nothing";
    return "refused";
  }
  const auto end = std::find(buffer.begin() + 1, buffer.end(), 0xFF);
  return hexText(Bytes(buffer.begin() + 1, end));
}

TEST(PackedNumber16, EncodesTypeCodeAndDigits) {
  struct Case {
    QString text;
    std::string bytes;
  };
  const Case cases[] = {
      {"13912345678", "81 13 91 23 45 67 8F FF FF FF FF FF FF FF FF FF"},
      {"+8613912345678", "91 86 13 91 23 45 67 8F FF FF FF FF FF FF FF FF"},
      {"0001234", "00 12 34 FF FF FF FF FF FF FF FF FF FF FF FF FF"},
      {"QQ:12345", "CC 12 34 5F FF FF FF FF FF FF FF FF FF FF FF FF"},
      {QStringLiteral("QQ：12345"), "CC 12 34 5F FF FF FF FF FF FF FF FF FF FF FF FF"},
      {"qq:12345", "CC 12 34 5F FF FF FF FF FF FF FF FF FF FF FF FF"},
      {"*123", "2A 12 3F FF FF FF FF FF FF FF FF FF FF FF FF FF"},
      {"*+123", "2B 12 3F FF FF FF FF FF FF FF FF FF FF FF FF FF"},
      {"0123", "81 01 23 FF FF FF FF FF FF FF FF FF FF FF FF FF"},
      {"0012", "81 00 12 FF FF FF FF FF FF FF FF FF FF FF FF FF"},
      {"", "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"},
      {"000", "00 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"},
      {"+", "91 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"},
      {"12ab", "81 12 AB FF FF FF FF FF FF FF FF FF FF FF FF FF"},  // hex letters keep their nibble
      // Thirty digits fill the field; the 31st and 32nd are dropped.
      {QString(30, u'1'), "81 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11"},
      {QString(30, u'1') + "23", "81 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11"},
      {"+" + QString(31, u'2'), "91 22 22 22 22 22 22 22 22 22 22 22 22 22 22 22"},
      {"000" + QString(29, u'3'), "00 33 33 33 33 33 33 33 33 33 33 33 33 33 33 3F"},
      {"*+" + QString(30, u'4'), "2B 44 44 44 44 44 44 44 44 44 44 44 44 44 44 4F"},
      // Characters beyond the digits the field holds are never looked at.
      {QString(30, u'5') + "x", "81 55 55 55 55 55 55 55 55 55 55 55 55 55 55 55"},
  };
  for (const Case& c : cases) EXPECT_EQ(packed16(c.text), c.bytes) << c.text.toStdString();
}

TEST(PackedNumber16, PrefixesThatMatchNoRuleArePlainNumbers) {
  // "Qq:" is no prefix, so its letters stand in digit places: refused.
  for (const QString& text : {QStringLiteral("Qq:123"), QStringLiteral("qQ:123"), QStringLiteral("QQ123"),
                              QStringLiteral("139 1234 5678"), QStringLiteral("139-1234"), QStringLiteral("++12"),
                              QStringLiteral("12G"), QStringLiteral("电话")}) {
    EXPECT_EQ(packed16(text), "refused") << text.toStdString();
  }
}

TEST(PackedNumber16, ReadBackCheckLooksAtTheDigitPlacesSent) {
  struct Case {
    QString text;
    bool readsBack;
  };
  const Case cases[] = {
      {"", true},
      {"13912345678", true},
      {"000123", true},
      {QStringLiteral("QQ：12345"), true},
      {"qq:1", true},
      {"+86139", true},
      {"*+123", true},
      {"000", true},
      {"12AB", true},         // nibbles 0xA and 0xB, shown so by a read
      {"000ABCDE", true},
      {"*+E", true},
      {"12ab", false},        // the encoder packs it, but it reads back as "12AB"
      {"139F", false},        // an F would end the number on read-back
      {"000F12", false},
      {"+ 86", false},
      {"Qq:123", false},      // no prefix: "Q" stands in a digit place
      {QStringLiteral("１２３"), false},  // full-width digits are no decimal digits here
      // Digit places past the field's length are cut, never looked at.
      {QString(30, u'1') + "x", true},
      {QString(31, u'1') + "x", true},
      {"000" + QString(29, u'2') + "x", true},
      {QString(29, u'1') + "x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(packedNumber16ReadsBack(c.text), c.readsBack) << c.text.toStdString();
}

TEST(PackedNumber16, RefusesAFieldOutsideTheBuffer) {
  Bytes buffer(16, 0xFF);
  EXPECT_TRUE(encodePackedNumber16(buffer, 0, "1"));
  EXPECT_FALSE(encodePackedNumber16(buffer, 1, "1"));
  EXPECT_FALSE(encodePackedNumber16(buffer, -1, "1"));
}

TEST(PackedNumber16, ReadsBackWhatWasWritten) {
  struct Case {
    QString written;
    QString read;
  };
  const Case cases[] = {
      {"13912345678", "13912345678"},
      {"+8613912345678", "+8613912345678"},
      {"0001234", "0001234"},
      {"000" + QString(29, u'7'), "000" + QString(29, u'7')},
      {QStringLiteral("QQ：12345"), "QQ:12345"},
      {"qq:1", "QQ:1"},
      {"*123", "*123"},
      {"*+138", "*+138"},
      {"0012", "0012"},
      {"", ""},
  };
  for (const Case& c : cases) {
    Bytes buffer(16, 0xFF);
    ASSERT_TRUE(encodePackedNumber16(buffer, 0, c.written));
    ReplyReader r(buffer, 0);
    EXPECT_EQ(r.readPackedNumber16(), c.read);
    EXPECT_EQ(r.index(), c.written.isEmpty() ? 0 : 16);
  }
}

// Whatever a unit holds in a number, every type code with every first digit
// byte before fillers, and the type codes of the prefixes before digits and
// an F: what a read shows is taken back, and it goes out as the unit's bytes
// whenever the text shows them all (a type code with a prefix of its own or
// a plain number that does not start "000", no more digits than the field
// sends after that prefix, only fillers after an F).
TEST(PackedNumber16, EveryNumberAReadShowsIsTakenBack) {
  std::vector<int> everyType(0x100);
  std::iota(everyType.begin(), everyType.end(), 0);
  const std::vector<int> prefixTypes{0x00, 0x2A, 0x2B, 0x81, 0x91, 0xCC, 0xFF};
  const std::pair<Bytes, std::vector<int>> tails[] = {
      {Bytes(14, 0xFF), everyType},
      {test::hex("34 56 78 90 12 34 56 78 90 12 34 56 78 9E"), prefixTypes},
      {test::hex("3F FF FF FF FF FF FF FF FF FF FF FF FF FF"), prefixTypes}};
  for (const auto& [tail, types] : tails) {
    QString tailDigits;
    for (std::uint8_t b : tail) tailDigits += hexPair(b);
    for (int type : types) {
      for (int first = 0; first <= 0xFF; ++first) {
        Bytes field(16);
        field[0] = static_cast<std::uint8_t>(type);
        field[1] = static_cast<std::uint8_t>(first);
        std::copy(tail.begin(), tail.end(), field.begin() + 2);
        const QString shown = ReplyReader(field, 0).readPackedNumber16();
        ASSERT_TRUE(packedNumber16ReadsBack(shown)) << shown.toStdString();

        const QString digits = hexPair(static_cast<std::uint8_t>(first)) + tailDigits;
        const qsizetype f = digits.indexOf(u'F');
        const bool fillersOnly = f < 0 || digits.count(u'F') == digits.size() - f;
        const qsizetype shownDigits = f < 0 ? digits.size() : f;
        bool whole = false;
        switch (type) {
          case 0xFF: whole = digits.count(u'F') == digits.size(); break;
          case 0x00: case 0xCC: case 0x2B: whole = fillersOnly && shownDigits <= 29; break;
          case 0x91: case 0x2A: whole = fillersOnly; break;
          case 0x81: whole = fillersOnly && shownDigits > 0 && !digits.startsWith(QLatin1String("000")); break;
          default: break;
        }
        if (!whole) continue;
        Bytes sent(16, 0xEE);
        ASSERT_TRUE(encodePackedNumber16(sent, 0, shown));
        EXPECT_EQ(sent, field) << shown.toStdString();
      }
    }
  }
}

TEST(TimeList, EncodesEntriesWithinItsLimitAsWritten) {
  struct Case {
    QString text;
    std::string bytes;
  };
  const Case cases[] = {
      {QStringLiteral("D8：00，9：00，10：00，D22：00，23：00"), "FE 08 00 01 09 00 01 10 00 FE 22 00 01 23 00"},
      {"08:30", "01 08 30"},
      {"8:30", "01 08 30"},
      {"d12:05,7:45", "FE 12 05 01 07 45"},
      {"D08:00,09:00,", "FE 08 00 01 09 00"},  // as a read prints it
      {"12:30,", "01 12 30"},
      {QStringLiteral("12:30，"), "01 12 30"},
      {"", ""},
      {"25:99", "01 25 99"},                   // no range test
      {QStringLiteral("1A:2b,A:00,dc：0F"), "01 1A 2B 01 0A 00 FE 0C 0F"},  // hexadecimal letters as nibbles
      {"12h30", "01 12 30"},                   // after a two-digit hour any character stands for the colon
      {"12,30", "01 12 30"},
      {QStringLiteral("D08：30"), "FE 08 30"},
      {QStringLiteral("D8:00，d9：15"), "FE 08 00 FE 09 15"},
      // The list's own ends: what stands before is written.
      {"8:00,9:0", "01 08 00"},             // a remainder of one to three characters
      {"D8:00,9", "FE 08 00"},
      {"abc", ""},
      {"8:5", ""},
      {"8:00;9:00", ""},                    // no separator within seven characters
      {"8:00,D08:30:00,9:00", "01 08 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_TRUE(timeListWithinLimit(c.text));
    EXPECT_EQ(timeList(c.text), c.bytes);
  }
}

TEST(TimeList, StopsAfterSixteenEntries) {
  QString sixteen;
  std::string expected;
  for (int h = 0; h < 16; ++h) {
    sixteen += QStringLiteral("%1:%2,").arg(h).arg(h + 10);
    expected += (h ? " 01 " : "01 ") + hexText({static_cast<std::uint8_t>(h / 10 * 16 + h % 10)}) + " " +
                hexText({static_cast<std::uint8_t>((h + 10) / 10 * 16 + (h + 10) % 10)});
  }
  EXPECT_EQ(timeList(sixteen), expected);
  EXPECT_EQ(timeList(sixteen + "23:59"), expected);
  EXPECT_EQ(timeList(sixteen + "x!:?y"), expected);  // a 17th entry is never read, however malformed
  EXPECT_TRUE(timeListWithinLimit(sixteen + "x!:?y"));
}

TEST(TimeList, RefusesTextBeyondItsLimitWhole) {
  const QString beyond[] = {
      // Another character where a digit belongs.
      "8.30", "8h30", QStringLiteral("8：3O"), "08:30,9:x0", QStringLiteral("８:00"), "d:00",
      // Blanks.
      " 8:30", "8:30 ", "8:00, 9:00",
      // An empty entry.
      "8:00,,9:00", ",8:00", ",", "8:00,,",
      // No separator between hour and minute, a one-digit hour with another separator.
      "0830", "D830", "8,30", "8-30", "8:000", "8:00D",
      // A minute of one digit, wherever it stands.
      "12:5", "12:5,13:00", "D8:0", "D8:0,9:00", "8:00,12:5",
  };
  for (const QString& text : beyond) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_FALSE(timeListWithinLimit(text));
    EXPECT_EQ(timeList(text), "refused");
  }
}

TEST(TimeList, LeavesBytesOfEntriesNotWritten) {
  Bytes buffer(48, 0x55);
  ASSERT_TRUE(encodeTimeList(buffer, 0, "D8:00"));
  EXPECT_EQ(hexText(Bytes(buffer.begin(), buffer.begin() + 4)), "FE 08 00 55");
  EXPECT_FALSE(encodeTimeList(buffer, 46, "8:00"));  // the entry would run past the buffer
}

TEST(TimeList, ReadsBackInItsOwnForm) {
  Bytes buffer(48, 0xFF);
  ASSERT_TRUE(encodeTimeList(buffer, 0, QStringLiteral("D8：00，9：00")));
  ReplyReader r(buffer, 0);
  EXPECT_EQ(r.readTimeList(), "D08:00,09:00,");
  EXPECT_EQ(r.index(), 6);
}

// Whatever a unit holds in a time list, what a read shows is taken back; an
// entry goes out as the unit's bytes when its flag is one the encoder writes
// (0x01 once, 0xFE every day; any other flag reads as every day) and, once,
// its hour is not 0xD0 to 0xDF: 01 D0 00 reads "D0:00,", the every-day 0:00.
TEST(TimeList, EveryListAReadShowsIsTakenBack) {
  const auto takenBack = [](const Bytes& slot, bool sameBytes) {
    const QString shown = ReplyReader(slot, 0).readTimeList();
    Bytes sent(slot.size(), 0xFF);
    ASSERT_TRUE(encodeTimeList(sent, 0, shown)) << shown.toStdString();
    if (sameBytes) {
      EXPECT_EQ(sent, slot) << shown.toStdString();
    }
  };
  for (int flag = 0; flag <= 0xFF; ++flag)
    takenBack({static_cast<std::uint8_t>(flag), 0x08, 0x30, 0x01, 0x09, 0x00, 0xFF}, flag == 0x01 || flag == 0xFE);
  for (int time = 0; time <= 0xFFFF; ++time)
    takenBack({0x01, static_cast<std::uint8_t>(time >> 8), static_cast<std::uint8_t>(time), 0xFF}, time >> 12 != 0xD);
}

TEST(RoundedWholeNumber, FollowsTheNumberRule) {
  struct Case {
    QString text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"7", 7},
      {" 7 ", 7},
      {"\t7\t", 7},
      {"007", 7},
      {"+12", 12},
      {"-5", -5},
      {"0.5", 0},
      {"1.5", 2},
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {"2.50001", 3},
      {"2.49999", 2},
      {"2.500", 2},
      {".5", 0},
      {".6", 1},
      {"5.", 5},
      {"-.5", 0},
      {"65531", 65531},
      {"2147483647", 2147483647},
      {"2147483647.4", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"-2147483648.5", std::numeric_limits<std::int32_t>::min()},  // a half to the even neighbour
      {"0000000000000000000000012", 12},
      // Not numbers, or out of range.
      {"2147483647.5", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1 2", std::nullopt},
      {"1,5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"abc", std::nullopt},
      {"12a", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"+-1", std::nullopt},
      {"- 1", std::nullopt},
      {QStringLiteral("１２"), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(roundedWholeNumber(c.text), c.value) << c.text.toStdString();
}

}  // namespace
}  // namespace rtu
