/*
 * Decodes reply fields from a byte buffer. ReplyReader keeps an index that each read moves
 * forward, and byteAt returns 0xFF for any position outside the buffer, so a short reply reads as
 * empty fields. readDecimal always advances by its full width. readPackedNumber16 and readNumber8
 * do not move the index when they meet 0xFF, and the text reads stop there.
 */
#include "protocol/decoders.h"

#include "protocol/gbk.h"

namespace rtu {

namespace {

// Hex pairs of the count bytes from at, cut before the first "F".
QString packedDigits(const ReplyReader& r, int at, int count) {
  QString digits;
  // Example: bytes 0x13 0x8F give "138F", cut at the F to "138".
  for (int i = 0; i < count; ++i) digits += hexPair(r.byteAt(at + i));
  const qsizetype end = digits.indexOf(u'F');
  if (end >= 0) digits.truncate(end);
  return digits;
}

}  // namespace

QString hexPair(std::uint8_t b) {
  static const char kDigits[] = "0123456789ABCDEF";
  const QChar pair[2] = {QChar(kDigits[b >> 4]), QChar(kDigits[b & 0xF])};
  return QString(pair, 2);
}

bool ReplyReader::has(int count) const {
  // Comparing index_ with size() - count avoids overflow in index_ + count.
  return count >= 0 && index_ >= 0 && index_ <= size() - count;
}

std::uint8_t ReplyReader::byteAt(int i) const {
  return i >= 0 && i < size() ? buf_[static_cast<std::size_t>(i)] : 0xFF;
}

std::uint8_t ReplyReader::readByte() { return byteAt(index_++); }

QString ReplyReader::readTextSlot(int limit) {
  QString text;
  for (int count = 0; count < limit; ++count) {
    // The index still moves by two on a stop, so a 0xFF 0xFF end mark or a lone trailing byte is
    // consumed.
    const bool whole = has(2);
    const std::uint8_t high = byteAt(index_);
    const std::uint8_t low = byteAt(index_ + 1);
    index_ += 2;
    if (!whole || (high == 0xFF && low == 0xFF)) break;
    // The high byte comes first, as one UTF-16 code unit.
    text += QChar(static_cast<char16_t>(high << 8 | low));
  }
  return text;
}

QString ReplyReader::readAnsi(int limit) {
  QString text;
  // Stops before a 0xFF without consuming it, or after limit characters.
  for (int count = 0; count < limit && has(1) && byteAt(index_) != 0xFF; ++count) {
    text += ansiSlotChar(readByte());
  }
  return text;
}

QString ReplyReader::readPackedNumber16() {
  const std::uint8_t type = byteAt(index_);
  // A 0xFF type byte means an empty number, and the index is left where it was.
  if (type == 0xFF) return {};
  QString prefix;
  switch (type) {
    case 0x91: prefix = QStringLiteral("+"); break;
    case 0x00: prefix = QStringLiteral("000"); break;
    case 0xCC: prefix = QStringLiteral("QQ:"); break;
    case 0x2A: prefix = QStringLiteral("*"); break;
    case 0x2B: prefix = QStringLiteral("*+"); break;
    // An unknown type adds no prefix, but its 15 digit bytes are still read.
    default: break;
  }
  const QString digits = packedDigits(*this, index_ + 1, 15);
  index_ += 16;
  return prefix + digits;
}

QString ReplyReader::readNumber8() {
  if (byteAt(index_) == 0xFF) return {};
  const QString digits = packedDigits(*this, index_, 8);
  index_ += 8;
  return digits;
}

QString ReplyReader::readDecimal3() { return readDecimal(3); }
QString ReplyReader::readDecimal2() { return readDecimal(2); }

QString ReplyReader::readDecimal(int bytes) {
  const int at = index_;
  index_ += bytes;
  if (byteAt(at) == 0xFF) return {};
  QString text;
  for (int k = 0; k < 2 * bytes; ++k) {
    const std::uint8_t b = byteAt(at + k / 2);
    const int nibble = k % 2 == 0 ? b >> 4 : b & 0xF;
    // Example for three bytes 0xD1 0x2E 0x5F: nibble D gives "-", then 1 and 2, E gives ".", 5,
    // and F ends it, giving "-12.5".
    if (k == 0 && (nibble == 0xB || nibble == 0xD)) {
      text += nibble == 0xB ? u'+' : u'-';
    } else if (k > 0 && nibble == 0xF) {
      break;
    } else if (k > 0 && nibble == 0xE) {
      text += u'.';
    } else {
      text += QString::number(nibble);
    }
  }
  return text;
}

QString ReplyReader::readTimeList() {
  QString text;
  // At most 16 entries of three bytes each. A 0x00 or 0xFF flag ends the list, 0x01 gives a plain
  // time, and any other flag prefixes D, so 0x02 0x08 0x30 gives "D08:30,".
  for (int entry = 0; entry < 16 && has(3); ++entry) {
    const std::uint8_t flag = byteAt(index_);
    if (flag == 0x00 || flag == 0xFF) break;
    if (flag != 0x01) text += u'D';
    text += hexPair(byteAt(index_ + 1)) + u':' + hexPair(byteAt(index_ + 2)) + u',';
    index_ += 3;
  }
  return text;
}

}  // namespace rtu
