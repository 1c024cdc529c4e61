/*
 * Registers the relay output family: the page builder under the main page's frame, the
 * group-window design, and the reply hook, whose resolver maps a group to its model.
 */
#include "pages/outputs/ui/outputs_ui.h"

#include "app/shell/app_context.h"
#include "pages/outputs/output_pages.h"
#include "pages/outputs/output_record.h"
#include "pages/outputs/ui/output_main_page.h"
#include "pages/outputs/ui/output_window.h"

#include <memory>

namespace rtu::outputs {

void registerRelayOutputPages(AppContext& ctx) {
  ctx.registerPage(main_page::kFrame, buildRelayOutputPage);
  ctx.groups.setDesign(std::make_shared<RelayOutputWindowDesign>());
  ctx.dispatcher.setReplyHook(kOutputReplyKind, relayOutputReplyHook(ctx.groups.resolver(GroupFamily::RelayOutputs)));
}

}  // namespace rtu::outputs
