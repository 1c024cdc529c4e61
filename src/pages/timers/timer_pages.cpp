/*
 * Holds the texts and control names of the relay timer pages, and builds the spec that a
 * RelayTimerWindow is made from for each channel group. The main page (group 1) and the windows
 * (groups 2..8) share the time-format note, the row captions and the refusal rules. Each one adds
 * its own note sentence and its own label mapping. makeWindowSpec combines the group-window
 * table's names and captions with the client area of the group's form and one stored text field
 * per time list.
 */
#include "pages/timers/timer_pages.h"

#include "pages/timers/timer_frame.h"
#include "store/group_windows_table.h"
#include "store/main_window_fields.h"

#include <array>

namespace rtu::timers {

namespace {
// The note on the time format, as both pages begin it.
const QString kTimeFormatNote = QStringLiteral(
    "★输入的定时时间为24小时制。需要每天定时循环执行的，在时间前面加“D”；只要当天定时执行一次的，在时间前面就不要加“D”。"
    "多个时间用“，”隔开，");
// kTimeFormatNote ends in a comma, so each page puts its own per-line limit sentence between that
// note and this example.
const QString kExample = QStringLiteral("例如：“D8：00，9：00，10：00，D22：00，23：00”。");
}  // namespace

const QString kMeasuringTimesCaption = QStringLiteral("定时测量13路A/D转换模拟量：");
const QString kReportNumberCaption =
    QStringLiteral("当继电器执行定时控制时，向以下手机号码或软件ID号码发送报告信息：");

const QString kTimeListRule = QStringLiteral(
    "每个时间写成“8：00”（当天执行一次）或“D8：00”（每天执行），时和分只能是数字，多个时间用“，”隔开。");
const QString kReportNumberRule = QStringLiteral(
    "只能填写手机号码或软件ID号码的数字（前面可以加“000”、“QQ：”、“+”、“*”或“*+”）。");

QString timeListCaption(int group, int k) {
  // The relay number comes from relayOfList. The verb is 打开 when isOnList(k) holds and 关闭
  // otherwise.
  return QStringLiteral("第%1路继电器定时%2的时间：").arg(relayOfList(group, k)).arg(isOnList(k) ? QStringLiteral("打开") : QStringLiteral("关闭"));
}

namespace main_page {
const QString kFrame = QStringLiteral("Frame3");
const QString kWriteButton = QStringLiteral("Command3");
const QString kWriteCaption = QStringLiteral("立即写入本页设置");
const QString kReadButton = QStringLiteral("Command38");
const QString kClockButton = QStringLiteral("Command5");
const QString kClockCaption = QStringLiteral("校准本机时钟");
const QString kPreviousButton = QStringLiteral("Command19");
const QString kNextButton = QStringLiteral("Command20");
const QString kPicture = QStringLiteral("Image7(7)");
const QString kNumberNoteLabel = QStringLiteral("Label4(1)");
const QString kNumberNote = QStringLiteral("手机APP或电脑监控中心软件的网络ID号码前必须加“000”");
const QString kTimeNoteLabel = QStringLiteral("Label4(2)");
const QString kTimeNote = QStringLiteral("\n") + kTimeFormatNote + QStringLiteral("每行最多可以输入16个执行时间，") + kExample +
                          QStringLiteral("需要校准本机时钟前，先校准计算机的系统时间，写入后本机的时钟就和计算机的系统时间同步了。");
const QString kReportNumberLabel = QStringLiteral("Label1(41)");
const QString kMeasuringTimesLabel = QStringLiteral("Label1(165)");

QString timeListLabel(int k) {
  static constexpr std::array<int, kListsPerGroup> labels{57, 56, 55, 54, 53, 52, 51, 50,
                                                         47, 48, 49, 46, 42, 43, 44, 45};
  // A k outside 0..15 gives an empty name instead of reading past the table.
  return k >= 0 && k < kListsPerGroup ? indexed(QStringLiteral("Label1"), labels[k]) : QString();
}

FieldTable storedFields() { return mainPageFields(MainPage::RelayTimers); }
}  // namespace main_page

namespace window {
const QString kNoteLabel = QStringLiteral("Label4(2)");
const QString kNote = QStringLiteral("\n") + kTimeFormatNote + QStringLiteral("每行继电器最多可以输入16个执行时间，") + kExample;

QString rowLabel(int row) {
  if (row < 0 || row >= kListsPerGroup) return {};
  // Labels 0..8 carry the on-rows (and rows 1 and 2), 9..15 the other off-rows.
  const int index = row < 3 ? row : row % 2 ? 9 + (row - 3) / 2 : 3 + (row - 4) / 2;
  // Worked through the index above: rows 0..2 keep their own index. Odd row 3 gives 9 + 0 = 9 and
  // row 15 gives 9 + 6 = 15. Even row 4 gives 3 + 0 = 3 and row 14 gives 3 + 5 = 8.
  return indexed(QStringLiteral("Label1"), index);
}
}  // namespace window

namespace {

struct ClientArea {
  int width;
  int height;
};

// Form11 .. Form17.
constexpr std::array<ClientArea, 7> kClientAreas{{
    {12210, 9300},
    {11805, 9180},
    {11940, 9300},
    {11835, 9555},
    {11850, 9660},
    {11835, 9510},
    {11880, 9540},
}};

RelayTimerWindowSpec makeWindowSpec(int group) {
  RelayTimerWindowSpec windowSpec;
  windowSpec.group = group;
  windowSpec.formName = groupWindowName(GroupFamily::RelayTimers, group);
  // Relays run eight per group, so group 2 starts at relay 9 and group 8 at relay 57.
  windowSpec.firstRelay = 8 * group - 7;
  windowSpec.caption = groupWindowCaption(GroupFamily::RelayTimers, group);
  windowSpec.openerButton = groupOpenerName(GroupFamily::RelayTimers, group);
  // Index group - 2 maps group 2 to Form11's area and group 8 to Form17's; any other group would
  // read outside the seven entries.
  windowSpec.clientWidthTwips = kClientAreas[group - 2].width;
  windowSpec.clientHeightTwips = kClientAreas[group - 2].height;
  for (int k = 0; k < kListsPerGroup; ++k) {
    const QString control = timeListControl(group, k);
    // Each list's file name is the form name, an underscore, the control and ".cck", so list 0 of
    // group 2 is stored in Form11_Text1(0).cck.
    windowSpec.fields.push_back(
        {windowSpec.formName + QLatin1Char('_') + control + QStringLiteral(".cck"), control, FieldKind::Text, QString(), 0});
  }
  return windowSpec;
}

}  // namespace

const RelayTimerWindowSpec* relayTimerWindowSpec(int group) {
  return perWindowGroup<RelayTimerWindowSpec>(group, makeWindowSpec);
}

}  // namespace rtu::timers
