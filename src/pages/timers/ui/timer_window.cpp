#include "pages/timers/ui/timer_window.h"

#include "app/kit/content_scroll.h"
#include "app/kit/page_kit.h"
#include "app/kit/tab_order.h"
#include "app/shell/twips.h"
#include "pages/timers/timer_frame.h"
#include "pages/timers/ui/timer_actions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rtu::timers {

QLabel* makeTimeNote(QWidget* parent, const QString& name, const QString& text) {
  QLabel* note = makeCaption(parent, text, nullptr, name);
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTextColour(note, Qt::red);
  return note;
}

RelayTimerWindow::RelayTimerWindow(int group, FieldModel& model, AppContext& ctx)
    : QWidget(nullptr, Qt::Window), spec_(*relayTimerWindowSpec(group)), model_(model), ctx_(ctx) {
  const int side = twipsToPixelsX(480, this);
  // The sixteen rows and the note under them scroll where the window is too
  // small for them; the buttons under them stay in view.
  auto* content = new QWidget(this);
  auto* rows = new QGridLayout(content);
  rows->setContentsMargins(side, twipsToPixelsY(240, this), side, 0);
  rows->setHorizontalSpacing(8);
  rows->setVerticalSpacing(twipsToPixelsY(105, this));
  // Row r: its label, then Text1(r); the rows share the height evenly.
  for (int r = 0; r < kListsPerGroup; ++r) {
    QLineEdit* box = makeLineEdit(content, timeListControl(spec_.group, r), &model_);
    box->setMinimumWidth(twipsToPixelsX(6000, this));
    rows->addWidget(makeCaption(content, timeListCaption(spec_.group, r), box, window::rowLabel(r)), r, 0);
    rows->addWidget(box, r, 1);
    rows->setRowStretch(r, 1);
  }
  rows->setColumnStretch(1, 1);
  rows->addWidget(makeTimeNote(content, window::kNoteLabel, window::kNote), kListsPerGroup, 0, 1, 2);

  // The buttons at the bottom right.
  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(side, 6, side, 10);
  bottom->setSpacing(twipsToPixelsX(240, this));
  bottom->addStretch(1);
  QPushButton* back = makeButton(this, window::kReturnButton, window::kReturnCaption);
  QPushButton* read = makeButton(this, window::kReadButton, kReadButtonCaption);
  QPushButton* write = makeButton(this, window::kWriteButton, window::kWriteCaption);
  back->setMinimumSize(twipsToPixels(QSize(1455, 495), this));
  for (QPushButton* button : {read, write}) button->setMinimumSize(twipsToPixels(QSize(1575, 495), this));
  for (QPushButton* button : {back, read, write}) bottom->addWidget(button);
  layOutAboveButtons(this, content, bottom);

  // The return button closes the window, which the registry turns into
  // closing it for good; the close box does the same.
  connect(back, &QPushButton::clicked, this, &QWidget::close);
  connect(read, &QPushButton::clicked, this, [this, read] { readTimerPage(ctx_, spec_.group, read); });
  connect(write, &QPushButton::clicked, this, [this, write] { writeTimerPage(ctx_, spec_.group, model_, write); });
  setReadingTabOrder(this);

  resize(twipsToPixels(QSize(spec_.clientWidthTwips, spec_.clientHeightTwips), this));
}

void RelayTimerWindowDesign::loadModel(int group, FieldModel& model, AppContext& ctx) {
  if (const RelayTimerWindowSpec* windowSpec = relayTimerWindowSpec(group)) ctx.store.loadFields(windowSpec->fields, model);
}

QStringList RelayTimerWindowDesign::fileNames(int group) const {
  const RelayTimerWindowSpec* windowSpec = relayTimerWindowSpec(group);
  return windowSpec ? rtu::fileNames({&windowSpec->fields}) : QStringList();
}

QWidget* RelayTimerWindowDesign::createWindow(int group, FieldModel& model, AppContext& ctx) {
  // The registry asks for groups 2..8 only.
  return new RelayTimerWindow(group, model, ctx);
}

}  // namespace rtu::timers
