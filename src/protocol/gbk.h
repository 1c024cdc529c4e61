#pragma once

#include <QString>
#include <optional>
#include <string>

namespace rtu {

// Conversions with glibc iconv; no windowing toolkit involved.
// GBK is the datagrams' code page, GB18030 the field store's.

// Text to GBK bytes; nullopt when a character has no GBK code.
std::optional<std::string> toGbk(const QString& text);
// GBK bytes to text; undecodable bytes become U+FFFD.
QString fromGbk(const std::string& bytes);
// One byte alone as an ANSI character (bytes below 0x80 are ASCII).
QString gbkByteChar(std::uint8_t byte);

std::string toGb18030(const QString& text);
// nullopt when the bytes are not valid GB18030.
std::optional<QString> fromGb18030(const std::string& bytes);

}  // namespace rtu
