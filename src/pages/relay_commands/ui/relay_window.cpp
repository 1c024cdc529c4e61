#include "pages/relay_commands/ui/relay_window.h"

#include "app/kit/content_scroll.h"
#include "app/kit/page_kit.h"
#include "app/kit/tab_order.h"
#include "app/shell/twips.h"
#include "pages/relay_commands/relay_command_frame.h"
#include "pages/relay_commands/ui/relay_senders.h"
#include "pages/relay_commands/ui/relay_table.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rtu::relay {

RelayCommandWindow::RelayCommandWindow(int group, FieldModel& model, AppContext& ctx)
    : QWidget(nullptr, Qt::Window), spec_(*relayCommandWindowSpec(group)), model_(model), ctx_(ctx) {
  // The status line, the two tables and the note, and under them the
  // buttons: at the window's own size they fill it; they keep that size and
  // place, top left, when the window is made larger. Where it is smaller the
  // content scrolls and the buttons stay in view under it.
  auto* content = new QWidget(this);
  auto* body = new QVBoxLayout(content);
  body->setContentsMargins(16, 8, 16, 4);
  body->setSpacing(6);

  QLabel* status = makeRelayStatusLine(content, kWindowStatusLine, model_);
  status->setAlignment(Qt::AlignCenter);
  body->addWidget(status);

  // Relays F..F+3 on the left, F+4..F+7 on the right.
  auto* tables = new QHBoxLayout;
  tables->setSpacing(12);
  const auto testClicked = [this](int index, QAbstractButton* button) {
    runRelayTest(ctx_, spec_.group, index, model_, button);
  };
  for (int half = 0; half < 2; ++half) {
    std::vector<RelayTableBand> bands;
    for (int k = 4 * half; k < 4 * half + 4; ++k) bands.push_back(relayBand(spec_.group, k));
    const RelayTableHeads heads{indexed(QStringLiteral("Label2"), 8 + half), indexed(QStringLiteral("Label2"), 12 + half),
                                indexed(QStringLiteral("Label2"), 10 + half)};
    tables->addWidget(makeRelayTable(content, model_, spec_.group, bands, heads, testClicked), 1);
  }
  body->addLayout(tables, 1);

  auto* noteRow = new QHBoxLayout;
  noteRow->addWidget(makeRelayNote(content, window::kNoteLabel), 1);
  noteRow->addStretch(1);
  body->addLayout(noteRow);

  auto* buttonRow = new QWidget(this);
  auto* buttons = new QHBoxLayout(buttonRow);
  buttons->setContentsMargins(16, 6, 16, 12);
  buttons->setSpacing(30);
  returnButton_ = makeButton(buttonRow, window::kReturnButton, window::kReturnCaption);
  QPushButton* read = makeButton(buttonRow, window::kReadButton, kReadButtonCaption);
  QPushButton* write = makeButton(buttonRow, window::kWriteButton, window::kWriteCaption);
  buttons->addStretch(1);
  for (QPushButton* button : {returnButton_, read, write}) {
    button->setMinimumSize(twipsToPixels(QSize(1695, 495), this));
    buttons->addWidget(button);
  }
  buttons->addStretch(1);

  const QSize client = twipsToPixels(QSize(window::kClientWidthTwips, spec_.clientHeightTwips), this);
  const QSize designed = QSize(client.width(), client.height() - buttonRow->sizeHint().height())
                             .expandedTo(content->minimumSizeHint());
  content->setMaximumSize(designed);
  buttonRow->setMaximumWidth(designed.width());
  QScrollArea* scroll = makeContentScroll(this, content, Sideways::Scrolls);
  scroll->setMaximumSize(designed);

  auto* outer = new QGridLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(scroll, 0, 0);
  outer->addWidget(buttonRow, 1, 0);
  outer->setRowStretch(2, 1);
  outer->setColumnStretch(1, 1);

  connect(returnButton_, &QPushButton::clicked, this, &RelayCommandWindow::returnClicked);
  connect(read, &QPushButton::clicked, this, [this, read] { runRelayPageRead(ctx_, spec_.group, read); });
  connect(write, &QPushButton::clicked, this, [this, write] { runRelayPageWrite(ctx_, spec_.group, model_, write); });

  // The return button comes first in the focus order, then read and write,
  // then the rest in reading order.
  setReadingTabOrder(this, {returnButton_, read, write});

  resize(client);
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
