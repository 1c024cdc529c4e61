/*
 * Plays the central server for tests over one UDP socket bound to a free port. Each datagram that
 * arrives is recorded, a login is acknowledged, and a command consumes the oldest scripted Answer
 * and sends its datagrams back to whoever sent last. The static builders make the reply datagrams
 * those answers send. Nothing is read until events run, so tests drive the socket through
 * waitForDatagrams, clearReceived or their own event processing.
 */
#include "support/fake_server.h"

#include "protocol/gbk.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QStringList>
#include <QThread>

namespace rtu::test {

// Splits an IPv4 text on dots into "Text19(4)".."Text19(7)"; any octet missing from the split, as
// with an IPv6 address, becomes an empty text.
void pointAt(FieldModel& main, const FakeServer& server) {
  main.setOption(QStringLiteral("Option9(2)"), false);
  main.setOption(QStringLiteral("Option10(2)"), true);
  const QStringList octets = server.address().toString().split(QLatin1Char('.'));
  for (int i = 0; i < 4; ++i) main.setText(indexed(QStringLiteral("Text19"), 4 + i), octets.value(i));
  main.setText(QStringLiteral("Text19(9)"), QString::number(server.port()));
}

FakeServer::FakeServer(const QHostAddress& address, QObject* parent) : QObject(parent) {
  // Port 0 lets the system choose, and port() reads the chosen one back from the socket.
  socket_.bind(address, 0);
  connect(&socket_, &QUdpSocket::readyRead, this, &FakeServer::onReadyRead);
}

void FakeServer::clearReceived() {
  // Taking in waiting datagrams first makes sure they are cleared now rather than recorded later.
  onReadyRead();
  received_.clear();
}

bool FakeServer::waitForDatagrams(std::size_t count, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (received_.size() < count) {
    if (deadline.hasExpired()) return false;
    // Each round handles events for at most 5 ms, then sleeps 1 ms, until the count is reached or
    // the deadline passes.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

bool FakeServer::isLogin(const Bytes& d) {
  // The low nibble c is the ID length, so a login is c+5 bytes long, for example "07 … 00 FF EE
  // E9" with c=7 and 12 bytes.
  if (d.empty() || (d[0] & 0xF0) != 0) return false;
  const std::size_t c = d[0] & 0x0F;
  return d.size() == c + 5 && d[c + 1] == 0x00 && d[c + 2] == 0xFF && d[c + 3] == 0xEE;
}

// A lone 0x00, the same as serverAck(), also counts as a keep-alive.
bool FakeServer::isKeepAlive(const Bytes& d) { return !d.empty() && d[0] == 0x00 && !isLogin(d); }

bool FakeServer::isCommand(const Bytes& d) {
  return !d.empty() && ((d[0] & 0xF0) == 0x40 || (d[0] & 0xF0) == 0x70);
}

Bytes FakeServer::unitReply(const Bytes& command, std::uint8_t kind, const Bytes& body) {
  // c is clamped to the bytes that follow, so a short command never copies past its end.
  const std::size_t c = command.empty() ? 0 : std::min<std::size_t>(command[0] & 0x0F, command.size() - 1);
  Bytes out{static_cast<std::uint8_t>(0x70 + c)};
  out.insert(out.end(), command.begin() + 1, command.begin() + 1 + static_cast<std::ptrdiff_t>(c));
  out.push_back(kind);
  out.insert(out.end(), body.begin(), body.end());
  unsigned sum = 0;
  for (std::uint8_t b : out) sum += b;
  // The checksum is the low byte of the sum of all earlier bytes, for example 72+12+3F+0D gives
  // D0.
  out.push_back(static_cast<std::uint8_t>(sum & 0xFF));
  return out;
}

Bytes FakeServer::serverNotice(const QString& text) {
  Bytes out{0x64, 0, 0, 0, 0, 0};
  // Text that GBK cannot encode is sent as an empty text.
  const std::string gbk = toGbk(text).value_or(std::string());
  out.insert(out.end(), gbk.begin(), gbk.end());
  out.push_back(0x00);
  out.push_back(0x00);
  return out;
}

FakeServer::Answer FakeServer::accepted() { return pageData(0x0D, {}); }

FakeServer::Answer FakeServer::pageData(std::uint8_t kind, const Bytes& body) {
  return [kind, body](const Bytes& command) { return std::vector<Bytes>{unitReply(command, kind, body)}; };
}

FakeServer::Answer FakeServer::returned(const QString& text) {
  return [text](const Bytes&) { return std::vector<Bytes>{serverNotice(text)}; };
}

FakeServer::Answer FakeServer::nothing() {
  return [](const Bytes&) { return std::vector<Bytes>{}; };
}

FakeServer::Answer FakeServer::datagrams(std::vector<Bytes> list) {
  return [list](const Bytes&) { return list; };
}

void FakeServer::sendTo(const QHostAddress& address, quint16 port, const Bytes& datagram) {
  socket_.writeDatagram(QByteArray(reinterpret_cast<const char*>(datagram.data()), static_cast<qsizetype>(datagram.size())),
                        address, port);
}

void FakeServer::sendToTool(const Bytes& datagram) { sendTo(toolAddress_, toolPort_, datagram); }

void FakeServer::onReadyRead() {
  while (socket_.hasPendingDatagrams()) {
    const QNetworkDatagram d = socket_.receiveDatagram();
    if (!d.isValid()) break;
    const QByteArray data = d.data();
    Bytes bytes(data.begin(), data.end());
    // Every datagram moves the reply target, so sendToTool answers the latest sender.
    toolAddress_ = d.senderAddress();
    toolPort_ = static_cast<quint16>(d.senderPort());
    received_.push_back(bytes);
    // Logins never use up a scripted answer, and anything that is neither a login nor a command is
    // only recorded.
    if (isLogin(bytes)) {
      if (ackLogins_) {
        ++acks_;
        sendToTool(serverAck());
      }
    } else if (isCommand(bytes) && !answers_.empty()) {
      Answer answer = std::move(answers_.front());
      answers_.pop_front();
      for (const Bytes& reply : answer(bytes)) sendToTool(reply);
    }
  }
}

}  // namespace rtu::test
