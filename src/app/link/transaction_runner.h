#pragma once

#include "app/link/messages.h"
#include "app/link/wait_window.h"
#include "app/shell/store_warnings.h"
#include "protocol/dispatch.h"
#include "protocol/transaction/command_transaction.h"
#include "store/field_model.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;

namespace rtu {

class ServerLink;
class WindowOperation;

// Runs the device operations of every window: the host of the one
// CommandTransaction. It sends through the ServerLink, shows the shared wait
// window Form3, shows the messages through its reporter, polls ReplyStatus
// with a 10 ms sleep and a run of pending events between polls, and lets one
// operation run at a time: a run asked for while another waits shows
// kOperationRefusedText over the window of its button (through the refusal
// reporter), does nothing else and returns false. That box stays until the
// user answers it, however long after the wait: a box that went by itself
// would leave the key meant for it to the control behind it, where Enter
// presses a focused button.
//
// A page uses it like this (the OperationSpec factories are in
// protocol/transaction/operation.h):
//
//   // page write: fields saved last, on every path
//   ctx.transactions->run(pageWriteOperation(
//       [&model](const QString& unitId) { return buildMyPageFrame(unitId, model); },
//       [&] { ctx.store.savePage(table, 3, model); }), button);
//   // page read of a group window
//   ctx.transactions->run(pageReadOperation('4', '3', HintLine::RtuGprs), button);
//   // text command (relay test button)
//   ctx.transactions->run(textCommandOperation(
//       [text](const QString& unitId) { return buildTextCommand(unitId, text); },
//       [&] { model.setText("Label1(79)", status); }), button);
//
// When the operation's unit-ID bookkeeping or the saving of a page's fields
// (last of the tail, after the operation's own message) could not write
// every file, one warning tells, once the operation has ended: how many,
// why for a value the file cannot keep (naming its field by the caption the
// button's window shows for it), the folder and the first few files
// (setFieldStore names the store whose writes are watched; the warning goes
// through the reporter).
//
// The button is disabled while the operation runs and enabled again at its
// end, with the keyboard focus back on it when it had it (no other control
// takes the focus meanwhile); when the button's window closes while the
// operation waits (by closeWindowSafely, by being hidden, or by being
// deleted), the wait ends without a message and the tail runs. When the
// program is ending (setExiting's test says so) a waiting operation stops at
// once and runs nothing more.
class TransactionRunner : public QObject, private TransactionHost {
  Q_OBJECT
 public:
  TransactionRunner(ServerLink& link, Dispatcher& dispatcher, FieldModel& main, QObject* parent = nullptr);
  ~TransactionRunner() override;

  // Runs one operation to its end. `button` (may be null) is its own button
  // unless opSpec.setButtonEnabled is already set; its window is the window
  // whose closing ends the wait. False when another operation is running
  // (the refusal has then been shown and nothing else done).
  bool run(OperationSpec opSpec, QAbstractButton* button = nullptr);

  // The main window's "读出本页设置" of a page ('2' network, '3' relay
  // commands, '4' timers, '5' outputs, '6' alarm numbers, '8' alarm
  // contents, 'D' analogue) and "读出设备版本号和日期".
  bool runPageRead(char pageCode, QAbstractButton* button = nullptr);
  bool runVersionRead(QAbstractButton* button = nullptr);

  bool busy() const { return transaction_.busy(); }

  // Where Form3 is placed from (the main window).
  void setMainWindow(QWidget* window);
  void setMainWindowSource(std::function<QWidget*()> source) { mainWindow_ = std::move(source); }
  // Where messages go: failures (default: a modal box with the critical
  // icon), warnings (default: one with the warning icon) and the refusal of
  // an operation while another waits (default: openCriticalBox over the
  // window of the refused button, or the main window when it has none).
  // setReporter sends all three to `reporter`, the refusal opening no box.
  void setReporter(CriticalReporter reporter) {
    warningReporter_ = reporter;
    refusalReporter_ = withoutBox(reporter);
    reporter_ = std::move(reporter);
  }
  void setRefusalReporter(OpenBoxReporter reporter) { refusalReporter_ = std::move(reporter); }
  void setWarningReporter(MessageReporter reporter) { warningReporter_ = std::move(reporter); }
  void showWarning(const QString& title, const QString& text);
  // The store whose failed saves a page write tells (default: none).
  void setFieldStore(const FieldStore& store) { store_ = store; }
  // The poll's sleep (default: the thread sleeps); tests shorten it.
  void setSleep(std::function<void(int ms)> sleep) { sleep_ = std::move(sleep); }
  // RememberUnitId in the given form (default: nothing).
  void setRememberUnitId(std::function<void(RememberForm)> remember) { remember_ = std::move(remember); }
  // True once the program is ending (default: never).
  void setExiting(std::function<bool()> exiting) { exiting_ = std::move(exiting); }

  WaitWindow& waitWindow() { return *wait_; }

 private:
  FieldModel& mainFields() override { return main_; }
  ReplyState& reply() override { return dispatcher_.state(); }
  void send(const Bytes& datagram) override;
  void showWaitWindow() override;
  void startWaitBar() override;
  void closeWaitWindow() override;
  void showCritical(const QString& title, const QString& text) override;
  void sleepMs(int ms) override;
  void runPendingEvents() override;
  void sendLogin() override;
  void rememberUnitId(RememberForm form) override;
  Abandon abandoned() override;

  ServerLink& link_;
  Dispatcher& dispatcher_;
  FieldModel& main_;
  CommandTransaction transaction_;
  std::unique_ptr<WaitWindow> wait_;
  std::function<QWidget*()> mainWindow_;
  CriticalReporter reporter_;
  OpenBoxReporter refusalReporter_;
  MessageReporter warningReporter_;
  std::optional<FieldStore> store_;
  std::function<void(int)> sleep_;
  std::function<void(RememberForm)> remember_;
  std::function<bool()> exiting_;

  // What the running operation's unit-ID bookkeeping wrote.
  StoreWrites unitIdWrites_;

  // The window of the running operation.
  QPointer<QWidget> owner_;
  bool ownerHadWindow_ = false;
  bool ownerWasVisible_ = false;
  WindowOperation* ownerOperation_ = nullptr;
};

}  // namespace rtu
