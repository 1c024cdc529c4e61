/*
 * Builds the main window's relay-command page into the given frame, with every control bound to
 * ctx.main. The page has a status line at the top, then a body row, then a row of buttons. The
 * body holds scrolling content, made of two relay tables, the permission option pair, the
 * radio-socket check box and a note, with the group-window openers beside it. The test buttons,
 * the write and the read call the senders with group 1 and ctx.main. The measure and navigation
 * buttons are only created here.
 */
#include "pages/relay_commands/ui/relay_main_page.h"

#include "app/shell/group_windows.h"
#include "app/kit/content_scroll.h"
#include "app/kit/page_kit.h"
#include "pages/relay_commands/relay_command_frame.h"
#include "pages/relay_commands/relay_command_window.h"
#include "pages/relay_commands/relay_test_send.h"
#include "pages/relay_commands/ui/relay_senders.h"
#include "pages/relay_commands/ui/relay_table.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rtu::relay {
namespace {

// A bold caption, used for the two table headings.
QLabel* heading(QWidget* parent, const QString& text) {
  QLabel* label = makeCaption(parent, text);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

void buildRelayCommandPage(QWidget* frame, AppContext& ctx) {
  FieldModel& model = ctx.main;
  auto* outer = new QVBoxLayout(frame);
  outer->setContentsMargins(12, 8, 12, 10);
  outer->setSpacing(8);

  // Test sends and unit texts both write into this line through kMainRelayStatusLine.
  outer->addWidget(makeRelayStatusLine(frame, kMainRelayStatusLine, model));

  // The tables and the settings under them scroll where the page is too
  // small for them; the openers beside them and the buttons under them stay
  // in view.
  auto* body = new QHBoxLayout;
  body->setSpacing(14);
  QVBoxLayout* content = addPageContent(body, frame, 8);

  // Relays 1..4 on the left; relays 5..8 and the all-texts on the right.
  const auto testClicked = [&ctx](int index, QAbstractButton* button) {
    // The index counts into relayTestButtons(1); each table row carries its own index.
    runRelayTest(ctx, 1, index, ctx.main, button);
  };
  std::vector<RelayTableBand> left;
  std::vector<RelayTableBand> right;
  // Bands 0..3 carry test indices 0..7 and bands 4..7 carry indices 8..15, because relayBand gives
  // band k the indices 2k and 2k + 1.
  for (int k = 0; k < 4; ++k) left.push_back(relayBand(1, k));
  for (int k = 4; k < 8; ++k) right.push_back(relayBand(1, k));
  // The all-texts band has unnamed captions and no combo. Its rows use test indices 16 and 17,
  // which are the all-on and all-off buttons appended last. Only the first row is coloured as an
  // on row.
  right.push_back({{QString(), main_page::kAllOnCaption, kAllOnTextControl, QString(), 16, true},
                   {QString(), main_page::kAllOffCaption, kAllOffTextControl, QString(), 17, false}});
  auto* tables = new QGridLayout;
  tables->setHorizontalSpacing(14);
  tables->setVerticalSpacing(4);
  tables->addWidget(heading(frame, main_page::kLeftHeading), 0, 0);
  tables->addWidget(heading(frame, main_page::kRightHeading), 0, 1);
  tables->addWidget(makeRelayTable(frame, model, 1, left, {}, testClicked), 1, 0, Qt::AlignTop);
  tables->addWidget(makeRelayTable(frame, model, 1, right, {}, testClicked), 1, 1, Qt::AlignTop);
  // Equal stretch gives the two tables equal shares of the width.
  tables->setColumnStretch(0, 1);
  tables->setColumnStretch(1, 1);
  content->addLayout(tables);

  // Who may control the unit: an option pair in a frame of its own.
  auto* permission = new QGroupBox(frame);
  auto* permissionLayout = new QVBoxLayout(permission);
  permissionLayout->setContentsMargins(10, 6, 10, 6);
  QRadioButton* everyone = nullptr;
  QRadioButton* listed = nullptr;
  // makeOptionPair fills both pointers, which must not be used before this call.
  makeOptionPair(everyone, listed, permission, kPermissionEveryoneControl, main_page::kPermissionEveryoneCaption,
                 kPermissionListedControl, main_page::kPermissionListedCaption, &model);
  permissionLayout->addWidget(everyone);
  permissionLayout->addWidget(listed);
  content->addWidget(permission);
  content->addWidget(makeCheckBox(frame, kRadioSocketControl, main_page::kRadioSocketCaption, &model));
  content->addWidget(makeRelayNote(frame, QString()));
  content->addStretch(1);

  // The openers of Form4 .. Form10; the main window connects them to the
  // group-window registry.
  QVBoxLayout* openers = makeGroupOpeners(frame, GroupFamily::RelayCommands, 8);
  // The extra space equals one text line plus 4 pixels, which roughly matches the heading row
  // above the tables.
  openers->insertSpacing(0, frame->fontMetrics().height() + 4);  // level with the tables
  body->addLayout(openers);
  // Stretch 1 gives the body all spare height, so the bottom buttons stay at the foot of the page.
  outer->addLayout(body, 1);

  auto* bottom = new QHBoxLayout;
  QPushButton* read = makeButton(frame, main_page::kReadButton, kReadButtonCaption);
  QPushButton* write = makeButton(frame, main_page::kWriteButton, main_page::kWriteCaption);
  // The page creates this button but connects nothing to it.
  QPushButton* measure = makeButton(frame, QStringLiteral("Command107"), QStringLiteral("A/D测量"));
  bottom->addWidget(read);
  bottom->addWidget(write);
  bottom->addWidget(measure);
  bottom->addStretch(1);
  bottom->addWidget(makeButton(frame, QStringLiteral("Command17"), QStringLiteral("<<上一页")));
  bottom->addWidget(makeButton(frame, QStringLiteral("Command18"), QStringLiteral("下一页>>")));
  outer->addLayout(bottom);

  // The button is passed to the runner along with the call; ctx is captured by reference and must
  // outlive the page.
  QObject::connect(write, &QPushButton::clicked, frame, [&ctx, write] { runRelayPageWrite(ctx, 1, ctx.main, write); });
  QObject::connect(read, &QPushButton::clicked, frame, [&ctx, read] { runRelayPageRead(ctx, 1, read); });
}

}  // namespace rtu::relay
