#pragma once

#include "protocol/bytes.h"
#include "protocol/gbk.h"

#include <QString>
#include <optional>

namespace rtu {

// Frame kinds, the high nibble of byte 0.
inline constexpr std::uint8_t kTextCommandKind = 0x40;
inline constexpr std::uint8_t kDataCommandKind = 0x70;

// A network ID (UnitId or SoftwareId) as a frame may carry it: decimal digits
// only, at most 30, or "000" followed by at most 29. The empty ID is allowed.
// Every frame builder refuses any other ID (nullopt); the caller shows its
// own message (the unit ID's and the software ID's differ).
bool isValidNetworkId(const QString& id);

// PackedId: two digits per byte, an odd last digit padded with F, a leading
// "000" dropped. nullopt for an invalid ID.
std::optional<Bytes> packNetworkId(const QString& id);

// The frame state of one sending window: FrameBuffer, FrameIndex,
// BodyLength, FrameLastIndex. Writers store at index() and move it on.
// A write outside the buffer is dropped and marks the frame failed; a failed
// frame is never handed out by frame().
class FrameBuilder {
 public:
  // BeginFrame: a buffer of c + bodyLength + 1 bytes of 0xFF, byte 0 = c,
  // the PackedId after it, index() = c + 1. Returns false (and leaves no
  // frame) when the ID is refused or bodyLength is below 1.
  bool begin(const QString& targetId, int bodyLength);
  // begin() and the DataCommandFrame kind added to byte 0.
  bool beginDataCommand(const QString& unitId, int bodyLength);

  void addKind(std::uint8_t kind);        // byte 0 += kind
  void putByte(std::uint8_t b);           // at index(), index() += 1
  void putAscii(const char* text);        // each byte of a string (0xCC, 0x99 included)
  void putTag(const char* tag);           // CommandTag, e.g. "COMSMSG31"
  // CommandTag "COMSMS" + tagLetter + pageCode (+ groupDigit when not 0):
  // putTag('R', '3', '1') writes "COMSMSR31".
  void putTag(char tagLetter, char pageCode, char groupDigit = 0);
  void putEndMarker();                    // 0x0D 0x0C
  void skip(int n);                       // leaves 0xFF bytes
  // UcsTextSlot of slotBytes: at most maxChars UTF-16 code units (and at most
  // slotBytes / 2), never splitting a surrogate pair, high byte first;
  // index() += slotBytes.
  void putUcsText(const QString& text, int slotBytes, int maxChars);
  // AnsiTextSlot of slotBytes: the first slotBytes characters, one byte each
  // (ansiSlotByte, or the slot's own `byteOf`). Returns false, and marks the
  // frame failed, when one of them has no such byte. index() += slotBytes.
  using SlotByte = std::optional<std::uint8_t> (*)(QChar);
  bool putAnsiText(const QString& text, int slotBytes, SlotByte byteOf = ansiSlotByte);
  void closeAtIndex();                    // checksum at index() (login, data commands)
  void closeAtLast();                     // checksum at lastIndex() (text commands)

  int index() const { return index_; }
  void setIndex(int i) { index_ = i; }
  int lastIndex() const { return static_cast<int>(buffer_.size()) - 1; }
  int idByteCount() const { return idBytes_; }
  Bytes& buffer() { return buffer_; }
  const Bytes& bytes() const { return buffer_; }
  bool failed() const { return failed_; }
  // The frame to send; nullopt when begin() refused it or a write failed.
  std::optional<Bytes> frame() const;

 private:
  Bytes buffer_;
  int index_ = 0;
  int idBytes_ = 0;
  bool failed_ = false;
};

// Whole frames. nullopt when the ID is refused.
std::optional<Bytes> buildLoginFrame(const QString& softwareId);
std::optional<Bytes> buildKeepAliveFrame(const QString& softwareId);
// TextCommandFrame: the text cut to 16 UTF-16 code units (15 when the 16th
// would be the first half of a surrogate pair).
std::optional<Bytes> buildTextCommand(const QString& unitId, const QString& text);
// PageReadRequest "COMSMSR" + pageCode (+ groupDigit when not 0).
std::optional<Bytes> buildPageRead(const QString& unitId, char pageCode, char groupDigit = 0);
// VersionRequest "COMSMSG1" + EndMarker.
std::optional<Bytes> buildVersionRequest(const QString& unitId);

// Checksum: sum of bytes [0, end) modulo 256.
std::uint8_t frameChecksum(const Bytes& bytes, std::size_t end);

}  // namespace rtu
