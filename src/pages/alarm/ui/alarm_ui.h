#pragma once

class QWidget;

namespace rtu {
class AppContext;
}

namespace rtu::alarm {

// Plugs the alarm contents into the program; call once, before the main
// window is made:
//   - the main window's page "报警内容设置" (Frame17, inputs 1 to 8),
//   - the design of the alarm-content windows Form25 .. Form31 in the
//     group-window registry,
//   - the Dispatcher's hook for ReplyKind 0xD8, which fills the main
//     window's page for group 1 and the group's window for 2 to 8 (a closed
//     window is loaded hidden first).
void registerAlarmPages(AppContext& ctx);

// The page builder of Frame17: its controls bound to ctx.main, the write
// (Command7) and read (Command34), the 18 pairing buttons and the seven
// window openers (which the main window connects to the registry).
void buildAlarmMainPage(QWidget* frame, AppContext& ctx);

}  // namespace rtu::alarm
