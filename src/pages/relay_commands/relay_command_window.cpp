/*
 * Holds the texts of the relay-command pages and builds the window spec of each group 2..8: form
 * and opener names, caption, read and write bookkeeping, client height, the 24 stored fields and
 * the test buttons. relayCommandWindowSpec passes makeWindowSpec to perWindowGroup; the per-group
 * constants of makeWindowSpec come from kGroups, indexed from group 2.
 */
#include "pages/relay_commands/relay_command_window.h"

#include "pages/relay_commands/relay_command_frame.h"
#include "store/group_windows_table.h"
#include "store/main_window_fields.h"

#include <array>

namespace rtu::relay {

const QString kCommandTextColumn = QStringLiteral("短信或微信遥控指令");
const QString kInterlockColumn = QStringLiteral("互锁集合");
const QString kTestColumn = QStringLiteral("发送测试");
const QString kRelayNote =
    QStringLiteral("★64路继电器遥控指令，在64路开关量报警和13路模拟量报警时，都可设定为和报警事件同步执行控制电器的开关。");

namespace window {
const QString kNoteLabel = QStringLiteral("Label1(76)");
const QString kStatusFontFamily = QStringLiteral("宋体");
}  // namespace window

namespace main_page {
const QString kFrame = QStringLiteral("Frame2");
const QString kWriteButton = QStringLiteral("Command2");
const QString kWriteCaption = QStringLiteral("立即写入本页设置");
const QString kReadButton = QStringLiteral("Command39");
const QString kAllOnCaption = QStringLiteral("打开所有继电器：");
const QString kAllOffCaption = QStringLiteral("关闭所有继电器：");
const QString kLeftHeading = QStringLiteral("1--4路继电器设置");
const QString kRightHeading = QStringLiteral("5--8路继电器设置");
const QString kPermissionEveryoneCaption =
    QStringLiteral("所有手机号码或ID号码都能遥控本机的继电器、空调、拍照。");
const QString kPermissionListedCaption =
    QStringLiteral("只允许“报警号码设置”中的第1组---第5组报警手机号码或ID号码才能控制。");
const QString kRadioSocketCaption =
    QStringLiteral("当控制64路继电器时，发射433M无线信号，就可以增配64个无线86型插座。");

// The page's fields come from the main window's table, filtered to the relay-command page.
FieldTable storedFields() { return mainPageFields(MainPage::RelayCommands); }
}  // namespace main_page

QString defaultOnText(int relay) { return QStringLiteral("打开第%1路").arg(relay); }
QString defaultOffText(int relay) { return QStringLiteral("关闭第%1路").arg(relay); }
QString onRowCaption(int relay) { return QStringLiteral("打开第%1路继电器：").arg(relay); }
QString offRowCaption(int relay) { return QStringLiteral("关闭第%1路继电器：").arg(relay); }

namespace {

// The two values that differ between the windows of groups 2..8.
struct GroupConstants {
  int clientHeightTwips;
  RememberForm readWriteBookkeeping;
};

// Groups 2..8. The client heights of Form4 .. Form6 are not given by the
// design; they take Form8's.
constexpr std::array<GroupConstants, 7> kGroups{{
    {8055, RememberForm::Full},
    {8055, RememberForm::Full},
    {8055, RememberForm::FirstStepOnly},
    {8025, RememberForm::FirstStepOnly},
    {8055, RememberForm::FirstStepOnly},
    {8070, RememberForm::FirstStepOnly},
    {8085, RememberForm::Full},
}};

RelayCommandWindowSpec makeWindowSpec(int group) {
  // Group 2 reads kGroups[0] and group 8 kGroups[6]; there is no range check here, so `group` must
  // be 2..8.
  const GroupConstants& constants = kGroups[group - 2];
  RelayCommandWindowSpec windowSpec;
  windowSpec.group = group;
  windowSpec.formName = groupWindowName(GroupFamily::RelayCommands, group);
  windowSpec.groupDigit = relayGroupDigit(group);
  windowSpec.firstRelay = firstRelayOfGroup(group);
  windowSpec.caption = groupWindowCaption(GroupFamily::RelayCommands, group);
  windowSpec.openerButton = groupOpenerName(GroupFamily::RelayCommands, group);
  windowSpec.readWriteBookkeeping = constants.readWriteBookkeeping;
  windowSpec.clientHeightTwips = constants.clientHeightTwips;

  FieldTable combos;
  for (int k = 0; k < kRelaysPerGroup; ++k) {
    // For example, group 3 starts at relay 17, so k runs over relays 17..24 and its files are
    // k17.cck .. k24.cck and g17.cck .. g24.cck.
    const int relay = windowSpec.firstRelay + k;
    const RelayControlNames names = relayControlNames(group, k);
    windowSpec.fields.push_back({QStringLiteral("k%1.cck").arg(relay), names.onText, FieldKind::Text, defaultOnText(relay), 0});
    windowSpec.fields.push_back({QStringLiteral("g%1.cck").arg(relay), names.offText, FieldKind::Text, defaultOffText(relay), 0});
    // A combo's file carries the form name, e.g. "Form5_Combo1(2).cck" for k = 2 of group 3, since
    // its relay number is not in the name.
    combos.push_back({windowSpec.formName + QLatin1Char('_') + names.interlockGroup + QStringLiteral(".cck"),
                      names.interlockGroup, FieldKind::Combo, kNoInterlockGroup, 0});
  }
  // Appending the combos after the loop keeps the 16 text fields ahead of the 8 combos in the
  // field order.
  windowSpec.fields.insert(windowSpec.fields.end(), combos.begin(), combos.end());
  windowSpec.testButtons = relayTestButtons(group);
  return windowSpec;
}

}  // namespace

const RelayCommandWindowSpec* relayCommandWindowSpec(int group) {
  return perWindowGroup<RelayCommandWindowSpec>(group, makeWindowSpec);
}

}  // namespace rtu::relay
