#pragma once

#include "store/field_store.h"

#include <QString>
#include <QStringList>

namespace rtu {

// The last used unit ID (UnitId, the text of the main window's unit-ID box)
// and the unit-ID history (DeviceIdHistory, the box's list).
inline const QString kUnitIdFile = QStringLiteral("Combo1.cck");
inline const QString kUnitIdHistoryFile = QStringLiteral("Combo1Data.cck");

// The history holds at most this many entries; a new ID beyond is not added.
inline constexpr int kMaxUnitIdHistory = 32767;

// Which form of RememberUnitId an operation runs at its end, on every path:
// - Full: every page read and page write of the main window and of every
//   group window except those of Form6 to Form9, the version read, the clock
//   setting, the relay test buttons of the main window and of every
//   relay-command window, the air-conditioner control test, and the exit tab;
// - FirstStepOnly: the four "A/D测量" measurement requests, the measurement
//   window's "重新测量", the air-conditioner learning "开始学习", and the page
//   read and write of Form6, Form7, Form8 and Form9;
// - None: sensor pairing and remote-control learning and deleting, login and
//   keep-alive.
enum class RememberForm { Full, FirstStepOnly, None };

// The history file's entries: split at commas and at line ends (CR LF, CR or
// LF); an entry in double quotes keeps its commas and loses its quotes; an
// empty line is one empty entry; empty text gives none. At most
// kMaxUnitIdHistory entries.
QStringList parseDeviceIdHistory(const QString& text);

// The unit-ID bookkeeping of the main window. It holds DeviceIdHistory as the
// main window's unit-ID box lists it; the window keeps the box in step with
// what these calls return.
class UnitIdHistory {
 public:
  explicit UnitIdHistory(FieldStore store);

  // Start-up: creates a missing history file holding one empty line, then
  // appends the file's entries behind those already listed (the list is not
  // emptied first) and returns the entries appended.
  QStringList loadHistory();
  // Start-up: creates a missing "Combo1.cck" holding one empty line and
  // returns its first line (the unit ID to show; "" when unreadable).
  QString loadUnitId() const;

  // RememberUnitId with `unitId` as the box holds it now: step 1 writes it as
  // the only line of "Combo1.cck"; step 2 (Full only) appends it when no
  // entry is equal (exactly: case and blanks count, "" equals "") and the list
  // is not full, then rewrites the history file whole, unless the start-up
  // could not read that file (historyRead). Returns true when the ID was
  // appended (the window adds it to the box's list).
  bool remember(const QString& unitId, RememberForm form);

  // "删除列表中所有ID": deletes both unit-ID files (a missing one is no error)
  // and empties the list; the window empties the box's list and text.
  // Returns the files that stay (could not be deleted).
  QStringList forgetAll();

  // "恢复出厂设置参数", after its deletions, before the start-up runs again:
  // a history file that could not be deleted is to be listed once, as it
  // stands, not appended behind its own entries again, so the list is
  // emptied; after a file that went, the list stays and the start-up
  // appends the new file's one empty entry.
  void prepareReload();

  const QStringList& entries() const { return entries_; }
  // Whether the history file was read at the last load (or found missing,
  // or deleted since): false when it could not be looked up or read, and
  // appended entries then go to the list alone.
  bool historyRead() const { return historyRead_; }

 private:
  FieldStore store_;
  QStringList entries_;
  bool historyRead_ = true;
};

// "恢复出厂设置参数", first step: deletes every entry directly in the folder
// whose name ends in ".cck" (any case), through the store: files, links
// (never what they point to), pipes and other entries, and folders that are
// empty; a folder that holds anything is not entered and stays. Each entry
// is deleted by the very bytes the folder listed it with. A folder that
// cannot be listed is not taken for an empty one: the entries of `ownNames`
// (every file name the program stores under) are deleted by their own
// spelling instead, and the result says the folder went unread. A deletion
// that fails for any reason but the system's "no such entry" counts as not
// deleted. Returns the entries that stay, in name order, which of those
// files no name of `ownNames` picks as the store looks names up, and which
// of the others cannot be read either; no folder, or an entry of its name
// that is not a folder, holds nothing to delete. Then prepares `history` for the
// start-up, which the main window runs again.
StoreRemovals deleteAllStoredFiles(const FieldStore& store, UnitIdHistory& history, const QStringList& ownNames);

}  // namespace rtu
