/*
 * Builds the main window's alarm page for inputs of group 1 and plugs the alarm contents into the
 * program. buildAlarmMainPage makes one input cell per entry of alarmMainPage().inputs, all bound
 * to ctx.main, then a last cell for the switch-input use and the remote-control buttons. It puts
 * them in a scrolling grid beside the window openers, with the read, write and paging buttons
 * under them. Every pairing button on the page goes through one PairingClick that sends
 * sendSensorPairing for group 1. registerAlarmPages hands ctx the page builder, the content-window
 * design and the reply hook that resolves windows of that family.
 */
#include "pages/alarm/ui/alarm_ui.h"

#include "app/shell/app_context.h"
#include "app/kit/content_scroll.h"
#include "app/kit/page_kit.h"
#include "pages/alarm/alarm_codes.h"
#include "pages/alarm/alarm_pages.h"
#include "pages/alarm/alarm_record.h"
#include "pages/alarm/alarm_reply.h"
#include "pages/alarm/ui/alarm_actions.h"
#include "pages/alarm/ui/alarm_cells.h"
#include "pages/alarm/ui/alarm_content_window.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace rtu::alarm {
namespace {

// All six labels at -1, so the main page's cells give no Label1 item name to any of their labels.
constexpr std::array<int, 6> kUnnamedLabels = {-1, -1, -1, -1, -1, -1};

// The last cell of the page: the use of the unit's built-in switch inputs
// (Frame9(4)) and the two remote-control buttons.
QWidget* inputUseCell(QWidget* parent, FieldModel& model, const PairingClick& onPair) {
  const AlarmMainPage& page = alarmMainPage();
  auto* cell = new QWidget(parent);
  auto* layout = new QVBoxLayout(cell);
  layout->setContentsMargins(8, 3, 8, 3);
  layout->setSpacing(6);

  auto* frame = new QGroupBox(cell);
  frame->setObjectName(page.inputUseFrame);
  auto* options = new QVBoxLayout(frame);
  QRadioButton* sensors = nullptr;
  QRadioButton* buttons = nullptr;
  // makeOptionPair sets sensors and buttons, which start null, so they can only be added to the
  // frame's layout after this call.
  makeOptionPair(sensors, buttons, frame, inputUseSensorsControl(), inputUseSensorsCaption(), inputUseButtonsControl(),
                 inputUseButtonsCaption(), &model);
  options->addWidget(sensors);
  options->addWidget(buttons);
  layout->addWidget(frame);

  auto* remote = new QHBoxLayout;
  for (const PairingButton& buttonSpec : page.remoteControlButtons) {
    QPushButton* button = makeButton(cell, buttonSpec.control, buttonSpec.caption);
    // onPair and buttonSpec are copied into the lambda because the caller's PairingClick and the
    // loop's reference are gone once the page is built; the button is the connection's context, so
    // the connection ends with it.
    QObject::connect(button, &QPushButton::clicked, button, [onPair, buttonSpec, button] { onPair(buttonSpec, button); });
    remote->addWidget(button);
  }
  remote->addStretch(1);
  layout->addLayout(remote);
  layout->addStretch(1);
  return cell;
}

}  // namespace

void buildAlarmMainPage(QWidget* frame, AppContext& ctx) {
  const AlarmMainPage& page = alarmMainPage();
  FieldModel& model = ctx.main;
  // ctx is held by reference, so the context must outlive the page; 1 is the group every main-page
  // pairing is sent for.
  const PairingClick pairing = [&ctx](const PairingButton& b, QAbstractButton* w) { sendSensorPairing(ctx, 1, b.code, w); };

  std::vector<QWidget*> cells;
  for (const AlarmMainPageInput& in : page.inputs)
    cells.push_back(makeInputCell(frame, model, 1, in.input - 1, kUnnamedLabels, in.pair, in.remove, pairing));
  cells.push_back(inputUseCell(frame, model, pairing));

  auto* outer = new QVBoxLayout(frame);
  outer->setContentsMargins(8, 4, 8, 4);
  // The cells scroll where the page is too low for them; the openers beside
  // them and the buttons under them stay in view.
  auto* body = new QHBoxLayout;
  // Stretch 1 gives the scroll area all spare width, so the openers' column keeps its natural
  // width; false leaves the grid's lines unnamed.
  body->addWidget(makeContentScroll(frame, makeCellGrid(frame, cells, false), Sideways::Widens), 1);
  body->addSpacing(12);
  auto* openers = new QVBoxLayout;
  openers->setSpacing(6);
  // No signal of an opener is connected here.
  for (const GroupWindowOpener& opener : page.openers) openers->addWidget(makeButton(frame, opener.control, opener.caption));
  openers->addStretch(1);
  body->addLayout(openers);
  outer->addLayout(body, 1);

  auto* bottom = new QHBoxLayout;
  QPushButton* read = makeButton(frame, page.readButton, alarmWindowDesign().readCaption);
  QPushButton* write = makeButton(frame, page.writeButton, alarmWindowDesign().writeCaption);
  bottom->addWidget(read);
  bottom->addWidget(write);
  bottom->addStretch(1);
  // The paging buttons are made here but connected nowhere in this function.
  bottom->addWidget(makeButton(frame, QStringLiteral("Command27"), QStringLiteral("<<上一页")));
  bottom->addWidget(makeButton(frame, QStringLiteral("Command28"), QStringLiteral("下一页>>")));
  outer->addLayout(bottom);

  // frame is the context of both connections, so they end when the page is destroyed.
  QObject::connect(read, &QPushButton::clicked, frame, [&ctx, read] { readAlarmPage(ctx, 1, read); });
  QObject::connect(write, &QPushButton::clicked, frame, [&ctx, write] { writeAlarmPage(ctx, 1, ctx.main, write); });
}

void registerAlarmPages(AppContext& ctx) {
  ctx.registerPage(alarmMainPage().container, buildAlarmMainPage);
  ctx.groups.setDesign(std::make_shared<AlarmContentDesign>());
  ctx.dispatcher.setReplyHook(kAlarmContentReplyKind,
                              alarmContentReplyHook(ctx.groups.resolver(GroupFamily::AlarmContents)));
}

}  // namespace rtu::alarm
