#pragma once

#include "protocol/bytes.h"
#include "protocol/decoders.h"

#include <QString>
#include <functional>
#include <map>

namespace rtu {

inline constexpr std::uint8_t kReplyPending = 255;
inline constexpr std::uint8_t kServerReturned = 100;
inline constexpr std::uint8_t kWriteAccepted = 13;

// Reply kinds that the dispatcher handles itself.
inline constexpr std::uint8_t kVersionReply = 0xD1;
inline constexpr std::uint8_t kVersionTextReply = 0xE1;

// The process-wide reply state.
struct ReplyState {
  std::uint8_t status = 0;   // ReplyStatus
  QString text;              // ReplyText
  Bytes buffer;              // ReplyBuffer
  int bodyStart = 0;         // ReplyBodyStart: index after the ReplyKind

  // The byte at bodyStart + offset (the GroupDigit for offset 0), 0xFF past
  // the end of the datagram.
  std::uint8_t bodyByte(int offset = 0) const;
  // A reader over the datagram from bodyStart + offset: an applier of a paged
  // reply reads its data with body(1), after the GroupDigit.
  ReplyReader body(int offset = 0) const { return ReplyReader(buffer, bodyStart + offset); }
};

enum class DatagramKind { Empty, ServerAck, ServerNotice, MeasurementReport, UnitText, UnitReply, Ignored };

DatagramKind classifyDatagram(const Bytes& datagram);

// A page reply's applier. minLength says how many bytes the whole datagram
// must hold for apply to read every field (it may look at the GroupDigit
// through reply.bodyByte(0), which is 0xFF when the datagram has none); a
// shorter reply is ignored whole: ReplyStatus keeps its value and apply does
// not run. For a layout of n bytes after the GroupDigit:
//   minLength = [](const ReplyState& r) { return r.bodyStart + 1 + n; }
// A hook without minLength needs nothing beyond the ReplyKind.
struct ReplyHook {
  std::function<int(const ReplyState& reply)> minLength;
  std::function<void(const ReplyState& reply)> apply;
};

// Form1.Winsock1_DataArrival: takes each datagram whole, classifies it, sets
// the reply state and runs the hook of its ReplyKind before returning.
// ReplyKind 0 connects (onConnected), 0xD1 and 0xE1 fill the version display
// (onVersion); every other kind runs its hook, registered with setReplyHook,
// and a kind without a hook only sets ReplyStatus.
class Dispatcher {
 public:
  ReplyState& state() { return state_; }
  const ReplyState& state() const { return state_; }

  void setReplyHook(std::uint8_t kind, ReplyHook hook) { hooks_[kind] = std::move(hook); }
  std::function<void()> onConnected;                         // ServerAck, or ReplyKind 0
  std::function<void(const QString& text)> onUnitText;       // UnitText
  std::function<void(const QString& text)> onMeasurementReport;  // whole text of Form2.Text1
  // VersionDisplay: model text (Text1(0)) and version text (Text2(0)).
  // For a VersionTextReply the model is left: keepModel is true.
  std::function<void(const QString& model, const QString& version, bool keepModel)> onVersion;

  void receive(const Bytes& datagram);

 private:
  void receiveUnitReply();
  int requiredLength(std::uint8_t kind) const;

  ReplyState state_;
  std::map<std::uint8_t, ReplyHook> hooks_;
};

// The texts the dispatcher derives from a datagram (ReplyBuffer).
QString serverNoticeText(const Bytes& datagram);       // ReplyText of a ServerNotice
QString measurementReportText(const Bytes& datagram);  // "测量参数返回：" CR LF and the report
QString unitText(const Bytes& datagram);               // the text of a UnitText
// VersionReply at bodyStart: the version and date text and the model text.
QString versionText(const Bytes& datagram, int bodyStart);
QString versionModelText(const Bytes& datagram, int bodyStart);
// VersionTextReply at bodyStart: one character per byte, the last byte left out.
QString versionTextReplyText(const Bytes& datagram, int bodyStart);

}  // namespace rtu
