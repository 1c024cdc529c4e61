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

// The process-wide reply state.
struct ReplyState {
  std::uint8_t status = 0;   // ReplyStatus
  QString text;              // ReplyText
  Bytes buffer;              // ReplyBuffer
  int bodyStart = 0;         // ReplyBodyStart: index after the ReplyKind
};

enum class DatagramKind { Empty, ServerAck, ServerNotice, MeasurementReport, UnitText, UnitReply, Ignored };

DatagramKind classifyDatagram(const Bytes& datagram);

// A page reply's applier. minLength says how many bytes the whole datagram
// must hold for apply to read every field (it may look at the GroupDigit at
// reply.bodyStart, when present); a shorter reply is ignored whole.
struct ReplyHook {
  std::function<int(const ReplyState& reply)> minLength;
  std::function<void(const ReplyState& reply)> apply;
};

// Form1.Winsock1_DataArrival: takes each datagram whole, classifies it, sets
// the reply state and runs the hook of its ReplyKind before returning.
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
  ReplyState state_;
  std::map<std::uint8_t, ReplyHook> hooks_;
};

}  // namespace rtu
