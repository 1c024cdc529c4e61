#pragma once

// What the timed-control pages show and store: the main window's page
// " 定时设置 " (group 1) and the one RelayTimerWindow design of Form11 ..
// Form17 (channel groups 2..8), described once and parameterised by the
// group. A window binds widgets named after the controls to its FieldModel.

#include "store/field_spec.h"

#include "store/group_windows_table.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace rtu::timers {

// ---- Texts shared by the pages ---------------------------------------------

// The row caption of list k (0..15) of a group: "第9路继电器定时打开的时间：",
// "第16路继电器定时关闭的时间：".
QString timeListCaption(int group, int k);

extern const QString kMeasuringTimesCaption;  // "定时测量13路A/D转换模拟量："
extern const QString kReportNumberCaption;    // "当继电器执行定时控制时，向以下手机号码或软件ID号码发送报告信息："
inline const QString& kReadButtonCaption = group_window::kReadCaption;

// What a refused box must hold (the second half of its message).
extern const QString kTimeListRule;
extern const QString kReportNumberRule;

// ---- The main window's timer page (group 1) --------------------------------

namespace main_page {
extern const QString kFrame;                // "Frame3"
extern const QString kWriteButton;          // "Command3"
extern const QString kWriteCaption;         // "立即写入本页设置"
extern const QString kReadButton;           // "Command38", caption kReadButtonCaption
extern const QString kClockButton;          // "Command5"
extern const QString kClockCaption;         // "校准本机时钟"
extern const QString kPreviousButton;       // "Command19" "<<上一页"
extern const QString kNextButton;           // "Command20" "下一页>>"
extern const QString kPicture;              // "Image7(7)"
extern const QString kNumberNoteLabel;      // "Label4(1)": "000" before an app's or a centre's ID
extern const QString kNumberNote;
extern const QString kTimeNoteLabel;        // "Label4(2)": the time format and the clock
extern const QString kTimeNote;             // a line break, then the note; ends with the clock sentence
extern const QString kReportNumberLabel;    // "Label1(41)"
extern const QString kMeasuringTimesLabel;  // "Label1(165)"

// The label control of list k: Label1(57), Label1(56) .. Label1(45).
QString timeListLabel(int k);

// The page's 18 stored fields in load and save order: the sixteen lists in
// frame order, then Text20(2) and Text19(1).
FieldTable storedFields();
}  // namespace main_page

// ---- RelayTimerWindow (groups 2..8) ----------------------------------------

struct RelayTimerWindowSpec {
  int group = 0;          // ChannelGroup 2..8
  QString formName;       // "Form11" .. "Form17"; prefix of its files
  int firstRelay = 0;     // F = 8g - 7
  QString caption;        // window caption = caption of its opener
  QString openerButton;   // Command70 .. Command76 on Form1's timer page
  int clientWidthTwips = 0;
  int clientHeightTwips = 0;
  // The 16 stored fields Text1(0) .. Text1(15) ("Form11_Text1(0).cck" ..),
  // default empty, in load and save order.
  FieldTable fields;
};

// nullptr for a group outside 2..8.
const RelayTimerWindowSpec* relayTimerWindowSpec(int group);

// The same in all seven windows.
namespace window {
using group_window::kReturnButton;
using group_window::kReturnCaption;
using group_window::kReadButton;
using group_window::kWriteButton;
using group_window::kWriteCaption;
extern const QString kNoteLabel;      // "Label4(2)", red text
extern const QString kNote;           // CR LF, then the note on the time format
// The label of row r (0..15): Label1(0), Label1(1), Label1(2), Label1(9),
// Label1(3), Label1(10) .. Label1(8), Label1(15).
QString rowLabel(int row);
}  // namespace window

}  // namespace rtu::timers
