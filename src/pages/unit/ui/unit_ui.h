#pragma once

// The unit-wide settings in the program. main() calls registerUnitPages
// once, before the main window is made:
//   - the page builders of Form1's pages " 上网设置 " (Frame4),
//     "报警号码设置" (Frame7) and " 空调遥控 " (Frame18), bound to ctx.main;
//     each connects its own buttons (writes, reads, learning, control test);
//   - the reply hooks of ReplyKind 0xD2 (network settings) and 0xD6 (alarm
//     numbers), which fill the main window's model whether or not a read
//     waits and store nothing.
// The operations run through ctx.transactions, looked up at each click.

#include "app/shell/app_context.h"

class QWidget;

namespace rtu::unit {

void registerUnitPages(AppContext& ctx);

// The page builders.
void buildNetworkSettingsPage(QWidget* frame, AppContext& ctx);
void buildAlarmNumbersPage(QWidget* frame, AppContext& ctx);
void buildAirConditionerPage(QWidget* frame, AppContext& ctx);

}  // namespace rtu::unit
