#pragma once

// The main window's timer page " 定时设置 " (Frame3): the switching times of
// relays 1 to 8, the measuring times and the report number, bound to
// ctx.main; its write (Command3), read (Command38) and clock setting
// (Command5), the openers of Form11 .. Form17 (Command70 .. Command76, wired
// by the main window to the registry) and the navigation buttons Command19
// and Command20.

#include "app/shell/app_context.h"
#include "pages/timers/timer_operations.h"

class QWidget;

namespace rtu::timers {

// The page builder of "Frame3"; `clock` is the clock setting's time source.
void buildTimerMainPage(QWidget* frame, AppContext& ctx, const LocalClock& clock);

}  // namespace rtu::timers
