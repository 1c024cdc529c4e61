#include "app/form1/default_pages.h"

#include "app/shell/lamp.h"
#include "app/shell/page_kit.h"
#include "store/main_window_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rtu {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

FieldKind kindOf(const QString& control) {
  static const QHash<QString, FieldKind> kinds = [] {
    QHash<QString, FieldKind> map;
    for (const FieldSpec& fieldSpec : mainWindowFields()) map.insert(fieldSpec.control, fieldSpec.kind);
    return map;
  }();
  return kinds.value(control, FieldKind::Text);
}

struct ButtonSpec {
  const char* name;
  const char* caption;
};

// A page under construction: a grid area with the group-window openers to
// its right, and a row of buttons at the bottom.
class Page {
 public:
  Page(QWidget* frame, AppContext& ctx) : frame_(frame), ctx_(ctx) {
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(12, 10, 12, 10);
    body_ = new QHBoxLayout;
    content_ = new QVBoxLayout;
    content_->setSpacing(10);
    body_->addLayout(content_, 1);
    outer->addLayout(body_, 1);
    bottom_ = new QHBoxLayout;
    outer->addLayout(bottom_);
  }

  QWidget* frame() const { return frame_; }
  FieldModel* model() const { return &ctx_.main; }

  // A new grid section of the page.
  QGridLayout* grid() {
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    content_->addLayout(g);
    return g;
  }

  void addWidget(QWidget* widget) { content_->addWidget(widget); }

  // The input of a main-window field, of the kind its stored field has.
  QWidget* field(const QString& control) {
    switch (kindOf(control)) {
      case FieldKind::MultiText: {
        QPlainTextEdit* edit = makeMultiLine(frame_, control, model());
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 2 + 14);
        edit->setMinimumWidth(160);
        return edit;
      }
      case FieldKind::Combo:
        return makeComboBox(frame_, control, mainWindowComboItems(control), model());
      default:
        return makeLineEdit(frame_, control, model());
    }
  }

  // caption | input at (row, column pair).
  QWidget* row(QGridLayout* g, int row, int pair, const QString& caption, const QString& control) {
    QWidget* input = field(control);
    g->addWidget(makeCaption(frame_, caption, input), row, 2 * pair, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(input, row, 2 * pair + 1);
    return input;
  }

  QWidget* row(QGridLayout* g, int r, const QString& caption, const QString& control) { return row(g, r, 0, caption, control); }

  void optionPair(QGridLayout* g, int row, int column, const QString& first, const QString& firstCaption,
                  const QString& second, const QString& secondCaption, int span = 2) {
    QRadioButton* a = nullptr;
    QRadioButton* b = nullptr;
    makeOptionPair(a, b, frame_, first, firstCaption, second, secondCaption, model());
    auto* box = new QVBoxLayout;
    box->setSpacing(2);
    box->addWidget(a);
    box->addWidget(b);
    g->addLayout(box, row, column, 1, span);
  }

  QLabel* note(const QString& text, bool red = false) {
    auto* label = makeCaption(frame_, text);
    label->setWordWrap(true);
    if (red) label->setStyleSheet(QStringLiteral("color: #c00000;"));
    return label;
  }

  QLabel* statusLine(const QString& name) {
    QLabel* label = makeStatusLabel(frame_, name, model());
    label->setStyleSheet(QStringLiteral("color: #0000c0; font-weight: bold;"));
    label->setMinimumHeight(label->fontMetrics().lineSpacing() + 6);
    return label;
  }

  // The seven openers of a family, in a column right of the page, or in a
  // row under its fields on a wide page.
  void openers(GroupFamily family, Qt::Orientation orientation = Qt::Vertical) {
    auto* line = new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    line->setSpacing(6);
    for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g)
      line->addWidget(makeButton(frame_, groupOpenerName(family, g), groupWindowCaption(family, g)));
    line->addStretch(1);
    if (orientation == Qt::Vertical) {
      body_->addSpacing(12);
      body_->addLayout(line);
    } else {
      content_->addLayout(line);
    }
  }

  // The bottom row: the page's own buttons on the left, navigation on the right.
  void buttons(std::initializer_list<ButtonSpec> own, std::initializer_list<ButtonSpec> navigation) {
    for (const ButtonSpec& b : own) bottom_->addWidget(makeButton(frame_, QLatin1String(b.name), u8(b.caption)));
    bottom_->addStretch(1);
    for (const ButtonSpec& b : navigation) bottom_->addWidget(makeButton(frame_, QLatin1String(b.name), u8(b.caption)));
  }

  void stretch() { content_->addStretch(1); }

 private:
  QWidget* frame_;
  AppContext& ctx_;
  QHBoxLayout* body_;
  QVBoxLayout* content_;
  QHBoxLayout* bottom_;
};

constexpr ButtonSpec kPrevious(const char* name) { return {name, "<<上一页"}; }
constexpr ButtonSpec kNext(const char* name) { return {name, "下一页>>"}; }
constexpr ButtonSpec kRead(const char* name) { return {name, "读出本页设置"}; }

// " 网络连接 ": the unit ID, the tool's own ID, the link and the version.
void connectionPage(QWidget* frame, AppContext& ctx) {
  Page p(frame, ctx);
  QGridLayout* g = p.grid();
  FieldModel* m = p.model();

  auto* unitId = makeComboBox(frame, QStringLiteral("Combo1"), {}, m);
  unitId->setMinimumWidth(260);
  g->addWidget(makeCaption(frame, u8("设备ID号码："), unitId), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
  g->addWidget(unitId, 0, 1);
  g->addWidget(makeButton(frame, QStringLiteral("Command106"), u8("删除列表中所有ID")), 0, 2);

  auto* softwareId = makeLineEdit(frame, QStringLiteral("Text19(20)"), m);
  g->addWidget(makeCaption(frame, u8("设置软件的网络身份ID号："), softwareId), 1, 0, Qt::AlignRight | Qt::AlignVCenter);
  g->addWidget(softwareId, 1, 1);

  auto* link = new QHBoxLayout;
  auto* lamp = new LampWidget(QStringLiteral("Shape1(0)"), QStringLiteral("Line20"), frame);
  bind(lamp, *m);
  link->addWidget(lamp);
  link->addWidget(makeStatusLabel(frame, QStringLiteral("Label1(161)"), m), 1);
  g->addLayout(link, 2, 1);
  auto* connect = makeButton(frame, QStringLiteral("Command40"), u8("连接网络"));
  bind(connect, *m);
  g->addWidget(connect, 2, 2);

  g->addWidget(makeButton(frame, QStringLiteral("Command1"), u8("读出设备版本号和日期")), 3, 1, Qt::AlignLeft);
  auto* hint = p.note(u8("能读出主机的软件版本号和日期表明网络连接正确，如果读不出或出现错误提示框，说明主机或设置软件网络连接有问题"));
  hint->setObjectName(QStringLiteral("Label48(0)"));
  g->addWidget(hint, 4, 1, 1, 2);
  auto* dot = makeCaption(frame, u8("。"), nullptr, QStringLiteral("Label3"));
  dot->setStyleSheet(QStringLiteral("color: red;"));
  g->addWidget(dot, 4, 0, Qt::AlignRight | Qt::AlignTop);

  p.row(g, 5, u8("设备型号："), QStringLiteral("Text1(0)"));
  p.row(g, 6, u8("设备软件版本号和日期："), QStringLiteral("Text2(0)"));
  g->setColumnMinimumWidth(1, 320);
  g->setColumnStretch(3, 1);
  p.stretch();

  p.buttons({{"Command108", "A/D测量"}, {"Command32", "恢复出厂设置参数"}}, {kPrevious("Command12"), kNext("Command11")});
}

// " 遥控设置 ": the command texts and interlock sets of relays 1 to 8.
void relayCommandPage(QWidget* frame, AppContext& ctx) {
  Page p(frame, ctx);
  p.addWidget(p.statusLine(QStringLiteral("Label1(79)")));
  QGridLayout* g = p.grid();
  p.row(g, 0, u8("打开所有继电器："), QStringLiteral("Text3"));
  p.row(g, 0, 1, u8("关闭所有继电器："), QStringLiteral("Text4"));
  g->addWidget(makeCaption(frame, u8("短信或微信遥控指令")), 1, 1);
  g->addWidget(makeCaption(frame, u8("短信或微信遥控指令")), 1, 3);
  g->addWidget(makeCaption(frame, u8("互锁集合")), 1, 4);
  for (int n = 1; n <= 8; ++n) {
    const int r = n + 1;
    p.row(g, r, u8("打开第%1路继电器：").arg(n), indexed(QStringLiteral("Text%1").arg(2 * n + 3), 0));
    p.row(g, r, 1, u8("关闭第%1路继电器：").arg(n), indexed(QStringLiteral("Text%1").arg(2 * n + 4), 0));
    g->addWidget(p.field(indexed(QStringLiteral("Combo2"), n + 4)), r, 4);
  }
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);

  QGridLayout* options = p.grid();
  p.optionPair(options, 0, 0, QStringLiteral("Option9(1)"), u8("所有手机号码或ID号码都能遥控本机的继电器、空调、拍照。"),
               QStringLiteral("Option10(1)"),
               u8("只允许“报警号码设置”中的第1组---第5组报警手机号码或ID号码才能控制。"), 1);
  options->addWidget(makeCheckBox(frame, QStringLiteral("Check1(0)"),
                                  u8("当控制64路继电器时，发射433M无线信号，就可以增配64个无线86型插座。"), p.model()),
                     1, 0);
  p.stretch();
  p.openers(GroupFamily::RelayCommands);

  p.buttons({kRead("Command39"), {"Command2", "立即写入本页设置"}, {"Command107", "A/D测量"}},
            {kPrevious("Command17"), kNext("Command18")});
}

// "报警内容设置": the alarm settings of inputs 1 to 8.
void alarmContentPage(QWidget* frame, AppContext& ctx) {
  Page p(frame, ctx);
  QGridLayout* g = p.grid();
  const char* const headings[] = {"报警传感器在…时为设防", "报警向…发送", "报警信息", "报警方式：",
                                  "报警时，需要控制的电器：", "主机内开关量报警触发方式："};
  for (int c = 0; c < 6; ++c) g->addWidget(makeCaption(frame, u8(headings[c])), 0, c + 1);
  const int edge[8] = {8, 9, 0, 1, 2, 3, 4, 5};
  for (int k = 0; k < 8; ++k) {
    const int r = k + 1;
    QWidget* arming = p.field(indexed(QStringLiteral("Combo5"), k));
    g->addWidget(makeCaption(frame, QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0')) + u8("路报警传感器在"), arming),
                 r, 0, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(arming, r, 1);
    g->addWidget(p.field(indexed(QStringLiteral("Combo6"), k)), r, 2);
    g->addWidget(p.field(indexed(QStringLiteral("Text21"), k)), r, 3);
    g->addWidget(p.field(indexed(QStringLiteral("Combo13"), k)), r, 4);
    g->addWidget(p.field(indexed(QStringLiteral("Text21"), k + 8)), r, 5);
    g->addWidget(p.field(indexed(QStringLiteral("Combo4"), edge[k])), r, 6);
  }
  g->setColumnStretch(3, 2);
  g->setColumnStretch(5, 1);
  QGridLayout* options = p.grid();
  p.optionPair(options, 0, 0, QStringLiteral("Option9(4)"),
               u8("主机里自带的开关量输入口接有线报警传感器，用于安防报警。"), QStringLiteral("Option10(4)"),
               u8("主机里自带的开关量输入口接按钮，用于现场控制继电器开关。"), 1);
  p.openers(GroupFamily::AlarmContents, Qt::Horizontal);
  p.stretch();

  p.buttons({kRead("Command34"), {"Command7", "写入本页设置"}}, {kPrevious("Command27"), kNext("Command28")});
}

// "A/D转换（分散板）": no stored field; only its navigation.
void distributedAnalogPage(QWidget* frame, AppContext& ctx) {
  Page p(frame, ctx);
  p.stretch();
  p.buttons({}, {kPrevious("Command25"), kNext("Command26")});
}

}  // namespace

PageBuilder defaultPageBuilder(const QString& frameName) {
  static const QHash<QString, PageBuilder> builders = {
      {QStringLiteral("Frame1"), connectionPage},
      {QStringLiteral("Frame2"), relayCommandPage},
      {QStringLiteral("Frame17"), alarmContentPage},
      {QStringLiteral("Frame8"), distributedAnalogPage},
  };
  return builders.value(frameName);
}

const std::vector<OptionPair>& mainWindowOptionPairs() {
  static const std::vector<OptionPair> pairs = [] {
    std::vector<OptionPair> list;
    for (int i = 0; i <= 4; ++i) list.push_back({indexed(QStringLiteral("Option9"), i), indexed(QStringLiteral("Option10"), i)});
    for (int n = 11; n <= 23; n += 2) list.push_back({QStringLiteral("Option%1").arg(n), QStringLiteral("Option%1").arg(n + 1)});
    return list;
  }();
  return pairs;
}

QStringList mainWindowComboItems(const QString& control) {
  const int open = control.indexOf(QLatin1Char('('));
  const QString base = open < 0 ? control : control.left(open);
  const int index = open < 0 ? -1 : control.mid(open + 1, control.size() - open - 2).toInt();
  if (base == QLatin1String("Combo2")) {
    if (index < 5 || index > 12) return {};
    QStringList groups{u8("无")};
    for (int i = 1; i <= 39; ++i) groups << QString::number(i) + u8("组");
    return groups;
  }
  if (base == QLatin1String("Combo5"))
    return {u8("关闭第八路继电器J8"), u8("24小时全天设防"), u8("关闭第七路继电器J7"),
            u8("关闭第六路继电器J6"), u8("关闭第五路继电器J5"), u8("关闭第四路继电器J4"),
            u8("关闭第三路继电器J3"), u8("关闭第二路继电器J2"), u8("关闭第一路继电器J1")};
  if (base == QLatin1String("Combo6")) {
    QStringList groups;
    for (int i = 1; i <= 5; ++i) groups << u8("第%1组报警号码").arg(i);
    return groups;
  }
  if (base == QLatin1String("Combo13"))
    return {u8("短信 + 彩信 + 电话"), u8("只发短信"),    u8("只发彩信"),    u8("只拨打电话"),
            u8("短信 + 彩信"),        u8("短信 + 电话"), u8("彩信 + 电话"), u8("只控制，不报警")};
  if (base == QLatin1String("Combo4")) return {u8("下降沿"), u8("上升沿")};
  return {};
}

}  // namespace rtu
