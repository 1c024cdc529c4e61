/*
 * Turns names between the program's text and the file system's bytes. Names the program spells go
 * out as UTF-8. displayName walks a name's bytes with a strict UTF-8 length check, so each byte
 * that starts no well-formed character, and each ASCII control byte, shows as \xHH. joinedPath and
 * foldedName work on bytes alone, so folding changes only ASCII A to Z and never a byte of a
 * multi-byte character.
 */
#include "store/file_names.h"

namespace rtu {
namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at `i`; 0 when the byte
// there starts none (a stray, overlong, surrogate or out-of-range form).
int utf8Length(const QByteArray& s, qsizetype i) {
  const auto at = [&s](qsizetype k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = at(i);
  const qsizetype left = s.size() - i;
  if (b < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
  if (b >= 0xC2 && b <= 0xDF) return left >= 2 && isContinuation(at(i + 1)) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    if (left < 3 || !isContinuation(at(i + 1)) || !isContinuation(at(i + 2))) return 0;
    if (b == 0xE0 && at(i + 1) < 0xA0) return 0;   // overlong
    if (b == 0xED && at(i + 1) >= 0xA0) return 0;  // a surrogate
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (left < 4 || !isContinuation(at(i + 1)) || !isContinuation(at(i + 2)) || !isContinuation(at(i + 3))) return 0;
    if (b == 0xF0 && at(i + 1) < 0x90) return 0;   // overlong
    if (b == 0xF4 && at(i + 1) >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

QByteArray nativeName(const QString& name) { return name.toUtf8(); }

QString displayName(const QByteArray& name) {
  QString out;
  out.reserve(name.size());
  qsizetype i = 0;
  while (i < name.size()) {
    const auto b = static_cast<unsigned char>(name[i]);
    const int n = utf8Length(name, i);
    // One byte is shown as hex and the walk goes on at the next byte, so "\xC3" followed by "A"
    // shows as \xC3 then A. b < 0x20 can only hold for one-byte characters, because every lead
    // byte of a longer one is 0xC2 or more.
    if (n == 0 || b < 0x20 || b == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += QLatin1String("\\x");
      out += QLatin1Char(kHex[b >> 4]);
      out += QLatin1Char(kHex[b & 0xF]);
      ++i;
      continue;
    }
    out += QString::fromUtf8(name.constData() + i, n);
    i += n;
  }
  return out;
}

QByteArray joinedPath(const QByteArray& folder, const QByteArray& name) {
  if (folder.isEmpty()) return name;
  // "/x" and "/x/" both joined with "f" give "/x/f"; an empty folder gives the name alone.
  return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray foldedName(const QByteArray& name) {
  QByteArray out = name;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return out;
}

}  // namespace rtu
