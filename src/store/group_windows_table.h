#pragma once

#include <QString>

#include <array>

namespace rtu {

// The four kinds of group window, each with one window per ChannelGroup 2 to 8.
enum class GroupFamily {
  RelayCommands,   // Form4 .. Form10
  RelayTimers,     // Form11 .. Form17
  RelayOutputs,    // Form18 .. Form24
  AlarmContents,   // Form25 .. Form31
};

inline constexpr int kFirstWindowGroup = 2;
inline constexpr int kLastWindowGroup = 8;
inline constexpr GroupFamily kGroupFamilies[] = {GroupFamily::RelayCommands, GroupFamily::RelayTimers,
                                                 GroupFamily::RelayOutputs, GroupFamily::AlarmContents};

// "Form4" for the relay commands of group 2 ... "Form31" for the alarm contents of group 8.
QString groupWindowName(GroupFamily family, int group);
// "9--16路继电器设置", "57--64路报警内容设置", ...
QString groupWindowCaption(GroupFamily family, int group);
// The opener on the main window: "Command4", "Command70", "Command84", ...
QString groupOpenerName(GroupFamily family, int group);
// The page of the main window that carries the family's openers: "Frame2", "Frame3", "Frame5", "Frame17".
QString groupOpenerPage(GroupFamily family);
// Where the family's windows stand, in twips from the main window's top-left corner.
struct TwipsOffset {
  double top = 0;
  double left = 0;
};
TwipsOffset groupWindowOffset(GroupFamily family);

// The buttons every group window has, and the read button's caption that
// the main window's pages share.
namespace group_window {
extern const QString kReturnButton;  // "Command1"
extern const QString kReturnCaption;  // "返       回" (seven blanks)
extern const QString kReadButton;    // "Command2", caption kReadCaption
extern const QString kWriteButton;   // "Command3"
extern const QString kWriteCaption;  // "写入本页设置"
extern const QString kReadCaption;   // "读出本页设置"
}  // namespace group_window

// One value for each window group 2 to 8, made by make(group) on the first
// call from a place (each call site keeps its own table); nullptr for any
// other group.
template <typename T, typename Make>
const T* perWindowGroup(int group, Make make) {
  static const std::array<T, kLastWindowGroup - kFirstWindowGroup + 1> values = [&make] {
    std::array<T, kLastWindowGroup - kFirstWindowGroup + 1> all;
    for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) all[g - kFirstWindowGroup] = make(g);
    return all;
  }();
  if (group < kFirstWindowGroup || group > kLastWindowGroup) return nullptr;
  return &values[group - kFirstWindowGroup];
}

}  // namespace rtu
