#pragma once

#include "store/field_spec.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace rtu {

// FieldStore: one small file per stored field in the folder "RTU SET".
// File names are matched without regard to ASCII letter case; an existing
// file keeps its spelling, a new one gets the spelling it is asked for.
class FieldStore {
 public:
  explicit FieldStore(QString folder);

  // <root>/RTU SET, <root> = $RTU_SET_ROOT when absolute, else the home folder.
  static QString defaultFolder();

  const QString& folder() const { return folder_; }
  bool ensureFolder() const;

  // LoadStoredField: a missing file is first written with the default; the
  // control then takes the file's value by the field's kind (bad content:
  // the default, the file left as it is).
  void loadField(const FieldSpec& field, FieldModel& model) const;
  void loadFields(const FieldTable& table, FieldModel& model) const;

  // SavePageFields: every field of the table (or of one page of it) in the
  // table's order. A failed write never stops the rest.
  void saveFields(const FieldTable& table, const FieldModel& model) const;
  void savePage(const FieldTable& table, int page, const FieldModel& model) const;

  // Writing one FieldFile: the lines, each ended by CR LF (atomic replace).
  bool writeLines(const QString& fileName, const QStringList& lines) const;
  bool writeLine(const QString& fileName, const QString& line) const { return writeLines(fileName, {line}); }
  // The first line (up to the first CR); nullopt when missing or unreadable.
  std::optional<QString> readFirstLine(const QString& fileName) const;
  // The whole file less its final CR LF (multi-line boxes).
  std::optional<QString> readWhole(const QString& fileName) const;
  bool exists(const QString& fileName) const;
  bool remove(const QString& fileName) const;

 private:
  QString folder_;
};

}  // namespace rtu
