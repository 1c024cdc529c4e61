#pragma once

#include "protocol/gbk.h"
#include "store/field_store.h"
#include "store/main_window_fields.h"
#include "store/unit_ids.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>

// Readable QStrings in test messages.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toPercentEncoding(" ").toStdString() << '"'; }

namespace rtu::testing {

// A text as the store's files hold it (GB18030).
inline QByteArray gbk(const char* utf8) { return QByteArray::fromStdString(toGb18030(QString::fromUtf8(utf8))); }

// A fresh RTU_SET_ROOT for every test; the store's folder is not created.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    qputenv("RTU_SET_ROOT", QFile::encodeName(root_.path()));
  }
  void TearDown() override {
    qunsetenv("RTU_SET_ROOT");
    // By the bytes of each name: QTemporaryDir leaves those that are not UTF-8.
    removeTree(QFile::encodeName(root_.path()));
  }
  static void removeTree(const QByteArray& path) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(path.toStdString()), ec);
  }

  FieldStore store() const { return FieldStore(FieldStore::defaultFolder()); }
  QString folder() const { return FieldStore::defaultFolder(); }
  QString path(const QString& name) const { return QDir(folder()).filePath(name); }

  void put(const QString& name, const QByteArray& bytes) const {
    QDir().mkpath(folder());
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray bytesOf(const QString& name) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // A file of a name given as bytes (a name that need not be UTF-8).
  void putNative(const QByteArray& name, const QByteArray& bytes) const {
    QDir().mkpath(folder());
    const QByteArray full = FieldStore::defaultFolder() + '/' + name;
    const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << full.toStdString();
    ASSERT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    ::close(fd);
  }
  // The entries of a folder by their bytes, sorted.
  static QByteArrayList nativeEntries(const QByteArray& folder) {
    QByteArrayList names;
    if (DIR* dir = ::opendir(folder.constData())) {
      while (const dirent* e = ::readdir(dir))
        if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0) names << QByteArray(e->d_name);
      ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  QByteArrayList nativeEntries() const { return nativeEntries(FieldStore::defaultFolder()); }
  // A store whose folder cannot be listed, as a folder without read
  // permission is for a user who is not root (files in it can still be
  // reached by their names).
  FieldStore unlistable() const {
    FieldStore s = store();
    s.setListFolder([](const QByteArray&) { return std::optional<QByteArrayList>(); });
    return s;
  }

  // Every entry of the store's folder with its bytes.
  std::map<QByteArray, QByteArray> snapshot() const {
    std::map<QByteArray, QByteArray> files;
    for (const QByteArray& name : nativeEntries()) files[name] = bytesOf(QFile::decodeName(name));
    return files;
  }
  // A full store, as a first start leaves it.
  void fill() const {
    UnitIdHistory history(store());
    FieldModel model;
    loadMainWindowStore(store(), history, model, [] { return 7u; });
  }

  QStringList entries() const {
    return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDir::Name);
  }

 private:
  QTemporaryDir root_;
};

}  // namespace rtu::testing
