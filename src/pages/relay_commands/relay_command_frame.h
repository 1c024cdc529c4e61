#pragma once

// The relay-command settings of one channel group on the wire: the write
// frame ("COMSMSG3" + group digit), the 64-byte block of each relay, the
// interlock-group byte, and the reply (kind 0xD3) that a page read brings.
// Toolkit-free: everything works on FieldModel values and plain bytes.

#include "protocol/bytes.h"
#include "protocol/decoders.h"
#include "protocol/dispatch.h"
#include "protocol/frame.h"
#include "store/field_model.h"
#include "store/field_spec.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace rtu::relay {

inline constexpr char kRelayCommandPageCode = '3';
inline constexpr std::uint8_t kRelayCommandReplyKind = 0xD3;

inline constexpr int kRelayGroupCount = 8;       // channel groups 1..8
inline constexpr int kRelaysPerGroup = 8;
inline constexpr int kRelayCommandBlockBytes = 64;
inline constexpr int kRelayTextSlotBytes = 30;    // on- and off-text slots of a block
inline constexpr int kRelayTextMaxUnits = 15;     // UTF-16 code units a slot carries
inline constexpr int kAllTextSlotBytes = 32;      // all-on and all-off slots (group 1)

// Body lengths (bytes after the packed ID, checksum included).
inline constexpr int kRelayGroup1BodyLength = 591;
inline constexpr int kRelayGroupBodyLength = 525;

// Reply data after the group digit: the write body from its offset 9 to the
// end of the last block.
inline constexpr int kRelayGroup1ReplyBytes = 578;
inline constexpr int kRelayGroupReplyBytes = 512;

// Read-back limits in UTF-16 code units. The on- and off-texts are read up to
// the 15 units their slot holds, so a text written, read back and written
// again keeps every character. The all-texts keep their limit of 16
// over their 32-byte slot.
inline constexpr int kRelayOnTextReadLimit = 15;
inline constexpr int kRelayOffTextReadLimit = 15;
inline constexpr int kAllTextReadLimit = 16;

inline constexpr std::uint8_t kControlPermissionEveryone = 0xFF;  // Option9(1)
inline constexpr std::uint8_t kControlPermissionListed = 0x00;    // Option10(1)
inline constexpr std::uint8_t kRadioSocketOn = 0x00;              // Check1(0) ticked
inline constexpr std::uint8_t kRadioSocketOff = 0xFF;

bool isRelayGroup(int group);                  // 1..8
QChar relayGroupDigit(int group);              // '1'..'8'
int relayCommandBodyLength(int group);         // 591 or 525
int relayCommandReplyBytes(int group);         // 578 or 512
int firstRelayOfGroup(int group);              // 8g - 7

// ---- Interlock group -------------------------------------------------------

inline constexpr int kInterlockGroupCount = 39;
extern const QString kNoInterlockGroup;        // "无"

// The 40 texts of an interlock combo's list, in list order: "无", "1组" .. "39组".
const QStringList& interlockGroupTexts();

// The byte of a combo text: N for exactly "N组" (N = 1..39, no blanks, no
// leading zero), 0xFF for "无" and every other text.
std::uint8_t interlockGroupCode(const QString& comboText);
// The combo text of a byte: "N组" for 1..39, "无" for every other value.
QString interlockGroupText(std::uint8_t code);

// PutInterlockGroup: the byte of comboText at frame.index(), index + 1.
void putInterlockGroup(FrameBuilder& frame, const QString& comboText);
// GetInterlockGroup: the text of the byte at reader.index(), index + 1.
// A byte past the end of the datagram reads as "无".
QString getInterlockGroup(ReplyReader& reader);
// ShowInterlockGroup: getInterlockGroup into the combo `comboControl` of `model`.
void showInterlockGroup(ReplyReader& reader, FieldModel& model, const QString& comboControl);

// ---- Blocks and pages ------------------------------------------------------

// One relay's 64 bytes: +0 on-text slot (30), +30 0xFF, +31 interlock byte,
// +32 off-text slot (30), +62 and +63 0xFF.
struct RelayCommandBlock {
  QString onText;           // whole text as shown; the frame carries its first 15 units
  QString interlockGroup;   // combo text as shown
  QString offText;
};

// Writes the block at frame.index() and leaves the index 64 bytes on. Texts
// longer than their slot are cut to 15 code units, a surrogate pair never
// split; bytes not written keep the frame's 0xFF fill.
void putRelayCommandBlock(FrameBuilder& frame, const RelayCommandBlock& block);

// Reads the block starting at reader.index(), each field from its fixed
// position, and leaves the index 64 bytes on.
RelayCommandBlock readRelayCommandBlock(ReplyReader& reader);

// The relay-command settings of one channel group, as the page shows them.
struct RelayCommandPage {
  int group = 1;
  // Group 1 only.
  std::uint8_t controlPermission = kControlPermissionEveryone;
  std::uint8_t radioSocketFlag = kRadioSocketOff;
  QString allOnText;
  QString allOffText;
  std::array<RelayCommandBlock, kRelaysPerGroup> blocks;
};

// Control names of relay k (0..7) of a group's model: on the main window
// Text5(0)/Combo2(5)/Text6(0) .. Text19(0)/Combo2(12)/Text20(0); in a group
// window Text1(2k)/Combo1(k)/Text1(2k+1).
struct RelayControlNames {
  QString onText;
  QString interlockGroup;
  QString offText;
};
RelayControlNames relayControlNames(int group, int k);

// Main-window controls of group 1's header fields.
extern const QString kAllOnTextControl;         // "Text3"
extern const QString kAllOffTextControl;        // "Text4"
extern const QString kPermissionEveryoneControl;  // "Option9(1)"
extern const QString kPermissionListedControl;    // "Option10(1)"
extern const QString kRadioSocketControl;       // "Check1(0)"

// The page's values from the model of its window. Group 1: ControlPermission
// 0x00 when Option10(1) is selected, else 0xFF; RadioSocketFlag 0x00 when
// Check1(0) is 1, else 0xFF.
RelayCommandPage relayCommandPageFromModel(int group, const FieldModel& model);

// Puts a page into the model of its window, in the reply's order (group 1:
// the option pair, the check box, Text3, Text4; then relay by relay its
// on-text, interlock combo and off-text). Both options of the pair are set.
void putRelayCommandPage(const RelayCommandPage& page, FieldModel& model);

// ---- Frames ----------------------------------------------------------------

// The whole RelayCommandFrame (FrameHead 0x70 + c, packed ID, body, checksum):
// 592 + c bytes for group 1, 526 + c for groups 2..8. nullopt when the unit
// ID is refused by the frame format (or the group is not 1..8).
std::optional<Bytes> buildRelayCommandFrame(const QString& unitId, const RelayCommandPage& page);

// The page read "COMSMSR3" + group digit (11 + c bytes).
std::optional<Bytes> buildRelayCommandRead(const QString& unitId, int group);

// ---- Replies ---------------------------------------------------------------

// Bytes the whole datagram must hold for the reply at bodyStart to be
// applied: up to the group digit for an unknown digit, the whole layout for
// groups 1..8 (bodyStart + 1 + 578 or + 512).
int relayCommandReplyMinLength(const Bytes& datagram, int bodyStart);

// Decodes a RelayCommandReply whose group digit is at bodyStart. nullopt for
// a digit outside "1".."8" or a datagram shorter than the layout.
std::optional<RelayCommandPage> decodeRelayCommandReply(const Bytes& datagram, int bodyStart);

// ApplyRelayCommandReply: decodes the reply and puts it into the model that
// the resolver gives for its group (group 1: the main window's; 2..8: the
// group window's, created hidden by the resolver). A digit outside "1".."8"
// or a short datagram changes nothing and asks the resolver for nothing.
// Returns the group applied, or 0.
int applyRelayCommandReply(const ReplyState& reply, const GroupModelResolver& resolve);

// The dispatcher's hook for ReplyKind 0xD3.
ReplyHook relayCommandReplyHook(GroupModelResolver resolve);

}  // namespace rtu::relay
