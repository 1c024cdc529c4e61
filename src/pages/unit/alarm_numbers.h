#pragma once

// The main window's page "报警号码设置" (Frame7): the thirty alarm numbers in
// five groups, the alarm e-mail address, the MMS picture size, the
// over-the-air password, the arming report number and the site's
// coordinates, written in one AlarmNumbersFrame ("COMSMSG6") and read back
// from an AlarmNumbersReply (ReplyKind 0xD6).

#include "pages/alarm/alarm_codes.h"
#include "protocol/dispatch.h"
#include "protocol/transaction/operation.h"
#include "store/field_model.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace rtu::unit {

inline constexpr char kAlarmNumbersPageCode = '6';
inline constexpr std::uint8_t kAlarmNumbersReplyKind = 0xD6;
inline constexpr int kAlarmNumbersBodyLength = 587;
inline constexpr int kAlarmNumberGroups = 5;
inline constexpr int kNumbersPerGroup = 6;
// The reply's data bytes after ReplyBodyStart that the applier reads.
inline constexpr int kAlarmNumbersReplyBytes = 576;

namespace alarm_numbers {
extern const QString kEmail;         // Text19(13)
extern const QString kPictureSize;   // Combo2(0)
extern const QString kPassword;      // Text61, never stored
extern const QString kArmingReport;  // Text19(14)
extern const QString kLongitude;     // Text19(17)
extern const QString kLatitude;      // Text19(18)
}  // namespace alarm_numbers

namespace alarm_numbers_captions {
extern const QString kEmail;         // "接收报警的电子邮箱："
extern const QString kPictureSize;   // "报警彩信的图片像素："
extern const QString kPassword;      // "免电脑空中改写设置的密码："
extern const QString kArmingReport;  // "当设防/解防状态发生变化时，…（如：2002/12/20 19：30设防）"
extern const QString kLongitude;     // "经度："
extern const QString kLatitude;      // "纬度："
QString groupHeading(int group);     // "第1组报警号码" .. "第5组报警号码" (group 1..5)
}  // namespace alarm_numbers_captions

// The box of number n (1..6) of alarm-number group g (1..5): Text49(g-1) ..
// Text54(g-1). Frame and reply carry them group by group: number k =
// 6 (g - 1) + (n - 1) at body offset 8 + 16k.
QString alarmNumberControl(int group, int number);
// That box as the page names it, "第1组报警号码的第2个号码"; `inMessage`: as
// the page's check names it, the group's heading in quotation marks,
// "“第1组报警号码”的第2个号码".
QString alarmNumberName(int group, int number, bool inMessage = false);

// PictureSizeCode: "大图 640X480" 0x00, "小图 160X180" 0x01, any other text
// 0xFF; read back 0xFF "中图 320X240", 0x00 and 0x01 their texts, any other
// byte nothing (the combo keeps its text).
const alarm::CodeTable& pictureSizeCode();

// The text the password box Text61 shows at every start of the main window
// (the reset of the stored fields leaves it): $RTU_OTA_PASSWORD when set,
// else a default of four Chinese characters.
QString initialOverTheAirPassword();
inline constexpr char kDefaultOverTheAirPassword[] = "一二三四";

// Why the page's values cannot be written, the first problem found: a
// number box or the arming report number that is not decimal digits after
// its prefix; an e-mail address or coordinate with a character that has no
// one-byte code among those its slot sends.
std::optional<QString> alarmNumbersInputProblem(const FieldModel& model);

// AlarmNumbersFrame for `unitId`: refused with the problem's message (title
// "系统出错！") when the values cannot be written; nullopt inside when the
// unit ID is refused. Texts are cut to their slots (the password to its
// first four characters).
BuiltFrame buildAlarmNumbersFrame(const QString& unitId, const FieldModel& model);

// ApplyAlarmNumbersReply: the 30 numbers, the e-mail address, the picture
// size (only for its three known bytes), the password and the arming report
// number and coordinates into the page's controls (no file written).
void applyAlarmNumbersReply(const ReplyState& reply, FieldModel& model);

// The Dispatcher's hook for ReplyKind 0xD6 (576 data bytes at least).
ReplyHook alarmNumbersReplyHook(FieldModel& model);

}  // namespace rtu::unit
