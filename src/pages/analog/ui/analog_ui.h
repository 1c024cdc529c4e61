#pragma once

namespace rtu {
class AppContext;
}

namespace rtu::analog {

// Plugs the analogue inputs and the measurement requests into the program;
// call once, before the main window is made:
//   - the main window's page "A/D转换（整体板）" (Frame6), its read
//     (Command85), its two-frame write (Command16) and its "A/D测量";
//   - the Dispatcher's hooks for AnalogTextsReply (0xDE) and
//     AnalogSettingsReply (0xDD), which fill the page whenever they arrive;
//   - the four "A/D测量" buttons and the measurement window's "重新测量".
void registerAnalogPages(AppContext& ctx);

}  // namespace rtu::analog
