#pragma once

#include "store/field_model.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace rtu {

// One stored field of a window: which file holds it, which control shows it,
// how it is written and what a missing file starts with.
struct FieldSpec {
  QString fileName;      // as the page write spells it, e.g. "Combo2(1).cck", "Form25_Text1(0).cck", "k9.cck"
  QString control;       // name in the window's FieldModel, e.g. "Combo2(1)", "Text1(0)"
  FieldKind kind;
  QString defaultValue;  // the default line: text, "True"/"False", "0"/"1"
  int page = 0;          // which page write saves it (main window); 0 in group windows
};

using FieldTable = std::vector<FieldSpec>;

// The file names of the tables' fields, in their order.
inline QStringList fileNames(std::initializer_list<const FieldTable*> tables) {
  QStringList names;
  for (const FieldTable* table : tables)
    for (const FieldSpec& field : *table) names << field.fileName;
  return names;
}

}  // namespace rtu

#include <functional>

namespace rtu {

// The field model of the window that shows ChannelGroup `group`: the main
// window's for group 1, a group window's for 2 to 8 (a closed window is
// created hidden and loaded from the store first). nullptr for any other group.
using GroupModelResolver = std::function<FieldModel*(int group)>;

}  // namespace rtu
