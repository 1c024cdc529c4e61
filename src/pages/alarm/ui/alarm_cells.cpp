#include "pages/alarm/ui/alarm_cells.h"

#include "app/kit/page_kit.h"
#include "app/kit/tab_order.h"
#include "app/shell/twips.h"
#include "pages/alarm/alarm_codes.h"
#include "pages/alarm/alarm_record.h"
#include "store/field_model.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rtu::alarm {
namespace {

const QColor kLineColor(Qt::darkGray);
// The widths of the two text boxes in the window design.
constexpr int kMessageWidthTwips = 3405;
constexpr int kApplianceWidthTwips = 2295;

// The colour of the text a combo box shows. It goes to the box's editor,
// which draws the text: the box keeps the common palette, so the style
// draws its frame and button from the pictures it keeps for every box
// rather than anew for each coloured one.
void setTextColor(QComboBox* box, const QColor& color) {
  QLineEdit* editor = box->lineEdit();
  QPalette palette = editor->palette();
  palette.setColor(QPalette::Text, color);
  editor->setPalette(palette);
}

QLabel* label(QWidget* parent, const QString& text, int index, QWidget* buddy = nullptr) {
  return makeCaption(parent, text, buddy, index >= 0 ? indexed(QStringLiteral("Label1"), index) : QString());
}

QComboBox* combo(QWidget* parent, const QString& name, const CodeTable& table, FieldModel& model) {
  return makeComboBox(parent, name, table.entries(), &model);
}

// A multi-line box two text lines high that wraps its lines; Enter puts a
// line break into the text. It is at least `widthTwips` wide and takes the
// width its row leaves.
QPlainTextEdit* textBox(QWidget* parent, const QString& name, FieldModel& model, int widthTwips) {
  QPlainTextEdit* edit = makeMultiLine(parent, name, &model);
  edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  edit->setMinimumWidth(twipsToPixelsX(widthTwips, parent));
  edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int frame = 2 * edit->frameWidth() + static_cast<int>(2 * edit->document()->documentMargin());
  edit->setFixedHeight(2 * edit->fontMetrics().lineSpacing() + frame);
  return edit;
}

QFrame* line(QWidget* parent, bool horizontal, const QString& name) {
  auto* frame = new QFrame(parent);
  if (!name.isEmpty()) frame->setObjectName(name);
  frame->setAutoFillBackground(true);
  QPalette palette = frame->palette();
  palette.setColor(QPalette::Window, kLineColor);
  frame->setPalette(palette);
  if (horizontal) {
    frame->setFixedHeight(2);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  } else {
    frame->setFixedWidth(2);
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  }
  return frame;
}

}  // namespace

QWidget* makeInputCell(QWidget* parent, FieldModel& model, int group, int k, const std::array<int, 6>& labelIndices,
                       const PairingButton& pair, const PairingButton& remove, const PairingClick& onPair,
                       int lineGap) {
  const AlarmWindowDesign& design = alarmWindowDesign();
  const InputControls names = inputControls(group, k);
  const int input = firstInput(group) + k;

  auto* cell = new QWidget(parent);
  auto* grid = new QGridLayout(cell);
  grid->setContentsMargins(5, lineGap + 1, 5, lineGap + 1);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(lineGap);
  int row = 0;

  QComboBox* arming = combo(cell, names.arming, armingCode(), model);
  setTextColor(arming, QColor::fromRgb(design.armingColor));
  grid->addWidget(label(cell, armingLabel(input), labelIndices[0], arming), row, 0);
  grid->addWidget(arming, row++, 1, 1, 2);

  // The labels after the first are the same in every cell: the boxes
  // beside them are named with the cell's alarm input before the label
  // ("09路报警传感器：报警方式").
  const QString heading = inputName(input);

  QComboBox* numberGroup = combo(cell, names.numberGroup, numberGroupCode(), model);
  setTextColor(numberGroup, QColor::fromRgb(design.numberGroupColor));
  nameByHeading(numberGroup, heading, design.periodLabel);
  grid->addWidget(label(cell, design.periodLabel, labelIndices[1], numberGroup), row, 0);
  grid->addWidget(numberGroup, row, 1);
  grid->addWidget(label(cell, design.sendLabel, labelIndices[2]), row++, 2);

  QPlainTextEdit* message = textBox(cell, names.message, model, kMessageWidthTwips);
  nameByHeading(message, heading, design.sendLabel);
  grid->addWidget(message, row++, 0, 1, 3);

  QComboBox* mode = combo(cell, names.alarmMode, alarmModeCode(), model);
  nameByHeading(mode, heading, design.modeLabel);
  grid->addWidget(label(cell, design.modeLabel, labelIndices[3], mode), row, 0);
  grid->addWidget(mode, row++, 1, 1, 2);

  if (!names.triggerEdge.isEmpty()) {
    QComboBox* edge = combo(cell, names.triggerEdge, triggerEdgeCode(), model);
    nameByHeading(edge, heading, alarmMainPage().triggerEdgeLabel);
    auto* edgeRow = new QHBoxLayout;
    edgeRow->addWidget(label(cell, alarmMainPage().triggerEdgeLabel, -1, edge));
    edgeRow->addWidget(edge, 1);
    grid->addLayout(edgeRow, row++, 0, 1, 3);
  }

  auto* applianceLabels = new QVBoxLayout;
  applianceLabels->setSpacing(0);
  // Its caption is two labels, one line each, the first its buddy: its
  // name has both.
  QPlainTextEdit* appliances = textBox(cell, names.appliances, model, kApplianceWidthTwips);
  nameByHeading(appliances, heading, design.applianceLabel1 + design.applianceLabel2);
  applianceLabels->addWidget(label(cell, design.applianceLabel1, labelIndices[4], appliances));
  applianceLabels->addWidget(label(cell, design.applianceLabel2, labelIndices[5]));
  grid->addLayout(applianceLabels, row, 0);
  grid->addWidget(appliances, row++, 1, 1, 2);

  auto* buttons = new QHBoxLayout;
  for (const PairingButton* buttonSpec : {&pair, &remove}) {
    QPushButton* button = makeButton(cell, buttonSpec->control, buttonSpec->caption);
    const PairingButton copy = *buttonSpec;
    QObject::connect(button, &QPushButton::clicked, button, [onPair, copy, button] {
      if (onPair) onPair(copy, button);
    });
    if (buttonSpec == &remove) buttons->addStretch(1);
    buttons->addWidget(button);
  }
  grid->addLayout(buttons, row++, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(row, 1);
  return cell;
}

QWidget* makeCellGrid(QWidget* parent, const std::vector<QWidget*>& cells, bool lineNames) {
  auto* area = new QWidget(parent);
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  // Cells at odd rows and columns; lines at the even ones. The cells are
  // in input order down the columns, and so is the Tab order.
  readColumnByColumn(grid);
  for (std::size_t i = 0; i < cells.size() && i < 9; ++i) {
    const int column = static_cast<int>(i) / 3;
    const int row = static_cast<int>(i) % 3;
    grid->addWidget(cells[i], 2 * row + 1, 2 * column + 1);
    grid->setColumnStretch(2 * column + 1, 1);
  }
  const auto name = [lineNames](const char* control, int index) {
    return lineNames ? indexed(QLatin1String(control), index) : QString();
  };
  // The bottom line ends at the end of the second column, the right-hand one
  // at the foot of the second row.
  for (int r = 0; r <= 3; ++r) grid->addWidget(line(area, true, name("Line13", r)), 2 * r, 0, 1, r == 3 ? 5 : 7);
  for (int c = 0; c <= 3; ++c) grid->addWidget(line(area, false, name("Line14", c)), 0, 2 * c, c == 3 ? 5 : 7, 1);
  return area;
}

}  // namespace rtu::alarm
