#include "app/shell/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace rtu {
namespace {

QScreen* screenOf(const QWidget* reference) {
  if (reference && reference->screen()) return reference->screen();
  return QGuiApplication::primaryScreen();
}

int convert(double twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch)); }

}  // namespace

int twipsToPixelsX(double twips, const QWidget* reference) {
  const QScreen* s = screenOf(reference);
  return convert(twips, s ? s->logicalDotsPerInchX() : 96.0);
}

int twipsToPixelsY(double twips, const QWidget* reference) {
  const QScreen* s = screenOf(reference);
  return convert(twips, s ? s->logicalDotsPerInchY() : 96.0);
}

QSize twipsToPixels(QSize twips, const QWidget* reference) {
  return {twipsToPixelsX(twips.width(), reference), twipsToPixelsY(twips.height(), reference)};
}

void placeAtOffset(QWidget* window, const QWidget* anchor, double topTwips, double leftTwips) {
  if (!window) return;
  // A window that leaves its size to its layout would otherwise be resized
  // while it is shown, after the window system got its place: the window
  // system then takes that place for the client area's.
  if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) window->adjustSize();
  const QPoint origin = anchor ? anchor->pos() : QPoint();
  window->move(origin.x() + twipsToPixelsX(leftTwips, anchor), origin.y() + twipsToPixelsY(topTwips, anchor));
}

void showAtOffset(QWidget* window, const QWidget* anchor, double topTwips, double leftTwips) {
  if (!window) return;
  placeAtOffset(window, anchor, topTwips, leftTwips);
  window->show();
  placeAtOffset(window, anchor, topTwips, leftTwips);
}

}  // namespace rtu
