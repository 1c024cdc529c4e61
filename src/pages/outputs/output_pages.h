#pragma once

// What the output pages show and store: the main window's page " 输出设置 "
// (relays 1 to 8 and the serial-output switches) and the one
// RelayOutputWindow design of Form18 .. Form24 (channel groups 2..8),
// described once and parameterised by the group. The windows bind widgets
// named after the controls to a FieldModel.

#include "store/field_spec.h"

#include "store/group_windows_table.h"

#include <QString>
#include <array>

namespace rtu::outputs {

// ---- Texts shared by the pages -------------------------------------------------

extern const QString kSwitchStateCaption;  // "开关状态输出"
extern const QString kDelayCaption;        // "打开后自动延时"
extern const QString kSecondsCaption;      // "秒后关闭"
inline const QString& kReadCaption = group_window::kReadCaption;

// "第9路继电器输出状态：", the label beside a relay's frame.
QString relayLabelText(int relay);

// ---- RelayOutputWindow (groups 2..8) -------------------------------------------

struct RelayOutputWindowSpec {
  int group = 0;           // ChannelGroup 2..8
  QString formName;        // "Form18" .. "Form24", prefix of its files
  int firstRelay = 0;      // F = 8g - 7; relay k is F + k
  QString caption;         // the window's caption = its opener's caption
  QString openerButton;    // the opener on Form1's output page ("Command77" ..)
  // The 24 stored fields in load and save order: <Form>_Text1(0..7).cck
  // (default "1"), then per relay <Form>_Option9(k).cck ("True") and
  // <Form>_Option10(k).cck ("False").
  FieldTable fields;
  // The label beside each relay's frame; two lack the leading 第: Form19's
  // "24路继电器输出状态：" and Form22's "45路继电器输出状态：".
  std::array<QString, 8> relayLabels;
};

// nullptr for a group outside 2..8.
const RelayOutputWindowSpec* relayOutputWindowSpec(int group);

// The same in all seven windows.
namespace window {
using group_window::kReturnButton;
using group_window::kReturnCaption;
using group_window::kReadButton;
using group_window::kWriteButton;
using group_window::kWriteCaption;
// The frame of relay k: Frame9(k); its labels: Label1(k) beside the frame,
// Label1(8 + k) "秒后关闭" in it.
QString relayFrame(int k);
QString relayLabel(int k);
QString secondsLabel(int k);
// The client area: the middle of the range the family's windows take.
inline constexpr int kClientWidthTwips = 11670;
inline constexpr int kClientHeightTwips = 7140;
}  // namespace window

// ---- The main window's output page (group 1) -----------------------------------

namespace main_page {
extern const QString kFrame;          // "Frame5"
extern const QString kWriteButton;    // "Command13"
extern const QString kWriteCaption;   // "立即写入本页设置"
extern const QString kReadButton;     // "Command33", caption kReadCaption
extern const QString kFlagsHeading;   // "RS485串口数传输出设置"
extern const QString kFlagsHeadingLabel;  // "Label43(13)"
// The caption of serial-output flag i (0..2), Check1(5) .. Check1(7).
QString serialOutputFlagCaption(int i);
// The frame of relay k (0..7): Frame9(0), Frame10 .. Frame16; its labels:
// Label1(22 + k) beside the frame, Label1(30 + k) "秒后关闭" in it.
QString relayFrame(int k);
QString relayLabel(int k);
QString secondsLabel(int k);

// The page's 27 stored fields in load and save order (Text39 .. Text46,
// the eight option pairs, Check1(5) .. Check1(7)): the rows of the main
// window's table (store/main_window_fields.h) on its page.
FieldTable storedFields();
}  // namespace main_page

}  // namespace rtu::outputs
