/*
 * Builds each alarm combo-box code table once, as a function-local static, and converts texts to
 * bytes and back by a linear search for exact texts. A table keeps separate write and read rows:
 * writing falls back to the default byte for unmatched text, and reading returns nothing for an
 * unknown byte. The input-use option pair has its own two-way mapping.
 */
#include "pages/alarm/alarm_codes.h"

namespace rtu::alarm {

CodeTable::CodeTable(QStringList listEntries, std::vector<Row> encodeRows, std::uint8_t defaultByte,
                     std::vector<Row> decodeRows)
    : entries_(std::move(listEntries)),
      encode_(std::move(encodeRows)),
      default_(defaultByte),
      decode_(std::move(decodeRows)) {}

std::uint8_t CodeTable::encode(const QString& comboText) const {
  for (const Row& row : encode_) {
    if (comboText == row.text) return row.byte;
  }
  return default_;
}

std::optional<QString> CodeTable::decode(std::uint8_t byte) const {
  for (const Row& row : decode_) {
    if (row.byte == byte) return row.text;
  }
  return std::nullopt;
}

namespace {

// "关闭第一路继电器J1" .. "关闭第八路继电器J8".
QString relayOffText(int relay) {
  static const QString numerals[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                     QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                                     QStringLiteral("七"), QStringLiteral("八")};
  return QStringLiteral("关闭第") + numerals[relay - 1] + QStringLiteral("路继电器J") + QString::number(relay);
}

QString numberGroupText(int group) { return QStringLiteral("第%1组报警号码").arg(group); }

CodeTable makeArming() {
  const QString allDay = QStringLiteral("24小时全天设防");
  // The combo lists relay 8 first, then the all-day entry, then relays 7 down to 1.
  QStringList list{relayOffText(8), allDay};
  for (int relay = 7; relay >= 1; --relay) list << relayOffText(relay);
  std::vector<CodeTable::Row> rows;
  // Relay N writes 0xFF - N: relay 3 gives 0xFC, and relay 8 gives 0xF7.
  for (int relay = 1; relay <= 8; ++relay) rows.push_back({relayOffText(relay), std::uint8_t(0xFF - relay)});
  rows.push_back({allDay, 0xF6});
  std::vector<CodeTable::Row> back = rows;
  // Only reading maps 0xFF to relay 8's text. Writing relay 8 still sends 0xF7, and unmatched text
  // sends the 0xFF default.
  back.push_back({relayOffText(8), 0xFF});
  return CodeTable(list, rows, 0xFF, back);
}

CodeTable makeNumberGroup() {
  QStringList list;
  std::vector<CodeTable::Row> rows;
  for (int group = 1; group <= 5; ++group) {
    list << numberGroupText(group);
    // Group k is 0x100 - k: group 1 gives 0xFF, and group 5 gives 0xFB.
    rows.push_back({numberGroupText(group), std::uint8_t(0x100 - group)});
  }
  return CodeTable(list, rows, 0xFF, rows);
}

CodeTable makeTriggerEdge() {
  const QString falling = QStringLiteral("下降沿");
  const QString rising = QStringLiteral("上升沿");
  // Only the rising text has a write row. The falling text, like any other, falls to the 0x00
  // default, which reads back as falling.
  return CodeTable({falling, rising}, {{rising, 0xFF}}, 0x00, {{rising, 0xFF}, {falling, 0x00}});
}

CodeTable makeAlarmMode() {
  const QStringList list{QStringLiteral("短信 + 彩信 + 电话"), QStringLiteral("只发短信"),
                         QStringLiteral("只发彩信"),          QStringLiteral("只拨打电话"),
                         QStringLiteral("短信 + 彩信"),       QStringLiteral("短信 + 电话"),
                         QStringLiteral("彩信 + 电话"),       QStringLiteral("只控制，不报警")};
  // The first entry is 0xFF, and entries 1..7 are their list index: the fourth entry, index 3, is
  // 0x03. Reading and writing share these rows.
  std::vector<CodeTable::Row> rows{{list[0], 0xFF}};
  for (int mode = 1; mode <= 7; ++mode) rows.push_back({list[mode], std::uint8_t(mode)});
  return CodeTable(list, rows, 0xFF, rows);
}

}  // namespace

const CodeTable& armingCode() {
  static const CodeTable table = makeArming();
  return table;
}

const CodeTable& numberGroupCode() {
  static const CodeTable table = makeNumberGroup();
  return table;
}

const CodeTable& triggerEdgeCode() {
  static const CodeTable table = makeTriggerEdge();
  return table;
}

const CodeTable& alarmModeCode() {
  static const CodeTable table = makeAlarmMode();
  return table;
}

std::uint8_t encodeInputUse(bool buttonsSelected) { return buttonsSelected ? 0x00 : 0xFF; }

std::pair<bool, bool> decodeInputUse(std::uint8_t byte) {
  // Only 0xFF means sensors. Every other byte, 0x00 included, selects the buttons option, so
  // exactly one of the pair is set.
  const bool sensors = byte == 0xFF;
  return {sensors, !sensors};
}

QString inputUseSensorsCaption() {
  return QStringLiteral("主机里自带的开关量输入口接有线报警传感器，用于安防报警。");
}

QString inputUseButtonsCaption() {
  return QStringLiteral("主机里自带的开关量输入口接按钮，用于现场控制继电器开关。");
}

}  // namespace rtu::alarm
