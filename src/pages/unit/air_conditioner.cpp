/*
 * Builds the infrared learning frame, and the texts the air-conditioner page shows after a
 * learning or a control test.
 */
#include "pages/unit/air_conditioner.h"

#include "protocol/frame.h"

namespace rtu::unit {

namespace air_conditioner {
const QString kCommandText = QStringLiteral("Text21(16)");
const QString kLearnedList = QStringLiteral("Text21(17)");
const QString kSendLog = QStringLiteral("Text21(18)");
const QString kStatusLine = QStringLiteral("Label1(80)");
}  // namespace air_conditioner

namespace {
constexpr int kCommandSlotBytes = 32;
constexpr int kCommandChars = 16;
}  // namespace

std::optional<Bytes> buildIrLearnFrame(const QString& unitId, const QString& text) {
  FrameBuilder f;
  // A refused unit ID stops the build before anything is written.
  if (!f.beginDataCommand(unitId, kIrLearnBodyLength)) return std::nullopt;
  f.putTag("COMSMSGA");
  f.putByte(0xFF);
  // Text beyond 16 UTF-16 code units is left out of the 32-byte slot.
  f.putUcsText(text, kCommandSlotBytes, kCommandChars);
  f.putEndMarker();
  f.closeAtIndex();
  return f.frame();
}

// The leading CR LF puts each learning on its own line when it is appended to the list.
QString learnedListLine(const QString& text) { return QStringLiteral("\r\n") + text; }

QString controlTestStatusText(const QString& text) {
  return QStringLiteral("已发送“") + text + QStringLiteral("”...... ");
}

QString controlTestLogEntry(const QString& text) {
  return QStringLiteral("\r\n\r\n已发送“") + text + QStringLiteral("”");
}

}  // namespace rtu::unit
