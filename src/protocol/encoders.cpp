#include "protocol/encoders.h"

#include <algorithm>
#include <array>
#include <optional>

namespace rtu {

int hexDigitValue(QChar ch) {
  const char16_t u = ch.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

namespace {

bool isColon(QChar ch) { return ch == u':' || ch == u'：'; }
bool isSeparator(QChar ch) { return ch == u',' || ch == u'，'; }

// Two digit places read as one hexadecimal number; a place past the end of
// the text (a null QChar) counts as nothing.
std::optional<std::uint8_t> hexNumber(QChar high, QChar low) {
  int value = 0;
  for (QChar ch : {high, low}) {
    if (ch.isNull()) continue;
    const int v = hexDigitValue(ch);
    if (v < 0) return std::nullopt;
    value = value * 16 + v;
  }
  return static_cast<std::uint8_t>(value);
}

template <typename Range>
bool writeAt(Bytes& buffer, int at, const Range& bytes) {
  if (at < 0 || static_cast<std::size_t>(at) + bytes.size() > buffer.size()) return false;
  std::copy(bytes.begin(), bytes.end(), buffer.begin() + at);
  return true;
}

}  // namespace

namespace {

// Where the digits of a PackedNumber16 text start, how many the field holds,
// and its type code; the text is already cut to its 32 cells.
struct PackedLayout {
  std::uint8_t typeCode = 0xFF;
  int digitsFrom = 0;
  int maxDigits = 0;
};

PackedLayout packedLayout(const QString& cells) {
  if (cells.isEmpty()) return {};
  const bool qq = cells.size() >= 3 && (cells.startsWith(QLatin1String("QQ")) || cells.startsWith(QLatin1String("qq"))) &&
                  isColon(cells[2]);
  if (cells.startsWith(QLatin1String("000"))) return {0x00, 3, 29};
  if (qq) return {0xCC, 3, 29};
  if (cells.startsWith(u'+')) return {0x91, 1, 30};
  if (cells.startsWith(QLatin1String("*+"))) return {0x2B, 2, 29};
  if (cells.startsWith(u'*')) return {0x2A, 1, 30};
  return {0x81, 0, 30};
}

// The digit places a PackedNumber16 text sends.
QString packedDigits(const QString& text, PackedLayout& layout) {
  const QString cells = text.left(32);
  layout = packedLayout(cells);
  return cells.mid(layout.digitsFrom, layout.maxDigits);
}

}  // namespace

bool encodePackedNumber16(Bytes& buffer, int at, const QString& text) {
  PackedLayout layout;
  const QString digits = packedDigits(text, layout);
  std::array<std::uint8_t, 16> field;
  field.fill(0xFF);
  field[0] = layout.typeCode;
  for (int i = 0; i < digits.size(); ++i) {
    const int v = hexDigitValue(digits[i]);
    if (v < 0) return false;
    std::uint8_t& b = field[static_cast<std::size_t>(1 + i / 2)];
    b = i % 2 == 0 ? static_cast<std::uint8_t>(v << 4 | 0x0F) : static_cast<std::uint8_t>((b & 0xF0) | v);
  }
  return writeAt(buffer, at, field);
}

bool packedNumber16IsDecimal(const QString& text) {
  PackedLayout layout;
  const QString digits = packedDigits(text, layout);
  return std::all_of(digits.begin(), digits.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

bool encodeTimeList(Bytes& buffer, int at, const QString& text) {
  const int size = static_cast<int>(text.size());
  // Character p of the text, counted from 1; null past the end.
  const auto charAt = [&](int p) { return p >= 1 && p <= size ? text[p - 1] : QChar(); };
  const auto endsBefore = [&](int p) { return p > size || isSeparator(text[p - 1]); };

  Bytes entries;
  for (int p = 1; entries.size() < 48 && p + 3 <= size;) {
    int length = 0;
    for (int candidate = 4; candidate <= 6 && !length; ++candidate) {
      if (endsBefore(p + candidate)) length = candidate;
    }
    if (!length) break;
    QChar ch[8];  // ch[1] .. ch[7] as the entry's characters
    for (int k = 1; k <= 7; ++k) ch[k] = charAt(p + k - 1);
    const bool everyDay = ch[1] == u'D' || ch[1] == u'd';
    if (!everyDay) std::copy_backward(ch + 1, ch + 7, ch + 8);  // ch2..ch7 := ch1..ch6
    if (isColon(ch[3])) {                                        // one-digit hour
      std::copy_backward(ch + 2, ch + 7, ch + 8);                // ch3..ch7 := ch2..ch6
      ch[2] = u'0';
    }
    const auto hour = hexNumber(ch[2], ch[3]);
    const auto minute = hexNumber(ch[5], ch[6]);
    if (!hour || !minute) return false;
    entries.insert(entries.end(), {static_cast<std::uint8_t>(everyDay ? 0xFE : 0x01), *hour, *minute});
    p += length + 1;
  }
  return writeAt(buffer, at, entries);
}

std::optional<std::int32_t> roundedWholeNumber(const QString& text) {
  const auto isBlank = [](QChar ch) { return ch == u' ' || ch == u'\t'; };
  const auto isDigit = [](QChar ch) { return ch >= u'0' && ch <= u'9'; };
  qsizetype from = 0;
  qsizetype to = text.size();
  while (from < to && isBlank(text[from])) ++from;
  while (to > from && isBlank(text[to - 1])) --to;
  bool negative = false;
  if (from < to && (text[from] == u'+' || text[from] == u'-')) negative = text[from++] == u'-';

  // The whole part, kept while it can still be in range (|value| <= 2^31).
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t whole = 0;
  bool anyDigit = false;
  qsizetype i = from;
  for (; i < to && isDigit(text[i]); ++i) {
    anyDigit = true;
    whole = std::min(whole * 10 + (text[i].unicode() - u'0'), kLimit + 1);
  }
  // The fraction: only whether it is below, at or above one half matters.
  int half = -1;  // -1 below, 0 exactly a half, 1 above
  if (i < to && text[i] == u'.') {
    ++i;
    const qsizetype fractionFrom = i;
    for (; i < to && isDigit(text[i]); ++i) anyDigit = true;
    if (i > fractionFrom) {
      const int first = text[fractionFrom].unicode() - u'0';
      const bool restZero = std::all_of(text.begin() + fractionFrom + 1, text.begin() + i, [](QChar ch) { return ch == u'0'; });
      half = first > 5 || (first == 5 && !restZero) ? 1 : first == 5 ? 0 : -1;
    }
  }
  if (!anyDigit || i != to) return std::nullopt;
  if (half > 0 || (half == 0 && whole % 2 == 1)) ++whole;
  const std::int64_t value = negative ? -whole : whole;
  if (value < -kLimit || value > kLimit - 1) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace rtu
