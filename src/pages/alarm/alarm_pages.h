#pragma once

#include "store/field_spec.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace rtu::alarm {

// ---------------------------------------------------------------------------
// Pairing buttons: one "增配无线传感器" and one "删除无线传感器" per input; the
// main window also has the two remote-control buttons.
struct PairingButton {
  QString control;   // object name, e.g. "Command64" (main window), "Command4" (group window)
  QString caption;
  int input = 0;     // alarm input 1..64; 0 for the remote-control buttons
  std::uint8_t code = 0;  // PairingCode the button sends
};

QString pairSensorCaption();     // "增配无线传感器"
QString deleteSensorCaption();   // "删除无线传感器"

// ---------------------------------------------------------------------------
// The main window's page "报警内容设置" (Frame17): inputs 1 to 8.
struct AlarmMainPageInput {
  int input = 0;                   // 1..8
  QString armingLabel;             // "01路报警传感器在"
  PairingButton pair;
  PairingButton remove;
};

struct GroupWindowOpener {
  int group = 0;          // 2..8
  QString control;        // "Command56" .. "Command61", "Command84"
  QString caption;        // the window's caption, e.g. "9--16路报警内容设置"
  QString formName;       // "Form25" .. "Form31"
};

struct AlarmMainPage {
  QString container;               // "Frame17"
  QString writeButton;             // "Command7"  "写入本页设置"
  QString readButton;              // "Command34" "读出本页设置"
  std::vector<AlarmMainPageInput> inputs;          // 8
  std::vector<PairingButton> remoteControlButtons; // Command62 (0x00), Command63 (0xFF)
  std::vector<GroupWindowOpener> openers;          // 7, groups 2..8
  QString triggerEdgeLabel;        // "主机内开关量报警触发方式："
  QString inputUseFrame;           // "Frame9(4)", the container of the option pair
};
const AlarmMainPage& alarmMainPage();

// The page's 50 stored fields in load and save order: the alarm-content page
// of the main window's field table (MainPage::AlarmContents).
FieldTable alarmMainPageFields();

// ---------------------------------------------------------------------------
// AlarmContentWindow (Form25 .. Form31): one description per ChannelGroup 2..8.
struct AlarmWindowCell {
  int k = 0;                       // element index 0..7
  int input = 0;                   // alarm input F + k
  QString armingLabel;             // "09路报警传感器在"
  // Label1 items of the cell, in the order: arming label, "时为设防，报警向",
  // "发送：", "报警方式：", "报警时，需要", "控制的电器：".
  std::array<int, 6> labelIndices{};
  PairingButton pair;              // Command(4 + 2k)
  PairingButton remove;            // Command(5 + 2k)
};

struct AlarmWindowSpec {
  int group = 0;                   // 2..8
  char groupDigit = 0;             // '2' .. '8'
  int firstInput = 0;              // 9, 17, .., 57
  QString formName;                // "Form25"
  QString filePrefix;              // "Form25_"
  QString caption;                 // "9--16路报警内容设置" (also its opener's caption)
  // The 40 stored fields: loadFields in the load order (per input Combo1,
  // Combo2, Text1, Combo3, Text2; files "Form25_Combo1(0).cck" ..),
  // saveFields in the write's save order (per input Combo1, Combo2, Text1,
  // Text2, then Combo3(0..7); files "Form25_Combo1(0).cck" ..). The store
  // matches names without regard to letter case, so both name one file.
  FieldTable loadFields;
  FieldTable saveFields;
  std::vector<AlarmWindowCell> cells;  // 8
};

// The description of the window of `group` 2..8 (any other group gives group 2's).
const AlarmWindowSpec& alarmWindowSpec(int group);

// Texts and looks shared by the seven windows.
struct AlarmWindowDesign {
  QString returnCaption;           // Command1 "返       回"
  QString readCaption;             // Command2 "读出本页设置"
  QString writeCaption;            // Command3 "写入本页设置"
  QString periodLabel;             // "时为设防，报警向"
  QString sendLabel;               // "发送："
  QString modeLabel;               // "报警方式："
  QString applianceLabel1;         // "报警时，需要"
  QString applianceLabel2;         // "控制的电器："
  QString noteControl;             // "Label4"
  QString note;                    // Label4's caption (starts with a line break)
  QString noteFont;                // "宋体", 9 pt, bold, red
  int noteFontPoints = 9;
  std::uint32_t armingColor = 0xC00000;       // Combo1: RGB(192, 0, 0)
  std::uint32_t numberGroupColor = 0x0000C0;  // Combo2: RGB(0, 0, 192)
  std::uint32_t noteColor = 0xFF0000;         // Label4: red
};
const AlarmWindowDesign& alarmWindowDesign();

// The window list entries are those of the code tables (alarm_codes.h):
// Combo1 armingCode().entries(), Combo2 numberGroupCode().entries(),
// Combo3 alarmModeCode().entries(); on the main page Combo5/Combo6/Combo13
// likewise and Combo4 triggerEdgeCode().entries().

}  // namespace rtu::alarm
