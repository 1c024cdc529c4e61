#pragma once

// What the relay-command pages show and store: the one RelayCommandWindow
// design of Form4 .. Form10 (channel groups 2..8), described once and
// parameterised by the group, and the captions of the main window's
// relay-command page (group 1). A window binds widgets named after the
// controls to its FieldModel and calls the functions of this folder.

#include "pages/relay_commands/relay_test_send.h"
#include "store/field_spec.h"
#include "store/unit_ids.h"

#include "store/group_windows_table.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace rtu::relay {

// ---- Texts shared by the pages ---------------------------------------------

QString defaultOnText(int relay);    // "打开第9路"
QString defaultOffText(int relay);   // "关闭第9路"
QString onRowCaption(int relay);     // "打开第9路继电器："
QString offRowCaption(int relay);    // "关闭第9路继电器："

extern const QString kCommandTextColumn;   // "短信或微信遥控指令"
extern const QString kInterlockColumn;     // "互锁集合"
extern const QString kTestColumn;          // "发送测试"
extern const QString kRelayNote;           // the red note "★64路继电器遥控指令，..."
inline const QString& kReadButtonCaption = group_window::kReadCaption;

// ---- RelayCommandWindow (groups 2..8) --------------------------------------

struct RelayCommandWindowSpec {
  int group = 0;                  // ChannelGroup 2..8
  QString formName;               // "Form4" .. "Form10"; prefix of its combo files
  QChar groupDigit;               // '2' .. '8'
  int firstRelay = 0;             // F = 8g - 7; relay k is F + k
  QString caption;                // window caption = caption of its opener
  QString openerButton;           // the opener on Form1's relay-command page
  // RememberUnitId after the window's read and write: both steps in Form4,
  // Form5 and Form10, the first step only in Form6 .. Form9. The test
  // buttons run both steps in every window.
  RememberForm readWriteBookkeeping = RememberForm::Full;
  int clientHeightTwips = 0;
  // The 24 stored fields, in load order, which is also the write's save
  // order: k<n>.cck / g<n>.cck for Text1(2k) / Text1(2k+1), then
  // <Form>_Combo1(k).cck for Combo1(0..7).
  FieldTable fields;
  std::vector<RelayTestButton> testButtons;  // Command4 .. Command19
};

// nullptr for a group outside 2..8.
const RelayCommandWindowSpec* relayCommandWindowSpec(int group);

// The same in all seven windows.
namespace window {
using group_window::kReturnButton;
using group_window::kReturnCaption;
using group_window::kReadButton;
using group_window::kWriteButton;
using group_window::kWriteCaption;
extern const QString kNoteLabel;             // "Label1(76)", red text kRelayNote
inline constexpr int kClientWidthTwips = 13170;
inline constexpr int kStatusFontPoints = 12;   // Label3: bold, blue, 宋体
extern const QString kStatusFontFamily;      // "宋体"
// Column heads: Label2(8), Label2(9) kCommandTextColumn; Label2(10),
// Label2(11) kTestColumn; Label2(12), Label2(13) kInterlockColumn.
}  // namespace window

// ---- The main window's relay-command page (group 1) ------------------------

namespace main_page {
extern const QString kFrame;                 // "Frame2"
extern const QString kWriteButton;           // "Command2"
extern const QString kWriteCaption;          // "立即写入本页设置"
extern const QString kReadButton;            // "Command39", caption kReadButtonCaption
extern const QString kAllOnCaption;          // "打开所有继电器：" (beside Text3)
extern const QString kAllOffCaption;         // "关闭所有继电器：" (beside Text4)
extern const QString kLeftHeading;           // "1--4路继电器设置"
extern const QString kRightHeading;          // "5--8路继电器设置"
extern const QString kPermissionEveryoneCaption;  // Option9(1)
extern const QString kPermissionListedCaption;    // Option10(1)
extern const QString kRadioSocketCaption;         // Check1(0)

// The page's 29 stored fields in load and save order (qk, qg, k1, g1 .. k8,
// g8, Option9(1), Option10(1), Check1(0), Combo2(5) .. Combo2(12)): the
// rows of the main window's table (store/main_window_fields.h) on its page.
FieldTable storedFields();
}  // namespace main_page

}  // namespace rtu::relay
