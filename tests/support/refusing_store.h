#pragma once

// The refusals a user without the rights meets, injected into a store's
// calls, since root is refused nothing.

#include "store/field_store.h"

#include <QByteArray>
#include <QStringList>

#include <cerrno>
#include <optional>

namespace rtu::test {

// The name of the entry at the end of a path.
inline QString entryName(const QByteArray& path) { return QString::fromUtf8(path.mid(path.lastIndexOf('/') + 1)); }

// The system will not open or read the files of these names (`error`, by
// default EACCES: files of mode 000); everything else as it is.
inline void refuseReading(FieldStore& store, const QStringList& names, int error = EACCES) {
  store.setReadFile([names, error](const QByteArray& path, qint64 maxBytes) {
    if (names.contains(entryName(path))) return FieldStore::FileRead{std::nullopt, error};
    return FieldStore::readPath(path, maxBytes);
  });
}

// The folder cannot be searched: every look at, read and deletion of an
// entry in it is refused with EACCES, as in a folder without the execute
// permission (mode 0600, which lists); `listable` false: nor can it be
// listed (mode 0000). Writes are left as they are.
inline void makeUnsearchable(FieldStore& store, bool listable) {
  const QByteArray inFolder = store.nativeFolder() + '/';
  const auto inside = [inFolder](const QByteArray& path) { return path.startsWith(inFolder); };
  store.setStatEntry(
      [inside](const QByteArray& path, mode_t* mode) { return inside(path) ? EACCES : FieldStore::statPath(path, mode); });
  store.setReadFile([inside](const QByteArray& path, qint64 maxBytes) {
    return inside(path) ? FieldStore::FileRead{std::nullopt, EACCES} : FieldStore::readPath(path, maxBytes);
  });
  store.setRemoveFile([inside](const QByteArray& path) { return inside(path) ? EACCES : FieldStore::removePath(path); });
  if (!listable) store.setListFolder([](const QByteArray&) { return std::optional<QByteArrayList>(); });
}

}  // namespace rtu::test
