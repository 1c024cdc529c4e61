#include "pages/relay_commands/ui/relay_window.h"

#include "app/kit/content_scroll.h"
#include "app/kit/page_kit.h"
#include "app/kit/tab_order.h"
#include "app/shell/twips.h"
#include "pages/relay_commands/relay_command_frame.h"
#include "pages/relay_commands/ui/relay_senders.h"
#include "pages/relay_commands/ui/relay_table.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace rtu::relay {

namespace {

// The window's design, in twips of its client area; every window of the
// family has the same places.
const QRect kNotePlace(270, 6420, 4695, 465);
const QRect kReturnPlace(4260, 7200, 1695, 495);
const QRect kReadPlace(6540, 7200, 1695, 495);
const QRect kWritePlace(8910, 7200, 1815, 495);
// Relays F..F+3 on the left, F+4..F+7 on the right.
const RelayTableDesign kLeftTable{.left = 270,
                                  .right = 6540,
                                  .bandRules = {2670, 3840, 5070},
                                  .columnRules = {2130, 4500, 5550},
                                  .captionLeft = 330,
                                  .textLeft = 2250,
                                  .textWidth = 2115,
                                  .comboLeft = 4590,
                                  .buttonLeft = 5730};
const RelayTableDesign kRightTable{.left = 6750,
                                   .right = 12930,
                                   .bandRules = {2670, 3900, 5070},
                                   .columnRules = {8580, 10890, 11910},
                                   .captionLeft = 6780,
                                   .textLeft = 8670,
                                   .textWidth = 2085,
                                   .comboLeft = 11010,
                                   .buttonLeft = 12120};
// The status line spans the tables' width in the band above them: two
// lines of its font.
const QRect kStatusLinePlace(QPoint(kLeftTable.left, 90), QPoint(kRightTable.right, kLeftTable.top - 30));
// The margin kept round the tables and the buttons before the window
// scrolls: the rest of the empty strip under the buttons may be cut off.
constexpr int kMarginTwips = 120;

}  // namespace

RelayCommandWindow::RelayCommandWindow(int group, FieldModel& model, AppContext& ctx)
    : QWidget(nullptr, Qt::Window), spec_(*relayCommandWindowSpec(group)), model_(model), ctx_(ctx) {
  // Every control stands at its design place in the client area and keeps
  // it however the window is resized: where the window is smaller than its
  // controls they scroll, and more room stays empty on the right and below.
  auto* canvas = new RelayCanvas(this);

  placeAtDesign(makeRelayStatusLine(canvas, kWindowStatusLine, model_), kStatusLinePlace);

  const auto testClicked = [this](int index, QAbstractButton* button) {
    runRelayTest(ctx_, spec_.group, index, model_, button);
  };
  for (int half = 0; half < 2; ++half) {
    std::vector<RelayTableBand> bands;
    for (int k = 4 * half; k < 4 * half + 4; ++k) bands.push_back(relayBand(spec_.group, k));
    const RelayTableHeads heads{indexed(QStringLiteral("Label2"), 8 + half), indexed(QStringLiteral("Label2"), 12 + half),
                                indexed(QStringLiteral("Label2"), 10 + half)};
    canvas->addTable(model_, spec_.group, bands, heads, half == 0 ? kLeftTable : kRightTable, testClicked);
  }

  // The note, its lines wrapped within its width, from its design top down.
  QLabel* note = makeRelayNote(canvas, window::kNoteLabel);
  const QRect notePlace = twipsToPixels(kNotePlace, this);
  note->setGeometry(notePlace.x(), notePlace.y(), notePlace.width(),
                    std::max(notePlace.height(), note->heightForWidth(notePlace.width())));

  QPushButton* back = makeButton(canvas, window::kReturnButton, window::kReturnCaption);
  QPushButton* read = makeButton(canvas, window::kReadButton, kReadButtonCaption);
  QPushButton* write = makeButton(canvas, window::kWriteButton, window::kWriteCaption);
  placeAtDesign(back, kReturnPlace);
  placeAtDesign(read, kReadPlace);
  placeAtDesign(write, kWritePlace);

  const QSize client = twipsToPixels(QSize(window::kClientWidthTwips, spec_.clientHeightTwips), this);
  const QRect tables = twipsToPixels(QRect(QPoint(kLeftTable.left, kLeftTable.top),
                                           QPoint(kRightTable.right, kRightTable.bottom)), this);
  const QRect used = canvas->childrenRect().united(tables);
  const QSize margin = twipsToPixels(QSize(kMarginTwips, kMarginTwips), this);
  const QSize least(used.right() + 1 + margin.width(), used.bottom() + 1 + margin.height());
  canvas->setMinimumSize(least.boundedTo(client));
  canvas->setMaximumSize(client);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(makeContentScroll(this, canvas, Sideways::Scrolls));

  connect(back, &QPushButton::clicked, this, &RelayCommandWindow::returnClicked);
  connect(read, &QPushButton::clicked, this, [this, read] { runRelayPageRead(ctx_, spec_.group, read); });
  connect(write, &QPushButton::clicked, this, [this, write] { runRelayPageWrite(ctx_, spec_.group, model_, write); });

  // The return button comes first in the focus order, so the window opens
  // with it focused; then read and write, then the tables' controls row by
  // row.
  setReadingTabOrder(this, {back, read, write});

  resize(client);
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

QStringList RelayCommandWindowDesign::fileNames(int group) const {
  const RelayCommandWindowSpec* windowSpec = relayCommandWindowSpec(group);
  return windowSpec ? rtu::fileNames({&windowSpec->fields}) : QStringList();
}

QWidget* RelayCommandWindowDesign::createWindow(int group, FieldModel& model, AppContext& ctx) {
  // The registry asks for groups 2..8 only.
  return new RelayCommandWindow(group, model, ctx);
}

}  // namespace rtu::relay
