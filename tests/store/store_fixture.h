#pragma once

#include "store/field_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Readable QStrings in test messages.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toPercentEncoding(" ").toStdString() << '"'; }

namespace rtu::testing {

// A fresh RTU_SET_ROOT for every test; the store's folder is not created.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    qputenv("RTU_SET_ROOT", QFile::encodeName(root_.path()));
  }
  void TearDown() override { qunsetenv("RTU_SET_ROOT"); }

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
  QStringList entries() const {
    return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDir::Name);
  }

 private:
  QTemporaryDir root_;
};

}  // namespace rtu::testing
