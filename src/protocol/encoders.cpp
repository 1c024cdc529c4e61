#include "protocol/encoders.h"

#include <algorithm>
#include <array>
#include <optional>

namespace rtu {

namespace {

int hexValue(QChar ch) {
  const char16_t u = ch.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

bool isColon(QChar ch) { return ch == u':' || ch == u'：'; }
bool isSeparator(QChar ch) { return ch == u',' || ch == u'，'; }

// Two digit places read as one hexadecimal number; a place past the end of
// the text (a null QChar) counts as nothing.
std::optional<std::uint8_t> hexNumber(QChar high, QChar low) {
  int value = 0;
  for (QChar ch : {high, low}) {
    if (ch.isNull()) continue;
    const int v = hexValue(ch);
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

bool encodePackedNumber16(Bytes& buffer, int at, const QString& text) {
  const QString cells = text.left(32);
  std::uint8_t typeCode = 0xFF;
  int digitsFrom = 0;
  int maxDigits = 0;
  if (!cells.isEmpty()) {
    const bool qq = cells.size() >= 3 && (cells.startsWith(QLatin1String("QQ")) || cells.startsWith(QLatin1String("qq"))) &&
                    isColon(cells[2]);
    if (cells.startsWith(QLatin1String("000"))) {
      typeCode = 0x00, digitsFrom = 3, maxDigits = 29;
    } else if (qq) {
      typeCode = 0xCC, digitsFrom = 3, maxDigits = 29;
    } else if (cells.startsWith(u'+')) {
      typeCode = 0x91, digitsFrom = 1, maxDigits = 30;
    } else if (cells.startsWith(QLatin1String("*+"))) {
      typeCode = 0x2B, digitsFrom = 2, maxDigits = 29;
    } else if (cells.startsWith(u'*')) {
      typeCode = 0x2A, digitsFrom = 1, maxDigits = 30;
    } else {
      typeCode = 0x81, digitsFrom = 0, maxDigits = 30;
    }
  }
  std::array<std::uint8_t, 16> field;
  field.fill(0xFF);
  field[0] = typeCode;
  const QString digits = cells.mid(digitsFrom, maxDigits);
  for (int i = 0; i < digits.size(); ++i) {
    const int v = hexValue(digits[i]);
    if (v < 0) return false;
    std::uint8_t& b = field[static_cast<std::size_t>(1 + i / 2)];
    b = i % 2 == 0 ? static_cast<std::uint8_t>(v << 4 | 0x0F) : static_cast<std::uint8_t>((b & 0xF0) | v);
  }
  return writeAt(buffer, at, field);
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

}  // namespace rtu
