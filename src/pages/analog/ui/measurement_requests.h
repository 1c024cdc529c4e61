#pragma once

// The measurement requests in the program: the four "A/D测量" buttons of the
// main window (Command108 on " 网络连接 ", Command107 on " 遥控设置 ",
// Command109 on " 空调遥控 ", Command31 on the analogue page), found by their
// names once their pages are built, whichever builder made them, and the
// measurement window's "重新测量". Each runs through ctx.transactions.

#include "pages/analog/analog_operations.h"

class QAbstractButton;

namespace rtu {
class AppContext;
class MeasurementWindow;
}  // namespace rtu

namespace rtu::analog {

// A request from a main-window button: Command107 first closes Form4 ..
// Form10 in order; then Form2 is shown (made when closed) and placed for the
// button, and its Text1 set to "已发送：“测量”。"; then the checks, the
// "测量" text command and the wait window's bar; the unit-ID file last.
// A click while another operation runs is refused with the runner's message
// and does nothing else (false): Form2 is neither shown nor written.
bool runMeasureRequest(AppContext& ctx, const MeasureButton& buttonSpec, QAbstractButton* button);

// "重新测量": the same with Form2's own button, which neither moves nor
// shows Form2.
bool runRemeasure(AppContext& ctx, MeasurementWindow* form2);

// Connects the four buttons (as page extensions; call before the main
// window is made) and the "重新测量" of every Form2 that is made.
void connectMeasureRequests(AppContext& ctx);

}  // namespace rtu::analog
