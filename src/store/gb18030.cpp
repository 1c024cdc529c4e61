#include "store/gb18030.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace rtu::gb18030 {
namespace {

// One iconv descriptor per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `in`; on a byte sequence it cannot convert, calls
  // onBad(out) and skips `skipBad` input bytes (skipBad 0: give up).
  template <typename OnBad>
  bool run(const QByteArray& in, QByteArray& out, int skipBad, OnBad onBad) {
    if (!ok()) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.clear();
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    char buffer[4096];
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<qsizetype>(dst - buffer));
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ, or EINVAL for a sequence cut off at the end.
      if (skipBad == 0) return false;
      onBad(out);
      size_t skip = std::min(srcLeft, static_cast<size_t>(skipBad));
      src += skip;
      srcLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, static_cast<qsizetype>(dst - buffer));
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& toStore() {
  thread_local Converter c("GB18030", "UTF-8");
  return c;
}

Converter& fromStore() {
  thread_local Converter c("UTF-8", "GB18030");
  return c;
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
int utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

QByteArray encode(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  Converter& c = toStore();
  QByteArray out;
  if (c.run(utf8, out, 0, [](QByteArray&) {})) return out;
  // Some character has no code: convert character by character, '?' for it.
  out.clear();
  QByteArray part;
  for (qsizetype i = 0; i < utf8.size();) {
    const int len = utf8Length(static_cast<unsigned char>(utf8[i]));
    if (c.run(utf8.mid(i, len), part, 0, [](QByteArray&) {}))
      out += part;
    else
      out += '?';
    i += len;
  }
  return out;
}

std::optional<QString> decode(const QByteArray& bytes) {
  QByteArray utf8;
  if (!fromStore().run(bytes, utf8, 0, [](QByteArray&) {})) return std::nullopt;
  return QString::fromUtf8(utf8);
}

QString decodeLenient(const QByteArray& bytes) {
  QByteArray utf8;
  if (!fromStore().run(bytes, utf8, 1, [](QByteArray& out) { out.append("\xEF\xBF\xBD"); }))
    return QString::fromLatin1(bytes);
  return QString::fromUtf8(utf8);
}

}  // namespace rtu::gb18030
