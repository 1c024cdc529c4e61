#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace rtu {

// Conversions with glibc iconv; no windowing toolkit involved.
// GBK is the datagrams' code page, GB18030 the field store's.

// Text to GBK bytes; nullopt when a character has no GBK code.
std::optional<std::string> toGbk(const QString& text);
// GBK bytes to text: a byte below 0x80 is one character, a byte from 0x80 up
// and the byte after it form one double-byte character. A pair without a
// GBK character, and a lone first byte at the end, become U+FFFD.
QString fromGbk(const std::string& bytes);
// One byte alone as an ANSI character (bytes below 0x80 are ASCII, 0x80 is
// the euro sign, every other byte from 0x80 up gives U+FFFD).
QString gbkByteChar(std::uint8_t byte);
// The same character as a QChar (no allocation, for texts built byte by byte).
QChar gbkByteQChar(std::uint8_t byte);
// The one-byte GBK code of a character; nullopt when it has none (every
// Chinese character, every character beyond U+007F but the euro sign).
std::optional<std::uint8_t> gbkSingleByte(QChar ch);

// One byte of an AnsiTextSlot as a read shows it: the character the code
// page gives the byte alone where it gives one (a byte below 0x80 is ASCII,
// 0x80 is the euro sign), else the character of the same code (0x81 ..
// 0xFE, lead bytes with no character alone, are U+0081 .. U+00FE), so that
// every byte a unit holds is shown apart and written back as it came. 0xFF
// ends a slot.
QChar ansiSlotChar(std::uint8_t byte);
// The byte a slot sends for a character: 0x80 for the euro sign, the code of
// U+0000 .. U+00FE; nullopt for any other character (a Chinese character,
// full-width punctuation, U+00FF whose byte would end the slot).
std::optional<std::uint8_t> ansiSlotByte(QChar ch);

std::string toGb18030(const QString& text);
// nullopt when the bytes are not valid GB18030.
std::optional<QString> fromGb18030(const std::string& bytes);

}  // namespace rtu
