#include "app/link/messages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

namespace rtu {

void showCriticalBox(const QString& title, const QString& text, QWidget* parent) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
  box.exec();
}

CriticalReporter criticalBoxReporter() {
  return [](const QString& title, const QString& text) { showCriticalBox(title, text); };
}

bool installChineseTranslation(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (translator->load(QStringLiteral("qtbase_zh_CN"), folder) ||
      translator->load(QStringLiteral("qt_zh_CN"), folder)) {
    QCoreApplication::installTranslator(translator);
    return true;
  }
  delete translator;
  return false;
}

}  // namespace rtu
