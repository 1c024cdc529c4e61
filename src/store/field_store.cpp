#include "store/field_store.h"

#include "protocol/gbk.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtu {
namespace {

const QByteArray kCrLf("\r\n");

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// Whether the path names an entry of any kind, a dangling link included.
bool entryExists(const QString& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(fsPath(path), ec));
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString withoutBlanks(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.mid(b, e - b);
}

// The text of `bytes` when it is a usable line: no NUL, valid GB18030.
std::optional<QString> decodeLine(const QByteArray& bytes) {
  if (bytes.contains('\0')) return std::nullopt;
  return fromGb18030(bytes.toStdString());
}

QByteArray encodeLines(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += QByteArray::fromStdString(toGb18030(line)) + kCrLf;
  return bytes;
}

// Closes a file descriptor however a function is left.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes it now; false when the close reports an error.
  bool close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// At most `maxBytes` of a regular file (through a link); nullopt for anything
// else: never a folder, a pipe or a device. Memory is taken for what the
// file holds, never for the limit.
std::optional<QByteArray> readPrefix(const QString& path, qint64 maxBytes) {
  const QByteArray native = QFile::encodeName(path);
  struct stat st;
  if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // Non-blocking, should the entry have become a pipe meanwhile.
  FileDescriptor file(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  QByteArray bytes(static_cast<qsizetype>(std::clamp<qint64>(st.st_size, 0, maxBytes)), Qt::Uninitialized);
  qsizetype got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + got, static_cast<size_t>(bytes.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;  // shorter than it was a moment ago
    got += n;
  }
  bytes.truncate(got);
  return bytes;
}

std::optional<QString> firstLineAt(const QString& path) {
  const auto bytes = readPrefix(path, FieldStore::kMaxLineBytes + 1);
  if (!bytes || bytes->isEmpty()) return std::nullopt;
  const qsizetype cr = bytes->indexOf('\r');
  if (cr >= 0) return decodeLine(bytes->left(cr));
  if (bytes->size() > FieldStore::kMaxLineBytes) return std::nullopt;
  return decodeLine(*bytes);
}

std::optional<QString> wholeAt(const QString& path) {
  auto bytes = readPrefix(path, FieldStore::kMaxWholeBytes + 1);
  if (!bytes || bytes->isEmpty() || bytes->size() > FieldStore::kMaxWholeBytes) return std::nullopt;
  if (bytes->endsWith(kCrLf)) bytes->chop(2);
  return decodeLine(*bytes);
}

// The names of every entry of the folder, in no particular order.
QStringList folderEntries(const QString& folder) {
  QStringList names;
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    names << QFile::decodeName(name);
  }
  ::closedir(dir);
  return names;
}

// The name the store gives a temporary file: ".rtuset-" and six letters or digits.
const QLatin1StringView kTemporaryPrefix(".rtuset-");
constexpr int kTemporaryRandomChars = 6;

bool isTemporaryChar(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

QByteArray temporaryName() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 random{std::random_device{}()};
  QByteArray name(kTemporaryPrefix.data(), kTemporaryPrefix.size());
  for (int i = 0; i < kTemporaryRandomChars; ++i) name += kChars[random() % (sizeof kChars - 1)];
  return name;
}

// The process's file-creation mask, read once.
mode_t creationMask() {
  static const mode_t mask = [] {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }();
  return mask;
}

bool writeAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

QString folded(const QString& name) {
  QString out = name;
  for (QChar& c : out)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + ('a' - 'A'));
  return out;
}

}  // namespace

// The folder's entries by name without regard to ASCII letter case, listed
// once; a table's load and save keep it up to date with the files they make.
// Of several spellings of one name the first in code order stands for it.
class FieldStore::Names {
 public:
  explicit Names(const QString& folder) {
    for (const QString& name : folderEntries(folder)) add(name);
  }
  std::optional<QString> find(const QString& fileName) const {
    if (exact_.contains(fileName)) return fileName;
    auto it = byFolded_.constFind(folded(fileName));
    if (it == byFolded_.constEnd()) return std::nullopt;
    return *it;
  }
  void add(const QString& name) {
    exact_.insert(name);
    QString& first = byFolded_[folded(name)];
    if (first.isNull() || name < first) first = name;
  }

 private:
  QSet<QString> exact_;
  QHash<QString, QString> byFolded_;
};

bool FieldStore::sameName(const QString& a, const QString& b) { return a.size() == b.size() && folded(a) == folded(b); }

FieldStore::FieldStore(QString folder)
    : folder_(std::move(folder)),
      writes_(std::make_shared<StoreWrites>()),
      // remove(): unlink(), or rmdir() for a folder; neither follows a link.
      removeFile_(std::make_shared<RemoveFile>(
          [](const QString& path) { return std::remove(QFile::encodeName(path).constData()) == 0; })) {}

void FieldStore::setRemoveFile(RemoveFile removeFile) { *removeFile_ = std::move(removeFile); }

StoreWrites FieldStore::takeWrites() const { return std::exchange(*writes_, StoreWrites()); }

QString FieldStore::defaultFolder() {
  QString root = qEnvironmentVariable("RTU_SET_ROOT");
  if (root.isEmpty() || !QDir::isAbsolutePath(root)) root = QDir::homePath();
  return QDir(root).filePath(QStringLiteral("RTU SET"));
}

bool FieldStore::ensureFolder() const {
  if (entryExists(folder_)) {
    struct stat st;
    return ::stat(QFile::encodeName(folder_).constData(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  return QDir().mkpath(folder_);
}

std::optional<QString> FieldStore::existingName(const QString& fileName) const {
  if (fileName.isEmpty()) return std::nullopt;
  if (entryExists(QDir(folder_).filePath(fileName))) return fileName;
  std::optional<QString> first;
  for (const QString& name : folderEntries(folder_))
    if (sameName(name, fileName) && (!first || name < *first)) first = name;
  return first;
}

bool FieldStore::isTemporaryName(const QString& name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryRandomChars || !name.startsWith(kTemporaryPrefix)) return false;
  return std::all_of(name.begin() + kTemporaryPrefix.size(), name.end(), isTemporaryChar);
}

int FieldStore::removeTemporaryFiles() const {
  int removed = 0;
  for (const QString& name : folderEntries(folder_)) {
    if (!isTemporaryName(name)) continue;
    const QString path = QDir(folder_).filePath(name);
    struct stat st;
    // lstat: a link of that name is an entry of its own, never followed.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && (*removeFile_)(path)) ++removed;
  }
  return removed;
}

QString FieldStore::pathOf(const QString& fileName) const {
  return QDir(folder_).filePath(existingName(fileName).value_or(fileName));
}

bool FieldStore::exists(const QString& fileName) const { return existingName(fileName).has_value(); }

bool FieldStore::remove(const QString& fileName) const {
  const auto name = existingName(fileName);
  if (!name) return false;
  const QString path = QDir(folder_).filePath(*name);
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(fsPath(path), ec)) || ec) return false;
  return (*removeFile_)(path);
}

bool FieldStore::removeEntry(const QString& name) const {
  if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..") return false;
  return (*removeFile_)(QDir(folder_).filePath(name));
}

std::optional<QByteArray> FieldStore::readBytes(const QString& fileName, qint64 maxBytes) const {
  const auto name = existingName(fileName);
  if (!name) return std::nullopt;
  return readPrefix(QDir(folder_).filePath(*name), maxBytes);
}

std::optional<QString> FieldStore::readFirstLine(const QString& fileName) const {
  const auto name = existingName(fileName);
  return name ? firstLineAt(QDir(folder_).filePath(*name)) : std::nullopt;
}

std::optional<QString> FieldStore::readWhole(const QString& fileName) const {
  const auto name = existingName(fileName);
  return name ? wholeAt(QDir(folder_).filePath(*name)) : std::nullopt;
}

bool FieldStore::writeBytes(const QString& fileName, const QByteArray& bytes) const {
  if (fileName.isEmpty()) return false;
  return writeAt(existingName(fileName).value_or(fileName), bytes);
}

bool FieldStore::writeLines(const QString& fileName, const QStringList& lines) const {
  return writeBytes(fileName, encodeLines(lines));
}

bool FieldStore::writeAt(const QString& name, const QByteArray& bytes) const {
  const bool written = replaceEntry(name, bytes);
  if (written) {
    ++writes_->written;
  } else {
    ++writes_->failed;
    writes_->failedFiles << name;
  }
  return written;
}

bool FieldStore::replaceEntry(const QString& name, const QByteArray& bytes) const {
  const QByteArray folder = QFile::encodeName(folder_);
  const QByteArray target = folder + '/' + QFile::encodeName(name);
  // The entry itself, never what a link points to: a folder stays, a regular
  // file passes its permissions on, anything else is simply replaced.
  mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
  struct stat old;
  if (::lstat(target.constData(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) return false;
    if (S_ISREG(old.st_mode)) mode = old.st_mode & 0777;
  }
  // Written whole beside the old entry, then renamed over it: a crash leaves
  // the old file or the new one, never a cut one; a failure leaves the old.
  QByteArray temporary;
  int fd = -1;
  bool folderMade = false;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temporary = folder + '/' + temporaryName();
    fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno == EEXIST || errno == EINTR) continue;
    if (errno != ENOENT || folderMade || !QDir().mkpath(folder_)) return false;
    folderMade = true;  // the folder had gone: made again
  }
  if (fd < 0) return false;
  FileDescriptor file(fd);
  bool ok = writeAll(file.get(), bytes);
  if (ok && (mode & creationMask()) != 0) ok = ::fchmod(file.get(), mode) == 0;
  ok = file.close() && ok;
  if (ok && ::rename(temporary.constData(), target.constData()) == 0) return true;
  ::unlink(temporary.constData());
  return false;
}

QString FieldStore::withCrLf(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += QStringLiteral("\r\n");
    } else if (c == u'\n') {
      out += QStringLiteral("\r\n");
    } else {
      out += c;
    }
  }
  return out;
}

QString FieldStore::pageLine(const FieldSpec& field, const FieldModel& model) {
  switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::Combo:
      return model.text(field.control);
    case FieldKind::MultiText:
      return withCrLf(model.text(field.control));
    case FieldKind::Option:
      return model.option(field.control) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Check:
      return QStringLiteral(" %1 ").arg(model.check(field.control));
  }
  return QString();
}

QString FieldStore::defaultLine(const FieldSpec& field) {
  return field.kind == FieldKind::MultiText ? withCrLf(field.defaultValue) : field.defaultValue;
}

std::optional<QString> FieldStore::valueFromLine(FieldKind kind, const QString& line) {
  switch (kind) {
    case FieldKind::Text:
    case FieldKind::Combo:
    case FieldKind::MultiText:
      return line;
    case FieldKind::Option: {
      const QString word = withoutBlanks(line);
      if (sameName(word, QStringLiteral("True"))) return QStringLiteral("True");
      if (sameName(word, QStringLiteral("False"))) return QStringLiteral("False");
      return std::nullopt;
    }
    case FieldKind::Check: {
      bool ok = false;
      const int n = withoutBlanks(line).toInt(&ok, 10);
      if (!ok || (n != 0 && n != 1)) return std::nullopt;
      return QString::number(n);
    }
  }
  return std::nullopt;
}

// The value a file just written with `line` gives back, without reading it.
std::optional<QString> FieldStore::writtenValue(FieldKind kind, const QString& line) {
  QString text = line;
  if (kind != FieldKind::MultiText) text.truncate(text.indexOf(u'\r') < 0 ? text.size() : text.indexOf(u'\r'));
  if (text.contains(QChar(0))) return std::nullopt;
  return valueFromLine(kind, text);
}

std::optional<QString> FieldStore::readValue(const FieldSpec& field, const QString& name) const {
  const QString path = QDir(folder_).filePath(name);
  const auto line = field.kind == FieldKind::MultiText ? wholeAt(path) : firstLineAt(path);
  return line ? valueFromLine(field.kind, *line) : std::nullopt;
}

void FieldStore::loadField(const FieldSpec& field, FieldModel& model, Names& names) const {
  std::optional<QString> value;
  if (const std::optional<QString> name = names.find(field.fileName)) {
    value = readValue(field, *name);
  } else if (const QString line = defaultLine(field); writeAt(field.fileName, encodeLines({line}))) {
    names.add(field.fileName);
    value = writtenValue(field.kind, line);
  }
  if (!value) value = valueFromLine(field.kind, field.defaultValue);
  model.setValue(field.control, value.value_or(field.defaultValue));
}

bool FieldStore::saveField(const FieldSpec& field, const FieldModel& model, Names& names) const {
  const std::optional<QString> name = names.find(field.fileName);
  if (!writeAt(name.value_or(field.fileName), encodeLines({pageLine(field, model)}))) return false;
  if (!name) names.add(field.fileName);
  return true;
}

void FieldStore::loadField(const FieldSpec& field, FieldModel& model) const {
  Names names(folder_);
  loadField(field, model, names);
}

void FieldStore::loadFields(const FieldTable& table, FieldModel& model) const {
  Names names(folder_);
  for (const FieldSpec& field : table) loadField(field, model, names);
}

bool FieldStore::saveField(const FieldSpec& field, const FieldModel& model) const {
  Names names(folder_);
  return saveField(field, model, names);
}

bool FieldStore::saveFields(const FieldTable& table, const FieldModel& model) const {
  Names names(folder_);
  bool all = true;
  for (const FieldSpec& field : table) all = saveField(field, model, names) && all;
  return all;
}

bool FieldStore::savePage(const FieldTable& table, int page, const FieldModel& model) const {
  Names names(folder_);
  bool all = true;
  for (const FieldSpec& field : table)
    if (field.page == page) all = saveField(field, model, names) && all;
  return all;
}

}  // namespace rtu
