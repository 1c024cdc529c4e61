#pragma once

// The device operations of the output pages, one implementation for the
// main window's page (group 1, ctx.main) and the seven output-setting
// windows (groups 2 to 8, the window's model). Each runs through the
// program's TransactionRunner to its end inside the click; `button` is the
// clicked button, disabled while it runs, and its window is the one whose
// closing ends the wait. Nothing runs (false) when the program has no runner
// or another operation still waits (the runner then says so).

class QAbstractButton;

namespace rtu {
class AppContext;
class FieldModel;
}  // namespace rtu

namespace rtu::outputs {

// "读出本页设置": the page read of the group; the reply is applied by the
// 0xD5 hook to the page of the reply's own group.
bool readOutputPage(AppContext& ctx, int group, QAbstractButton* button);

// "立即写入本页设置" / "写入本页设置": the RelayOutputFrame from `model`, then
// the page's fields saved on every path. When the button's window is closed
// while the write waits, the fields are saved as they stood when the frame
// was built, and nothing of the window is made again.
bool writeOutputPage(AppContext& ctx, int group, FieldModel& model, QAbstractButton* button);

}  // namespace rtu::outputs
