/*
 * Describes the analogue page as data and checks its boxes before a write. channelControls builds
 * the control names of all thirteen channels once, and channelRows turns one channel into its
 * captioned rows. analogPageRefusal walks those rows channel by channel, then the shared fields,
 * and returns the message for the first box that fails. The fits* predicates are the per-kind
 * rules it applies.
 */
#include "pages/analog/analog_page.h"

#include "protocol/encoders.h"
#include "protocol/gbk.h"
#include "store/caption_names.h"
#include "store/main_window_fields.h"

#include <algorithm>
#include <array>

namespace rtu::analog {

namespace {

// L channels use j as their index and U channels use j - 5, while the control texts run on j + 1
// across both groups; for example, j = 6 gives label "U2", name Text35 index 1 and upper control
// Text1 index 7.
ChannelControls makeChannel(int j) {
  ChannelControls c;
  c.scaled = j >= kLChannels;
  const int k = c.scaled ? j - kLChannels : j;
  c.label = (c.scaled ? QStringLiteral("U") : QStringLiteral("L")) + QString::number(k + 1);
  c.name = indexed(c.scaled ? QStringLiteral("Text35") : QStringLiteral("Text22"), k);
  c.upper = indexed(c.scaled ? QStringLiteral("Text37") : QStringLiteral("Text24"), k);
  c.lower = indexed(c.scaled ? QStringLiteral("Text36") : QStringLiteral("Text23"), k);
  c.mode = indexed(c.scaled ? QStringLiteral("Combo9") : QStringLiteral("Combo7"), k);
  c.upperText = indexed(QStringLiteral("Text1"), j + 1);
  c.lowerText = indexed(QStringLiteral("Text2"), j + 1);
  if (c.scaled) {
    c.voltageMin = indexed(QStringLiteral("Text30"), k);
    c.voltageMax = indexed(QStringLiteral("Text31"), k);
    c.displayMin = indexed(QStringLiteral("Text32"), k);
    c.displayMax = indexed(QStringLiteral("Text33"), k);
    c.symbol = indexed(QStringLiteral("Text34"), k);
  }
  return c;
}

bool isDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

constexpr int kNumberDigits = 16;
constexpr int kQqNumberDigits = 13;
constexpr int kSymbolChars = 3;

// Whether a number starts "QQ:" as typed (the byte 0xCC takes its place).
bool hasQqPrefix(const QString& text) {
  // The full-width colon is a single QChar, so every prefix is three characters long.
  static const QStringList prefixes = {QStringLiteral("QQ:"), QStringLiteral("QQ："), QStringLiteral("qq:"),
                                       QStringLiteral("qq：")};
  for (const QString& prefix : prefixes)
    if (text.startsWith(prefix)) return true;
  return false;
}

// The second count is one less: width 6 allows six characters without a point, or five before the
// first point.
QString decimalRule(int width) {
  return QStringLiteral("只能填写数字和小数点，最前面可加“+”或“-”；没有小数点时最多%1个字符，"
                        "有小数点时第一个小数点前最多%2个字符。")
      .arg(width)
      .arg(width - 1);
}

}  // namespace

const ChannelControls& channelControls(int j) {
  static const std::array<ChannelControls, kChannels> channels = [] {
    std::array<ChannelControls, kChannels> all;
    for (int i = 0; i < kChannels; ++i) all[static_cast<std::size_t>(i)] = makeChannel(i);
    return all;
  }();
  // An out-of-range j falls back to channel 0 (L1) instead of reading outside the array.
  return channels[static_cast<std::size_t>(j >= 0 && j < kChannels ? j : 0)];
}

std::vector<ChannelRow> channelRows(int j) {
  const ChannelControls& c = channelControls(j);
  const QString& l = c.label;
  const QString note = c.scaled ? kRangeNote : QString();
  std::vector<ChannelRow> rows;
  const auto add = [&rows, &l](const QString& caption, const QString& control, BoxKind kind, const QString& rowNote) {
    // A caption that already starts with the label keeps it as its name; the shared captions get
    // the label in front, so "上限控制" on channel 0 becomes "L1上限控制".
    rows.push_back({caption, control, kind, rowNote, caption.startsWith(l) ? caption : l + caption});
  };
  if (c.scaled) {
    add(l + QStringLiteral("传感器输出电压最小值"), c.voltageMin, BoxKind::Decimal2, {});
    add(l + QStringLiteral("传感器输出电压最大值"), c.voltageMax, BoxKind::Decimal2, {});
    add(l + QStringLiteral("传感器最小显示量程"), c.displayMin, BoxKind::Decimal3, {});
    add(l + QStringLiteral("传感器最大显示量程"), c.displayMax, BoxKind::Decimal3, {});
    add(l + QStringLiteral("显示的单位符号"), c.symbol, BoxKind::Symbol, {});
  }
  // The order of these calls is the page's top-to-bottom order, which the refusal check follows
  // when it picks the first failing box.
  add(l + QStringLiteral("地址"), c.name, BoxKind::Text, {});
  add(l + QStringLiteral("上限报警值"), c.upper, BoxKind::Decimal3, note);
  add(l + QStringLiteral("下限报警值"), c.lower, BoxKind::Decimal3, note);
  add(QStringLiteral("报警、控制模式"), c.mode, BoxKind::Mode, {});
  add(QStringLiteral("上限控制"), c.upperText, BoxKind::Text, {});
  add(QStringLiteral("下限控制"), c.lowerText, BoxKind::Text, {});
  return rows;
}

QString alarmNumberControl(int i) { return indexed(QStringLiteral("Text29"), i); }

QString alarmNumberName(int i, bool inMessage) {
  return (inMessage ? quotedCaption(kAlarmNumbersCaption) : captionName(kAlarmNumbersCaption)) +
         QStringLiteral("的第%1个号码").arg(i + 1);
}

FieldTable analogPageFields() { return mainPageFields(MainPage::Analog); }

bool fitsDecimal(const QString& text, int width) {
  if (text.isEmpty()) return true;
  if (!isDigit(text[0]) && text[0] != u'+' && text[0] != u'-') return false;
  for (qsizetype i = 1; i < text.size(); ++i)
    if (!isDigit(text[i]) && text[i] != u'.') return false;
  // Width 6: "1234567" is refused because its first six characters hold no point, while "12345.67"
  // passes because the sixth character is a point.
  return text.size() <= width || text.left(width).contains(u'.');
}

bool fitsPackedNumber8(const QString& text) {
  if (hasQqPrefix(text)) {
    // Skips the three prefix characters; only the digits after them are counted.
    const QStringView digits = QStringView(text).mid(3);
    return digits.size() <= kQqNumberDigits && std::all_of(digits.begin(), digits.end(), isDigit);
  }
  // Without the prefix, each character must be one a read can show, up to 16 in all.
  return text.size() <= kNumberDigits && std::all_of(text.begin(), text.end(), isShownPackedDigit);
}

bool fitsUnitSymbol(const QString& text) {
  // Only the first three characters are checked, so a longer symbol passes when those three pass.
  const QStringView sent = QStringView(text).left(kSymbolChars);
  return std::all_of(sent.begin(), sent.end(), [](QChar ch) { return ansiSlotByte(ch).has_value(); });
}

std::optional<QString> analogPageRefusal(const FieldModel& model) {
  const QString numberRule = QStringLiteral(
      "只能由数字0-9组成（读出的号码中还可有大写字母A-E），最多16位；可用“QQ:”开头（读出后显示为“CC”），"
      "“QQ:”之后最多13位数字。");
  for (int j = 0; j < kChannels; ++j) {
    for (const ChannelRow& row : channelRows(j)) {
      const QString text = model.text(row.control);
      if (row.kind == BoxKind::Decimal3 && !fitsDecimal(text, 6)) return quotedCaption(row.name) + decimalRule(6);
      if (row.kind == BoxKind::Decimal2 && !fitsDecimal(text, 4)) return quotedCaption(row.name) + decimalRule(4);
      if (row.kind == BoxKind::Symbol && !fitsUnitSymbol(text))
        return quotedCaption(row.name) +
               QStringLiteral("的前三个字符只能用单字节字符：英文字母、数字、英文符号或“°”“µ”等（不能用汉字、“℃”等）。");
    }
  }
  // The six alarm numbers are checked only after every channel has passed.
  for (int i = 0; i < 6; ++i) {
    if (!fitsPackedNumber8(model.text(alarmNumberControl(i))))
      return alarmNumberName(i, true) + numberRule;
  }
  const QString interval = model.text(kIntervalControl);
  if (!interval.isEmpty() && !roundedWholeNumber(interval))
    return quotedCaption(kIntervalName) + QStringLiteral("的秒数必须是一个数，或者不填。");
  if (!fitsPackedNumber8(model.text(kSendNumberControl))) return quotedCaption(kSendNumberCaption) + numberRule;
  // Unlike the interval, the hold time has no exemption when it is empty.
  if (!roundedWholeNumber(model.text(kHoldControl)))
    return quotedCaption(kHoldCaption) + QStringLiteral("必须填写一个秒数（0-120）。");
  return std::nullopt;
}

}  // namespace rtu::analog
