/*
 * Encodes and decodes the relay-command page of one channel group. A page is gathered from a
 * window's FieldModel by control name, written after the "COMSMSG3" + digit tag into a frame of
 * fixed length, and a reply is decoded from fixed offsets after its group digit and put into the
 * model that a resolver returns for that group. Group 1 carries a header (permission byte, radio
 * flag, all-on and all-off texts) before its eight 64-byte blocks; groups 2..8 carry only the
 * blocks. The static_asserts at the end tie these offsets to the lengths declared in the header.
 */
#include "pages/relay_commands/relay_command_frame.h"

namespace rtu::relay {

const QString kNoInterlockGroup = QStringLiteral("无");
const QString kAllOnTextControl = QStringLiteral("Text3");
const QString kAllOffTextControl = QStringLiteral("Text4");
const QString kPermissionEveryoneControl = QStringLiteral("Option9(1)");
const QString kPermissionListedControl = QStringLiteral("Option10(1)");
const QString kRadioSocketControl = QStringLiteral("Check1(0)");

namespace {

// Offsets in the write body (after the packed ID).
constexpr int kTagBytes = 9;
// 9 tag bytes + 1 + 1 + 32 + 32 = 75.
constexpr int kGroup1BlocksOffset = 75;  // tag, permission, radio flag, two 32-byte slots
// Groups 2..8 have no header, so their blocks start right after the tag.
constexpr int kGroupBlocksOffset = kTagBytes;

// Offsets inside a block.
constexpr int kBlockInterlock = 31;
// The on-text slot covers 0..29, so byte 30 is never written and keeps the fill.
constexpr int kBlockOffText = 32;

// Offsets of the group-1 reply data, counted from the byte after the digit.
constexpr int kReplyPermission = 0;
constexpr int kReplyRadioSocket = 1;
constexpr int kReplyAllOn = 2;
constexpr int kReplyAllOff = 34;
// Each value is the write-body offset less the 9 tag bytes: permission 9 → 0, all-off slot 43 →
// 34, blocks 75 → 66.
constexpr int kReplyGroup1Blocks = 66;

constexpr int kFillerAndEnd = 1 + 2 + 1;  // 0xFF filler, EndMarker, checksum

// Maps the ASCII digits '1'..'8' to 1..8, e.g. '3' → 3; '0', '9' and every other byte give 0,
// which callers treat as an unknown group.
int groupOfDigit(std::uint8_t digit) {
  return digit >= '1' && digit <= '8' ? digit - '0' : 0;
}

}  // namespace

bool isRelayGroup(int group) { return group >= 1 && group <= kRelayGroupCount; }

QChar relayGroupDigit(int group) { return QChar(char16_t(u'0' + group)); }

// Every group other than 1 gets the shorter length, out-of-range ones included;
// buildRelayCommandFrame checks the range first.
int relayCommandBodyLength(int group) {
  return group == 1 ? kRelayGroup1BodyLength : kRelayGroupBodyLength;
}

int relayCommandReplyBytes(int group) {
  return group == 1 ? kRelayGroup1ReplyBytes : kRelayGroupReplyBytes;
}

// Group 2 starts at relay 9, group 8 at relay 57.
int firstRelayOfGroup(int group) { return 8 * group - 7; }

// ---- Interlock group -------------------------------------------------------

const QStringList& interlockGroupTexts() {
  // Built once on first use. A text's list index equals its byte: texts[0] is "无" and texts[n] is
  // "n组".
  static const QStringList texts = [] {
    QStringList list{kNoInterlockGroup};
    for (int n = 1; n <= kInterlockGroupCount; ++n) list << QString::number(n) + QStringLiteral("组");
    return list;
  }();
  return texts;
}

// Only indexes 1..39 are searched, so "无" and any text not in the list, e.g. " 12组", fall through
// to 0xFF; "12组" gives 12.
std::uint8_t interlockGroupCode(const QString& comboText) {
  const QStringList& texts = interlockGroupTexts();
  for (int n = 1; n <= kInterlockGroupCount; ++n) {
    if (comboText == texts[n]) return static_cast<std::uint8_t>(n);
  }
  return 0xFF;
}

// 0, 40..255 and 0xFF all give "无", so "无" written as 0xFF reads back as "无".
QString interlockGroupText(std::uint8_t code) {
  return code >= 1 && code <= kInterlockGroupCount ? interlockGroupTexts()[code] : kNoInterlockGroup;
}

void putInterlockGroup(FrameBuilder& frame, const QString& comboText) {
  frame.putByte(interlockGroupCode(comboText));
}

QString getInterlockGroup(ReplyReader& reader) {
  const std::uint8_t code = reader.byteAt(reader.index());
  // The index moves one byte on whatever the byte held.
  reader.setIndex(reader.index() + 1);
  return interlockGroupText(code);
}

void showInterlockGroup(ReplyReader& reader, FieldModel& model, const QString& comboControl) {
  model.setText(comboControl, getInterlockGroup(reader));
}

// ---- Blocks and pages ------------------------------------------------------

void putRelayCommandBlock(FrameBuilder& frame, const RelayCommandBlock& block) {
  // putInterlockGroup advances the index by one, so after the jump to +31 the off-text lands at
  // +32 without a second jump; the final jump skips the filler bytes 62 and 63.
  const int start = frame.index();
  frame.putUcsText(block.onText, kRelayTextSlotBytes, kRelayTextMaxUnits);
  frame.setIndex(start + kBlockInterlock);
  putInterlockGroup(frame, block.interlockGroup);
  frame.putUcsText(block.offText, kRelayTextSlotBytes, kRelayTextMaxUnits);
  frame.setIndex(start + kRelayCommandBlockBytes);
}

RelayCommandBlock readRelayCommandBlock(ReplyReader& reader) {
  // Each field's position is set from `start`, so the reads do not depend on where readTextSlot
  // leaves the index.
  const int start = reader.index();
  RelayCommandBlock block;
  block.onText = reader.readTextSlot(kRelayOnTextReadLimit);
  reader.setIndex(start + kBlockInterlock);
  block.interlockGroup = getInterlockGroup(reader);
  reader.setIndex(start + kBlockOffText);
  block.offText = reader.readTextSlot(kRelayOffTextReadLimit);
  reader.setIndex(start + kRelayCommandBlockBytes);
  return block;
}

RelayControlNames relayControlNames(int group, int k) {
  // For k = 3 the group 1 names are Text11(0), Combo2(8) and Text12(0); a group window uses
  // Text1(6), Combo1(3) and Text1(7).
  if (group == 1) {
    return {indexed(QStringLiteral("Text") + QString::number(5 + 2 * k), 0),
            indexed(QStringLiteral("Combo2"), 5 + k),
            indexed(QStringLiteral("Text") + QString::number(6 + 2 * k), 0)};
  }
  const QString text = QStringLiteral("Text1");
  return {indexed(text, 2 * k), indexed(QStringLiteral("Combo1"), k), indexed(text, 2 * k + 1)};
}

RelayCommandPage relayCommandPageFromModel(int group, const FieldModel& model) {
  RelayCommandPage page;
  page.group = group;
  if (group == 1) {
    // Only a selected Option10(1) gives 0x00; when neither option is selected the page says
    // everyone.
    page.controlPermission =
        model.option(kPermissionListedControl) ? kControlPermissionListed : kControlPermissionEveryone;
    page.radioSocketFlag = model.check(kRadioSocketControl) == 1 ? kRadioSocketOn : kRadioSocketOff;
    page.allOnText = model.text(kAllOnTextControl);
    page.allOffText = model.text(kAllOffTextControl);
  }
  for (int k = 0; k < kRelaysPerGroup; ++k) {
    const RelayControlNames names = relayControlNames(group, k);
    page.blocks[k] = {model.text(names.onText), model.text(names.interlockGroup), model.text(names.offText)};
  }
  return page;
}

void putRelayCommandPage(const RelayCommandPage& page, FieldModel& model) {
  if (page.group == 1) {
    // Any byte other than 0xFF selects Option10(1).
    const bool everyone = page.controlPermission == kControlPermissionEveryone;
    model.setOption(kPermissionEveryoneControl, everyone);
    model.setOption(kPermissionListedControl, !everyone);
    // Any byte other than 0xFF ticks the box, so 0x00 and 0x01 both show as ticked.
    model.setCheck(kRadioSocketControl, page.radioSocketFlag == kRadioSocketOff ? 0 : 1);
    model.setText(kAllOnTextControl, page.allOnText);
    model.setText(kAllOffTextControl, page.allOffText);
  }
  for (int k = 0; k < kRelaysPerGroup; ++k) {
    const RelayControlNames names = relayControlNames(page.group, k);
    model.setText(names.onText, page.blocks[k].onText);
    model.setText(names.interlockGroup, page.blocks[k].interlockGroup);
    model.setText(names.offText, page.blocks[k].offText);
  }
}

// ---- Frames ----------------------------------------------------------------

std::optional<Bytes> buildRelayCommandFrame(const QString& unitId, const RelayCommandPage& page) {
  // The range check runs first, so the length lookup below only sees 1..8.
  if (!isRelayGroup(page.group)) return std::nullopt;
  FrameBuilder frame;
  if (!frame.begin(unitId, relayCommandBodyLength(page.group))) return std::nullopt;
  frame.addKind(kDataCommandKind);
  const int body = frame.index();
  // For example, group 4 gives "COMSMSG34", which is kTagBytes long.
  const QByteArray tag = QByteArrayLiteral("COMSMSG3") + char('0' + page.group);
  frame.putTag(tag.constData());
  if (page.group == 1) {
    frame.putByte(page.controlPermission);
    frame.putByte(page.radioSocketFlag);
    frame.putUcsText(page.allOnText, kAllTextSlotBytes, kRelayTextMaxUnits);
    frame.putUcsText(page.allOffText, kAllTextSlotBytes, kRelayTextMaxUnits);
  }
  // The index is set from `body` instead of trusting where the header writes stopped.
  frame.setIndex(body + (page.group == 1 ? kGroup1BlocksOffset : kGroupBlocksOffset));
  for (const RelayCommandBlock& block : page.blocks) putRelayCommandBlock(frame, block);
  // Group 1: the blocks end at body + 75 + 512 = 587; the filler and the two-byte end marker bring
  // the index to 590, the last byte of the 591-byte body. Groups 2..8: 521 + 3 = 524 of 525.
  frame.putByte(0xFF);
  frame.putEndMarker();
  // The checksum goes into the last byte; a frame of any other shape is never sent.
  if (frame.index() != frame.lastIndex()) return std::nullopt;
  frame.closeAtIndex();
  return frame.frame();
}

std::optional<Bytes> buildRelayCommandRead(const QString& unitId, int group) {
  if (!isRelayGroup(group)) return std::nullopt;
  return buildPageRead(unitId, kRelayCommandPageCode, char('0' + group));
}

// ---- Replies ---------------------------------------------------------------

int relayCommandReplyMinLength(const Bytes& datagram, int bodyStart) {
  if (bodyStart < 0) return 0;  // no unit reply: apply finds nothing to do
  // With the digit itself missing, the datagram is asked for just that one byte.
  if (bodyStart >= static_cast<int>(datagram.size())) return bodyStart + 1;
  const int group = groupOfDigit(datagram[bodyStart]);
  if (group == 0) return bodyStart + 1;
  // For example, bodyStart 20 with digit '1' needs 20 + 1 + 578 = 599 bytes; digit '5' needs 533.
  return bodyStart + 1 + relayCommandReplyBytes(group);
}

std::optional<RelayCommandPage> decodeRelayCommandReply(const Bytes& datagram, int bodyStart) {
  // The digit is checked before the length, so an unknown digit ends here without any layout read.
  if (bodyStart < 0 || bodyStart >= static_cast<int>(datagram.size())) return std::nullopt;
  const int group = groupOfDigit(datagram[bodyStart]);
  if (group == 0) return std::nullopt;
  // Past this check every fixed offset read below lies inside the datagram.
  if (static_cast<int>(datagram.size()) < relayCommandReplyMinLength(datagram, bodyStart)) return std::nullopt;

  const int p = bodyStart + 1;
  ReplyReader reader(datagram, p);
  RelayCommandPage page;
  page.group = group;
  // Groups 2..8 have no header, so their blocks start right after the digit.
  int blocks = p;
  if (group == 1) {
    page.controlPermission = reader.byteAt(p + kReplyPermission);
    page.radioSocketFlag = reader.byteAt(p + kReplyRadioSocket);
    reader.setIndex(p + kReplyAllOn);
    page.allOnText = reader.readTextSlot(kAllTextReadLimit);
    reader.setIndex(p + kReplyAllOff);
    page.allOffText = reader.readTextSlot(kAllTextReadLimit);
    blocks = p + kReplyGroup1Blocks;
  }
  reader.setIndex(blocks);
  for (RelayCommandBlock& block : page.blocks) block = readRelayCommandBlock(reader);
  return page;
}

int applyRelayCommandReply(const ReplyState& reply, const GroupModelResolver& resolve) {
  const std::optional<RelayCommandPage> page = decodeRelayCommandReply(reply.buffer, reply.bodyStart);
  // A failed decode or an empty resolver returns 0 before the resolver is called.
  if (!page || !resolve) return 0;
  FieldModel* model = resolve(page->group);
  // A resolver that gives no model for the group leaves everything unchanged.
  if (!model) return 0;
  putRelayCommandPage(*page, *model);
  return page->group;
}

ReplyHook relayCommandReplyHook(GroupModelResolver resolve) {
  ReplyHook hook;
  // Both lambdas go through the functions above, so the length the hook asks for is the one
  // decodeRelayCommandReply checks; apply drops the group it returns.
  hook.minLength = [](const ReplyState& reply) {
    return relayCommandReplyMinLength(reply.buffer, reply.bodyStart);
  };
  hook.apply = [resolve = std::move(resolve)](const ReplyState& reply) { applyRelayCommandReply(reply, resolve); };
  return hook;
}

// 75 + 8 × 64 + 4 = 591 and 9 + 512 + 4 = 525; for the reply, 66 + 512 = 578 and 512.
static_assert(kGroup1BlocksOffset + kRelaysPerGroup * kRelayCommandBlockBytes + kFillerAndEnd ==
              kRelayGroup1BodyLength);
static_assert(kGroupBlocksOffset + kRelaysPerGroup * kRelayCommandBlockBytes + kFillerAndEnd ==
              kRelayGroupBodyLength);
static_assert(kReplyGroup1Blocks + kRelaysPerGroup * kRelayCommandBlockBytes == kRelayGroup1ReplyBytes);
static_assert(kRelaysPerGroup * kRelayCommandBlockBytes == kRelayGroupReplyBytes);

}  // namespace rtu::relay
