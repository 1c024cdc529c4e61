/*
 * Draws the connection lamp as a filled circle and eight rays. LampWidget paints the circle
 * itself: red when lit, black when not, with a radius of a quarter of its smaller side. Each of
 * the eight LampRay children covers the whole lamp, lets mouse events pass through, and paints one
 * short line outside the circle. setLit shows or hides every ray and repaints the circle.
 * resizeEvent keeps each ray the lamp's size, so every ray finds the same centre.
 */
#include "app/shell/lamp.h"

#include "store/field_model.h"

#include <QPainter>
#include <QtMath>

namespace rtu {
namespace {

// One ray of the lamp; it covers the whole lamp and draws its own segment.
class LampRay : public QWidget {
 public:
  LampRay(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::red, 2));
    const QPointF c = QRectF(rect()).center();
    const double r = std::min(width(), height()) / 2.0;
    // Ray k points 45·k degrees counterclockwise from the right, so ray 2 points straight up.
    const double a = qDegreesToRadians(45.0 * index_);
    // The sine is negated because screen y grows downward.
    const QPointF dir(std::cos(a), -std::sin(a));
    // For a 44×44 lamp, r = 22, so the segment runs from 13.64 to 20.9 pixels from the centre,
    // clear of the 11-pixel circle.
    p.drawLine(c + dir * (r * 0.62), c + dir * (r * 0.95));
  }

 private:
  int index_;
};

}  // namespace

LampWidget::LampWidget(const QString& name, const QString& rayName, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  setMinimumSize(sizeHint());
  for (int k = 0; k < 8; ++k) {
    auto* ray = new LampRay(k, this);
    ray->setObjectName(indexed(rayName, k));
    // Rays start hidden, matching lit_ being false.
    ray->hide();
    rays_.append(ray);
  }
}

void LampWidget::setLit(bool lit) {
  lit_ = lit;
  for (QWidget* ray : rays_) ray->setVisible(lit);
  update();
}

void LampWidget::resizeEvent(QResizeEvent*) {
  for (QWidget* ray : rays_) ray->setGeometry(rect());
}

void LampWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double r = std::min(width(), height()) / 2.0 * 0.5;
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(lit_ ? QColor(255, 0, 0) : QColor(0, 0, 0));
  p.drawEllipse(QRectF(rect()).center(), r, r);
}

}  // namespace rtu
