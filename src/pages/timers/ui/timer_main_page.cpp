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
#include <QVBoxLayout>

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
  QLineEdit* number = makeLineEdit(box, kReportNumberControl, &model);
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
  auto* outer = new QHBoxLayout(frame);
  outer->setContentsMargins(12, 8, 12, 10);
  outer->setSpacing(14);

  // The sixteen lists in frame order, then the measuring times; at the
  // bottom the report number in its rectangle beside the note on the time
  // format, which wraps in the width the rectangle leaves it. All of it
  // scrolls where the page is too small for it; the openers and the buttons
  // beside it stay in view.
  QVBoxLayout* content = addPageContent(outer, frame, 8);
  // The lists share the height the report number and the note leave them.
  auto* listsBlock = new QWidget(frame);
  auto* lists = new QGridLayout(listsBlock);
  lists->setContentsMargins(0, 0, 0, 0);
  lists->setHorizontalSpacing(8);
  lists->setVerticalSpacing(5);
  lists->addWidget(makeClockPicture(frame), 0, 0, Qt::AlignLeft);
  for (int k = 0; k < kListsPerGroup; ++k) {
    QLineEdit* box = makeLineEdit(frame, timeListControl(1, k), &model);
    box->setMinimumWidth(twipsToPixelsX(6000, frame));
    lists->addWidget(makeCaption(frame, timeListCaption(1, k), box, main_page::timeListLabel(k)), k + 1, 0);
    lists->addWidget(box, k + 1, 1);
  }
  QLineEdit* measuring = makeLineEdit(frame, kMeasuringTimesControl, &model);
  lists->addWidget(makeCaption(frame, kMeasuringTimesCaption, measuring, main_page::kMeasuringTimesLabel),
                   kListsPerGroup + 1, 0);
  lists->addWidget(measuring, kListsPerGroup + 1, 1);
  lists->setColumnStretch(1, 1);
  content->addWidget(listsBlock, 1);

  auto* notes = new QHBoxLayout;
  notes->setSpacing(14);
  notes->addWidget(makeReportNumberBox(frame, model), 0, Qt::AlignTop);
  notes->addWidget(makeTimeNote(frame, main_page::kTimeNoteLabel, main_page::kTimeNote), 1, Qt::AlignTop);
  content->addLayout(notes);

  // Beside it, at the right edge: the openers of Form11 .. Form17 at the
  // top (the main window connects them to the group-window registry), the
  // page's buttons at the bottom.
  auto* side = new QVBoxLayout;
  QVBoxLayout* openers = makeGroupOpeners(frame, GroupFamily::RelayTimers, 12);
  openers->insertSpacing(0, twipsToPixelsY(480, frame));
  for (int i = 0; i < openers->count(); ++i) {
    if (QWidget* opener = openers->itemAt(i)->widget()) {
      opener->setMinimumSize(twipsToPixels(QSize(2175, 495), frame));
      openers->setAlignment(opener, Qt::AlignRight);
    }
  }
  side->addLayout(openers, 1);

  auto* buttons = new QGridLayout;
  buttons->setHorizontalSpacing(8);
  buttons->setVerticalSpacing(10);
  QPushButton* clockButton = makeButton(frame, main_page::kClockButton, main_page::kClockCaption);
  QPushButton* read = makeButton(frame, main_page::kReadButton, kReadButtonCaption);
  QPushButton* write = makeButton(frame, main_page::kWriteButton, main_page::kWriteCaption);
  buttons->addWidget(clockButton, 0, 0);
  buttons->addWidget(read, 0, 1);
  buttons->addWidget(write, 0, 2);
  auto* navigation = new QHBoxLayout;
  navigation->setSpacing(buttons->horizontalSpacing());
  navigation->addWidget(makeButton(frame, main_page::kPreviousButton, QStringLiteral("<<上一页")));
  navigation->addWidget(makeButton(frame, main_page::kNextButton, QStringLiteral("下一页>>")));
  buttons->addLayout(navigation, 1, 0, 1, 2, Qt::AlignRight);
  side->addLayout(buttons);
  outer->addLayout(side);

  QObject::connect(write, &QPushButton::clicked, frame, [&ctx, write] { writeTimerPage(ctx, 1, ctx.main, write); });
  QObject::connect(read, &QPushButton::clicked, frame, [&ctx, read] { readTimerPage(ctx, 1, read); });
  QObject::connect(clockButton, &QPushButton::clicked, frame,
                   [&ctx, clock, clockButton] { setUnitClock(ctx, clock, clockButton); });
}

}  // namespace rtu::timers
