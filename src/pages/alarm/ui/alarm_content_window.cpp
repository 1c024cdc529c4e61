#include "pages/alarm/ui/alarm_content_window.h"

#include "app/link/transaction_runner.h"
#include "app/shell/app_context.h"
#include "app/kit/content_scroll.h"
#include "app/kit/page_kit.h"
#include "app/kit/tab_order.h"
#include "app/shell/twips.h"
#include "pages/alarm/alarm_pages.h"
#include "pages/alarm/ui/alarm_actions.h"
#include "pages/alarm/ui/alarm_cells.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rtu::alarm {
namespace {

// The window's design, in twips, as every window of the family has it: its
// client area; the grid's outer lines, two pixels wide, from 150 from the
// left and the top to 12330 from the left and 8190 from the top; under it
// the buttons, 495 high, 8550 from the top, right-aligned with the grid,
// each as wide as the other windows' buttons with a gap between them.
constexpr int kClientWidthTwips = 12585;
constexpr int kClientHeightTwips = 9405;
constexpr int kGridLeftTwips = 150;
constexpr int kGridTopTwips = 150;
constexpr int kGridRightTwips = 12330 + 30;
constexpr int kGridBottomTwips = 8190 + 30;
constexpr int kButtonTopTwips = 8550;
constexpr QSize kButtonTwips(1695, 495);
constexpr int kButtonGapTwips = 240;
// The room between the lines of an input's cell, in pixels: the cells fit
// the grid's rows.
constexpr int kCellLineGap = 1;

// The last cell: Label4, the note on wireless sensors, red, bold "宋体" 9 pt.
QWidget* makeNoteCell(QWidget* parent) {
  const AlarmWindowDesign& design = alarmWindowDesign();
  auto* cell = new QWidget(parent);
  QLabel* note = makeCaption(cell, design.note, nullptr, design.noteControl);
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont font = note->font();
  font.setFamilies({design.noteFont, QStringLiteral("SimSun"), font.family()});
  font.setPointSize(design.noteFontPoints);
  font.setBold(true);
  note->setFont(font);
  setTextColour(note, QColor::fromRgb(design.noteColor));

  auto* layout = new QVBoxLayout(cell);
  layout->setContentsMargins(10, 4, 10, 8);
  layout->addWidget(note);
  layout->addStretch(1);
  return cell;
}

}  // namespace

AlarmContentWindow::AlarmContentWindow(int group, FieldModel& model, AppContext& ctx)
    : QWidget(nullptr, Qt::Window), group_(group), model_(model), ctx_(ctx) {
  const AlarmWindowSpec& windowSpec = alarmWindowSpec(group);
  const AlarmWindowDesign& design = alarmWindowDesign();

  std::vector<QWidget*> cells;
  for (const AlarmWindowCell& cell : windowSpec.cells) {
    cells.push_back(makeInputCell(this, model_, group_, cell.k, cell.labelIndices, cell.pair, cell.remove,
                                  [this](const PairingButton& b, QAbstractButton* w) { pairingClicked(b.code, w); },
                                  kCellLineGap));
  }
  cells.push_back(makeNoteCell(this));

  // The cells scroll where the window is too small for them; the buttons
  // under them stay in view.
  auto* content = new QWidget(this);
  auto* grid = new QVBoxLayout(content);
  const int rightMargin = twipsToPixelsX(kClientWidthTwips, this) - twipsToPixelsX(kGridRightTwips, this);
  grid->setContentsMargins(twipsToPixelsX(kGridLeftTwips, this), twipsToPixelsY(kGridTopTwips, this), rightMargin, 0);
  grid->addWidget(makeCellGrid(content, cells, true));

  auto* buttons = new QHBoxLayout;
  const int buttonBottom = twipsToPixelsY(kButtonTopTwips + kButtonTwips.height(), this);
  buttons->setContentsMargins(0, twipsToPixelsY(kButtonTopTwips, this) - twipsToPixelsY(kGridBottomTwips, this),
                              rightMargin, twipsToPixelsY(kClientHeightTwips, this) - buttonBottom);
  buttons->setSpacing(twipsToPixelsX(kButtonGapTwips, this));
  buttons->addStretch(1);
  QPushButton* back = makeButton(this, QStringLiteral("Command1"), design.returnCaption);
  QPushButton* read = makeButton(this, QStringLiteral("Command2"), design.readCaption);
  QPushButton* write = makeButton(this, QStringLiteral("Command3"), design.writeCaption);
  for (QPushButton* button : {back, read, write}) {
    button->setFixedSize(twipsToPixels(kButtonTwips, this));
    buttons->addWidget(button);
  }
  layOutAboveButtons(this, content, buttons);

  connect(back, &QPushButton::clicked, this, &QWidget::close);
  connect(read, &QPushButton::clicked, this, [this, read] { readAlarmPage(ctx_, group_, read); });
  connect(write, &QPushButton::clicked, this, [this, write] { writeAlarmPage(ctx_, group_, model_, write); });

  resize(twipsToPixels(QSize(kClientWidthTwips, kClientHeightTwips), this));
  setReadingTabOrder(this);
}

void AlarmContentWindow::pairingClicked(std::uint8_t code, QAbstractButton* button) {
  // A pairing refused because another operation still waits leaves the
  // window's code as it was.
  if (!ctx_.transactions || !ctx_.transactions->busy()) pairingCode_ = code;
  sendSensorPairing(ctx_, group_, code, button);
}

void AlarmContentDesign::loadModel(int group, FieldModel& model, AppContext& ctx) {
  ctx.store.loadFields(alarmWindowSpec(group).loadFields, model);
}

QStringList AlarmContentDesign::fileNames(int group) const {
  const AlarmWindowSpec& windowSpec = alarmWindowSpec(group);
  return rtu::fileNames({&windowSpec.loadFields, &windowSpec.saveFields});
}

QWidget* AlarmContentDesign::createWindow(int group, FieldModel& model, AppContext& ctx) {
  return new AlarmContentWindow(group, model, ctx);
}

}  // namespace rtu::alarm
