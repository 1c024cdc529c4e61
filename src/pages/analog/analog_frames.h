#pragma once

// The two frames of the analogue-input page's write and the two replies that
// bring the page back.
//
// AnalogTextsFrame (BodyLength 844): "COMSMSA" 0x99 0x03, the 26 control
// texts as 32-byte UCS slots (Text1(1) .. Text1(13), then Text2(1) ..
// Text2(13), at most 16 characters each), EndMarker, checksum.
//
// AnalogSettingsFrame (BodyLength 510): AnalogLimitsRecord (W0 .. W252:
// "COMSMSA" 0x99 0x01, AnalogChannelMask, the six alarm numbers, eight 0xFF,
// the send number, the 26 alarm values, the 13 modes, thirteen 0xFF, the
// eight unit symbols, the display minima and maxima, one 0xFF, EndMarker),
// then AnalogScaleRecord (W253 .. W508: "COMSMSA" 0x99 0x02, the interval,
// the 13 names as 16-byte UCS slots of 8 characters, the voltage minima and
// maxima, the hold time, one 0xFF, EndMarker), then one checksum.
//
// The replies carry the same data without the tags: AnalogTextsReply (0xDE)
// the 26 slots from ReplyBodyStart, AnalogSettingsReply (0xDD) the frame's
// data from W10 on at R = W - 10 (the mask is not in it).

#include "protocol/bytes.h"
#include "protocol/dispatch.h"
#include "store/field_model.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace rtu::analog {

inline constexpr int kTextsBodyLength = 844;
inline constexpr int kSettingsBodyLength = 510;
inline constexpr std::uint8_t kTextsRecord = 0x03;
inline constexpr std::uint8_t kLimitsRecord = 0x01;
inline constexpr std::uint8_t kScaleRecord = 0x02;

inline constexpr std::uint8_t kAnalogSettingsReplyKind = 0xDD;
inline constexpr std::uint8_t kAnalogTextsReplyKind = 0xDE;
// Bytes after ReplyKind that each applier reads: R0 .. R831 and R0 .. R495.
inline constexpr int kTextsReplyBytes = 832;
inline constexpr int kSettingsReplyBytes = 496;

// AnalogChannelMask: bit k for U(k+1) when its four scale boxes (Text30(k),
// Text31(k), Text32(k), Text33(k)) all hold a text, blanks included.
std::uint8_t analogChannelMask(const FieldModel& model);

// AnalogTextsFrame for `unitId` from the page's values. nullopt when the
// unit ID is refused.
std::optional<Bytes> buildAnalogTextsFrame(const QString& unitId, const FieldModel& model);

// AnalogSettingsFrame for `unitId` from the page's values; an empty sixth
// alarm number (Text29(5)) goes out as "0000000000" (the model is not
// changed here). nullopt when the unit ID is refused or a box cannot be
// encoded (a number with other than hexadecimal digits, an interval that is
// neither empty nor a number, a hold time that is no number).
std::optional<Bytes> buildAnalogSettingsFrame(const QString& unitId, const FieldModel& model);

// Applying the replies to the page's values; each text replaces the whole
// text of its box (an empty field empties it), a mode byte other than 0x00
// and 0xFF leaves its combo. Nothing is read past the datagram: a reply too
// short for its layout applies nothing (the hooks below say so to the
// dispatcher, which then ignores it whole).
void applyAnalogTextsReply(const ReplyState& reply, FieldModel& model);
void applyAnalogSettingsReply(const ReplyState& reply, FieldModel& model);

// The Dispatcher's hooks, into the main window's values:
//   dispatcher.setReplyHook(kAnalogTextsReplyKind, analogTextsReplyHook(ctx.main));
ReplyHook analogTextsReplyHook(FieldModel& model);
ReplyHook analogSettingsReplyHook(FieldModel& model);

}  // namespace rtu::analog
