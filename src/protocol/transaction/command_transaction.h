#pragma once

#include "protocol/dispatch.h"
#include "protocol/transaction/operation.h"
#include "store/field_model.h"

#include <QString>
#include <vector>

namespace rtu {

// Why a waiting operation stops before its outcome.
enum class Abandon {
  No,
  WindowClosed,  // the window whose button started it was closed: the wait ends without a
                 // message and the tail runs (callbacks must stay safe until run() returns)
  Exiting,       // the program ends: nothing more runs, not even the tail
};

// What the transaction needs of the program around it. The program's host
// is TransactionRunner (windows, socket, message boxes); tests use a fake.
class TransactionHost {
 public:
  virtual ~TransactionHost() = default;

  // The main window's fields (UnitId, ConnectionCaption, VersionDisplay).
  virtual FieldModel& mainFields() = 0;
  // ReplyStatus and ReplyText, as the data-arrival handler leaves them.
  virtual ReplyState& reply() = 0;

  // One datagram through the main window's socket. A failed send is not
  // reported: the wait then times out.
  virtual void send(const Bytes& datagram) = 0;

  // The wait window Form3.
  virtual void showWaitWindow() = 0;  // show modeless and place it
  virtual void startWaitBar() = 0;    // the bar runs to 13 and closes the window
  virtual void closeWaitWindow() = 0;

  // A modal message box with the critical icon and an OK button.
  virtual void showCritical(const QString& title, const QString& text) = 0;

  virtual void sleepMs(int ms) = 0;
  virtual void runPendingEvents() = 0;

  virtual void sendLogin() = 0;
  virtual void rememberUnitId(RememberForm form) = 0;

  // Asked after every run of pending events while an operation waits.
  virtual Abandon abandoned() = 0;
};

enum class AwaitOutcome { Accepted, Returned, TimedOut, Abandoned };

// AwaitReply: tests ReplyStatus for an awaited kind, then for 100; sleeps
// 10 ms; after the limit-th sleep the wait has timed out; otherwise pending
// events run and it tests again.
AwaitOutcome awaitReply(TransactionHost& host, const std::vector<std::uint8_t>& awaited, int pollLimit);

// The messages of the transaction (lines of LinkFailureMessage joined by LF CR).
QString linkFailureText(FailureKind kind, HintLine hint);
QString linkFailureTitle(FailureKind kind);

inline constexpr char kNotConnectedText[] = "设置软件还没连接到网络！";
inline constexpr char kNotConnectedTitle[] = "网络通信出错！";
inline constexpr char kEmptyUnitIdText[] = "写入参数的设备网络身份ID号不能为空！";
inline constexpr char kSystemErrorTitle[] = "系统出错！";
inline constexpr char kBadUnitIdText[] = "设备网络身份ID号只能由数字组成，且不超过30位！";
inline constexpr char kReturnedTitle[] = "操作指令被系统退回！";

// CommandTransaction: one device operation at a time over a host. run()
// returns only when the operation has ended (tail included); it returns
// false, having done nothing at all, when another operation is still running
// (one started it, and this run was reached from its wait).
class CommandTransaction {
 public:
  explicit CommandTransaction(TransactionHost& host) : host_(host) {}

  bool run(const OperationSpec& opSpec);
  bool busy() const { return busy_; }

 private:
  enum class End { Refused, Done, Exiting };
  End sendAndAwait(const OperationSpec& opSpec);
  bool buildAndSend(const FrameStep& step, const QString& unitId);
  void tail(const OperationSpec& opSpec);

  TransactionHost& host_;
  bool busy_ = false;
};

}  // namespace rtu
