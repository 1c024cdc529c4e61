/*
 * Derives input numbers and label texts, maps input k of a group to the model names of its
 * controls, and turns page controls into the 112-byte AlarmChannelRecord. recordFromModel reads
 * the controls that inputControls names and encodes combos through the code tables. putRecord then
 * writes the record into a frame in its fixed byte layout.
 */
#include "pages/alarm/alarm_record.h"

#include "pages/alarm/alarm_codes.h"
#include "store/field_store.h"

namespace rtu::alarm {

// Group 1 starts at input 1, group 2 at input 9, group 8 at input 57.
int firstInput(int group) { return 8 * group - 7; }

// Zero-pads to two digits: 9 gives "09", 64 gives "64".
QString inputNumberText(int input) { return QStringLiteral("%1").arg(input, 2, 10, QLatin1Char('0')); }

QString inputName(int input) { return inputNumberText(input) + QStringLiteral("路报警传感器"); }

QString defaultAlarmMessage(int input) { return inputName(input) + QStringLiteral("报警，请查看！"); }

QString armingLabel(int input) { return inputName(input) + QStringLiteral("在"); }

InputControls inputControls(int group, int k) {
  if (group == 1) {
    // Combo4 indices do not follow input order: k = 0 uses Combo4(8), k = 1 uses Combo4(9), and k
    // = 2..7 use Combo4(0..5).
    static constexpr int kTriggerEdgeIndex[kInputsPerGroup] = {8, 9, 0, 1, 2, 3, 4, 5};
    // Message and appliance boxes share Text21, e.g. k = 3 gives Text21(3) and Text21(11).
    return {indexed(QStringLiteral("Combo5"), k),      indexed(QStringLiteral("Combo6"), k),
            indexed(QStringLiteral("Combo4"), kTriggerEdgeIndex[k]),
            indexed(QStringLiteral("Combo13"), k),     indexed(QStringLiteral("Text21"), k),
            indexed(QStringLiteral("Text21"), 8 + k)};
  }
  // Group windows have no trigger-edge combo; the empty name tells both recordFromModel and the
  // reply applier to skip it.
  return {indexed(QStringLiteral("Combo1"), k), indexed(QStringLiteral("Combo2"), k), QString(),
          indexed(QStringLiteral("Combo3"), k), indexed(QStringLiteral("Text1"), k),
          indexed(QStringLiteral("Text2"), k)};
}

QString inputUseSensorsControl() { return QStringLiteral("Option9(4)"); }
QString inputUseButtonsControl() { return QStringLiteral("Option10(4)"); }

AlarmChannelRecord recordFromModel(const FieldModel& model, int group, int k) {
  const InputControls c = inputControls(group, k);
  AlarmChannelRecord record;
  record.arming = armingCode().encode(model.text(c.arming));
  record.numberGroup = numberGroupCode().encode(model.text(c.numberGroup));
  // With no trigger-edge control, the byte keeps 0xFF.
  record.triggerEdge = c.triggerEdge.isEmpty() ? 0xFF : triggerEdgeCode().encode(model.text(c.triggerEdge));
  record.alarmMode = alarmModeCode().encode(model.text(c.alarmMode));
  // Line breaks become CR LF here; the text stays whole and is cut to its slot only in putRecord.
  record.message = FieldStore::withCrLf(model.text(c.message));
  record.appliances = FieldStore::withCrLf(model.text(c.appliances));
  return record;
}

void putRecord(FrameBuilder& frame, const AlarmChannelRecord& record) {
  frame.putByte(0x00);
  frame.putByte(record.arming);
  frame.putByte(record.numberGroup);
  frame.putByte(record.triggerEdge);
  frame.putByte(record.alarmMode);
  frame.putUcsText(record.message, kMessageSlotBytes, kMessageChars);
  // Leaves byte +63 as it is: the message fills +5..+62 (5 + 58 = 63), and the appliance slot then
  // fills +64..+111.
  frame.skip(1);
  frame.putUcsText(record.appliances, kApplianceSlotBytes, kApplianceChars);
}

}  // namespace rtu::alarm
