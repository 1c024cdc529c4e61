#include "app/kit/outlined_box.h"

#include <QPainter>

namespace rtu {

OutlinedBox::OutlinedBox(QWidget* parent, const QColor& line) : QFrame(parent), line_(line) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
}

// Four edges one pixel wide, filled and smoothed as a style sheet's border
// is on a scaled screen.
void OutlinedBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal w = width();
  const qreal h = height();
  for (const QRectF& edge : {QRectF(0, 0, w, 1), QRectF(0, h - 1, w, 1), QRectF(0, 0, 1, h), QRectF(w - 1, 0, 1, h)})
    painter.fillRect(edge, line_);
}

}  // namespace rtu
