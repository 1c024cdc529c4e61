/*
 * Wraps the timer frames in OperationSpecs for the shared transaction. Reads and writes differ by
 * group only in their hint line and saved fields, and, for group 1, in when the version display is
 * emptied; the clock setting is a plain command.
 */
#include "pages/timers/timer_operations.h"

#include "pages/timers/timer_frame.h"
#include "pages/timers/timer_pages.h"

namespace rtu::timers {

HintLine timerHintLine(int group) { return group == 1 ? HintLine::MainWindow : HintLine::RtuGprs; }

FieldTable timerSavedFields(int group) {
  // Group 1 saves the main page's stored fields; a group with no window spec saves nothing.
  if (group == 1) return main_page::storedFields();
  const RelayTimerWindowSpec* windowSpec = relayTimerWindowSpec(group);
  return windowSpec ? windowSpec->fields : FieldTable{};
}

OperationSpec timerReadOperation(int group) {
  return pageReadOperation(kTimerPageCode, static_cast<char>('0' + group), timerHintLine(group));
}

OperationSpec timerWriteOperation(int group, const FieldModel& model, SaveFields save,
                                  std::function<bool()> windowClosed) {
  // The frame is built from the values the transaction passes in, not from the model given to this
  // function.
  ModelFrameFunction frame = [group](const QString& unitId, const FieldModel& values) -> BuiltFrame {
    return buildRelayTimerFrame(unitId, relayTimerPageFromModel(group, values));
  };
  OperationSpec opSpec = modelWriteOperation(std::move(frame), model, timerSavedFields(group), std::move(save),
                                             std::move(windowClosed), timerHintLine(group));
  // The main window's timer write empties VersionDisplay only once the link is known to be up.
  if (group == 1) opSpec.versionClear = VersionClear::AfterConnectionCheck;
  return opSpec;
}

OperationSpec clockSetOperation(LocalClock clock) {
  return commandOperation([clock = std::move(clock)](const QString& unitId) -> BuiltFrame {
    // The time is read once, as the frame is built.
    return buildClockSetFrame(unitId, clock ? clock() : QDateTime::currentDateTime());
  });
}

}  // namespace rtu::timers
