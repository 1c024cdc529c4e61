#pragma once

// The device operations of the unit-wide pages as OperationSpecs for the
// shared command transaction; the page adds its button and runs them.

#include "protocol/transaction/operation.h"
#include "store/field_model.h"

#include <QString>
#include <functional>

namespace rtu::unit {

// "立即写入本页设置" (Command10): the NetworkSettingsFrame built from `model`
// when the transaction builds its frame (refused before sending when a value
// cannot be written), WriteAccepted within 300 polls, VersionDisplay emptied
// at the start, the write failure box, both steps of RememberUnitId, then
// savePageFields (the page's 19 files) on every path.
OperationSpec networkSettingsWriteOperation(const FieldModel& model, std::function<void()> savePageFields);

// "写入本页设置" (Command8): the same with the AlarmNumbersFrame and the page's 35 files.
OperationSpec alarmNumbersWriteOperation(const FieldModel& model, std::function<void()> savePageFields);

// "开始学习" (Command6): the IrLearnFrame of `text`, WriteAccepted within 300
// polls, VersionDisplay emptied at the start, the write failure box without
// a login after a time-out, the first step of RememberUnitId only.
OperationSpec irLearnOperation(const QString& text);

// "控制测试" (Command87): `statusLines` before the checks, then `text` as a
// text command (no wait), both steps of RememberUnitId.
OperationSpec controlTestOperation(const QString& text, std::function<void()> statusLines);

}  // namespace rtu::unit
