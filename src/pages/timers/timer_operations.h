#pragma once

// The device operations of the timed-control pages as OperationSpecs for the
// shared command transaction. A window only adds its button
// (opSpec.setButtonEnabled) and runs the operation.
//
//   group 1: the main window's page " 定时设置 "; 2..8: the RelayTimerWindow
//   of the group (Form11 .. Form17).

#include "protocol/transaction/operation.h"
#include "store/field_model.h"
#include "store/field_spec.h"

#include <QDateTime>
#include <functional>

namespace rtu::timers {

// "读出本页设置" (Command38 on the main page, Command2 in a window):
// "COMSMSR4" + GroupDigit, awaits 0xD4 for 350 polls, read failure box,
// full unit-ID bookkeeping, nothing saved. The reply itself is applied by
// the 0xD4 hook, whichever window asked; any 0xD4 ends the wait.
OperationSpec timerReadOperation(int group);

// "立即写入本页设置" (Command3 on the main page) and "写入本页设置" (Command3
// in a window): the RelayTimerFrame built from `model` when the transaction
// builds its frame (refused with a message naming the box when a time list
// or the report number cannot go out as written), awaits WriteAccepted for 300
// polls, write failure box, full unit-ID bookkeeping, then the page's fields
// saved on every path (the main page's 18, a window's 16). VersionDisplay is
// emptied at the start in a window and after the connection check on the
// main page. When `windowClosed` says the window was closed while the write
// waited, the fields are saved as they stood when the frame was built.
OperationSpec timerWriteOperation(int group, const FieldModel& model, SaveFields save,
                                  std::function<bool()> windowClosed = {});

// The current local date and time of the PC; tests give a fixed one.
using LocalClock = std::function<QDateTime()>;

// "校准本机时钟" (Command5 on the main page): VersionDisplay emptied at the
// start, the ClockSetFrame with the time `clock` gives when the frame is
// built, awaits WriteAccepted for 300 polls, write failure box, login after
// a time-out, full unit-ID bookkeeping, nothing saved. An empty clock reads
// the current local time.
OperationSpec clockSetOperation(LocalClock clock);

// The hint line of a group's failure boxes: the main window's for group 1,
// the RTU/GPRS line for the windows.
HintLine timerHintLine(int group);

// The fields a group's write saves, in its order.
FieldTable timerSavedFields(int group);

}  // namespace rtu::timers
