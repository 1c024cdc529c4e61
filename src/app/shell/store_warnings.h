#pragma once

#include "store/field_store.h"

#include <QString>
#include <functional>

class QWidget;

namespace rtu {

// Shows one message: title and text, in a modal box with an OK button. The
// program's messages go through one of these, so that tests can capture
// them instead of blocking on a box.
using MessageReporter = std::function<void(const QString& title, const QString& text)>;

// The warnings about the store on this computer: a modal box with the
// warning icon.
void showWarningBox(const QString& title, const QString& text, QWidget* parent = nullptr);
MessageReporter warningBoxReporter();

inline constexpr char kStoreWarningTitle[] = "保存设置失败！";

// After a page write: how many of its fields could not be saved, the
// folder, and the first few files (at most kNamedFailedFiles).
inline constexpr int kNamedFailedFiles = 5;
QString failedSavesText(const QString& folder, const StoreWrites& writes);

// At start-up: the folder could not be made; or files missing from it could
// not be written with their defaults (how many, the folder, the first few).
QString folderNotMadeText(const QString& folder);
QString defaultsNotWrittenText(const QString& folder, const StoreWrites& writes);
// The same for a group window's first load (its caption).
QString windowDefaultsNotWrittenText(const QString& folder, const QString& window, const StoreWrites& writes);
// At start-up, or a group window's first load (its caption): the folder
// could not be listed, so files were looked up by their own names; those
// not found (how many, the folder, the first few) show their defaults,
// which were not written over what may be there.
QString folderUnlistedText(const QString& folder, const StoreWrites& writes);
QString windowFolderUnlistedText(const QString& folder, const QString& window, const StoreWrites& writes);
// Everything a load has to tell of the store, one paragraph a matter; empty
// when there is nothing. `window` is the group window's caption, empty for
// the start-up.
QString loadWarningText(const QString& folder, const QString& window, const StoreWrites& writes);

// After "恢复出厂设置参数": a folder that could not be listed (its files
// were deleted by the program's own names), files that could not be deleted
// and keep their values, then folders of a stored file's name that stay
// (each: how many, the folder, the first few).
QString failedRemovalsText(const QString& folder, const StoreRemovals& removals);

}  // namespace rtu
