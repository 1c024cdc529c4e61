/*
 * Runs the relay page operations through ctx.transactions. Each function returns false when no
 * runner exists or when the description is invalid; otherwise it hands the spec and the clicked
 * button to the runner and returns the runner's answer. The write and the test send attach
 * callbacks that find their model only when they are called. They do this through a QPointer,
 * because a window can be closed while its operation waits.
 */
#include "pages/relay_commands/ui/relay_senders.h"

#include "app/link/transaction_runner.h"
#include "pages/relay_commands/relay_operations.h"

#include <QAbstractButton>
#include <QPointer>

namespace rtu::relay {
namespace {

// The model that shows `group` now: the main window's for group 1, the
// loaded relay-command window's for 2..8 (nullptr when it is closed; it is
// never loaded for this).
FieldModel* currentModel(AppContext& ctx, int group) {
  if (group == 1) return &ctx.main;
  // This looks the model up without loading it, so a closed window gives null.
  return ctx.groups.loadedModel(GroupFamily::RelayCommands, group);
}

}  // namespace

bool runRelayPageWrite(AppContext& ctx, int group, FieldModel& model, QAbstractButton* button) {
  if (!ctx.transactions) return false;
  const RelayPageOperation op = relayPageWrite(group, model);
  if (!op.frame) return false;
  // The QPointer turns null when the model is destroyed before the callback runs.
  QPointer<FieldModel> page(&model);
  auto save = [&ctx, group, page, fields = op.savedFields, sent = op.sentValues] {
    FieldModel* shown = page.data();
    // The snapshot is used when the model is gone or when the group now shows a different model,
    // for example after the window was closed and opened again.
    if (!shown || currentModel(ctx, group) != shown) shown = sent.get();
    ctx.store.saveFields(fields, *shown);
  };
  return ctx.transactions->run(operationSpec(op, save), button);
}

bool runRelayPageRead(AppContext& ctx, int group, QAbstractButton* button) {
  if (!ctx.transactions) return false;
  const RelayPageOperation op = relayPageRead(group);
  if (!op.frame) return false;
  return ctx.transactions->run(operationSpec(op), button);
}

bool runRelayTest(AppContext& ctx, int group, int index, FieldModel& model, QAbstractButton* button) {
  if (!ctx.transactions) return false;
  const std::optional<RelayTestOperation> op = relayTestOperation(group, index, model);
  if (!op) return false;
  QPointer<FieldModel> page(&model);
  auto statusLines = [&ctx, page, text = op->statusText, lines = op->statusLines] {
    for (const StatusLineRef& line : lines) {
      // Form1's lines are always written; a window's line is skipped once that window's model is
      // gone.
      FieldModel* target = line.mainWindow ? &ctx.main : page.data();
      if (target) target->setText(line.label, text);
    }
  };
  return ctx.transactions->run(operationSpec(*op, statusLines), button);
}

}  // namespace rtu::relay
