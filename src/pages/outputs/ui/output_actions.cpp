/*
 * Runs the output pages' read and write through the program's transaction runner. The read returns
 * false at once when there is no runner. The write gives runPageWrite a factory, which that
 * function calls with the save callback and the window-closed test to build the operation.
 */
#include "pages/outputs/ui/output_actions.h"

#include "app/link/link_setup.h"
#include "app/link/transaction_runner.h"
#include "app/shell/app_context.h"
#include "pages/outputs/output_operations.h"

#include <QAbstractButton>

namespace rtu::outputs {

bool readOutputPage(AppContext& ctx, int group, QAbstractButton* button) {
  if (!ctx.transactions) return false;
  return ctx.transactions->run(outputReadOperation(group), button);
}

bool writeOutputPage(AppContext& ctx, int group, FieldModel& model, QAbstractButton* button) {
  return runPageWrite(ctx, button, [group, &model](SaveFields save, std::function<bool()> windowClosed) {
    return outputWriteOperation(group, model, std::move(save), std::move(windowClosed));
  });
}

}  // namespace rtu::outputs
