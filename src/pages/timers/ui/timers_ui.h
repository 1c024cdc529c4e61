#pragma once

// The relay timed control in the program. main() calls registerTimerPages
// once, before the main window is made:
//   - the page builder of Form1's page " 定时设置 " (Frame3): its 18 boxes,
//     its write (Command3), read (Command38) and clock setting (Command5);
//   - the RelayTimerWindow design of Form11 .. Form17 in the registry;
//   - the 0xD4 reply hook on the dispatcher (group 1 into ctx.main, groups
//     2..8 into their window, loaded hidden when it is closed).
// The operations run through ctx.transactions, looked up at each click.
// `clock` gives the PC's local time for the clock setting (empty: the
// current local time); tests pass a fixed one.

#include "app/shell/app_context.h"
#include "pages/timers/timer_operations.h"

namespace rtu::timers {

void registerTimerPages(AppContext& ctx, LocalClock clock = {});

}  // namespace rtu::timers
