/*
 * Tests for how a network ID is packed into a frame head and for the FrameBuilder that writes
 * frames. A builder is used in order: begin or beginDataCommand sizes a buffer to the head plus a
 * body filled with 0xFF; the put and skip calls write at a moving index; closeAtIndex ends the
 * frame with a checksum, and frame() then yields the bytes. A refused begin or any write outside
 * the buffer marks the builder failed, and frame() stays empty. The login, keep-alive, text,
 * page-read and version builders are checked against whole worked frames.
 */
#include "protocol/frame.h"

#include "protocol/decoders.h"
#include "protocol/hex.h"

#include <gtest/gtest.h>

namespace rtu {
namespace {

using test::hex;
using test::hexText;

// Eleven digits pack into six bytes, the last ending in an F nibble.
const QString kUnit = QStringLiteral("13912345678");
// Thirteen digits pack into seven bytes ending 3F, which gives the login head its 07.
const QString kSoftware = QStringLiteral("1234567890123");

// A missing frame prints as "refused", so each case compares a single string.
std::string frameText(const std::optional<Bytes>& frame) { return frame ? hexText(*frame) : "refused"; }

// " FF" n times
std::string ff(int n) {
  // Each byte brings its own leading space, so the result follows other hex text directly, as in
  // "03 12 34 5F" + ff(10).
  std::string out;
  for (int i = 0; i < n; ++i) out += " FF";
  return out;
}

TEST(NetworkId, AcceptsDigitsWithinTheFormat) {
  struct Case {
    QString id;
    bool valid;
  };
  // Up to 30 decimal digits, or "000" followed by up to 29 more, are accepted. An F, blanks,
  // signs, letters and full-width digits are refused.
  const Case cases[] = {
      {"", true},
      {"13912345678", true},
      {QString(30, u'9'), true},
      {QString(31, u'9'), false},
      {"000" + QString(29, u'9'), true},
      {"000" + QString(30, u'9'), false},
      {"00" + QString(29, u'9'), false},
      {"12a4", false},
      {"1234 ", false},
      {" 1234", false},
      {"12F4", false},
      {QStringLiteral("１２"), false},  // full-width digits
      {"-12", false},
  };
  // The check and the packer must agree on every case.
  for (const Case& c : cases) {
    EXPECT_EQ(isValidNetworkId(c.id), c.valid) << c.id.toStdString();
    EXPECT_EQ(packNetworkId(c.id).has_value(), c.valid) << c.id.toStdString();
  }
}

TEST(NetworkId, PacksTwoDigitsPerByte) {
  struct Case {
    QString id;
    std::string packed;
  };
  // Digits pack two to a byte, and an odd count is padded with an F nibble. A leading "000" is
  // dropped first, so "0000" leaves "0" and packs to 0F. "0012345" has only two zeros, so they
  // stay.
  const Case cases[] = {
      {"13912345678", "13 91 23 45 67 8F"},
      {"123456789012", "12 34 56 78 90 12"},
      {"0001234", "12 34"},
      {"0012345", "00 12 34 5F"},
      {"000", ""},
      {"", ""},
      {"00012", "12"},
      {"0000", "0F"},
      {"123", "12 3F"},
      {QString(30, u'9'), hexText(Bytes(15, 0x99))},
      {"000" + QString(29, u'1'), hexText(Bytes(14, 0x11)) + " 1F"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frameText(packNetworkId(c.id)), c.packed) << c.id.toStdString();
  }
}

TEST(BeginFrame, SizesTheBufferAndWritesTheHead) {
  struct Case {
    QString id;
    int bodyLength;
    std::string bytes;
    int index;
    int lastIndex;
  };
  // The head byte counts the packed bytes, the packed ID follows, and then bodyLength bytes of FF.
  // For 11 digits that is 1 + 6 + 10 = 17 bytes, with index 7 and lastIndex 16.
  const Case cases[] = {
      {"13912345678", 10, "06 13 91 23 45 67 8F" + ff(10), 7, 16},
      {"12345", 10, "03 12 34 5F" + ff(10), 4, 13},
      {"123456789012", 1, "06 12 34 56 78 90 12 FF", 7, 7},
      {"0001234", 3, "02 12 34 FF FF FF", 3, 5},
      {"000", 2, "00 FF FF", 1, 2},
      {"", 2, "00 FF FF", 1, 2},
  };
  for (const Case& c : cases) {
    FrameBuilder f;
    ASSERT_TRUE(f.begin(c.id, c.bodyLength)) << c.id.toStdString();
    EXPECT_EQ(hexText(f.bytes()), c.bytes);
    EXPECT_EQ(f.index(), c.index);
    EXPECT_EQ(f.lastIndex(), c.lastIndex);
  }
}

TEST(BeginFrame, RefusesAnInvalidIdAndLeavesNoFrame) {
  FrameBuilder f;
  ASSERT_TRUE(f.begin(kUnit, 10));
  // A failed begin also clears a builder that held a frame.
  EXPECT_FALSE(f.begin("12x", 10));
  EXPECT_TRUE(f.bytes().empty());
  EXPECT_TRUE(f.failed());
  // Calls made after a failed begin still leave frame() empty.
  f.addKind(kDataCommandKind);
  f.putTag('R', '5', '1');
  f.closeAtIndex();
  EXPECT_FALSE(f.frame().has_value());
  // begin keeps returning false here for a zero or negative body length and for a 31-digit ID.
  EXPECT_FALSE(f.begin(kUnit, 0));
  EXPECT_FALSE(f.begin(kUnit, -5));
  EXPECT_FALSE(f.begin(QString(31, u'1'), 4));
}

TEST(Frames, WorkedExamples) {
  // For text and data frames the head byte adds a kind to the packed length: 0x46 = 0x40 + 6, 0x76
  // = 0x70 + 6, and 0x72 for the two bytes of "123".
  EXPECT_EQ(frameText(buildLoginFrame(kSoftware)), "07 12 34 56 78 90 12 3F 00 FF EE E9");
  EXPECT_EQ(frameText(buildKeepAliveFrame(kSoftware)), "00 12 34 56 78 90 12 3F");
  EXPECT_EQ(frameText(buildTextCommand(kUnit, QStringLiteral("测量"))), "46 13 91 23 45 67 8F 6D 4B 91 CF 60");
  EXPECT_EQ(frameText(buildPageRead(kUnit, '5', '1')), "76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 52 35 31 02");
  EXPECT_EQ(frameText(buildVersionRequest(kUnit)), "76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 47 31 0D 0C DB");
  EXPECT_EQ(frameText(buildPageRead("123", '5', '1')), "72 12 3F 43 4F 4D 53 4D 53 52 35 31 4D");
  EXPECT_EQ(frameText(buildVersionRequest("123")), "72 12 3F 43 4F 4D 53 4D 53 47 31 0D 0C 26");
  // The same software ID behind a leading "000" packs alike.
  EXPECT_EQ(frameText(buildLoginFrame("000" + kSoftware)), "07 12 34 56 78 90 12 3F 00 FF EE E9");
}

TEST(Frames, PageReadsCarryNoEndMarker) {
  const auto withDigit = buildPageRead("123", '3', '4');
  const auto without = buildPageRead("123", 'D');
  ASSERT_TRUE(withDigit && without);
  // The body holds the six bytes before the tag letter, the letter, two digits and the checksum. A
  // one-character tag is one byte shorter.
  EXPECT_EQ(withDigit->size(), 3u + 10u);  // c + BodyLength 10 + 1
  EXPECT_EQ(without->size(), 3u + 9u);
  EXPECT_EQ(hexText(*without), "72 12 3F 43 4F 4D 53 4D 53 52 44 " + hexText({frameChecksum(*without, 11)}));
  // Index size-3 is the first tag digit '3', so nothing there acts as an end marker 0x0D.
  EXPECT_NE((*withDigit)[withDigit->size() - 3], 0x0D);
}

TEST(Frames, EmptyAndRefusedIds) {
  // An empty ID leaves only the head byte. Here the checksum of the single byte 0x40 is 0x40.
  EXPECT_EQ(frameText(buildKeepAliveFrame("")), "00");
  EXPECT_EQ(frameText(buildLoginFrame("")), "00 00 FF EE ED");
  EXPECT_EQ(frameText(buildTextCommand("", "")), "40 40");
  EXPECT_EQ(frameText(buildPageRead("", '5', '1')), "70 43 4F 4D 53 4D 53 52 35 31 FA");
  // Blanks, letters, and 33 digits (over the 30 allowed) are refused by every builder.
  for (const QString& bad : {QStringLiteral("1 2"), QStringLiteral("abc"), QString(33, u'1')}) {
    EXPECT_FALSE(buildLoginFrame(bad));
    EXPECT_FALSE(buildKeepAliveFrame(bad));
    EXPECT_FALSE(buildTextCommand(bad, "x"));
    EXPECT_FALSE(buildPageRead(bad, '5', '1'));
    EXPECT_FALSE(buildVersionRequest(bad));
  }
}

TEST(Frames, ChecksumCoversTheKind) {
  const auto read = buildPageRead(kUnit, '5', '1');
  ASSERT_TRUE(read);
  Bytes withoutKind = *read;
  // Taking the kind out of the head byte changes the checksum, so the stored 0x02 depends on the
  // kind.
  withoutKind[0] -= kDataCommandKind;
  EXPECT_EQ(frameChecksum(withoutKind, withoutKind.size() - 1), 0x92);
  EXPECT_EQ(read->back(), 0x02);
}

TEST(TextCommand, CutsToSixteenCodeUnits) {
  struct Case {
    QString text;
    int units;
  };
  const QString sixteen = QStringLiteral("ABCDEFGHIJKLMNOP");
  const QString clef = QString::fromUcs4(U"\U0001D11E");  // one character, two code units
  // The cap is 16 UTF-16 code units. A surrogate pair that would straddle the cap is dropped
  // whole, so 15 x's plus the clef give 15 units.
  const Case cases[] = {
      {"", 0},
      {"A", 1},
      {sixteen, 16},
      {sixteen + "Q", 16},
      {QString(127, u'x'), 16},
      {QString(5000, u'x'), 16},
      {QString(15, u'x') + clef, 15},  // the pair would be split: stop before it
      {QString(14, u'x') + clef, 16},
      {clef, 2},
  };
  for (const Case& c : cases) {
    const auto frame = buildTextCommand("123", c.text);
    ASSERT_TRUE(frame);
    // This is 3 head bytes (0x42 = 0x40 + the two packed bytes of "123"), two bytes per code unit
    // and one checksum byte.
    ASSERT_EQ(frame->size(), static_cast<std::size_t>(3 + 2 * c.units + 1)) << c.text.size();
    EXPECT_EQ((*frame)[0], 0x42);
    for (int i = 0; i < c.units; ++i) {
      EXPECT_EQ((*frame)[3 + 2 * i] << 8 | (*frame)[4 + 2 * i], c.text[i].unicode());
    }
    EXPECT_EQ(frame->back(), frameChecksum(*frame, frame->size() - 1));
  }
}

TEST(TextSlots, UcsSlotWritesCodeUnitsHighByteFirst) {
  const QString clef = QString::fromUcs4(U"\U0001D11E");
  struct Case {
    QString text;
    int slotBytes;
    int maxChars;
    std::string slot;
  };
  // The rest of the slot is filled with FF. maxChars caps the code units: "abcdef" with 4 writes
  // four units and leaves four FF bytes.
  const Case cases[] = {
      {"abc", 32, 16, "00 61 00 62 00 63" + ff(26)},
      {"abc", 4, 16, "00 61 00 62"},
      {"abcdef", 12, 4, "00 61 00 62 00 63 00 64 FF FF FF FF"},
      {QStringLiteral("你好"), 6, 3, "4F 60 59 7D FF FF"},
      {"a" + clef, 4, 2, "00 61 FF FF"},  // cut before the lone high half
      {"a" + clef, 6, 3, "00 61 D8 34 DD 1E"},
      {"", 4, 2, "FF FF FF FF"},
  };
  for (const Case& c : cases) {
    FrameBuilder f;
    // An empty ID gives a one-byte head. putByte fills index 1, so the slot starts at index 2.
    ASSERT_TRUE(f.begin("", c.slotBytes + 2));
    f.putByte(0x11);
    f.putUcsText(c.text, c.slotBytes, c.maxChars);
    // The index moves over the whole slot, however short the text.
    EXPECT_EQ(f.index(), 2 + c.slotBytes);
    const Bytes slot(f.bytes().begin() + 2, f.bytes().begin() + 2 + c.slotBytes);
    EXPECT_EQ(hexText(slot), c.slot) << c.text.toStdString();
    EXPECT_FALSE(f.failed());
  }
}

TEST(TextSlots, AnsiSlotTakesOneByteCharactersAndRefusesOthers) {
  struct Case {
    QString text;
    int slotBytes;
    bool ok;
    std::string slot;
  };
  // Each character takes one byte. Characters past the slot are never examined, but a refused
  // character inside the slot fails the call.
  const Case cases[] = {
      {"cmnet", 8, true, "63 6D 6E 65 74 FF FF FF"},
      {"192.168.1.1", 5, true, "31 39 32 2E 31"},     // cut to the slot
      {"abc" + QStringLiteral("你"), 3, true, "61 62 63"},  // the refused character lies beyond the slot
      {QStringLiteral("a你b"), 5, false, ""},
      {QStringLiteral("é°"), 3, true, "E9 B0 FF"},  // what a read shows for the bytes E9 and B0
      {QStringLiteral("€"), 1, true, "80"},
      {QStringLiteral("ÿ"), 1, false, ""},          // its byte would end the slot
      {"", 2, true, "FF FF"},
  };
  for (const Case& c : cases) {
    FrameBuilder f;
    // "1" packs to one byte, so the head is two bytes. The body of slotBytes+1 leaves room for the
    // checksum after the slot.
    ASSERT_TRUE(f.beginDataCommand("1", c.slotBytes + 1));
    EXPECT_EQ(f.putAnsiText(c.text, c.slotBytes), c.ok) << c.text.toStdString();
    // The index moves past the slot even when the text is refused.
    EXPECT_EQ(f.index(), 2 + c.slotBytes);
    f.closeAtIndex();
    EXPECT_EQ(f.frame().has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(hexText(Bytes(f.bytes().begin() + 2, f.bytes().end() - 1)), c.slot);
    }
  }
}

// Whatever byte a unit holds in a slot, a read shows a character that the
// slot sends as that byte again.
TEST(TextSlots, EveryByteOfAnAnsiSlotIsWrittenBackAsRead) {
  // 0xFF is left out because it ends the slot on a read. A read of A, b, FF shows two characters,
  // and writing them back must give the same three bytes.
  for (int b = 0x00; b <= 0xFE; ++b) {
    const Bytes slot{0x41, static_cast<std::uint8_t>(b), 0xFF};
    const QString shown = ReplyReader(slot, 0).readAnsi(3);
    ASSERT_EQ(shown.size(), 2) << b;
    FrameBuilder f;
    ASSERT_TRUE(f.beginDataCommand("1", 4));
    ASSERT_TRUE(f.putAnsiText(shown, 3)) << b;
    EXPECT_EQ(Bytes(f.bytes().begin() + 2, f.bytes().begin() + 5), slot) << b;
  }
}

TEST(FrameBuilder, DataCommandWithTagRecordsAndEndMarker) {
  FrameBuilder f;
  // A body of 15 after a three-byte head gives the 18 bytes checked below.
  ASSERT_TRUE(f.beginDataCommand("123", 15));
  // putTag writes six fixed bytes and then G, 3, 2, at indexes 3 to 11. skip(2) leaves indexes 12
  // and 13 as FF.
  f.putTag('G', '3', '2');
  f.skip(2);
  f.putByte(0x05);
  f.putEndMarker();
  f.closeAtIndex();
  ASSERT_TRUE(f.frame());
  // The first 47 characters cover the first 16 bytes of the hex text.
  EXPECT_EQ(hexText(*f.frame()).substr(0, 47), "72 12 3F 43 4F 4D 53 4D 53 47 33 32 FF FF 05 0D");
  EXPECT_EQ(f.frame()->size(), 3u + 15u);
  EXPECT_EQ(f.frame()->back(), frameChecksum(*f.frame(), 17));
  // Tags with raw bytes: the clock and the analogue records.
  FrameBuilder clock;
  ASSERT_TRUE(clock.beginDataCommand("", 9));
  // The two-argument putTag takes a raw byte. With a one-byte head, the fixed bytes sit at 1 to 6,
  // G at 7, 0xCC at 8, and the index lands on 9.
  clock.putTag('G', static_cast<char>(0xCC));
  EXPECT_EQ(clock.bytes()[8], 0xCC);
  EXPECT_EQ(clock.index(), 9);
}

TEST(FrameBuilder, WritesOutsideTheBufferFailTheFrame) {
  FrameBuilder f;
  ASSERT_TRUE(f.beginDataCommand("123", 3));
  // The 3-byte head and 3-byte body make 6 bytes. A 9-byte tag overruns them, and the buffer does
  // not grow to take it.
  f.putTag('R', '5', '1');  // 9 bytes into a body of 3
  f.closeAtIndex();
  EXPECT_TRUE(f.failed());
  EXPECT_FALSE(f.frame());
  EXPECT_EQ(f.bytes().size(), 6u);

  FrameBuilder g;
  ASSERT_TRUE(g.begin("123", 4));
  // A negative index also fails the next write.
  g.setIndex(-3);
  g.putByte(1);
  EXPECT_FALSE(g.frame());
}

}  // namespace
}  // namespace rtu
