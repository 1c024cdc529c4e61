/*
 * Maps the alarm-numbers page between its fields and the COMSMSG6 frame and its reply. Writing
 * first runs a check pass that names the first offending box, and only then packs the model.
 * Reading decodes each field from fixed body offsets. The frame writes the fields in the same
 * order, and with the same gaps, that the reply is read with.
 */
#include "pages/unit/alarm_numbers.h"

#include "pages/unit/input_checks.h"
#include "protocol/decoders.h"
#include "protocol/frame.h"
#include "store/caption_names.h"
#include "protocol/transaction/command_transaction.h"

#include <QtGlobal>

namespace rtu::unit {

namespace alarm_numbers {
const QString kEmail = QStringLiteral("Text19(13)");
const QString kPictureSize = QStringLiteral("Combo2(0)");
const QString kPassword = QStringLiteral("Text61");
const QString kArmingReport = QStringLiteral("Text19(14)");
const QString kLongitude = QStringLiteral("Text19(17)");
const QString kLatitude = QStringLiteral("Text19(18)");
}  // namespace alarm_numbers

namespace alarm_numbers_captions {
const QString kEmail = QStringLiteral("接收报警的电子邮箱：");
const QString kPictureSize = QStringLiteral("报警彩信的图片像素：");
const QString kPassword = QStringLiteral("免电脑空中改写设置的密码：");
const QString kArmingReport =
    QStringLiteral("当设防/解防状态发生变化时，向以下手机号码或网络ID号码发送报告信息。（如：2002/12/20 19：30设防）");
const QString kLongitude = QStringLiteral("经度：");
const QString kLatitude = QStringLiteral("纬度：");
QString groupHeading(int group) { return QStringLiteral("第%1组报警号码").arg(group); }
}  // namespace alarm_numbers_captions

namespace {

namespace a = alarm_numbers;
namespace caption = alarm_numbers_captions;

constexpr int kEmailBytes = 32;
constexpr int kPasswordBytes = 8;
constexpr int kPasswordChars = 4;
constexpr int kCoordinateBytes = 16;

// Reply offsets (from ReplyBodyStart); the frame's are 8 more (the tag).
constexpr int kEmailAt = 480;
// Traced: the email starts at 480 and its 32 bytes end at 512; the frame's three skipped bytes
// bring the next write to 515.
constexpr int kPictureSizeAt = 515;
constexpr int kPasswordAt = 516;
// The password starts at 516 and its 8 bytes end at 524; the frame skips 4 bytes to reach 528. The
// arming report's 16 bytes then put the longitude at 544 and the latitude at 560.
constexpr int kArmingReportAt = 528;
constexpr int kLongitudeAt = 544;
constexpr int kLatitudeAt = 560;

alarm::CodeTable makePictureSize() {
  const QString large = QStringLiteral("大图 640X480");
  const QString middle = QStringLiteral("中图 320X240");
  const QString small = QStringLiteral("小图 160X180");
  // The medium size gets no code in the second map. Only the last map pairs it with 0xFF, the same
  // value that is passed as the third argument.
  return alarm::CodeTable({large, middle, small}, {{large, 0x00}, {small, 0x01}}, 0xFF,
                          {{middle, 0xFF}, {large, 0x00}, {small, 0x01}});
}

// The arming report number's caption as a refusal names it: its first sentence.
QString armingReportName() {
  // Takes the caption up to and including the first '。'. Without one, indexOf gives -1, left(0) is
  // empty, and only the quotes remain.
  return QStringLiteral("“") + caption::kArmingReport.left(caption::kArmingReport.indexOf(u'。') + 1) +
         QStringLiteral("”中的号码");
}

std::optional<Bytes> alarmNumbersBytes(const QString& unitId, const FieldModel& m) {
  FrameBuilder f;
  if (!f.beginDataCommand(unitId, kAlarmNumbersBodyLength)) return std::nullopt;
  // ok collects each packing failure. The frame is still built to its end and then dropped as a
  // whole.
  bool ok = true;
  f.putTag("COMSMSG6");
  for (int g = 1; g <= kAlarmNumberGroups; ++g)
    for (int number = 1; number <= kNumbersPerGroup; ++number)
      ok &= putPackedNumber16(f, m.text(alarmNumberControl(g, number)));
  ok &= f.putAnsiText(m.text(a::kEmail), kEmailBytes);
  f.skip(3);
  f.putByte(pictureSizeCode().encode(m.text(a::kPictureSize)));
  f.putUcsText(m.text(a::kPassword), kPasswordBytes, kPasswordChars);
  f.skip(4);
  ok &= putPackedNumber16(f, m.text(a::kArmingReport));
  ok &= f.putAnsiText(m.text(a::kLongitude), kCoordinateBytes);
  ok &= f.putAnsiText(m.text(a::kLatitude), kCoordinateBytes);
  f.putEndMarker();
  f.closeAtIndex();
  if (!ok) return std::nullopt;
  return f.frame();
}

}  // namespace

QString alarmNumberControl(int group, int number) {
  // The number picks the control array and group - 1 picks its index, so group 1, number 1 is
  // Text49(0).
  return indexed(QStringLiteral("Text%1").arg(48 + number), group - 1);
}

QString alarmNumberName(int group, int number, bool inMessage) {
  const QString heading = caption::groupHeading(group);
  // Only in a message is the group heading quoted. For group 2, number 3 the name is the heading
  // followed by 的第3个号码.
  return (inMessage ? quotedCaption(heading) : heading) + QStringLiteral("的第%1个号码").arg(number);
}

const alarm::CodeTable& pictureSizeCode() {
  static const alarm::CodeTable table = makePictureSize();
  return table;
}

QString initialOverTheAirPassword() {
  const QString configured = qEnvironmentVariable("RTU_OTA_PASSWORD");
  // A non-empty RTU_OTA_PASSWORD wins; when it is unset or empty, the built-in default is used.
  return configured.isEmpty() ? QString::fromUtf8(kDefaultOverTheAirPassword) : configured;
}

std::optional<QString> alarmNumbersInputProblem(const FieldModel& m) {
  InputCheck check;
  for (int g = 1; g <= kAlarmNumberGroups; ++g)
    for (int number = 1; number <= kNumbersPerGroup; ++number)
      check.number(alarmNumberName(g, number, true), m.text(alarmNumberControl(g, number)));
  check.ansiText(quotedCaption(caption::kEmail), m.text(a::kEmail), kEmailBytes);
  check.number(armingReportName(), m.text(a::kArmingReport));
  check.ansiText(quotedCaption(caption::kLongitude), m.text(a::kLongitude), kCoordinateBytes);
  check.ansiText(quotedCaption(caption::kLatitude), m.text(a::kLatitude), kCoordinateBytes);
  // Neither the picture size nor the password is checked here, and alarmNumbersBytes does not
  // count either of them as a failure.
  return check.problem();
}

BuiltFrame buildAlarmNumbersFrame(const QString& unitId, const FieldModel& model) {
  if (const auto problem = alarmNumbersInputProblem(model))
    return BuiltFrame::refused(*problem, QString::fromUtf8(kSystemErrorTitle));
  // A refused unit ID or a failed pack comes back as nullopt inside the returned BuiltFrame.
  return alarmNumbersBytes(unitId, model);
}

void applyAlarmNumbersReply(const ReplyState& reply, FieldModel& m) {
  for (int g = 1; g <= kAlarmNumberGroups; ++g) {
    for (int number = 1; number <= kNumbersPerGroup; ++number) {
      // Numbers lie 16 bytes apart in group order, so group 2's first number has k =
      // kNumbersPerGroup.
      const int k = kNumbersPerGroup * (g - 1) + number - 1;
      m.setText(alarmNumberControl(g, number), reply.body(16 * k).readPackedNumber16());
    }
  }
  m.setText(a::kEmail, reply.body(kEmailAt).readAnsi(kEmailBytes));
  // A byte the table cannot decode leaves the combo's current choice in place.
  if (const auto size = pictureSizeCode().decode(reply.bodyByte(kPictureSizeAt))) m.setText(a::kPictureSize, *size);
  m.setText(a::kPassword, reply.body(kPasswordAt).readTextSlot(kPasswordChars));
  m.setText(a::kArmingReport, reply.body(kArmingReportAt).readPackedNumber16());
  m.setText(a::kLongitude, reply.body(kLongitudeAt).readAnsi(kCoordinateBytes));
  m.setText(a::kLatitude, reply.body(kLatitudeAt).readAnsi(kCoordinateBytes));
}

ReplyHook alarmNumbersReplyHook(FieldModel& model) {
  ReplyHook hook;
  // The hook needs the body start plus the whole reply body. model is captured by reference, so it
  // must outlive the hook.
  hook.minLength = [](const ReplyState& reply) { return reply.bodyStart + kAlarmNumbersReplyBytes; };
  hook.apply = [&model](const ReplyState& reply) { applyAlarmNumbersReply(reply, model); };
  return hook;
}

}  // namespace rtu::unit
