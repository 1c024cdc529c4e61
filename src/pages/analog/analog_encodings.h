#pragma once

// The field encodings of the analogue-input page, used nowhere else. Each
// takes the text of one control and gives the bytes the page write sends;
// none of them refuses what it can encode (the page checks its boxes before
// it builds a frame, analog_page.h). Characters are counted in UTF-16 code
// units.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace rtu::analog {

using Bytes3 = std::array<std::uint8_t, 3>;
using Bytes8 = std::array<std::uint8_t, 8>;

// PackedNumber8: the first 16 characters as 16 hexadecimal digits, two per
// byte, "F" for each missing one. A text that starts "QQ:", "QQ：", "qq:" or
// "qq：" has the byte 0xCC in place of its prefix and at most 13 digits after
// it. nullopt when a digit place holds anything but 0-9, A-F or a-f.
//   "1234567890123" -> 12 34 56 78 90 12 3F FF, "QQ:12345" -> CC 12 34 5F FF ..
std::optional<Bytes8> encodePackedNumber8(const QString& text);

// PackDigitText: the Decimal3 of a text, one nibble per character of its
// first six (the low four bits of its code: digits as they are, "." 0xE,
// "-" 0xD, "+" 0xB), 0xF for each missing one.
//   "100.625" -> 10 0E 62, "5.000" -> 5E 00 0F, "" -> FF FF FF
Bytes3 packDigitText(const QString& text);
// Decimal2: the first two bytes of packDigitText (four characters).
std::array<std::uint8_t, 2> packDecimal2(const QString& text);

// PackSymbolText: the unit symbol, each of the first three characters as
// its byte in the slot (ansiSlotByte: "€" is 0x80), else the low byte of its
// code; 0xFF for each missing one. "mA" -> 6D 41 FF.
Bytes3 packSymbolText(const QString& text);

// AnalogModeCode: 0x00 for exactly "只控制电器", 0xFF for any other text.
inline const QString kControlOnlyMode = QStringLiteral("只控制电器");
inline const QString kAlarmAndControlMode = QStringLiteral("报警+控制");
std::uint8_t analogModeCode(const QString& comboText);
// Read back: 0x00 and 0xFF give their text; any other byte nothing (the
// combo keeps its text).
std::optional<QString> analogModeText(std::uint8_t code);

// IntervalSeconds24: three bytes, most significant first. The empty text
// gives FF FF FF; a number (the rounded whole-number rule) is taken to 0 when
// below 1 and to 16,777,215 when above. nullopt for any other text.
std::optional<Bytes3> encodeIntervalSeconds24(const QString& text);
// HoldSeconds: one byte, a number taken to 0 when below 1 and to 120 when
// above; nullopt for the empty text and any text that is no number.
std::optional<std::uint8_t> encodeHoldSeconds(const QString& text);

}  // namespace rtu::analog
