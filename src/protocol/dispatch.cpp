/*
 * Turns each received datagram into reply-state changes and callbacks. classifyDatagram sorts a
 * datagram by byte 0. Dispatcher::receive first stores the datagram in the reply state, so the
 * text helpers, the hooks and bodyByte all read that stored copy. A unit reply goes through
 * receiveUnitReply. It finds the ReplyKind after the ID bytes, checks that the datagram is as long
 * as that kind needs, and only then sets ReplyStatus and runs the kind's handler.
 */
#include "protocol/dispatch.h"

#include "protocol/gbk.h"

#include <string>

namespace rtu {

namespace {

constexpr std::uint8_t kServerAck = 0x00;
constexpr std::uint8_t kServerNotice = 0x64;
constexpr int kVersionReplyBytes = 7;

// The low nibble of byte 0 counts the ID bytes, and the high nibble is the kind; an empty datagram
// counts 0.
int idByteCount(const Bytes& datagram) { return datagram.empty() ? 0 : datagram[0] & 0x0F; }

// Bytes [from, to] (inclusive, clipped to the datagram) one ANSI character
// each, 0x0A as CR LF when lineFeeds is set.
QString ansiChars(const Bytes& datagram, int from, int to, bool lineFeeds) {
  QString text;
  const ReplyReader r(datagram, 0);
  // Both ends are clipped, so a range past the datagram yields only the bytes inside it, or "".
  const int first = std::max(from, 0);
  const int last = std::min(to, r.size() - 1);
  // Twice the byte count, since each 0x0A may become two characters.
  if (last >= first) text.reserve(2 * (last - first + 1));
  for (int i = first; i <= last; ++i) {
    const std::uint8_t b = r.byteAt(i);
    if (lineFeeds && b == 0x0A) {
      text += u'\r';
      text += u'\n';
    } else {
      text += gbkByteQChar(b);
    }
  }
  return text;
}

}  // namespace

std::uint8_t ReplyState::bodyByte(int offset) const {
  // Past the end this gives 0xFF, the same byte a minLength hook sees when the GroupDigit is
  // missing.
  return ReplyReader(buffer, 0).byteAt(bodyStart + offset);
}

DatagramKind classifyDatagram(const Bytes& datagram) {
  if (datagram.empty()) return DatagramKind::Empty;
  const std::uint8_t b0 = datagram[0];
  if (b0 == kServerAck) return DatagramKind::ServerAck;
  if (b0 == kServerNotice) return DatagramKind::ServerNotice;
  switch (b0 & 0xF0) {
    case 0x50: return DatagramKind::MeasurementReport;
    case 0x40: return DatagramKind::UnitText;
    case 0x70: return DatagramKind::UnitReply;
    default: return DatagramKind::Ignored;
  }
}

QString serverNoticeText(const Bytes& datagram) {
  // From byte 6, a character starting at most at the third-last byte; a
  // double-byte one takes the byte after it. The last byte is never read.
  const int n = static_cast<int>(datagram.size());
  int end = 6;
  while (end < n - 2) end += datagram[static_cast<std::size_t>(end)] < 0x80 ? 1 : 2;
  // A datagram of 8 bytes or fewer has no notice text.
  if (end <= 6) return {};
  return fromGbk(std::string(datagram.begin() + 6, datagram.begin() + end));
}

QString measurementReportText(const Bytes& datagram) {
  const int n = static_cast<int>(datagram.size());
  return QStringLiteral("测量参数返回：\r\n") + ansiChars(datagram, idByteCount(datagram) + 1, n - 2, true);
}

QString unitText(const Bytes& datagram) {
  // The text bytes lie between the ID bytes and the last byte; a character
  // needs both of its bytes there.
  const int c = idByteCount(datagram);
  // With 3 ID bytes and 12 bytes in all, 7 text bytes give 3 characters (bytes 4..9); the odd byte
  // 10 and the last byte are not read.
  const int textBytes = static_cast<int>(datagram.size()) - 2 - c;
  ReplyReader r(datagram, c + 1);
  return r.readTextSlot(textBytes > 0 ? textBytes / 2 : 0);
}

QString versionText(const Bytes& datagram, int bodyStart) {
  const ReplyReader r(datagram, bodyStart);
  const int R = bodyStart;
  const QString date = hexPair(r.byteAt(R)) + u'-' + hexPair(r.byteAt(R + 1)) + u'-' + hexPair(r.byteAt(R + 2));
  // hexPair always gives two characters, so digits has four and digits[0..2] exist: bytes 0x12
  // 0x34 give "V1.23", and the fourth digit is dropped.
  const QString digits = hexPair(r.byteAt(R + 3)) + hexPair(r.byteAt(R + 4));
  return QStringLiteral("版本：V") + digits[0] + u'.' + digits[1] + digits[2] + QStringLiteral("   20") + date;
}

QString versionModelText(const Bytes& datagram, int bodyStart) {
  // Compared with the ASCII digit '6'; receiveUnitReply calls this only after requiredLength has
  // ensured that bytes R..R+6 exist.
  return ReplyReader(datagram, 0).byteAt(bodyStart + 6) == '6' ? QStringLiteral("WIFI版 主机")
                                                               : QStringLiteral("GPRS版 主机");
}

QString versionTextReplyText(const Bytes& datagram, int bodyStart) {
  return ansiChars(datagram, bodyStart, static_cast<int>(datagram.size()) - 2, false);
}

void Dispatcher::receive(const Bytes& datagram) {
  // Even an empty or ignored datagram replaces the stored buffer.
  state_.buffer = datagram;
  const Bytes& d = state_.buffer;
  switch (classifyDatagram(d)) {
    case DatagramKind::ServerAck:
      // The ack sets ReplyStatus to 0 before the callback, the same as ReplyKind 0.
      state_.status = 0;
      if (onConnected) onConnected();
      break;
    case DatagramKind::ServerNotice:
      state_.text = serverNoticeText(d);
      // A notice only updates the state; no callback runs.
      state_.status = kServerReturned;
      break;
    case DatagramKind::MeasurementReport:
      if (onMeasurementReport) onMeasurementReport(measurementReportText(d));
      break;
    case DatagramKind::UnitText:
      if (onUnitText) onUnitText(unitText(d));
      break;
    case DatagramKind::UnitReply:
      receiveUnitReply();
      break;
    case DatagramKind::Empty:
    case DatagramKind::Ignored:
      break;
  }
}

int Dispatcher::requiredLength(std::uint8_t kind) const {
  // A version reply reads bytes bodyStart..bodyStart+6.
  if (kind == kVersionReply) return state_.bodyStart + kVersionReplyBytes;
  // These kinds need no bytes beyond their ReplyKind.
  if (kind == 0 || kind == kVersionTextReply) return state_.bodyStart;
  const auto hook = hooks_.find(kind);
  if (hook == hooks_.end() || !hook->second.minLength) return state_.bodyStart;
  return hook->second.minLength(state_);
}

void Dispatcher::receiveUnitReply() {
  const Bytes& d = state_.buffer;
  // The ReplyKind sits at c + 1, after byte 0 and c ID bytes: with 4 ID bytes the kind is byte 5
  // and the body starts at 6.
  const int bodyStart = idByteCount(d) + 2;
  // Without a kind byte, nothing in the state changes beyond the stored buffer.
  if (static_cast<int>(d.size()) < bodyStart) return;  // no ReplyKind
  const std::uint8_t kind = d[static_cast<std::size_t>(bodyStart - 1)];
  const int previousBodyStart = state_.bodyStart;
  // bodyStart is set before requiredLength because a minLength hook reads it through the state; on
  // refusal it gets its earlier value back, and ReplyStatus is left as it was.
  state_.bodyStart = bodyStart;
  if (static_cast<int>(d.size()) < requiredLength(kind)) {  // too short for its kind: ignored whole
    state_.bodyStart = previousBodyStart;
    return;
  }
  // Status becomes the kind itself, before any handler runs, including for kinds that have no
  // hook.
  state_.status = kind;
  if (kind == 0) {
    if (onConnected) onConnected();
  } else if (kind == kVersionReply) {
    if (onVersion) onVersion(versionModelText(d, bodyStart), versionText(d, bodyStart), false);
  } else if (kind == kVersionTextReply) {
    if (onVersion) onVersion(QString(), versionTextReplyText(d, bodyStart), true);
  } else if (const auto hook = hooks_.find(kind); hook != hooks_.end() && hook->second.apply) {
    const auto apply = hook->second.apply;  // a copy: the applier may register hooks itself
    apply(state_);
  }
}

}  // namespace rtu
