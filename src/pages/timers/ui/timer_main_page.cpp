#include "pages/timers/ui/timer_main_page.h"

#include "app/kit/content_scroll.h"
#include "app/kit/page_kit.h"
#include "app/shell/twips.h"
#include "pages/timers/timer_frame.h"
#include "pages/timers/timer_pages.h"
#include "pages/timers/ui/timer_actions.h"
#include "pages/timers/ui/timer_window.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace rtu::timers {
namespace {

// Image7(7): a small clock face, 480 by 480 twips, at the top of the page.
QLabel* makeClockPicture(QWidget* parent) {
  auto* picture = new QLabel(parent);
  picture->setObjectName(main_page::kPicture);
  const int side = twipsToPixelsX(480, parent);
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF face(1.5, 1.5, side - 3.0, side - 3.0);
  painter.setPen(QPen(QColor(0, 64, 160), 2));
  painter.setBrush(QColor(235, 242, 255));
  painter.drawEllipse(face);
  const QPointF centre = face.center();
  painter.setPen(QPen(QColor(0, 64, 160), 2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(centre, centre + QPointF(0, -side * 0.32));
  painter.drawLine(centre, centre + QPointF(side * 0.24, 0));
  painter.end();
  picture->setPixmap(pixmap);
  picture->setFixedSize(side, side);
  return picture;
}

// Label1(41), Text19(1) and Label4(1) in their grey rectangle.
QFrame* makeReportNumberBox(QWidget* parent, FieldModel& model) {
  QFrame* box = makeOutlinedBox(parent, QStringLiteral("ReportNumberBox"), QColor(0xa0, 0xa0, 0xa0));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->setSpacing(4);
  QLineEdit* number = makeValueBox(box, kReportNumberControl, &model, kPhoneNumberForms);
  number->setMinimumWidth(twipsToPixelsX(2625, parent));
  QLabel* caption = makeCaption(box, kReportNumberCaption, number, main_page::kReportNumberLabel);
  caption->setWordWrap(true);
  layout->addWidget(caption);
  layout->addWidget(number, 0, Qt::AlignLeft);
  layout->addWidget(makeCaption(box, main_page::kNumberNote, nullptr, main_page::kNumberNoteLabel));
  return box;
}

}  // namespace

void buildTimerMainPage(QWidget* frame, AppContext& ctx, const LocalClock& clock) {
  FieldModel& model = ctx.main;
  auto* outer = new QVBoxLayout(frame);
  outer->setContentsMargins(12, 8, 12, 10);
  outer->setSpacing(8);
  auto* body = new QHBoxLayout;
  body->setSpacing(14);
  outer->addLayout(body, 1);

  // The sixteen lists in frame order, then the measuring times; at the
  // bottom the report number in its rectangle beside the note on the time
  // format, which wraps in the width the rectangle leaves it. All of it
  // scrolls where the page is too small for it; the openers beside it and
  // the buttons under it stay in view.
  auto* content = new QWidget(frame);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // The lists share the height the report number and the note leave them.
  auto* lists = new QGridLayout;
  lists->setHorizontalSpacing(8);
  lists->setVerticalSpacing(5);
  lists->addWidget(makeClockPicture(content), 0, 0, Qt::AlignLeft);
  // Row k + 1: list k's caption and box; the measuring times last. The
  // widest caption and the last box measure the least room of the view.
  QLineEdit* box = nullptr;
  int captionWidth = 0;
  for (int k = 0; k <= kListsPerGroup; ++k) {
    const bool measuring = k == kListsPerGroup;
    box = makeLineEdit(content, measuring ? kMeasuringTimesControl : timeListControl(1, k), &model);
    box->setMinimumWidth(twipsToPixelsX(6000, frame));
    QLabel* caption = makeCaption(content, measuring ? kMeasuringTimesCaption : timeListCaption(1, k), box,
                                  measuring ? main_page::kMeasuringTimesLabel : main_page::timeListLabel(k));
    captionWidth = std::max(captionWidth, caption->sizeHint().width());
    lists->addWidget(caption, k + 1, 0);
    lists->addWidget(box, k + 1, 1);
  }
  lists->setColumnStretch(1, 1);
  column->addLayout(lists, 1);

  auto* notes = new QHBoxLayout;
  notes->setSpacing(14);
  notes->addWidget(makeReportNumberBox(content, model), 0, Qt::AlignTop);
  notes->addWidget(makeTimeNote(content, main_page::kTimeNoteLabel, main_page::kTimeNote), 1, Qt::AlignTop);
  column->addLayout(notes);

  // However narrow the window is made, the view shows a list's caption and
  // the first two times of its box, beside the scroll bar it then has.
  QScrollArea* scroll = makeContentScroll(frame, content, Sideways::Widens);
  scroll->setMinimumWidth(captionWidth + lists->horizontalSpacing() + box->minimumSizeHint().width() +
                          box->fontMetrics().horizontalAdvance(QStringLiteral("D08:00,09:00,")) +
                          scroll->verticalScrollBar()->sizeHint().width());
  body->addWidget(scroll, 1);

  // Beside it, at the right edge, as wide as they are: the openers of
  // Form11 .. Form17; the main window connects them to the group-window
  // registry.
  QVBoxLayout* openers = makeGroupOpeners(frame, GroupFamily::RelayTimers, 12);
  openers->insertSpacing(0, twipsToPixelsY(480, frame));
  for (int i = 0; i < openers->count(); ++i)
    if (QWidget* opener = openers->itemAt(i)->widget()) opener->setMinimumSize(twipsToPixels(QSize(2175, 495), frame));
  body->addLayout(openers);

  // Under all of it, at the right: the page's buttons, then the navigation.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  QPushButton* clockButton = makeButton(frame, main_page::kClockButton, main_page::kClockCaption);
  QPushButton* read = makeButton(frame, main_page::kReadButton, kReadButtonCaption);
  QPushButton* write = makeButton(frame, main_page::kWriteButton, main_page::kWriteCaption);
  for (QPushButton* button : {clockButton, read, write}) buttons->addWidget(button);
  buttons->addSpacing(14);
  buttons->addWidget(makeButton(frame, main_page::kPreviousButton, QStringLiteral("<<上一页")));
  buttons->addWidget(makeButton(frame, main_page::kNextButton, QStringLiteral("下一页>>")));
  outer->addLayout(buttons);

  QObject::connect(write, &QPushButton::clicked, frame, [&ctx, write] { writeTimerPage(ctx, 1, ctx.main, write); });
  QObject::connect(read, &QPushButton::clicked, frame, [&ctx, read] { readTimerPage(ctx, 1, read); });
  QObject::connect(clockButton, &QPushButton::clicked, frame,
                   [&ctx, clock, clockButton] { setUnitClock(ctx, clock, clockButton); });
}

}  // namespace rtu::timers
