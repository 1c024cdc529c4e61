#include "pages/unit/ui/unit_ui.h"

#include "pages/unit/alarm_numbers.h"
#include "pages/unit/network_settings.h"

namespace rtu::unit {

void registerUnitPages(AppContext& ctx) {
  ctx.registerPage(QStringLiteral("Frame4"), buildNetworkSettingsPage);
  ctx.registerPage(QStringLiteral("Frame7"), buildAlarmNumbersPage);
  // Not stored: every start of the main window shows the initial password,
  // whenever the page is built.
  QObject::connect(&ctx, &AppContext::mainWindowStarting, &ctx,
                   [&ctx] { ctx.main.setText(alarm_numbers::kPassword, initialOverTheAirPassword()); });
  ctx.registerPage(QStringLiteral("Frame18"), buildAirConditionerPage);
  ctx.dispatcher.setReplyHook(kNetworkSettingsReplyKind, networkSettingsReplyHook(ctx.main));
  ctx.dispatcher.setReplyHook(kAlarmNumbersReplyKind, alarmNumbersReplyHook(ctx.main));
}

}  // namespace rtu::unit
