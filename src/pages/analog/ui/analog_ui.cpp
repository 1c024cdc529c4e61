/*
 * Registers the Frame6 builder, the Dispatcher hooks that fill ctx.main from both analogue
 * replies, and the connections of the measurement requests.
 */
#include "pages/analog/ui/analog_ui.h"

#include "app/shell/app_context.h"
#include "pages/analog/analog_frames.h"
#include "pages/analog/analog_page.h"
#include "pages/analog/ui/analog_main_page.h"
#include "pages/analog/ui/measurement_requests.h"

namespace rtu::analog {

void registerAnalogPages(AppContext& ctx) {
  ctx.registerPage(kFrame, buildAnalogPage);
  ctx.dispatcher.setReplyHook(kAnalogTextsReplyKind, analogTextsReplyHook(ctx.main));
  ctx.dispatcher.setReplyHook(kAnalogSettingsReplyKind, analogSettingsReplyHook(ctx.main));
  connectMeasureRequests(ctx);
}

}  // namespace rtu::analog
