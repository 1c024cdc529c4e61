/*
 * Runs the timer buttons' operations. Reading and clock setting hand their operation straight to
 * ctx.transactions. Writing goes through runPageWrite, which supplies the save and window-closed
 * callbacks that timerWriteOperation needs.
 */
#include "pages/timers/ui/timer_actions.h"

#include "app/link/link_setup.h"
#include "app/link/transaction_runner.h"
#include "app/shell/app_context.h"

#include <QAbstractButton>

namespace rtu::timers {

bool readTimerPage(AppContext& ctx, int group, QAbstractButton* button) {
  // Without a runner nothing is started and the click reports false.
  if (!ctx.transactions) return false;
  return ctx.transactions->run(timerReadOperation(group), button);
}

bool writeTimerPage(AppContext& ctx, int group, FieldModel& model, QAbstractButton* button) {
  // model is captured by reference, so it must outlive the running write.
  return runPageWrite(ctx, button, [group, &model](SaveFields save, std::function<bool()> windowClosed) {
    return timerWriteOperation(group, model, std::move(save), std::move(windowClosed));
  });
}

bool setUnitClock(AppContext& ctx, const LocalClock& clock, QAbstractButton* button) {
  if (!ctx.transactions) return false;
  return ctx.transactions->run(clockSetOperation(clock), button);
}

}  // namespace rtu::timers
