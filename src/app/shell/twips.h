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
// offset given in twips: (top, left) as windows are placed, top first. Both
// corners are those of the frames, title bars included. A window not shown
// yet gets its final size first (see showAtOffset).
void placeAtOffset(QWidget* window, const QWidget* anchor, double topTwips, double leftTwips);

// Shows the top-level window `window` modeless with its frame at that place:
// placed before it is shown, so that the window system gets its place and
// size together, and again after (a window already shown may have moved).
// Placing only after the first show would put the client area there, since
// the frame is not known yet, and the title bar would stand above the place.
void showAtOffset(QWidget* window, const QWidget* anchor, double topTwips, double leftTwips);

}  // namespace rtu
