#include "app/shell/field_captions.h"

#include <QLabel>
#include <QWidget>

namespace rtu {
namespace {

// A label's text as the window shows it: "&&" is one "&", a lone "&" only
// marks the shortcut's letter; lines run on, and a closing colon goes.
QString shownCaption(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) == u'&' && i + 1 < text.size()) ++i;
    out += text.at(i);
  }
  out = out.simplified();
  while (out.endsWith(u'：') || out.endsWith(u':')) out.chop(1);
  return out.trimmed();
}

}  // namespace

QString fieldCaption(const QWidget* window, const QString& control) {
  if (!window || control.isEmpty()) return QString();
  const QList<QWidget*> inputs = window->findChildren<QWidget*>(control);
  for (const QWidget* input : inputs) {
    if (input->window() != window) continue;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
      if (label->buddy() != input) continue;
      if (const QString caption = shownCaption(label->text()); !caption.isEmpty()) return caption;
    }
  }
  for (const QWidget* input : inputs) {
    if (input->window() != window) continue;
    if (const QString caption = shownCaption(input->accessibleName()); !caption.isEmpty()) return caption;
  }
  return QString();
}

}  // namespace rtu
