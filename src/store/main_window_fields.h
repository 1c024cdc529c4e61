#pragma once

#include "store/field_spec.h"
#include "store/field_store.h"
#include "store/software_id.h"
#include "store/unit_ids.h"

namespace rtu {

// The main window's pages that store fields; FieldSpec::page holds one of
// them (as int) and names the page write (save button) that saves the field.
enum class MainPage : int {
  NetworkSettings = 1,  // " 上网设置 ", Command10
  RelayCommands = 2,    // " 遥控设置 ", Command2
  RelayTimers = 3,      // " 定时设置 ", Command3
  RelayOutputs = 4,     // " 输出设置 ", Command13
  AlarmNumbers = 5,     // "报警号码设置", Command8
  AlarmContents = 6,    // "报警内容设置", Command7
  Analog = 7,           // "A/D转换（整体板）", Command16
};

constexpr int pageId(MainPage page) { return static_cast<int>(page); }

// The main window's 305 stored fields in load order (the start-up loads
// them in this order, each page write saves its own in the same order).
// File names are spelled as the page writes spell them.
const FieldTable& mainWindowFields();

// The fields of one page, in order.
FieldTable mainPageFields(MainPage page);

// Every file the main window stores under: its 305 fields, the two unit-ID
// files and the software ID's.
QStringList mainWindowFileNames();

// The default server host name.
inline constexpr char kDefaultServerHost[] = "localhost";

// What the main window's start-up read from the store.
struct MainWindowStart {
  QStringList historyAdded;  // appended to the unit-ID box's list
  QString unitId;            // the unit-ID box's text (UnitId)
  QString softwareId;        // SoftwareId, the text of Text19(20)
  // False when the software ID was drawn because its file is there (or may
  // be) but could not be read: the ID is this run's alone.
  bool softwareIdKept = true;
  bool folderReady = false;  // the folder was there, or could be made
};

// The start-up's store steps, in order: the folder (created when there is no
// entry of its name), the temporary files of writes cut short removed, the
// unit-ID history, the last unit ID, the software ID
// (drawn when its file is missing), then the 305 fields of mainWindowFields()
// into `model` (a missing file written with its default first). The model
// also gets "Combo1" (the unit ID) and "Text19(20)" (the software ID). The
// reset runs it again after deleteAllStoredFiles().
MainWindowStart loadMainWindowStore(const FieldStore& store, UnitIdHistory& history, FieldModel& model,
                                    const SoftwareId::Source& source = {});

}  // namespace rtu
