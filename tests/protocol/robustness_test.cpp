// Feeds every prefix of the example datagrams and many random datagrams
// through classification and dispatch, with reply hooks that read their
// pages' layouts the way the page appliers do. Run under AddressSanitizer and
// UndefinedBehaviorSanitizer, any read outside a datagram fails the test.
#include "protocol/dispatch.h"
#include "protocol/frame.h"

#include "protocol/hex.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace rtu {
namespace {

using test::hex;
using test::operator+;
using test::repeat;

// Each value names one ReplyReader call that applyLayout can make; the two Run kinds read arg
// values and then one trailing byte.
enum class Read { Byte, TextSlot, Ansi, Packed16, Number8, Decimal3Run, Decimal2Run, TimeList };

struct Field {
  int offset;  // from the first data byte (after the GroupDigit on paged replies)
  Read read;
  int arg;     // character limit, or the length of a run
};

struct Layout {
  std::uint8_t kind;
  bool paged;            // a GroupDigit precedes the data
  int groupOneLength;    // data bytes the applier reads for group 1 (all groups when not paged)
  int otherGroupLength;  // for groups 2 to 8
  std::vector<Field> fields;
};

// Builds count fields spaced step apart, so repeated(67, 32, 3, Ansi, 32) gives offsets 67, 99 and
// 131.
std::vector<Field> repeated(int from, int step, int count, Read read, int arg) {
  std::vector<Field> fields;
  for (int k = 0; k < count; ++k) fields.push_back({from + k * step, read, arg});
  return fields;
}

std::vector<Field> joined(std::initializer_list<std::vector<Field>> parts) {
  std::vector<Field> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One layout per page kind; 0xD2, for example, ends with single bytes at offsets 172 to 186, and
// 186 is the last of its 187 data bytes.
std::vector<Layout> pageLayouts() {
  using R = Read;
  return {
      {0xD2, false, 187, 187,
       joined({{{0, R::Packed16, 0}, {16, R::Byte, 0}, {17, R::Ansi, 15}, {32, R::Ansi, 30}, {62, R::Ansi, 5}},
               repeated(67, 32, 3, R::Ansi, 32), {{163, R::TextSlot, 4}, {171, R::Byte, 0}},
               repeated(172, 1, 15, R::Byte, 0)})},
      {0xD3, true, 578, 512,
       joined({{{0, R::Byte, 0}, {1, R::Byte, 0}, {2, R::TextSlot, 16}, {34, R::TextSlot, 16}},
               repeated(66, 64, 8, R::TextSlot, 14), repeated(94, 64, 8, R::Byte, 0),
               repeated(98, 64, 8, R::TextSlot, 16)})},
      {0xD4, true, 832, 768, joined({{{768, R::Packed16, 0}, {784, R::TimeList, 0}}, repeated(0, 48, 16, R::TimeList, 0)})},
      {0xD5, true, 19, 16, joined({repeated(0, 2, 8, R::Byte, 0), repeated(1, 2, 8, R::Byte, 0)})},
      {0xD6, false, 578,
       578, joined({repeated(0, 16, 30, R::Packed16, 0), {{480, R::Ansi, 32}, {512, R::TextSlot, 4}},
                    {{520, R::Ansi, 16}, {536, R::Ansi, 16}, {552, R::Byte, 0}, {553, R::Packed16, 0}}})},
      {0xD8, true, 897, 896,
       joined({repeated(0, 112, 8, R::Byte, 0), repeated(4, 112, 8, R::Byte, 0), repeated(5, 112, 8, R::TextSlot, 29),
               repeated(64, 112, 8, R::TextSlot, 24), {{896, R::Byte, 0}}})},
      {0xDD, false, 402, 402,
       joined({{{0, R::Decimal3Run, 26}, {78, R::Decimal3Run, 16}, {126, R::Decimal2Run, 16}},
               repeated(158, 8, 13, R::Number8, 0), repeated(262, 3, 8, R::Ansi, 3),
               repeated(286, 16, 7, R::TextSlot, 8), {{398, R::Byte, 0}}})},
      {0xDE, false, 832, 832, repeated(0, 32, 26, R::TextSlot, 16)},
  };
}

// Only ASCII '1' to '8' count, so a '9' or '0' in that place makes applyLayout read nothing.
bool isGroupDigit(std::uint8_t b) { return b >= '1' && b <= '8'; }

int dataLength(const Layout& layout, const ReplyState& reply) {
  // Unpaged layouts and group 1 use groupOneLength; any other byte at the body start, even one
  // that is not a group digit, gives otherGroupLength.
  return !layout.paged || reply.bodyByte() == '1' ? layout.groupOneLength : layout.otherGroupLength;
}

int requiredLength(const Layout& layout, const ReplyState& reply) {
  // Counts the bytes the whole datagram must hold before the applier runs; a group-1 0xD3 reply
  // needs bodyStart + 1 + 578.
  return reply.bodyStart + (layout.paged ? 1 : 0) + dataLength(layout, reply);
}

// Reads every field of the layout; returns the number of characters read.
int applyLayout(const Layout& layout, const ReplyState& reply) {
  // A paged reply whose first body byte is not a group digit is not read at all and counts zero
  // characters.
  if (layout.paged && !isGroupDigit(reply.bodyByte())) return 0;
  const int dataStart = layout.paged ? 1 : 0;
  int chars = 0;
  for (const Field& f : layout.fields) {
    // Each field gets its own reader, set at the field's offset past any group digit, so one
    // field's reads never move another field's start.
    ReplyReader r = reply.body(dataStart + f.offset);
    switch (f.read) {
      case Read::Byte: chars += r.readByte() != 0; break;
      case Read::TextSlot: chars += static_cast<int>(r.readTextSlot(f.arg).size()); break;
      case Read::Ansi: chars += static_cast<int>(r.readAnsi(f.arg).size()); break;
      case Read::Packed16: chars += static_cast<int>(r.readPackedNumber16().size()); break;
      case Read::Number8: chars += static_cast<int>(r.readNumber8().size()); break;
      case Read::TimeList: chars += static_cast<int>(r.readTimeList().size()); break;
      case Read::Decimal3Run:
        // A run reads arg values back to back and then one more byte.
        for (int k = 0; k < f.arg; ++k) chars += static_cast<int>(r.readDecimal3().size());
        chars += r.readByte() != 0;
        break;
      case Read::Decimal2Run:
        for (int k = 0; k < f.arg; ++k) chars += static_cast<int>(r.readDecimal2().size());
        chars += r.readByte() != 0;
        break;
    }
  }
  return chars;
}

class Robustness : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each page kind gets a hook on both dispatchers, and every lambda keeps a reference to an
    // element of layouts.
    for (const Layout& layout : layouts) {
      // Declares what it reads, as the page appliers do.
      careful.setReplyHook(layout.kind, {[&layout](const ReplyState& r) { return requiredLength(layout, r); },
                                         [this, &layout](const ReplyState& r) {
                                           // Fails if the dispatcher calls the applier on a
                                           // datagram shorter than the length this hook declared.
                                           EXPECT_GE(static_cast<int>(r.buffer.size()), requiredLength(layout, r));
                                           applyLayout(layout, r);
                                           ++applied;
                                         }});
      // Declares nothing, so its reads run past the end of short replies.
      careless.setReplyHook(layout.kind, {nullptr, [&layout](const ReplyState& r) { applyLayout(layout, r); }});
    }
    for (Dispatcher* d : {&careful, &careless}) {
      // Each callback gets a handler that ignores its arguments, so dispatch that reaches it does
      // nothing.
      d->onConnected = [] {};
      d->onUnitText = [](const QString&) {};
      d->onMeasurementReport = [](const QString&) {};
      d->onVersion = [](const QString&, const QString&, bool) {};
    }
  }

  void feed(const Bytes& datagram) {
    const DatagramKind kind = classifyDatagram(datagram);
    for (Dispatcher* d : {&careful, &careless}) {
      const std::uint8_t before = d->state().status;
      d->receive(datagram);
      // Each dispatcher must keep the datagram it just received as its buffer.
      ASSERT_EQ(d->state().buffer, datagram);
      const std::uint8_t after = d->state().status;
      switch (kind) {
        case DatagramKind::ServerAck: ASSERT_EQ(after, 0); break;
        case DatagramKind::ServerNotice: ASSERT_EQ(after, kServerReturned); break;
        case DatagramKind::UnitReply: {
          // The kind byte sits at the first byte's low nibble plus one; for 0x76 that is index 7,
          // the byte right after the seven-byte head used in the examples.
          const std::size_t kindAt = static_cast<std::size_t>((datagram[0] & 0x0F) + 1);
          // A unit reply may leave the status as it was, or set it to its kind byte, but only when
          // that byte is present.
          ASSERT_TRUE(after == before || (kindAt < datagram.size() && after == datagram[kindAt]));
          break;
        }
        default: ASSERT_EQ(after, before);
      }
    }
  }

  // Members are built in the order they are declared and destroyed in reverse, so this vector
  // outlives careful and careless, whose hooks refer to its elements.
  const std::vector<Layout> layouts = pageLayouts();
  Dispatcher careful;
  Dispatcher careless;
  int applied = 0;
};

// The example datagrams, and full-length replies of every page and group.
std::vector<Bytes> exampleDatagrams(const std::vector<Layout>& layouts) {
  const Bytes head = hex("76 13 91 23 45 67 8F");
  std::vector<Bytes> examples = {
      hex("00"),
      hex("64 01 02 03 04 05 41 42 C4 E3 99 98"),
      hex("64 01 02 03 04 05 41 C4 E3 99"),
      hex("56 13 91 23 45 67 8F 31 32 0A 33 99"),
      hex("46 13 91 23 45 67 8F 00 41 00 42 00 99"),
      hex("46 13 91 23 45 67 8F 00 41 FF FF 00 42 99"),
      head + hex("0D 00"),
      head + hex("00 00"),
      head + hex("64 00"),
      head + hex("D1 18 08 24 12 30 99 36 00"),
      head + hex("E1 56 31 2E 30 99"),
      hex("61 01 02"),
      hex("85"),
      *buildLoginFrame("1234567890123"),
      *buildTextCommand("13912345678", QStringLiteral("测量")),
      *buildVersionRequest("13912345678"),
  };
  for (const Layout& layout : layouts) {
    // '9' is not a group digit, so its reply has the other groups' length but applyLayout reads
    // none of it; an unpaged layout gets one reply only, through the break below.
    for (std::uint8_t digit : {'1', '2', '8', '9'}) {
      const int length = digit == '1' ? layout.groupOneLength : layout.otherGroupLength;
      Bytes reply = head + Bytes{layout.kind};
      if (layout.paged) reply.push_back(digit);
      // The filler puts 0xFF at every seventh byte and ASCII digits elsewhere: i = 0 and i = 7
      // give 0xFF, and i = 1 gives 0x31.
      for (int i = 0; i < length; ++i) reply.push_back(static_cast<std::uint8_t>(i % 7 == 0 ? 0xFF : 0x30 + i % 10));
      reply.push_back(0x5A);  // checksum
      examples.push_back(reply);
      if (!layout.paged) break;
    }
  }
  return examples;
}

TEST_F(Robustness, EveryPrefixOfEveryExample) {
  int datagrams = 0;
  for (const Bytes& example : exampleDatagrams(layouts)) {
    // n runs up to and including size, so both the empty datagram and the full one are fed.
    for (std::size_t n = 0; n <= example.size(); ++n) {
      feed(Bytes(example.begin(), example.begin() + static_cast<std::ptrdiff_t>(n)));
      // An ASSERT inside feed only returns from feed, so the test stops here on the first fatal
      // failure.
      if (HasFatalFailure()) return;
      ++datagrams;
    }
  }
  // The prefix count shows that the long page replies were all walked, and applied shows that the
  // careful hooks ran.
  EXPECT_GT(datagrams, 8000);
  EXPECT_GT(applied, 0);
}

TEST_F(Robustness, RandomDatagrams) {
  // The fixed seed makes every run feed the same datagrams.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> length(0, 1200);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::uint8_t heads[] = {0x00, 0x64, 0x50, 0x56, 0x5F, 0x40, 0x46, 0x4F, 0x70, 0x72, 0x76, 0x7F};
  std::vector<std::uint8_t> kinds = {0x00, 0x0D, 0x64, kVersionReply, kVersionTextReply};
  for (const Layout& layout : layouts) kinds.push_back(layout.kind);
  // Indexed from 0 to 10 below; '1' appears twice, and '9' and '0' are not group digits.
  const char digits[] = "12345678190";

  for (int i = 0; i < 100000; ++i) {
    Bytes datagram(static_cast<std::size_t>(length(random)));
    for (std::size_t k = 0; k < datagram.size(); k += 4) {  // four random bytes a draw
      // Each 32-bit draw fills four bytes, lowest byte first, and the last draw may fill fewer.
      const std::uint32_t bits = static_cast<std::uint32_t>(random());
      for (std::size_t j = 0; j < 4 && k + j < datagram.size(); ++j) datagram[k + j] = static_cast<std::uint8_t>(bits >> (8 * j));
    }
    // Half of them get a head, a reply kind and a group digit that the dispatch acts on.
    if (i % 2 == 0 && !datagram.empty()) {
      // The low nibbles of these heads put the kind byte at index 1, 3, 5, 7 or 16; a datagram too
      // short for that index keeps its random bytes there.
      datagram[0] = heads[static_cast<std::size_t>(byte(random)) % std::size(heads)];
      const std::size_t kindAt = static_cast<std::size_t>((datagram[0] & 0x0F) + 1);
      if (kindAt < datagram.size()) datagram[kindAt] = kinds[static_cast<std::size_t>(byte(random)) % kinds.size()];
      if (kindAt + 1 < datagram.size()) datagram[kindAt + 1] = static_cast<std::uint8_t>(digits[byte(random) % 11]);
    }
    feed(datagram);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(applied, 1000);
}

}  // namespace
}  // namespace rtu
