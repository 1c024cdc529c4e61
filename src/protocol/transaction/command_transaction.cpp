#include "protocol/transaction/command_transaction.h"

#include "protocol/transaction/link_fields.h"

#include <algorithm>

namespace rtu {

namespace {

constexpr int kPollSleepMs = 10;

void clearVersionDisplay(FieldModel& fields) {
  fields.setText(QString::fromUtf8(link::kVersionModel), QString());
  fields.setText(QString::fromUtf8(link::kVersionText), QString());
}

// Resets the busy flag however run() is left.
class BusyGuard {
 public:
  explicit BusyGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyGuard() { flag_ = false; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

AwaitOutcome awaitReply(TransactionHost& host, const std::vector<std::uint8_t>& awaited, int pollLimit) {
  int count = 0;
  for (;;) {
    const std::uint8_t status = host.reply().status;
    if (std::find(awaited.begin(), awaited.end(), status) != awaited.end()) return AwaitOutcome::Accepted;
    if (status == kServerReturned) return AwaitOutcome::Returned;
    host.sleepMs(kPollSleepMs);
    ++count;
    if (count >= pollLimit) return AwaitOutcome::TimedOut;
    host.runPendingEvents();
    if (host.abandoned() != Abandon::No) return AwaitOutcome::Abandoned;
  }
}

QString linkFailureTitle(FailureKind kind) {
  switch (kind) {
    case FailureKind::Write: return QStringLiteral("写入设置失败！");
    case FailureKind::Read: return QStringLiteral("读出设置失败！");
    case FailureKind::Version: return QStringLiteral("读出版本失败！");
  }
  return {};
}

QString linkFailureText(FailureKind kind, HintLine hint) {
  QString first;
  switch (kind) {
    case FailureKind::Write: first = QStringLiteral("设置写入失败。你可能存在以下之一的错误："); break;
    case FailureKind::Read: first = QStringLiteral("读出设置失败。你可能存在以下之一的错误："); break;
    case FailureKind::Version: first = QStringLiteral("读出版本失败。你可能存在以下之一的错误："); break;
  }
  QString second;
  switch (hint) {
    case HintLine::MainWindow: second = QStringLiteral("1：“澄犀”设备未连接网络（GPRS指示灯不亮）。"); break;
    case HintLine::RtuGprs: second = QStringLiteral("1：RTU设备未连接网络（GPRS指示灯不亮）。"); break;
    case HintLine::RtuOnline: second = QStringLiteral("1：RTU设备未连接网络（上网指示灯不亮）。"); break;
  }
  const QString breakLine = QStringLiteral("\n\r");
  return first + breakLine + second + breakLine + QStringLiteral("2：手机卡必须开通GPRS功能，并且一定要开通CMNET外网。") +
         breakLine + QStringLiteral("3：网络通讯状态不佳，稍后再反复试一下。");
}

bool CommandTransaction::run(const OperationSpec& opSpec) {
  if (busy_ || opSpec.frames.empty()) return false;
  BusyGuard guard(busy_);

  if (opSpec.setButtonEnabled) opSpec.setButtonEnabled(false);
  if (opSpec.versionClear == VersionClear::AtStart) clearVersionDisplay(host_.mainFields());
  if (opSpec.kind == OperationKind::TextCommand && opSpec.beforeChecks) opSpec.beforeChecks();

  if (sendAndAwait(opSpec) == End::Exiting) return true;
  tail(opSpec);
  return true;
}

// Steps 3 to 11: the checks, then each frame sent and awaited in turn.
CommandTransaction::End CommandTransaction::sendAndAwait(const OperationSpec& opSpec) {
  FieldModel& fields = host_.mainFields();
  if (fields.text(QString::fromUtf8(link::kConnectionCaption)) != QString::fromUtf8(link::kConnected)) {
    host_.showCritical(QString::fromUtf8(kNotConnectedTitle), QString::fromUtf8(kNotConnectedText));
    return End::Refused;
  }
  if (opSpec.versionClear == VersionClear::AfterConnectionCheck) clearVersionDisplay(fields);
  if (opSpec.checkUnitId && fields.text(QString::fromUtf8(link::kUnitId)).isEmpty()) {
    host_.showCritical(QString::fromUtf8(kSystemErrorTitle), QString::fromUtf8(kEmptyUnitIdText));
    return End::Refused;
  }

  // Every frame of the run goes to the unit ID as the box holds it now,
  // whatever is typed into the box while a frame waits.
  const QString unitId = fields.text(QString::fromUtf8(link::kUnitId));

  if (opSpec.kind == OperationKind::TextCommand) {
    if (!buildAndSend(opSpec.frames.front(), unitId)) return End::Refused;
    host_.startWaitBar();
    return End::Done;
  }

  for (std::size_t i = 0; i < opSpec.frames.size(); ++i) {
    const FrameStep& step = opSpec.frames[i];
    if (!buildAndSend(step, unitId)) return End::Refused;
    switch (awaitReply(host_, step.awaited, step.pollLimit)) {
      case AwaitOutcome::Accepted:
        break;
      case AwaitOutcome::Returned:
        host_.showCritical(QString::fromUtf8(kReturnedTitle), host_.reply().text);
        host_.closeWaitWindow();
        return End::Done;
      case AwaitOutcome::TimedOut:
        if (opSpec.loginAfterTimeout) host_.sendLogin();
        host_.closeWaitWindow();
        host_.showCritical(linkFailureTitle(opSpec.failure), linkFailureText(opSpec.failure, step.hint));
        return End::Done;
      case AwaitOutcome::Abandoned:
        host_.closeWaitWindow();
        return host_.abandoned() == Abandon::Exiting ? End::Exiting : End::Done;
    }
    if (i + 1 == opSpec.frames.size()) {
      if (step.pauseBeforeBarMs > 0) host_.sleepMs(step.pauseBeforeBarMs);
      host_.startWaitBar();
    }
  }
  return End::Done;
}

// Steps 5 to 9: the frame for the run's unit ID, ReplyPending, the send and
// the wait window. A frame that cannot be built is refused with its message
// before anything is sent.
bool CommandTransaction::buildAndSend(const FrameStep& step, const QString& unitId) {
  BuiltFrame frame = step.build ? step.build(unitId) : BuiltFrame(std::optional<Bytes>());
  if (!frame.ok()) {
    if (frame.errorText().isEmpty())
      host_.showCritical(QString::fromUtf8(kSystemErrorTitle), QString::fromUtf8(kBadUnitIdText));
    else
      host_.showCritical(frame.errorTitle(), frame.errorText());
    return false;
  }
  host_.reply().status = kReplyPending;
  host_.send(frame.bytes());
  host_.showWaitWindow();
  return true;
}

// Step 12: bookkeeping and the own button (in the order the operation
// wants), then the page's fields. It runs on every path, also when the
// operation's window was closed while it waited (the window keeps its
// objects until the operation has returned).
void CommandTransaction::tail(const OperationSpec& opSpec) {
  if (opSpec.enableButtonBeforeBookkeeping && opSpec.setButtonEnabled) opSpec.setButtonEnabled(true);
  if (opSpec.bookkeeping != RememberForm::None) host_.rememberUnitId(opSpec.bookkeeping);
  if (!opSpec.enableButtonBeforeBookkeeping && opSpec.setButtonEnabled) opSpec.setButtonEnabled(true);
  if (opSpec.savePageFields) opSpec.savePageFields();
}

}  // namespace rtu
