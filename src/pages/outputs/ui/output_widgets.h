#pragma once

// The controls that the output page and the output-setting windows share.

#include "pages/outputs/output_record.h"
#include "store/field_model.h"

#include <QString>

class QGridLayout;
class QWidget;

namespace rtu::outputs {

// One relay in `grid` at (row, column): its label named `labelName` on the
// left, level with the frame's second line, and right of it the relay's
// frame (a frame without caption named `frameName`) with the switch-state
// option on its first line and the delay option, the delay box and
// "秒后关闭" (named `secondsLabel`) on its second. The two options are one
// exclusive pair; all three controls are bound to `model`. The delay box
// is named by the relay's label and "秒后关闭" (nameByHeading).
void addRelayOutputRow(QGridLayout* grid, int row, int column, QWidget* parent, FieldModel& model,
                       const RelayOutputControls& controls, const QString& labelName, const QString& labelText,
                       const QString& frameName, const QString& secondsLabel);

// A check box with a long caption that wraps: the box, named `name` and bound
// to `model`, with the caption as its accessible name, and beside it the
// caption as a word-wrapped label; a click on the label toggles the box.
// Returns the row.
QWidget* makeWrappedCheckBox(QWidget* parent, const QString& name, const QString& caption, FieldModel& model);

}  // namespace rtu::outputs
