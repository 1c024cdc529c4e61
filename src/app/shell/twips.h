#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace rtu {

inline constexpr double kTwipsPerInch = 1440.0;

// A window's frame as window systems draw it (title bar at the top), for
// placing a window before the window system has told the frame of any
// window of the program.
inline constexpr QMargins kUsualWindowFrame(4, 36, 4, 4);

// Twips (1/1440 inch) to pixels with the logical DPI of the screen that shows
// `reference` (or of the primary screen when it is null).
int twipsToPixelsX(double twips, const QWidget* reference = nullptr);
int twipsToPixelsY(double twips, const QWidget* reference = nullptr);
QSize twipsToPixels(QSize twips, const QWidget* reference = nullptr);
// A rectangle: its edges converted, so that rectangles that meet in twips
// meet in pixels.
QRect twipsToPixels(const QRect& twips, const QWidget* reference = nullptr);

// Gives `control` its design place in its parent, `twips` in the parent's
// co-ordinates: its left edge and width as designed, and the designed
// height or the height it asks for, whichever is more, centred on the
// designed middle. Its place and size stay, however the parent is resized
// and whatever the control comes to show.
void placeAtDesign(QWidget* control, const QRect& twips);

// The frame of a top-level window: the one the window system reports for
// it once it is shown; before, the one it reported last for a window placed
// here or placed from (the main window), neither maximised nor full screen:
// the program's windows share one window manager's decoration;
// kUsualWindowFrame while it has told none.
QMargins windowFrame(const QWidget* window);

// Moves the top-level window `window` to `anchor`'s top-left corner plus an
// offset given in twips: (top, left) as windows are placed, top first. Both
// corners are those of the frames, title bars included. A window not shown
// yet gets its final size first (see showAtOffset). The window, frame and
// title bar included, stays within the available area of the anchor's
// screen: it is moved in where it would stick out, and made smaller (no
// smaller than its minimum size) where that area is smaller than the
// window. A window whose own frame is not known yet is taken to have the
// frame windowFrame() gives.
void placeAtOffset(QWidget* window, const QWidget* anchor, double topTwips, double leftTwips);

// Shows the top-level window `window` modeless with its frame at that place:
// placed before it is shown, so that the window system gets its place and
// size together, and again after (a window already shown may have moved).
// Placing only after the first show would put the client area there, since
// the frame is not known yet, and the title bar would stand above the place.
void showAtOffset(QWidget* window, const QWidget* anchor, double topTwips, double leftTwips);

}  // namespace rtu
