#pragma once

#include "protocol/frame.h"

#include <QString>
#include <optional>

namespace rtu::unit {

// The checks a unit-wide write makes before it builds its frame: a value
// that its field's encoding cannot carry is refused, so that nothing wrong
// reaches a unit that may then be unreachable. The first problem found is
// the one told; its message names the field as the page shows it and says
// what the field must hold.
class InputCheck {
 public:
  // A PackedNumber16 (phone number or network ID): after its prefix
  // ("000", "QQ:", "+", "*", "*+") only decimal digits, as far as the field
  // sends (a longer text is cut, not refused).
  void number(const QString& fieldName, const QString& text);
  // An AnsiTextSlot of slotBytes: each character the slot sends has a
  // one-byte code (letters, digits, ASCII punctuation, and every character
  // a read shows for a byte of the slot: ansiSlotByte).
  void ansiText(const QString& fieldName, const QString& text, int slotBytes);
  // Any other rule: `message` when `ok` is false.
  void require(bool ok, const QString& message);

  const std::optional<QString>& problem() const { return problem_; }

 private:
  std::optional<QString> problem_;
};

// PackedNumber16 at the frame's index; the index moves on by 16. False when
// the text holds a character that the field cannot carry.
bool putPackedNumber16(FrameBuilder& frame, const QString& text);

}  // namespace rtu::unit
