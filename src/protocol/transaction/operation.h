#pragma once

#include "protocol/bytes.h"
#include "store/field_model.h"
#include "store/field_spec.h"
#include "store/unit_ids.h"  // RememberForm: the unit-ID bookkeeping at the end

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rtu {

// What one device operation sends and how it ends: the parameters of the one
// command transaction. Every read, write, test button, pairing, measurement
// request and the clock setting is an OperationSpec run by CommandTransaction
// (toolkit-free) or, in the program, by TransactionRunner.

enum class OperationKind {
  DataCommand,  // a DataCommandFrame that waits for its reply (reads, writes, pairing, version)
  TextCommand,  // a TextCommandFrame: no wait, the wait window's bar runs at once
};

// When VersionDisplay is emptied.
enum class VersionClear {
  Leave,
  AtStart,               // writes
  AfterConnectionCheck,  // the main window's timed-control write
};

// The first line and title of LinkFailureMessage.
enum class FailureKind { Write, Read, Version };

// Hint line 1 of LinkFailureMessage.
enum class HintLine {
  MainWindow,  // "1：“澄犀”设备未连接网络（GPRS指示灯不亮）。"
  RtuGprs,     // "1：RTU设备未连接网络（GPRS指示灯不亮）。"
  RtuOnline,   // "1：RTU设备未连接网络（上网指示灯不亮）。"
};

// A frame, or why it could not be built. Converts from what the frame
// functions return: a nullopt means the unit ID was refused.
class BuiltFrame {
 public:
  BuiltFrame(Bytes bytes) : bytes_(std::move(bytes)) {}  // NOLINT: implicit on purpose
  BuiltFrame(std::optional<Bytes> bytes);                // NOLINT: nullopt = unit ID refused
  // A frame refused for another reason, with the message to show.
  static BuiltFrame refused(QString text, QString title);

  bool ok() const { return bytes_.has_value(); }
  const Bytes& bytes() const { return *bytes_; }
  const QString& errorText() const { return errorText_; }
  const QString& errorTitle() const { return errorTitle_; }

 private:
  BuiltFrame() = default;
  std::optional<Bytes> bytes_;
  QString errorText_;
  QString errorTitle_;
};

// Builds the frame for the addressed unit: UnitId as the box held it when the
// checks passed (read once per run; every frame of the run gets the same).
using FrameFunction = std::function<BuiltFrame(const QString& unitId)>;

// One frame of an operation and its wait.
struct FrameStep {
  FrameFunction build;
  std::vector<std::uint8_t> awaited;  // reply kinds that end the wait accepted
  int pollLimit = 300;
  HintLine hint = HintLine::MainWindow;
  int pauseBeforeBarMs = 0;  // after acceptance of the last frame, before the bar starts
};

struct OperationSpec {
  OperationKind kind = OperationKind::DataCommand;
  VersionClear versionClear = VersionClear::Leave;
  bool checkUnitId = true;
  // One step; the analogue page's write has two (the second is sent only
  // when the first is accepted). A text command uses the first step's build.
  std::vector<FrameStep> frames;
  FailureKind failure = FailureKind::Write;
  bool loginAfterTimeout = true;
  RememberForm bookkeeping = RememberForm::Full;
  bool enableButtonBeforeBookkeeping = false;  // the output-settings writes

  // Text commands: writes the send-status line (or opens the measurement
  // window) before the checks.
  std::function<void()> beforeChecks;
  // Page writes: SavePageFields, last of the tail.
  std::function<void()> savePageFields;
  // The own button: disabled first, enabled again in the tail.
  std::function<void(bool enabled)> setButtonEnabled;
};

// Reply kinds.
inline constexpr std::uint8_t kVersionReplyKind = 0xD1;
inline constexpr std::uint8_t kVersionTextReplyKind = 0xE1;

// The reply kind a page read awaits: 0xD0 + the page code as a hex digit.
std::uint8_t pageReadReplyKind(char pageCode);

// The variants of the transaction. Each returns a complete OperationSpec that the
// caller may still adjust (its button, a field, the hint line).

// A page read "COMSMSR" + pageCode (+ groupDigit when not 0): 350 polls,
// read failure.
OperationSpec pageReadOperation(char pageCode, char groupDigit = 0, HintLine hint = HintLine::MainWindow,
                                RememberForm bookkeeping = RememberForm::Full);

// The main window's read of a page: group "1" on the paged pages ('3', '4',
// '5', '8'), no group digit on the others ('2', '6', 'D').
OperationSpec mainPageReadOperation(char pageCode);

// The version read: VersionRequest, 0xE1 or 0xD1, 300 polls, version failure.
OperationSpec versionReadOperation();

// A page write: VersionDisplay emptied at the start, WriteAccepted, 300
// polls, write failure, the page's fields saved last.
OperationSpec pageWriteOperation(FrameFunction frame, std::function<void()> savePageFields,
                                 HintLine hint = HintLine::MainWindow,
                                 RememberForm bookkeeping = RememberForm::Full);

// Saves `fields` from `values` (a page passes FieldStore::saveFields).
using SaveFields = std::function<void(const FieldTable& fields, const FieldModel& values)>;
// Builds a page's frame from the values of its model.
using ModelFrameFunction = std::function<BuiltFrame(const QString& unitId, const FieldModel& model)>;

// The page write of the values in `model` (the main window's page or a group
// window): `frame` packs the model when the transaction builds the frame;
// last on every path `fields` are saved by `save` as the model holds them
// then, or, when windowClosed() says the model's window was closed while the
// write waited, as they stood when the frame was built. The rest as
// pageWriteOperation. `model` must live until the operation has run.
OperationSpec modelWriteOperation(ModelFrameFunction frame, const FieldModel& model, FieldTable fields, SaveFields save,
                                  std::function<bool()> windowClosed = {}, HintLine hint = HintLine::MainWindow);

// The values of `fields` as `model` holds them now, in a model of their own.
std::unique_ptr<FieldModel> snapshotFields(const FieldTable& fields, const FieldModel& model);

// A write-kind command that saves no fields (the clock setting, the
// air-conditioner learning, the sensor pairing): as pageWriteOperation
// without saving; adjust versionClear, checkUnitId, loginAfterTimeout and
// bookkeeping as the command needs.
OperationSpec commandOperation(FrameFunction frame, HintLine hint = HintLine::MainWindow,
                               RememberForm bookkeeping = RememberForm::Full);

// A text command: statusLine runs before the checks; no wait.
OperationSpec textCommandOperation(FrameFunction frame, std::function<void()> statusLine,
                                   RememberForm bookkeeping = RememberForm::Full);

}  // namespace rtu
