#pragma once

#include "protocol/bytes.h"
#include "store/field_model.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace rtu::alarm {

// BodyLength of the AlarmContentFrame: group 1 carries the InputUseCode
// after its eight records, groups 2 to 8 do not.
inline constexpr int kGroup1BodyLength = 909;
inline constexpr int kGroupWindowBodyLength = 908;
inline constexpr int kSensorPairingBodyLength = 12;
inline constexpr char kAlarmPageCode = '8';

// The GroupDigit of ChannelGroup 1..8: '1' .. '8'.
char groupDigit(int group);

// AlarmContentFrame of ChannelGroup `group` (1..8) for `unitId`, from the
// model of the page that shows the group (the main window's for group 1, the
// group window's for 2 to 8): "COMSMSG8" + GroupDigit, the eight records,
// the InputUseCode on group 1, EndMarker and checksum. Texts are cut to
// their slot whatever their length; the model keeps them whole.
// nullopt when the unit ID is refused or the group is not 1..8.
std::optional<Bytes> buildAlarmContentFrame(const QString& unitId, int group, const FieldModel& model);

// PageReadRequest "COMSMSR8" + GroupDigit (BodyLength 10).
std::optional<Bytes> buildAlarmContentRead(const QString& unitId, int group);

// PairingCode: pair a wireless sensor with input n (1..64) = n; delete the
// sensor of input n = 0x80 + n; the main window's remote-control buttons
// learn one remote control (0x00) or delete all of them (0xFF).
inline constexpr std::uint8_t kLearnRemoteControlCode = 0x00;
inline constexpr std::uint8_t kDeleteRemoteControlsCode = 0xFF;
std::uint8_t pairSensorCode(int input);
std::uint8_t deleteSensorCode(int input);

// SensorPairingFrame: "COMSMSGX", the PairingCode, EndMarker, checksum
// (BodyLength 12). An empty unit ID is allowed (no ID bytes).
std::optional<Bytes> buildSensorPairingFrame(const QString& unitId, std::uint8_t pairingCode);

}  // namespace rtu::alarm
