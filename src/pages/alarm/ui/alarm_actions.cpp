#include "pages/alarm/ui/alarm_actions.h"

#include "app/link/transaction_runner.h"
#include "app/shell/app_context.h"
#include "app/shell/window_guard.h"
#include "pages/alarm/alarm_operations.h"

#include <QAbstractButton>

namespace rtu::alarm {

bool readAlarmPage(AppContext& ctx, int group, QAbstractButton* button) {
  if (!ctx.transactions) return false;
  return ctx.transactions->run(alarmReadOperation(group), button);
}

bool writeAlarmPage(AppContext& ctx, int group, FieldModel& model, QAbstractButton* button) {
  if (!ctx.transactions) return false;
  QWidget* window = button ? button->window() : nullptr;
  // Keeps the window (and the model it owns) alive until the write has
  // ended, and tells whether it was closed meanwhile.
  WindowOperation guard(window);
  std::function<bool()> windowClosed;
  if (window) windowClosed = [&guard] { return guard.windowClosed(); };
  FieldStore& store = ctx.store;
  SaveFields save = [&store](const FieldTable& fields, const FieldModel& values) { store.saveFields(fields, values); };
  return ctx.transactions->run(alarmWriteOperation(group, model, std::move(save), std::move(windowClosed)), button);
}

bool sendSensorPairing(AppContext& ctx, int group, std::uint8_t pairingCode, QAbstractButton* button) {
  if (!ctx.transactions) return false;
  return ctx.transactions->run(sensorPairingOperation(group, pairingCode), button);
}

}  // namespace rtu::alarm
