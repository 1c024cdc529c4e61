/*
 * Turns each unit page action into an OperationSpec. The two page writes give pageWriteOperation a
 * builder that makes the frame from the model when it is called with the unit ID. The learn and
 * test operations capture their text by value, so later edits to the box do not change them.
 */
#include "pages/unit/unit_operations.h"

#include "pages/unit/air_conditioner.h"
#include "pages/unit/alarm_numbers.h"
#include "pages/unit/network_settings.h"
#include "protocol/frame.h"

namespace rtu::unit {

OperationSpec networkSettingsWriteOperation(const FieldModel& model, std::function<void()> savePageFields) {
  // The model is captured by reference, so it must outlive the operation.
  return pageWriteOperation([&model](const QString& unitId) { return buildNetworkSettingsFrame(unitId, model); },
                            std::move(savePageFields));
}

OperationSpec alarmNumbersWriteOperation(const FieldModel& model, std::function<void()> savePageFields) {
  return pageWriteOperation([&model](const QString& unitId) { return buildAlarmNumbersFrame(unitId, model); },
                            std::move(savePageFields));
}

OperationSpec irLearnOperation(const QString& text) {
  OperationSpec opSpec =
      commandOperation([text](const QString& unitId) -> BuiltFrame { return buildIrLearnFrame(unitId, text); },
                       HintLine::MainWindow, RememberForm::FirstStepOnly);
  // Learning turns off the login that would otherwise follow a time-out.
  opSpec.loginAfterTimeout = false;
  return opSpec;
}

OperationSpec controlTestOperation(const QString& text, std::function<void()> statusLines) {
  return textCommandOperation([text](const QString& unitId) -> BuiltFrame { return buildTextCommand(unitId, text); },
                              std::move(statusLines));
}

}  // namespace rtu::unit
