#pragma once

#include "protocol/transaction/operation.h"
#include "store/field_model.h"
#include "store/field_spec.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace rtu::alarm {

// The device operations of the alarm-content pages as OperationSpecs for the
// shared command transaction. A window only adds its button
// (opSpec.setButtonEnabled) and runs the operation.
//
//   group 1: the main window's page; 2..8: the AlarmContentWindow of the group.

// "读出本页设置" (Command34 on the main page, Command2 in a window):
// "COMSMSR8" + GroupDigit, awaits 0xD8 for 350 polls, read failure box,
// full unit-ID bookkeeping, nothing saved. The reply itself is applied by
// the 0xD8 hook (alarm_reply.h), whichever window asked.
OperationSpec alarmReadOperation(int group);

// Saves `fields` from `values` (the window passes FieldStore::saveFields).
using SaveFields = rtu::SaveFields;

// "写入本页设置" (Command7 on the main page, Command3 in a window): the
// AlarmContentFrame built from `model` when the transaction builds its
// frame, awaits WriteAccepted for 300 polls, VersionDisplay emptied at the
// start, write failure box, full unit-ID bookkeeping, then the page's fields
// saved on every path (the main page's 50, a window's 40 in its save order).
// When `windowClosed` says the window was closed while the write waited, the
// fields are saved as they stood when the frame was built.
OperationSpec alarmWriteOperation(int group, const FieldModel& model, SaveFields save,
                                  std::function<bool()> windowClosed = {});

// SendSensorPairing from the window of `group` with its PairingCode:
// "COMSMSGX" + code, awaits WriteAccepted for 300 polls, write failure box;
// no unit-ID check (an empty UnitId is sent with no ID bytes), VersionDisplay
// left, no bookkeeping, nothing saved.
OperationSpec sensorPairingOperation(int group, std::uint8_t pairingCode);

// The hint line of a group's failure boxes: the main window's for group 1,
// the RTU/GPRS line for the group windows.
HintLine alarmHintLine(int group);

// The fields a group's write saves, in its order.
FieldTable alarmSavedFields(int group);

}  // namespace rtu::alarm
