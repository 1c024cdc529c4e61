#include "app/shell/store_warnings.h"

#include "app/shell/message_box.h"
#include "store/software_id.h"
#include "store/unit_ids.h"

#include <QDir>

namespace rtu {

void showWarningBox(const QString& title, const QString& text, QWidget* parent) {
  execMessageBox(QMessageBox::Warning, title, text, parent);
}

MessageReporter warningBoxReporter() {
  return [](const QString& title, const QString& text) { showWarningBox(title, text); };
}

namespace {

// The words for `count` things counted before them: one is "它", "这项设置",
// "这个文件"; more are "它们", "这些设置", "这些文件".
QString them(qsizetype count) { return count == 1 ? QStringLiteral("它") : QStringLiteral("它们"); }
QString theseSettings(qsizetype count) {
  return count == 1 ? QStringLiteral("这项设置") : QStringLiteral("这些设置");
}
QString theseFiles(qsizetype count) { return count == 1 ? QStringLiteral("这个文件") : QStringLiteral("这些文件"); }

// A file's name that an entry which is no file has.
const QString kNameTaken = QStringLiteral("被文件夹等不是文件的项目占用");

QString folderLine(const QString& folder) { return QStringLiteral("文件夹：%1").arg(QDir::toNativeSeparators(folder)); }

// The first kNamedFailedFiles of `names`, " 等" when there are more.
QString firstNames(const QStringList& names) {
  QString files = names.mid(0, kNamedFailedFiles).join(QStringLiteral("、"));
  if (names.size() > kNamedFailedFiles) files += QStringLiteral(" 等");
  return files;
}

// `sentence`, then the folder, then the first few of `names` after `caption`.
QString withFiles(const QString& sentence, const QString& folder, const QString& caption, const QStringList& names) {
  return QStringLiteral("%1\n%2\n%3：%4").arg(sentence, folderLine(folder), caption, firstNames(names));
}

// A character as a message shows it, with its code: a lone surrogate, which
// no font shows, by its code alone.
QString shownCharacter(char32_t c) {
  const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
  if (QChar::isSurrogate(c) || c > 0x10FFFF) return code;
  return QStringLiteral("“%1”（%2）").arg(QString::fromUcs4(&c, 1), code);
}

// Why the file cannot keep a value: every cause that applies.
QString unkeptCauses(const UnkeptValue& value) {
  QStringList causes;
  if (value.carriageReturn) causes << QStringLiteral("值中有回车符");
  if (value.lineBreak) causes << QStringLiteral("值中有回车符或换行符");
  if (value.uncodable)
    causes << QStringLiteral("值中有本机编码（GB18030）中没有的字符%1").arg(shownCharacter(*value.uncodable));
  if (value.limit > 0)
    causes << QStringLiteral("值太长（设置文件最多存 %1 字节）").arg(QString::number(value.limit));
  if (causes.isEmpty()) causes << QStringLiteral("值存进设置文件后不能原样读回");
  return causes.join(QStringLiteral("，"));
}

// A value the file cannot keep as a message names it: by its field's
// caption where the window shows one, with its file, else by its file.
QString unkeptName(const UnkeptValue& value, const FieldCaptions& captions) {
  const QString caption = captions && !value.control.isEmpty() ? captions(value.control) : QString();
  return caption.isEmpty() ? value.file : QStringLiteral("“%1”（%2）").arg(caption, value.file);
}

// The values the files cannot keep, each by its name and why; the first
// kNamedFailedFiles. Where every value that failed is one of them they are
// spoken of as all ("这 2 项"), and the one value of a single failure by its
// own name.
QString unkeptSentence(const StoreWrites& writes, const QString& unit, const FieldCaptions& captions) {
  const qsizetype count = writes.unkept.size();
  if (count == 0) return QString();
  const QString kept = QStringLiteral("不能原样存进设置文件，原来的文件没有改写");
  const bool all = count >= writes.failed;
  if (all && count == 1) {
    const UnkeptValue& value = writes.unkept.first();
    return QStringLiteral("%1的值%2：%3。").arg(unkeptName(value, captions), kept, unkeptCauses(value));
  }
  QStringList items;
  for (const UnkeptValue& value : writes.unkept.mid(0, kNamedFailedFiles))
    items << QStringLiteral("%1的%2").arg(unkeptName(value, captions), unkeptCauses(value));
  QString list = items.join(QStringLiteral("；"));
  if (count > kNamedFailedFiles) list += QStringLiteral(" 等");
  const QString which = all ? QStringLiteral("这 %1 %2的值都") : QStringLiteral("其中 %1 %2的值");
  return QStringLiteral("%1%2：%3。").arg(which.arg(QString::number(count), unit), kept, list);
}

// The files of `names` whose settings show their defaults when they are
// not read: all but the software's own ID, for which the run draws a new
// one (told by a sentence of its own).
QStringList settingFiles(QStringList names) {
  names.removeAll(SoftwareId::kFileName);
  return names;
}

QString notSavedText(const QString& sentence, const QString& folder, const StoreWrites& writes, const QString& unit,
                     const FieldCaptions& captions = {}) {
  return withFiles(sentence + unkeptSentence(writes, unit, captions), folder, QStringLiteral("未能保存的文件"),
                   writes.failedFiles);
}

// The files of a save that a folder of their name kept from being written.
// The next load meets the folder too: their fields show the default then,
// as its message says, not what they held before.
QStringList nameTakenFiles(const StoreWrites& writes) {
  QStringList names;
  for (const QString& file : writes.failedFiles)
    if (writes.notFiles.contains(file)) names << file;
  return names;
}

}  // namespace

QString failedSavesText(const QString& folder, const StoreWrites& writes, const FieldCaptions& captions) {
  const QStringList takenFiles = nameTakenFiles(writes);
  const qsizetype taken = takenFiles.size();
  const qsizetype kept = writes.failed - taken;
  QString sentence;
  if (taken == 0)
    sentence = QStringLiteral("本页有 %1 项设置未能保存到本机，下次启动软件时%2仍是原来的值。")
                   .arg(QString::number(writes.failed), them(writes.failed));
  else if (kept <= 0)
    sentence = QStringLiteral("本页有 %1 项设置未能保存到本机：%2的设置文件的名称%3，下次启动软件时%4暂用默认值。")
                   .arg(QString::number(writes.failed), them(taken), kNameTaken, theseSettings(taken));
  else
    sentence = QStringLiteral("本页有 %1 项设置未能保存到本机，下次启动软件时其中 %2 项仍是原来的值；"
                              "另外 %3 项（%4）的设置文件的名称%5，下次启动软件时暂用默认值。")
                   .arg(QString::number(writes.failed), QString::number(kept), QString::number(taken),
                        firstNames(takenFiles), kNameTaken);
  return notSavedText(sentence, folder, writes, QStringLiteral("项"), captions);
}

QString unitIdsNotSavedText(const QString& folder, const StoreWrites& writes) {
  const QStringList taken = nameTakenFiles(writes);
  if (taken.isEmpty())
    return notSavedText(QStringLiteral("本次操作的设备ID号未能保存到本机，下次启动软件时设备ID号及其列表仍是原来的。"),
                        folder, writes, QStringLiteral("个文件"));
  // What the next start shows of each file: the default (no ID, an empty
  // list) where a folder takes its name, what it held where it stays.
  QStringList next;
  const std::pair<QString, const char*> files[] = {{kUnitIdFile, "设备ID号"}, {kUnitIdHistoryFile, "设备ID列表"}};
  for (const auto& [file, what] : files) {
    if (taken.contains(file))
      next << QStringLiteral("%1是空的").arg(QString::fromUtf8(what));
    else if (writes.failedFiles.contains(file))
      next << QStringLiteral("%1仍是原来的").arg(QString::fromUtf8(what));
  }
  return notSavedText(QStringLiteral("本次操作的设备ID号未能保存到本机：文件名“%1”%2，下次启动软件时%3。")
                          .arg(taken.join(QStringLiteral("”、“")), kNameTaken, next.join(QStringLiteral("，"))),
                      folder, writes, QStringLiteral("个文件"));
}

QString softwareIdNotSavedText(const QString& folder, const StoreWrites& writes) {
  // A folder in the place of its file: the next start cannot read it
  // either, and draws a new ID for its run.
  if (nameTakenFiles(writes).contains(SoftwareId::kFileName))
    return notSavedText(QStringLiteral("设置软件的网络身份ID号未能保存到本机：文件名“%1”%2，"
                                       "下次启动软件时会暂用一个新的ID号，它不写入本机。")
                            .arg(SoftwareId::kFileName, kNameTaken),
                        folder, writes, QStringLiteral("个文件"));
  return notSavedText(QStringLiteral("设置软件的网络身份ID号未能保存到本机，下次启动软件时仍用原来的ID号。"), folder, writes,
                      QStringLiteral("个文件"));
}

QString unitIdsNotDeletedText(const QString& folder, const QStringList& stayed) {
  return QStringLiteral("删除列表中所有ID时有 %1 个文件未能从本机删除（%2），下次启动软件时其中的设备ID号又会显示出来。\n%3")
      .arg(QString::number(stayed.size()), firstNames(stayed), folderLine(folder));
}

QString LoadSource::when() const {
  switch (kind_) {
    case Kind::StartUp:
      return QStringLiteral("启动时");
    case Kind::Reset:
      return QStringLiteral("恢复出厂设置后重新读取时");
    case Kind::Window:
      return QStringLiteral("打开窗口“%1”时").arg(caption_);
  }
  return QString();
}

QString folderNotMadeText(const QString& folder) {
  return QStringLiteral("无法建立本机保存设置的文件夹：\n%1\n本次运行中的设置都不能保存到本机。")
      .arg(QDir::toNativeSeparators(folder));
}

QString defaultsNotWrittenText(const QString& folder, const LoadSource& source, const StoreWrites& writes) {
  const QString again =
      source.isWindow() ? QStringLiteral("该窗口下次打开时会再次写入。") : QStringLiteral("下次启动软件时会再次写入。");
  return withFiles(QStringLiteral("%1有 %2 个设置文件未能写入本机，%3暂用默认值，%4")
                       .arg(source.when(), QString::number(writes.failed), theseSettings(writes.failed), again),
                   folder, QStringLiteral("未能写入的文件"), writes.failedFiles);
}

QString folderUnlistedText(const QString& folder, const LoadSource& source, const StoreWrites& writes) {
  // Where the folder cannot be searched either, no name in it can be looked
  // up: the files are told as unreadable.
  const QString sentence =
      source.when() + QStringLiteral("本机保存设置的文件夹不能读取（列不出其中的文件），") +
      (writes.folderUnsearchable ? QStringLiteral("也不能按名称打开其中的文件。")
                                 : QStringLiteral("设置文件只能按名称逐个查找。"));
  if (const QStringList unfound = settingFiles(writes.unfound); !unfound.isEmpty())
    return withFiles(sentence + QStringLiteral("有 %1 个设置文件没有找到，%2暂用默认值；文件夹中可能仍有%3原来的文件，"
                                               "所以没有写入默认值。")
                                    .arg(QString::number(unfound.size()), theseSettings(unfound.size()),
                                         them(unfound.size())),
                     folder, QStringLiteral("没有找到的文件"), unfound);
  if (writes.unfound.isEmpty() && writes.unreadable.isEmpty() && writes.notFiles.isEmpty())
    return QStringLiteral("%1各项设置都已读出。\n%2").arg(sentence, folderLine(folder));
  return sentence;  // what was not read follows, with the folder
}

QString unreadableFilesText(const QString& folder, const LoadSource& source, const StoreWrites& writes) {
  const QStringList unreadable = settingFiles(writes.unreadable);
  const qsizetype count = unreadable.size();
  return withFiles(QStringLiteral("%1有 %2 个设置文件不能读取（系统不让查找、打开或读出%3，例如没有权限），"
                                  "%4暂用默认值；没有写入默认值，%5仍是原来的内容。")
                       .arg(source.when(), QString::number(count), them(count), theseSettings(count), theseFiles(count)),
                   folder, QStringLiteral("不能读取的文件"), unreadable);
}

QString notFilesText(const QString& folder, const LoadSource& source, const StoreWrites& writes) {
  const QStringList notFiles = settingFiles(writes.notFiles);
  const qsizetype count = notFiles.size();
  return withFiles(QStringLiteral("%1有 %2 个设置文件的名称%3，不能读取，%4暂用默认值；没有写入默认值，也没有改动%5。")
                       .arg(source.when(), QString::number(count), kNameTaken, theseSettings(count), them(count)),
                   folder, QStringLiteral("不是文件的项目"), notFiles);
}

namespace {

// What this run does without the program's own files it could not read;
// the software's ID with its file and why it was not read, and the folder
// where no paragraph before named it.
QString ownFilesUnreadText(const QString& folder, const StoreWrites& writes, bool folderNamed) {
  const auto unread = [&writes](const QString& name) {
    return writes.unfound.contains(name) || writes.unreadable.contains(name) || writes.notFiles.contains(name);
  };
  QStringList sentences;
  if (unread(kUnitIdHistoryFile))
    sentences << QStringLiteral("设备ID列表没有读出：本次运行中新用到的设备ID只加入列表，不写入文件“%1”。")
                     .arg(kUnitIdHistoryFile);
  if (!unread(SoftwareId::kFileName)) return sentences.join(QString());
  const QString file = SoftwareId::kFileName;
  const QString why = writes.unreadable.contains(file)
                          ? QStringLiteral("系统不让查找、打开或读出文件“%1”，例如没有权限").arg(file)
                      : writes.notFiles.contains(file)
                          ? QStringLiteral("文件名“%1”%2").arg(file, kNameTaken)
                          : QStringLiteral("文件“%1”没有找到").arg(file);
  sentences << QStringLiteral("设置软件的网络身份ID号没有读出（%1）：本次运行暂用一个新的ID号，它不写入本机。").arg(why);
  QString text = sentences.join(QString());
  if (!folderNamed) text += QStringLiteral("\n") + folderLine(folder);
  return text;
}

}  // namespace

StoreMessage loadWarning(const QString& folder, const LoadSource& source, const StoreWrites& writes) {
  // Each paragraph of files names the folder; the software's ID is told by
  // its own sentence.
  const bool unfound = !settingFiles(writes.unfound).isEmpty();
  const bool unreadable = !settingFiles(writes.unreadable).isEmpty();
  const bool notFiles = !settingFiles(writes.notFiles).isEmpty();
  QStringList parts;
  if (writes.folderUnlisted) parts << folderUnlistedText(folder, source, writes);
  if (unreadable) parts << unreadableFilesText(folder, source, writes);
  if (notFiles) parts << notFilesText(folder, source, writes);
  if (const QString own = ownFilesUnreadText(folder, writes, unfound || unreadable || notFiles); !own.isEmpty())
    parts << own;
  if (writes.failed > 0) parts << defaultsNotWrittenText(folder, source, writes);
  const bool unread = !writes.unreadable.isEmpty() || !writes.unfound.isEmpty() || !writes.notFiles.isEmpty();
  const char* title = writes.failed > 0 ? kStoreWarningTitle : unread ? kStoreReadTitle : kStoreNoticeTitle;
  return {QString::fromUtf8(title), parts.join(QStringLiteral("\n\n"))};
}

QString failedRemovalsText(const QString& folder, const StoreRemovals& given) {
  // The software's own ID, where the reload cannot read what stays of its
  // file, is a new one for the run: the reload's own sentence tells it, with
  // its file, and not these sentences, which speak of defaults.
  StoreRemovals removals = given;
  if (removals.unreadableFiles.removeAll(SoftwareId::kFileName) > 0)
    removals.failedFiles.removeAll(SoftwareId::kFileName);
  removals.failedFolders.removeAll(SoftwareId::kFileName);
  QStringList parts;
  // Where not one name could be deleted either, none is said to be.
  if (removals.folderUnread && removals.deleted == 0 && !removals.failedFiles.isEmpty())
    parts << QStringLiteral("恢复出厂设置时，本机保存设置的文件夹不能读取（列不出其中的文件），也不能按名称删除其中的文件。");
  else if (removals.folderUnread)
    parts << QStringLiteral("恢复出厂设置时，本机保存设置的文件夹不能读取（列不出其中的文件），只能按本软件所用的文件名逐个删除；"
                            "文件夹中其他名称的文件未能删除。\n%1")
                 .arg(folderLine(folder));
  if (!removals.failedFiles.isEmpty()) {
    // What a window shows is told of the files a field reads alone.
    QStringList read = removals.failedFiles;
    for (const QString& name : removals.foreignFiles) read.removeOne(name);
    const qsizetype unread = removals.unreadableFiles.size();
    QString shown;
    if (unread == 0)
      shown = QStringLiteral("窗口显示的仍是%1原来的值，下次启动软件时也是如此。").arg(them(read.size()));
    else if (unread == read.size())
      shown = QStringLiteral("%1也不能读取，所以窗口显示的是默认值；文件中仍是原来的值，能读取时软件又会显示%1。")
                  .arg(them(unread));
    else  // after "其中 N 个是本软件的设置文件（…），" the files are counted without a second "其中"
      shown = QStringLiteral("%1%2 个也不能读取（%3），窗口显示的是默认值（文件中仍是原来的值）；"
                             "其余 %4 个文件，窗口显示的仍是%5原来的值。")
                  .arg(removals.foreignFiles.isEmpty() ? QStringLiteral("其中 ") : QString(), QString::number(unread),
                       firstNames(removals.unreadableFiles), QString::number(read.size() - unread),
                       them(read.size() - unread));
    QString sentence;
    if (read.isEmpty())
      sentence = QStringLiteral("恢复出厂设置时有 %1 个文件未能从本机删除（%2），本软件不读取%3。")
                     .arg(QString::number(removals.failedFiles.size()), firstNames(removals.failedFiles),
                          them(removals.failedFiles.size()));
    else if (removals.foreignFiles.isEmpty())
      sentence = QStringLiteral("恢复出厂设置时有 %1 个文件未能从本机删除（%2）。%3")
                     .arg(QString::number(read.size()), firstNames(read), shown);
    else
      sentence = QStringLiteral("恢复出厂设置时有 %1 个文件未能从本机删除。其中 %2 个是本软件的设置文件（%3），%4"
                                "另外 %5 个（%6）本软件不读取。")
                     .arg(QString::number(removals.failedFiles.size()), QString::number(read.size()), firstNames(read),
                          shown, QString::number(removals.foreignFiles.size()), firstNames(removals.foreignFiles));
    parts << QStringLiteral("%1\n%2").arg(sentence, folderLine(folder));
  }
  if (!removals.failedFolders.isEmpty())
    parts << withFiles(QStringLiteral("恢复出厂设置时有 %1 个与设置文件同名的文件夹未能从本机删除（文件夹不是空的便不删除，"
                                      "其中的内容也不删除），%2用默认值，也不能保存到本机。")
                           .arg(QString::number(removals.failedFolders.size()),
                                theseSettings(removals.failedFolders.size())),
                       folder, QStringLiteral("未能删除的文件夹"), removals.failedFolders);
  return parts.join(QStringLiteral("\n\n"));
}

}  // namespace rtu
