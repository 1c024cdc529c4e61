/*
 * Runs the alarm pages' read, write and pairing operations through the program's transaction
 * runner. Each call returns false when the context has no runner, and otherwise returns the
 * runner's result.
 */
#include "pages/alarm/ui/alarm_actions.h"

#include "app/link/transaction_runner.h"
#include "app/shell/app_context.h"
#include "pages/alarm/alarm_operations.h"

#include <QAbstractButton>

namespace rtu::alarm {

bool readAlarmPage(AppContext& ctx, int group, QAbstractButton* button) {
  if (!ctx.transactions) return false;
  return ctx.transactions->run(alarmReadOperation(group), button);
}

bool writeAlarmPage(AppContext& ctx, int group, FieldModel& model, QAbstractButton* button) {
  if (!ctx.transactions) return false;
  // The runner calls this factory with a callback that reports whether the window has closed;
  // model is captured by reference, so it must outlive the build.
  return ctx.transactions->runPageWrite(
      [&](std::function<bool()> windowClosed) {
        return alarmWriteOperation(group, model, savingTo(ctx.store), std::move(windowClosed));
      },
      button);
}

bool sendSensorPairing(AppContext& ctx, int group, std::uint8_t pairingCode, QAbstractButton* button) {
  if (!ctx.transactions) return false;
  return ctx.transactions->run(sensorPairingOperation(group, pairingCode), button);
}

}  // namespace rtu::alarm
