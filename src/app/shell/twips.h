#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace rtu {

inline constexpr double kTwipsPerInch = 1440.0;

// Twips (1/1440 inch) to pixels with the logical DPI of the screen that shows
// `reference` (or of the primary screen when it is null).
int twipsToPixelsX(double twips, const QWidget* reference = nullptr);
int twipsToPixelsY(double twips, const QWidget* reference = nullptr);
QSize twipsToPixels(QSize twips, const QWidget* reference = nullptr);

// Moves the top-level window `window` to `anchor`'s top-left corner plus an
// offset given in twips: (top, left) as windows are placed, top first.
void placeAtOffset(QWidget* window, const QWidget* anchor, double topTwips, double leftTwips);

}  // namespace rtu
