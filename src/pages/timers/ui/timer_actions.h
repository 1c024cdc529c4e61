#pragma once

#include "pages/timers/timer_operations.h"

class QAbstractButton;

namespace rtu {
class AppContext;
class FieldModel;
}  // namespace rtu

namespace rtu::timers {

// The buttons of the timer page (group 1) and of Form11 .. Form17 (groups 2
// to 8). Each runs its operation through ctx.transactions inside the click,
// with `button` disabled until the operation's tail; closing the button's
// window ends the wait silently. False when the program has no runner or
// another operation is waiting (the runner then says so).

// Command38 / Command2: reads the group's timer page; whatever 0xD4 reply
// comes back is put into the page of its own group by the reply hook.
bool readTimerPage(AppContext& ctx, int group, QAbstractButton* button);

// Command3: writes the lists of `model`, then stores the page's fields. A
// window closed during the wait stores the values its frame carried and is
// not made again.
bool writeTimerPage(AppContext& ctx, int group, FieldModel& model, QAbstractButton* button);

// Command5: sets the unit's clock to the time `clock` gives.
bool setUnitClock(AppContext& ctx, const LocalClock& clock, QAbstractButton* button);

}  // namespace rtu::timers
