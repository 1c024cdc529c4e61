/*
 * Builds the OperationSpecs that the analogue page and the measurement buttons hand to the shared
 * command transaction. The page write chains two frame functions that share one FieldModel
 * snapshot: the first checks the page and fills the snapshot, and the second builds its frame from
 * that snapshot. So the second step depends on the first having run to acceptance. The measurement
 * request wraps a single text command.
 */
#include "pages/analog/analog_operations.h"

#include "pages/analog/analog_frames.h"
#include "pages/analog/analog_page.h"
#include "protocol/dispatch.h"
#include "protocol/frame.h"
#include "protocol/transaction/command_transaction.h"

#include <memory>

namespace rtu::analog {

OperationSpec analogWriteOperation(FieldModel& model, std::function<void()> savePageFields) {
  // The page's values as the first step checked them.
  auto checked = std::make_shared<FieldModel>();
  // `model` is captured by reference, so it must outlive the running operation.
  FrameFunction texts = [&model, checked](const QString& unitId) -> BuiltFrame {
    if (const std::optional<QString> refusal = analogPageRefusal(model))
      return BuiltFrame::refused(*refusal, QString::fromUtf8(kSystemErrorTitle));
    // Copies every stored field, so step 2 sends the values as checked even if the boxes change
    // while step 1 waits.
    for (const FieldSpec& field : analogPageFields()) checked->setValue(field.control, model.value(field.control));
    return buildAnalogTextsFrame(unitId, model);
  };
  FrameFunction settings = [&model, checked](const QString& unitId) -> BuiltFrame {
    const QString sixth = alarmNumberControl(5);
    // The fill goes into `model`, while the frame below is built from `checked`, which step 1
    // already filled.
    if (model.text(sixth).isEmpty()) model.setText(sixth, kEmptyNumberFill);
    return buildAnalogSettingsFrame(unitId, *checked);
  };
  OperationSpec opSpec = pageWriteOperation(std::move(texts), std::move(savePageFields), HintLine::RtuGprs);
  opSpec.frames.push_back(FrameStep{std::move(settings), {kWriteAccepted}, 300, HintLine::MainWindow, kPauseBeforeBarMs});
  return opSpec;
}

std::optional<Bytes> buildMeasureRequest(const QString& unitId) { return buildTextCommand(unitId, QStringLiteral("测量")); }

OperationSpec measureOperation(std::function<void()> showWindow) {
  // FirstStepOnly: only the first step of the unit-ID bookkeeping ends the request.
  return textCommandOperation([](const QString& unitId) -> BuiltFrame { return buildMeasureRequest(unitId); },
                              std::move(showWindow), RememberForm::FirstStepOnly);
}

const std::vector<MeasureButton>& measureButtons() {
  // Built once on first call; each entry gives the frame, the button name, the left offset in
  // twips and whether the relay command windows close first.
  static const std::vector<MeasureButton> buttons = {
      {QStringLiteral("Frame1"), QStringLiteral("Command108"), 3735, false},
      {QStringLiteral("Frame2"), QStringLiteral("Command107"), 3735, true},
      {QStringLiteral("Frame18"), QStringLiteral("Command109"), 8400, false},
      {kFrame, kMeasureButton, 3735, false},
  };
  return buttons;
}

}  // namespace rtu::analog
