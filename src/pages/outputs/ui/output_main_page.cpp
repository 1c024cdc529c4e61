#include "pages/outputs/ui/output_main_page.h"

#include "app/shell/app_context.h"
#include "app/kit/content_scroll.h"
#include "app/kit/page_kit.h"
#include "pages/outputs/output_pages.h"
#include "pages/outputs/output_record.h"
#include "pages/outputs/ui/output_actions.h"
#include "pages/outputs/ui/output_widgets.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rtu::outputs {

void buildRelayOutputPage(QWidget* frame, AppContext& ctx) {
  FieldModel& model = ctx.main;
  auto* outer = new QVBoxLayout(frame);
  outer->setContentsMargins(12, 6, 12, 6);
  outer->setSpacing(6);

  // The relays and the serial-output switches scroll where the page is too
  // low for them; the openers beside them and the buttons under them stay
  // in view.
  auto* content = new QWidget(frame);
  auto* switches = new QHBoxLayout(content);
  switches->setContentsMargins(0, 0, 0, 0);
  switches->setSpacing(16);

  // Relays 1..8, one under the other: the label, then the relay's frame.
  auto* relays = new QGridLayout;
  relays->setHorizontalSpacing(8);
  relays->setVerticalSpacing(4);
  for (int k = 0; k < kRelaysPerGroup; ++k)
    addRelayOutputRow(relays, k, 0, content, model, relayOutputControls(1, k), main_page::relayLabel(k),
                      relayLabelText(k + 1), main_page::relayFrame(k), main_page::secondsLabel(k));
  relays->setRowStretch(kRelaysPerGroup, 1);
  switches->addLayout(relays);

  // The serial-output switches right of the frames.
  auto* serial = new QVBoxLayout;
  serial->setSpacing(10);
  QLabel* heading = makeCaption(content, main_page::kFlagsHeading, nullptr, main_page::kFlagsHeadingLabel);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  serial->addWidget(heading);
  for (int i = 0; i < kSerialFlagCount; ++i) {
    QWidget* row = makeWrappedCheckBox(content, serialOutputFlagControl(i), main_page::serialOutputFlagCaption(i), model);
    row->setMinimumWidth(row->fontMetrics().horizontalAdvance(QString(22, QChar(u'字'))));
    serial->addWidget(row);
  }
  serial->addStretch(1);
  switches->addLayout(serial, 1);

  auto* body = new QHBoxLayout;
  body->setSpacing(16);
  body->addWidget(makeContentScroll(frame, content, Sideways::Widens), 1);
  // The openers of Form18 .. Form24; the main window connects them to the
  // group-window registry.
  body->addLayout(makeGroupOpeners(frame, GroupFamily::RelayOutputs, 8));
  outer->addLayout(body, 1);

  // Under all of it: read and write, and under those the navigation.
  auto* operations = new QHBoxLayout;
  QPushButton* read = makeButton(frame, main_page::kReadButton, kReadCaption);
  QPushButton* write = makeButton(frame, main_page::kWriteButton, main_page::kWriteCaption);
  operations->addWidget(read);
  operations->addWidget(write);
  operations->addStretch(1);
  outer->addLayout(operations);
  auto* navigation = new QHBoxLayout;
  navigation->addWidget(makeButton(frame, QStringLiteral("Command21"), QStringLiteral("<<上一页")));
  navigation->addWidget(makeButton(frame, QStringLiteral("Command22"), QStringLiteral("下一页>>")));
  navigation->addStretch(1);
  outer->addLayout(navigation);

  QObject::connect(read, &QPushButton::clicked, frame, [&ctx, read] { readOutputPage(ctx, 1, read); });
  QObject::connect(write, &QPushButton::clicked, frame, [&ctx, write] { writeOutputPage(ctx, 1, ctx.main, write); });
}

}  // namespace rtu::outputs
