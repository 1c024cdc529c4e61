#include "app/link/transaction_runner.h"

#include "app/link/server_link.h"
#include "app/shell/field_captions.h"
#include "app/shell/window_guard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHash>
#include <QThread>

namespace rtu {
namespace {

// Disabling the button that has the keyboard focus would pass the focus on
// to the next control, often a text box with all its text selected, where
// the next key press replaces it. So the focus leaves the button for no
// control while the button is disabled and comes back to it when it is
// enabled again, unless the user has put it somewhere else meanwhile.
std::function<void(bool)> keepingFocus(QAbstractButton* button, std::function<void(bool)> setEnabled) {
  QPointer<QAbstractButton> guarded(button);
  auto hadFocus = std::make_shared<bool>(false);
  return [guarded, hadFocus, setEnabled = std::move(setEnabled)](bool on) {
    if (!on && guarded && guarded->window()->focusWidget() == guarded) {
      *hadFocus = true;
      guarded->clearFocus();
    }
    if (setEnabled) setEnabled(on);
    if (on && *hadFocus) {
      *hadFocus = false;
      if (guarded && guarded->isEnabled() && guarded->isVisible() && !guarded->window()->focusWidget())
        guarded->setFocus(Qt::OtherFocusReason);
    }
  };
}

}  // namespace

TransactionRunner::TransactionRunner(ServerLink& link, Dispatcher& dispatcher, FieldModel& main, QObject* parent)
    : QObject(parent),
      link_(link),
      dispatcher_(dispatcher),
      main_(main),
      transaction_(*this),
      wait_(std::make_unique<WaitWindow>()),
      reporter_(criticalBoxReporter()),
      refusalReporter_(openCriticalBox),
      warningReporter_(warningBoxReporter()),
      sleep_([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }) {}

TransactionRunner::~TransactionRunner() = default;

bool TransactionRunner::run(OperationSpec opSpec, QAbstractButton* button) {
  // One operation at a time. A click that would start another while one
  // waits is told so, and nothing of it runs: its button stays as it was.
  // The box does not hold up the wait, so that no reply of the waiting
  // operation is missed while the user reads it; it stands over the window
  // clicked in until the user answers it.
  if (transaction_.busy()) {
    QWidget* over = button ? button->window() : (mainWindow_ ? mainWindow_() : nullptr);
    if (refusalReporter_)
      refusalReporter_(over, QString::fromUtf8(kOperationRefusedTitle), QString::fromUtf8(kOperationRefusedText));
    return false;
  }
  QWidget* window = button ? button->window() : nullptr;
  if (button && !opSpec.setButtonEnabled) {
    QPointer<QAbstractButton> guarded(button);
    opSpec.setButtonEnabled = [guarded](bool on) {
      if (guarded) guarded->setEnabled(on);
    };
  }
  if (button) opSpec.setButtonEnabled = keepingFocus(button, std::move(opSpec.setButtonEnabled));
  // The saves that failed, of the unit-ID bookkeeping and of the page's
  // fields, are told last, in one warning; a value a file could not keep is
  // named by its field's caption, read while the window still stands.
  StoreWrites pageWrites;
  QHash<QString, QString> captions;
  unitIdWrites_ = StoreWrites();
  if (opSpec.savePageFields && store_) {
    opSpec.savePageFields = [save = std::move(opSpec.savePageFields), store = *store_, &pageWrites, &captions,
                             shown = QPointer<QWidget>(window)] {
      pageWrites = store.writesOf(save);
      for (const UnkeptValue& value : pageWrites.unkept)
        if (shown && !value.control.isEmpty()) captions.insert(value.control, fieldCaption(shown, value.control));
    };
  }
  std::optional<WindowOperation> operation;
  if (window) operation.emplace(window);
  owner_ = window;
  ownerHadWindow_ = window != nullptr;
  ownerWasVisible_ = window && window->isVisible();
  ownerOperation_ = operation ? &*operation : nullptr;
  const bool ran = transaction_.run(opSpec);
  ownerOperation_ = nullptr;
  owner_ = nullptr;
  ownerHadWindow_ = false;
  if (store_ && !(exiting_ && exiting_())) {
    QStringList notSaved;
    if (unitIdWrites_.failed > 0) notSaved << unitIdsNotSavedText(store_->folder(), unitIdWrites_);
    if (pageWrites.failed > 0)
      notSaved << failedSavesText(store_->folder(), pageWrites,
                                  [&captions](const QString& control) { return captions.value(control); });
    if (!notSaved.isEmpty()) showWarning(QString::fromUtf8(kStoreWarningTitle), notSaved.join(QStringLiteral("\n\n")));
  }
  return ran;
}

bool TransactionRunner::runPageRead(char pageCode, QAbstractButton* button) {
  return run(mainPageReadOperation(pageCode), button);
}

bool TransactionRunner::runVersionRead(QAbstractButton* button) { return run(versionReadOperation(), button); }

void TransactionRunner::send(const Bytes& datagram) { link_.send(datagram); }

void TransactionRunner::setMainWindow(QWidget* window) {
  QPointer<QWidget> guarded(window);
  mainWindow_ = [guarded]() -> QWidget* { return guarded; };
}

void TransactionRunner::showWaitWindow() { wait_->showAt(mainWindow_ ? mainWindow_() : nullptr); }

void TransactionRunner::startWaitBar() { wait_->startBar(); }

void TransactionRunner::closeWaitWindow() { wait_->closeWindow(); }

void TransactionRunner::showCritical(const QString& title, const QString& text) {
  if (reporter_) reporter_(title, text);
}

void TransactionRunner::showWarning(const QString& title, const QString& text) {
  if (warningReporter_) warningReporter_(title, text);
}

void TransactionRunner::sleepMs(int ms) {
  if (sleep_) sleep_(ms);
}

void TransactionRunner::runPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TransactionRunner::sendLogin() { link_.sendLogin(); }

void TransactionRunner::rememberUnitId(RememberForm form) {
  if (!remember_) return;
  if (store_)
    unitIdWrites_ = store_->writesOf([&] { remember_(form); });
  else
    remember_(form);
}

Abandon TransactionRunner::abandoned() {
  if (exiting_ && exiting_()) return Abandon::Exiting;
  if (!ownerHadWindow_) return Abandon::No;
  if (!owner_ || (ownerOperation_ && ownerOperation_->windowClosed()) || (ownerWasVisible_ && !owner_->isVisible()))
    return Abandon::WindowClosed;
  return Abandon::No;
}

}  // namespace rtu
