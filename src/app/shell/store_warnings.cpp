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

QString failedSavesText(const QString& folder, const StoreWrites& writes) {
  QString files = writes.failedFiles.mid(0, kNamedFailedFiles).join(QStringLiteral("、"));
  if (writes.failedFiles.size() > kNamedFailedFiles) files += QStringLiteral(" 等");
  return QStringLiteral("本页有 %1 项设置未能保存到本机，下次启动软件时它们仍是原来的值。\n"
                        "文件夹：%2\n"
                        "未能保存的文件：%3")
      .arg(writes.failed)
      .arg(QDir::toNativeSeparators(folder), files);
}

QString folderNotMadeText(const QString& folder) {
  return QStringLiteral("无法建立本机保存设置的文件夹：\n%1\n本次运行中的设置都不能保存到本机。")
      .arg(QDir::toNativeSeparators(folder));
}

QString folderTakesNoFileText(const QString& folder) {
  return QStringLiteral("本机保存设置的文件夹不能写入文件：\n%1\n本次运行中的设置都不能保存到本机。")
      .arg(QDir::toNativeSeparators(folder));
}

}  // namespace rtu
