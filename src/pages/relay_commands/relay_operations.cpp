/*
 * Turns a relay page's write, read or test-button click into a plain description, then into the
 * shared transaction's OperationSpec. relayPageWrite and relayPageRead start from pageOperation,
 * which fills every setting that depends only on the group and the direction, and then attach a
 * frame function. The write also takes its field list and a snapshot of their values.
 * operationSpec wraps the frame through transactionFrame into a single FrameStep that awaits one
 * reply kind. The description must be built at the click, because each frame function captures the
 * values of that moment and only later receives a unit ID.
 */
#include "pages/relay_commands/relay_operations.h"

#include "pages/relay_commands/relay_command_frame.h"
#include "pages/relay_commands/relay_command_window.h"
#include "protocol/dispatch.h"

namespace rtu::relay {

namespace {

// What a page write or read of a group has in common with the other groups':
// all but the frame and, for a write, the fields it saves.
RelayPageOperation pageOperation(int group, bool write) {
  // A null window spec picks the main page's settings, hint MainWindow and RememberForm::Full; any
  // window spec gives its own bookkeeping.
  const RelayCommandWindowSpec* window = relayCommandWindowSpec(group);
  RelayPageOperation op;
  op.group = group;
  op.write = write;
  // A write waits for the write-accepted kind and polls at most 300 times; a read waits for the
  // relay reply kind and polls at most 350 times.
  op.awaitedKind = write ? kWriteAccepted : kRelayCommandReplyKind;
  op.pollLimit = write ? 300 : 350;
  op.versionClear = write ? VersionClear::AtStart : VersionClear::Leave;
  op.failure = write ? FailureKind::Write : FailureKind::Read;
  if (!window) op.hint = HintLine::MainWindow;
  else op.hint = write ? HintLine::RtuOnline : HintLine::RtuGprs;
  op.bookkeeping = window ? window->readWriteBookkeeping : RememberForm::Full;
  return op;
}

// Calling an empty std::function would throw, so an empty frame function becomes one that returns
// nullopt for every unit ID.
FrameFunction transactionFrame(RelayFrameFunction frame) {
  return [frame = std::move(frame)](const QString& unitId) -> BuiltFrame {
    return frame ? frame(unitId) : std::nullopt;
  };
}

}  // namespace

RelayPageOperation relayPageWrite(int group, const FieldModel& model) {
  // Outside isRelayGroup the result is a default description with an empty frame, and the senders
  // stop when they see that empty frame.
  if (!isRelayGroup(group)) return {};
  RelayPageOperation op = pageOperation(group, true);
  // The page is built from the model now and held by value in the lambda, so later edits do not
  // change the bytes that are sent.
  op.frame = [page = relayCommandPageFromModel(group, model)](const QString& unitId) {
    return buildRelayCommandFrame(unitId, page);
  };
  const RelayCommandWindowSpec* window = relayCommandWindowSpec(group);
  // Group 1 has no window spec, so it saves the main page's stored fields.
  op.savedFields = window ? window->fields : main_page::storedFields();
  // This snapshot is saved instead of the live model when the window was closed while the write
  // waited.
  op.sentValues = snapshotFields(op.savedFields, model);
  return op;
}

RelayPageOperation relayPageRead(int group) {
  if (!isRelayGroup(group)) return {};
  RelayPageOperation op = pageOperation(group, false);
  op.frame = [group](const QString& unitId) { return buildRelayCommandRead(unitId, group); };
  return op;
}

std::optional<RelayTestOperation> relayTestOperation(int group, int button, const FieldModel& model) {
  const std::vector<RelayTestButton> buttons = relayTestButtons(group);
  // This also rejects every button of a group outside the relay groups, because that group's list
  // is empty.
  if (button < 0 || button >= static_cast<int>(buttons.size())) return std::nullopt;
  RelayTestOperation op;
  // The text is read once here and copied into the frame and the status text, so both carry the
  // same click-time value.
  op.text = model.text(buttons[button].textControl);
  op.statusText = relayTestStatusText(op.text);
  op.statusLines = relayTestStatusLines(group);
  op.frame = [text = op.text](const QString& unitId) { return buildRelayTestFrame(unitId, text); };
  op.bookkeeping = RememberForm::Full;
  return op;
}

OperationSpec operationSpec(const RelayPageOperation& op, std::function<void()> savePageFields) {
  OperationSpec opSpec;
  opSpec.kind = OperationKind::DataCommand;
  opSpec.versionClear = op.versionClear;
  // One step sends the frame and accepts only op.awaitedKind within op.pollLimit polls.
  opSpec.frames.push_back(FrameStep{transactionFrame(op.frame), {op.awaitedKind}, op.pollLimit, op.hint, 0});
  opSpec.failure = op.failure;
  opSpec.bookkeeping = op.bookkeeping;
  // Only a write keeps the save callback; a read drops any callback it is given.
  if (op.write) opSpec.savePageFields = std::move(savePageFields);
  return opSpec;
}

OperationSpec operationSpec(const RelayTestOperation& op, std::function<void()> statusLines) {
  return textCommandOperation(transactionFrame(op.frame), std::move(statusLines), op.bookkeeping);
}

}  // namespace rtu::relay
