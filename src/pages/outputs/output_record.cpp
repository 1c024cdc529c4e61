/*
 * Converts one group's relay output settings between the FieldModel of its page, a write frame and
 * a 0xD5 reply. A write goes from the model through relayOutputPageFromModel to
 * buildRelayOutputFrame. A reply goes through decodeRelayOutputReply, then putRelayOutputPage
 * writes it into the model the resolver gives for the reply's group. Group 1 carries three
 * serial-flag bytes before the eight two-byte delays, while groups 2..8 carry only the delays. The
 * static_asserts at the end tie these layouts to the body and reply lengths.
 */
#include "pages/outputs/output_record.h"

#include "protocol/decoders.h"
#include "protocol/encoders.h"
#include "protocol/frame.h"

namespace rtu::outputs {

namespace {

constexpr int kEndBytes = 2 + 1;  // EndMarker, checksum
// The tag "COMSMSG5" plus the group digit: nine bytes.
constexpr int kTagBytes = 9;

// A byte '1' .. '8' maps to 1..8. Any other byte, such as '9' or 0x00, gives 0, which callers
// treat as no group.
int groupOfDigit(std::uint8_t digit) { return digit >= '1' && digit <= '0' + kGroupCount ? digit - '0' : 0; }

}  // namespace

bool isOutputGroup(int group) { return group >= 1 && group <= kGroupCount; }

char outputGroupDigit(int group) { return static_cast<char>('0' + group); }

// Group 1 gives 1, group 2 gives 9 and group 8 gives 57.
int firstRelayOfGroup(int group) { return 8 * group - 7; }

int outputBodyLength(int group) { return group == 1 ? kGroup1BodyLength : kGroupBodyLength; }

int outputReplyBytes(int group) { return group == 1 ? kGroup1ReplyBytes : kGroupReplyBytes; }

// ---- DelaySeconds ------------------------------------------------------------

std::uint16_t clampDelaySeconds(std::int32_t seconds) {
  // Negatives and zero all give 0, which putRelayOutputPage later shows as switch-state output.
  // For example, -5 gives 0, 300 stays 300 and 70000 gives 65530.
  if (seconds < 1) return 0;
  return static_cast<std::uint16_t>(seconds > kMaxDelaySeconds ? kMaxDelaySeconds : seconds);
}

std::optional<std::uint16_t> delaySecondsFromText(const QString& text) {
  // A box holding "0" is accepted and sent as 0. Read back, it then selects the switch-state
  // option.
  const std::optional<std::int32_t> seconds = roundedWholeNumber(text);
  if (!seconds) return std::nullopt;
  return clampDelaySeconds(*seconds);
}

QString delaySecondsText(std::uint16_t seconds) { return QString::number(seconds); }

// ---- SerialOutputFlags ---------------------------------------------------------

std::uint8_t serialOutputFlag(bool ticked) { return ticked ? 0xFF : 0x00; }

// Any nonzero byte counts as ticked, so a unit that reports 0x01 ticks the box even though the
// tool writes 0xFF.
bool serialOutputFlagTicked(std::uint8_t byte) { return byte != 0x00; }

// ---- Controls ------------------------------------------------------------------

RelayOutputControls relayOutputControls(int group, int k) {
  if (group != 1) return {indexed(QStringLiteral("Option9"), k), indexed(QStringLiteral("Option10"), k), indexed(QStringLiteral("Text1"), k)};
  // On the main page only relay 0 uses indexed names. k = 3 gives Option15, Option16 and Text42.
  if (k == 0) return {QStringLiteral("Option9(0)"), QStringLiteral("Option10(0)"), QStringLiteral("Text39")};
  return {QStringLiteral("Option%1").arg(9 + 2 * k), QStringLiteral("Option%1").arg(10 + 2 * k),
          QStringLiteral("Text%1").arg(39 + k)};
}

// i = 0..2 gives Check1(5) .. Check1(7).
QString serialOutputFlagControl(int i) { return indexed(QStringLiteral("Check1"), 5 + i); }

// ---- Pages ---------------------------------------------------------------------

std::optional<RelayOutputPage> relayOutputPageFromModel(int group, const FieldModel& model, int* refusedRelay) {
  // The out-parameter is cleared first, so after a success it holds 0, not a relay from an earlier
  // call.
  if (refusedRelay) *refusedRelay = 0;
  if (!isOutputGroup(group)) return std::nullopt;
  RelayOutputPage page;
  page.group = group;
  if (group == 1) {
    // Only a check value of exactly 1 counts as ticked. Every other value is sent as unticked.
    for (int i = 0; i < kSerialFlagCount; ++i) page.serialFlags[i] = model.check(serialOutputFlagControl(i)) == 1;
  }
  for (int k = 0; k < kRelaysPerGroup; ++k) {
    const RelayOutputControls c = relayOutputControls(group, k);
    // With switch-state selected the box is not read, so a box holding text is not refused.
    if (model.option(c.switchState)) {
      page.delays[k] = 0;
      continue;
    }
    const std::optional<std::uint16_t> seconds = delaySecondsFromText(model.text(c.delayBox));
    if (!seconds) {
      // The first unreadable box stops the loop. For example, group 3 with k = 2 reports relay 19,
      // and later relays are not checked.
      if (refusedRelay) *refusedRelay = firstRelayOfGroup(group) + k;
      return std::nullopt;
    }
    page.delays[k] = *seconds;
  }
  return page;
}

QString delayRefusedText(int relay) {
  return QStringLiteral("第%1路继电器输出状态：自动延时的秒数必须是一个数字！").arg(relay);
}

void putRelayOutputPage(const RelayOutputPage& page, FieldModel& model) {
  // Only group 1 touches the serial check boxes. Other groups leave them as they are.
  if (page.group == 1) {
    for (int i = 0; i < kSerialFlagCount; ++i) model.setCheck(serialOutputFlagControl(i), page.serialFlags[i] ? 1 : 0);
  }
  for (int k = 0; k < kRelaysPerGroup; ++k) {
    const RelayOutputControls c = relayOutputControls(page.group, k);
    // A delay of 0 selects switch-state and any other delay selects the delay option. In both
    // cases the box receives the number, so switch-state shows "0".
    const bool switchState = page.delays[k] == 0;
    if (switchState) {
      model.setOption(c.switchState, true);
      model.setOption(c.delayOption, false);
    } else {
      model.setOption(c.switchState, false);
      model.setOption(c.delayOption, true);
    }
    model.setText(c.delayBox, delaySecondsText(page.delays[k]));
  }
}

// ---- Frames --------------------------------------------------------------------

std::optional<Bytes> buildRelayOutputFrame(const QString& unitId, const RelayOutputPage& page) {
  if (!isOutputGroup(page.group)) return std::nullopt;
  FrameBuilder frame;
  // If the unit ID is refused here, no frame is built.
  if (!frame.beginDataCommand(unitId, outputBodyLength(page.group))) return std::nullopt;
  // The tag "COMSMSG5" plus the group digit.
  frame.putTag('G', kOutputPageCode, outputGroupDigit(page.group));
  if (page.group == 1) {
    for (bool ticked : page.serialFlags) frame.putByte(serialOutputFlag(ticked));
  }
  for (std::uint16_t seconds : page.delays) {
    // Each delay goes out high byte first: 300 is sent as 0x01, 0x2C.
    frame.putByte(static_cast<std::uint8_t>(seconds >> 8));
    frame.putByte(static_cast<std::uint8_t>(seconds & 0xFF));
  }
  frame.putEndMarker();
  // The checksum goes into the last byte; a frame of any other shape is never sent.
  if (frame.index() != frame.lastIndex()) return std::nullopt;
  frame.closeAtIndex();
  return frame.frame();
}

std::optional<Bytes> buildRelayOutputRead(const QString& unitId, int group) {
  if (!isOutputGroup(group)) return std::nullopt;
  // The read has no body of its own, only the page code and the group digit.
  return buildPageRead(unitId, kOutputPageCode, outputGroupDigit(group));
}

// ---- Replies -------------------------------------------------------------------

int relayOutputReplyMinLength(const ReplyState& reply) {
  const int start = reply.bodyStart;
  if (start < 0) return 0;  // no unit reply: apply finds nothing to do
  // The group digit is the first body byte, and it decides how long the rest must be.
  const int group = groupOfDigit(reply.bodyByte(0));
  // For an unknown digit only the digit itself is awaited. apply then decodes nothing.
  if (group == 0) return start + 1;
  // Group 1 needs start + 1 + 19 = start + 20 bytes; group 4 needs start + 17.
  return start + 1 + outputReplyBytes(group);
}

std::optional<RelayOutputPage> decodeRelayOutputReply(const Bytes& datagram, int bodyStart) {
  // Checks the bounds before the digit is read.
  if (bodyStart < 0 || bodyStart >= static_cast<int>(datagram.size())) return std::nullopt;
  const int group = groupOfDigit(datagram[static_cast<std::size_t>(bodyStart)]);
  if (group == 0) return std::nullopt;
  ReplyReader reader(datagram, bodyStart + 1);
  // Confirms that the whole layout is present, so the unchecked reads below stay inside the
  // datagram.
  if (!reader.has(outputReplyBytes(group))) return std::nullopt;
  RelayOutputPage page;
  page.group = group;
  if (group == 1) {
    for (bool& ticked : page.serialFlags) ticked = serialOutputFlagTicked(reader.readByte());
  }
  for (std::uint16_t& seconds : page.delays) {
    const std::uint8_t high = reader.readByte();
    const std::uint8_t low = reader.readByte();
    // Reassembles big-endian: 0x01, 0x2C gives 300. Values up to 65535 are kept as reported,
    // unclamped.
    seconds = static_cast<std::uint16_t>(high << 8 | low);
  }
  return page;
}

int applyRelayOutputReply(const ReplyState& reply, const GroupModelResolver& resolve) {
  const std::optional<RelayOutputPage> page = decodeRelayOutputReply(reply.buffer, reply.bodyStart);
  // When nothing decodes or there is no resolver, the resolver is never asked and 0 is returned.
  if (!page || !resolve) return 0;
  FieldModel* model = resolve(page->group);
  if (!model) return 0;
  putRelayOutputPage(*page, *model);
  return page->group;
}

ReplyHook relayOutputReplyHook(GroupModelResolver resolve) {
  ReplyHook hook;
  hook.minLength = [](const ReplyState& reply) { return relayOutputReplyMinLength(reply); };
  // The hook owns the resolver by moving it into the closure. The group that apply returns is
  // dropped.
  hook.apply = [resolve = std::move(resolve)](const ReplyState& reply) { applyRelayOutputReply(reply, resolve); };
  return hook;
}

// 9 + 3 + 16 + 3 = 31 and 9 + 16 + 3 = 28; the reply sizes are 3 + 16 = 19 and 16.
static_assert(kTagBytes + kSerialFlagCount + 2 * kRelaysPerGroup + kEndBytes == kGroup1BodyLength);
static_assert(kTagBytes + 2 * kRelaysPerGroup + kEndBytes == kGroupBodyLength);
static_assert(kSerialFlagCount + 2 * kRelaysPerGroup == kGroup1ReplyBytes);
static_assert(2 * kRelaysPerGroup == kGroupReplyBytes);

}  // namespace rtu::outputs
