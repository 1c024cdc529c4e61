/*
 * Collects the refusals of a unit-wide write: each check hands its verdict to require, which keeps
 * only the earliest message.
 */
#include "pages/unit/input_checks.h"

#include "protocol/encoders.h"
#include "protocol/gbk.h"

namespace rtu::unit {

void InputCheck::number(const QString& fieldName, const QString& text) {
  require(packedNumber16ReadsBack(text),
          fieldName + QStringLiteral("只能填数字，数字前可加“000”、“QQ:”、“+”、“*”或“*+”！"));
}

void InputCheck::ansiText(const QString& fieldName, const QString& text, int slotBytes) {
  bool ok = true;
  // Only characters inside the slot are checked, since the rest are cut and never sent.
  for (QChar ch : text.left(slotBytes)) ok = ok && ansiSlotByte(ch).has_value();
  require(ok, fieldName + QStringLiteral("只能填英文字母、数字和英文标点符号，不能有汉字或全角符号！"));
}

void InputCheck::require(bool ok, const QString& message) {
  if (!ok && !problem_) problem_ = message;
}

bool putPackedNumber16(FrameBuilder& frame, const QString& text) {
  const bool ok = encodePackedNumber16(frame.buffer(), frame.index(), text);
  // Skips even when encoding failed, so later fields keep their offsets.
  frame.skip(16);
  return ok;
}

}  // namespace rtu::unit
