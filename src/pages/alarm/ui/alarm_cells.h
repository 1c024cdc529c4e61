#pragma once

#include "pages/alarm/alarm_pages.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QWidget;

namespace rtu {
class FieldModel;
}

namespace rtu::alarm {

// What a pairing button does when clicked (the page runs SendSensorPairing).
using PairingClick = std::function<void(const PairingButton& button, QAbstractButton* widget)>;

// The cell of input k of `group`'s page: its controls stand in the gaps of
// one sentence, top to bottom
//   "09路报警传感器在" [arming]
//   "时为设防，报警向" [number group] "发送："
//   [alarm message, two lines]
//   "报警方式：" [alarm mode]
//   ("主机内开关量报警触发方式：" [trigger edge], group 1 only)
//   "报警时，需要" / "控制的电器：" [appliances, two lines]
//   "增配无线传感器"  "删除无线传感器"
// Every control is named by its control name and bound to `model`. The six
// labels are the items `labelIndices` of Label1, in the order arming,
// period, send, mode and the two appliance labels (-1 leaves one unnamed).
// `lineGap` pixels part the cell's lines, and one more stands above the
// first and under the last.
QWidget* makeInputCell(QWidget* parent, FieldModel& model, int group, int k, const std::array<int, 6>& labelIndices,
                       const PairingButton& pair, const PairingButton& remove, const PairingClick& onPair,
                       int lineGap = 2);

// Nine cells in three columns of three, filled column by column, divided by
// dark grey lines two pixels wide; the last cell (bottom right) has no line
// on its right and bottom sides. With `lineNames` the horizontal lines are
// named Line13(0..3) and the vertical ones Line14(0..3).
QWidget* makeCellGrid(QWidget* parent, const std::vector<QWidget*>& cells, bool lineNames);

}  // namespace rtu::alarm
