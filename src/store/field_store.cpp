#include "store/field_store.h"

#include "protocol/gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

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

// At most `maxBytes` of a regular file (through a link); nullopt for anything
// else: never a folder, a pipe or a device.
std::optional<QByteArray> readPrefix(const QString& path, qint64 maxBytes) {
  if (!QFileInfo(path).isFile()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.read(maxBytes);
  if (file.error() != QFileDevice::NoError) return std::nullopt;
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

QStringList folderEntries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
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
    const QString key = folded(name);
    if (!byFolded_.contains(key)) byFolded_.insert(key, name);
  }

 private:
  QSet<QString> exact_;
  QHash<QString, QString> byFolded_;
};

bool FieldStore::sameName(const QString& a, const QString& b) { return a.size() == b.size() && folded(a) == folded(b); }

FieldStore::FieldStore(QString folder) : folder_(std::move(folder)) {}

QString FieldStore::defaultFolder() {
  QString root = qEnvironmentVariable("RTU_SET_ROOT");
  if (root.isEmpty() || !QDir::isAbsolutePath(root)) root = QDir::homePath();
  return QDir(root).filePath(QStringLiteral("RTU SET"));
}

bool FieldStore::ensureFolder() const {
  if (entryExists(folder_)) return QFileInfo(folder_).isDir();
  return QDir().mkpath(folder_);
}

std::optional<QString> FieldStore::existingName(const QString& fileName) const {
  if (fileName.isEmpty()) return std::nullopt;
  if (entryExists(QDir(folder_).filePath(fileName))) return fileName;
  for (const QString& name : folderEntries(folder_))
    if (sameName(name, fileName)) return name;
  return std::nullopt;
}

QString FieldStore::pathOf(const QString& fileName) const {
  return QDir(folder_).filePath(existingName(fileName).value_or(fileName));
}

bool FieldStore::exists(const QString& fileName) const { return existingName(fileName).has_value(); }

bool FieldStore::remove(const QString& fileName) const {
  const auto name = existingName(fileName);
  if (!name) return false;
  const auto path = fsPath(QDir(folder_).filePath(*name));
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec)) || ec) return false;
  return std::filesystem::remove(path, ec) && !ec;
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
  if (!ensureFolder()) return false;
  QString target = QDir(folder_).filePath(name);
  const QFileInfo info(target);
  if (info.isDir()) return false;
  if (info.isSymLink() && !info.canonicalFilePath().isEmpty()) target = info.canonicalFilePath();
  // Written whole beside the old file, then renamed over it: a crash leaves
  // the old file or the new one, never a cut one.
  QTemporaryFile temp(QDir(QFileInfo(target).absolutePath()).filePath(QStringLiteral(".rtuset-XXXXXX")));
  if (!temp.open()) return false;
  if (temp.write(bytes) != bytes.size() || !temp.flush()) return false;
  temp.setPermissions(info.exists() ? QFileInfo(target).permissions()
                                    : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ReadOther);
  temp.close();
  std::error_code ec;
  std::filesystem::rename(fsPath(temp.fileName()), fsPath(target), ec);
  if (ec) return false;  // the temporary file goes with `temp`
  temp.setAutoRemove(false);
  return true;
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

std::optional<QString> FieldStore::readValue(const FieldSpec& field, const QString& name) const {
  const QString path = QDir(folder_).filePath(name);
  const auto line = field.kind == FieldKind::MultiText ? wholeAt(path) : firstLineAt(path);
  return line ? valueFromLine(field.kind, *line) : std::nullopt;
}

void FieldStore::loadField(const FieldSpec& field, FieldModel& model, Names& names) const {
  std::optional<QString> name = names.find(field.fileName);
  if (!name && writeAt(field.fileName, encodeLines({defaultLine(field)}))) {
    names.add(field.fileName);
    name = field.fileName;
  }
  std::optional<QString> value = name ? readValue(field, *name) : std::nullopt;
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
