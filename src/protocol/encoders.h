#pragma once

#include "protocol/bytes.h"

#include <QString>

namespace rtu {

// PackedNumber16 at buffer[at .. at+15]; all 16 bytes written.
void encodePackedNumber16(Bytes& buffer, int at, const QString& text);

// TimeSlot entries at buffer[at ..]; bytes of entries not written are left.
void encodeTimeList(Bytes& buffer, int at, const QString& text);

}  // namespace rtu
