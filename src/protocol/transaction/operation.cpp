/*
 * Each factory fills an OperationSpec with one FrameStep (a builder taking the run's unit ID, the
 * awaited reply kinds, a poll limit and a hint line), and CommandTransaction sends and awaits it.
 * pageWriteOperation and modelWriteOperation build on commandOperation and add the field save that
 * runs last in the tail. modelWriteOperation's build and save closures share a snapshot, so a save
 * can use the values the frame was packed from.
 */
#include "protocol/transaction/operation.h"

#include "protocol/dispatch.h"
#include "protocol/frame.h"

#include <memory>

namespace rtu {

BuiltFrame::BuiltFrame(std::optional<Bytes> bytes) : bytes_(std::move(bytes)) {}

// bytes_ stays empty, so ok() is false; buildAndSend shows this title and text instead of its
// unit-ID message, which it uses only when the text is empty.
BuiltFrame BuiltFrame::refused(QString text, QString title) {
  BuiltFrame f;
  f.errorText_ = std::move(text);
  f.errorTitle_ = std::move(title);
  return f;
}

// Upper-case hex only: '7' gives 0xD7 and 'D' gives 0xDD; any other character, lower case
// included, gives 0xD0.
std::uint8_t pageReadReplyKind(char pageCode) {
  int digit = 0;
  if (pageCode >= '0' && pageCode <= '9') digit = pageCode - '0';
  else if (pageCode >= 'A' && pageCode <= 'F') digit = pageCode - 'A' + 10;
  return static_cast<std::uint8_t>(0xD0 + digit);
}

OperationSpec pageReadOperation(char pageCode, char groupDigit, HintLine hint, RememberForm bookkeeping) {
  OperationSpec opSpec;
  opSpec.frames.push_back(FrameStep{
      [pageCode, groupDigit](const QString& unitId) -> BuiltFrame { return buildPageRead(unitId, pageCode, groupDigit); },
      {pageReadReplyKind(pageCode)}, 350, hint, 0});
  opSpec.failure = FailureKind::Read;
  opSpec.bookkeeping = bookkeeping;
  return opSpec;
}

OperationSpec mainPageReadOperation(char pageCode) {
  // A groupDigit of 0 means the frame carries no group digit.
  const bool paged = pageCode == '3' || pageCode == '4' || pageCode == '5' || pageCode == '8';
  return pageReadOperation(pageCode, paged ? '1' : 0);
}

OperationSpec versionReadOperation() {
  OperationSpec opSpec;
  opSpec.frames.push_back(FrameStep{[](const QString& unitId) -> BuiltFrame { return buildVersionRequest(unitId); },
                                  {kVersionTextReplyKind, kVersionReplyKind}, 300, HintLine::MainWindow, 0});
  opSpec.failure = FailureKind::Version;
  return opSpec;
}

OperationSpec commandOperation(FrameFunction frame, HintLine hint, RememberForm bookkeeping) {
  OperationSpec opSpec;
  opSpec.versionClear = VersionClear::AtStart;
  opSpec.frames.push_back(FrameStep{std::move(frame), {kWriteAccepted}, 300, hint, 0});
  opSpec.failure = FailureKind::Write;
  opSpec.bookkeeping = bookkeeping;
  return opSpec;
}

OperationSpec pageWriteOperation(FrameFunction frame, std::function<void()> savePageFields, HintLine hint,
                                 RememberForm bookkeeping) {
  OperationSpec opSpec = commandOperation(std::move(frame), hint, bookkeeping);
  opSpec.savePageFields = std::move(savePageFields);
  return opSpec;
}

OperationSpec modelWriteOperation(ModelFrameFunction frame, const FieldModel& model, FieldTable fields, SaveFields save,
                                  std::function<bool()> windowClosed, HintLine hint) {
  // The values the frame was built from, for a window closed during the wait.
  auto atBuild = std::make_shared<std::unique_ptr<FieldModel>>();
  // atBuild is shared with saveFields below and is overwritten each time the frame is built,
  // before the model is packed.
  FrameFunction build = [frame = std::move(frame), &model, fields, atBuild](const QString& unitId) -> BuiltFrame {
    *atBuild = snapshotFields(fields, model);
    return frame ? frame(unitId, model) : BuiltFrame(std::optional<Bytes>());
  };
  auto saveFields = [fields, &model, atBuild, save = std::move(save), windowClosed = std::move(windowClosed)] {
    if (!save) return;
    // The snapshot is used only if a windowClosed callback exists, the build ran, and the callback
    // reports closed. Otherwise the live model is saved, as on a refusal before building.
    const bool useSnapshot = windowClosed && *atBuild && windowClosed();
    save(fields, useSnapshot ? **atBuild : model);
  };
  return pageWriteOperation(std::move(build), std::move(saveFields), hint);
}

std::unique_ptr<FieldModel> snapshotFields(const FieldTable& fields, const FieldModel& model) {
  auto copy = std::make_unique<FieldModel>();
  // Only the listed controls are copied; other names are absent from the copy.
  for (const FieldSpec& field : fields) copy->setValue(field.control, model.value(field.control));
  return copy;
}

OperationSpec textCommandOperation(FrameFunction frame, std::function<void()> statusLine,
                                   RememberForm bookkeeping) {
  OperationSpec opSpec;
  opSpec.kind = OperationKind::TextCommand;
  // A text command takes no awaited kinds and a limit of 0, because sendAndAwait starts the bar
  // right after sending.
  opSpec.frames.push_back(FrameStep{std::move(frame), {}, 0, HintLine::MainWindow, 0});
  opSpec.beforeChecks = std::move(statusLine);
  opSpec.bookkeeping = bookkeeping;
  return opSpec;
}

}  // namespace rtu
