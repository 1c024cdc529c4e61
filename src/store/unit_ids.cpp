#include "store/unit_ids.h"

#include "protocol/gbk.h"
#include "store/file_names.h"

#include <QSet>

#include <algorithm>

namespace rtu {
namespace {

bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// A history longer than this is read only up to here.
constexpr qint64 kMaxHistoryBytes = 8 * 1024 * 1024;

// The history file's text. A line that does not decode, or holds a NUL byte
// with no line end after it, is left out with its line end; the other lines
// stand as they are.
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
    const bool ended = next > end;
    const auto decoded = !ended && line.contains('\0') ? std::nullopt : fromGb18030(line.toStdString());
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
  // line, whether or not it could be written; it is not read back. One that
  // cannot be looked up (an unlistable folder) or read lists nothing, is not
  // written over, and is not rewritten while the program runs.
  QByteArray bytes;
  historyRead_ = false;
  switch (store_.presence(kUnitIdHistoryFile)) {
    case FieldStore::Presence::Present: {
      bool failed = false;
      bytes = store_.readBytes(kUnitIdHistoryFile, kMaxHistoryBytes, &failed).value_or(QByteArray());
      historyRead_ = !failed;
      break;
    }
    case FieldStore::Presence::Absent:
      store_.writeLine(kUnitIdHistoryFile, QString());
      bytes = "\r\n";
      historyRead_ = true;
      break;
    case FieldStore::Presence::Unknown:
    case FieldStore::Presence::Unreachable:
      break;
  }
  QStringList added = parseDeviceIdHistory(historyText(bytes));
  const qsizetype room = kMaxUnitIdHistory - entries_.size();
  if (added.size() > room) added = added.mid(0, std::max<qsizetype>(room, 0));
  entries_ += added;
  return added;
}

QString UnitIdHistory::loadUnitId() const {
  switch (store_.presence(kUnitIdFile)) {
    case FieldStore::Presence::Present:
      return store_.readFirstLine(kUnitIdFile).value_or(QString());
    case FieldStore::Presence::Absent:
      store_.writeLine(kUnitIdFile, QString());
      break;
    case FieldStore::Presence::Unknown:
    case FieldStore::Presence::Unreachable:
      break;
  }
  return QString();
}

bool UnitIdHistory::remember(const QString& unitId, RememberForm form) {
  if (form == RememberForm::None) return false;
  store_.writeLine(kUnitIdFile, unitId);
  if (form == RememberForm::FirstStepOnly) return false;
  if (entries_.contains(unitId) || entries_.size() >= kMaxUnitIdHistory) return false;
  entries_ << unitId;
  // A history that was not read holds entries the list lacks: it stays.
  if (historyRead_) store_.writeLines(kUnitIdHistoryFile, entries_);
  return true;
}

void UnitIdHistory::prepareReload() {
  if (store_.exists(kUnitIdHistoryFile)) entries_.clear();
}

QStringList UnitIdHistory::forgetAll() {
  QStringList stayed;
  for (const QString& file : {kUnitIdHistoryFile, kUnitIdFile}) {
    const FieldStore::Removal removal = store_.remove(file);
    if (removal == FieldStore::Removal::Stays || removal == FieldStore::Removal::FolderStays) stayed << file;
  }
  entries_.clear();
  // The list is empty by the user's wish: what it gains may replace the file.
  historyRead_ = true;
  return stayed;
}

StoreRemovals deleteAllStoredFiles(const FieldStore& store, UnitIdHistory& history, const QStringList& ownNames) {
  StoreRemovals removals;
  QByteArrayList failedFiles, failedFolders;
  // An entry that stays, by what it is; one that the system says is not
  // there (gone meanwhile, or never there) is passed over. Every other
  // failure counts as not deleted and is named.
  const auto remove = [&](const QByteArray& name) {
    switch (store.removeEntry(name)) {
      case FieldStore::Removal::Removed:
        ++removals.deleted;
        break;
      case FieldStore::Removal::NoEntry:
        break;
      case FieldStore::Removal::Stays:
        failedFiles << name;
        break;
      case FieldStore::Removal::FolderStays:
        failedFolders << name;
        break;
    }
  };
  if (const std::optional<QByteArrayList> listed = store.entries()) {
    for (const QByteArray& name : *listed)
      if (name.size() >= 4 && FieldStore::sameName(name.right(4), QByteArray(".cck"))) remove(name);
  } else {
    removals.folderUnread = true;
    QSet<QByteArray> tried;
    for (const QString& own : ownNames) {
      const QByteArray name = nativeName(own);
      if (tried.contains(name)) continue;
      tried.insert(name);
      remove(name);
    }
  }
  std::sort(failedFiles.begin(), failedFiles.end());
  std::sort(failedFolders.begin(), failedFolders.end());
  // The files that stay which the reload reads for the program's own names,
  // found as its load finds them.
  const QSet<QByteArray> readByTheProgram = failedFiles.isEmpty() ? QSet<QByteArray>() : store.namesRead(ownNames);
  for (const QByteArray& name : failedFiles) {
    removals.failedFiles << displayName(name);
    if (!readByTheProgram.contains(name))
      removals.foreignFiles << displayName(name);
    else if (!store.readable(name))
      removals.unreadableFiles << displayName(name);
  }
  for (const QByteArray& name : failedFolders) removals.failedFolders << displayName(name);
  history.prepareReload();
  return removals;
}

}  // namespace rtu
