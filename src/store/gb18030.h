#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace rtu::gb18030 {

// The field store's text encoding: GB18030, byte for byte GBK for every
// character GBK has, and able to hold every other character as well.
// Conversions use glibc iconv; no windowing toolkit involved.

// Text to bytes. Every character has a code; a lone surrogate becomes '?'.
QByteArray encode(const QString& text);

// Bytes to text; nullopt when the bytes are not valid GB18030 (a cut
// multi-byte character included).
std::optional<QString> decode(const QByteArray& bytes);

// Bytes to text, every undecodable byte giving U+FFFD.
QString decodeLenient(const QByteArray& bytes);

}  // namespace rtu::gb18030
