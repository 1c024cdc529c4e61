/*
 * Builds the alarm frames through FrameBuilder: a channel group's content frame and read request,
 * and the sensor-pairing command. Each build starts from a body length and the unit ID. It returns
 * nullopt when begin refuses the ID or the group is not 1..8. The content frame then adds the tag,
 * the group's eight records, group 1's input-use byte and the end marker, and is closed.
 */
#include "pages/alarm/alarm_frames.h"

#include "pages/alarm/alarm_codes.h"
#include "pages/alarm/alarm_record.h"
#include "protocol/frame.h"

namespace rtu::alarm {

namespace {
bool validGroup(int group) { return group >= 1 && group <= kGroupCount; }
}  // namespace

// Group 3 gives '3'. It checks no range of its own.
char groupDigit(int group) { return static_cast<char>('0' + group); }

std::optional<Bytes> buildAlarmContentFrame(const QString& unitId, int group, const FieldModel& model) {
  if (!validGroup(group)) return std::nullopt;
  FrameBuilder frame;
  if (!frame.begin(unitId, group == 1 ? kGroup1BodyLength : kGroupWindowBodyLength)) return std::nullopt;
  frame.addKind(kDataCommandKind);
  const char tag[] = {'C', 'O', 'M', 'S', 'M', 'S', 'G', kAlarmPageCode, groupDigit(group), '\0'};
  frame.putTag(tag);
  for (int k = 0; k < kInputsPerGroup; ++k) putRecord(frame, recordFromModel(model, group, k));
  // Only group 1's body, one byte longer, carries the input-use byte.
  if (group == 1) frame.putByte(encodeInputUse(model.option(inputUseButtonsControl())));
  frame.putEndMarker();
  frame.closeAtIndex();
  return frame.frame();
}

std::optional<Bytes> buildAlarmContentRead(const QString& unitId, int group) {
  if (!validGroup(group)) return std::nullopt;
  return buildPageRead(unitId, kAlarmPageCode, groupDigit(group));
}

std::uint8_t pairSensorCode(int input) { return static_cast<std::uint8_t>(input); }
std::uint8_t deleteSensorCode(int input) { return static_cast<std::uint8_t>(0x80 + input); }

std::optional<Bytes> buildSensorPairingFrame(const QString& unitId, std::uint8_t pairingCode) {
  FrameBuilder frame;
  if (!frame.begin(unitId, kSensorPairingBodyLength)) return std::nullopt;
  frame.addKind(kDataCommandKind);
  frame.putTag("COMSMSGX");
  frame.putByte(pairingCode);
  frame.putEndMarker();
  frame.closeAtIndex();
  return frame.frame();
}

}  // namespace rtu::alarm
