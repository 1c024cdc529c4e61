#pragma once

// The main window's relay-command page " 遥控设置 " (Frame2): the command
// texts and interlock sets of relays 1 to 8, the all-on and all-off texts,
// who may control the unit and the 433 MHz flag, bound to ctx.main; its
// write (Command2), read (Command39), eighteen test buttons (Command88 ..
// Command105), the openers of Form4 .. Form10 (Command4, Command9,
// Command65 .. Command69, wired by the main window to the registry), the
// navigation buttons Command17 and Command18 and the button "A/D测量"
// (Command107, whose measurement request the analogue page connects).

#include "app/shell/app_context.h"

class QWidget;

namespace rtu::relay {

// The page builder of "Frame2".
void buildRelayCommandPage(QWidget* frame, AppContext& ctx);

}  // namespace rtu::relay
