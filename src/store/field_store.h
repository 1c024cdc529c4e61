#pragma once

#include "store/field_spec.h"

#include <QByteArray>
#include <QString>
#include <QByteArrayList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

namespace rtu {

// A value that was not written, and every reason its file would not give
// it back as it is (none of them: some other).
struct UnkeptValue {
  QString file;     // its file, as StoreWrites::failedFiles names it
  QString control;  // its field's control (empty for the program's own files)
  bool carriageReturn = false;        // a CR in a one-line value: its line would end there
  bool lineBreak = false;             // a CR or LF in a line of a file of several lines
  std::optional<char32_t> uncodable;  // the first character GB18030 has no code for (a lone surrogate as it stands)
  qint64 limit = 0;                   // when more than 0: the value takes more bytes than this, the most its file keeps
  bool operator==(const UnkeptValue&) const = default;
};

// What the file writes of a store came to since they were last taken, and
// what its loads could not look up or read.
struct StoreWrites {
  int written = 0;          // files written whole
  int failed = 0;           // writes that failed: the old entry stays as it was
  QStringList failedFiles;  // their names, in the order they failed
  // Of those, the values the file cannot keep (it would not read back the
  // same: a CR inside a one-line value, a character with no code in the
  // file's code page, too many bytes), in the order they failed: nothing
  // was written.
  QList<UnkeptValue> unkept;
  // A listing of the folder failed: files were looked up by their own
  // spelling alone.
  bool folderUnlisted = false;
  // A file could not even be looked up in the folder for want of the right
  // to search it: no name in it can be reached.
  bool folderUnsearchable = false;
  // Files a load found neither under their own spelling nor, the folder not
  // being listable, could rule out under another: their fields show the
  // default, and no default was written over what may be there.
  QStringList unfound;
  // Files that are there, or may be, but that the system would not look up,
  // open or read (no permission, an input/output error): their fields show
  // the default, and no default was written over them.
  QStringList unreadable;
  // Names of files taken by an entry that is no file (a folder, a pipe, a
  // socket, a device, a link that leads nowhere or to one of those): their
  // fields show the default, and nothing was written over the entry. A
  // write that such an entry kept from its file (a folder: anything else is
  // replaced) is also among the failed writes.
  QStringList notFiles;

  // The files of the values not kept, in their order.
  QStringList unkeptFiles() const {
    QStringList names;
    for (const UnkeptValue& value : unkept) names << value.file;
    return names;
  }
};

// What the deletion of every stored file came to (the reset).
struct StoreRemovals {
  QStringList failedFiles;    // files (links and other entries that are no folder) that stay, by name
  // Of those, the files that no field of the program reads (no name it
  // stores under picks them): what a window shows does not come of them.
  QStringList foreignFiles;
  // Of the others, the files that cannot be read either: a window shows its
  // default for them.
  QStringList unreadableFiles;
  // The folder could not be listed: only the files the program names were
  // deleted, by their own spelling; others may stay unnamed.
  bool folderUnread = false;
  int deleted = 0;  // entries that went
  QStringList failedFolders;  // folders named as stored files that stay (never entered), by name
  bool complete() const { return failedFiles.isEmpty() && failedFolders.isEmpty() && !folderUnread; }
};

// FieldStore: one small file per stored field in the folder "RTU SET".
// File names are matched without regard to ASCII letter case; an existing
// file keeps its spelling, a new one gets the spelling it is asked for.
// Names are bytes (file_names.h): the folder's path and the entries it lists
// reach the system as the bytes they came as.
//
// Files are GB18030 text, lines ended by CR LF. Every write goes to a
// temporary file in the folder that is then renamed over the old entry, and
// re-creates the folder when it has gone. A write never goes through a link:
// a link, a pipe or any other entry that is not a folder is replaced by a
// regular file, and what a link points to is never touched; a folder of
// the file's name stays, and the write fails. A file written over a regular
// one keeps its permission bits, with reading and writing for its owner
// added, so that the program can read what it wrote. No content of a file
// and no failure of the file system ends the program: a failed write
// returns false, a file that gives no value leaves its field at the default.
// A value is written only when the store's own reader gives it back the
// same from the bytes to be written; otherwise the old file stays and the
// write fails (StoreWrites::unkept).
//
// A file is missing only when the system says there is no such entry. A
// folder that cannot be listed is never taken for an empty one: a file is
// then looked up by its own spelling alone, and what is not found so is not
// taken as missing. A file that the system will not look up, open or read
// (no permission, an input/output error) is not missing either, nor is a
// name taken by an entry that is no file (a folder, a pipe, a link that
// leads nowhere). None gets a default written over it: its field shows the
// default for this run, and the load counts it (StoreWrites::unfound,
// StoreWrites::unreadable, StoreWrites::notFiles) so that the program can
// say so. Content that gives no value (bad content) is none of these: its
// field shows the default, silently, and the file stays.
//
// Every write is counted (takeWrites); copies of a store share the count,
// so the program can tell the user about the saves that failed. Files are
// deleted, looked up and read, and the folder listed, through replaceable
// calls that copies share as well.
class FieldStore {
 public:
  // The folder's path as the file system takes it, or as text (UTF-8).
  explicit FieldStore(const QByteArray& folder);
  explicit FieldStore(const QString& folder);

  // <root>/RTU SET, <root> = $RTU_SET_ROOT when absolute, else the home
  // folder; the bytes of the environment as they are.
  static QByteArray defaultFolder();

  const QByteArray& nativeFolder() const { return folder_; }
  // The folder as messages name it (displayName).
  QString folder() const;
  bool ensureFolder() const;

  // LoadStoredField: a missing file is first written with the default, and
  // the control takes the default as the file gives it back, without reading
  // it; an existing file's value goes to the control by the field's kind
  // (bad content: the default, the file left as it is). A file that cannot
  // be looked up or read leaves the default, unwritten, and is counted.
  void loadField(const FieldSpec& field, FieldModel& model) const;
  void loadFields(const FieldTable& table, FieldModel& model) const;

  // SavePageFields: every field of the table (or of one page of it) in the
  // table's order. A failed write never stops the rest; the result is true
  // when every file was written.
  bool saveFields(const FieldTable& table, const FieldModel& model) const;
  bool savePage(const FieldTable& table, int page, const FieldModel& model) const;
  // One field's file from the model's value (the page write's form).
  bool saveField(const FieldSpec& field, const FieldModel& model) const;

  // Writing a file of one line; a line that readFirstLine would not give
  // back the same (a CR in it, a character the code page lacks, more than
  // kMaxLineBytes) is not written: the write fails.
  bool writeLine(const QString& fileName, const QString& line) const;
  // Writing a file of several lines (the unit-ID history), each ended by
  // CR LF; likewise not written when a line would not read back the same
  // (a line break in it, a character the code page lacks).
  //
  // Every value refused so is counted with its cause (StoreWrites::unkept).
  bool writeLines(const QString& fileName, const QStringList& lines) const;
  // The first line (up to the first CR); nullopt when missing or unreadable
  // (not a regular file, zero bytes, undecodable bytes in the line, a NUL
  // byte in a line that no CR ends, or no CR within the first kMaxLineBytes
  // of a longer file). `failed` (when given) is set when the system would
  // not look the file up, open or read it, or when its name is taken by an
  // entry that is no file; such a file is counted among the unreadable, or
  // among the entries that are no file (takeWrites).
  std::optional<QString> readFirstLine(const QString& fileName, bool* failed = nullptr) const;
  // The whole file less its final CR LF (multi-line boxes); nullopt as above
  // (NUL bytes only in a file that CR LF ends), and for a file longer than
  // kMaxWholeBytes.
  std::optional<QString> readWhole(const QString& fileName, bool* failed = nullptr) const;

  // Whether an entry of a name (file, folder or link) is in the folder:
  // Unknown when it is not there under that spelling and the folder cannot
  // be listed for another; Unreachable when the system would not say (the
  // folder cannot be searched, an input/output error).
  enum class Presence { Present, Absent, Unknown, Unreachable };
  // The start-up's look for one of its files; an Unknown answer is counted
  // among the unfound, an Unreachable one among the unreadable (takeWrites).
  Presence presence(const QString& fileName) const;
  bool exists(const QString& fileName) const;

  // What the deletion of one entry came to.
  enum class Removal {
    Removed,
    NoEntry,      // the system says there is none of that name
    Stays,        // anything but a folder, or an entry that cannot be looked at
    FolderStays,  // a folder (one that holds anything is never entered)
  };
  // Deletes the field file of that name (never a folder).
  Removal remove(const QString& fileName) const;
  // Deletes the entry of exactly that name directly in the folder, whatever
  // it is: a file, a link (never what it points to), a pipe, or a folder
  // when it is empty (a folder that holds anything stays: nothing in it is
  // deleted).
  Removal removeEntry(const QByteArray& name) const;
  // Whether the entry of exactly that name gives its bytes to a read: false
  // when the system would not open or read it, or when it is no file.
  bool readable(const QByteArray& name) const;

  // The calls through which the store reaches the file system. Tests replace
  // them to fail as the system fails for a user without the rights, whoever
  // runs them; copies of a store share them.
  //
  // Deletes one entry by its full path: anything but a folder (a link
  // itself, never what it points to), or an empty folder; 0 when it went,
  // else the system's error number (ENOENT: there was none).
  using RemoveFile = std::function<int(const QByteArray& path)>;
  void setRemoveFile(RemoveFile removeFile);
  static int removePath(const QByteArray& path);
  // The names of every entry of a folder but "." and "..", in no order;
  // nullopt when the folder cannot be listed (a folder that is not there
  // lists nothing).
  using ListFolder = std::function<std::optional<QByteArrayList>(const QByteArray& folder)>;
  void setListFolder(ListFolder listFolder);
  // Looks at an entry by its full path without following a link (lstat):
  // 0 and its mode in `mode` (when given), or the system's error number.
  using StatEntry = std::function<int(const QByteArray& path, mode_t* mode)>;
  void setStatEntry(StatEntry statEntry);
  static int statPath(const QByteArray& path, mode_t* mode);
  // What a read of a file came to: at most the limit of its bytes when it is
  // a regular file (through a link); no bytes and `notFile` when the entry
  // is there but is none (a folder, a pipe, a socket, a device, a link that
  // leads nowhere or to one of those); no bytes and the system's error
  // number when the system would not open or read it; no bytes and nothing
  // else when there is no entry (gone since it was looked up).
  struct FileRead {
    std::optional<QByteArray> bytes;
    int error = 0;
    bool notFile = false;
  };
  using ReadFile = std::function<FileRead(const QByteArray& path, qint64 maxBytes)>;
  void setReadFile(ReadFile readFile);
  // Memory is taken for what the file holds, never for the limit.
  static FileRead readPath(const QByteArray& path, qint64 maxBytes);

  // The folder's entries through that call; a failure is counted (takeWrites).
  std::optional<QByteArrayList> entries() const;

  // The spelling on disk of the entry named `fileName` without regard to
  // ASCII letter case (the exact spelling first); nullopt when none, or
  // none under its own spelling in a folder that cannot be listed.
  std::optional<QByteArray> existingName(const QString& fileName) const;
  // The entries a load of these file names reads, as it finds them (the
  // folder listed once): a file the system will not let it look at counts,
  // a name not there under any spelling does not.
  QSet<QByteArray> namesRead(const QStringList& fileNames) const;
  // Whether two file names name one file: equal but for ASCII letter case.
  static bool sameName(const QString& a, const QString& b);
  static bool sameName(const QByteArray& a, const QByteArray& b);

  // Raw access: the bytes of a regular file, at most `maxBytes` of them
  // (nullopt when missing or not a regular file; `failed` as for
  // readFirstLine), and an atomic write.
  std::optional<QByteArray> readBytes(const QString& fileName, qint64 maxBytes, bool* failed = nullptr) const;
  bool writeBytes(const QString& fileName, const QByteArray& bytes) const;

  // The writes since the last call (files written, writes failed, what the
  // loads could not look up or read); the count starts again.
  StoreWrites takeWrites() const;
  // What `work` came to through this store (or a copy), apart from any
  // writes before it.
  StoreWrites writesOf(const std::function<void()>& work) const;

  // Start-up: deletes the temporary files that writes cut short left in the
  // folder: regular files directly in it, named as the store names them
  // (".rtuset-" and six letters or digits). Links, folders and every other
  // entry stay. Returns how many went.
  int removeTemporaryFiles() const;
  static bool isTemporaryName(const QByteArray& name);
  static bool isTemporaryName(const QString& name);

  // A first line longer than this without a line end gives no value.
  static constexpr qint64 kMaxLineBytes = 64 * 1024;
  // A multi-line box's file longer than this gives no value.
  static constexpr qint64 kMaxWholeBytes = 1024 * 1024;

  // The line a page write stores for the field's value in the model: the
  // text (multi-line texts with CR LF line ends), "True"/"False", or the
  // check box's digit between two blanks.
  static QString pageLine(const FieldSpec& field, const FieldModel& model);
  // The line a missing file is created with (a check box's bare digit).
  static QString defaultLine(const FieldSpec& field);
  // The model's value for a line read back by the field's kind; nullopt when
  // the line gives none (an option neither "True" nor "False", a check box
  // that is no number 0 or 1).
  static std::optional<QString> valueFromLine(FieldKind kind, const QString& line);
  // Every line break of `text` (CR LF, lone CR, lone LF) as CR LF.
  static QString withCrLf(const QString& text);

 private:
  class Names;  // the folder's entries, listed once for a whole table
  struct Lookup {
    Presence presence = Presence::Absent;
    QByteArray name;  // the spelling on disk when Present
  };
  struct Calls {
    RemoveFile remove;
    ListFolder list;
    StatEntry stat;
    ReadFile read;
  };
  Lookup lookup(const QString& fileName) const;
  // The exact spelling looked at: Present, Unknown (no such entry), or
  // Unreachable (counted: the folder cannot be searched on EACCES).
  Presence lookAt(const QByteArray& name) const;
  QByteArray pathOf(const QByteArray& name) const;
  // The bytes of a file looked up, at most `maxBytes`: nullopt when it is
  // not there or gives none; a file the system would not look up, open or
  // read is counted among the unreadable as `fileName`, an entry that is no
  // file among the entries that are no file, and either sets `failed`.
  std::optional<QByteArray> readFound(const Lookup& found, const QString& fileName, qint64 maxBytes,
                                      bool* failed) const;
  // Its first line, or the whole file less its final CR LF.
  std::optional<QString> readLineAt(const Lookup& found, const QString& fileName, bool whole, bool* failed) const;
  void countUnreadable(const QString& fileName) const;
  void loadField(const FieldSpec& field, FieldModel& model, Names& names) const;
  bool saveField(const FieldSpec& field, const FieldModel& model, Names& names) const;
  // Writes a field's line; what the reader gives back of it, nullopt when
  // it would not give back the same (then nothing is written) or the write
  // failed.
  std::optional<QString> writeFieldFile(const QByteArray& name, FieldKind kind, const QString& line,
                                        const QString& control = QString()) const;
  bool writeAt(const QByteArray& name, const QByteArray& bytes) const;
  void countFailed(const QByteArray& name) const;
  void countUnkept(const QByteArray& name, UnkeptValue why) const;
  // Writes the entry `name` whole, or leaves it as it was; `folder` tells
  // that a folder of that name kept it from being written.
  bool replaceEntry(const QByteArray& name, const QByteArray& bytes, bool& folder) const;

  QByteArray folder_;
  std::shared_ptr<StoreWrites> writes_;
  std::shared_ptr<Calls> calls_;
};

}  // namespace rtu
