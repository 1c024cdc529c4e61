#pragma once

#include "protocol/bytes.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace rtu {

// Both encoders take decimal digits (and the hexadecimal letters A to F,
// stored as their nibble values) in every digit place. A text with any other
// character there, or a field that does not fit the buffer, is refused: the
// encoder returns false and writes nothing, and the caller does not send the
// frame.

// The value of a hexadecimal digit (0-9, A-F, a-f); -1 for any other character.
int hexDigitValue(QChar ch);

// PackedNumber16 at buffer[at .. at+15]; all 16 bytes written.
bool encodePackedNumber16(Bytes& buffer, int at, const QString& text);

// Whether every digit place that encodePackedNumber16 would send holds a
// digit that a read shows as it stands: 0-9, or A to E, which a read shows
// for the nibbles 0xA to 0xE (the prefix aside; characters cut off by the
// field's length are not looked at). The pages that write a phone number or
// network ID refuse a number that fails this: a lower-case letter comes back
// in upper case, an "F" ends the number when it is read back, and anything
// else cannot be packed.
bool packedNumber16ReadsBack(const QString& text);

// A digit of a packed number as a read shows it: 0-9 or A-E (an "F" ends
// the number).
bool isShownPackedDigit(QChar ch);

// Whether a time-list text lies within what encodeTimeList encodes as
// written: entries separated by one "," or "，" (one more after the last
// allowed), each an optional "D" or "d" (every day), then either a one-digit
// hour, ":" or "：" and a two-digit minute ("8:30", "D8：30") or a two-digit
// hour, any one character and a two-digit minute ("08:30", "d22:05"). Digits
// are 0-9, A-F and a-f (packed as their nibbles, no range test: "25:99" is
// 25 99). No blanks, no empty entry. The list ends, within the limit, after
// the 16th entry (later ones are never read), at a remainder of one to three
// characters ("8:00,9:0" is 08:00 alone) and at an entry that runs past its
// seventh character without a separator ("8:00;9:00" is the empty list).
// The empty text is the empty list. A read prints every list in a form
// within this ("D08:00,09:30,").
bool timeListWithinLimit(const QString& text);

// TimeSlot entries at buffer[at ..], three bytes each; bytes of entries not
// written are left. A text beyond timeListWithinLimit is refused whole.
bool encodeTimeList(Bytes& buffer, int at, const QString& text);

// The number rule of the delay, interval and hold-time boxes: blanks (spaces
// or tabs) before and after, an optional sign, then digits with an optional
// fraction (".5" and "5." too). The value is rounded to the nearest whole
// number, a half to the even neighbour (0.5, 1.5 and 2.5 give 0, 2 and 2).
// nullopt when the text is not such a number or the rounded value lies
// outside the signed 32-bit range. Callers clamp to their field's range.
std::optional<std::int32_t> roundedWholeNumber(const QString& text);

}  // namespace rtu
