#pragma once

// The device operations of the relay-command pages as plain descriptions:
// what a window hands to the shared command transaction. A description is
// taken at the click; its frame function packs the values of that moment.

#include "pages/relay_commands/relay_test_send.h"
#include "protocol/bytes.h"
#include "protocol/transaction/operation.h"
#include "store/field_model.h"
#include "store/field_spec.h"
#include "store/unit_ids.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rtu::relay {

using RelayFrameFunction = std::function<std::optional<Bytes>(const QString& unitId)>;

// A page write or page read of a group's page.
//   main page write (Form1.Command2): group-1 frame, 13, 300 polls, write
//     failure, hint MainWindow, both steps, 29 fields saved;
//   main page read (Form1.Command39): "COMSMSR31", 0xD3, 350 polls, read
//     failure, hint MainWindow, both steps;
//   window write (Command3): 525-byte frame, 13, 300, write failure, hint
//     RtuOnline, the window's bookkeeping, 24 fields saved;
//   window read (Command2): "COMSMSR3" + digit, 0xD3, 350, read failure,
//     hint RtuGprs, the window's bookkeeping.
// Writes empty VersionDisplay at their start; reads leave it.
struct RelayPageOperation {
  int group = 0;
  bool write = false;
  RelayFrameFunction frame;        // nullopt: unit ID refused
  std::uint8_t awaitedKind = 0;    // 13 (WriteAccepted) or 0xD3
  int pollLimit = 0;               // 300 or 350
  VersionClear versionClear = VersionClear::Leave;
  FailureKind failure = FailureKind::Read;
  HintLine hint = HintLine::MainWindow;
  RememberForm bookkeeping = RememberForm::Full;
  // Writes: the page's stored fields in save order, and their values as they
  // stood when the frame was built (whole texts, combo texts as shown). A
  // window closed while its write waited saves these; an open one saves
  // what it shows when the wait ends. Reads: empty and null.
  FieldTable savedFields;
  std::shared_ptr<FieldModel> sentValues;
};

// The write of a group's page from the model of its window: group 1 saves
// the main page's 29 fields, groups 2..8 the window's 24.
RelayPageOperation relayPageWrite(int group, const FieldModel& model);
RelayPageOperation relayPageRead(int group);

// A test send: the status text goes into the status lines before the
// checks; the frame carries the text taken at the click; no wait; both
// steps of RememberUnitId on every path, in every window.
struct RelayTestOperation {
  QString text;                      // the whole text of the button's box
  QString statusText;                // relayTestStatusText(text)
  std::vector<StatusLineRef> statusLines;
  RelayFrameFunction frame;
  RememberForm bookkeeping = RememberForm::Full;
};

// `button` indexes relayTestButtons(group). nullopt for a button that does
// not exist.
std::optional<RelayTestOperation> relayTestOperation(int group, int button, const FieldModel& model);

// The same descriptions as the shared transaction's OperationSpec. The
// window adds its button (setButtonEnabled) and, for a write, the saving of
// its fields: savedFields from its model, or from sentValues when it was
// closed during the wait. A test send's statusLines writes
// op.statusText into op.statusLines.
OperationSpec operationSpec(const RelayPageOperation& op, std::function<void()> savePageFields = {});
OperationSpec operationSpec(const RelayTestOperation& op, std::function<void()> statusLines);

}  // namespace rtu::relay
