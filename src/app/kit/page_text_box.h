#pragma once

#include <QPlainTextEdit>

namespace rtu {

// The multi-line text box of the pages: Tab moves on to the next control,
// and the wheel scrolls its text only while it has the keyboard focus;
// otherwise the turn goes to what it sits in.
class PageTextBox : public QPlainTextEdit {
 public:
  explicit PageTextBox(QWidget* parent);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace rtu
