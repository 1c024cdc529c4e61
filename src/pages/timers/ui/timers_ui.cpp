/*
 * Wires timed control into the program: the Frame3 page builder, the window design, and the reply
 * hook, which finds each group's target through the registry's RelayTimers resolver.
 */
#include "pages/timers/ui/timers_ui.h"

#include "pages/timers/timer_frame.h"
#include "pages/timers/timer_pages.h"
#include "pages/timers/ui/timer_main_page.h"
#include "pages/timers/ui/timer_window.h"

#include <memory>

namespace rtu::timers {

void registerTimerPages(AppContext& ctx, LocalClock clock) {
  // clock is moved into the builder, so every build of the page uses that same clock.
  ctx.registerPage(main_page::kFrame, [clock = std::move(clock)](QWidget* frame, AppContext& c) {
    buildTimerMainPage(frame, c, clock);
  });
  ctx.groups.setDesign(std::make_shared<RelayTimerWindowDesign>());
  ctx.dispatcher.setReplyHook(kTimerReplyKind, timerReplyHook(ctx.groups.resolver(GroupFamily::RelayTimers)));
}

}  // namespace rtu::timers
