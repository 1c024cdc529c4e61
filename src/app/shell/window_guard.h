#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

namespace rtu {

// Marks a window as running an operation that lets pending events run (a
// device operation waiting for its reply). While one runs, closing the
// window through closeWindowSafely() hides it at once and leaves its
// destruction to the end of the last such operation.
//
//   void RelayWindow::onWrite() {
//     rtu::WindowOperation op(this);
//     ... wait for the reply (events run) ...
//     if (op.windowClosed()) return;   // the window went away meanwhile
//     ... save the page ...
//   }
class WindowOperation {
 public:
  explicit WindowOperation(QWidget* window);
  ~WindowOperation();
  WindowOperation(const WindowOperation&) = delete;
  WindowOperation& operator=(const WindowOperation&) = delete;

  // True once the window was closed after this operation began (by its
  // return button, a tab, an opener or the end of the program).
  bool windowClosed() const { return *closed_; }

 private:
  QPointer<QWidget> window_;
  std::shared_ptr<bool> closed_;
};

// Closes a top-level window for good: hides it now and destroys it, at once
// when no operation of it runs, else after the last one returns.
// Safe to call twice and on a null pointer.
void closeWindowSafely(QWidget* window);

// True while an operation of `window` runs.
bool windowBusy(const QWidget* window);

}  // namespace rtu
