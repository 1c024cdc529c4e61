#pragma once

// The analogue-input page "A/D转换（整体板）" (Frame6) as data: the controls
// of its thirteen channels and shared fields with the captions the page
// shows, its stored fields, and the check of every box before a write.

#include "store/field_model.h"
#include "store/field_spec.h"

#include <QString>

#include <optional>
#include <vector>

namespace rtu::analog {

inline constexpr int kLChannels = 5;   // L1 .. L5
inline constexpr int kUChannels = 8;   // U1 .. U8
inline constexpr int kChannels = kLChannels + kUChannels;

inline const QString kFrame = QStringLiteral("Frame6");
inline const QString kReadButton = QStringLiteral("Command85");
inline const QString kWriteButton = QStringLiteral("Command16");
inline const QString kMeasureButton = QStringLiteral("Command31");
inline const QString kPreviousButton = QStringLiteral("Command29");
inline const QString kNextButton = QStringLiteral("Command30");  // has no action

// The controls of channel j: 0..4 are L1..L5 (index k = j), 5..12 are
// U1..U8 (index k = j - 5). Every record and reply lists the channels in
// this order.
struct ChannelControls {
  bool scaled = false;  // a U channel, with the scaling of its sensor
  QString label;        // "L1" .. "U8"
  QString name;         // Text22(k) / Text35(k)
  QString upper;        // Text24(k) / Text37(k): upper alarm value
  QString lower;        // Text23(k) / Text36(k): lower alarm value
  QString mode;         // Combo7(k) / Combo9(k)
  QString upperText;    // Text1(j + 1): upper-limit control text
  QString lowerText;    // Text2(j + 1): lower-limit control text
  // U channels only (empty on L channels):
  QString voltageMin;   // Text30(k): Decimal2
  QString voltageMax;   // Text31(k): Decimal2
  QString displayMin;   // Text32(k): Decimal3
  QString displayMax;   // Text33(k): Decimal3
  QString symbol;       // Text34(k): unit symbol
};
const ChannelControls& channelControls(int j);

// What a box of a channel holds, as the write encodes it.
enum class BoxKind {
  Text,      // a name or control text (cut to its slot)
  Decimal3,  // an alarm value or display range
  Decimal2,  // a sensor output voltage
  Symbol,    // the unit symbol
  Mode,      // the alarm/control mode combo
};

// One box of a channel's column, top to bottom, with the caption at its
// left and, for the U channels' alarm values, the note after it.
struct ChannelRow {
  QString caption;  // "L1上限报警值", "U3显示的单位符号", "报警、控制模式"
  QString control;
  BoxKind kind;
  QString note;     // "（在显示量程之内）" or empty
  // The box as the page and its check name it: its caption, after the
  // channel's label where the caption has none ("L1报警、控制模式", "U8上限控制").
  QString name;
};
std::vector<ChannelRow> channelRows(int j);

// The shared fields.
QString alarmNumberControl(int i);  // Text29(0) .. Text29(5): over-limit alarm numbers
inline const QString kHoldControl = QStringLiteral("Text29(6)");        // HoldSeconds
inline const QString kIntervalControl = QStringLiteral("Text29(7)");    // IntervalSeconds24
inline const QString kSendNumberControl = QStringLiteral("Text29(8)");  // send number
// What the write puts into an empty sixth alarm number once the texts were accepted.
inline const QString kEmptyNumberFill = QStringLiteral("0000000000");

inline const QString kAlarmNumbersCaption = QStringLiteral("上下限超限报警号码：");
inline const QString kNumberNote = QStringLiteral("ID号前必须加“000”");
inline const QString kIntervalCaption = QStringLiteral("间隔");
inline const QString kIntervalUnit = QStringLiteral("秒，循环测量");
inline const QString kSendNumberCaption = QStringLiteral("发送号码：");
inline const QString kHoldCaption = QStringLiteral("上下限持续常数：");
inline const QString kHoldUnit = QStringLiteral("秒");
inline const QString kHoldNote =
    QStringLiteral("（设置超限持续0-120秒后再报警或控制电器。防止参数波动反复报警。）");
inline const QString kRangeNote = QStringLiteral("（在显示量程之内）");
// The interval box as the page and its check name it: the words before and after it.
inline const QString kIntervalName = kIntervalCaption + QStringLiteral("……") + kIntervalUnit;
// Over-limit alarm number i (0..5) as the page names it, "上下限超限报警号码的第1个号码";
// `inMessage`: as the check's message names it, the caption in quotation
// marks, "“上下限超限报警号码”的第1个号码".
QString alarmNumberName(int i, bool inMessage = false);

// The 127 stored fields in load and save order.
FieldTable analogPageFields();

// The checks of the boxes take every text a read shows (the unit's bytes go
// back out as they came) and refuse what would not reach the unit as typed.

// A Decimal3 (`width` 6) or Decimal2 (`width` 4) box: empty, or a digit,
// "+" or "-" followed by digits and points ("+", "-.5" and "1.2.3" read back
// as written); and, when longer than `width` characters, a "." among its
// first `width` (only what follows a point is cut).
bool fitsDecimal(const QString& text, int width);
// A number box: at most 16 of the digits a read shows, 0-9 and A-E
// ("1234567890ABCDE", "CC12345678901234"); or "QQ:", "QQ：", "qq:" or "qq："
// followed by at most 13 digits 0-9 (sent with the byte 0xCC in place of the
// prefix: "QQ:12345" reads back as "CC12345", which goes out the same).
bool fitsPackedNumber8(const QString& text);
// A unit symbol: each of its first three characters has the one byte that a
// read shows as that character, U+0000 .. U+00FE or "€" ("°C" is B0 43; a control
// character is what a read shows for a byte below 0x20). "℃" is refused: its
// byte 0x03 would come back as a control character.
bool fitsUnitSymbol(const QString& text);

// The check of the whole page before the write builds its first frame: the
// message that names the first box (in the page's order) whose text would
// not reach the unit as typed, or nullopt when every box may be sent.
// Checked: the Decimal3 and Decimal2 boxes, the seven numbers, the interval
// (empty or a number), the hold time (a number) and the unit symbols.
std::optional<QString> analogPageRefusal(const FieldModel& model);

}  // namespace rtu::analog
