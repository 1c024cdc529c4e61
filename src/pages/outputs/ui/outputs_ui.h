#pragma once

// The relay output settings in the program. main() calls
// registerRelayOutputPages once, before the main window is made:
//   - the page builder of Form1's page " 输出设置 " (Frame5);
//   - the RelayOutputWindow design of Form18 .. Form24 in the registry;
//   - the 0xD5 reply hook on the dispatcher (group 1 into ctx.main, groups
//     2..8 into their window, loaded hidden when it is closed).
// The operations run through ctx.transactions, looked up at each click.

namespace rtu {
class AppContext;
}

namespace rtu::outputs {

void registerRelayOutputPages(AppContext& ctx);

}  // namespace rtu::outputs
