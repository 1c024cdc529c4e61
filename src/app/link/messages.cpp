/*
 * Shows critical message boxes, either modal and blocking or open and returning at once, adapts a
 * plain reporter to the open-box form, and loads Qt's Chinese translation.
 */
#include "app/link/messages.h"

#include "app/shell/message_box.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace rtu {

void showCriticalBox(const QString& title, const QString& text, QWidget* parent) {
  execMessageBox(QMessageBox::Critical, title, text, parent);
}

CriticalReporter criticalBoxReporter() {
  return [](const QString& title, const QString& text) { showCriticalBox(title, text); };
}

QMessageBox* openCriticalBox(QWidget* window, const QString& title, const QString& text) {
  // The box is application-modal and deleted on close; show() returns before the user answers,
  // unlike exec.
  QMessageBox* box = makeMessageBox(QMessageBox::Critical, title, text, window);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  box->show();
  return box;
}

OpenBoxReporter withoutBox(CriticalReporter reporter) {
  return [reporter = std::move(reporter)](QWidget*, const QString& title, const QString& text) {
    // An empty reporter makes the result tell nothing.
    if (reporter) reporter(title, text);
  };
}

bool installChineseTranslation(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // qt_zh_CN is tried when qtbase_zh_CN does not load; the application owns a translator that
  // loaded.
  if (translator->load(QStringLiteral("qtbase_zh_CN"), folder) ||
      translator->load(QStringLiteral("qt_zh_CN"), folder)) {
    QCoreApplication::installTranslator(translator);
    return true;
  }
  delete translator;
  return false;
}

}  // namespace rtu
