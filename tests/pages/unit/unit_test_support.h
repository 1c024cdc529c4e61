#pragma once

#include "protocol/bytes.h"
#include "protocol/dispatch.h"
#include "protocol/hex.h"
#include "protocol/transaction/operation.h"
#include "store/field_model.h"
#include "store/main_window_fields.h"
#include "transaction/test_printers.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

namespace rtu::unit::support {

using rtu::test::hex;
using rtu::test::hexText;
using rtu::test::repeat;
using rtu::test::operator+;

inline Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
               bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// What a page shows on a first start: the defaults of its stored fields.
inline void loadDefaults(MainPage page, FieldModel& model) {
  for (const FieldSpec& field : mainPageFields(page)) model.setValue(field.control, field.defaultValue);
}

// The bytes of a frame that was built; a failure when it was refused.
inline Bytes bytesOf(const BuiltFrame& frame) {
  EXPECT_TRUE(frame.ok()) << frame.errorText().toStdString();
  return frame.ok() ? frame.bytes() : Bytes{};
}

// A unit's reply of `kind` carrying what a write frame holds after its tag:
// the reply offsets are the frame's body offsets less 8.
inline ReplyState replyFromFrame(const Bytes& frame, std::uint8_t kind) {
  const std::size_t c = frame[0] & 0x0F;
  ReplyState reply;
  reply.status = kind;
  reply.buffer = slice(frame, 0, c + 1);
  reply.buffer[0] = static_cast<std::uint8_t>(0x70 + c);
  reply.buffer.push_back(kind);
  reply.bodyStart = static_cast<int>(reply.buffer.size());
  reply.buffer.insert(reply.buffer.end(), frame.begin() + static_cast<std::ptrdiff_t>(c + 9), frame.end());
  return reply;
}

// A reply of `kind` whose data after the ReplyKind are `body`.
inline ReplyState replyWithBody(std::uint8_t kind, const Bytes& body) {
  ReplyState reply;
  reply.status = kind;
  reply.buffer = {0x72, 0x12, 0x3F, kind};
  reply.bodyStart = 4;
  reply.buffer.insert(reply.buffer.end(), body.begin(), body.end());
  return reply;
}

// A text or number field of a page's reply: its reply offset, its size, and
// whether it is an AnsiTextSlot.
struct ReplyField {
  const char* name;
  int at;
  int bytes;
  bool textSlot;
};

// Every byte value at the first two places of each field of a reply that
// carries `frame`'s values: the page read is written back unrefused, and a
// text slot goes out as the unit holds it whenever nothing but fillers
// follows its first 0xFF (a read shows it all).
template <typename Start, typename Apply, typename Build>
void expectEveryByteWrittenBack(const Bytes& frame, std::uint8_t kind, const std::vector<ReplyField>& fields,
                                Start start, Apply apply, Build build) {
  const ReplyState unit = replyFromFrame(frame, kind);
  const std::size_t dataAt = (frame[0] & 0x0F) + 9;  // the ID bytes and the tag
  for (const ReplyField& field : fields) {
    for (int place = 0; place < 2; ++place) {
      for (int byte = 0; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(std::string(field.name) + " place " + std::to_string(place) + " byte " + std::to_string(byte));
        ReplyState reply = unit;
        reply.buffer[static_cast<std::size_t>(reply.bodyStart + field.at + place)] = static_cast<std::uint8_t>(byte);
        FieldModel m;
        start(m);
        apply(reply, m);
        const BuiltFrame again = build(m);
        ASSERT_TRUE(again.ok()) << again.errorText().toStdString();
        const Bytes held = slice(reply.buffer, static_cast<std::size_t>(reply.bodyStart + field.at),
                                 static_cast<std::size_t>(field.bytes));
        const auto filler = std::find(held.begin(), held.end(), 0xFF);
        if (field.textSlot && std::all_of(filler, held.end(), [](std::uint8_t b) { return b == 0xFF; })) {
          EXPECT_EQ(hexText(slice(again.bytes(), dataAt + static_cast<std::size_t>(field.at),
                                  static_cast<std::size_t>(field.bytes))),
                    hexText(held));
        }
      }
    }
  }
}

}  // namespace rtu::unit::support
