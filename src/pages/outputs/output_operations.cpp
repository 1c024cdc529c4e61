/*
 * Builds the read and write OperationSpecs for the relay output groups. A group that fails
 * isOutputGroup gets a default OperationSpec. Group 1 saves the main page's stored fields, and
 * other groups save the fields of their relay window spec.
 */
#include "pages/outputs/output_operations.h"

#include "pages/outputs/output_pages.h"
#include "pages/outputs/output_record.h"
#include "protocol/transaction/command_transaction.h"

namespace rtu::outputs {

FieldTable outputSavedFields(int group) {
  if (group == 1) return main_page::storedFields();
  const RelayOutputWindowSpec* windowSpec = relayOutputWindowSpec(group);
  // A group with no window spec saves no fields.
  return windowSpec ? windowSpec->fields : FieldTable{};
}

OperationSpec outputReadOperation(int group) {
  if (!isOutputGroup(group)) return {};
  return pageReadOperation(kOutputPageCode, outputGroupDigit(group), HintLine::MainWindow);
}

OperationSpec outputWriteOperation(int group, const FieldModel& model, SaveFields save,
                                   std::function<bool()> windowClosed) {
  if (!isOutputGroup(group)) return {};
  ModelFrameFunction frame = [group](const QString& unitId, const FieldModel& values) -> BuiltFrame {
    // Set by relayOutputPageFromModel when it refuses, so that the message can name the relay.
    int refusedRelay = 0;
    const std::optional<RelayOutputPage> page = relayOutputPageFromModel(group, values, &refusedRelay);
    if (!page) return BuiltFrame::refused(delayRefusedText(refusedRelay), QString::fromUtf8(kSystemErrorTitle));
    return buildRelayOutputFrame(unitId, *page);
  };
  OperationSpec opSpec = modelWriteOperation(std::move(frame), model, outputSavedFields(group), std::move(save),
                                             std::move(windowClosed), HintLine::MainWindow);
  opSpec.enableButtonBeforeBookkeeping = true;
  // Group 1 runs without the unit-ID check; every other group checks it.
  opSpec.checkUnitId = group != 1;
  return opSpec;
}

}  // namespace rtu::outputs
