#pragma once

#include "protocol/bytes.h"

#include <QString>

namespace rtu {

// Both encoders take decimal digits (and the hexadecimal letters A to F,
// stored as their nibble values) in every digit place. A text with any other
// character there, or a field that does not fit the buffer, is refused: the
// encoder returns false and writes nothing, and the caller does not send the
// frame.

// PackedNumber16 at buffer[at .. at+15]; all 16 bytes written.
bool encodePackedNumber16(Bytes& buffer, int at, const QString& text);

// TimeSlot entries at buffer[at ..]; bytes of entries not written are left.
bool encodeTimeList(Bytes& buffer, int at, const QString& text);

}  // namespace rtu
