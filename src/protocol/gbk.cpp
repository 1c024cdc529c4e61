#include "protocol/gbk.h"

#include <QList>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace rtu {

namespace {

// An iconv descriptor for one direction, opened once per thread.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The whole input converted; nullopt on an invalid or incomplete sequence.
  std::optional<std::string> convert(const char* data, std::size_t size) {
    if (!valid()) return std::nullopt;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char* in = const_cast<char*>(data);
    std::size_t inLeft = size;
    while (inLeft > 0) {
      char chunk[512];
      char* outPtr = chunk;
      std::size_t outLeft = sizeof chunk;
      const bool failed = iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1);
      const int error = errno;
      out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
      if (failed && error != E2BIG) return std::nullopt;
    }
    return out;
  }

 private:
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t cd_;
};

enum Direction { ToGbk, FromGbk, ToGb18030, FromGb18030 };

Converter& converter(Direction direction) {
  thread_local Converter converters[] = {
      {"GBK", "UTF-8"}, {"UTF-8", "GBK"}, {"GB18030", "UTF-8"}, {"UTF-8", "GB18030"}};
  return converters[direction];
}

const QChar kReplacement(0xFFFD);

// The characters of the 256 single bytes.
const std::array<QChar, 256>& singleByteChars() {
  static const std::array<QChar, 256> table = [] {
    std::array<QChar, 256> t;
    for (int b = 0; b < 256; ++b) {
      if (b < 0x80) {
        t[b] = QChar(b);
        continue;
      }
      const char byte = static_cast<char>(b);
      const auto utf8 = converter(FromGbk).convert(&byte, 1);
      const QString s = utf8 ? QString::fromStdString(*utf8) : QString();
      t[b] = s.size() == 1 ? s[0] : kReplacement;
    }
    return t;
  }();
  return table;
}

}  // namespace

std::optional<std::string> toGbk(const QString& text) {
  if (!text.isValidUtf16()) return std::nullopt;
  const QByteArray utf8 = text.toUtf8();
  return converter(ToGbk).convert(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

QString fromGbk(const std::string& bytes) {
  QString out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b < 0x80) {
      out += QChar(b);
      ++i;
      continue;
    }
    if (i + 1 >= bytes.size()) {
      out += kReplacement;
      break;
    }
    const auto utf8 = converter(FromGbk).convert(bytes.data() + i, 2);
    const QString pair = utf8 ? QString::fromStdString(*utf8) : QString();
    out += pair.size() == 1 ? pair[0] : kReplacement;
    i += 2;
  }
  return out;
}

QString gbkByteChar(std::uint8_t byte) { return QString(gbkByteQChar(byte)); }

QChar gbkByteQChar(std::uint8_t byte) { return singleByteChars()[byte]; }

std::optional<std::uint8_t> gbkSingleByte(QChar ch) {
  if (ch.unicode() < 0x80) return static_cast<std::uint8_t>(ch.unicode());
  if (ch == kReplacement) return std::nullopt;
  const auto& table = singleByteChars();
  for (int b = 0x80; b < 256; ++b) {
    if (table[b] == ch) return static_cast<std::uint8_t>(b);
  }
  return std::nullopt;
}

QChar ansiSlotChar(std::uint8_t byte) {
  // The one byte from 0x80 up that the code page gives a character alone.
  const QChar own = gbkByteQChar(byte);
  return byte < 0x80 || own == kReplacement ? QChar(byte) : own;
}

std::optional<std::uint8_t> ansiSlotByte(QChar ch) {
  if (const auto own = gbkSingleByte(ch)) return own;
  if (ch.unicode() < 0xFF) return static_cast<std::uint8_t>(ch.unicode());
  return std::nullopt;
}

std::string toGb18030(const QString& text) {
  // Qt writes a lone surrogate as "?", which GB18030 holds like any character.
  const QByteArray utf8 = text.toUtf8();
  Converter& toStore = converter(ToGb18030);
  if (auto whole = toStore.convert(utf8.constData(), static_cast<std::size_t>(utf8.size()))) return *whole;
  // A few private-use characters have no code here: each becomes "?", and
  // the rest of the text stays.
  std::string out;
  for (const char32_t c : text.toUcs4()) {
    const QByteArray one = QString::fromUcs4(&c, 1).toUtf8();
    out += toStore.convert(one.constData(), static_cast<std::size_t>(one.size())).value_or(std::string("?"));
  }
  return out;
}

std::optional<QString> fromGb18030(const std::string& bytes) {
  // A byte below 0x80 is the ASCII character in GB18030; a text of such
  // bytes alone (most stored files, a long unit-ID history) is read as it is.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const auto utf8 = converter(FromGb18030).convert(bytes.data(), bytes.size());
  if (!utf8) return std::nullopt;
  return QString::fromStdString(*utf8);
}

}  // namespace rtu
