#pragma once

#include "app/link/messages.h"
#include "protocol/bytes.h"
#include "protocol/dispatch.h"
#include "store/field_model.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include <functional>

class QHostInfo;

namespace rtu {

class FieldStore;

// The timers' intervals; tests shorten them.
struct LinkTimings {
  int loginMs = 6000;       // Timer2, the login retry
  int keepAliveMs = 15000;  // Timer1, the keep-alive
};

// The link with the central server, owned by the main window: its UDP socket
// (Winsock1), SendLogin, the login timer (Timer2, running from creation), the
// keep-alive timer (Timer1) with KeepAliveCount, the connect button Command40
// and the connected transition on the server's acknowledgement.
//
// It reads and writes only the main window's FieldModel: SoftwareId
// "Text19(20)", ServerEndpoint "Option9(2)", "Option10(2)", "Text19(4)" ..
// "Text19(9)", ConnectionCaption "Label1(161)", ConnectionLamp "Shape1(0)"
// and the caption "Command40". Every datagram it accepts goes to the
// Dispatcher; it sets the dispatcher's onConnected (the connected transition)
// and onVersion (VersionDisplay "Text1(0)" / "Text2(0)").
//
// Only the server answers: a datagram is taken only from the address and port
// the last login was sent to (IPv4-mapped IPv6 compared as IPv4); any other is
// read off the socket and dropped.
//
// The socket is read in batches of at most kDatagramsPerBatch datagrams or
// kBatchMs milliseconds, in arrival order; the bound widgets follow once per
// batch, and input and painting run before the next batch, so that a flood
// of datagrams never stops the windows from answering.
class ServerLink : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDatagramsPerBatch = 64;
  static constexpr int kBatchMs = 20;

  // `store` keeps SoftwareId on "连接网络" (may be null: not kept).
  ServerLink(FieldModel& main, Dispatcher& dispatcher, FieldStore* store, LinkTimings timings = {},
             QObject* parent = nullptr);
  ~ServerLink() override;

  // SendLogin, as the login timer, the keep-alive's 16th tick and a
  // device operation's time-out make it. An empty or refused SoftwareId
  // shows its message (never two boxes at once) and sends nothing; a login
  // that cannot go to the server the page " 上网设置 " names (no option
  // selected, a port that is not 1..65535, octet boxes that make no
  // address, an empty host name or one that is not found) sends nothing
  // and shows nothing. A host name is looked up without blocking; the login
  // goes out when the name has been found, unless a later login has gone
  // elsewhere (or nowhere) meanwhile.
  void sendLogin();

  // Form1.Command40_Click: connect or disconnect by the button's caption.
  // Its login is the one that says why it cannot go out: one box, titled
  // "系统出错！", names the field of " 上网设置 " that is wrong, with its
  // text. A host name not found is told when its lookup ends, also when
  // the logins of later ticks have waited for the same lookup; it is not
  // told once "断开网络" was pressed or a later login went elsewhere.
  void clickConnectButton();

  // Whether a login waits for its host name's lookup.
  bool lookingUp() const { return lookupId_ != -1; }

  // One datagram to the server the last login went to. Nothing is sent
  // before the first login has gone out or after close(); a failed send is
  // not reported.
  void send(const Bytes& datagram);

  // The exit tab: closes the socket and stops both timers; nothing is sent
  // or received any more.
  void close();

  // Where the login messages go (default: a modal critical box).
  void setReporter(CriticalReporter reporter) { reporter_ = std::move(reporter); }
  // How "连接网络" keeps SoftwareId (default: written to the store's file).
  void setSoftwareIdSaver(std::function<void(const QString& id)> save) { saveSoftwareId_ = std::move(save); }

  int keepAliveCount() const { return keepAliveCount_; }
  QTimer& loginTimer() { return loginTimer_; }          // Timer2
  QTimer& keepAliveTimer() { return keepAliveTimer_; }  // Timer1
  // The server: where the last login went (null before the first).
  const QHostAddress& serverAddress() const { return serverAddress_; }
  quint16 serverPort() const { return serverPort_; }

 signals:
  // The connected transition ran (after the model changed).
  void connected();

 private:
  void onReadyRead();
  void onKeepAliveTick();
  // The login; `tell` when the user asked for it and is told why it cannot
  // go out.
  void login(bool tell);
  void onHostLookedUp(const QHostInfo& info);
  void cancelLookup();
  void connectedTransition();
  void setLamp(bool lit);
  void reportLoginProblem(const QString& text);
  void sendTo(const QHostAddress& address, quint16 port, const Bytes& datagram);
  bool fromServer(const QHostAddress& address, quint16 port) const;

  FieldModel& main_;
  Dispatcher& dispatcher_;
  FieldStore* store_;
  std::function<void(const QString&)> saveSoftwareId_;
  CriticalReporter reporter_;
  QUdpSocket socket_;
  QTimer loginTimer_;
  QTimer keepAliveTimer_;
  int keepAliveCount_ = 0;
  bool closed_ = false;
  bool reportingLogin_ = false;

  QHostAddress serverAddress_;
  quint16 serverPort_ = 0;

  // The host-name login waiting for its lookup; lookupTells_ while the
  // connect button's login waits for it.
  int lookupId_ = -1;
  QString lookupName_;  // as typed
  bool lookupTells_ = false;
  Bytes lookupFrame_;
  quint16 lookupPort_ = 0;
};

}  // namespace rtu
