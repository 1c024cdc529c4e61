#pragma once

// The timed control of one channel group on the wire: the write frame
// ("COMSMSG4" + group digit) with its sixteen 48-byte time slots, the report
// number and measuring times of group 1, the page read, the reply (kind
// 0xD4) that a read brings, and the clock setting's frame. Toolkit-free:
// everything works on FieldModel values and plain bytes.

#include "protocol/bytes.h"
#include "protocol/dispatch.h"
#include "protocol/transaction/operation.h"
#include "store/field_model.h"
#include "store/field_spec.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace rtu::timers {

inline constexpr char kTimerPageCode = '4';
inline constexpr std::uint8_t kTimerReplyKind = 0xD4;
inline constexpr std::uint8_t kClockPageCode = 0xCC;  // in the place of the page code

inline constexpr int kTimerGroupCount = 8;   // channel groups 1..8
inline constexpr int kRelaysPerGroup = 8;
inline constexpr int kListsPerGroup = 16;     // on- and off-times of each relay
inline constexpr int kTimeSlotBytes = 48;
inline constexpr int kReportNumberBytes = 16;

// Body lengths (bytes after the packed ID, checksum included).
inline constexpr int kTimerGroup1BodyLength = 844;
inline constexpr int kTimerGroupBodyLength = 780;
inline constexpr int kClockBodyLength = 23;

// Reply data after the group digit: the write body from its offset 9 up to
// the end of the last time slot.
inline constexpr int kTimerGroup1ReplyBytes = 832;
inline constexpr int kTimerGroupReplyBytes = 768;

bool isTimerGroup(int group);           // 1..8
int timerBodyLength(int group);         // 844 or 780
int timerReplyBytes(int group);         // 832 or 768

// ---- Controls --------------------------------------------------------------

// The time list k (0..15) of a group's page: k = 2j the on-times and
// k = 2j + 1 the off-times of the group's relay j. Main window (group 1):
// Text5(1) .. Text18(1), then Text19(2) and Text20(1); a window: Text1(k).
QString timeListControl(int group, int k);
// The relay of list k: 8g - 7 + k / 2.
int relayOfList(int group, int k);
bool isOnList(int k);

extern const QString kReportNumberControl;    // "Text19(1)", group 1
extern const QString kMeasuringTimesControl;  // "Text20(2)", group 1

// ---- Pages -----------------------------------------------------------------

// The timed control of one channel group, as its page shows it.
struct RelayTimerPage {
  int group = 1;
  QString reportNumber;    // group 1 only
  QString measuringTimes;  // group 1 only
  std::array<QString, kListsPerGroup> lists;
};

RelayTimerPage relayTimerPageFromModel(int group, const FieldModel& model);
// Puts a page into the model of its window, in the reply's order (group 1:
// the report number, the measuring times; then the sixteen lists).
void putRelayTimerPage(const RelayTimerPage& page, FieldModel& model);

// ---- Frames ----------------------------------------------------------------

// The title of the box that refuses a page's values before anything is sent.
inline constexpr char kRefusedTitle[] = "系统出错！";

// The whole RelayTimerFrame: 845 + c bytes for group 1, 781 + c for groups
// 2..8. Every slot stands at its fixed offset. Refused, with a message that
// names the box by its caption, when a time list lies beyond what the
// encoder takes as written (timeListWithinLimit: "0830", "12:5", "D830",
// "8:00,,9:00", "8.30"), or when the report number holds anything but
// decimal digits after its prefix (a hexadecimal letter would be packed as
// it stands and an "F" would end the number read back). Entries after the
// 16th are not sent. nullopt (the unit-ID message) when the unit ID is
// refused or the group is not 1..8.
BuiltFrame buildRelayTimerFrame(const QString& unitId, const RelayTimerPage& page);

// The page read "COMSMSR4" + group digit (11 + c bytes).
std::optional<Bytes> buildRelayTimerRead(const QString& unitId, int group);

// The twelve ASCII digits yymmddhhmmss of a local date and time.
QByteArray clockDigits(const QDateTime& localTime);

// ClockSetFrame: "COMSMSG", 0xCC, the twelve digits of `localTime`, the
// EndMarker and the checksum (24 + c bytes).
std::optional<Bytes> buildClockSetFrame(const QString& unitId, const QDateTime& localTime);

// ---- Replies ---------------------------------------------------------------

// Bytes the whole datagram must hold for the reply at bodyStart to be
// applied: up to the group digit for an unknown digit, the whole layout for
// groups 1..8 (bodyStart + 1 + 832 or + 768).
int timerReplyMinLength(const Bytes& datagram, int bodyStart);

// Decodes a RelayTimerReply whose group digit is at bodyStart. The report
// number is read whole (its prefix, then up to 30 digits up to the first F),
// so a read followed by a write sends it back unchanged. nullopt for a digit
// outside "1".."8" or a datagram shorter than the layout.
std::optional<RelayTimerPage> decodeTimerReply(const Bytes& datagram, int bodyStart);

// ApplyTimerReply: decodes the reply and puts it into the model that the
// resolver gives for its group (group 1: the main window's; 2..8: the
// timed-control window's, loaded hidden by the resolver). A digit outside
// "1".."8" or a short datagram changes nothing and asks for nothing.
// Returns the group applied, or 0.
int applyTimerReply(const ReplyState& reply, const GroupModelResolver& resolve);

// The dispatcher's hook for ReplyKind 0xD4.
ReplyHook timerReplyHook(GroupModelResolver resolve);

}  // namespace rtu::timers
