/*
 * Builds the fixed descriptions of the alarm-content pages: the main window's page for inputs 1 to
 * 8, one window spec for each group 2 to 8, and the texts the windows share. Each public accessor
 * builds its value once, on first call, in a function-local static and returns a const reference
 * to it. makeWindow derives every name and default from the group's form name and first input.
 * Both field tables of a window come from the same windowField helper, so they list the fields in
 * different orders but name the same files.
 */
#include "pages/alarm/alarm_pages.h"

#include "pages/alarm/alarm_frames.h"
#include "pages/alarm/alarm_record.h"
#include "store/group_windows_table.h"
#include "store/main_window_fields.h"

namespace rtu::alarm {

namespace {

// Object name of a button control, e.g. command(7) gives "Command7".
QString command(int number) { return QStringLiteral("Command%1").arg(number); }

constexpr GroupFamily kFamily = GroupFamily::AlarmContents;

// The code the button sends depends on its input through pairSensorCode; deleteButton does the
// same through deleteSensorCode.
PairingButton pairButton(int control, int input) {
  return {command(control), pairSensorCaption(), input, pairSensorCode(input)};
}

PairingButton deleteButton(int control, int input) {
  return {command(control), deleteSensorCaption(), input, deleteSensorCode(input)};
}

AlarmMainPage makeMainPage() {
  // Pair and delete buttons of inputs 1..8.
  constexpr int kPair[] = {64, 42, 44, 46, 48, 50, 52, 54};
  // Both arrays are indexed by k = input - 1, e.g. input 1 pairs through Command64 and deletes
  // through Command41, while input 2 uses Command42 and Command43.
  constexpr int kDelete[] = {41, 43, 45, 47, 49, 51, 53, 55};
  AlarmMainPage page;
  page.container = QStringLiteral("Frame17");
  page.writeButton = command(7);
  page.readButton = command(34);
  for (int k = 0; k < kInputsPerGroup; ++k) {
    const int input = k + 1;
    page.inputs.push_back({input, armingLabel(input), pairButton(kPair[k], input), deleteButton(kDelete[k], input)});
  }
  // Remote-control buttons belong to no input, so they carry input 0.
  page.remoteControlButtons = {
      {command(62), QStringLiteral("学习一个遥控器"), 0, kLearnRemoteControlCode},
      {command(63), QStringLiteral("删除所有遥控器"), 0, kDeleteRemoteControlsCode},
  };
  // Openers start at group 2 because group 1 is this page itself, which gives seven openers.
  for (int group = 2; group <= kGroupCount; ++group) {
    page.openers.push_back(
        {group, groupOpenerName(kFamily, group), groupWindowCaption(kFamily, group), groupWindowName(kFamily, group)});
  }
  page.triggerEdgeLabel = QStringLiteral("主机内开关量报警触发方式：");
  page.inputUseFrame = QStringLiteral("Frame9(4)");
  return page;
}

// Label1 indices of cell k, in the order of AlarmWindowCell::labelIndices. Cell 0 has its own
// fixed set. For k >= 1 the six indices are 6k-6..6k-1 in a swapped order, e.g. k = 1 gives {2, 3,
// 0, 1, 4, 5} and k = 7 gives {38, 39, 36, 37, 40, 41}.
std::array<int, 6> cellLabels(int k) {
  if (k == 0) return {108, 109, 176, 153, 150, 168};
  return {6 * k - 4, 6 * k - 3, 6 * k - 6, 6 * k - 5, 6 * k - 2, 6 * k - 1};
}

FieldSpec windowField(const QString& prefix, const QString& fileControl, const QString& control, int k,
                      FieldKind kind, const QString& defaultValue) {
  // The file name is the prefix, the indexed control and ".cck", e.g. "Form25_" + "Combo1(0)" +
  // ".cck".
  return {prefix + indexed(fileControl, k) + QStringLiteral(".cck"), indexed(control, k), kind, defaultValue, 0};
}

AlarmWindowSpec makeWindow(int group) {
  AlarmWindowSpec w;
  w.group = group;
  w.groupDigit = groupDigit(group);
  w.firstInput = firstInput(group);
  w.formName = groupWindowName(kFamily, group);
  w.filePrefix = w.formName + QLatin1Char('_');
  w.caption = groupWindowCaption(kFamily, group);

  const QString allDay = QStringLiteral("24小时全天设防");
  const QString firstNumberGroup = QStringLiteral("第1组报警号码");
  const QString allChannels = QStringLiteral("短信 + 彩信 + 电话");
  const QString& p = w.filePrefix;
  // Both orders name the files as the write spells them, so a file the first
  // load creates already has that spelling (names match without regard to case).
  for (int k = 0; k < kInputsPerGroup; ++k) {
    // The default message uses the absolute input number, e.g. group 2, k = 0 gives input 9,
    // written "09".
    const QString message = defaultAlarmMessage(w.firstInput + k);
    w.loadFields.push_back(windowField(p, "Combo1", "Combo1", k, FieldKind::Combo, allDay));
    w.loadFields.push_back(windowField(p, "Combo2", "Combo2", k, FieldKind::Combo, firstNumberGroup));
    w.loadFields.push_back(windowField(p, "Text1", "Text1", k, FieldKind::MultiText, message));
    w.loadFields.push_back(windowField(p, "Combo3", "Combo3", k, FieldKind::Combo, allChannels));
    w.loadFields.push_back(windowField(p, "Text2", "Text2", k, FieldKind::MultiText, QString()));

    // Per input, the save order leaves out Combo3. Those eight fields are added after the loop, so
    // both tables hold 40 fields (8 × 5).
    w.saveFields.push_back(windowField(p, "Combo1", "Combo1", k, FieldKind::Combo, allDay));
    w.saveFields.push_back(windowField(p, "Combo2", "Combo2", k, FieldKind::Combo, firstNumberGroup));
    w.saveFields.push_back(windowField(p, "Text1", "Text1", k, FieldKind::MultiText, message));
    w.saveFields.push_back(windowField(p, "Text2", "Text2", k, FieldKind::MultiText, QString()));
  }
  for (int k = 0; k < kInputsPerGroup; ++k)
    w.saveFields.push_back(windowField(p, "Combo3", "Combo3", k, FieldKind::Combo, allChannels));

  for (int k = 0; k < kInputsPerGroup; ++k) {
    const int input = w.firstInput + k;
    // Cell k's buttons are Command(4 + 2k) and Command(5 + 2k): Command4/Command5 for k = 0, up to
    // Command18/Command19 for k = 7.
    w.cells.push_back({k, input, armingLabel(input), cellLabels(k), pairButton(4 + 2 * k, input),
                       deleteButton(5 + 2 * k, input)});
  }
  return w;
}

AlarmWindowDesign makeDesign() {
  AlarmWindowDesign d;
  d.returnCaption = group_window::kReturnCaption;
  d.readCaption = QStringLiteral("读出本页设置");
  d.writeCaption = group_window::kWriteCaption;
  d.periodLabel = QStringLiteral("时为设防，报警向");
  d.sendLabel = QStringLiteral("发送：");
  d.modeLabel = QStringLiteral("报警方式：");
  d.applianceLabel1 = QStringLiteral("报警时，需要");
  d.applianceLabel2 = QStringLiteral("控制的电器：");
  d.noteControl = QStringLiteral("Label4");
  d.note = QStringLiteral(
      "\n★ 点击“增配无线传感器”按钮，RTU上的黄色指示灯会闪动，你只要把433M无线报警传感器触动发射一下，"
      "RTU就学习了这个无线报警传感器。以后只要这个无线报警传感器再次被触发，就能把此路报警内容发出，"
      "它和64路Modbus开关量输入模块是并联关系，无线报警传感器可以避免布线的麻烦。"
      "无线报警传感器只要频率是433M，市场上买来都通用。"
      "如：无线门磁、无线人体红外探头、无线烟感、无线煤气探头、无线漏水探头等。");
  d.noteFont = QStringLiteral("宋体");
  return d;
}

}  // namespace

QString pairSensorCaption() { return QStringLiteral("增配无线传感器"); }
QString deleteSensorCaption() { return QStringLiteral("删除无线传感器"); }

const AlarmMainPage& alarmMainPage() {
  static const AlarmMainPage page = makeMainPage();
  return page;
}

FieldTable alarmMainPageFields() { return mainPageFields(MainPage::AlarmContents); }

const AlarmWindowSpec& alarmWindowSpec(int group) {
  // Slot g - 2 holds group g's spec; all seven are built together on the first call.
  static const std::array<AlarmWindowSpec, kGroupCount - 1> windows = [] {
    std::array<AlarmWindowSpec, kGroupCount - 1> all;
    for (int g = 2; g <= kGroupCount; ++g) all[g - 2] = makeWindow(g);
    return all;
  }();
  // A group outside 2..kGroupCount falls back to group 2, e.g. group 1 or 9 returns windows[0].
  return windows[(group >= 2 && group <= kGroupCount ? group : 2) - 2];
}

const AlarmWindowDesign& alarmWindowDesign() {
  static const AlarmWindowDesign design = makeDesign();
  return design;
}

}  // namespace rtu::alarm
