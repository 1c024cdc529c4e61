#include "app/kit/page_text_box.h"

#include <QWheelEvent>

namespace rtu {

PageTextBox::PageTextBox(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  // Keyboard and click, not the wheel.
  setFocusPolicy(Qt::StrongFocus);
}

void PageTextBox::wheelEvent(QWheelEvent* event) {
  if (!hasFocus()) {
    event->ignore();  // for the widgets the box sits in
    return;
  }
  QPlainTextEdit::wheelEvent(event);
}

}  // namespace rtu
