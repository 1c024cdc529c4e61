#include "store/field_store.h"

#include "protocol/gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

}  // namespace

bool FieldStore::sameName(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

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
  const QStringList names =
      QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names)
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
  const QString path = QDir(folder_).filePath(*name);
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(fsPath(path), ec);
  if (ec || std::filesystem::is_directory(status)) return false;
  return std::filesystem::remove(fsPath(path), ec) && !ec;
}

std::optional<QByteArray> FieldStore::readBytes(const QString& fileName, qint64 maxBytes) const {
  const auto name = existingName(fileName);
  if (!name) return std::nullopt;
  const QString path = QDir(folder_).filePath(*name);
  // Regular files only (through a link): never a folder, a pipe or a device.
  if (!QFileInfo(path).isFile()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.read(maxBytes);
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

bool FieldStore::writeBytes(const QString& fileName, const QByteArray& bytes) const {
  if (fileName.isEmpty() || !ensureFolder()) return false;
  QSaveFile file(pathOf(fileName));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    file.commit();
    return false;
  }
  return file.commit();
}

bool FieldStore::writeLines(const QString& fileName, const QStringList& lines) const {
  QByteArray bytes;
  for (const QString& line : lines) bytes += QByteArray::fromStdString(toGb18030(line)) + kCrLf;
  return writeBytes(fileName, bytes);
}

std::optional<QString> FieldStore::readFirstLine(const QString& fileName) const {
  const auto bytes = readBytes(fileName, kMaxLineBytes + 1);
  if (!bytes || bytes->isEmpty()) return std::nullopt;
  const qsizetype cr = bytes->indexOf('\r');
  if (cr >= 0) return decodeLine(bytes->left(cr));
  if (bytes->size() > kMaxLineBytes) return std::nullopt;
  return decodeLine(*bytes);
}

std::optional<QString> FieldStore::readWhole(const QString& fileName) const {
  auto bytes = readBytes(fileName, kMaxWholeBytes + 1);
  if (!bytes || bytes->isEmpty() || bytes->size() > kMaxWholeBytes) return std::nullopt;
  if (bytes->endsWith(kCrLf)) bytes->chop(2);
  return decodeLine(*bytes);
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
      if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return QStringLiteral("True");
      if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return QStringLiteral("False");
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

void FieldStore::loadField(const FieldSpec& field, FieldModel& model) const {
  if (!exists(field.fileName)) writeLine(field.fileName, defaultLine(field));
  const std::optional<QString> line =
      field.kind == FieldKind::MultiText ? readWhole(field.fileName) : readFirstLine(field.fileName);
  std::optional<QString> value = line ? valueFromLine(field.kind, *line) : std::nullopt;
  if (!value) value = valueFromLine(field.kind, field.defaultValue);
  model.setValue(field.control, value.value_or(field.defaultValue));
}

void FieldStore::loadFields(const FieldTable& table, FieldModel& model) const {
  for (const FieldSpec& field : table) loadField(field, model);
}

bool FieldStore::saveField(const FieldSpec& field, const FieldModel& model) const {
  return writeLine(field.fileName, pageLine(field, model));
}

bool FieldStore::saveFields(const FieldTable& table, const FieldModel& model) const {
  bool all = true;
  for (const FieldSpec& field : table) all = saveField(field, model) && all;
  return all;
}

bool FieldStore::savePage(const FieldTable& table, int page, const FieldModel& model) const {
  bool all = true;
  for (const FieldSpec& field : table)
    if (field.page == page) all = saveField(field, model) && all;
  return all;
}

void applyOptionPairRule(const FieldTable& table, FieldModel& model) {
  for (size_t i = 0; i + 1 < table.size(); ++i) {
    const FieldSpec& first = table[i];
    const FieldSpec& second = table[i + 1];
    if (first.kind != FieldKind::Option || second.kind != FieldKind::Option) continue;
    if (model.option(first.control) && model.option(second.control)) model.setOption(first.control, false);
    ++i;
  }
}

}  // namespace rtu
