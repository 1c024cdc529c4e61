/*
 * Turns the alarm pages' read, write and sensor-pairing actions into OperationSpecs built by the
 * shared transaction helpers. Group 1 maps to the main window's hint line and field table, and
 * groups 2 to 8 map to their windows'.
 */
#include "pages/alarm/alarm_operations.h"

#include "pages/alarm/alarm_frames.h"
#include "pages/alarm/alarm_pages.h"

namespace rtu::alarm {

HintLine alarmHintLine(int group) { return group == 1 ? HintLine::MainWindow : HintLine::RtuGprs; }

FieldTable alarmSavedFields(int group) {
  return group == 1 ? alarmMainPageFields() : alarmWindowSpec(group).saveFields;
}

OperationSpec alarmReadOperation(int group) {
  return pageReadOperation(kAlarmPageCode, groupDigit(group), alarmHintLine(group));
}

OperationSpec alarmWriteOperation(int group, const FieldModel& model, SaveFields save,
                                  std::function<bool()> windowClosed) {
  // Captures only the group, so the frame is built from the values the transaction passes when it
  // builds, not from the model as it stands now.
  ModelFrameFunction frame = [group](const QString& unitId, const FieldModel& values) -> BuiltFrame {
    return buildAlarmContentFrame(unitId, group, values);
  };
  return modelWriteOperation(std::move(frame), model, alarmSavedFields(group), std::move(save), std::move(windowClosed),
                             alarmHintLine(group));
}

OperationSpec sensorPairingOperation(int group, std::uint8_t pairingCode) {
  OperationSpec opSpec = commandOperation(
      [pairingCode](const QString& unitId) -> BuiltFrame { return buildSensorPairingFrame(unitId, pairingCode); },
      alarmHintLine(group), RememberForm::None);
  opSpec.versionClear = VersionClear::Leave;
  opSpec.checkUnitId = false;
  return opSpec;
}

}  // namespace rtu::alarm
