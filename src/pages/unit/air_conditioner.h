#pragma once

// The main window's page " 空调遥控 " (Frame18): a command text that the
// unit's infrared repeater learns ("开始学习", an IrLearnFrame) and that can
// be sent to the unit as if it came by SMS ("控制测试", a text command).
// Nothing on the page is stored.

#include "protocol/bytes.h"

#include <QString>
#include <optional>

namespace rtu::unit {

inline constexpr int kIrLearnBodyLength = 44;

namespace air_conditioner {
extern const QString kCommandText;  // Text21(16), the command text
extern const QString kLearnedList;  // Text21(17), one line per learning
extern const QString kSendLog;      // Text21(18), SendLog
extern const QString kStatusLine;   // Label1(80), the page's SendStatusLine
}  // namespace air_conditioner

// IrLearnFrame: "COMSMSGA", 0xFF, the text's first 16 UTF-16 code units as a
// 32-byte UcsTextSlot, EndMarker, checksum (BodyLength 44). nullopt when
// the unit ID is refused.
std::optional<Bytes> buildIrLearnFrame(const QString& unitId, const QString& text);

// The line a learning adds to the list, whatever its outcome: CR LF and the
// whole text.
QString learnedListLine(const QString& text);

// The control test's status line, "已发送“" + text + "”...... ", and the
// entry it adds to the send log: CR LF twice, then "已发送“" + text + "”".
QString controlTestStatusText(const QString& text);
QString controlTestLogEntry(const QString& text);

}  // namespace rtu::unit
