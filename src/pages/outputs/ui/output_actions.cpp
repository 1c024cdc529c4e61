#include "pages/outputs/ui/output_actions.h"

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
  if (!ctx.transactions) return false;
  return ctx.transactions->runPageWrite(
      [&](std::function<bool()> windowClosed) {
        return outputWriteOperation(group, model, savingTo(ctx.store), std::move(windowClosed));
      },
      button);
}

}  // namespace rtu::outputs
