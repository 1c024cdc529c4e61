#include "app/shell/store_warnings.h"

#include <QDir>
#include <QMessageBox>

namespace rtu {

void showWarningBox(const QString& title, const QString& text, QWidget* parent) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
  box.exec();
}

MessageReporter warningBoxReporter() {
  return [](const QString& title, const QString& text) { showWarningBox(title, text); };
}

namespace {

// `sentence`, then the folder, then the first kNamedFailedFiles of `names`
// after `caption` (" 等" when there are more).
QString withFiles(const QString& sentence, const QString& folder, const QString& caption, const QStringList& names) {
  QString files = names.mid(0, kNamedFailedFiles).join(QStringLiteral("、"));
  if (names.size() > kNamedFailedFiles) files += QStringLiteral(" 等");
  return QStringLiteral("%1\n文件夹：%2\n%3：%4").arg(sentence, QDir::toNativeSeparators(folder), caption, files);
}

}  // namespace

QString failedSavesText(const QString& folder, const StoreWrites& writes) {
  return withFiles(QStringLiteral("本页有 %1 项设置未能保存到本机，下次启动软件时它们仍是原来的值。").arg(writes.failed),
                   folder, QStringLiteral("未能保存的文件"), writes.failedFiles);
}

QString folderNotMadeText(const QString& folder) {
  return QStringLiteral("无法建立本机保存设置的文件夹：\n%1\n本次运行中的设置都不能保存到本机。")
      .arg(QDir::toNativeSeparators(folder));
}

QString defaultsNotWrittenText(const QString& folder, const StoreWrites& writes) {
  return withFiles(
      QStringLiteral("启动时有 %1 个设置文件未能写入本机，这些设置暂用默认值，下次启动软件时会再次写入。").arg(writes.failed),
      folder, QStringLiteral("未能写入的文件"), writes.failedFiles);
}

QString windowDefaultsNotWrittenText(const QString& folder, const QString& window, const StoreWrites& writes) {
  return withFiles(QStringLiteral("窗口“%1”有 %2 个设置文件未能写入本机，这些设置暂用默认值，该窗口下次打开时会再次写入。")
                       .arg(window, QString::number(writes.failed)),
                   folder, QStringLiteral("未能写入的文件"), writes.failedFiles);
}

namespace {

// The folder could not be listed: what `who` ("启动时", "窗口“…”") found.
QString unlistedText(const QString& who, const QString& folder, const StoreWrites& writes) {
  const QString sentence =
      QStringLiteral("%1本机保存设置的文件夹不能读取（列不出其中的文件），设置文件只能按名称逐个查找。").arg(who);
  if (writes.unfound.isEmpty())
    return QStringLiteral("%1各项设置都已读出。\n文件夹：%2").arg(sentence, QDir::toNativeSeparators(folder));
  return withFiles(sentence + QStringLiteral("有 %1 个设置文件没有找到，这些设置暂用默认值；文件夹中可能仍有它们原来的文件，"
                                             "所以没有写入默认值。")
                                  .arg(writes.unfound.size()),
                   folder, QStringLiteral("没有找到的文件"), writes.unfound);
}

}  // namespace

QString folderUnlistedText(const QString& folder, const StoreWrites& writes) {
  return unlistedText(QStringLiteral("启动时"), folder, writes);
}

QString windowFolderUnlistedText(const QString& folder, const QString& window, const StoreWrites& writes) {
  return unlistedText(QStringLiteral("打开窗口“%1”时").arg(window), folder, writes);
}

QString loadWarningText(const QString& folder, const QString& window, const StoreWrites& writes) {
  QStringList parts;
  if (writes.folderUnlisted)
    parts << (window.isEmpty() ? folderUnlistedText(folder, writes) : windowFolderUnlistedText(folder, window, writes));
  if (writes.failed > 0)
    parts << (window.isEmpty() ? defaultsNotWrittenText(folder, writes)
                               : windowDefaultsNotWrittenText(folder, window, writes));
  return parts.join(QStringLiteral("\n\n"));
}

QString failedRemovalsText(const QString& folder, const StoreRemovals& removals) {
  QStringList parts;
  if (removals.folderUnread)
    parts << QStringLiteral("恢复出厂设置时，本机保存设置的文件夹不能读取（列不出其中的文件），只能按本软件所用的文件名逐个删除；"
                            "文件夹中其他名称的文件未能删除。\n文件夹：%1")
                 .arg(QDir::toNativeSeparators(folder));
  if (!removals.failedFiles.isEmpty())
    parts << withFiles(QStringLiteral("恢复出厂设置时有 %1 个文件未能从本机删除，窗口显示的仍是它们原来的值，"
                                      "下次启动软件时也是如此。")
                           .arg(removals.failedFiles.size()),
                       folder, QStringLiteral("未能删除的文件"), removals.failedFiles);
  if (!removals.failedFolders.isEmpty())
    parts << withFiles(QStringLiteral("恢复出厂设置时有 %1 个与设置文件同名的文件夹未能从本机删除（文件夹不是空的便不删除，"
                                      "其中的内容也不删除），这些设置用默认值，也不能保存到本机。")
                           .arg(removals.failedFolders.size()),
                       folder, QStringLiteral("未能删除的文件夹"), removals.failedFolders);
  return parts.join(QStringLiteral("\n\n"));
}

}  // namespace rtu
