#pragma once

// The relay test buttons: each sends one command text of its page to the
// unit as a text command, at once and without waiting, after showing the
// text in the send-status lines.

#include "protocol/bytes.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace rtu::relay {

struct RelayTestButton {
  QString button;       // object name: "Command88" (main page), "Command4" (window)
  QString caption;      // "1开", "全关", "9开", "64关"
  QString textControl;  // the model field whose text it sends: "Text5(0)", "Text3", "Text1(0)"
};

// The test buttons of a group's page, in button order. Group 1: the main
// page's 18 (Command88 "1开" sends Text5(0) .. Command103 "8关" Text20(0),
// Command104 "全开" Text3, Command105 "全关" Text4). Groups 2..8: a window's
// 16, Command(4 + j) sends Text1(j), captioned with relay F + j/2 and "开"
// for even j, "关" for odd j. Empty for any other group.
std::vector<RelayTestButton> relayTestButtons(int group);

// Send-status lines (labels never stored).
extern const QString kMainRelayStatusLine;    // Form1 "Label1(79)", the relay-command page's
extern const QString kMainAirconStatusLine;   // Form1 "Label1(80)", the air-conditioner page's
extern const QString kWindowStatusLine;       // "Label3" of a relay-command window

// The status line of a test send: "已发送“" + the whole text + "” ...... "
// (a blank, six full stops, a blank). Written before the link and unit-ID
// checks, so it also stands when the send is refused.
QString relayTestStatusText(const QString& text);

// Which status lines a test send of a group's page replaces, in order:
// group 1 {Form1 Label1(79)}; a window {its own Label3, Form1 Label1(79)}.
struct StatusLineRef {
  bool mainWindow;   // true: Form1's label, false: the sending window's
  QString label;
};
std::vector<StatusLineRef> relayTestStatusLines(int group);

// The TextCommandFrame of a test send: the text's first 16 UTF-16 code
// units, whatever its length. nullopt when the unit ID is refused.
std::optional<Bytes> buildRelayTestFrame(const QString& unitId, const QString& text);

}  // namespace rtu::relay
