#include "app/link/server_link.h"

#include "pages/unit/network_settings.h"
#include "protocol/frame.h"
#include "protocol/transaction/command_transaction.h"
#include "protocol/transaction/link_fields.h"
#include "store/field_store.h"

#include "app/shell/bindings.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QNetworkDatagram>

namespace rtu {

namespace {

QString field(const char* name) { return QString::fromUtf8(name); }

constexpr int kLoginEveryKeepAlives = 16;

QByteArray toByteArray(const Bytes& b) {
  return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// An IPv4-mapped IPv6 address as its IPv4 address.
QHostAddress normalised(const QHostAddress& a) {
  bool isV4 = false;
  const quint32 v4 = a.toIPv4Address(&isV4);
  return isV4 ? QHostAddress(v4) : a;
}

}  // namespace

ServerLink::ServerLink(FieldModel& main, Dispatcher& dispatcher, FieldStore* store, LinkTimings timings,
                       QObject* parent)
    : QObject(parent), main_(main), dispatcher_(dispatcher), store_(store), reporter_(criticalBoxReporter()) {
  if (!main_.contains(field(link::kConnectButton))) main_.setText(field(link::kConnectButton), field(link::kConnectCaption));

  connect(&socket_, &QUdpSocket::readyRead, this, &ServerLink::onReadyRead);
  loginTimer_.setInterval(timings.loginMs);
  keepAliveTimer_.setInterval(timings.keepAliveMs);
  connect(&loginTimer_, &QTimer::timeout, this, &ServerLink::sendLogin);
  connect(&keepAliveTimer_, &QTimer::timeout, this, &ServerLink::onKeepAliveTick);

  dispatcher_.onConnected = [this] { connectedTransition(); };
  dispatcher_.onVersion = [this](const QString& model, const QString& version, bool keepModel) {
    if (!keepModel) main_.setText(field(link::kVersionModel), model);
    main_.setText(field(link::kVersionText), version);
  };

  loginTimer_.start();  // Timer2 runs from the main window's creation
}

ServerLink::~ServerLink() {
  dispatcher_.onConnected = nullptr;
  dispatcher_.onVersion = nullptr;
  cancelLookup();
}

void ServerLink::reportLoginProblem(const QString& text) {
  // A box's own event loop runs the timers, so logins come while it is
  // open: the login timer's ticks (where the box came of the connect button
  // or of the keep-alive) and the keep-alive's login (where it came of the
  // login timer). The box is modal, so the connect button is not clicked
  // meanwhile, and no timer ticks inside its own tick. One box at a time.
  if (reportingLogin_) return;
  reportingLogin_ = true;
  reporter_(field(kSystemErrorTitle), text);
  reportingLogin_ = false;
}

void ServerLink::sendLogin() { login(false); }

void ServerLink::login(bool tell) {
  if (closed_) return;
  // A login that goes nowhere, or elsewhere, also drops a host-name lookup
  // still under way for an earlier one: that login would be out of date.
  const QString softwareId = main_.text(field(link::kSoftwareId));
  if (softwareId.isEmpty()) {
    cancelLookup();
    reportLoginProblem(QStringLiteral("设置软件的网络身份ID号不能为空！"));
    return;
  }
  const std::optional<Bytes> frame = buildLoginFrame(softwareId);
  if (!frame) {
    cancelLookup();
    reportLoginProblem(QStringLiteral("设置软件的网络身份ID号只能由数字组成，且不超过30位！"));
    return;
  }

  const unit::LoginServer server = unit::loginServer(main_);
  if (!server.problem.isEmpty()) {
    cancelLookup();
    if (tell) reportLoginProblem(server.problem);
    return;
  }
  if (server.address) {
    cancelLookup();
    sendTo(QHostAddress(*server.address), server.port, *frame);
    return;
  }
  QHostAddress literal;
  if (literal.setAddress(server.hostName.trimmed())) {
    cancelLookup();
    sendTo(literal, server.port, *frame);
    return;
  }
  lookupFrame_ = *frame;
  lookupPort_ = server.port;
  if (lookupId_ != -1 && lookupName_ == server.hostName) {
    lookupTells_ = lookupTells_ || tell;  // the lookup under way sends this login
    return;
  }
  cancelLookup();
  lookupName_ = server.hostName;
  lookupTells_ = tell;
  lookupId_ = QHostInfo::lookupHost(server.hostName.trimmed(), this, &ServerLink::onHostLookedUp);
}

void ServerLink::cancelLookup() {
  if (lookupId_ != -1) QHostInfo::abortHostLookup(lookupId_);
  lookupId_ = -1;
  lookupName_.clear();
  lookupTells_ = false;
}

void ServerLink::onHostLookedUp(const QHostInfo& info) {
  if (info.lookupId() != lookupId_) return;
  const QString name = lookupName_;
  const bool tell = lookupTells_;
  lookupId_ = -1;
  lookupName_.clear();
  lookupTells_ = false;
  if (closed_) return;
  if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
    if (tell) reportLoginProblem(unit::hostNameNotFound(name));
    return;
  }
  QHostAddress chosen = info.addresses().front();
  for (const QHostAddress& a : info.addresses()) {
    if (a.protocol() == QAbstractSocket::IPv4Protocol) {
      chosen = a;
      break;
    }
  }
  sendTo(chosen, lookupPort_, lookupFrame_);
}

void ServerLink::sendTo(const QHostAddress& address, quint16 port, const Bytes& datagram) {
  if (closed_) return;
  serverAddress_ = normalised(address);
  serverPort_ = port;
  send(datagram);
}

void ServerLink::send(const Bytes& datagram) {
  if (closed_ || serverAddress_.isNull() || serverPort_ == 0) return;
  if (socket_.state() != QAbstractSocket::BoundState) socket_.bind(QHostAddress::Any, 0);
  socket_.writeDatagram(toByteArray(datagram), serverAddress_, serverPort_);  // a failure is not reported
}

bool ServerLink::fromServer(const QHostAddress& address, quint16 port) const {
  return !serverAddress_.isNull() && port == serverPort_ && normalised(address) == serverAddress_;
}

void ServerLink::onReadyRead() {
  // One bounded batch: the widgets follow the replies once, at its end. What
  // is still waiting is read after input and painting have run: the socket
  // signals readyRead again as long as a datagram waits, provided that each
  // readyRead takes at least one (so every batch does).
  WidgetUpdateBatch widgets;
  QElapsedTimer clock;
  clock.start();
  for (int n = 0; socket_.hasPendingDatagrams(); ++n) {
    if (n == kDatagramsPerBatch || (n > 0 && clock.elapsed() >= kBatchMs)) return;
    const QNetworkDatagram d = socket_.receiveDatagram();
    if (!d.isValid()) break;
    if (closed_ || !fromServer(d.senderAddress(), static_cast<quint16>(d.senderPort()))) continue;
    const QByteArray data = d.data();
    dispatcher_.receive(Bytes(data.begin(), data.end()));
  }
}

void ServerLink::setLamp(bool lit) { main_.setOption(field(link::kConnectionLamp), lit); }

void ServerLink::connectedTransition() {
  setLamp(true);
  main_.setText(field(link::kConnectionCaption), field(link::kConnected));
  if (!keepAliveTimer_.isActive()) keepAliveTimer_.start();
  loginTimer_.stop();
  emit connected();
}

void ServerLink::onKeepAliveTick() {
  ++keepAliveCount_;
  if (keepAliveCount_ < kLoginEveryKeepAlives) {
    // An empty SoftwareId gives the lone byte 0x00; a refused one, nothing.
    if (const std::optional<Bytes> frame = buildKeepAliveFrame(main_.text(field(link::kSoftwareId)))) send(*frame);
    return;
  }
  keepAliveCount_ = 0;
  main_.setText(field(link::kConnectButton), field(link::kDisconnectCaption));
  setLamp(false);
  main_.setText(field(link::kConnectionCaption), field(link::kConnecting));
  sendLogin();
  if (!loginTimer_.isActive()) loginTimer_.start();
}

void ServerLink::clickConnectButton() {
  keepAliveTimer_.stop();
  keepAliveCount_ = 0;
  const QString caption = main_.text(field(link::kConnectButton));
  if (caption == field(link::kConnectCaption)) {
    main_.setText(field(link::kConnectButton), field(link::kDisconnectCaption));
    setLamp(false);
    main_.setText(field(link::kConnectionCaption), field(link::kConnecting));
    login(true);
    if (!loginTimer_.isActive()) loginTimer_.start();
    // Keeps an edited SoftwareId, also an empty one.
    const QString id = main_.text(field(link::kSoftwareId));
    if (saveSoftwareId_)
      saveSoftwareId_(id);
    else if (store_)
      store_->writeLine(field(link::kSoftwareIdFile), id);
  } else if (caption == field(link::kDisconnectCaption)) {
    lookupTells_ = false;  // the user no longer waits for the login
    main_.setText(field(link::kConnectButton), field(link::kConnectCaption));
    setLamp(false);
    main_.setText(field(link::kConnectionCaption), field(link::kNotConnected));
  }
}

void ServerLink::close() {
  closed_ = true;
  loginTimer_.stop();
  keepAliveTimer_.stop();
  cancelLookup();
  socket_.close();
}

}  // namespace rtu
