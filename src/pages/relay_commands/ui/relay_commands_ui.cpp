#include "pages/relay_commands/ui/relay_commands_ui.h"

#include "pages/relay_commands/relay_command_frame.h"
#include "pages/relay_commands/relay_command_window.h"
#include "pages/relay_commands/relay_test_send.h"
#include "pages/relay_commands/ui/relay_main_page.h"
#include "pages/relay_commands/ui/relay_window.h"

#include <memory>

namespace rtu::relay {
namespace {

const QString kSendLog = QStringLiteral("Text21(18)");

void append(FieldModel& model, const QString& name, const QString& text) {
  model.setText(name, model.text(name) + text);
}

// What the data-arrival handler does with the text of a UnitText.
void appendUnitText(AppContext& ctx, const QString& text) {
  append(ctx.main, kMainRelayStatusLine, text);
  for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) {
    // Open means loaded, shown or hidden; a closed window stays closed.
    if (FieldModel* window = ctx.groups.loadedModel(GroupFamily::RelayCommands, g)) append(*window, kWindowStatusLine, text);
  }
  append(ctx.main, kMainAirconStatusLine, text);
  append(ctx.main, kSendLog, QStringLiteral("\r\n") + text);
}

}  // namespace

void registerRelayCommandPages(AppContext& ctx) {
  ctx.registerPage(main_page::kFrame, buildRelayCommandPage);
  ctx.groups.setDesign(std::make_shared<RelayCommandWindowDesign>());
  ctx.dispatcher.setReplyHook(kRelayCommandReplyKind,
                              relayCommandReplyHook(ctx.groups.resolver(GroupFamily::RelayCommands)));
  ctx.dispatcher.onUnitText = [&ctx](const QString& text) { appendUnitText(ctx, text); };
}

}  // namespace rtu::relay
