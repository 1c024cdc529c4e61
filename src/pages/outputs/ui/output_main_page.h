#pragma once

// The main window's output page " 输出设置 " (Frame5): the output mode and
// delay of relays 1 to 8 and the three RS485 serial-output switches, bound to
// ctx.main; its write (Command13) and read (Command33), the openers of
// Form18 .. Form24 (Command77 .. Command83, wired by the main window to the
// registry) and the navigation buttons Command21 and Command22.

class QWidget;

namespace rtu {
class AppContext;
}

namespace rtu::outputs {

// The page builder of "Frame5".
void buildRelayOutputPage(QWidget* frame, AppContext& ctx);

}  // namespace rtu::outputs
