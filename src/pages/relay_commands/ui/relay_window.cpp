#include "pages/relay_commands/ui/relay_window.h"

#include "app/shell/page_kit.h"
#include "app/shell/tab_order.h"
#include "app/shell/twips.h"
#include "pages/relay_commands/relay_command_frame.h"
#include "pages/relay_commands/ui/relay_senders.h"
#include "pages/relay_commands/ui/relay_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rtu::relay {

RelayCommandWindow::RelayCommandWindow(int group, FieldModel& model, AppContext& ctx)
    : QWidget(nullptr, Qt::Window), spec_(*relayCommandWindowSpec(group)), model_(model), ctx_(ctx) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(14, 10, 14, 12);
  outer->setSpacing(10);

  QLabel* status = makeRelayStatusLine(this, kWindowStatusLine, model_);
  status->setAlignment(Qt::AlignCenter);
  outer->addWidget(status);

  // Relays F..F+3 on the left, F+4..F+7 on the right.
  auto* tables = new QHBoxLayout;
  tables->setSpacing(14);
  const auto testClicked = [this](int index, QAbstractButton* button) {
    runRelayTest(ctx_, spec_.group, index, model_, button);
  };
  for (int half = 0; half < 2; ++half) {
    std::vector<RelayTableBand> bands;
    for (int k = 4 * half; k < 4 * half + 4; ++k) bands.push_back(relayBand(spec_.group, k));
    const RelayTableHeads heads{indexed(QStringLiteral("Label2"), 8 + half), indexed(QStringLiteral("Label2"), 12 + half),
                                indexed(QStringLiteral("Label2"), 10 + half)};
    tables->addWidget(makeRelayTable(this, model_, spec_.group, bands, heads, testClicked), 1);
  }
  outer->addLayout(tables);

  auto* noteRow = new QHBoxLayout;
  noteRow->addWidget(makeRelayNote(this, window::kNoteLabel), 1);
  noteRow->addStretch(1);
  outer->addLayout(noteRow);
  outer->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(30);
  returnButton_ = makeButton(this, window::kReturnButton, window::kReturnCaption);
  QPushButton* read = makeButton(this, window::kReadButton, kReadButtonCaption);
  QPushButton* write = makeButton(this, window::kWriteButton, window::kWriteCaption);
  buttons->addStretch(1);
  for (QPushButton* button : {returnButton_, read, write}) {
    button->setMinimumSize(twipsToPixels(QSize(1695, 495), this));
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  outer->addLayout(buttons);

  connect(returnButton_, &QPushButton::clicked, this, &RelayCommandWindow::returnClicked);
  connect(read, &QPushButton::clicked, this, [this, read] { runRelayPageRead(ctx_, spec_.group, read); });
  connect(write, &QPushButton::clicked, this, [this, write] { runRelayPageWrite(ctx_, spec_.group, model_, write); });

  // The return button comes first in the focus order, then read and write,
  // then the rest in reading order.
  setReadingTabOrder(this, {returnButton_, read, write});

  resize(twipsToPixels(QSize(window::kClientWidthTwips, spec_.clientHeightTwips), this).expandedTo(sizeHint()));
}

void RelayCommandWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  returnButton_->setFocus();
}

void RelayCommandWindow::returnClicked() {
  AppContext& ctx = ctx_;
  const int own = spec_.group;
  close();  // the registry closes the window for good; nothing is saved
  ctx.main.setText(kMainRelayStatusLine, QString());
  for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) {
    if (g == own) continue;
    if (FieldModel* other = ctx.groups.loadedModel(GroupFamily::RelayCommands, g)) other->setText(kWindowStatusLine, QString());
  }
}

void RelayCommandWindowDesign::loadModel(int group, FieldModel& model, AppContext& ctx) {
  if (const RelayCommandWindowSpec* windowSpec = relayCommandWindowSpec(group)) ctx.store.loadFields(windowSpec->fields, model);
}

QWidget* RelayCommandWindowDesign::createWindow(int group, FieldModel& model, AppContext& ctx) {
  // The registry asks for groups 2..8 only.
  return new RelayCommandWindow(group, model, ctx);
}

}  // namespace rtu::relay
