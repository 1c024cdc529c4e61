#include "protocol/transaction/operation.h"

#include "protocol/dispatch.h"
#include "protocol/frame.h"

namespace rtu {

BuiltFrame::BuiltFrame(std::optional<Bytes> bytes) : bytes_(std::move(bytes)) {}

BuiltFrame BuiltFrame::refused(QString text, QString title) {
  BuiltFrame f;
  f.errorText_ = std::move(text);
  f.errorTitle_ = std::move(title);
  return f;
}

std::uint8_t pageReadReplyKind(char pageCode) {
  int digit = 0;
  if (pageCode >= '0' && pageCode <= '9') digit = pageCode - '0';
  else if (pageCode >= 'A' && pageCode <= 'F') digit = pageCode - 'A' + 10;
  return static_cast<std::uint8_t>(0xD0 + digit);
}

OperationSpec pageReadOperation(char pageCode, char groupDigit, HintLine hint, RememberForm bookkeeping) {
  OperationSpec spec;
  spec.frames.push_back(FrameStep{
      [pageCode, groupDigit](const QString& unitId) -> BuiltFrame { return buildPageRead(unitId, pageCode, groupDigit); },
      {pageReadReplyKind(pageCode)}, 350, hint, 0});
  spec.failure = FailureKind::Read;
  spec.bookkeeping = bookkeeping;
  return spec;
}

OperationSpec mainPageReadOperation(char pageCode) {
  const bool paged = pageCode == '3' || pageCode == '4' || pageCode == '5' || pageCode == '8';
  return pageReadOperation(pageCode, paged ? '1' : 0);
}

OperationSpec versionReadOperation() {
  OperationSpec spec;
  spec.frames.push_back(FrameStep{[](const QString& unitId) -> BuiltFrame { return buildVersionRequest(unitId); },
                                  {kVersionTextReplyKind, kVersionReplyKind}, 300, HintLine::MainWindow, 0});
  spec.failure = FailureKind::Version;
  return spec;
}

OperationSpec commandOperation(FrameFunction frame, HintLine hint, RememberForm bookkeeping) {
  OperationSpec spec;
  spec.versionClear = VersionClear::AtStart;
  spec.frames.push_back(FrameStep{std::move(frame), {kWriteAccepted}, 300, hint, 0});
  spec.failure = FailureKind::Write;
  spec.bookkeeping = bookkeeping;
  return spec;
}

OperationSpec pageWriteOperation(FrameFunction frame, std::function<void()> savePageFields, HintLine hint,
                                 RememberForm bookkeeping) {
  OperationSpec spec = commandOperation(std::move(frame), hint, bookkeeping);
  spec.savePageFields = std::move(savePageFields);
  return spec;
}

OperationSpec textCommandOperation(FrameFunction frame, std::function<void()> statusLine,
                                   RememberForm bookkeeping) {
  OperationSpec spec;
  spec.kind = OperationKind::TextCommand;
  spec.frames.push_back(FrameStep{std::move(frame), {}, 0, HintLine::MainWindow, 0});
  spec.beforeChecks = std::move(statusLine);
  spec.bookkeeping = bookkeeping;
  return spec;
}

}  // namespace rtu
