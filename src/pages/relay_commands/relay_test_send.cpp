/*
 * Describes the relay test buttons of each page and the status text and status lines of a test
 * send. relayTestButtons makes an on and an off button for each relay of the group, with object
 * names that count up from Command88 on the main page or from Command4 in a window. For group 1 it
 * adds all-on and all-off. The relay tables and relayTestOperation both index this list, so the
 * order of the list fixes which button sends which text. buildRelayTestFrame hands the text to
 * buildTextCommand.
 */
#include "pages/relay_commands/relay_test_send.h"

#include "pages/relay_commands/relay_command_frame.h"
#include "protocol/frame.h"

namespace rtu::relay {

const QString kMainRelayStatusLine = QStringLiteral("Label1(79)");
const QString kMainAirconStatusLine = QStringLiteral("Label1(80)");
const QString kWindowStatusLine = QStringLiteral("Label3");

namespace {

QString command(int number) { return QStringLiteral("Command") + QString::number(number); }

}  // namespace

std::vector<RelayTestButton> relayTestButtons(int group) {
  std::vector<RelayTestButton> buttons;
  if (!isRelayGroup(group)) return buttons;
  const int first = firstRelayOfGroup(group);
  // The number of relay k's buttons is firstButton + 2k for on and firstButton + 2k + 1 for off,
  // so k = 2 gives Command92 and Command93 on the main page, or Command8 and Command9 in a window.
  const int firstButton = group == 1 ? 88 : 4;
  for (int k = 0; k < kRelaysPerGroup; ++k) {
    const RelayControlNames names = relayControlNames(group, k);
    const QString relay = QString::number(first + k);
    buttons.push_back({command(firstButton + 2 * k), relay + QStringLiteral("开"), names.onText});
    buttons.push_back({command(firstButton + 2 * k + 1), relay + QStringLiteral("关"), names.offText});
  }
  if (group == 1) {
    // These come after the relay pairs, so they take the last two indices.
    buttons.push_back({command(104), QStringLiteral("全开"), kAllOnTextControl});
    buttons.push_back({command(105), QStringLiteral("全关"), kAllOffTextControl});
  }
  return buttons;
}

QString relayTestStatusText(const QString& text) {
  return QStringLiteral("已发送“") + text + QStringLiteral("” ...... ");
}

std::vector<StatusLineRef> relayTestStatusLines(int group) {
  // Group 1 replaces only Form1's line. A window replaces its own Label3 first and then Form1's
  // line.
  if (group == 1) return {{true, kMainRelayStatusLine}};
  if (!isRelayGroup(group)) return {};
  return {{false, kWindowStatusLine}, {true, kMainRelayStatusLine}};
}

std::optional<Bytes> buildRelayTestFrame(const QString& unitId, const QString& text) {
  return buildTextCommand(unitId, text);
}

}  // namespace rtu::relay
