/*
 * Turns the texts of the analogue page's controls into the byte fields its write sends, and reads
 * mode bytes back. Numbers become hexadecimal nibbles two per byte, decimal texts one nibble per
 * character, unit symbols one byte per character, and the two times whole seconds clamped to their
 * ranges.
 */
#include "pages/analog/analog_encodings.h"

#include "protocol/encoders.h"
#include "protocol/gbk.h"

namespace rtu::analog {

namespace {

constexpr int kNumberDigits = 16;
constexpr std::int32_t kIntervalMaximum = 0xFFFFFF;
constexpr std::int32_t kHoldMaximum = 120;

// Both letters must have the same case ("Qq:" is no prefix); the colon may be ASCII or full-width.
bool hasQqPrefix(const QString& text) {
  if (text.size() < 3) return false;
  const bool letters = (text[0] == u'Q' && text[1] == u'Q') || (text[0] == u'q' && text[1] == u'q');
  return letters && (text[2] == u':' || text[2] == u'：');
}

// Anything below 1, zero and negatives included, becomes 0: with maximum 120, -5 gives 0 and 200
// gives 120.
std::int32_t clampToZero(std::int32_t value, std::int32_t maximum) {
  if (value < 1) return 0;
  return value > maximum ? maximum : value;
}

}  // namespace

std::optional<Bytes8> encodePackedNumber8(const QString& text) {
  // The 16 cells, "F" where the text gives no digit. With the prefix, the
  // characters 4 to 16 go into the cells 3 to 15 and the 16th stays "F".
  std::array<int, kNumberDigits> cells{};
  cells.fill(0xF);
  int from = 0;
  int cell = 0;
  int end = kNumberDigits;
  // "QQ:12345": cells 0 and 1 become C, digits 1 to 5 fill cells 2 to 6, the rest stay F, giving
  // CC 12 34 5F FF FF FF FF.
  if (hasQqPrefix(text)) {
    cells[0] = cells[1] = 0xC;
    from = 3;
    cell = 2;
    end = kNumberDigits - 1;
  }
  // Characters past the last cell are never looked at, so only the digits that land in a cell can
  // make the result nullopt.
  for (; cell < end && from < text.size(); ++cell, ++from) {
    const int value = hexDigitValue(text[from]);
    if (value < 0) return std::nullopt;
    cells[static_cast<std::size_t>(cell)] = value;
  }
  Bytes8 bytes{};
  // The even cell is the high nibble: cells 1 and 2 make 0x12.
  for (std::size_t j = 0; j < bytes.size(); ++j) bytes[j] = static_cast<std::uint8_t>(cells[2 * j] << 4 | cells[2 * j + 1]);
  return bytes;
}

Bytes3 packDigitText(const QString& text) {
  std::array<int, 6> nibbles{0xF, 0xF, 0xF, 0xF, 0xF, 0xF};
  for (qsizetype i = 0; i < std::min<qsizetype>(text.size(), 6); ++i)
    nibbles[static_cast<std::size_t>(i)] = text[i].unicode() & 0xF;
  Bytes3 bytes{};
  for (std::size_t j = 0; j < bytes.size(); ++j) bytes[j] = static_cast<std::uint8_t>(nibbles[2 * j] << 4 | nibbles[2 * j + 1]);
  return bytes;
}

std::array<std::uint8_t, 2> packDecimal2(const QString& text) {
  const Bytes3 three = packDigitText(text);
  // Only four nibbles survive, so "12.5" gives 12 E5 and a fifth or sixth character is dropped.
  return {three[0], three[1]};
}

Bytes3 packSymbolText(const QString& text) {
  Bytes3 bytes{0xFF, 0xFF, 0xFF};
  for (qsizetype i = 0; i < std::min<qsizetype>(text.size(), 3); ++i)
    bytes[static_cast<std::size_t>(i)] = ansiSlotByte(text[i]).value_or(static_cast<std::uint8_t>(text[i].unicode() & 0xFF));
  return bytes;
}

// The comparison is exact, so the empty text also gives 0xFF.
std::uint8_t analogModeCode(const QString& comboText) { return comboText == kControlOnlyMode ? 0x00 : 0xFF; }

std::optional<QString> analogModeText(std::uint8_t code) {
  if (code == 0x00) return kControlOnlyMode;
  if (code == 0xFF) return kAlarmAndControlMode;
  return std::nullopt;
}

std::optional<Bytes3> encodeIntervalSeconds24(const QString& text) {
  // The empty text is handled before the number is parsed, so it never reaches roundedWholeNumber.
  if (text.isEmpty()) return Bytes3{0xFF, 0xFF, 0xFF};
  const std::optional<std::int32_t> number = roundedWholeNumber(text);
  if (!number) return std::nullopt;
  const std::int32_t v = clampToZero(*number, kIntervalMaximum);
  // Most significant byte first: 90000 is 0x015F90, giving 01 5F 90.
  return Bytes3{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

std::optional<std::uint8_t> encodeHoldSeconds(const QString& text) {
  const std::optional<std::int32_t> number = roundedWholeNumber(text);
  if (!number) return std::nullopt;
  // The clamp keeps the value at most 120, so the cast to one byte loses nothing.
  return static_cast<std::uint8_t>(clampToZero(*number, kHoldMaximum));
}

}  // namespace rtu::analog
