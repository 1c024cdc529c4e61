#include "app/shell/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace rtu {
namespace {

QScreen* screenOf(const QWidget* reference) {
  if (reference && reference->screen()) return reference->screen();
  return QGuiApplication::primaryScreen();
}

int convert(double twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch)); }

// The frame the window system reported last for a window of the program
// in its usual state.
std::optional<QMargins> lastReportedFrame;

// The frame the window system reports for the top-level `window`: none
// before it is shown, nor while the window system has not told it. A frame
// told is remembered for the windows not shown yet.
std::optional<QMargins> reportedFrame(const QWidget* window) {
  if (!window || !window->isWindow() || !window->isVisible()) return std::nullopt;
  const QRect client = window->geometry();
  const QRect frame = window->frameGeometry();
  if (frame == client) return std::nullopt;
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
  // A maximised or full-screen window may be drawn without its border.
  if (!(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) lastReportedFrame = margins;
  return margins;
}

// The start of a span of `length` within [first, first + room): as near to
// `wanted` as fits, the first place when it does not fit at all.
int fitSpan(int wanted, int length, int first, int room) {
  return std::max(first, std::min(wanted, first + room - length));
}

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

QRect twipsToPixels(const QRect& twips, const QWidget* reference) {
  const QPoint topLeft(twipsToPixelsX(twips.x(), reference), twipsToPixelsY(twips.y(), reference));
  const QPoint end(twipsToPixelsX(twips.x() + twips.width(), reference),
                   twipsToPixelsY(twips.y() + twips.height(), reference));
  return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

void placeAtDesign(QWidget* control, const QRect& twips) {
  if (!control) return;
  const QRect design = twipsToPixels(twips, control);
  const int height = std::max(design.height(), control->sizeHint().height());
  control->setFixedSize(design.width(), height);
  control->move(design.x(), design.center().y() - (height - 1) / 2);
}

QMargins windowFrame(const QWidget* window) {
  if (const std::optional<QMargins> own = reportedFrame(window)) return *own;
  return lastReportedFrame.value_or(kUsualWindowFrame);
}

void placeAtOffset(QWidget* window, const QWidget* anchor, double topTwips, double leftTwips) {
  if (!window) return;
  // A window that leaves its size to its layout would otherwise be resized
  // while it is shown, after the window system got its place: the window
  // system then takes that place for the client area's.
  if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) window->adjustSize();
  // The anchor, shown, tells the frame where the window cannot yet.
  if (anchor) reportedFrame(anchor->window());
  const QPoint origin = anchor ? anchor->pos() : QPoint();
  const QPoint wanted(origin.x() + twipsToPixelsX(leftTwips, anchor), origin.y() + twipsToPixelsY(topTwips, anchor));
  const QScreen* screen = screenOf(anchor ? anchor : window);
  if (!screen) {
    window->move(wanted);
    return;
  }
  // On the screen: moved in where the window would stick out, and made
  // smaller where the screen is smaller than the window.
  const QRect area = screen->availableGeometry();
  const QMargins frame = windowFrame(window);
  const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
  if (window->width() > room.width() || window->height() > room.height())
    window->resize(window->size().boundedTo(room));
  const QSize outer = window->size().grownBy(frame);
  const QPoint place(fitSpan(wanted.x(), outer.width(), area.left(), area.width()),
                     fitSpan(wanted.y(), outer.height(), area.top(), area.height()));
  // Moved only when it is not there: a shown window moved on its way there
  // can end up elsewhere while the window system has not told its frame.
  if (window->pos() != place) window->move(place);
}

void showAtOffset(QWidget* window, const QWidget* anchor, double topTwips, double leftTwips) {
  if (!window) return;
  placeAtOffset(window, anchor, topTwips, leftTwips);
  window->show();
  placeAtOffset(window, anchor, topTwips, leftTwips);
}

}  // namespace rtu
