#pragma once

#include "protocol/bytes.h"

#include <QString>

namespace rtu {

// The field decoders over a received datagram (ReplyBuffer). index() is the
// read cursor (FrameIndex); every read is bounds-checked: bytes past the end
// of the datagram are never read and end a field as its end mark would (a
// UcsTextSlot pair not wholly inside the datagram ends the text like FF FF).
class ReplyReader {
 public:
  ReplyReader(const Bytes& buffer, int start) : buf_(buffer), index_(start) {}

  int index() const { return index_; }
  void setIndex(int i) { index_ = i; }
  int size() const { return static_cast<int>(buf_.size()); }
  bool has(int count) const;               // count bytes available from index()
  std::uint8_t byteAt(int i) const;        // 0xFF past the end
  std::uint8_t readByte();                 // byteAt(index()), index() += 1

  QString readTextSlot(int limit);         // UcsTextSlot; limit <= 0 gives ""
  QString readAnsi(int limit);             // ReadText32 .. ReadText3, one ansiSlotChar a byte
  QString readPackedNumber16();
  QString readNumber8();
  QString readDecimal3();
  QString readDecimal2();
  QString readTimeList();

 private:
  QString readDecimal(int bytes);

  const Bytes& buf_;
  int index_;
};

// Hex pair of a byte: "08", "AB".
QString hexPair(std::uint8_t b);

}  // namespace rtu
