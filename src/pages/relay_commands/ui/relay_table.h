#pragma once

// The ruled table that the relay-command pages share: a head row with the
// column heads "短信或微信遥控指令", "互锁集合" and "发送测试", then one band
// of two rows per relay (on row: caption, on-text, interlock combo, on-test
// button; off row: caption, off-text, off-test button), grey rules between
// the bands and the columns. The main window's page shows two of them (relays
// 1..4 and 5..8 with the all-texts), each relay-command window two (its
// relays F..F+3 and F+4..F+7).

#include "app/kit/status_line_view.h"
#include "store/field_model.h"

#include <QLine>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QFont;
class QLabel;

namespace rtu::relay {

struct RelayTableRow {
  QString captionName;   // object name of the row caption ("Label1(0)"), may be empty
  QString caption;       // "打开第9路继电器："
  QString textControl;   // "Text1(0)", "Text5(0)", "Text3"
  QString comboControl;  // "Combo1(0)", "Combo2(5)"; empty on off rows and the all-text rows
  int testButton = -1;   // index into relayTestButtons(group)
  bool onRow = true;     // on rows have a red caption background
};

// A band: the two rows of one relay (or of the all-on and all-off texts).
struct RelayTableBand {
  RelayTableRow on;
  RelayTableRow off;
};

// The band of relay k (0..7) of a group's page; on a relay-command window the
// row captions are named Label1(k) and Label2(k).
RelayTableBand relayBand(int group, int k);

struct RelayTableHeads {
  QString textHead;       // object names of the column heads, may be empty
  QString interlockHead;
  QString testHead;
};

// Builds one table of `group`'s page into a new widget under `parent`, the
// inputs bound to `model`. Each test button calls `testClicked(index,
// button)` with its index into relayTestButtons(group).
QWidget* makeRelayTable(QWidget* parent, FieldModel& model, int group, const std::vector<RelayTableBand>& bands,
                        const RelayTableHeads& heads,
                        const std::function<void(int index, QAbstractButton* button)>& testClicked);

// Where one table of a relay-command window stands, in twips of the
// window's client area: its frame, the rules under its head row, between
// its four bands and between its four columns, and the places of its
// controls. The rows of band i stand at firstRowTop + i * bandPitch (on
// row) and offRowBelow under it (off row), each control centred on a row
// rowHeight high.
struct RelayTableDesign {
  int left = 0;
  int right = 0;
  int top = 900;
  int headBottom = 1380;
  int bottom = 6300;
  std::array<int, 3> bandRules{};
  std::array<int, 3> columnRules{};
  int firstRowTop = 1620;
  int bandPitch = 1200;
  int offRowBelow = 600;
  int rowHeight = 300;
  int captionLeft = 0;
  int captionWidth = 1740;
  int textLeft = 0;
  int textWidth = 0;
  int comboLeft = 0;
  int comboWidth = 795;
  int buttonLeft = 0;
  int buttonWidth = 615;
};

// The client area of a relay-command window: the controls of its tables
// stand at their design places on it (see placeAtDesign), which they keep
// however large it is; it draws the tables' rules, grey, two pixels wide.
class RelayCanvas : public QWidget {
 public:
  explicit RelayCanvas(QWidget* parent);

  // Builds one table of `group`'s window at the places `design` gives, the
  // inputs bound to `model`, its controls made in reading order (row by
  // row). The test buttons call `testClicked` as in makeRelayTable.
  void addTable(FieldModel& model, int group, const std::vector<RelayTableBand>& bands, const RelayTableHeads& heads,
                const RelayTableDesign& design,
                const std::function<void(int index, QAbstractButton* button)>& testClicked);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<QLine> rules_;  // in twips
};

// A send-status line across the top of its page or window in bold blue
// text, two lines high, its text wrapped within the width it is given (see
// StatusLineView).
StatusLineView* makeRelayStatusLine(QWidget* parent, const QString& name, FieldModel& model);

// The red note "★64路继电器遥控指令，…".
QLabel* makeRelayNote(QWidget* parent, const QString& name);

// The status line's font: 宋体 (or the nearest Chinese face), 12 point, bold.
QFont relayStatusFont();

}  // namespace rtu::relay
