/*
 * Defines the texts and control names of the output pages and builds the seven
 * RelayOutputWindowSpecs of groups 2..8. makeWindowSpec fills a spec from the shared group-window
 * tables and from relayOutputControls, so its field names and order match what
 * relayOutputPageFromModel and putRelayOutputPage read and write. relayOutputWindowSpec builds all
 * seven specs on its first call and returns pointers into a static array that lives until the
 * program ends.
 */
#include "pages/outputs/output_pages.h"

#include "pages/outputs/output_record.h"
#include "store/group_windows_table.h"
#include "store/main_window_fields.h"

namespace rtu::outputs {

const QString kSwitchStateCaption = QStringLiteral("开关状态输出");
const QString kDelayCaption = QStringLiteral("打开后自动延时");
const QString kSecondsCaption = QStringLiteral("秒后关闭");

// The relay number fills %1: relay 9 gives "第9路继电器输出状态：".
QString relayLabelText(int relay) { return QStringLiteral("第%1路继电器输出状态：").arg(relay); }

namespace window {

// In a window the frames are one control array, Frame9(0) .. Frame9(7).
QString relayFrame(int k) { return indexed(QStringLiteral("Frame9"), k); }
QString relayLabel(int k) { return indexed(QStringLiteral("Label1"), k); }
// The seconds labels follow the eight frame labels in the same array: k = 3 gives Label1(11). The
// two sets never overlap.
QString secondsLabel(int k) { return indexed(QStringLiteral("Label1"), 8 + k); }
}  // namespace window

namespace main_page {
const QString kFrame = QStringLiteral("Frame5");
const QString kWriteButton = QStringLiteral("Command13");
const QString kWriteCaption = QStringLiteral("立即写入本页设置");
const QString kReadButton = QStringLiteral("Command33");
const QString kFlagsHeading = QStringLiteral("RS485串口数传输出设置");
const QString kFlagsHeadingLabel = QStringLiteral("Label43(13)");

// Any i outside 0..2 gets an empty caption.
QString serialOutputFlagCaption(int i) {
  switch (i) {
    case 0:
      return QStringLiteral(
          "本机收到数据或短信时，把发送方的手机号或ID号以ASCII码“#XXXXXXXXXXX#”的形式，放到数据的前面，再通过串口向外输出。");
    case 1:
      return QStringLiteral(
          "本机收到短信或数据时，把收到短信或数据的时间以ASCII码“#XXXXXXXXXXX#”的形式，放到数据的后面，再通过串口向外输出。");
    case 2:
      return QStringLiteral("当本机发送短信或数据成功后，向串口发送一个确认信号（十六进制）“0D”。");
  }
  return {};
}

// Only relay 0 keeps the indexed name. k = 1..7 gives Frame10 .. Frame16.
QString relayFrame(int k) { return k == 0 ? QStringLiteral("Frame9(0)") : QStringLiteral("Frame%1").arg(9 + k); }
// Labels beside the frames are Label1(22..29). The seconds labels are Label1(30..37).
QString relayLabel(int k) { return indexed(QStringLiteral("Label1"), 22 + k); }
QString secondsLabel(int k) { return indexed(QStringLiteral("Label1"), 30 + k); }

FieldTable storedFields() { return mainPageFields(MainPage::RelayOutputs); }
}  // namespace main_page

namespace {

RelayOutputWindowSpec makeWindowSpec(int group) {
  RelayOutputWindowSpec windowSpec;
  windowSpec.group = group;
  windowSpec.formName = groupWindowName(GroupFamily::RelayOutputs, group);
  windowSpec.firstRelay = firstRelayOfGroup(group);
  windowSpec.caption = groupWindowCaption(GroupFamily::RelayOutputs, group);
  windowSpec.openerButton = groupOpenerName(GroupFamily::RelayOutputs, group);

  // The prefix is, for example, "Form18_", which gives the stored name "Form18_Text1(0).cck".
  const QString prefix = windowSpec.formName + QLatin1Char('_');
  const auto field = [&prefix](const QString& control, FieldKind kind, const QString& defaultValue) {
    return FieldSpec{prefix + control + QStringLiteral(".cck"), control, kind, defaultValue, 0};
  };
  // All eight delay boxes come first, then the option pairs relay by relay. This order is the 24
  // fields' load and save order.
  for (int k = 0; k < kRelaysPerGroup; ++k)
    windowSpec.fields.push_back(field(relayOutputControls(group, k).delayBox, FieldKind::Text, QStringLiteral("1")));
  for (int k = 0; k < kRelaysPerGroup; ++k) {
    const RelayOutputControls c = relayOutputControls(group, k);
    windowSpec.fields.push_back(field(c.switchState, FieldKind::Option, QStringLiteral("True")));
    windowSpec.fields.push_back(field(c.delayOption, FieldKind::Option, QStringLiteral("False")));
  }

  for (int k = 0; k < kRelaysPerGroup; ++k) {
    const int relay = windowSpec.firstRelay + k;
    QString label = relayLabelText(relay);
    // remove(0, 1) drops the first character, 第. Relay 24 is k = 7 of group 3 (first relay 17),
    // and relay 45 is k = 4 of group 6 (first relay 41).
    if (relay == 24 || relay == 45) label.remove(0, 1);  // the windows show these two without 第
    windowSpec.relayLabels[k] = label;
  }
  return windowSpec;
}

}  // namespace

const RelayOutputWindowSpec* relayOutputWindowSpec(int group) {
  // A static local is built only once, on the first call, whatever group that call asks for.
  static const std::array<RelayOutputWindowSpec, 7> specs = [] {
    std::array<RelayOutputWindowSpec, 7> all;
    for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) all[g - kFirstWindowGroup] = makeWindowSpec(g);
    return all;
  }();
  // The range is checked before indexing, so group 1 or 9 gets nullptr and never reads outside the
  // array.
  if (group < kFirstWindowGroup || group > kLastWindowGroup) return nullptr;
  return &specs[group - kFirstWindowGroup];
}

}  // namespace rtu::outputs
