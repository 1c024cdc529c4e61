#include "app/kit/page_keys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace rtu {

void ignorePageKeys(QWidget* window) {
  // A shortcut of the window takes its key before the focused control sees
  // it; one that nothing is connected to does nothing with it.
  for (const PageKey& key : kPageKeys) new QShortcut(QKeySequence(key.keys), window);
}

}  // namespace rtu
