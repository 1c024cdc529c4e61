/*
 * Decodes an AlarmContentReply (kind 0xD8) into a page model. The group digit at bodyStart sets
 * both the length the reply needs and the model it goes to. The hook's minLength reports that
 * length, and apply decodes the eight records and, for group 1, the input-use byte that follows
 * them.
 */
#include "pages/alarm/alarm_reply.h"

#include "pages/alarm/alarm_codes.h"
#include "pages/alarm/alarm_record.h"
#include "protocol/decoders.h"
#include "store/field_store.h"

namespace rtu::alarm {

namespace {

// The group that a GroupDigit names, or 0.
int groupOfDigit(std::uint8_t digit) {
  // '1'..'8' give 1..8; any other byte gives 0.
  return digit >= '1' && digit <= '0' + kGroupCount ? digit - '0' : 0;
}

int groupOfReply(const ReplyState& reply) {
  const int start = reply.bodyStart;
  // A bodyStart outside the buffer counts as no group, so nothing is applied.
  if (start < 0 || start >= static_cast<int>(reply.buffer.size())) return 0;
  return groupOfDigit(reply.buffer[static_cast<std::size_t>(start)]);
}

void applyCode(const CodeTable& table, std::uint8_t byte, const QString& control, FieldModel& model) {
  // A byte the table cannot decode leaves the combo's text unchanged.
  if (const auto text = table.decode(byte)) model.setText(control, *text);
}

}  // namespace

int alarmContentReplyMinLength(const ReplyState& reply) {
  const int start = reply.bodyStart;
  const int group = groupOfReply(reply);
  if (group == 0) return start + 1;
  // Group 1 needs start + 1 + 896 + 1 = start + 898; groups 2..8 need start + 897.
  return start + 1 + kInputsPerGroup * kRecordSize + (group == 1 ? 1 : 0);
}

void applyAlarmContentGroup(const Bytes& buffer, int firstRecord, int group, FieldModel& model) {
  ReplyReader reader(buffer, firstRecord);
  for (int k = 0; k < kInputsPerGroup; ++k) {
    const int s = firstRecord + k * kRecordSize;
    const InputControls c = inputControls(group, k);
    applyCode(armingCode(), reader.byteAt(s + kArmingOffset), c.arming, model);
    applyCode(numberGroupCode(), reader.byteAt(s + kNumberGroupOffset), c.numberGroup, model);
    if (!c.triggerEdge.isEmpty())
      applyCode(triggerEdgeCode(), reader.byteAt(s + kTriggerEdgeOffset), c.triggerEdge, model);
    applyCode(alarmModeCode(), reader.byteAt(s + kAlarmModeOffset), c.alarmMode, model);
    // readTextSlot reads from the reader's index, so each text slot is positioned from the record
    // start first.
    reader.setIndex(s + kMessageOffset);
    model.setText(c.message, FieldStore::withCrLf(reader.readTextSlot(kMessageChars)));
    reader.setIndex(s + kApplianceOffset);
    model.setText(c.appliances, FieldStore::withCrLf(reader.readTextSlot(kApplianceChars)));
  }
  if (group == 1) {
    // The input-use byte follows the eighth record directly, at firstRecord + 896.
    const auto [sensors, buttons] = decodeInputUse(reader.byteAt(firstRecord + kInputsPerGroup * kRecordSize));
    model.setOption(inputUseSensorsControl(), sensors);
    model.setOption(inputUseButtonsControl(), buttons);
  }
}

int applyAlarmContentReply(const ReplyState& reply, const GroupModelResolver& resolver) {
  const int group = groupOfReply(reply);
  // The digit and length are checked before the resolver runs, because resolving a group may
  // create and load a window.
  if (group == 0 || !resolver) return 0;
  if (static_cast<int>(reply.buffer.size()) < alarmContentReplyMinLength(reply)) return 0;
  FieldModel* model = resolver(group);
  if (!model) return 0;
  // Records start one byte after the group digit.
  applyAlarmContentGroup(reply.buffer, reply.bodyStart + 1, group, *model);
  return group;
}

ReplyHook alarmContentReplyHook(GroupModelResolver resolver) {
  ReplyHook hook;
  hook.minLength = [](const ReplyState& reply) { return alarmContentReplyMinLength(reply); };
  // The resolver is moved into the closure; the applied group number is discarded.
  hook.apply = [resolver = std::move(resolver)](const ReplyState& reply) {
    applyAlarmContentReply(reply, resolver);
  };
  return hook;
}

}  // namespace rtu::alarm
