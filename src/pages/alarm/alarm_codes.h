#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace rtu::alarm {

// One exact-text code table of an alarm combo box, in both directions.
//
// Writing: the combo's text is compared with each text that has its own
// byte, exactly (same characters and letter case, nothing trimmed); a text
// that matches none gives the table's default byte.
// Reading: a byte that a row names gives that row's text; any other byte
// gives nothing, so the combo keeps what it showed.
class CodeTable {
 public:
  struct Row {
    QString text;
    std::uint8_t byte;
  };

  CodeTable(QStringList listEntries, std::vector<Row> encodeRows, std::uint8_t defaultByte,
            std::vector<Row> decodeRows);

  std::uint8_t encode(const QString& comboText) const;
  std::optional<QString> decode(std::uint8_t byte) const;

  // The entries the combo lists, in the order it shows them.
  const QStringList& entries() const { return entries_; }
  std::uint8_t defaultByte() const { return default_; }

 private:
  QStringList entries_;
  std::vector<Row> encode_;
  std::uint8_t default_;
  std::vector<Row> decode_;
};

// ArmingCode (record byte +1): when the input is armed. "关闭第N路继电器JN"
// is 0xFF - N, "24小时全天设防" 0xF6; 0xFF also reads back as relay 8.
const CodeTable& armingCode();
// NumberGroupCode (+2): which alarm-number group is told; group k is 0x100 - k.
const CodeTable& numberGroupCode();
// TriggerEdgeCode (+3, group 1 only): "上升沿" 0xFF, anything else 0x00.
const CodeTable& triggerEdgeCode();
// AlarmModeCode (+4): how the alarm is reported; default 0xFF.
const CodeTable& alarmModeCode();

// InputUseCode: the byte after the eight records of group 1, from the option
// pair Option9(4) (wired alarm sensors) / Option10(4) (buttons that switch
// relays on site). Sent 0x00 when Option10(4) is set, else 0xFF (also when
// neither option is set).
std::uint8_t encodeInputUse(bool buttonsSelected);
// Read back: 0xFF selects Option9(4), any other byte Option10(4).
// Returns {Option9(4), Option10(4)}.
std::pair<bool, bool> decodeInputUse(std::uint8_t byte);

// Captions of the input-use option pair.
QString inputUseSensorsCaption();   // Option9(4)
QString inputUseButtonsCaption();   // Option10(4)

}  // namespace rtu::alarm
