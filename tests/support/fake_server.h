#pragma once

#include "protocol/bytes.h"
#include "protocol/hex.h"  // hex("07 12") and hexText(bytes) for assertions
#include "store/field_model.h"
#include "support/patience.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUdpSocket>

#include <deque>
#include <functional>
#include <vector>

namespace rtu::test {

// A stand-in for the central server, for tests: a UDP socket on loopback, in
// the test's own thread (its datagrams are handled whenever events run: in
// QTest::qWait, in waitFor..., and inside a device operation's poll).
//
//   FakeServer server;                         // 127.0.0.1, a free port
//   pointAt(model, server);                    // ServerEndpoint: its address and port
//   link.sendLogin();
//   ASSERT_TRUE(server.waitForDatagrams(1));
//   EXPECT_EQ(hexText(server.received()[0]), "07 12 34 56 78 90 12 3F 00 FF EE E9");
//   // the tool is now connected (logins are acknowledged)
//   server.answerNext(FakeServer::accepted());                  // next command: WriteAccepted
//   server.answerNext(FakeServer::pageData(0xD5, {'1', ...}));   // next: a page reply
//   server.answerNext(FakeServer::returned("指令被退回"));         // next: a ServerNotice
//   server.answerNext(FakeServer::nothing());                   // next: no answer
//
// What it does with each datagram it receives: records it (received()),
// answers a LoginFrame with a ServerAck (unless ackLogins is false), takes a
// KeepAliveFrame silently, and answers a command frame (text or data
// command) with the next scripted answer, or not at all when none is left.
class FakeServer : public QObject {
  Q_OBJECT
 public:
  // What to send back to one command frame, given that frame.
  using Answer = std::function<std::vector<Bytes>(const Bytes& command)>;

  explicit FakeServer(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost), QObject* parent = nullptr);

  QHostAddress address() const { return socket_.localAddress(); }
  quint16 port() const { return socket_.localPort(); }

  // Every datagram received, in order of arrival.
  const std::vector<Bytes>& received() const { return received_; }
  // Forgets what was received, first taking in (and answering) what waits
  // on the socket: a datagram the tool sent before the call never shows up
  // in received() after it, however late the test's process runs. (On
  // loopback a datagram waits on the socket as soon as its send returns.)
  void clearReceived();
  // Runs events until `count` datagrams in all have been received; false
  // after timeoutMs.
  bool waitForDatagrams(std::size_t count, int timeoutMs = kPatienceMs);

  // Whether a LoginFrame is acknowledged (default true).
  void setAckLogins(bool ack) { ackLogins_ = ack; }
  int loginsAcknowledged() const { return acks_; }

  // Scripts the answer to the next command frame not yet answered.
  void answerNext(Answer answer) { answers_.push_back(std::move(answer)); }
  std::size_t answersLeft() const { return answers_.size(); }

  // Answers.
  static Answer accepted();                                     // UnitReply, ReplyKind 13
  static Answer pageData(std::uint8_t kind, const Bytes& body);  // UnitReply of `kind` with `body`
  static Answer returned(const QString& text);                  // ServerNotice with `text` (GBK)
  static Answer nothing();
  static Answer datagrams(std::vector<Bytes> list);             // these, as they stand

  // The tool's socket: where the last datagram came from.
  QHostAddress toolAddress() const { return toolAddress_; }
  quint16 toolPort() const { return toolPort_; }

  // Sends a datagram to the tool (from this server's address and port).
  void sendToTool(const Bytes& datagram);
  void sendTo(const QHostAddress& address, quint16 port, const Bytes& datagram);

  // Datagrams as the server and units send them.
  // A UnitReply: 0x70 + c, the ID bytes of `command` (or none), the kind, the
  // body, a checksum.
  static Bytes unitReply(const Bytes& command, std::uint8_t kind, const Bytes& body = {});
  static Bytes serverNotice(const QString& text);  // 0x64, five bytes, GBK text, two bytes
  static Bytes serverAck() { return Bytes{0x00}; }

  // What the tool sent: a LoginFrame, a KeepAliveFrame, or a command.
  static bool isLogin(const Bytes& datagram);
  static bool isKeepAlive(const Bytes& datagram);
  static bool isCommand(const Bytes& datagram);

 private:
  void onReadyRead();

  QUdpSocket socket_;
  std::vector<Bytes> received_;
  std::deque<Answer> answers_;
  bool ackLogins_ = true;
  int acks_ = 0;
  QHostAddress toolAddress_;
  quint16 toolPort_ = 0;
};

// Points the main window's ServerEndpoint at `server`: "Option10(2)" selected
// ("Option9(2)" cleared), its address octets in "Text19(4)" .. "Text19(7)",
// its port in "Text19(9)".
void pointAt(FieldModel& main, const FakeServer& server);

}  // namespace rtu::test
