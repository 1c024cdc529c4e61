#pragma once

#include <QColor>
#include <QFrame>

namespace rtu {

// A box ruled round in a colour of its own, drawn over the frame's width
// (a frame drawn by the style takes the colour of the text, which its
// contents would inherit).
class OutlinedBox : public QFrame {
 public:
  OutlinedBox(QWidget* parent, const QColor& line);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor line_;
};

}  // namespace rtu
