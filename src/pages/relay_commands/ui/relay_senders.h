#pragma once

// The device operations of the relay-command pages, run through the
// context's TransactionRunner: the page write, the page read and the one
// text-command sender of every test button, for the main window's page
// (group 1, ctx.main) and for each relay-command window (groups 2..8, the
// window's model).

#include "app/shell/app_context.h"
#include "store/field_model.h"

class QAbstractButton;

namespace rtu::relay {

// The page write of `group` from `model`, with `button` disabled meanwhile.
// Its fields are saved on every path: those `model` shows when the wait
// ends, or, when a relay-command window was closed while the write waited,
// the values it showed when the frame was built (the closed window is not
// made again). False when no runner exists or another operation runs (the
// runner then says so; the same for the read and the test buttons).
bool runRelayPageWrite(AppContext& ctx, int group, FieldModel& model, QAbstractButton* button);

// The page read "COMSMSR3" + the group digit; the reply fills the page of its
// own group digit through the 0xD3 reply hook.
bool runRelayPageRead(AppContext& ctx, int group, QAbstractButton* button);

// The test button `index` (into relayTestButtons(group)) of the page whose
// values are in `model`: the status lines first, then the text command.
bool runRelayTest(AppContext& ctx, int group, int index, FieldModel& model, QAbstractButton* button);

}  // namespace rtu::relay
