#include "pages/analog/ui/analog_main_page.h"

#include "app/link/transaction_runner.h"
#include "app/shell/app_context.h"
#include "app/kit/content_scroll.h"
#include "app/kit/page_kit.h"
#include "pages/analog/analog_encodings.h"
#include "pages/analog/analog_operations.h"
#include "pages/analog/analog_page.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtMath>

namespace rtu::analog {
namespace {

// A channel's box, named as its check names it: its caption tells its
// channel on some rows only. A number box shows what reaches the unit of
// an alarm value or display range, six digits or a sign and five, and of a
// sensor voltage, four characters; one with a note after it is no wider
// than that.
QWidget* makeBox(QWidget* parent, const ChannelRow& row, FieldModel& model) {
  const ValueBox::Width width = row.note.isEmpty() ? ValueBox::Width::Stretches : ValueBox::Width::Fits;
  QWidget* box = nullptr;
  switch (row.kind) {
    case BoxKind::Mode:
      box = makeComboBox(parent, row.control, {kAlarmAndControlMode, kControlOnlyMode}, &model);
      break;
    case BoxKind::Decimal3:
      box = makeValueBox(parent, row.control, &model,
                         {QStringLiteral("999999"), QStringLiteral("+99999"), QStringLiteral("-99999")}, width);
      break;
    case BoxKind::Decimal2:
      box = makeValueBox(parent, row.control, &model,
                         {QStringLiteral("9999"), QStringLiteral("+999"), QStringLiteral("-999")}, width);
      break;
    case BoxKind::Text:
    case BoxKind::Symbol:
      box = makeLineEdit(parent, row.control, &model);
      break;
  }
  box->setAccessibleName(row.name);
  return box;
}

// A note after an alarm value, in a smaller type. Where the page is narrow
// it breaks into two lines, so that the box before it keeps the room its
// value needs.
QLabel* makeNote(QWidget* parent, const QString& text) {
  QLabel* note = makeCaption(parent, text);
  QFont font = note->font();
  font.setPointSizeF(font.pointSizeF() * 0.85);
  note->setFont(font);
  note->setWordWrap(true);
  note->setMinimumWidth(qCeil(QFontMetricsF(font).horizontalAdvance(text) / 2) + 1);
  return note;
}

// The channels first .. last - 1 side by side, one column of boxes each:
// caption, box and (U alarm values) the note after it; a box without a note
// takes the note's place too.
QGridLayout* channelBlock(QWidget* frame, FieldModel& model, int first, int last) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(3);
  grid->setVerticalSpacing(1);
  for (int j = first; j < last; ++j) {
    const int column = 4 * (j - first);  // caption, box, note, gap
    const std::vector<ChannelRow> rows = channelRows(j);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      QWidget* box = makeBox(frame, rows[r], model);
      grid->addWidget(makeCaption(frame, rows[r].caption, box), r, column, Qt::AlignRight | Qt::AlignVCenter);
      if (rows[r].note.isEmpty()) {
        grid->addWidget(box, r, column + 1, 1, 2);
      } else {
        grid->addWidget(box, r, column + 1);
        grid->addWidget(makeNote(frame, rows[r].note), r, column + 2);
      }
    }
    grid->setColumnStretch(column + 2, 1);
    if (j + 1 < last) grid->setColumnMinimumWidth(column + 3, 4);
  }
  return grid;
}

// A number box of seconds as wide as its longest value, with its unit after it.
QHBoxLayout* secondsLine(QWidget* frame, FieldModel& model, const QString& control, const QString& longest,
                         const QString& unit, QWidget*& box) {
  auto* line = new QHBoxLayout;
  line->setSpacing(6);
  box = makeValueBox(frame, control, &model, {longest}, ValueBox::Width::Fits);
  line->addWidget(box);
  line->addWidget(makeCaption(frame, unit));
  line->addStretch(1);
  return line;
}

QGridLayout* sharedBlock(QWidget* frame, FieldModel& model) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(2);
  auto* numbers = new QGridLayout;
  numbers->setHorizontalSpacing(8);
  numbers->setVerticalSpacing(2);
  QWidget* first = nullptr;
  // A number of the shared fields reaches the unit with sixteen characters
  // at the most: sixteen digits, or "QQ:" and thirteen, which come back as
  // "CC" and the digits.
  const QStringList longestNumber = {QStringLiteral("9999999999999999"), QStringLiteral("QQ:9999999999999"),
                                     QStringLiteral("CC9999999999999")};
  for (int i = 0; i < 6; ++i) {
    QLineEdit* number = makeValueBox(frame, alarmNumberControl(i), &model, longestNumber);
    number->setAccessibleName(alarmNumberName(i));
    if (!first) first = number;
    numbers->addWidget(number, i / 2, i % 2);
  }
  grid->addWidget(makeCaption(frame, kAlarmNumbersCaption, first), 0, 0, Qt::AlignRight | Qt::AlignTop);
  grid->addLayout(numbers, 0, 1, 3, 1);
  grid->addWidget(makeNote(frame, kNumberNote), 3, 1);

  QWidget* interval = nullptr;
  // The interval goes to the unit in three bytes, the hold time in one.
  QHBoxLayout* intervalLine =
      secondsLine(frame, model, kIntervalControl, QStringLiteral("16777215"), kIntervalUnit, interval);
  interval->setAccessibleName(kIntervalName);
  grid->addWidget(makeCaption(frame, kIntervalCaption, interval), 0, 2, Qt::AlignRight | Qt::AlignVCenter);
  grid->addLayout(intervalLine, 0, 3);
  QLineEdit* send = makeValueBox(frame, kSendNumberControl, &model, longestNumber);
  grid->addWidget(makeCaption(frame, kSendNumberCaption, send), 1, 2, Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(send, 1, 3);
  grid->addWidget(makeNote(frame, kNumberNote), 2, 3);

  QWidget* hold = nullptr;
  QHBoxLayout* holdLine = secondsLine(frame, model, kHoldControl, QStringLiteral("255"), kHoldUnit, hold);
  grid->addWidget(makeCaption(frame, kHoldCaption, hold), 0, 4, Qt::AlignRight | Qt::AlignVCenter);
  grid->addLayout(holdLine, 0, 5);
  QLabel* holdNote = makeNote(frame, kHoldNote);
  holdNote->setWordWrap(true);
  grid->addWidget(holdNote, 1, 4, 2, 2, Qt::AlignTop);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 2);
  grid->setColumnStretch(5, 1);
  return grid;
}

}  // namespace

void buildAnalogPage(QWidget* frame, AppContext& ctx) {
  FieldModel& model = ctx.main;
  auto* outer = new QVBoxLayout(frame);
  outer->setContentsMargins(4, 2, 4, 2);
  outer->setSpacing(4);
  // Read and write, and below them the measurement and the navigation, at
  // the bottom right.
  QPushButton* read = makeButton(frame, kReadButton, QStringLiteral("读出本页设置"));
  QPushButton* write = makeButton(frame, kWriteButton, QStringLiteral("写入本页设置"));
  auto* buttons = new QGridLayout;
  buttons->setSpacing(6);
  buttons->setColumnStretch(0, 1);
  buttons->addWidget(read, 0, 2);
  buttons->addWidget(write, 0, 3);
  buttons->addWidget(makeButton(frame, kMeasureButton, kMeasureCaption), 1, 1);
  buttons->addWidget(makeButton(frame, kPreviousButton, QStringLiteral("<<上一页")), 1, 2);
  buttons->addWidget(makeButton(frame, kNextButton, QStringLiteral("下一页>>")), 1, 3);

  // The channels, and under them the settings they share left of the
  // buttons, scroll where the window is too low for them; the buttons stay
  // in view under them.
  auto* content = new QWidget(frame);
  auto* blocks = new QVBoxLayout(content);
  blocks->setContentsMargins(0, 0, 0, 0);
  blocks->setSpacing(4);
  blocks->addLayout(channelBlock(content, model, 0, kLChannels));
  blocks->addLayout(channelBlock(content, model, kLChannels, kLChannels + 4));
  blocks->addLayout(channelBlock(content, model, kLChannels + 4, kChannels));
  auto* shared = new QHBoxLayout;
  shared->addLayout(sharedBlock(content, model), 1);
  shared->addSpacing(16 + buttons->sizeHint().width());
  blocks->addLayout(shared);
  blocks->addStretch(1);
  outer->addWidget(makeContentScroll(frame, content, Sideways::Widens), 1);
  outer->addLayout(buttons);

  QObject::connect(read, &QPushButton::clicked, frame, [&ctx, read] {
    if (ctx.transactions) ctx.transactions->runPageRead('D', read);
  });
  QObject::connect(write, &QPushButton::clicked, frame, [&ctx, write] { writeAnalogPage(ctx, write); });
}

bool writeAnalogPage(AppContext& ctx, QAbstractButton* button) {
  if (!ctx.transactions) return false;
  auto save = [&ctx] { ctx.store.saveFields(analogPageFields(), ctx.main); };
  return ctx.transactions->run(analogWriteOperation(ctx.main, save), button);
}

}  // namespace rtu::analog
