/*
 * Builds the relay output window of one channel group and the registry design that loads, lists
 * and creates it. The constructor takes the group's spec, lays the eight relays into a scrolling
 * grid above a centred row of three buttons, and connects the read and write buttons to the page
 * operations with the window's group, context and model. loadModel fills the registry's model from
 * the group's stored fields and then settles each relay's option pair. The window holds references
 * to the spec, model and context, so all three must outlive it.
 */
#include "pages/outputs/ui/output_window.h"

#include "app/shell/app_context.h"
#include "app/shell/bindings.h"
#include "app/kit/content_scroll.h"
#include "app/kit/page_kit.h"
#include "app/kit/tab_order.h"
#include "app/shell/twips.h"
#include "pages/outputs/output_record.h"
#include "pages/outputs/ui/output_actions.h"
#include "pages/outputs/ui/output_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace rtu::outputs {

// The spec pointer is dereferenced with no null check, so `group` must be one that
// relayOutputWindowSpec knows.
RelayOutputWindow::RelayOutputWindow(int group, FieldModel& model, AppContext& ctx)
    : QWidget(nullptr, Qt::Window), spec_(*relayOutputWindowSpec(group)), model_(model), ctx_(ctx) {
  // The relays scroll where the window is too small for them; the buttons
  // under them stay in view.
  auto* content = new QWidget(this);
  auto* relays = new QGridLayout(content);
  relays->setContentsMargins(6, 12, 6, 0);
  relays->setHorizontalSpacing(4);
  // Rows are 1200 - 795 = 405 twips apart, converted with this widget's vertical resolution.
  relays->setVerticalSpacing(twipsToPixelsY(1200 - 795, this));
  // Relays F..F+3 in columns 0 and 1, F+4..F+7 in columns 3 and 4.
  for (int k = 0; k < kRelaysPerGroup; ++k)
    addRelayOutputRow(relays, k % 4, 3 * (k / 4), content, model_, relayOutputControls(spec_.group, k),
                      window::relayLabel(k), spec_.relayLabels[k], window::relayFrame(k), window::secondsLabel(k));
  // Tab follows the relay numbers: down the left column, then the right.
  readColumnByColumn(relays);
  // Column 2 is the empty gap between the halves; with the only column stretch it takes all spare
  // width, so the relay columns keep their natural size.
  relays->setColumnMinimumWidth(2, 4);
  relays->setColumnStretch(2, 1);
  // Rows 0..3 hold relays, so row 4 is empty and gathers spare height below them.
  relays->setRowStretch(4, 1);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(10, 8, 10, 12);
  buttons->setSpacing(30);
  QPushButton* back = makeButton(this, window::kReturnButton, window::kReturnCaption);
  QPushButton* read = makeButton(this, window::kReadButton, kReadCaption);
  QPushButton* write = makeButton(this, window::kWriteButton, window::kWriteCaption);
  buttons->addStretch(1);
  for (QPushButton* button : {back, read, write}) {
    // Each button is at least 1695 × 495 twips.
    button->setMinimumSize(twipsToPixels(QSize(1695, 495), this));
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  layOutAboveButtons(this, content, buttons);

  connect(back, &QPushButton::clicked, this, &QWidget::close);
  connect(read, &QPushButton::clicked, this, [this, read] { readOutputPage(ctx_, spec_.group, read); });
  connect(write, &QPushButton::clicked, this, [this, write] { writeOutputPage(ctx_, spec_.group, model_, write); });
  // Runs after every control exists, so the reading order covers them all.
  setReadingTabOrder(this);

  resize(twipsToPixels(QSize(window::kClientWidthTwips, window::kClientHeightTwips), this));
}

// An unknown group leaves the model untouched. The option pairs are settled after the load because
// the rule works on the values just read from the files.
void RelayOutputWindowDesign::loadModel(int group, FieldModel& model, AppContext& ctx) {
  const RelayOutputWindowSpec* windowSpec = relayOutputWindowSpec(group);
  if (!windowSpec) return;
  ctx.store.loadFields(windowSpec->fields, model);
  for (int k = 0; k < kRelaysPerGroup; ++k) {
    const RelayOutputControls controls = relayOutputControls(group, k);
    applyOptionPairRule(model, controls.switchState, controls.delayOption);
  }
}

// An unknown group yields an empty list.
QStringList RelayOutputWindowDesign::fileNames(int group) const {
  const RelayOutputWindowSpec* windowSpec = relayOutputWindowSpec(group);
  return windowSpec ? rtu::fileNames({&windowSpec->fields}) : QStringList();
}

QWidget* RelayOutputWindowDesign::createWindow(int group, FieldModel& model, AppContext& ctx) {
  // The registry asks for groups 2..8 only.
  return new RelayOutputWindow(group, model, ctx);
}

}  // namespace rtu::outputs
