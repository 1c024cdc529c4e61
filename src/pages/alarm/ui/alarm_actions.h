#pragma once

#include <cstdint>

class QAbstractButton;

namespace rtu {
class AppContext;
class FieldModel;
}  // namespace rtu

namespace rtu::alarm {

// The device operations of the alarm-content pages, one implementation for
// the main window's page (group 1) and the seven windows (groups 2 to 8).
// Each runs through the program's TransactionRunner to its end inside the
// click; `button` is the clicked button, disabled while it runs, and its
// window is the one whose closing ends the wait. Nothing runs (false) when
// the program has no runner or another operation still waits (the runner
// then says so).

// "读出本页设置": the page read of the group; the reply is applied by the
// 0xD8 hook to the page of the reply's own group.
bool readAlarmPage(AppContext& ctx, int group, QAbstractButton* button);

// "写入本页设置": the AlarmContentFrame from `model`, then the page's fields
// saved on every path. When the button's window is closed while the write
// waits, the fields are saved as they stood when the frame was built, and
// nothing of the window is made again.
bool writeAlarmPage(AppContext& ctx, int group, FieldModel& model, QAbstractButton* button);

// SendSensorPairing with the window's PairingCode: no unit-ID check, no
// bookkeeping, nothing saved; the failure box names the main window's
// device on group 1 and the RTU on the windows.
bool sendSensorPairing(AppContext& ctx, int group, std::uint8_t pairingCode, QAbstractButton* button);

}  // namespace rtu::alarm
