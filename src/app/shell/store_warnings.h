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

// The titles, by what went wrong: a file could not be written (or a value
// could not be kept); files could not be read, nothing failed to be
// written; nothing failed, the folder only could not be listed; the reset
// left files behind; the unit-ID list's files stayed.
inline constexpr char kStoreWarningTitle[] = "保存设置失败！";
inline constexpr char kStoreReadTitle[] = "读取设置失败！";
inline constexpr char kStoreNoticeTitle[] = "读取设置提示";
inline constexpr char kResetTitle[] = "恢复出厂设置未完成！";
inline constexpr char kUnitIdsNotDeletedTitle[] = "删除ID列表失败！";

// A warning about the store; empty text: nothing to tell.
struct StoreMessage {
  QString title;
  QString text;
  bool isEmpty() const { return text.isEmpty(); }
};

// At most this many files are named in a message.
inline constexpr int kNamedFailedFiles = 5;

// How a message names a field: the caption its window shows for the
// control ("打开第3路继电器"), or an empty text where it shows none.
using FieldCaptions = std::function<QString(const QString& control)>;

// After a page write: how many of its fields could not be saved, the
// values the file cannot keep (each by its field's caption, where
// `captions` gives one, and its file, with every cause that applies), the
// folder, and the first few files.
QString failedSavesText(const QString& folder, const StoreWrites& writes, const FieldCaptions& captions = {});
// After an operation's unit-ID bookkeeping, and the connect button's save
// of the software's ID: the same for those files.
QString unitIdsNotSavedText(const QString& folder, const StoreWrites& writes);
QString softwareIdNotSavedText(const QString& folder, const StoreWrites& writes);
// "删除列表中所有ID": the unit-ID files that stay.
QString unitIdsNotDeletedText(const QString& folder, const QStringList& stayed);

// Which load tells what it met: the start-up, the reload after the reset,
// or a group window's first load (its caption).
class LoadSource {
 public:
  static LoadSource startUp() { return LoadSource(Kind::StartUp, QString()); }
  static LoadSource reset() { return LoadSource(Kind::Reset, QString()); }
  static LoadSource window(const QString& caption) { return LoadSource(Kind::Window, caption); }
  bool isWindow() const { return kind_ == Kind::Window; }
  // How a message names the moment: "启动时", "恢复出厂设置后重新读取时",
  // "打开窗口“…”时".
  QString when() const;

 private:
  enum class Kind { StartUp, Reset, Window };
  LoadSource(Kind kind, QString caption) : kind_(kind), caption_(std::move(caption)) {}
  Kind kind_;
  QString caption_;
};

// At start-up: the folder could not be made.
QString folderNotMadeText(const QString& folder);
// A load's paragraphs: files missing from the folder that could not be
// written with their defaults; a folder that could not be listed (files
// then looked up by their own names, unless the folder cannot be searched
// either) with the files not found so; files that could not be read; names
// of files taken by entries that are no file (a folder, a pipe...). Each
// says how many, the folder and the first few; their fields show their
// defaults, and nothing was written over the files. The software's own ID,
// for which a run that cannot read its file draws a new one, is not among
// the files not found, not read or no file: its own sentence tells it.
QString defaultsNotWrittenText(const QString& folder, const LoadSource& source, const StoreWrites& writes);
QString folderUnlistedText(const QString& folder, const LoadSource& source, const StoreWrites& writes);
QString unreadableFilesText(const QString& folder, const LoadSource& source, const StoreWrites& writes);
QString notFilesText(const QString& folder, const LoadSource& source, const StoreWrites& writes);
// Everything a load has to tell of the store, one paragraph a matter, under
// the title of the worst of it; empty when there is nothing.
StoreMessage loadWarning(const QString& folder, const LoadSource& source, const StoreWrites& writes);

// After "恢复出厂设置参数": a folder that could not be listed (its files
// were deleted by the program's own names, if any could be), files that could not be
// deleted (how many and the first few in one sentence; for the files a
// field reads, whether the window shows their old values or, where they
// cannot be read either, the defaults; the others are named as files the
// program does not read), then folders of a stored file's name that stay.
// The software's own ID, where what stays of its file cannot be read, is
// left to the reload's sentence of its new ID.
QString failedRemovalsText(const QString& folder, const StoreRemovals& removals);

}  // namespace rtu
