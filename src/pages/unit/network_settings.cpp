/*
 * Moves the network page between the main window's model and the unit. networkSettingsInputProblem
 * passes the page's controls, networkSettingsBytes lays them out as one COMSMSG2 data frame, and
 * applyNetworkSettingsReply reads the same fields back from a 0xD2 reply at offsets 8 lower,
 * handing the address text to AddressSplit to fill the four octet boxes. The combo boxes go
 * through three CodeTables built on first use. loginServer reads the same controls separately to
 * build the login target, refusing with a message that names the field by its caption. The reply
 * hook pairs the applier with networkSettingsReplyMinLength, whose needed length depends on the
 * serial marker.
 */
#include "pages/unit/network_settings.h"

#include "pages/unit/input_checks.h"
#include "protocol/decoders.h"
#include "protocol/frame.h"
#include "store/caption_names.h"
#include "protocol/gbk.h"
#include "protocol/transaction/command_transaction.h"

#include <algorithm>

namespace rtu::unit {

namespace network {
const QString kHostId = QStringLiteral("Text19(3)");
const QString kOctets[4] = {QStringLiteral("Text19(4)"), QStringLiteral("Text19(5)"), QStringLiteral("Text19(6)"),
                            QStringLiteral("Text19(7)")};
const QString kHostName = QStringLiteral("Text19(8)");
const QString kPort = QStringLiteral("Text19(9)");
const QString kAccessPoint = QStringLiteral("Text19(10)");
const QString kDefaultReceiver = QStringLiteral("Text19(11)");
const QString kGroupNumber = QStringLiteral("Text19(12)");
const QString kGsmUser = QStringLiteral("Text19(15)");
const QString kGsmPassword = QStringLiteral("Text19(16)");
const QString kHeartbeat = QStringLiteral("Combo2(1)");
const QString kProtocol = QStringLiteral("Combo2(2)");
const QString kBaud = QStringLiteral("Combo2(3)");
const QString kParity = QStringLiteral("Combo2(4)");
const QString kByHostName = QStringLiteral("Option9(2)");
const QString kByAddress = QStringLiteral("Option10(2)");
const QString kEveryoneControls = QStringLiteral("Option9(3)");
const QString kListedControl = QStringLiteral("Option10(3)");
}  // namespace network

namespace network_captions {
const QString kHostId = QStringLiteral("主机ID号码：");
const QString kGroupNumber = QStringLiteral("主机群号：");
const QString kByAddress = QStringLiteral("以中心服务器的IP地址登陆：");
const QString kByHostName = QStringLiteral("以中心服务器的域名登陆：");
const QString kPort = QStringLiteral("中心服务器的通讯端口号：");
const QString kHeartbeat = QStringLiteral("维持GPRS实时在线的心跳时间：");
const QString kProtocol = QStringLiteral("网络通讯协议：");
const QString kAccessPoint = QStringLiteral("GSM接入点APN：");
const QString kGsmUser = QStringLiteral("GSM用户名：");
const QString kGsmPassword = QStringLiteral("GSM密码：");
const QString kEveryoneControls = QStringLiteral("所有网络身份ID号都能遥控本设备的继电器、空调、拍照。");
const QString kListedControl = QStringLiteral("只允许第1组---第5组报警栏中的网络身份ID号才能控制。");
const QString kDefaultReceiver = QStringLiteral("串口发送GPRS透明数据时，默认的   接收数据设备的网络身份ID号：");
const QString kBaud = QStringLiteral("串口数传的波特率：");
const QString kParity = QStringLiteral("校验位：");
}  // namespace network_captions

namespace {

namespace n = network;
namespace caption = network_captions;

// Slot sizes of the frame's text fields.
constexpr int kAddressBytes = 15;
constexpr int kHostNameBytes = 30;
constexpr int kPortBytes = 5;
constexpr int kAccessPointBytes = 32;
constexpr int kGsmUserBytes = 32;
constexpr int kGsmPasswordBytes = 16;

// Reply offsets (from ReplyBodyStart); the frame's are 8 more (the tag).
constexpr int kAddressFlagAt = 16;
// The host ID fills offsets 0 to 15 as a 16-byte PackedNumber16 and the flag sits at 16, so the
// 15-byte address takes 17 to 31, the host-name flag 32 and the 30-byte name 33 to 62.
constexpr int kAddressAt = 17;
constexpr int kHostNameAt = 33;
constexpr int kPermissionAt = 63;
constexpr int kDefaultReceiverAt = 64;
constexpr int kGroupNumberAt = 80;
constexpr int kPortAt = 96;
constexpr int kHeartbeatAt = 101;
constexpr int kAccessPointAt = 102;
constexpr int kGsmUserAt = 134;
constexpr int kGsmPasswordAt = 166;
// Each offset is the previous one plus its field's width: the GSM password at 166 takes 16 bytes,
// so the marker falls at 182, then baud at 183 and parity at 184.
constexpr int kMarkerAt = 182;
constexpr int kBaudAt = 183;
constexpr int kParityAt = 184;

// Texts shown for bytes that no row decodes, and the exact texts serialCustomMarker compares
// against.
const QString kDefaultHeartbeat = QStringLiteral("300秒");
const QString kDefaultBaud = QStringLiteral("9600");
const QString kDefaultParity = QStringLiteral("无校验");

// The list has seven entries but only the first six get rows, codes 1 to 6; "300秒" has no row, so
// writing it gives the table's 0xFF like any unlisted text, and reading 0xFF decodes to nothing.
alarm::CodeTable makeHeartbeat() {
  const QStringList list{QStringLiteral("30秒"),  QStringLiteral("40秒"),  QStringLiteral("60秒"),
                         QStringLiteral("120秒"), QStringLiteral("180秒"), QStringLiteral("240秒"),
                         kDefaultHeartbeat};
  std::vector<alarm::CodeTable::Row> rows;
  for (int code = 1; code <= 6; ++code) rows.push_back({list[code - 1], static_cast<std::uint8_t>(code)});
  return alarm::CodeTable(list, rows, 0xFF, rows);
}

// Codes follow list order, so "9600", the sixth entry, is code 6, the same byte an unlisted text
// writes.
alarm::CodeTable makeBaud() {
  const QStringList list{"300",   "600",   "1200",  "2400",  "4800",  "9600",
                         "14400", "19200", "28800", "38400", "57600", "115200"};
  std::vector<alarm::CodeTable::Row> rows;
  for (int code = 1; code <= 12; ++code) rows.push_back({list[code - 1], static_cast<std::uint8_t>(code)});
  return alarm::CodeTable(list, rows, 6, rows);
}

alarm::CodeTable makeParity() {
  const QString even = QStringLiteral("偶校验");
  const QString odd = QStringLiteral("奇校验");
  const std::vector<alarm::CodeTable::Row> rows{{even, 1}, {odd, 2}};
  // The no-parity text is listed first but has no row, so it writes 0xFF like any unknown text.
  return alarm::CodeTable({kDefaultParity, even, odd}, rows, 0xFF, rows);
}

constexpr int kOctetChars = 3;

// A character of the server address as its slot carries it: the letters A
// to F, in either case, as 0x3A to 0x3F (the unit's digits above 9, which a
// read shows as ":" to "?"); any other character as its one byte.
std::optional<std::uint8_t> addressByte(QChar ch) {
  const char16_t c = ch.unicode();
  // 'A' gives 0x3A and 'F' 0x3F; lower case maps the same way, so 'c' and 'C' both send 0x3C.
  if (c >= u'A' && c <= u'F') return static_cast<std::uint8_t>(0x3A + (c - u'A'));
  if (c >= u'a' && c <= u'f') return static_cast<std::uint8_t>(0x3A + (c - u'a'));
  return ansiSlotByte(ch);
}

// An octet box that a write sends as it reads back: at most three
// characters of the address slot, and no "." except in the last box (it
// would end any other box).
bool isSentOctet(const QString& text, bool last) {
  // An empty box passes, since all_of holds on no characters.
  return text.size() <= kOctetChars && std::all_of(text.begin(), text.end(), [last](QChar ch) {
           return (last || ch != u'.') && addressByte(ch).has_value();
         });
}

// Four boxes of at most three characters plus three dots make at most 15 characters, exactly the
// address slot.
QString serverAddressText(const FieldModel& m) {
  QStringList octets;
  for (const QString& box : n::kOctets) octets << m.text(box);
  return octets.join(u'.');
}

// A set option is sent as 0x00 and a clear one as 0xFF; the applier reads 0xFF back as host-name
// mode and as everyone-controls.
std::uint8_t flag(bool set) { return set ? 0x00 : 0xFF; }

std::optional<Bytes> networkSettingsBytes(const QString& unitId, const FieldModel& m) {
  FrameBuilder f;
  // A refused unit ID gives nullopt before anything is written.
  if (!f.beginDataCommand(unitId, kNetworkSettingsBodyLength)) return std::nullopt;
  bool ok = true;
  f.putTag("COMSMSG2");
  ok &= putPackedNumber16(f, m.text(n::kHostId));
  f.putByte(flag(m.option(n::kByAddress)));
  ok &= f.putAnsiText(serverAddressText(m), kAddressBytes, addressByte);
  f.putByte(flag(m.option(n::kByHostName)));
  ok &= f.putAnsiText(m.text(n::kHostName), kHostNameBytes);
  f.putByte(flag(m.option(n::kListedControl)));
  ok &= putPackedNumber16(f, m.text(n::kDefaultReceiver));
  ok &= putPackedNumber16(f, m.text(n::kGroupNumber));
  ok &= f.putAnsiText(m.text(n::kPort), kPortBytes);
  f.putByte(heartbeatCode().encode(m.text(n::kHeartbeat)));
  ok &= f.putAnsiText(m.text(n::kAccessPoint), kAccessPointBytes);
  ok &= f.putAnsiText(m.text(n::kGsmUser), kGsmUserBytes);
  ok &= f.putAnsiText(m.text(n::kGsmPassword), kGsmPasswordBytes);
  const QString baud = m.text(n::kBaud);
  const QString parity = m.text(n::kParity);
  // Baud and parity codes follow the marker even when it is 0xFF; the applier then ignores them.
  f.putByte(serialCustomMarker(baud, parity));
  f.putByte(baudCode().encode(baud));
  f.putByte(parityCode().encode(parity));
  f.putEndMarker();
  f.closeAtIndex();
  // A field that could not be encoded drops the whole frame, though it was laid out to the end.
  if (!ok) return std::nullopt;
  return f.frame();
}

// The splitting of the address text, positions counted from 1; a position
// past the end is the empty character (neither "." nor "F").
class AddressSplit {
 public:
  // Keeps a reference to the text, so the object must not outlive it; splitServerAddress builds
  // and runs it within one expression.
  AddressSplit(const QString& text, FieldModel& model) : text_(text), model_(model) {}

  void run() {
    // First octet: up to three characters, b at its last.
    if (!start(0)) return;
    int b = 1;
    if (!isDot(1)) {
      if (!append(1)) return;
      if (isDot(2)) {
        b = 2;
      } else {
        if (!append(2) || (!isDot(3) && !append(3))) return;
        b = 3;
      }
    }
    // Moves past the dot that ends the first octet; with no dot there, as after three characters
    // run straight on, the next octet begins right after b.
    int s = isDot(b + 1) ? b + 2 : b + 1;
    if (!start(1) || !middleOctet(s)) return;
    s = isDot(s + 1) ? s + 2 : s + 1;
    if (!start(2) || !middleOctet(s)) return;
    s = isDot(s + 1) ? s + 2 : s + 1;
    if (!start(3)) return;
    // The last octet takes the next three positions without looking for a ".", so a dot in the
    // last box is kept, as isSentOctet allows.
    for (int p = s; p < s + 3; ++p)
      if (!append(p)) return;
  }

 private:
  // Past the end gives QChar(), neither "." nor "F", so a short text runs out in empty appends
  // rather than stopping.
  QChar at(int p) const { return p >= 1 && p <= text_.size() ? text_[p - 1] : QChar(); }
  bool isDot(int p) const { return at(p) == u'.'; }

  // Empties the octet box `box` and makes it the one appended to.
  bool start(int box) {
    box_ = n::kOctets[box];
    model_.setText(box_, QString());
    return true;
  }

  // Appends the character at p; false (the splitting stops) for an "F".
  bool append(int p) {
    const QChar ch = at(p);
    if (ch == u'F') return false;
    // The null character of a position past the end is not appended.
    if (!ch.isNull()) model_.setText(box_, model_.text(box_) + ch);
    return true;
  }

  // The second or third octet from s; s ends at its last character (or
  // stays on a "." that leaves the octet empty).
  bool middleOctet(int& s) {
    // A "." here leaves this box empty and s on the dot, so the caller's next step moves past it.
    if (isDot(s)) return true;
    if (!append(s)) return false;
    if (isDot(s + 1)) {
      s = s + 1;
      return true;
    }
    if (!append(s + 1)) return false;
    s = s + 2;
    // The third character is appended unless it is the dot that ends the octet; s is left on it
    // either way.
    return isDot(s) || append(s);
  }

  const QString& text_;
  FieldModel& model_;
  QString box_;
};

}  // namespace

const alarm::CodeTable& heartbeatCode() {
  // A function-local static: built on the first call and shared by every later call.
  static const alarm::CodeTable table = makeHeartbeat();
  return table;
}

const alarm::CodeTable& baudCode() {
  static const alarm::CodeTable table = makeBaud();
  return table;
}

const alarm::CodeTable& parityCode() {
  static const alarm::CodeTable table = makeParity();
  return table;
}

// A byte in no row shows the default text, so both 0xFF and 0x07 read as "300秒".
QString heartbeatText(std::uint8_t code) { return heartbeatCode().decode(code).value_or(kDefaultHeartbeat); }
QString baudText(std::uint8_t code) { return baudCode().decode(code).value_or(kDefaultBaud); }
QString parityText(std::uint8_t code) { return parityCode().decode(code).value_or(kDefaultParity); }

std::uint8_t serialCustomMarker(const QString& baud, const QString& parity) {
  // Only the two exact default texts give 0xFF; "9600" with "偶校验" gives 0xA5.
  return parity != kDefaultParity || baud != kDefaultBaud ? kSerialCustom : 0xFF;
}

QString octetName(int i, bool inMessage) {
  // i counts from 0 and the name from 1, so box 0 is named "第1个地址栏".
  return (inMessage ? quotedCaption(caption::kByAddress) : captionName(caption::kByAddress)) +
         QStringLiteral("的第%1个地址栏").arg(i + 1);
}

namespace {

// A whole number from `low` to `high` in decimal digits (leading zeros
// allowed: a leading 0 makes no octal number), blanks around it allowed.
std::optional<quint32> wholeNumber(const QString& text, quint32 low, quint32 high) {
  // Trace: " 0080 " is 80, while "256" against high 255 fails at its third digit. Stopping as soon
  // as value passes high keeps it at most high before each multiplication, so a long digit run
  // cannot overflow.
  const QString digits = text.trimmed();
  if (digits.isEmpty()) return std::nullopt;
  quint32 value = 0;
  for (const QChar c : digits) {
    // Only ASCII digits count; a sign, an inner blank or a full-width digit refuses the number.
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + static_cast<quint32>(c.unicode() - u'0');
    if (value > high) return std::nullopt;  // no more digits can bring it back
  }
  if (value < low) return std::nullopt;
  return value;
}

// A refused login: the field (as a message names it) and what is wrong with
// it, then that nothing went out.
QString loginRefusal(const QString& fieldAndWhy) {
  return fieldAndWhy + QStringLiteral("，设置软件没有向中心服务器发出登录信息！");
}

// A field whose text is not what it must hold (`rule`), or that is empty.
QString loginRefusal(const QString& field, const QString& typed, const QString& rule) {
  // A blank field is called unfilled with what it needs; otherwise the typed text is quoted in the
  // message.
  if (typed.trimmed().isEmpty()) return loginRefusal(field + QStringLiteral("没有填写，要填") + rule);
  return loginRefusal(field + QStringLiteral("填的是“") + typed + QStringLiteral("”，不是") + rule);
}

// Beside the problem, the port stays 0, the address empty and the host name empty.
LoginServer refusedLogin(const QString& problem) {
  LoginServer server;
  server.problem = problem;
  return server;
}

}  // namespace

LoginServer loginServer(const FieldModel& m) {
  LoginServer server;
  // The host-name option is tested first, so when both options read set the login goes by host
  // name.
  if (m.option(n::kByHostName)) {
    server.hostName = m.text(n::kHostName);
    // Only a blank name is refused here; the name is not looked up.
    if (server.hostName.trimmed().isEmpty()) {
      return refusedLogin(
          loginRefusal(quotedCaption(caption::kByHostName), QString(), QStringLiteral("中心服务器的域名")));
    }
  } else if (m.option(n::kByAddress)) {
    quint32 address = 0;
    for (int i = 0; i < 4; ++i) {
      const QString typed = m.text(n::kOctets[i]);
      const std::optional<quint32> octet = wholeNumber(typed, 0, 255);
      if (!octet) return refusedLogin(loginRefusal(octetName(i, true), typed, QStringLiteral("0到255的整数")));
      // Each octet shifts in from the right, so boxes 192, 168, 1 and 5 give 0xC0A80105.
      address = address << 8 | *octet;
    }
    server.address = address;
  } else {
    return refusedLogin(loginRefusal(quotedCaption(caption::kByAddress) + QStringLiteral("和") +
                                     quotedCaption(caption::kByHostName) +
                                     QStringLiteral("都没有选中，要选其中一项")));
  }
  // The port is checked in both modes, and a wrong one is quoted in the refusal as typed.
  const QString port = m.text(n::kPort);
  const std::optional<quint32> number = wholeNumber(port, 1, 65535);
  if (!number) {
    return refusedLogin(loginRefusal(quotedCaption(caption::kPort), port, QStringLiteral("1到65535的整数")));
  }
  server.port = static_cast<quint16>(*number);
  return server;
}

QString hostNameNotFound(const QString& typed) {
  return loginRefusal(quotedCaption(caption::kByHostName) + QStringLiteral("填的是“") + typed +
                      QStringLiteral("”，这个域名查不到地址"));
}

std::optional<QString> networkSettingsInputProblem(const FieldModel& m) {
  InputCheck check;
  check.number(quotedCaption(caption::kHostId), m.text(n::kHostId));
  bool octets = true;
  // All four boxes fold into one verdict, so one message covers whichever box is wrong; only box 3
  // may hold a ".".
  for (int i = 0; i < 4; ++i) octets = octets && isSentOctet(m.text(n::kOctets[i]), i == 3);
  check.require(octets, quotedCaption(caption::kByAddress) +
                            QStringLiteral("的四个地址栏每栏最多填3个字符（0到255的数字），不能有汉字，前三栏不能有“.”！"));
  check.ansiText(quotedCaption(caption::kByHostName), m.text(n::kHostName), kHostNameBytes);
  check.number(quotedCaption(caption::kDefaultReceiver), m.text(n::kDefaultReceiver));
  check.number(quotedCaption(caption::kGroupNumber), m.text(n::kGroupNumber));
  // A port longer than five characters is refused, not cut; this check comes before the port's
  // character check, so its message is the one told.
  check.require(m.text(n::kPort).size() <= kPortBytes,
                quotedCaption(caption::kPort) + QStringLiteral("最多填5个字符（1到65535的数字）！"));
  check.ansiText(quotedCaption(caption::kPort), m.text(n::kPort), kPortBytes);
  check.ansiText(quotedCaption(caption::kAccessPoint), m.text(n::kAccessPoint), kAccessPointBytes);
  check.ansiText(quotedCaption(caption::kGsmUser), m.text(n::kGsmUser), kGsmUserBytes);
  check.ansiText(quotedCaption(caption::kGsmPassword), m.text(n::kGsmPassword), kGsmPasswordBytes);
  return check.problem();
}

BuiltFrame buildNetworkSettingsFrame(const QString& unitId, const FieldModel& model) {
  // The input check runs before the unit ID is looked at, so a bad field is reported even for a
  // refused unit ID.
  if (const auto problem = networkSettingsInputProblem(model))
    return BuiltFrame::refused(*problem, QString::fromUtf8(kSystemErrorTitle));
  // The optional frame becomes the BuiltFrame, keeping nullopt for a refused unit ID or a failed
  // encoding.
  return networkSettingsBytes(unitId, model);
}

void splitServerAddress(const QString& text, FieldModel& model) { AddressSplit(text, model).run(); }

void applyNetworkSettingsReply(const ReplyState& reply, FieldModel& m) {
  m.setText(n::kHostId, reply.body(0).readPackedNumber16());
  // Only 0xFF means host name; any other byte selects the IP address, and the two options are set
  // opposite each other here.
  const bool byHostName = reply.bodyByte(kAddressFlagAt) == 0xFF;
  m.setOption(n::kByAddress, !byHostName);
  m.setOption(n::kByHostName, byHostName);
  // The address is split even in host-name mode.
  splitServerAddress(reply.body(kAddressAt).readAnsi(kAddressBytes), m);
  m.setText(n::kHostName, reply.body(kHostNameAt).readAnsi(kHostNameBytes));
  const bool everyone = reply.bodyByte(kPermissionAt) == 0xFF;
  m.setOption(n::kEveryoneControls, everyone);
  m.setOption(n::kListedControl, !everyone);
  m.setText(n::kDefaultReceiver, reply.body(kDefaultReceiverAt).readPackedNumber16());
  m.setText(n::kGroupNumber, reply.body(kGroupNumberAt).readPackedNumber16());
  m.setText(n::kPort, reply.body(kPortAt).readAnsi(kPortBytes));
  m.setText(n::kHeartbeat, heartbeatText(reply.bodyByte(kHeartbeatAt)));
  m.setText(n::kAccessPoint, reply.body(kAccessPointAt).readAnsi(kAccessPointBytes));
  m.setText(n::kGsmUser, reply.body(kGsmUserAt).readAnsi(kGsmUserBytes));
  m.setText(n::kGsmPassword, reply.body(kGsmPasswordAt).readAnsi(kGsmPasswordBytes));
  // Without the 0xA5 marker the baud and parity bytes are ignored and the defaults shown, matching
  // serialCustomMarker, which sends 0xFF only for these defaults.
  if (reply.bodyByte(kMarkerAt) != kSerialCustom) {
    m.setText(n::kBaud, kDefaultBaud);
    m.setText(n::kParity, kDefaultParity);
    return;
  }
  m.setText(n::kBaud, baudText(reply.bodyByte(kBaudAt)));
  m.setText(n::kParity, parityText(reply.bodyByte(kParityAt)));
}

int networkSettingsReplyMinLength(const ReplyState& reply) {
  // A datagram that ends before the marker reads 0xFF there: too short either way.
  const int last = reply.bodyByte(kMarkerAt) == kSerialCustom ? kParityAt : kMarkerAt;
  // With bodyStart 10 and a 0xA5 marker the reply needs 10 + 184 + 1 = 195 bytes; without it, 193.
  return reply.bodyStart + last + 1;
}

ReplyHook networkSettingsReplyHook(FieldModel& model) {
  ReplyHook hook;
  hook.minLength = [](const ReplyState& reply) { return networkSettingsReplyMinLength(reply); };
  // The apply lambda captures the model by reference, so the model must outlive the hook.
  hook.apply = [&model](const ReplyState& reply) { applyNetworkSettingsReply(reply, model); };
  return hook;
}

}  // namespace rtu::unit
