/*
 * Builds the two write frames of the analogue-input page from a FieldModel and applies the two
 * matching replies back to it. The builders write each field in a fixed order with FrameBuilder,
 * with skipped bytes holding the layout's gaps, so the position of every field depends on
 * everything written before it. The appliers first check the reply's length, then read from fixed
 * offsets after bodyStart with a ReplyReader, positioned either by setIndex or by reading in
 * sequence. The two hooks pair each applier with the same length, so the dispatcher can turn away
 * a short reply.
 */
#include "pages/analog/analog_frames.h"

#include "pages/analog/analog_encodings.h"
#include "pages/analog/analog_page.h"
#include "protocol/frame.h"

namespace rtu::analog {

namespace {

// A 32-byte UCS slot holds 16 characters, two bytes each; the lower texts start after the upper
// texts of every channel.
constexpr int kTextSlotBytes = 32;
constexpr int kTextChars = 16;
constexpr int kLowerTextsAt = kChannels * kTextSlotBytes;  // R416
constexpr int kNameSlotBytes = 16;
constexpr int kNameChars = 8;
constexpr int kNumberBytes = 8;
constexpr int kAlarmNumbers = 6;

// Reply offsets of AnalogSettingsReply.
constexpr int kSendNumberAt = 56;
// Offsets from R follow from each other: the modes at 142 are 64 plus 13 channels times 6 bytes of
// upper and lower values, and the hold at 495 is 463 plus 8 U channels times two 2-byte voltages.
constexpr int kAlarmValuesAt = 64;
constexpr int kModesAt = 142;
constexpr int kSymbolsAt = 168;
constexpr int kDisplayRangeAt = 192;
constexpr int kIntervalAt = 252;
constexpr int kNamesAt = 255;
constexpr int kVoltageRangeAt = 463;
constexpr int kHoldAt = 495;

// "COMSMSA" 0x99 and the record number.
void putRecordTag(FrameBuilder& frame, std::uint8_t record) {
  frame.putTag("COMSMSA");
  frame.putByte(0x99);
  frame.putByte(record);
}

template <std::size_t N>
void putBytes(FrameBuilder& frame, const std::array<std::uint8_t, N>& bytes) {
  for (std::uint8_t b : bytes) frame.putByte(b);
}

// Nothing is written when the text cannot be encoded; the caller then drops the whole frame.
bool putNumber(FrameBuilder& frame, const QString& text) {
  const std::optional<Bytes8> bytes = encodePackedNumber8(text);
  if (!bytes) return false;
  putBytes(frame, *bytes);
  return true;
}

// The U channels' controls of one kind, U1 first.
template <typename Pick>
void forEachScaled(Pick pick) {
  // Runs only from index kLChannels, over the U channels, U1 first.
  for (int j = kLChannels; j < kChannels; ++j) pick(channelControls(j));
}

bool putLimitsRecord(FrameBuilder& frame, const FieldModel& m) {
  putRecordTag(frame, kLimitsRecord);
  frame.putByte(analogChannelMask(m));
  for (int i = 0; i < kAlarmNumbers; ++i) {
    QString number = m.text(alarmNumberControl(i));
    // Only the local copy is filled, so the model's empty sixth number stays empty.
    if (i == kAlarmNumbers - 1 && number.isEmpty()) number = kEmptyNumberFill;
    if (!putNumber(frame, number)) return false;
  }
  // The eight-byte gap between the six alarm numbers and the send number.
  frame.skip(kNumberBytes);
  if (!putNumber(frame, m.text(kSendNumberControl))) return false;
  for (int j = 0; j < kChannels; ++j) {
    // Upper and lower alternate per channel, the order applyAnalogSettingsReply reads them back.
    putBytes(frame, packDigitText(m.text(channelControls(j).upper)));
    putBytes(frame, packDigitText(m.text(channelControls(j).lower)));
  }
  for (int j = 0; j < kChannels; ++j) frame.putByte(analogModeCode(m.text(channelControls(j).mode)));
  frame.skip(kChannels);
  // Symbols first, then all display minima, then all maxima: the three kinds are not interleaved
  // per channel.
  forEachScaled([&](const ChannelControls& c) { putBytes(frame, packSymbolText(m.text(c.symbol))); });
  forEachScaled([&](const ChannelControls& c) { putBytes(frame, packDigitText(m.text(c.displayMin))); });
  forEachScaled([&](const ChannelControls& c) { putBytes(frame, packDigitText(m.text(c.displayMax))); });
  frame.skip(1);
  frame.putEndMarker();
  return true;
}

bool putScaleRecord(FrameBuilder& frame, const FieldModel& m) {
  putRecordTag(frame, kScaleRecord);
  const std::optional<Bytes3> interval = encodeIntervalSeconds24(m.text(kIntervalControl));
  const std::optional<std::uint8_t> hold = encodeHoldSeconds(m.text(kHoldControl));
  // Both times are encoded before either is written, so a bad hold time fails the record before
  // the interval goes in.
  if (!interval || !hold) return false;
  putBytes(frame, *interval);
  // Names go out for all 13 channels, not only the U channels.
  for (int j = 0; j < kChannels; ++j) frame.putUcsText(m.text(channelControls(j).name), kNameSlotBytes, kNameChars);
  forEachScaled([&](const ChannelControls& c) { putBytes(frame, packDecimal2(m.text(c.voltageMin))); });
  forEachScaled([&](const ChannelControls& c) { putBytes(frame, packDecimal2(m.text(c.voltageMax))); });
  frame.putByte(*hold);
  frame.skip(1);
  frame.putEndMarker();
  return true;
}

bool longEnough(const ReplyState& reply, int bytes) {
  // A negative bodyStart means no body was found; with bodyStart 5 the settings reply needs at
  // least 501 bytes.
  return reply.bodyStart >= 0 && static_cast<int>(reply.buffer.size()) >= reply.bodyStart + bytes;
}

}  // namespace

std::uint8_t analogChannelMask(const FieldModel& model) {
  std::uint8_t mask = 0;
  for (int k = 0; k < kUChannels; ++k) {
    const ChannelControls& c = channelControls(kLChannels + k);
    const bool filled = !model.text(c.voltageMin).isEmpty() && !model.text(c.voltageMax).isEmpty() &&
                        !model.text(c.displayMin).isEmpty() && !model.text(c.displayMax).isEmpty();
    // Only U1 and U3 filled gives 0b101, 0x05; a box holding only spaces counts as filled.
    if (filled) mask = static_cast<std::uint8_t>(mask | 1u << k);
  }
  return mask;
}

std::optional<Bytes> buildAnalogTextsFrame(const QString& unitId, const FieldModel& model) {
  FrameBuilder frame;
  if (!frame.beginDataCommand(unitId, kTextsBodyLength)) return std::nullopt;
  putRecordTag(frame, kTextsRecord);
  for (int j = 0; j < kChannels; ++j) frame.putUcsText(model.text(channelControls(j).upperText), kTextSlotBytes, kTextChars);
  for (int j = 0; j < kChannels; ++j) frame.putUcsText(model.text(channelControls(j).lowerText), kTextSlotBytes, kTextChars);
  frame.putEndMarker();
  frame.closeAtIndex();
  return frame.frame();
}

std::optional<Bytes> buildAnalogSettingsFrame(const QString& unitId, const FieldModel& model) {
  FrameBuilder frame;
  if (!frame.beginDataCommand(unitId, kSettingsBodyLength)) return std::nullopt;
  // If the limits record fails, the scale record is never built.
  if (!putLimitsRecord(frame, model) || !putScaleRecord(frame, model)) return std::nullopt;
  frame.closeAtIndex();
  return frame.frame();
}

void applyAnalogTextsReply(const ReplyState& reply, FieldModel& model) {
  if (!longEnough(reply, kTextsReplyBytes)) return;
  ReplyReader r = reply.body();
  for (int j = 0; j < kChannels; ++j) {
    // Each slot is placed by setIndex, so the reader's position after the slot before does not
    // matter.
    r.setIndex(reply.bodyStart + j * kTextSlotBytes);
    model.setText(channelControls(j).upperText, r.readTextSlot(kTextChars));
  }
  for (int j = 0; j < kChannels; ++j) {
    r.setIndex(reply.bodyStart + kLowerTextsAt + j * kTextSlotBytes);
    model.setText(channelControls(j).lowerText, r.readTextSlot(kTextChars));
  }
}

void applyAnalogSettingsReply(const ReplyState& reply, FieldModel& model) {
  if (!longEnough(reply, kSettingsReplyBytes)) return;
  const int R = reply.bodyStart;
  ReplyReader r = reply.body();
  // AnalogLimitsRecord
  for (int i = 0; i < kAlarmNumbers; ++i) {
    r.setIndex(R + i * kNumberBytes);
    model.setText(alarmNumberControl(i), r.readNumber8());
  }
  r.setIndex(R + kSendNumberAt);
  model.setText(kSendNumberControl, r.readNumber8());
  // Read in sequence from R64, upper then lower for each channel.
  r.setIndex(R + kAlarmValuesAt);
  for (int j = 0; j < kChannels; ++j) {
    model.setText(channelControls(j).upper, r.readDecimal3());
    model.setText(channelControls(j).lower, r.readDecimal3());
  }
  for (int j = 0; j < kChannels; ++j) {
    // byteAt reads at an absolute offset; an unknown mode byte leaves that combo as it was.
    if (const auto mode = analogModeText(r.byteAt(R + kModesAt + j))) model.setText(channelControls(j).mode, *mode);
  }
  for (int k = 0; k < kUChannels; ++k) {
    r.setIndex(R + kSymbolsAt + 3 * k);
    model.setText(channelControls(kLChannels + k).symbol, r.readAnsi(3));
  }
  r.setIndex(R + kDisplayRangeAt);
  forEachScaled([&](const ChannelControls& c) { model.setText(c.displayMin, r.readDecimal3()); });
  forEachScaled([&](const ChannelControls& c) { model.setText(c.displayMax, r.readDecimal3()); });
  // AnalogScaleRecord
  const std::uint32_t interval = static_cast<std::uint32_t>(r.byteAt(R + kIntervalAt)) << 16 |
                                 static_cast<std::uint32_t>(r.byteAt(R + kIntervalAt + 1)) << 8 |
                                 r.byteAt(R + kIntervalAt + 2);
  // Three bytes, most significant first: FF FF FF, which an empty interval is written as, reads
  // back as "16777215", not as an empty box.
  model.setText(kIntervalControl, QString::number(interval));
  for (int j = 0; j < kChannels; ++j) {
    r.setIndex(R + kNamesAt + j * kNameSlotBytes);
    model.setText(channelControls(j).name, r.readTextSlot(kNameChars));
  }
  r.setIndex(R + kVoltageRangeAt);
  forEachScaled([&](const ChannelControls& c) { model.setText(c.voltageMin, r.readDecimal2()); });
  forEachScaled([&](const ChannelControls& c) { model.setText(c.voltageMax, r.readDecimal2()); });
  // The hold byte is shown as a decimal number.
  model.setText(kHoldControl, QString::number(r.byteAt(R + kHoldAt)));
}

ReplyHook analogTextsReplyHook(FieldModel& model) {
  ReplyHook hook;
  // The same length longEnough asks for, counted from bodyStart.
  hook.minLength = [](const ReplyState& reply) { return reply.bodyStart + kTextsReplyBytes; };
  // model is held by reference, so it must outlive the hook that the dispatcher keeps.
  hook.apply = [&model](const ReplyState& reply) { applyAnalogTextsReply(reply, model); };
  return hook;
}

ReplyHook analogSettingsReplyHook(FieldModel& model) {
  ReplyHook hook;
  hook.minLength = [](const ReplyState& reply) { return reply.bodyStart + kSettingsReplyBytes; };
  hook.apply = [&model](const ReplyState& reply) { applyAnalogSettingsReply(reply, model); };
  return hook;
}

}  // namespace rtu::analog
