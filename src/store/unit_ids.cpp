#include "store/unit_ids.h"

#include "protocol/gbk.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace rtu {
namespace {

bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// A history longer than this is read only up to here.
constexpr qint64 kMaxHistoryBytes = 8 * 1024 * 1024;

// The history file's text. A line that does not decode or holds a NUL byte
// is left out with its line end; the other lines stand as they are.
QString historyText(const QByteArray& bytes) {
  if (!bytes.contains('\0'))
    if (auto all = fromGb18030(bytes.toStdString())) return *all;
  QString text;
  const qsizetype n = bytes.size();
  qsizetype start = 0;
  while (start < n) {
    qsizetype end = start;
    while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    qsizetype next = end;
    if (next < n && bytes[next] == '\r') ++next;
    if (next < n && bytes[next] == '\n' && (next == end || bytes[next - 1] == '\r')) ++next;
    const QByteArray line = bytes.mid(start, end - start);
    const auto decoded = line.contains('\0') ? std::nullopt : fromGb18030(line.toStdString());
    if (decoded) text += *decoded + QString::fromLatin1(bytes.mid(end, next - end));
    start = next;
  }
  return text;
}

}  // namespace

QStringList parseDeviceIdHistory(const QString& text) {
  QStringList out;
  const qsizetype n = text.size();
  qsizetype p = 0;
  while (p < n && out.size() < kMaxUnitIdHistory) {
    QString entry;
    if (text[p] == u'"') {
      // Quoted: up to the closing quote on the same line; what follows it up
      // to the next comma or line end is passed over.
      qsizetype q = p + 1;
      while (q < n && text[q] != u'"' && !isLineEnd(text[q])) ++q;
      entry = text.mid(p + 1, q - p - 1);
      p = q;
      while (p < n && text[p] != u',' && !isLineEnd(text[p])) ++p;
    } else {
      const qsizetype start = p;
      while (p < n && text[p] != u',' && !isLineEnd(text[p])) ++p;
      entry = text.mid(start, p - start);
    }
    out << entry;
    if (p >= n) break;
    if (text[p] == u',') {
      ++p;
      if (p == n && out.size() < kMaxUnitIdHistory) out << QString();  // a comma ends an entry, and so does the end
      continue;
    }
    p += (text[p] == u'\r' && p + 1 < n && text[p + 1] == u'\n') ? 2 : 1;
  }
  return out;
}

UnitIdHistory::UnitIdHistory(FieldStore store) : store_(std::move(store)) {}

QStringList UnitIdHistory::loadHistory() {
  // A missing history is written holding one empty line and reads as that
  // line, whether or not it could be written; it is not read back.
  QByteArray bytes("\r\n");
  if (!store_.exists(kUnitIdHistoryFile))
    store_.writeLine(kUnitIdHistoryFile, QString());
  else
    bytes = store_.readBytes(kUnitIdHistoryFile, kMaxHistoryBytes).value_or(QByteArray());
  QStringList added = parseDeviceIdHistory(historyText(bytes));
  const qsizetype room = kMaxUnitIdHistory - entries_.size();
  if (added.size() > room) added = added.mid(0, std::max<qsizetype>(room, 0));
  entries_ += added;
  return added;
}

QString UnitIdHistory::loadUnitId() const {
  if (!store_.exists(kUnitIdFile)) {
    store_.writeLine(kUnitIdFile, QString());
    return QString();
  }
  return store_.readFirstLine(kUnitIdFile).value_or(QString());
}

bool UnitIdHistory::remember(const QString& unitId, RememberForm form) {
  if (form == RememberForm::None) return false;
  store_.writeLine(kUnitIdFile, unitId);
  if (form == RememberForm::FirstStepOnly) return false;
  if (entries_.contains(unitId) || entries_.size() >= kMaxUnitIdHistory) return false;
  entries_ << unitId;
  store_.writeLines(kUnitIdHistoryFile, entries_);
  return true;
}

void UnitIdHistory::prepareReload() {
  if (store_.exists(kUnitIdHistoryFile)) entries_.clear();
}

void UnitIdHistory::forgetAll() {
  store_.remove(kUnitIdHistoryFile);
  store_.remove(kUnitIdFile);
  entries_.clear();
}

StoreRemovals deleteAllStoredFiles(const FieldStore& store, UnitIdHistory& history) {
  namespace fs = std::filesystem;
  StoreRemovals removals;
  const fs::path folder(QFile::encodeName(store.folder()).toStdString());
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    std::error_code statusError;
    removals.folderUnread = fs::is_directory(fs::status(folder, statusError));
  } else {
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      const QString name = QFile::decodeName(QByteArray::fromStdString(it->path().filename().native()));
      if (name.size() < 4 || !FieldStore::sameName(name.right(4), QStringLiteral(".cck"))) continue;
      if (store.removeEntry(name)) continue;
      std::error_code statusError;
      // symlink_status: a link is an entry of its own, whatever it points to.
      const fs::file_type type = it->symlink_status(statusError).type();
      if (type == fs::file_type::not_found) continue;  // gone meanwhile
      (type == fs::file_type::directory ? removals.failedFolders : removals.failedFiles) << name;
    }
    removals.folderUnread = bool(ec);
  }
  removals.failedFiles.sort();
  removals.failedFolders.sort();
  history.prepareReload();
  return removals;
}

}  // namespace rtu
