/*
 * Builds the relay tables, which have four columns: caption, command text, interlock combo and
 * test button. makeRelayTable lays the rows into a RuledTable grid, whose paintEvent draws the
 * rules from the current cell geometry. RelayCanvas::addTable places the same rows at fixed design
 * positions and stores its rules in twips, converting them on each paint. Both forms create rows
 * through makeRow, which binds the text box and the combo to the model and connects the test
 * button to testClicked with its index into relayTestButtons(group). relayBand gives the on and
 * off rows of relay k.
 */
#include "pages/relay_commands/ui/relay_table.h"

#include "app/kit/page_kit.h"
#include "app/shell/twips.h"
#include "pages/relay_commands/relay_command_frame.h"
#include "pages/relay_commands/relay_command_window.h"
#include "pages/relay_commands/relay_test_send.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace rtu::relay {
namespace {

// kColumns counts the columns and follows the last real one.
enum Column { kCaption, kText, kCombo, kButton, kColumns };

const QColor kRuleColor(128, 128, 128);

// A grid whose cells are ruled: a frame round it, a rule between every two
// columns, one under the head row and one between every two bands.
class RuledTable : public QWidget {
 public:
  RuledTable(QWidget* parent, int bands) : QWidget(parent), bands_(bands) {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(5, 4, 5, 6);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(5);
  }

  QGridLayout* grid() const { return grid_; }

  // Rows: 0 the heads, then two per band; an extra blank row between bands
  // leaves room for the rule.
  static int onRow(int band) { return 1 + 3 * band + 1; }
  static int offRow(int band) { return onRow(band) + 1; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(kRuleColor, 2));
    const QRect area = rect().adjusted(1, 1, -1, -1);
    painter.drawRect(area);
    // This draws three vertical rules. Each sits midway between the right edge of column c and the
    // left edge of column c + 1.
    for (int c = kCaption; c < kButton; ++c) {
      const int x = (columnRight(c) + columnLeft(c + 1)) / 2;
      painter.drawLine(x, area.top(), x, area.bottom());
    }
    for (int b = 0; b < bands_; ++b) {
      // Above each band: under the head row, or between two bands.
      const int above = onRow(b) - 1;
      const QRect gap = grid_->cellRect(above, kCaption);
      // The rule runs through the centre of the blank row above the band; if that cell's rectangle
      // is invalid, it falls 3 pixels above the band's on row.
      const int y = gap.isValid() ? gap.center().y() : grid_->cellRect(onRow(b), kCaption).top() - 3;
      painter.drawLine(area.left(), y, area.right(), y);
    }
  }

 private:
  // Column edges are measured on band 0's on row.
  int columnLeft(int c) const { return grid_->cellRect(onRow(0), c).left(); }
  int columnRight(int c) const { return grid_->cellRect(onRow(0), c).right(); }

  QGridLayout* grid_;
  int bands_;
};

QLabel* head(QWidget* parent, const QString& text, const QString& name) {
  QLabel* label = makeCaption(parent, text, nullptr, name);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// The controls of one row, made in reading order: caption, text box, combo
// box (on rows), test button.
struct RowControls {
  QLabel* caption = nullptr;
  QLineEdit* text = nullptr;
  QComboBox* combo = nullptr;
  QPushButton* button = nullptr;
};

RowControls makeRow(QWidget* parent, FieldModel& model, const RelayTableRow& row,
                    const std::vector<RelayTestButton>& buttons,
                    const std::function<void(int index, QAbstractButton* button)>& testClicked) {
  RowControls controls;
  // The text box is made first because makeCaption takes it as an argument.
  controls.text = makeLineEdit(parent, row.textControl, &model);
  controls.caption = makeCaption(parent, row.caption, controls.text, row.captionName);
  if (row.onRow) {
    controls.caption->setAutoFillBackground(true);
    QPalette palette = controls.caption->palette();
    // On rows get a filled light-red caption background, which marks the start of each band.
    palette.setColor(QPalette::Window, QColor(255, 128, 128));
    controls.caption->setPalette(palette);
  }
  controls.caption->setContentsMargins(4, 2, 4, 2);
  // A combo box is made only for a row that names one; off rows and the all-texts rows pass an
  // empty name.
  if (!row.comboControl.isEmpty()) {
    controls.combo = makeComboBox(parent, row.comboControl, interlockGroupTexts(), &model);
    controls.combo->setMaxVisibleItems(20);
    // Named by its row and its column, as nothing beside it names it.
    nameByHeading(controls.combo, row.caption, kInterlockColumn);
  }
  // A row whose index is negative or past the list gets no button.
  if (row.testButton >= 0 && row.testButton < static_cast<int>(buttons.size())) {
    const RelayTestButton& buttonSpec = buttons[static_cast<std::size_t>(row.testButton)];
    QPushButton* button = makeButton(parent, buttonSpec.button, buttonSpec.caption);
    const int index = row.testButton;
    // The connection lives as long as the button, and the lambda keeps its own copies of the index
    // and the callback.
    QObject::connect(button, &QPushButton::clicked, button, [testClicked, index, button] {
      if (testClicked) testClicked(index, button);
    });
    controls.button = button;
  }
  return controls;
}

}  // namespace

RelayTableBand relayBand(int group, int k) {
  const RelayControlNames names = relayControlNames(group, k);
  const int relay = firstRelayOfGroup(group) + k;
  const bool window = group != 1;
  RelayTableBand band;
  // Window tables name the captions by indexing Label1 and Label2 with k, while the main page
  // leaves them unnamed. Relay k's rows carry test indices 2k and 2k + 1; for example, k = 3 gives
  // 6 and 7, which matches the order of the on and off pairs in relayTestButtons.
  band.on = {window ? indexed(QStringLiteral("Label1"), k) : QString(), onRowCaption(relay), names.onText,
             names.interlockGroup, 2 * k, true};
  band.off = {window ? indexed(QStringLiteral("Label2"), k) : QString(), offRowCaption(relay), names.offText,
              QString(), 2 * k + 1, false};
  return band;
}

QWidget* makeRelayTable(QWidget* parent, FieldModel& model, int group, const std::vector<RelayTableBand>& bands,
                        const RelayTableHeads& heads,
                        const std::function<void(int index, QAbstractButton* button)>& testClicked) {
  // The band count tells paintEvent how many horizontal rules to draw.
  auto* table = new RuledTable(parent, static_cast<int>(bands.size()));
  QGridLayout* grid = table->grid();
  // The head row leaves the caption column empty.
  grid->addWidget(head(table, kCommandTextColumn, heads.textHead), 0, kText);
  grid->addWidget(head(table, kInterlockColumn, heads.interlockHead), 0, kCombo);
  grid->addWidget(head(table, kTestColumn, heads.testHead), 0, kButton);

  const std::vector<RelayTestButton> buttons = relayTestButtons(group);
  const auto addRow = [&](const RelayTableRow& row, int r) {
    const RowControls controls = makeRow(table, model, row, buttons, testClicked);
    controls.text->setMinimumWidth(140);
    grid->addWidget(controls.caption, r, kCaption);
    grid->addWidget(controls.text, r, kText);
    if (controls.combo) {
      controls.combo->setMinimumContentsLength(4);
      grid->addWidget(controls.combo, r, kCombo);
    }
    if (controls.button) {
      controls.button->setMinimumWidth(52);
      grid->addWidget(controls.button, r, kButton);
    }
  };
  for (int b = 0; b < static_cast<int>(bands.size()); ++b) {
    addRow(bands[static_cast<std::size_t>(b)].on, RuledTable::onRow(b));
    addRow(bands[static_cast<std::size_t>(b)].off, RuledTable::offRow(b));
    // A table higher than it needs spreads its bands.
    grid->setRowMinimumHeight(RuledTable::onRow(b) - 1, 4);
    grid->setRowStretch(RuledTable::onRow(b) - 1, 1);
  }
  // The text column takes all spare width.
  grid->setColumnStretch(kText, 1);
  return table;
}

RelayCanvas::RelayCanvas(QWidget* parent) : QWidget(parent) {}

void RelayCanvas::addTable(FieldModel& model, int group, const std::vector<RelayTableBand>& bands,
                           const RelayTableHeads& heads, const RelayTableDesign& d,
                           const std::function<void(int index, QAbstractButton* button)>& testClicked) {
  // The heads in their cells of the head row, clear of the rules.
  const std::array<int, 4> columnEdges{d.columnRules[0], d.columnRules[1], d.columnRules[2], d.right};
  const std::array<std::pair<QString, QString>, 3> headTexts{
      {{kCommandTextColumn, heads.textHead}, {kInterlockColumn, heads.interlockHead}, {kTestColumn, heads.testHead}}};
  for (std::size_t c = 0; c < headTexts.size(); ++c) {
    const QRect cell(QPoint(columnEdges[c], d.top), QPoint(columnEdges[c + 1], d.headBottom));
    placeAtDesign(head(this, headTexts[c].first, headTexts[c].second), cell.adjusted(30, 30, -30, -30));
  }

  const std::vector<RelayTestButton> buttons = relayTestButtons(group);
  const auto placeRow = [&](const RelayTableRow& row, int top) {
    const RowControls controls = makeRow(this, model, row, buttons, testClicked);
    // Narrow margins keep the coloured caption whole inside its column.
    controls.caption->setContentsMargins(1, 1, 1, 1);
    placeAtDesign(controls.caption, QRect(d.captionLeft, top, d.captionWidth, d.rowHeight));
    placeAtDesign(controls.text, QRect(d.textLeft, top, d.textWidth, d.rowHeight));
    if (controls.combo) placeAtDesign(controls.combo, QRect(d.comboLeft, top, d.comboWidth, d.rowHeight));
    if (controls.button) placeAtDesign(controls.button, QRect(d.buttonLeft, top, d.buttonWidth, d.rowHeight));
  };
  for (std::size_t b = 0; b < bands.size(); ++b) {
    // Band b's on row starts at firstRowTop + b × bandPitch, and its off row starts offRowBelow
    // lower.
    const int top = d.firstRowTop + static_cast<int>(b) * d.bandPitch;
    placeRow(bands[b].on, top);
    placeRow(bands[b].off, top + d.offRowBelow);
  }

  // The frame round the table, the rule under the head row, those between
  // the bands and those between the columns.
  for (int y : {d.top, d.headBottom, d.bandRules[0], d.bandRules[1], d.bandRules[2], d.bottom})
    rules_.emplace_back(d.left, y, d.right, y);
  // This gives five vertical rules: the left edge, the three column rules and the right edge.
  for (int x : {d.left, d.columnRules[0], d.columnRules[1], d.columnRules[2], d.right})
    rules_.emplace_back(x, d.top, x, d.bottom);
  update();
}

void RelayCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(kRuleColor, 2));
  for (const QLine& rule : rules_)
    painter.drawLine(twipsToPixelsX(rule.x1(), this), twipsToPixelsY(rule.y1(), this), twipsToPixelsX(rule.x2(), this),
                     twipsToPixelsY(rule.y2(), this));
}

QFont relayStatusFont() {
  QFont font;
  // The families are tried in order, starting with the window's status-font family and then
  // falling back to several Chinese fonts.
  font.setFamilies({window::kStatusFontFamily, QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
  font.setPointSize(window::kStatusFontPoints);
  font.setBold(true);
  return font;
}

StatusLineView* makeRelayStatusLine(QWidget* parent, const QString& name, FieldModel& model) {
  // The line uses the bold relay status font in blue.
  StatusLineView* line = makeStatusLine(parent, name, &model);
  line->setFont(relayStatusFont());
  setTextColour(line, Qt::blue);
  return line;
}

QLabel* makeRelayNote(QWidget* parent, const QString& name) {
  // The note wraps its text and is shown in red.
  QLabel* note = makeCaption(parent, kRelayNote, nullptr, name);
  note->setWordWrap(true);
  setTextColour(note, Qt::red);
  return note;
}

}  // namespace rtu::relay
