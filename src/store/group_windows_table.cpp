/*
 * Derives each group window's name, caption, opener, opener page and placement from one fixed row
 * per GroupFamily. Windows and openers start at group 2, so a row's firstForm and openers are
 * taken at group − kFirstWindowGroup. For example, groupWindowName(RelayTimers, 3) is "Form" + (11
 * + 1) = "Form12".
 */
#include "store/group_windows_table.h"

#include <array>

namespace rtu {
namespace {

// firstForm is the window number of group 2, and openers holds the opener numbers of groups 2 to 8
// in that order.
struct FamilyTable {
  int firstForm;
  const char* captionTail;  // UTF-8
  std::array<int, 7> openers;
  const char* page;
  TwipsOffset offset;
};

const FamilyTable& table(GroupFamily family) {
  static const FamilyTable relay{4, "路继电器设置", {4, 9, 65, 66, 67, 68, 69}, "Frame2", {1100, 0}};
  static const FamilyTable timers{11, "路继电器定时控制", {70, 71, 72, 73, 74, 75, 76}, "Frame3", {500, 1800}};
  static const FamilyTable outputs{18, "路继电器输出设置", {77, 78, 79, 80, 81, 82, 83}, "Frame5", {1500, 1000}};
  static const FamilyTable alarms{25, "路报警内容设置", {56, 57, 58, 59, 60, 61, 84}, "Frame17", {100, 1000}};
  switch (family) {
    case GroupFamily::RelayCommands: return relay;
    case GroupFamily::RelayTimers: return timers;
    case GroupFamily::RelayOutputs: return outputs;
    case GroupFamily::AlarmContents: return alarms;
  }
  // Reached only for a value outside the four enumerators.
  return relay;
}

bool validGroup(int group) { return group >= kFirstWindowGroup && group <= kLastWindowGroup; }

}  // namespace

QString groupWindowName(GroupFamily family, int group) {
  return QStringLiteral("Form") + QString::number(table(family).firstForm + group - kFirstWindowGroup);
}

QString groupWindowCaption(GroupFamily family, int group) {
  // Each group stands for eight channels, whatever the family: group 2 gives "9--16" and group 8
  // gives "57--64".
  const int first = 8 * group - 7;
  const int last = 8 * group;
  return QString::number(first) + QStringLiteral("--") + QString::number(last) +
         QString::fromUtf8(table(family).captionTail);
}

QString groupOpenerName(GroupFamily family, int group) {
  // Without this check, openers would be indexed outside its seven entries; any other group gets
  // an empty name.
  if (!validGroup(group)) return {};
  return QStringLiteral("Command") + QString::number(table(family).openers[group - kFirstWindowGroup]);
}

QString groupOpenerPage(GroupFamily family) { return QString::fromLatin1(table(family).page); }

TwipsOffset groupWindowOffset(GroupFamily family) { return table(family).offset; }

namespace group_window {
const QString kReturnButton = QStringLiteral("Command1");
const QString kReturnCaption = QStringLiteral("返       回");
const QString kReadButton = QStringLiteral("Command2");
const QString kWriteButton = QStringLiteral("Command3");
const QString kWriteCaption = QStringLiteral("写入本页设置");
const QString kReadCaption = QStringLiteral("读出本页设置");
}  // namespace group_window

}  // namespace rtu
