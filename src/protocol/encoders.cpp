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

// Two digit places read as one hexadecimal number.
std::optional<std::uint8_t> hexNumber(QChar high, QChar low) {
  const int h = hexDigitValue(high);
  const int l = hexDigitValue(low);
  if (h < 0 || l < 0) return std::nullopt;
  return static_cast<std::uint8_t>(h * 16 + l);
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

bool isShownPackedDigit(QChar ch) { return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'E'); }

bool packedNumber16ReadsBack(const QString& text) {
  PackedLayout layout;
  const QString digits = packedDigits(text, layout);
  return std::all_of(digits.begin(), digits.end(), isShownPackedDigit);
}

namespace {

// One entry of a time list as a TimeEntry (RepeatFlag, hour, minute), or
// nullopt when the entry lies beyond the list's limit. After an optional day
// letter: a one-digit hour, ":" or "：" and two minute digits, or two hour
// digits, any one character and two minute digits.
std::optional<std::array<std::uint8_t, 3>> timeEntry(QStringView entry) {
  const bool everyDay = !entry.isEmpty() && (entry[0] == u'D' || entry[0] == u'd');
  const QStringView time = everyDay ? entry.mid(1) : entry;
  std::optional<std::uint8_t> hour;
  std::optional<std::uint8_t> minute;
  if (time.size() == 4 && isColon(time[1])) {
    hour = hexNumber(u'0', time[0]);
    minute = hexNumber(time[2], time[3]);
  } else if (time.size() == 5) {
    hour = hexNumber(time[0], time[1]);
    minute = hexNumber(time[3], time[4]);
  }
  if (!hour || !minute) return std::nullopt;
  return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(everyDay ? 0xFE : 0x01), *hour, *minute};
}

// The TimeSlot bytes of a time-list text, or nullopt beyond its limit. An
// entry ends at the first separator (or the end of the text) at its fifth,
// sixth or seventh character, so a two-digit hour may have a separator in
// the colon's place. The list ends after the 16th entry, at a remainder of
// one to three characters and at an entry with no separator after its
// fourth to sixth character: what stands before is written, nothing after.
// An empty entry (a remainder starting with a separator included) is
// refused.
std::optional<Bytes> timeListBytes(const QString& text) {
  constexpr std::size_t kSlotBytes = 48;
  const qsizetype size = text.size();
  Bytes entries;
  for (qsizetype p = 0; p < size && entries.size() < kSlotBytes;) {
    if (isSeparator(text[p])) return std::nullopt;
    if (size - p < 4) break;
    qsizetype length = 0;
    for (qsizetype candidate = 4; candidate <= 6 && !length; ++candidate) {
      if (p + candidate >= size || isSeparator(text[p + candidate])) length = candidate;
    }
    if (!length) break;
    const auto entry = timeEntry(QStringView(text).mid(p, length));
    if (!entry) return std::nullopt;
    entries.insert(entries.end(), entry->begin(), entry->end());
    p += length + 1;
  }
  return entries;
}

}  // namespace

bool timeListWithinLimit(const QString& text) { return timeListBytes(text).has_value(); }

bool encodeTimeList(Bytes& buffer, int at, const QString& text) {
  const std::optional<Bytes> entries = timeListBytes(text);
  return entries && writeAt(buffer, at, *entries);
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
