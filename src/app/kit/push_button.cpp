#include "app/kit/push_button.h"

#include <QPushButton>

namespace rtu {

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  // QPushButton clicks on Enter only as an auto-default button, which it is
  // by default in a dialog alone.
  button->setAutoDefault(true);
  return button;
}

}  // namespace rtu
