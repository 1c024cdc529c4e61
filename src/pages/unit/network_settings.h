#pragma once

// The main window's page " 上网设置 " (Frame4): the unit's own network
// settings, written in one NetworkSettingsFrame ("COMSMSG2") and read back
// from a NetworkSettingsReply (ReplyKind 0xD2). Its address mode, address,
// host name and port are also the ServerEndpoint that every login of the
// tool takes (the server link reads them from the main window's model).

#include "pages/alarm/alarm_codes.h"
#include "protocol/dispatch.h"
#include "protocol/transaction/operation.h"
#include "store/field_model.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace rtu::unit {

inline constexpr char kNetworkPageCode = '2';
inline constexpr std::uint8_t kNetworkSettingsReplyKind = 0xD2;
inline constexpr int kNetworkSettingsBodyLength = 196;
inline constexpr std::uint8_t kSerialCustom = 0xA5;

// The page's controls in the main window's model.
namespace network {
extern const QString kHostId;            // Text19(3)  "主机ID号码："
extern const QString kOctets[4];         // Text19(4) .. Text19(7)
extern const QString kHostName;          // Text19(8)
extern const QString kPort;              // Text19(9)
extern const QString kAccessPoint;       // Text19(10)
extern const QString kDefaultReceiver;   // Text19(11)
extern const QString kGroupNumber;       // Text19(12)
extern const QString kGsmUser;           // Text19(15)
extern const QString kGsmPassword;       // Text19(16)
extern const QString kHeartbeat;         // Combo2(1)
extern const QString kProtocol;          // Combo2(2): shown only, never read, stored or sent
extern const QString kBaud;              // Combo2(3)
extern const QString kParity;            // Combo2(4)
extern const QString kByHostName;        // Option9(2)
extern const QString kByAddress;         // Option10(2)
extern const QString kEveryoneControls;  // Option9(3)
extern const QString kListedControl;     // Option10(3)
}  // namespace network

// The captions of the page, as the refusals name its fields.
namespace network_captions {
extern const QString kHostId;            // "主机ID号码："
extern const QString kGroupNumber;       // "主机群号："
extern const QString kByAddress;         // "以中心服务器的IP地址登陆："
extern const QString kByHostName;        // "以中心服务器的域名登陆："
extern const QString kPort;              // "中心服务器的通讯端口号："
extern const QString kHeartbeat;         // "维持GPRS实时在线的心跳时间："
extern const QString kProtocol;          // "网络通讯协议："
extern const QString kAccessPoint;       // "GSM接入点APN："
extern const QString kGsmUser;           // "GSM用户名："
extern const QString kGsmPassword;       // "GSM密码："
extern const QString kEveryoneControls;  // Option9(3)
extern const QString kListedControl;     // Option10(3)
extern const QString kDefaultReceiver;  // "串口发送GPRS透明数据时，默认的   接收数据设备的网络身份ID号："
extern const QString kBaud;    // "串口数传的波特率："
extern const QString kParity;  // "校验位："
}  // namespace network_captions

// The code tables of the page's combo boxes. Written: the combo's whole text
// compared exactly; a text in no row gives the default byte. Read back: the
// byte's text, or the default text for a byte in no row.
//   HeartbeatCode  "30秒" 1 .. "240秒" 6; "300秒" and any other text 0xFF
//   BaudCode       "300" 1 .. "115200" 12; any other text 6 ("9600")
//   ParityCode     "偶校验" 1, "奇校验" 2; "无校验" and any other text 0xFF
const alarm::CodeTable& heartbeatCode();
const alarm::CodeTable& baudCode();
const alarm::CodeTable& parityCode();
QString heartbeatText(std::uint8_t code);  // "300秒" for a byte in no row
QString baudText(std::uint8_t code);       // "9600"
QString parityText(std::uint8_t code);     // "无校验"

// SerialCustomMarker: 0xA5 when the parity is not "无校验" or the baud rate
// not "9600", else 0xFF.
std::uint8_t serialCustomMarker(const QString& baudText, const QString& parityText);

// Octet box i (0..3) as the page names it, one of the four address boxes
// that the page's check names after their option:
// "以中心服务器的IP地址登陆的第1个地址栏", in a message
// "“以中心服务器的IP地址登陆”的第1个地址栏".
QString octetName(int i, bool inMessage = false);

// The server the tool's login goes to, read from the page as it stands
// (ServerEndpoint): the port, a whole number from 1 to 65535, and, by the
// option set, the IPv4 address of the four octet boxes (each a decimal
// number from 0 to 255, blanks around it allowed) or the host name as typed
// (the host name when both options read set). When the login cannot go
// there, `problem` says which field is wrong, by the page's name for it,
// with its text as typed, and that no login went out; the other members
// are then empty.
struct LoginServer {
  QString problem;
  quint16 port = 0;
  std::optional<quint32> address;  // by IP address
  QString hostName;                // by host name, to be looked up
};
LoginServer loginServer(const FieldModel& model);

// The problem of a login whose host name, as typed, was looked up and not
// found.
QString hostNameNotFound(const QString& typed);

// Why the page's values cannot be written, the first problem found: a host
// ID, default receiver ID or group number whose digits would not read back
// as written (packedNumber16ReadsBack); an octet box that a read could not
// fill so (more than three characters, an "F", a "." in the first three
// boxes, a character without a one-byte code); a port of more than five
// characters; a host name, port, APN, user name or password with a character
// that has no one-byte code. Whatever a read shows is taken, an empty host ID,
// empty octet boxes while the login goes by address and a port beyond 1 to
// 65535 included: the unit holds them already.
std::optional<QString> networkSettingsInputProblem(const FieldModel& model);

// NetworkSettingsFrame for `unitId` from the page's values: refused with the
// problem's message (title "系统出错！") when the values cannot be written;
// nullopt inside when the unit ID is refused. Texts longer than their slot
// are cut.
BuiltFrame buildNetworkSettingsFrame(const QString& unitId, const FieldModel& model);

// Splits an address text read back into the octet boxes Text19(4) ..
// Text19(7), as the unit's own firmware lays it out: up to three characters
// an octet, "." between them. An "F" stops the splitting at once: the boxes
// already reached keep what they got, the others their old text.
void splitServerAddress(const QString& text, FieldModel& model);

// ApplyNetworkSettingsReply: the reply's fields into the page's controls (no
// file written). A SerialCustomMarker other than 0xA5 sets "9600" and
// "无校验" and ends the applying; the host-name flag is not read back.
void applyNetworkSettingsReply(const ReplyState& reply, FieldModel& model);

// The length a reply needs for every field read: through reply offset 184,
// or 182 when the marker is not 0xA5.
int networkSettingsReplyMinLength(const ReplyState& reply);

// The Dispatcher's hook for ReplyKind 0xD2, filling `model` (the main window's).
ReplyHook networkSettingsReplyHook(FieldModel& model);

}  // namespace rtu::unit
