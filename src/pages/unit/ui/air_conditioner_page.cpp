// " 空调遥控 " (Frame18): teaching the unit's infrared repeater a command
// text and testing it; the texts that units send back. Nothing is stored.

#include "app/link/transaction_runner.h"
#include "app/kit/page_kit.h"
#include "pages/relay_commands/ui/relay_commands_ui.h"
#include "pages/relay_commands/ui/relay_table.h"
#include "pages/unit/air_conditioner.h"
#include "pages/unit/ui/page_parts.h"
#include "pages/unit/ui/unit_ui.h"
#include "pages/unit/unit_operations.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rtu::unit {
namespace {

namespace ac = air_conditioner;

const char kInstructions[] =
    "再按下面的“开始学习”按钮，空调红外转发器上的指示灯就会闪动，表示已进入学习空调红外遥控器模式。"
    "你只要把空调红外遥控器对准空调红外转发器，按一下空调开机键或关机键，学习就成功了。"
    "以后空调红外转发器只要收到以上指令内容的微信或短信，就能把已学的空调遥控器开机或关机按键发射出去，"
    "实现微信远程开关空调。";
const char kAlarmNote[] =
    "已创建的空调遥控指令，在64路开关量报警和13路模拟量报警时，都可设定为和报警事件同步执行控制空调的开关。";

QString u8(const char* text) { return QString::fromUtf8(text); }

// A neutral stand-in for a picture of the form: a grey panel with a framed
// box and, on the photograph, three grey bars where its text lines stand.
// Drawn whenever it is painted: a picture kept for it would hold more
// memory than the rest of the page.
class PlaceholderPicture : public QLabel {
 public:
  PlaceholderPicture(QWidget* parent, const QString& name, QSize size, int textLines)
      : QLabel(parent), textLines_(textLines) {
    setObjectName(name);
    setFixedSize(size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), QColor(236, 236, 236));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setBrush(QColor(210, 214, 220));
    painter.drawRoundedRect(QRectF(w * 0.25, h * 0.12, w * 0.5, h * 0.5), 6, 6);
    painter.setBrush(QColor(200, 200, 200));
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < textLines_; ++i)
      painter.drawRect(QRectF(w * 0.15, h * 0.7 + i * h * 0.08, w * (0.7 - 0.15 * i), h * 0.04));
  }

 private:
  int textLines_;
};

QLabel* placeholderPicture(QWidget* parent, const QString& name, QSize size, int textLines) {
  return new PlaceholderPicture(parent, name, size, textLines);
}

void learn(AppContext& ctx, QAbstractButton* button) {
  // The list gains the text as it stood at the click, on every path.
  const QString text = ctx.main.text(ac::kCommandText);
  if (!ctx.transactions->run(irLearnOperation(text), button) || ctx.exiting()) return;
  ctx.main.setText(ac::kLearnedList, ctx.main.text(ac::kLearnedList) + learnedListLine(text));
}

void controlTest(AppContext& ctx, QAbstractButton* button) {
  FieldModel& m = ctx.main;
  const QString text = m.text(ac::kCommandText);
  auto statusLines = [&m, text] {
    m.setText(ac::kStatusLine, controlTestStatusText(text));
    // The log keeps its last lines, as it does for unit texts.
    m.appendText(ac::kSendLog, controlTestLogEntry(text), relay::kUnitTextLines, relay::kSendLogChars);
  };
  ctx.transactions->run(controlTestOperation(text, statusLines), button);
}

// The creation area: heading, command text, instructions, note and the two
// operations, framed.
QFrame* creationArea(QWidget* parent, FieldModel& m) {
  QFrame* area = makeOutlinedBox(parent, QStringLiteral("CreationArea"), QColor(128, 128, 128));
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(14, 8, 14, 8);
  layout->setSpacing(6);

  QLabel* heading = makeCaption(area, QStringLiteral("创建空调遥控指令，并学习空调红外遥控器："), nullptr,
                                QStringLiteral("Label48(15)"));
  QFont font = heading->font();
  font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), font.family()});
  font.setPointSizeF(10.5);
  font.setBold(true);
  heading->setFont(font);
  layout->addWidget(heading);

  auto* command = new QHBoxLayout;
  QLineEdit* text = makeLineEdit(area, ac::kCommandText, &m);
  command->addWidget(
      makeCaption(area, QStringLiteral("输入要创建的空调遥控指令内容："), text, QStringLiteral("Label1(72)")));
  command->addWidget(text, 1);
  layout->addLayout(command);
  layout->addWidget(makeNote(area, QStringLiteral("Label1(74)"), u8(kInstructions)));
  layout->addWidget(makeNote(area, QStringLiteral("Label1(75)"), u8(kAlarmNote), true));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(makeButton(area, QStringLiteral("Command87"), QStringLiteral("控制测试")));
  buttons->addSpacing(40);
  buttons->addWidget(makeButton(area, QStringLiteral("Command6"), QStringLiteral("开始学习")));
  buttons->addStretch(1);
  layout->addLayout(buttons);
  return area;
}

}  // namespace

void buildAirConditionerPage(QWidget* frame, AppContext& ctx) {
  FieldModel& m = ctx.main;
  QVBoxLayout* content = pageLayout(frame);
  auto* g = new QGridLayout;
  g->setHorizontalSpacing(12);
  g->setVerticalSpacing(4);

  // Left: the learned commands.
  QPlainTextEdit* list = makeMultiLine(frame, ac::kLearnedList, &m);
  list->setMinimumSize(175, 480);
  list->setMaximumWidth(220);
  g->addWidget(makeCaption(frame, QStringLiteral("已创建的空调指令列表："), list, QStringLiteral("Label1(73)")), 0, 0);
  g->addWidget(list, 1, 0, 2, 1);

  // Top: the icon and the page's send-status line.
  auto* status = new QHBoxLayout;
  status->addWidget(placeholderPicture(frame, QStringLiteral("Image7(1)"), QSize(32, 32), 0));
  status->addWidget(relay::makeRelayStatusLine(frame, ac::kStatusLine, m), 1);
  g->addLayout(status, 0, 1, 1, 3);

  // Middle: the creation area and the send log, in a row as high as the
  // log or as the area's wrapped lines need.
  g->addWidget(creationArea(frame, m), 1, 1, 1, 2);
  QPlainTextEdit* log = makeMultiLine(frame, ac::kSendLog, &m);
  log->setFixedWidth(213);
  log->setMinimumHeight(200);
  g->addWidget(log, 1, 3);

  // Lower: the list's two buttons (which do nothing), the measurement
  // request (connected by the analogue page's code) and the photograph.
  auto* side = new QVBoxLayout;
  side->setSpacing(12);
  side->addStretch(1);
  side->addWidget(makeButton(frame, QStringLiteral("Command35"), QStringLiteral("<-- 读出已创建的空调指令")));
  side->addWidget(makeButton(frame, QStringLiteral("Command86"), QStringLiteral("<-- 删除已创建的空调指令")));
  side->addSpacing(30);
  side->addWidget(makeButton(frame, QStringLiteral("Command109"), QStringLiteral("A/D测量")));
  side->addStretch(2);
  g->addLayout(side, 2, 1);
  g->addWidget(placeholderPicture(frame, QStringLiteral("Image8"), QSize(495, 350), 3), 2, 2, 1, 2,
               Qt::AlignLeft | Qt::AlignTop);
  g->setColumnStretch(2, 1);
  g->setRowStretch(2, 1);
  content->addLayout(g, 1);

  onClick(frame, ctx, "Command6", [&ctx](QAbstractButton* b) { learn(ctx, b); });
  onClick(frame, ctx, "Command87", [&ctx](QAbstractButton* b) { controlTest(ctx, b); });
}

}  // namespace rtu::unit
