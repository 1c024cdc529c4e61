/*
 * Builds outgoing frames: byte 0 holds the count of ID bytes plus a kind in the high nibble, then
 * the packed network ID, then the body, and a checksum byte that sums every byte before it. A
 * FrameBuilder is used in order: begin or beginDataCommand, then addKind and the put calls, then
 * closeAtIndex or closeAtLast, then frame(). The buffer starts filled with 0xFF, so skipped or
 * unwritten bytes stay 0xFF. Any write outside the buffer, and any ANSI character without a byte,
 * sets failed_, and frame() then yields nullopt.
 */
#include "protocol/frame.h"

#include "protocol/gbk.h"

#include <algorithm>

namespace rtu {

namespace {

const QLatin1String kDroppedZeros("000");

// The number of code units of text that fit maxUnits without splitting a
// surrogate pair.
int ucsUnitsToWrite(const QString& text, int maxUnits) {
  int units = static_cast<int>(std::clamp<qsizetype>(text.size(), 0, std::max(maxUnits, 0)));
  // This runs only when the text is cut: with maxUnits 16 and a high surrogate as the 16th unit,
  // 15 units are written.
  if (units > 0 && units < text.size() && text[units - 1].isHighSurrogate()) --units;
  return units;
}

}  // namespace

bool isValidNetworkId(const QString& id) {
  for (QChar ch : id) {
    if (ch < u'0' || ch > u'9') return false;
  }
  // A 32-digit ID is accepted only as "000" plus 29 digits. Either way the packed ID is at most 15
  // bytes, so its count fits the low nibble of byte 0.
  return id.size() <= 30 || (id.startsWith(kDroppedZeros) && id.size() - 3 <= 29);
}

std::optional<Bytes> packNetworkId(const QString& id) {
  if (!isValidNetworkId(id)) return std::nullopt;
  const QString digits = id.startsWith(kDroppedZeros) ? id.mid(3) : id;
  Bytes packed;
  for (qsizetype i = 0; i < digits.size(); i += 2) {
    const int high = digits[i].unicode() - u'0';
    // An odd last digit gets 0xF below it: "12345" packs to 0x12 0x34 0x5F, and "000123" packs to
    // 0x12 0x3F.
    const int low = i + 1 < digits.size() ? digits[i + 1].unicode() - u'0' : 0xF;
    packed.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return packed;
}

bool FrameBuilder::begin(const QString& targetId, int bodyLength) {
  buffer_.clear();
  index_ = 0;
  idBytes_ = 0;
  // The builder is reset and marked failed first, so a refused begin leaves a builder from which
  // frame() yields nullopt.
  failed_ = true;
  const auto id = packNetworkId(targetId);
  if (!id || bodyLength < 1) return false;
  idBytes_ = static_cast<int>(id->size());
  // For example, 11 digits give 6 ID bytes; with bodyLength 4 the buffer holds 1 + 6 + 4 = 11
  // bytes.
  buffer_.assign(static_cast<std::size_t>(idBytes_) + static_cast<std::size_t>(bodyLength) + 1, 0xFF);
  buffer_[0] = static_cast<std::uint8_t>(idBytes_);
  std::copy(id->begin(), id->end(), buffer_.begin() + 1);
  index_ = idBytes_ + 1;
  failed_ = false;
  return true;
}

bool FrameBuilder::beginDataCommand(const QString& unitId, int bodyLength) {
  if (!begin(unitId, bodyLength)) return false;
  addKind(kDataCommandKind);
  return true;
}

void FrameBuilder::addKind(std::uint8_t kind) {
  // The count is at most 15, so adding the kind sets the high nibble once; adding it twice would
  // corrupt byte 0.
  if (!buffer_.empty()) buffer_[0] = static_cast<std::uint8_t>(buffer_[0] + kind);
}

void FrameBuilder::putByte(std::uint8_t b) {
  if (index_ >= 0 && index_ < static_cast<int>(buffer_.size())) {
    buffer_[static_cast<std::size_t>(index_)] = b;
  } else {
    failed_ = true;
  }
  // The index moves on even after a failed write, so later writes land where they would have.
  ++index_;
}

void FrameBuilder::putAscii(const char* text) {
  for (; *text; ++text) putByte(static_cast<std::uint8_t>(*text));
}

void FrameBuilder::putTag(const char* tag) { putAscii(tag); }

void FrameBuilder::putTag(char tagLetter, char pageCode, char groupDigit) {
  putAscii("COMSMS");
  putByte(static_cast<std::uint8_t>(tagLetter));
  putByte(static_cast<std::uint8_t>(pageCode));
  if (groupDigit) putByte(static_cast<std::uint8_t>(groupDigit));
}

void FrameBuilder::putEndMarker() {
  putByte(0x0D);
  putByte(0x0C);
}

void FrameBuilder::skip(int n) { index_ += n; }

void FrameBuilder::putUcsText(const QString& text, int slotBytes, int maxChars) {
  const int slotEnd = index_ + slotBytes;
  // The slot also limits the text: 10 slot bytes allow at most 5 units, whatever maxChars is.
  const int units = ucsUnitsToWrite(text, std::min(maxChars, slotBytes / 2));
  for (int i = 0; i < units; ++i) {
    const char16_t unit = text[i].unicode();
    putByte(static_cast<std::uint8_t>(unit >> 8));
    putByte(static_cast<std::uint8_t>(unit & 0xFF));
  }
  // The index moves to the slot end, whatever the text length, so the rest of the slot keeps its
  // 0xFF.
  index_ = slotEnd;
}

bool FrameBuilder::putAnsiText(const QString& text, int slotBytes, SlotByte byteOf) {
  const int slotEnd = index_ + slotBytes;
  bool ok = true;
  // Writing stops at the first unmapped character; the frame is then failed, so the partly written
  // slot is never sent.
  for (QChar ch : text.left(std::max(slotBytes, 0))) {
    const auto code = byteOf(ch);
    if (!code) {
      ok = false;
      failed_ = true;
      break;
    }
    putByte(*code);
  }
  index_ = slotEnd;
  return ok;
}

void FrameBuilder::closeAtIndex() {
  const int at = index_;
  // The checksum covers bytes [0, index()), that is, everything before its own position.
  putByte(frameChecksum(buffer_, static_cast<std::size_t>(std::max(at, 0))));
}

void FrameBuilder::closeAtLast() {
  index_ = lastIndex();
  closeAtIndex();
}

std::optional<Bytes> FrameBuilder::frame() const {
  if (failed_ || buffer_.empty()) return std::nullopt;
  return buffer_;
}

std::optional<Bytes> buildLoginFrame(const QString& softwareId) {
  FrameBuilder f;
  // Byte 0 receives no kind. The body is 00 FF EE and the checksum, 4 bytes.
  if (!f.begin(softwareId, 4)) return std::nullopt;
  f.putByte(0x00);
  f.putByte(0xFF);
  f.putByte(0xEE);
  f.closeAtIndex();
  return f.frame();
}

std::optional<Bytes> buildKeepAliveFrame(const QString& softwareId) {
  auto id = packNetworkId(softwareId);
  if (!id) return std::nullopt;
  // A keep-alive is 0x00 followed by the packed ID, with no count byte and no checksum.
  id->insert(id->begin(), 0x00);
  return id;
}

std::optional<Bytes> buildTextCommand(const QString& unitId, const QString& text) {
  const int units = ucsUnitsToWrite(text, 16);
  FrameBuilder f;
  // The body is the text and one checksum byte: "AB" gives 5 bytes, and the empty text gives only
  // the checksum.
  if (!f.begin(unitId, 2 * units + 1)) return std::nullopt;
  f.addKind(kTextCommandKind);
  f.putUcsText(text, 2 * units, units);
  f.closeAtLast();
  return f.frame();
}

std::optional<Bytes> buildPageRead(const QString& unitId, char pageCode, char groupDigit) {
  FrameBuilder f;
  // "COMSMSR" and the page code take 8 bytes, the group digit 1 more, and the checksum the last
  // one.
  if (!f.beginDataCommand(unitId, groupDigit ? 10 : 9)) return std::nullopt;
  f.putTag('R', pageCode, groupDigit);
  f.closeAtIndex();
  return f.frame();
}

std::optional<Bytes> buildVersionRequest(const QString& unitId) {
  FrameBuilder f;
  // "COMSMSG1" (8 bytes), the end marker (2) and the checksum make 11.
  if (!f.beginDataCommand(unitId, 11)) return std::nullopt;
  f.putTag('G', '1');
  f.putEndMarker();
  f.closeAtIndex();
  return f.frame();
}

std::uint8_t frameChecksum(const Bytes& bytes, std::size_t end) {
  unsigned sum = 0;
  // The sum is taken in unsigned arithmetic and truncated to 8 bits; an end past the buffer is
  // clipped.
  for (std::size_t i = 0; i < std::min(end, bytes.size()); ++i) sum += bytes[i];
  return static_cast<std::uint8_t>(sum);
}

}  // namespace rtu
