/*
 * Tests the ReplyReader field decoders from tables. Each Case pairs a decoder wrapped as a Decode
 * with the hex bytes of one field, the text it must give and how far it must move the cursor.
 * `run` puts two foreign bytes before the field, so a decoder that ignores its start index fails.
 * Beyond the tables, the tests cover back-to-back reads with no repositioning, `hexPair`, and
 * cursors that start outside the datagram.
 */
#include "protocol/decoders.h"

#include "protocol/hex.h"

#include <gtest/gtest.h>

#include <functional>

namespace rtu {
namespace {

using test::hex;

using Decode = std::function<QString(ReplyReader&)>;

// One decoder case; `moved` counts from the field's first byte, not from the start of the buffer.
struct Case {
  const char* name;
  Decode decode;
  std::string bytes;
  QString text;
  int moved;  // how far the cursor moved
};

// The limit is captured in the lambda, so decoders with an argument and without one share the same
// Decode type.
const Decode textSlot(int limit) {
  return [limit](ReplyReader& r) { return r.readTextSlot(limit); };
}
const Decode ansi(int limit) {
  return [limit](ReplyReader& r) { return r.readAnsi(limit); };
}
const Decode packed16 = [](ReplyReader& r) { return r.readPackedNumber16(); };
const Decode number8 = [](ReplyReader& r) { return r.readNumber8(); };
const Decode decimal3 = [](ReplyReader& r) { return r.readDecimal3(); };
const Decode decimal2 = [](ReplyReader& r) { return r.readDecimal2(); };
const Decode timeList = [](ReplyReader& r) { return r.readTimeList(); };

// Builds n filler bytes, each with a leading space so the result can be appended to a hex string;
// ff(2) is " FF FF".
std::string ff(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += " FF";
  return out;
}

// `moved` is `index() - 2` because the AA BB prefix takes buffer places 0 and 1.
void run(const Case& c) {
  // The field sits after two foreign bytes, so the cursor starts at 2.
  const Bytes buffer = hex("AA BB " + c.bytes);
  ReplyReader r(buffer, 2);
  EXPECT_EQ(c.decode(r), c.text) << c.name;
  EXPECT_EQ(r.index() - 2, c.moved) << c.name;
}

// Characters are big-endian byte pairs, and the limit counts characters. A closing FF FF pair is
// consumed, so limit 4 with "00 41 00 42 FF FF" moves 6. FF 00 and 00 00 are ordinary characters.
// Running off the end reads as if FF followed, so "00 41 00 42" still moves 6, while a lone
// trailing byte gives no character. A limit of zero or below reads nothing and does not move.
TEST(Decoders, TextSlot) {
  const Case cases[] = {
      {"limit 4, ended by FF FF", textSlot(4), "00 41 00 42 FF FF", "AB", 6},
      {"limit 2 reached", textSlot(2), "00 41 00 42 00 43", "AB", 4},
      {"FF 00 is a character", textSlot(3), "FF 00 00 41 FF FF", QString(QChar(0xFF00)) + "A", 6},
      {"0000 is a character", textSlot(2), "00 00 00 41", QString(QChar(0)) + "A", 4},
      {"chinese", textSlot(29), "62 A5 8B 66 FF FF", QStringLiteral("报警"), 6},
      {"limit 0", textSlot(0), "00 41 FF FF", "", 0},
      {"negative limit", textSlot(-3), "00 41 FF FF", "", 0},
      {"runs into the end", textSlot(16), "00 41 00 42", "AB", 6},
      {"half a pair at the end", textSlot(16), "00 41 00", "A", 4},
      {"empty datagram rest", textSlot(4), "", "", 2},
  };
  for (const Case& c : cases) run(c);
}

// One byte per character. FF ends the text but is not consumed ("192." moves 4). 00 does not end
// it. The field stops at the real end of the buffer rather than the limit. 0x80 is the euro sign,
// and higher bytes map to the same code point.
TEST(Decoders, AnsiText) {
  const Case cases[] = {
      {"ReadText15 to FF", ansi(15), "31 39 32 2E FF", "192.", 4},
      {"ReadText15 full", ansi(15), "31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36", "123456789012345", 15},
      {"ReadText3", ansi(3), "56 FF 41", "V", 1},
      {"ReadText5 past the end", ansi(5), "36 30", "60", 2},
      {"00 does not end", ansi(3), "41 00 42", QString("A") + QChar(0) + "B", 3},
      {"a byte from 0x81 up is the character of its code", ansi(3), "41 C4 FE", QString("A") + QChar(0xC4) + QChar(0xFE), 3},
      {"0x80 is the euro sign", ansi(3), "80 41", QString(QChar(0x20AC)) + "A", 2},
      {"limit 0", ansi(0), "41", "", 0},
  };
  for (const Case& c : cases) run(c);
}

// packed16 moves the full 16 bytes once it reads anything, even past the end. An all-filler or
// absent field gives "" and moves 0. Its first byte picks a prefix, or none for an unknown type.
// Digits are nibbles, where A to E show as hex letters and F ends. number8 has no type byte and
// moves 8.
TEST(Decoders, PackedNumbers) {
  const Case cases[] = {
      {"plain", packed16, "81 12 34 5F" + ff(12), "12345", 16},
      {"000", packed16, "00 12 34" + ff(13), "0001234", 16},
      {"*+", packed16, "2B 13 8F" + ff(13), "*+138", 16},
      {"+", packed16, "91 86 13" + ff(13), "+8613", 16},
      {"QQ", packed16, "CC 12" + ff(14), "QQ:12", 16},
      {"*", packed16, "2A 12" + ff(14), "*12", 16},
      {"unknown type", packed16, "55 12" + ff(14), "12", 16},
      {"empty", packed16, ff(16), "", 0},
      {"thirty digits", packed16, "81 12 34 56 78 90 12 34 56 78 90 12 34 56 78 90",
       "123456789012345678901234567890", 16},
      {"hex letters", packed16, "81 AB CD" + ff(13), "ABCD", 16},
      {"runs into the end", packed16, "81 12 34", "1234", 16},
      {"past the end", packed16, "", "", 0},
      {"number8 CC", number8, "CC 12 3F FF FF FF FF FF", "CC123", 8},
      {"number8 empty", number8, ff(8), "", 0},
      {"number8 full", number8, "12 34 56 78 90 12 34 56", "1234567890123456", 8},
      {"number8 short", number8, "12", "12", 8},
  };
  for (const Case& c : cases) run(c);
}

// Both decimal readers always move their size (3 or 2), even when empty or cut short. A first
// nibble D gives a minus and B a plus. E after the first place is the point. Otherwise a nibble is
// written as its decimal value, so a first E gives "14" and A gives "10".
TEST(Decoders, Decimals) {
  const Case cases[] = {
      {"100.62", decimal3, "10 0E 62", "100.62", 3},
      {"9999", decimal3, "99 99 FF", "9999", 3},
      {"-12.5", decimal3, "D1 2E 5F", "-12.5", 3},
      {"+1", decimal3, "B1 FF FF", "+1", 3},
      {"first nibble E", decimal3, "E1 FF FF", "141", 3},
      {"nibble A", decimal3, "1A FF FF", "110", 3},
      {"empty", decimal3, ff(3), "", 3},
      {"decimal2", decimal2, "12 3F", "123", 2},
      {"decimal2 empty", decimal2, "FF 12", "", 2},
      {"decimal2 full", decimal2, "12 34", "1234", 2},
      {"past the end", decimal3, "12", "12", 3},
  };
  for (const Case& c : cases) run(c);
}

// Entries are a flag byte, then hour and minute written as hex pairs, each followed by a comma.
// Any flag except 01 adds a D prefix. A 00 or FF flag ends the list without being counted. Reading
// stops after sixteen entries (48 bytes), and a cut entry at the end is dropped, so only whole
// entries count.
TEST(Decoders, TimeList) {
  // Builds sixteen identical three-byte entries; only the first has no leading space.
  const std::string sixteen = [] {
    std::string s;
    for (int i = 0; i < 16; ++i) s += i ? " 01 08 00" : "01 08 00";
    return s;
  }();
  QString sixteenText;
  for (int i = 0; i < 16; ++i) sixteenText += "08:00,";
  const Case cases[] = {
      {"two entries", timeList, "FE 08 00 01 09 30 FF", "D08:00,09:30,", 6},
      {"ends at 00", timeList, "01 09 30 FE 17 45 00", "09:30,D17:45,", 6},
      {"empty", timeList, "00 01 02", "", 0},
      {"FF", timeList, "FF", "", 0},
      {"sixteen, no end mark", timeList, sixteen + " 01 09 00", sixteenText, 48},
      {"any flag but 01 is every day", timeList, "7E 23 59 00", "D23:59,", 3},
      {"cut entry at the end", timeList, "01 08 00 01 09", "08:00,", 3},
  };
  for (const Case& c : cases) run(c);
}

// Index 11 is 3+3+3+2: each decimal advances by its size whether or not it was empty, leaving the
// cursor on 0x77.
TEST(Decoders, ConsecutiveDecimalsAdvanceByTheirSize) {
  // The analogue reply reads runs of Decimal3 and Decimal2 without setting the cursor.
  const Bytes buffer = hex("FF FF FF 12 3F FF FF FF FF 45 6F 77");
  ReplyReader r(buffer, 0);
  EXPECT_EQ(r.readDecimal3(), "");
  EXPECT_EQ(r.readDecimal3(), "123");
  EXPECT_EQ(r.readDecimal3(), "");
  EXPECT_EQ(r.readDecimal2(), "456");
  EXPECT_EQ(r.index(), 11);
  EXPECT_EQ(r.readByte(), 0x77);
}

// Always two upper-case digits, zero-padded.
TEST(Decoders, HexPair) {
  EXPECT_EQ(hexPair(0x08), "08");
  EXPECT_EQ(hexPair(0xAB), "AB");
  EXPECT_EQ(hexPair(0x00), "00");
  EXPECT_EQ(hexPair(0xFF), "FF");
}

// For each start before or past the data, has(1) is false, byteAt gives 0xFF, and every decoder
// returns "".
TEST(Decoders, CursorOutsideTheDatagramReadsNothing) {
  const Bytes buffer = hex("00 41 00 42");
  const Decode decoders[] = {textSlot(8), ansi(8), packed16, number8, decimal3, decimal2, timeList};
  for (int start : {-100, -1, 4, 5, 1000}) {
    EXPECT_FALSE(ReplyReader(buffer, start).has(1));
    EXPECT_EQ(ReplyReader(buffer, 0).byteAt(start), 0xFF);
    for (const Decode& decode : decoders) {
      ReplyReader r(buffer, start);
      EXPECT_EQ(decode(r), "") << start;
    }
  }
}

}  // namespace
}  // namespace rtu
