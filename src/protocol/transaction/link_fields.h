#pragma once

// The main window's fields that the link and every device operation read or
// write, by control name in the main window's FieldModel, and the texts that
// they compare with. ServerEndpoint is read from the page " 上网设置 " by
// its own names (pages/unit/network_settings.h).
namespace rtu::link {

inline constexpr char kUnitId[] = "Combo1";                 // UnitId
inline constexpr char kSoftwareId[] = "Text19(20)";         // SoftwareId
inline constexpr char kSoftwareIdFile[] = "Text19(20).cck";
inline constexpr char kConnectionCaption[] = "Label1(161)";  // ConnectionCaption
inline constexpr char kConnectionLamp[] = "Shape1(0)";      // ConnectionLamp: "True" lit
inline constexpr char kConnectButton[] = "Command40";       // its caption
inline constexpr char kVersionModel[] = "Text1(0)";         // VersionDisplay, model
inline constexpr char kVersionText[] = "Text2(0)";          // VersionDisplay, version and date

inline constexpr char kNotConnected[] = "（状态：未连接）";
inline constexpr char kConnecting[] = "（状态：正在连接。。。。。）";
inline constexpr char kConnected[] = "（状态：已连接）";

inline constexpr char kConnectCaption[] = "连接网络";
inline constexpr char kDisconnectCaption[] = "断开网络";

}  // namespace rtu::link
