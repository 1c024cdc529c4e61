#pragma once

// The device operations of the analogue-input page and of the measurement
// buttons, as OperationSpecs for the shared command transaction. A window
// only adds its button and runs them.

#include "protocol/bytes.h"
#include "protocol/transaction/operation.h"
#include "store/field_model.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace rtu::analog {

// What the write waits, without letting events run, between the acceptance
// of its second frame and the start of the wait window's bar.
inline constexpr int kPauseBeforeBarMs = 1700;

// "写入本页设置" (Command16): VersionDisplay emptied at the start, then two
// frame steps, each awaiting WriteAccepted for 300 polls:
//   1. the whole page is checked (analogPageRefusal: a box that would not
//      reach the unit as typed is refused with its message and nothing is
//      sent), then AnalogTextsFrame goes out; its time-out shows the
//      "RTU…GPRS" hint line;
//   2. only once the first was accepted: an empty Text29(5) is set to
//      "0000000000" in `model`, and AnalogSettingsFrame goes out, built from
//      the values as they stood when step 1 checked them; its time-out shows
//      the main window's hint line; after its acceptance the write waits
//      kPauseBeforeBarMs before the wait window's bar runs.
// Both frames go to the unit ID that the transaction read once after its
// checks. Tail on every path: both steps of RememberUnitId, the button
// enabled, then `savePageFields` (the 127 fields as they stand then).
OperationSpec analogWriteOperation(FieldModel& model, std::function<void()> savePageFields);

// MeasureRequest: the text command "测量" (6D 4B 91 CF) to `unitId`.
std::optional<Bytes> buildMeasureRequest(const QString& unitId);

// The line the measurement window shows once a request is made.
inline const QString kMeasureSentLine = QStringLiteral("已发送：“测量”。");

// A measurement request: `showWindow` runs before the checks (it shows the
// measurement window with kMeasureSentLine), then the text command goes
// out without a wait; the first step of the unit-ID bookkeeping ends it.
OperationSpec measureOperation(std::function<void()> showWindow);

// The four "A/D测量" buttons of the main window: where each lies and where it
// places the measurement window (1000 twips below the main window's top,
// `leftTwips` right of its left edge).
struct MeasureButton {
  QString frame;       // the page container: "Frame1", "Frame2", "Frame18", "Frame6"
  QString button;      // "Command108", "Command107", "Command109", "Command31"
  double leftTwips;    // 3735, or 8400 on the air-conditioner page
  bool closesRelayCommandWindows;  // Command107 closes Form4 .. Form10 first
};
inline constexpr double kMeasureWindowTopTwips = 1000;
inline const QString kMeasureCaption = QStringLiteral("A/D测量");
const std::vector<MeasureButton>& measureButtons();

}  // namespace rtu::analog
