/*
 * Turns a channel group's timed-control page into bytes and back. relayTimerPageFromModel and
 * putRelayTimerPage move the page between its FieldModel controls and a RelayTimerPage.
 * buildRelayTimerFrame lays that page into fixed 48-byte slots of the write body. decodeTimerReply
 * reads the same slots back from a reply whose layout is the write body less its 9-byte tag.
 * timerReplyMinLength reports how many bytes a 0xD4 datagram needs, and applyTimerReply decodes it
 * into the model the resolver gives; the static_asserts at the end tie every offset to the
 * header's body and reply lengths.
 */
#include "pages/timers/timer_frame.h"

#include "pages/timers/timer_pages.h"
#include "protocol/encoders.h"
#include "protocol/frame.h"
#include "store/caption_names.h"

namespace rtu::timers {

const QString kReportNumberControl = QStringLiteral("Text19(1)");
const QString kMeasuringTimesControl = QStringLiteral("Text20(2)");

namespace {

// Offsets in the write body (after the packed ID).
constexpr int kTagBytes = 9;
// The report number follows the tag directly, so it sits at body offset 9 and fills 16 bytes up to
// offset 25.
constexpr int kReportNumberOffset = kTagBytes;
constexpr int kMeasuringOffset = kReportNumberOffset + kReportNumberBytes;  // 25
constexpr int kGroup1ListsOffset = kMeasuringOffset + kTimeSlotBytes;      // 73
// Groups 2..8 carry no report number or measuring times, so their sixteen slots start right after
// the tag.
constexpr int kGroupListsOffset = kTagBytes;

constexpr int kEndBytes = 2 + 1;  // EndMarker, checksum

// Offsets of the group-1 reply data, counted from the byte after the digit:
// the write body's offsets less the tag.
constexpr int kReplyReportNumber = kReportNumberOffset - kTagBytes;
// With the tag's 9 bytes removed, the report number starts at 0, the measuring times at 16 and
// group 1's lists at 64.
constexpr int kReplyMeasuring = kMeasuringOffset - kTagBytes;
constexpr int kReplyGroup1Lists = kGroup1ListsOffset - kTagBytes;

// Digits '1'..'8' map to groups 1..8; any other byte gives 0, which every caller here treats as an
// unknown group.
int groupOfDigit(std::uint8_t digit) { return digit >= '1' && digit <= '8' ? digit - '0' : 0; }

int listsOffset(int group) { return group == 1 ? kGroup1ListsOffset : kGroupListsOffset; }

BuiltFrame refusedTimeList(const QString& caption) {
  return BuiltFrame::refused(quotedCaption(caption) + QStringLiteral("中的时间写法不对。") + kTimeListRule,
                             QString::fromUtf8(kRefusedTitle));
}

}  // namespace

bool isTimerGroup(int group) { return group >= 1 && group <= kTimerGroupCount; }

int timerBodyLength(int group) { return group == 1 ? kTimerGroup1BodyLength : kTimerGroupBodyLength; }

int timerReplyBytes(int group) { return group == 1 ? kTimerGroup1ReplyBytes : kTimerGroupReplyBytes; }

// ---- Controls --------------------------------------------------------------

QString timeListControl(int group, int k) {
  // A window keeps its sixteen lists in one control array, so list k is simply Text1(k).
  if (group != 1) return indexed(QStringLiteral("Text1"), k);
  // Relay 8's on-times stand in Text19(2): Text19(1) is the report number.
  if (k == 14) return QStringLiteral("Text19(2)");
  // For group 1, list k sits in Text(k+5)(1): k = 3 gives Text8(1), and k = 15 gives Text20(1).
  return indexed(QStringLiteral("Text%1").arg(k + 5), 1);
}

// There are two lists per relay and eight relays per group, so group 2 with k = 5 gives 16 - 7 + 2
// = 11.
int relayOfList(int group, int k) { return 8 * group - 7 + k / 2; }

// Even lists hold on-times and odd lists off-times.
bool isOnList(int k) { return k % 2 == 0; }

// ---- Pages -----------------------------------------------------------------

RelayTimerPage relayTimerPageFromModel(int group, const FieldModel& model) {
  RelayTimerPage page;
  page.group = group;
  // Only group 1 reads the report number and measuring times; other groups leave them empty.
  if (group == 1) {
    page.reportNumber = model.text(kReportNumberControl);
    page.measuringTimes = model.text(kMeasuringTimesControl);
  }
  for (int k = 0; k < kListsPerGroup; ++k) page.lists[k] = model.text(timeListControl(group, k));
  return page;
}

void putRelayTimerPage(const RelayTimerPage& page, FieldModel& model) {
  if (page.group == 1) {
    model.setText(kReportNumberControl, page.reportNumber);
    model.setText(kMeasuringTimesControl, page.measuringTimes);
  }
  for (int k = 0; k < kListsPerGroup; ++k) model.setText(timeListControl(page.group, k), page.lists[k]);
}

// ---- Frames ----------------------------------------------------------------

BuiltFrame buildRelayTimerFrame(const QString& unitId, const RelayTimerPage& page) {
  // An empty optional converts to the frame that carries the unit-ID message, which is also used
  // for a group outside 1..8.
  if (!isTimerGroup(page.group)) return std::optional<Bytes>();
  FrameBuilder frame;
  // A refused unit ID also ends here, with no frame.
  if (!frame.beginDataCommand(unitId, timerBodyLength(page.group))) return std::optional<Bytes>();
  // body is the offset of the first byte after the packed ID, and every slot offset below is added
  // to it.
  const int body = frame.index();
  frame.putTag('G', kTimerPageCode, static_cast<char>('0' + page.group));
  if (page.group == 1) {
    // The report number must survive a pack-and-read round trip and then pack without error; if
    // either step fails, the whole frame is refused under the report number's caption.
    if (!packedNumber16ReadsBack(page.reportNumber) ||
        !encodePackedNumber16(frame.buffer(), body + kReportNumberOffset, page.reportNumber)) {
      return BuiltFrame::refused(quotedCaption(kReportNumberCaption) + kReportNumberRule, QString::fromUtf8(kRefusedTitle));
    }
    if (!encodeTimeList(frame.buffer(), body + kMeasuringOffset, page.measuringTimes))
      return refusedTimeList(kMeasuringTimesCaption);
  }
  for (int k = 0; k < kListsPerGroup; ++k) {
    // Every slot at its fixed offset, however many entries the one before held.
    if (!encodeTimeList(frame.buffer(), body + listsOffset(page.group) + k * kTimeSlotBytes, page.lists[k]))
      return refusedTimeList(timeListCaption(page.group, k));
  }
  // encodeTimeList writes at explicit offsets, so the index is moved past the last slot before the
  // end marker: 73 + 16 × 48 = 841 for group 1, and 9 + 768 = 777 for the other groups.
  frame.setIndex(body + listsOffset(page.group) + kListsPerGroup * kTimeSlotBytes);
  frame.putEndMarker();
  // The checksum goes into the last byte; a frame of any other shape is never sent.
  if (frame.index() != frame.lastIndex()) return std::optional<Bytes>();
  frame.closeAtIndex();
  return frame.frame();
}

std::optional<Bytes> buildRelayTimerRead(const QString& unitId, int group) {
  if (!isTimerGroup(group)) return std::nullopt;
  // A read sends only the page code and the group digit, with no page values.
  return buildPageRead(unitId, kTimerPageCode, static_cast<char>('0' + group));
}

QByteArray clockDigits(const QDateTime& localTime) {
  // An invalid time yields an empty array, which buildClockSetFrame then rejects in its size
  // check.
  if (!localTime.isValid()) return {};
  const QDate date = localTime.date();
  const QTime time = localTime.time();
  QByteArray digits;
  for (int part : {date.year() % 100, date.month(), date.day(), time.hour(), time.minute(), time.second()}) {
    // Each part becomes exactly two digits, its tens and its units: 7 gives "07", and a value over
    // 99 keeps only its last two digits.
    const int value = part < 0 ? -part : part;
    digits += static_cast<char>('0' + value / 10 % 10);
    digits += static_cast<char>('0' + value % 10);
  }
  return digits;
}

std::optional<Bytes> buildClockSetFrame(const QString& unitId, const QDateTime& localTime) {
  FrameBuilder frame;
  if (!frame.beginDataCommand(unitId, kClockBodyLength)) return std::nullopt;
  frame.putTag('G', static_cast<char>(kClockPageCode));
  const QByteArray digits = clockDigits(localTime);
  // Twelve digits, together with the 8-byte tag and the 3 end bytes, exactly fill the 23-byte
  // body.
  if (digits.size() != 12) return std::nullopt;
  frame.putAscii(digits.constData());
  frame.putEndMarker();
  if (frame.index() != frame.lastIndex()) return std::nullopt;
  frame.closeAtIndex();
  return frame.frame();
}

// ---- Replies ---------------------------------------------------------------

int timerReplyMinLength(const Bytes& datagram, int bodyStart) {
  if (bodyStart < 0) return 0;  // no unit reply: apply finds nothing to do
  // A body start at or past the end asks for one byte more, so that the group digit can be seen.
  if (bodyStart >= static_cast<int>(datagram.size())) return bodyStart + 1;
  const int group = groupOfDigit(datagram[bodyStart]);
  // An unknown digit needs nothing beyond itself, and decodeTimerReply then refuses it.
  if (group == 0) return bodyStart + 1;
  // For group 3 with bodyStart 10, the datagram needs 10 + 1 + 768 = 779 bytes.
  return bodyStart + 1 + timerReplyBytes(group);
}

std::optional<RelayTimerPage> decodeTimerReply(const Bytes& datagram, int bodyStart) {
  if (bodyStart < 0 || bodyStart >= static_cast<int>(datagram.size())) return std::nullopt;
  const int group = groupOfDigit(datagram[bodyStart]);
  if (group == 0) return std::nullopt;
  // The full-layout length check guarantees that every slot read below lies within the datagram.
  if (static_cast<int>(datagram.size()) < timerReplyMinLength(datagram, bodyStart)) return std::nullopt;

  const int p = bodyStart + 1;
  ReplyReader reader(datagram, p);
  RelayTimerPage page;
  page.group = group;
  // lists is the position of the first slot; for group 1 it lies 64 bytes further on, after the
  // report number and the measuring times.
  int lists = p;
  if (group == 1) {
    reader.setIndex(p + kReplyReportNumber);
    page.reportNumber = reader.readPackedNumber16();
    reader.setIndex(p + kReplyMeasuring);
    page.measuringTimes = reader.readTimeList();
    lists = p + kReplyGroup1Lists;
  }
  for (int k = 0; k < kListsPerGroup; ++k) {
    reader.setIndex(lists + k * kTimeSlotBytes);
    page.lists[k] = reader.readTimeList();
  }
  return page;
}

int applyTimerReply(const ReplyState& reply, const GroupModelResolver& resolve) {
  const std::optional<RelayTimerPage> page = decodeTimerReply(reply.buffer, reply.bodyStart);
  // If nothing was decoded or there is no resolver, the function returns 0 and no model is
  // touched.
  if (!page || !resolve) return 0;
  FieldModel* model = resolve(page->group);
  // A null model from the resolver also counts as not applied.
  if (!model) return 0;
  putRelayTimerPage(*page, *model);
  return page->group;
}

ReplyHook timerReplyHook(GroupModelResolver resolve) {
  ReplyHook hook;
  hook.minLength = [](const ReplyState& reply) { return timerReplyMinLength(reply.buffer, reply.bodyStart); };
  // The group that applyTimerReply returns is dropped, because the hook's apply returns nothing.
  hook.apply = [resolve = std::move(resolve)](const ReplyState& reply) { applyTimerReply(reply, resolve); };
  return hook;
}

// These asserts fail the build if any offset or count above no longer adds up to the body and
// reply lengths in the header.
static_assert(kGroup1ListsOffset == 73);
static_assert(kGroup1ListsOffset + kListsPerGroup * kTimeSlotBytes + kEndBytes == kTimerGroup1BodyLength);
static_assert(kGroupListsOffset + kListsPerGroup * kTimeSlotBytes + kEndBytes == kTimerGroupBodyLength);
static_assert(kReplyGroup1Lists + kListsPerGroup * kTimeSlotBytes == kTimerGroup1ReplyBytes);
static_assert(kListsPerGroup * kTimeSlotBytes == kTimerGroupReplyBytes);
static_assert(8 + 12 + kEndBytes == kClockBodyLength);

}  // namespace rtu::timers
