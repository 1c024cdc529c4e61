#include "app/shell/field_captions.h"

#include "store/caption_names.h"

#include <QLabel>
#include <QWidget>

namespace rtu {
namespace {

// A name as a message shows it: lines run on, and a closing colon goes.
QString shownName(const QString& text) {
  return captionName(text.simplified()).trimmed();
}

// A label's text as the window shows it: "&&" is one "&", a lone "&" only
// marks the shortcut's letter.
QString shownLabel(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) == u'&' && i + 1 < text.size()) ++i;
    out += text.at(i);
  }
  return shownName(out);
}

// The caption of one input: its own accessible name, which its page gives
// it where no one label tells all of it, else the label whose buddy it is.
QString captionOf(const QWidget* window, const QWidget* input) {
  if (const QString name = shownName(input->accessibleName()); !name.isEmpty()) return name;
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    if (label->buddy() != input) continue;
    if (const QString caption = shownLabel(label->text()); !caption.isEmpty()) return caption;
  }
  return QString();
}

}  // namespace

QString fieldCaption(const QWidget* window, const QString& control) {
  if (!window || control.isEmpty()) return QString();
  for (const QWidget* input : window->findChildren<QWidget*>(control)) {
    if (input->window() != window) continue;
    if (const QString caption = captionOf(window, input); !caption.isEmpty()) return caption;
  }
  return QString();
}

}  // namespace rtu
