#include "store/field_store.h"

#include "protocol/gbk.h"
#include "store/file_names.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtu {
namespace {

const QByteArray kCrLf("\r\n");

// Whether the path names an entry of any kind, a dangling link included.
bool entryExists(const QByteArray& path) {
  struct stat st;
  return ::lstat(path.constData(), &st) == 0;
}

// mkdir -p with the path's own bytes; true when a folder stands there.
bool makePath(const QByteArray& path) {
  struct stat st;
  if (::stat(path.constData(), &st) == 0) return S_ISDIR(st.st_mode);
  for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
    const QByteArray part = slash < 0 ? path : path.left(slash);
    if (!part.endsWith('/') && ::mkdir(part.constData(), 0777) != 0 &&
        (::stat(part.constData(), &st) != 0 || !S_ISDIR(st.st_mode)))
      return false;
    if (slash < 0) return true;
  }
}

// A name counted once, where it was first met.
void addOnce(QStringList& names, const QString& name) {
  if (!names.contains(name)) names << name;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString withoutBlanks(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.mid(b, e - b);
}

// The text of `bytes` when it is a usable line: valid GB18030, and NUL bytes
// only in a line that a line end closes. A line the store wrote always has
// its end, and holds a NUL where its text does (a slot read from a unit); a
// file of NULs without one is what a crash of the file system can leave.
std::optional<QString> decodeLine(const QByteArray& bytes, bool ended) {
  if (!ended && bytes.contains('\0')) return std::nullopt;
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

// Errors of a look at a path that say its entry leads to no file: none of
// that name, a part of the path that is no folder, a loop of links.
bool leadsNowhere(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP; }

// The first line of a file from its first kMaxLineBytes + 1 bytes.
std::optional<QString> firstLineOf(const QByteArray& bytes) {
  if (bytes.isEmpty()) return std::nullopt;
  const qsizetype cr = bytes.indexOf('\r');
  if (cr >= 0) return decodeLine(bytes.left(cr), true);
  if (bytes.size() > FieldStore::kMaxLineBytes) return std::nullopt;
  return decodeLine(bytes, false);
}

// A multi-line box's file, whole, from its first kMaxWholeBytes + 1 bytes.
std::optional<QString> wholeOf(QByteArray bytes) {
  if (bytes.isEmpty() || bytes.size() > FieldStore::kMaxWholeBytes) return std::nullopt;
  const bool ended = bytes.endsWith(kCrLf);
  if (ended) bytes.chop(2);
  return decodeLine(bytes, ended);
}

// What the reader gives back of a file of these bytes: a multi-line box's
// file whole, any other file's first line; nullopt when it gives nothing.
std::optional<QString> readBack(const QByteArray& bytes, FieldKind kind) {
  if (kind == FieldKind::MultiText) return wholeOf(bytes.left(FieldStore::kMaxWholeBytes + 1));
  return firstLineOf(bytes.left(FieldStore::kMaxLineBytes + 1));
}

// Whether the code page gives the text back as it is.
bool encodable(const QString& text) { return fromGb18030(toGb18030(text)) == text; }

// The first character of `text` the code page has no code for: a lone
// surrogate as it stands, a pair as the one character it makes.
std::optional<char32_t> firstUncodable(const QString& text) {
  if (encodable(text)) return std::nullopt;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      if (!encodable(text.mid(i, 2))) return QChar::surrogateToUcs4(c, text.at(i + 1));
      ++i;
    } else if (c.isSurrogate() || !encodable(QString(c))) {
      return c.unicode();
    }
  }
  return std::nullopt;
}

// Why the reader would not give `line` back from its file: a multi-line
// box's file holds any line break and up to kMaxWholeBytes with its final
// CR LF, any other file's line ends at its first CR and holds up to
// kMaxLineBytes.
UnkeptValue whyUnkept(FieldKind kind, const QString& line) {
  const bool whole = kind == FieldKind::MultiText;
  UnkeptValue why;
  why.carriageReturn = !whole && line.contains(u'\r');
  why.uncodable = firstUncodable(line);
  const qint64 limit = whole ? FieldStore::kMaxWholeBytes - 2 : FieldStore::kMaxLineBytes;
  if (static_cast<qint64>(toGb18030(line).size()) > limit) why.limit = limit;
  return why;
}

// The names of every entry of the folder but "." and "..", in no particular
// order; a folder that is not there lists nothing; nullopt when the folder
// cannot be opened or read to its end.
std::optional<QByteArrayList> listFolder(const QByteArray& folder) {
  DIR* dir = ::opendir(folder.constData());
  if (!dir) {
    if (errno == ENOENT || errno == ENOTDIR) return QByteArrayList();
    return std::nullopt;
  }
  QByteArrayList names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) break;
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    names << QByteArray(name);
  }
  const bool complete = errno == 0;
  ::closedir(dir);
  if (!complete) return std::nullopt;
  return names;
}

// The name the store gives a temporary file: ".rtuset-" and six letters or digits.
constexpr char kTemporaryPrefix[] = ".rtuset-";
constexpr qsizetype kTemporaryPrefixLength = sizeof kTemporaryPrefix - 1;
constexpr int kTemporaryRandomChars = 6;

bool isTemporaryChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

QByteArray temporaryName() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 random{std::random_device{}()};
  QByteArray name(kTemporaryPrefix);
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

}  // namespace

// The folder's entries by name without regard to ASCII letter case, listed
// once; a table's load and save keep it up to date with the files they make.
// Of several spellings of one name the first in byte order stands for it.
// Where the folder cannot be listed, a name is looked up as it is spelt.
class FieldStore::Names {
 public:
  explicit Names(const FieldStore& store) : store_(store) {
    const std::optional<QByteArrayList> listed = store.entries();
    listed_ = listed.has_value();
    if (listed)
      for (const QByteArray& name : *listed) add(name);
  }
  Lookup find(const QString& fileName) const {
    const QByteArray name = nativeName(fileName);
    if (!listed_) return {store_.lookAt(name), name};
    if (exact_.contains(name)) return {Presence::Present, name};
    auto it = byFolded_.constFind(foldedName(name));
    if (it == byFolded_.constEnd()) return {Presence::Absent, {}};
    return {Presence::Present, *it};
  }
  void add(const QByteArray& name) {
    exact_.insert(name);
    QByteArray& first = byFolded_[foldedName(name)];
    if (first.isNull() || name < first) first = name;
  }

 private:
  const FieldStore& store_;
  bool listed_ = false;
  QSet<QByteArray> exact_;
  QHash<QByteArray, QByteArray> byFolded_;
};

QSet<QByteArray> FieldStore::namesRead(const QStringList& fileNames) const {
  const Names names(*this);
  QSet<QByteArray> read;
  for (const QString& fileName : fileNames) {
    const Lookup found = names.find(fileName);
    if (found.presence == Presence::Present || found.presence == Presence::Unreachable) read.insert(found.name);
  }
  return read;
}

bool FieldStore::sameName(const QByteArray& a, const QByteArray& b) {
  return a.size() == b.size() && foldedName(a) == foldedName(b);
}

bool FieldStore::sameName(const QString& a, const QString& b) { return sameName(nativeName(a), nativeName(b)); }

FieldStore::FieldStore(const QByteArray& folder)
    : folder_(folder),
      writes_(std::make_shared<StoreWrites>()),
      calls_(std::make_shared<Calls>(Calls{
          removePath,
          listFolder,
          statPath,
          readPath,
      })) {}

FieldStore::FieldStore(const QString& folder) : FieldStore(nativeName(folder)) {}

void FieldStore::setRemoveFile(RemoveFile removeFile) { calls_->remove = std::move(removeFile); }

void FieldStore::setListFolder(ListFolder listFolder) { calls_->list = std::move(listFolder); }

void FieldStore::setStatEntry(StatEntry statEntry) { calls_->stat = std::move(statEntry); }

void FieldStore::setReadFile(ReadFile readFile) { calls_->read = std::move(readFile); }

// remove(): unlink(), or rmdir() for a folder; neither follows a link.
int FieldStore::removePath(const QByteArray& path) { return std::remove(path.constData()) == 0 ? 0 : errno; }

int FieldStore::statPath(const QByteArray& path, mode_t* mode) {
  struct stat st;
  if (::lstat(path.constData(), &st) != 0) return errno;
  if (mode) *mode = st.st_mode;
  return 0;
}

// Non-blocking, should the entry have become a pipe since it was looked at.
FieldStore::FileRead FieldStore::readPath(const QByteArray& path, qint64 maxBytes) {
  const FileRead notFile{std::nullopt, 0, true};
  // A path that leads to no file is a link that leads nowhere (or to
  // itself) where the entry is still there, else no entry at all.
  const auto refused = [&](int error) {
    if (!leadsNowhere(error)) return FileRead{std::nullopt, error};
    return entryExists(path) ? notFile : FileRead{};
  };
  struct stat st;
  if (::stat(path.constData(), &st) != 0) return refused(errno);
  if (!S_ISREG(st.st_mode)) return notFile;
  FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return refused(errno);
  if (::fstat(file.get(), &st) != 0) return {std::nullopt, errno};
  if (!S_ISREG(st.st_mode)) return notFile;
  QByteArray bytes(static_cast<qsizetype>(std::clamp<qint64>(st.st_size, 0, maxBytes)), Qt::Uninitialized);
  qsizetype got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + got, static_cast<size_t>(bytes.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {std::nullopt, errno};
    if (n == 0) break;  // shorter than it was a moment ago
    got += n;
  }
  bytes.truncate(got);
  return {std::move(bytes), 0};
}

StoreWrites FieldStore::takeWrites() const { return std::exchange(*writes_, StoreWrites()); }

StoreWrites FieldStore::writesOf(const std::function<void()>& work) const {
  takeWrites();
  work();
  return takeWrites();
}

QByteArray FieldStore::defaultFolder() {
  QByteArray root = qgetenv("RTU_SET_ROOT");
  if (!root.startsWith('/')) root = qgetenv("HOME");
  if (!root.startsWith('/')) root = "/";
  return joinedPath(root, "RTU SET");
}

QString FieldStore::folder() const { return displayName(folder_); }

bool FieldStore::ensureFolder() const {
  if (entryExists(folder_)) {
    struct stat st;
    return ::stat(folder_.constData(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  return makePath(folder_);
}

QByteArray FieldStore::pathOf(const QByteArray& name) const { return joinedPath(folder_, name); }

std::optional<QByteArrayList> FieldStore::entries() const {
  std::optional<QByteArrayList> names = calls_->list ? calls_->list(folder_) : std::nullopt;
  if (!names) writes_->folderUnlisted = true;
  return names;
}

FieldStore::Presence FieldStore::lookAt(const QByteArray& name) const {
  const int error = calls_->stat(pathOf(name), nullptr);
  if (error == 0) return Presence::Present;
  if (error == ENOENT || error == ENOTDIR) return Presence::Unknown;
  // A look at an entry asks nothing of the entry itself: a refusal is the
  // folder's, which cannot be searched.
  if (error == EACCES) writes_->folderUnsearchable = true;
  return Presence::Unreachable;
}

FieldStore::Lookup FieldStore::lookup(const QString& fileName) const {
  if (fileName.isEmpty()) return {Presence::Absent, {}};
  // The exact spelling first, without listing the folder.
  const QByteArray name = nativeName(fileName);
  if (calls_->stat(pathOf(name), nullptr) == 0) return {Presence::Present, name};
  return Names(*this).find(fileName);
}

std::optional<QByteArray> FieldStore::existingName(const QString& fileName) const {
  Lookup found = lookup(fileName);
  if (found.presence != Presence::Present) return std::nullopt;
  return std::move(found.name);
}

FieldStore::Presence FieldStore::presence(const QString& fileName) const {
  const Presence p = lookup(fileName).presence;
  if (p == Presence::Unknown) writes_->unfound << fileName;
  if (p == Presence::Unreachable) countUnreadable(fileName);
  return p;
}

void FieldStore::countUnreadable(const QString& fileName) const { addOnce(writes_->unreadable, fileName); }

bool FieldStore::exists(const QString& fileName) const { return existingName(fileName).has_value(); }

bool FieldStore::isTemporaryName(const QByteArray& name) {
  if (name.size() != kTemporaryPrefixLength + kTemporaryRandomChars || !name.startsWith(kTemporaryPrefix)) return false;
  return std::all_of(name.begin() + kTemporaryPrefixLength, name.end(), isTemporaryChar);
}

bool FieldStore::isTemporaryName(const QString& name) { return isTemporaryName(nativeName(name)); }

int FieldStore::removeTemporaryFiles() const {
  int removed = 0;
  const std::optional<QByteArrayList> listed = entries();
  if (!listed) return 0;
  for (const QByteArray& name : *listed) {
    if (!isTemporaryName(name)) continue;
    const QByteArray path = pathOf(name);
    mode_t mode = 0;
    // Not followed: a link of that name is an entry of its own.
    if (calls_->stat(path, &mode) == 0 && S_ISREG(mode) && calls_->remove(path) == 0) ++removed;
  }
  return removed;
}

FieldStore::Removal FieldStore::remove(const QString& fileName) const {
  const Lookup found = lookup(fileName);
  switch (found.presence) {
    case Presence::Present:
      break;
    case Presence::Absent:
      return Removal::NoEntry;
    case Presence::Unknown:
    case Presence::Unreachable:
      // Not to be found under another spelling: its own is tried.
      return removeEntry(nativeName(fileName));
  }
  mode_t mode = 0;
  const int error = calls_->stat(pathOf(found.name), &mode);
  if (error == ENOENT) return Removal::NoEntry;
  if (error == 0 && S_ISDIR(mode)) return Removal::FolderStays;
  return removeEntry(found.name);
}

FieldStore::Removal FieldStore::removeEntry(const QByteArray& name) const {
  if (name.isEmpty() || name.contains('/') || name.contains('\0') || name == "." || name == "..")
    return Removal::NoEntry;
  const QByteArray path = pathOf(name);
  const int error = calls_->remove(path);
  if (error == 0) return Removal::Removed;
  if (error == ENOENT) return Removal::NoEntry;
  mode_t mode = 0;
  return calls_->stat(path, &mode) == 0 && S_ISDIR(mode) ? Removal::FolderStays : Removal::Stays;
}

bool FieldStore::readable(const QByteArray& name) const {
  const FileRead read = calls_->read(pathOf(name), 0);
  return read.error == 0 && !read.notFile;
}

std::optional<QByteArray> FieldStore::readFound(const Lookup& found, const QString& fileName, qint64 maxBytes,
                                                bool* failed) const {
  const auto refused = [&](QStringList& counted) {
    addOnce(counted, fileName);
    if (failed) *failed = true;
    return std::nullopt;
  };
  if (found.presence == Presence::Unreachable) return refused(writes_->unreadable);
  if (found.presence != Presence::Present) return std::nullopt;
  FileRead read = calls_->read(pathOf(found.name), maxBytes);
  if (read.error != 0) return refused(writes_->unreadable);
  if (read.notFile) return refused(writes_->notFiles);
  return std::move(read.bytes);
}

std::optional<QString> FieldStore::readLineAt(const Lookup& found, const QString& fileName, bool whole,
                                              bool* failed) const {
  const auto bytes = readFound(found, fileName, whole ? kMaxWholeBytes + 1 : kMaxLineBytes + 1, failed);
  if (!bytes) return std::nullopt;
  return whole ? wholeOf(*bytes) : firstLineOf(*bytes);
}

std::optional<QByteArray> FieldStore::readBytes(const QString& fileName, qint64 maxBytes, bool* failed) const {
  return readFound(lookup(fileName), fileName, maxBytes, failed);
}

std::optional<QString> FieldStore::readFirstLine(const QString& fileName, bool* failed) const {
  return readLineAt(lookup(fileName), fileName, false, failed);
}

std::optional<QString> FieldStore::readWhole(const QString& fileName, bool* failed) const {
  return readLineAt(lookup(fileName), fileName, true, failed);
}

bool FieldStore::writeBytes(const QString& fileName, const QByteArray& bytes) const {
  if (fileName.isEmpty()) return false;
  return writeAt(existingName(fileName).value_or(nativeName(fileName)), bytes);
}

bool FieldStore::writeLines(const QString& fileName, const QStringList& lines) const {
  if (fileName.isEmpty()) return false;
  const QByteArray name = existingName(fileName).value_or(nativeName(fileName));
  // Each line as the reader splits the file: no line break within it, and
  // every character back as it went.
  for (const QString& line : lines) {
    UnkeptValue why;
    why.lineBreak = line.contains(u'\r') || line.contains(u'\n');
    why.uncodable = firstUncodable(line);
    if (why.lineBreak || why.uncodable) {
      countUnkept(name, std::move(why));
      return false;
    }
  }
  return writeAt(name, encodeLines(lines));
}

bool FieldStore::writeLine(const QString& fileName, const QString& line) const {
  if (fileName.isEmpty()) return false;
  return writeFieldFile(existingName(fileName).value_or(nativeName(fileName)), FieldKind::Text, line).has_value();
}

std::optional<QString> FieldStore::writeFieldFile(const QByteArray& name, FieldKind kind, const QString& line,
                                                  const QString& control) const {
  const QByteArray bytes = encodeLines({line});
  // Compared as the field's load takes the line (a check box's blanks
  // trimmed, an option's word), which its own design may change.
  const std::optional<QString> back = readBack(bytes, kind);
  const std::optional<QString> value = valueFromLine(kind, line);
  if (!back || !value || valueFromLine(kind, *back) != value) {
    UnkeptValue why = whyUnkept(kind, line);
    why.control = control;
    countUnkept(name, std::move(why));
    return std::nullopt;
  }
  if (!writeAt(name, bytes)) return std::nullopt;
  return back;
}

void FieldStore::countUnkept(const QByteArray& name, UnkeptValue why) const {
  countFailed(name);
  why.file = displayName(name);
  writes_->unkept << std::move(why);
}

void FieldStore::countFailed(const QByteArray& name) const {
  ++writes_->failed;
  writes_->failedFiles << displayName(name);
}

bool FieldStore::writeAt(const QByteArray& name, const QByteArray& bytes) const {
  bool folder = false;
  const bool written = replaceEntry(name, bytes, folder);
  if (written) {
    ++writes_->written;
  } else {
    countFailed(name);
    // The next load meets the same folder: its field shows the default.
    if (folder) writes_->notFiles << displayName(name);
  }
  return written;
}

bool FieldStore::replaceEntry(const QByteArray& name, const QByteArray& bytes, bool& folder) const {
  const QByteArray target = pathOf(name);
  // The entry itself, never what a link points to: a folder stays, a regular
  // file passes its permissions on, anything else is simply replaced.
  mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
  struct stat old;
  if (::lstat(target.constData(), &old) == 0) {
    folder = S_ISDIR(old.st_mode);
    if (folder) return false;
    if (S_ISREG(old.st_mode)) mode = (old.st_mode & 0777) | S_IRUSR | S_IWUSR;
  }
  // Written whole beside the old entry, then renamed over it: a crash leaves
  // the old file or the new one, never a cut one; a failure leaves the old.
  QByteArray temporary;
  int fd = -1;
  bool folderMade = false;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temporary = pathOf(temporaryName());
    fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno == EEXIST || errno == EINTR) continue;
    if (errno != ENOENT || folderMade || !makePath(folder_)) return false;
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

void FieldStore::loadField(const FieldSpec& field, FieldModel& model, Names& names) const {
  std::optional<QString> value;
  const Lookup found = names.find(field.fileName);
  switch (found.presence) {
    case Presence::Present:
    case Presence::Unreachable:
      if (const auto line = readLineAt(found, field.fileName, field.kind == FieldKind::MultiText, nullptr))
        value = valueFromLine(field.kind, *line);
      break;
    case Presence::Absent:
      // Not read back: the value is the default's, as its file gives it.
      if (const QByteArray name = nativeName(field.fileName);
          const auto line = writeFieldFile(name, field.kind, defaultLine(field), field.control)) {
        names.add(name);
        value = valueFromLine(field.kind, *line);
      }
      break;
    case Presence::Unknown:
      writes_->unfound << field.fileName;
      break;
  }
  if (!value) value = valueFromLine(field.kind, field.defaultValue);
  model.setValue(field.control, value.value_or(field.defaultValue));
}

bool FieldStore::saveField(const FieldSpec& field, const FieldModel& model, Names& names) const {
  const Lookup found = names.find(field.fileName);
  const bool present = found.presence == Presence::Present;
  const QByteArray name = present ? found.name : nativeName(field.fileName);
  if (!writeFieldFile(name, field.kind, pageLine(field, model), field.control)) return false;
  if (!present) names.add(name);
  return true;
}

void FieldStore::loadField(const FieldSpec& field, FieldModel& model) const {
  Names names(*this);
  loadField(field, model, names);
}

void FieldStore::loadFields(const FieldTable& table, FieldModel& model) const {
  Names names(*this);
  for (const FieldSpec& field : table) loadField(field, model, names);
}

bool FieldStore::saveField(const FieldSpec& field, const FieldModel& model) const {
  Names names(*this);
  return saveField(field, model, names);
}

bool FieldStore::saveFields(const FieldTable& table, const FieldModel& model) const {
  Names names(*this);
  bool all = true;
  for (const FieldSpec& field : table) all = saveField(field, model, names) && all;
  return all;
}

bool FieldStore::savePage(const FieldTable& table, int page, const FieldModel& model) const {
  Names names(*this);
  bool all = true;
  for (const FieldSpec& field : table)
    if (field.page == page) all = saveField(field, model, names) && all;
  return all;
}

}  // namespace rtu
