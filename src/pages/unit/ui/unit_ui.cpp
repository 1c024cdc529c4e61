#include "pages/unit/ui/unit_ui.h"

#include "pages/unit/alarm_numbers.h"
#include "pages/unit/network_settings.h"

namespace rtu::unit {

void registerUnitPages(AppContext& ctx) {
  ctx.registerPage(QStringLiteral("Frame4"), buildNetworkSettingsPage);
  ctx.registerPage(QStringLiteral("Frame7"), buildAlarmNumbersPage);
  ctx.registerPage(QStringLiteral("Frame18"), buildAirConditionerPage);
  ctx.dispatcher.setReplyHook(kNetworkSettingsReplyKind, networkSettingsReplyHook(ctx.main));
  ctx.dispatcher.setReplyHook(kAlarmNumbersReplyKind, alarmNumbersReplyHook(ctx.main));
}

}  // namespace rtu::unit
