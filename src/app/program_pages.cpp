#include "app/program_pages.h"

#include "pages/alarm/ui/alarm_ui.h"
#include "pages/analog/ui/analog_ui.h"
#include "pages/outputs/ui/outputs_ui.h"
#include "pages/relay_commands/ui/relay_commands_ui.h"
#include "pages/timers/ui/timers_ui.h"
#include "pages/unit/ui/unit_ui.h"

namespace rtu {

void registerProgramPages(AppContext& ctx) {
  alarm::registerAlarmPages(ctx);
  relay::registerRelayCommandPages(ctx);
  timers::registerTimerPages(ctx);
  outputs::registerRelayOutputPages(ctx);
  analog::registerAnalogPages(ctx);
  unit::registerUnitPages(ctx);
  // Each page keeps its values in ctx.main, so the main window can build it
  // when it is first needed: the start shows the first page alone.
  ctx.setPagesBuiltWhenNeeded(true);
}

}  // namespace rtu
