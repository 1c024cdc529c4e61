#pragma once

// The device operations of the output pages as OperationSpecs for the shared
// command transaction; a window only adds its button and runs them.
//   group 1: the main window's page " 输出设置 "; 2..8: the RelayOutputWindow
//   of the group (Form18 .. Form24).

#include "protocol/transaction/operation.h"
#include "store/field_model.h"
#include "store/field_spec.h"

#include <functional>

namespace rtu::outputs {

// "读出本页设置" (Command33 on the main page, Command2 in a window):
// "COMSMSR5" + GroupDigit, awaits 0xD5 for 350 polls, the read failure box
// with the main window's hint line, both steps of RememberUnitId, then the
// button; nothing saved. The reply is applied by the 0xD5 hook to the page
// of the reply's own group, whichever page asked.
OperationSpec outputReadOperation(int group);

// "立即写入本页设置" (Command13, group 1) and "写入本页设置" (Command3 of a
// window): VersionDisplay emptied at the start; the RelayOutputFrame built
// from `model` when the transaction builds its frame, awaiting WriteAccepted
// for 300 polls, the write failure box with the main window's hint line;
// then the button enabled, both steps of RememberUnitId and the page's
// fields saved, on every path. The main page does not test for an empty
// UnitId (its frame then carries no ID bytes); the windows do.
// A delay box that must be read and holds no number refuses the write before
// anything is sent, with a message naming the relay (title "系统出错！").
// When `windowClosed` says the window was closed while the write waited, the
// fields are saved as they stood when the frame was built.
OperationSpec outputWriteOperation(int group, const FieldModel& model, SaveFields save,
                                   std::function<bool()> windowClosed = {});

// The fields a group's write saves, in its order: the main page's 27, a
// window's 24.
FieldTable outputSavedFields(int group);

}  // namespace rtu::outputs
