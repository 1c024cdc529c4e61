#pragma once

#include "protocol/dispatch.h"
#include "store/field_model.h"
#include "store/field_spec.h"

#include <cstdint>

namespace rtu::alarm {

// AlarmContentReply: ReplyKind 0xD8, the GroupDigit at ReplyBodyStart, then
// the eight records of the group (record k at ReplyBodyStart + 1 + 112k); a
// reply of group 1 carries the InputUseCode after them
// (ReplyBodyStart + 897).
inline constexpr std::uint8_t kAlarmContentReplyKind = 0xD8;

// The length a datagram must have for the applier to read all it reads:
// ReplyBodyStart + 898 for group 1, + 897 for groups 2 to 8, + 1 (the
// GroupDigit alone) for any other digit, which applies nothing.
int alarmContentReplyMinLength(const ReplyState& reply);

// ApplyAlarmContentGroup: decodes the eight records that start at
// `firstRecord` in `buffer` into the controls of group `group`'s page in
// `model` (codes through the read-back tables, a byte outside a table
// leaving its combo as it was; both texts always set, CR LF line breaks).
// Group 1 also sets the trigger-edge combos and, from the byte after the
// records, the input-use option pair. Nothing past the buffer is read.
void applyAlarmContentGroup(const Bytes& buffer, int firstRecord, int group, FieldModel& model);

// ApplyAlarmContentReply: picks the page of the reply's GroupDigit through
// `resolver` (1: the main window's model; 2..8: the group window's, which
// the resolver creates hidden and loads first when it is closed) and
// applies the records to it. A digit outside "1".."8", or a reply shorter
// than alarmContentReplyMinLength, applies nothing and resolves nothing.
// Returns the group applied, or 0.
int applyAlarmContentReply(const ReplyState& reply, const GroupModelResolver& resolver);

// The Dispatcher's hook for ReplyKind 0xD8:
//   dispatcher.setReplyHook(kAlarmContentReplyKind, alarmContentReplyHook(resolver));
ReplyHook alarmContentReplyHook(GroupModelResolver resolver);

}  // namespace rtu::alarm
