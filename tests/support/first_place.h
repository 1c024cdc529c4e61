#pragma once

// A top-level window's place and size at the moment its native window is
// made: what the window system is told first, and takes for the place of
// the frame. A window resized after that (at its first show), or moved only
// after it shows, would stand with its client area at the place and its
// title bar above it, once a window manager frames it.

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QWidget>

namespace rtu::test {

class FirstPlace : public QObject {
 public:
  explicit FirstPlace(QWidget* window) { window->installEventFilter(this); }

  bool seen = false;
  QPoint pos;
  QSize size;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WinIdChange && !seen) {
      const auto* window = static_cast<QWidget*>(watched);
      seen = true;
      pos = window->pos();
      size = window->size();
    }
    return false;
  }
};

}  // namespace rtu::test
