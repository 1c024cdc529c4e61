/*
 * Wires the relay-command pages into the application context. It registers the main page builder
 * and the window design, hooks the relay reply kind to the resolver of the relay-command group
 * windows, and routes unit texts to every place that shows them. appendUnitText writes the status
 * lines in a fixed order, main relay line, open windows, air-conditioner line, and ends with the
 * send log.
 */
#include "pages/relay_commands/ui/relay_commands_ui.h"

#include "pages/relay_commands/relay_command_frame.h"
#include "pages/relay_commands/relay_command_window.h"
#include "pages/relay_commands/relay_test_send.h"
#include "pages/relay_commands/ui/relay_main_page.h"
#include "pages/relay_commands/ui/relay_window.h"

#include <memory>

namespace rtu::relay {
namespace {

void appendToStatusLine(FieldModel& model, const QString& name, const QString& text) {
  // Each append keeps at most kUnitTextLines lines and kStatusLineChars characters in the field.
  model.appendText(name, text, kUnitTextLines, kStatusLineChars);
}

// What the data-arrival handler does with the text of a UnitText.
void appendUnitText(AppContext& ctx, const QString& text) {
  appendToStatusLine(ctx.main, kMainRelayStatusLine, text);
  // loadedModel gives null for a closed window, so a unit text never creates or loads one.
  for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) {
    // Open means loaded, shown or hidden; a closed window stays closed.
    if (FieldModel* window = ctx.groups.loadedModel(GroupFamily::RelayCommands, g))
      appendToStatusLine(*window, kWindowStatusLine, text);
  }
  appendToStatusLine(ctx.main, kMainAirconStatusLine, text);
  // The send log gets CR LF before each text and has its own, larger character limit.
  ctx.main.appendText(kSendLog, QStringLiteral("\r\n") + text, kUnitTextLines, kSendLogChars);
}

}  // namespace

void registerRelayCommandPages(AppContext& ctx) {
  ctx.registerPage(main_page::kFrame, buildRelayCommandPage);
  ctx.groups.setDesign(std::make_shared<RelayCommandWindowDesign>());
  ctx.dispatcher.setReplyHook(kRelayCommandReplyKind,
                              relayCommandReplyHook(ctx.groups.resolver(GroupFamily::RelayCommands)));
  // The handler holds ctx by reference, so ctx must outlive the dispatcher's use of it.
  ctx.dispatcher.onUnitText = [&ctx](const QString& text) { appendUnitText(ctx, text); };
}

}  // namespace rtu::relay
