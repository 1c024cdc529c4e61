#include "pages/relay_commands/ui/relay_table.h"

#include "app/kit/page_kit.h"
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
    for (int c = kCaption; c < kButton; ++c) {
      const int x = (columnRight(c) + columnLeft(c + 1)) / 2;
      painter.drawLine(x, area.top(), x, area.bottom());
    }
    for (int b = 0; b < bands_; ++b) {
      // Above each band: under the head row, or between two bands.
      const int above = onRow(b) - 1;
      const QRect gap = grid_->cellRect(above, kCaption);
      const int y = gap.isValid() ? gap.center().y() : grid_->cellRect(onRow(b), kCaption).top() - 3;
      painter.drawLine(area.left(), y, area.right(), y);
    }
  }

 private:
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

}  // namespace

RelayTableBand relayBand(int group, int k) {
  const RelayControlNames names = relayControlNames(group, k);
  const int relay = firstRelayOfGroup(group) + k;
  const bool window = group != 1;
  RelayTableBand band;
  band.on = {window ? indexed(QStringLiteral("Label1"), k) : QString(), onRowCaption(relay), names.onText,
             names.interlockGroup, 2 * k, true};
  band.off = {window ? indexed(QStringLiteral("Label2"), k) : QString(), offRowCaption(relay), names.offText,
              QString(), 2 * k + 1, false};
  return band;
}

QWidget* makeRelayTable(QWidget* parent, FieldModel& model, int group, const std::vector<RelayTableBand>& bands,
                        const RelayTableHeads& heads,
                        const std::function<void(int index, QAbstractButton* button)>& testClicked) {
  auto* table = new RuledTable(parent, static_cast<int>(bands.size()));
  QGridLayout* grid = table->grid();
  grid->addWidget(head(table, kCommandTextColumn, heads.textHead), 0, kText);
  grid->addWidget(head(table, kInterlockColumn, heads.interlockHead), 0, kCombo);
  grid->addWidget(head(table, kTestColumn, heads.testHead), 0, kButton);

  const std::vector<RelayTestButton> buttons = relayTestButtons(group);
  const auto addRow = [&](const RelayTableRow& row, int r) {
    QLineEdit* text = makeLineEdit(table, row.textControl, &model);
    text->setMinimumWidth(140);
    QLabel* caption = makeCaption(table, row.caption, text, row.captionName);
    if (row.onRow) {
      caption->setAutoFillBackground(true);
      QPalette palette = caption->palette();
      palette.setColor(QPalette::Window, QColor(255, 128, 128));
      caption->setPalette(palette);
    }
    caption->setContentsMargins(4, 2, 4, 2);
    grid->addWidget(caption, r, kCaption);
    grid->addWidget(text, r, kText);
    if (!row.comboControl.isEmpty()) {
      QComboBox* combo = makeComboBox(table, row.comboControl, interlockGroupTexts(), &model);
      combo->setMaxVisibleItems(20);
      combo->setMinimumContentsLength(4);
      grid->addWidget(combo, r, kCombo);
    }
    if (row.testButton >= 0 && row.testButton < static_cast<int>(buttons.size())) {
      const RelayTestButton& buttonSpec = buttons[static_cast<std::size_t>(row.testButton)];
      QPushButton* button = makeButton(table, buttonSpec.button, buttonSpec.caption);
      button->setMinimumWidth(52);
      const int index = row.testButton;
      QObject::connect(button, &QPushButton::clicked, button, [testClicked, index, button] {
        if (testClicked) testClicked(index, button);
      });
      grid->addWidget(button, r, kButton);
    }
  };
  for (int b = 0; b < static_cast<int>(bands.size()); ++b) {
    addRow(bands[static_cast<std::size_t>(b)].on, RuledTable::onRow(b));
    addRow(bands[static_cast<std::size_t>(b)].off, RuledTable::offRow(b));
    // A table higher than it needs spreads its bands.
    grid->setRowMinimumHeight(RuledTable::onRow(b) - 1, 4);
    grid->setRowStretch(RuledTable::onRow(b) - 1, 1);
  }
  grid->setColumnStretch(kText, 1);
  return table;
}

QFont relayStatusFont() {
  QFont font;
  font.setFamilies({window::kStatusFontFamily, QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
  font.setPointSize(window::kStatusFontPoints);
  font.setBold(true);
  return font;
}

QLabel* makeRelayStatusLine(QWidget* parent, const QString& name, FieldModel& model) {
  QLabel* label = makeStatusLabel(parent, name, &model);
  label->setFont(relayStatusFont());
  setTextColour(label, Qt::blue);
  // A long text must not widen the page: it is cut at the label's edge.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  label->setMinimumHeight(label->fontMetrics().lineSpacing() + 8);
  return label;
}

QLabel* makeRelayNote(QWidget* parent, const QString& name) {
  QLabel* note = makeCaption(parent, kRelayNote, nullptr, name);
  note->setWordWrap(true);
  setTextColour(note, Qt::red);
  return note;
}

}  // namespace rtu::relay
