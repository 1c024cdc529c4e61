#pragma once

#include "protocol/frame.h"
#include "store/field_model.h"

#include <QString>
#include <cstdint>

namespace rtu::alarm {

// AlarmChannelRecord: the 112 bytes of one alarm input, eight of them in a
// row in every alarm-content frame and reply.
//   +0 0x00 (not read back)   +1 ArmingCode   +2 NumberGroupCode
//   +3 TriggerEdgeCode (group 1; 0xFF from the group windows)
//   +4 AlarmModeCode   +5..+62 AlarmMessage (58-byte UCS slot, 29 characters)
//   +63 never written (0xFF)  +64..+111 ApplianceText (48-byte slot, 24 characters)
inline constexpr int kRecordSize = 112;
inline constexpr int kInputsPerGroup = 8;
inline constexpr int kGroupCount = 8;
inline constexpr int kArmingOffset = 1;
inline constexpr int kNumberGroupOffset = 2;
inline constexpr int kTriggerEdgeOffset = 3;
inline constexpr int kAlarmModeOffset = 4;
inline constexpr int kMessageOffset = 5;
inline constexpr int kMessageSlotBytes = 58;
inline constexpr int kMessageChars = 29;
inline constexpr int kApplianceOffset = 64;
inline constexpr int kApplianceSlotBytes = 48;
inline constexpr int kApplianceChars = 24;

struct AlarmChannelRecord {
  std::uint8_t arming = 0xFF;
  std::uint8_t numberGroup = 0xFF;
  std::uint8_t triggerEdge = 0xFF;
  std::uint8_t alarmMode = 0xFF;
  QString message;     // whole text; the frame carries its first 29 code units
  QString appliances;  // whole text; the frame carries its first 24 code units
};

// First alarm input of ChannelGroup g (1..8): 8g - 7.
int firstInput(int group);
// An input number as the labels and default messages write it: "01" .. "64".
QString inputNumberText(int input);
// "09路报警传感器": an input as its labels and default message name it.
QString inputName(int input);
// "09路报警传感器报警，请查看！": the default AlarmMessage of an input.
QString defaultAlarmMessage(int input);
// "09路报警传感器在": the label in front of an input's arming combo.
QString armingLabel(int input);

// The model names of the controls that show input k (0..7) of a group's page.
// Group 1 is the main window's page: Combo5(k), Combo6(k), Combo4(e) with
// e = 8, 9, 0, 1, .., 5, Combo13(k), Text21(k), Text21(8 + k). Groups 2 to 8
// are a group window: Combo1(k), Combo2(k), Combo3(k), Text1(k), Text2(k)
// and no trigger edge (triggerEdge empty).
struct InputControls {
  QString arming;
  QString numberGroup;
  QString triggerEdge;
  QString alarmMode;
  QString message;
  QString appliances;
};
InputControls inputControls(int group, int k);

// The group-1 option pair that gives the InputUseCode.
QString inputUseSensorsControl();  // "Option9(4)"
QString inputUseButtonsControl();  // "Option10(4)"

// Line breaks: the model, the field files and the frames all hold CR LF.
// An editor may put a lone LF (or CR) into the model; the frame (and the
// store, FieldStore::withCrLf) turn every lone CR or LF into CR LF, so it
// goes out as 00 0D 00 0A. A reply's texts are put into the model with CR LF.

// The record of input k as the page's controls give it (codes through the
// tables, texts with CR LF line breaks, still whole).
AlarmChannelRecord recordFromModel(const FieldModel& model, int group, int k);

// Writes one record at the builder's index and moves it on by 112 bytes;
// each text is cut to its slot without splitting a surrogate pair.
void putRecord(FrameBuilder& frame, const AlarmChannelRecord& record);

}  // namespace rtu::alarm
