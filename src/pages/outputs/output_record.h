#pragma once

// The relay output settings of one channel group on the wire: the delay of
// each relay (DelaySeconds), the three serial-output switches of group 1
// (SerialOutputFlags), the write frame ("COMSMSG5" + group digit), the read
// ("COMSMSR5" + group digit) and the reply (kind 0xD5) it brings, and where
// each value lives in the FieldModel of a group's page. Toolkit-free.

#include "protocol/bytes.h"
#include "protocol/dispatch.h"
#include "store/field_model.h"
#include "store/field_spec.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace rtu::outputs {

inline constexpr char kOutputPageCode = '5';
inline constexpr std::uint8_t kOutputReplyKind = 0xD5;

inline constexpr int kGroupCount = 8;  // channel groups 1..8
inline constexpr int kRelaysPerGroup = 8;
inline constexpr int kSerialFlagCount = 3;  // group 1 only

// Body lengths (bytes after the packed ID, checksum included).
inline constexpr int kGroup1BodyLength = 31;
inline constexpr int kGroupBodyLength = 28;
// Reply data after the group digit: the write body from the byte after the
// digit to the last delay.
inline constexpr int kGroup1ReplyBytes = 19;
inline constexpr int kGroupReplyBytes = 16;

// The longest delay the tool writes (a unit may report up to 65535).
inline constexpr std::int32_t kMaxDelaySeconds = 65530;

bool isOutputGroup(int group);     // 1..8
char outputGroupDigit(int group);  // '1'..'8'
int firstRelayOfGroup(int group);  // 8g - 7
int outputBodyLength(int group);   // 31 or 28
int outputReplyBytes(int group);   // 19 or 16

// ---- DelaySeconds ------------------------------------------------------------

// A whole number of seconds as a write sends it: above 65530 gives 65530,
// below 1 gives 0 (switch-state output).
std::uint16_t clampDelaySeconds(std::int32_t seconds);
// The delay of a relay that is not in switch-state output, from the text of
// its delay box: the number rule of roundedWholeNumber (blanks around, a
// sign, a fraction rounded half to even), then clamped. nullopt when the
// text is no such number: it is never sent as 0.
std::optional<std::uint16_t> delaySecondsFromText(const QString& text);
// What a delay box shows for a value read back: its decimal digits ("0",
// "256", "65535").
QString delaySecondsText(std::uint16_t seconds);

// ---- SerialOutputFlags ---------------------------------------------------------

// Written: 0xFF for a ticked box, 0x00 for an unticked one. Read back: 0x00
// is unticked, any other byte ticked.
std::uint8_t serialOutputFlag(bool ticked);
bool serialOutputFlagTicked(std::uint8_t byte);

// ---- Controls ------------------------------------------------------------------

// The controls of relay k (0..7) of a group's page: on the main window
// Option9(0)/Option10(0)/Text39 for relay 1, Option11/Option12/Text40 ..
// Option23/Option24/Text46 for relays 2..8; in a window Option9(k),
// Option10(k), Text1(k).
struct RelayOutputControls {
  QString switchState;  // "开关状态输出"
  QString delayOption;  // "打开后自动延时"
  QString delayBox;     // the seconds, before "秒后关闭"
};
RelayOutputControls relayOutputControls(int group, int k);

// The check box of serial-output flag i (0..2) on the main window: "Check1(5)" .. "Check1(7)".
QString serialOutputFlagControl(int i);

// ---- Pages ---------------------------------------------------------------------

// The output settings of one channel group.
struct RelayOutputPage {
  int group = 1;
  std::array<bool, kSerialFlagCount> serialFlags{};  // group 1 only
  std::array<std::uint16_t, kRelaysPerGroup> delays{};
};

// The page as a write sends it, from the model of its window: a relay whose
// switch-state option is selected has 0 and its box is not read; any other
// relay (delay option selected, or neither) the number in its box. The
// delay options are not consulted. nullopt when a box that is read holds no
// number; `refusedRelay` (when given) then gets the first such relay (1..64).
std::optional<RelayOutputPage> relayOutputPageFromModel(int group, const FieldModel& model, int* refusedRelay = nullptr);

// The message of a delay refused before sending (title "系统出错！").
QString delayRefusedText(int relay);

// Puts a page into the model of its window in the reply's order: group 1's
// three check boxes, then relay by relay its option pair (0: switch-state
// option true, then delay option false; otherwise the reverse) and its delay
// box.
void putRelayOutputPage(const RelayOutputPage& page, FieldModel& model);

// ---- Frames --------------------------------------------------------------------

// The whole RelayOutputFrame (FrameHead 0x70 + c, packed ID, body, checksum):
// 32 + c bytes for group 1, 29 + c for groups 2..8. nullopt when the unit ID
// is refused by the frame format (or the group is not 1..8).
std::optional<Bytes> buildRelayOutputFrame(const QString& unitId, const RelayOutputPage& page);

// The page read "COMSMSR5" + group digit (11 + c bytes).
std::optional<Bytes> buildRelayOutputRead(const QString& unitId, int group);

// ---- Replies -------------------------------------------------------------------

// Bytes the whole datagram must hold for the reply to be applied: up to the
// group digit for a digit outside "1".."8", the whole layout for a group
// (ReplyBodyStart + 20 for group 1, + 17 for groups 2..8).
int relayOutputReplyMinLength(const ReplyState& reply);

// Decodes a RelayOutputReply whose group digit is at bodyStart. nullopt for
// a digit outside "1".."8" or a datagram shorter than the layout.
std::optional<RelayOutputPage> decodeRelayOutputReply(const Bytes& datagram, int bodyStart);

// ApplyOutputReply: decodes the reply and puts it into the model that the
// resolver gives for its group (group 1: the main window's; 2..8: the
// output-setting window's, loaded hidden by the resolver when closed). A
// digit outside "1".."8" or a short datagram changes nothing and asks the
// resolver for nothing. Returns the group applied, or 0.
int applyRelayOutputReply(const ReplyState& reply, const GroupModelResolver& resolve);

// The dispatcher's hook for ReplyKind 0xD5.
ReplyHook relayOutputReplyHook(GroupModelResolver resolve);

}  // namespace rtu::outputs
