/*
 * Counts, per top-level window, the WindowOperation objects alive for it and remembers a close
 * request, in a Keeper child found again by its object name. closeWindowSafely hides the window
 * and sets the shared closed flag; deletion waits until the busy count is zero, either at once or
 * in the last operation's destructor.
 */
#include "app/shell/window_guard.h"

namespace rtu {
namespace {

// Per-window bookkeeping, kept as a child object of the window.
class Keeper : public QObject {
 public:
  explicit Keeper(QWidget* window) : QObject(window) { setObjectName(name()); }

  static QString name() { return QStringLiteral("rtu_window_keeper"); }

  static Keeper* find(const QWidget* window) {
    return window ? window->findChild<Keeper*>(name(), Qt::FindDirectChildrenOnly) : nullptr;
  }
  static Keeper& of(QWidget* window) {
    if (Keeper* k = find(window)) return *k;
    return *new Keeper(window);
  }

  int busy = 0;
  bool closing = false;
  // Shared with each operation, so windowClosed() can still read it after the window and its
  // keeper are destroyed.
  std::shared_ptr<bool> closedFlag = std::make_shared<bool>(false);
};

}  // namespace

WindowOperation::WindowOperation(QWidget* window) : window_(window) {
  if (!window) {
    closed_ = std::make_shared<bool>(true);
    return;
  }
  Keeper& keeper = Keeper::of(window);
  ++keeper.busy;
  closed_ = keeper.closedFlag;
}

WindowOperation::~WindowOperation() {
  if (!window_) return;
  Keeper* keeper = Keeper::find(window_);
  if (!keeper) return;
  --keeper->busy;
  if (keeper->busy <= 0 && keeper->closing) window_->deleteLater();
}

void closeWindowSafely(QWidget* window) {
  if (!window) return;
  Keeper& keeper = Keeper::of(window);
  window->hide();
  if (keeper.closing) return;
  keeper.closing = true;
  *keeper.closedFlag = true;
  if (keeper.busy <= 0) window->deleteLater();
}

bool windowBusy(const QWidget* window) {
  const Keeper* keeper = Keeper::find(window);
  return keeper && keeper->busy > 0;
}

}  // namespace rtu
