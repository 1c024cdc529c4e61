#include "app/link/messages.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTranslator>

#include <algorithm>

namespace rtu {

void showCriticalBox(const QString& title, const QString& text, QWidget* parent) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
  showLineBreaksOnce(box);
  box.exec();
}

QString singleLineBreaks(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c != u'\n' && c != u'\r') {
      out += c;
      continue;
    }
    out += u'\n';
    // The other half of a pair ends the same line.
    if (i + 1 < text.size() && text.at(i + 1) != c && (text.at(i + 1) == u'\n' || text.at(i + 1) == u'\r')) ++i;
  }
  return out;
}

void showLineBreaksOnce(QMessageBox& box) {
  const QString shown = singleLineBreaks(box.text());
  auto* given = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (shown == box.text() || !given || !box.layout()) return;

  // A label of its own shows the text in the place of the box's label,
  // which keeps the text as given.
  auto* label = new QLabel(shown, &box);
  label->setObjectName(QStringLiteral("MessageText"));
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(given->textInteractionFlags());
  label->setAlignment(given->alignment());
  label->setContentsMargins(given->contentsMargins());
  label->setWordWrap(true);
  // As wide as its widest line, up to the width at which a box starts to
  // wrap its text (half the screen, at most 500 pixels).
  const QFontMetrics metrics(label->font());
  int widest = 0;
  for (const QString& line : shown.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  int wrapWidth = 500;
  if (const QScreen* screen = box.screen()) wrapWidth = std::min(wrapWidth, screen->availableGeometry().width() / 2);
  const QMargins margins = label->contentsMargins();
  label->setMinimumWidth(std::min(widest + margins.left() + margins.right() + 1, wrapWidth));
  delete box.layout()->replaceWidget(given, label);
  given->hide();
}

CriticalReporter criticalBoxReporter() {
  return [](const QString& title, const QString& text) { showCriticalBox(title, text); };
}

QMessageBox* openCriticalBox(QWidget* window, const QString& title, const QString& text) {
  auto* box = new QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, window);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  showLineBreaksOnce(*box);
  box->show();
  return box;
}

OpenBoxReporter withoutBox(CriticalReporter reporter) {
  return [reporter = std::move(reporter)](QWidget*, const QString& title, const QString& text) -> QWidget* {
    if (reporter) reporter(title, text);
    return nullptr;
  };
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
