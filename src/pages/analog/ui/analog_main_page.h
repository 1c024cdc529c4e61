#pragma once

// The main window's analogue-input page "A/D转换（整体板）" (Frame6): channels
// L1 to L5 in five columns, U1 to U4 and below them U5 to U8 in four, each
// box with its caption at its left; the shared alarm numbers, interval, send
// number and hold time; at the bottom right the read (Command85) and write
// (Command16), below them "A/D测量" (Command31), "<<上一页" (Command29, wired
// by the main window) and "下一页>>" (Command30, no action). Bound to ctx.main.

class QAbstractButton;
class QWidget;

namespace rtu {
class AppContext;
}

namespace rtu::analog {

// The page builder of "Frame6".
void buildAnalogPage(QWidget* frame, AppContext& ctx);

// The page write of Command16 from ctx.main; false when no runner exists or
// another operation runs (the runner then says so).
bool writeAnalogPage(AppContext& ctx, QAbstractButton* button);

}  // namespace rtu::analog
