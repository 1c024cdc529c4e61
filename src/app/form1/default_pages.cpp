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

// " 上网设置 ": the unit's network settings and the server the tool logs in to.
void networkSettingsPage(QWidget* frame, AppContext& ctx) {
  Page p(frame, ctx);
  QGridLayout* g = p.grid();
  int r = 0;
  p.row(g, r, u8("主机ID号码："), QStringLiteral("Text19(3)"));
  p.row(g, r++, 1, u8("主机群号："), QStringLiteral("Text19(12)"));
  g->addWidget(p.note(u8("（群号必须由99开头）")), r++, 3);

  QRadioButton* byAddress = nullptr;
  QRadioButton* byName = nullptr;
  makeOptionPair(byName, byAddress, frame, QStringLiteral("Option9(2)"), u8("以中心服务器的域名登陆："),
                 QStringLiteral("Option10(2)"), u8("以中心服务器的IP地址登陆："), p.model());
  auto* octets = new QHBoxLayout;
  for (int i = 4; i <= 7; ++i) {
    if (i > 4) octets->addWidget(makeCaption(frame, QStringLiteral(".")));
    auto* octet = makeLineEdit(frame, indexed(QStringLiteral("Text19"), i), p.model());
    octet->setMaximumWidth(60);
    octets->addWidget(octet);
  }
  octets->addStretch(1);
  g->addWidget(byAddress, r, 0);
  g->addLayout(octets, r++, 1, 1, 3);
  g->addWidget(byName, r, 0);
  g->addWidget(p.field(QStringLiteral("Text19(8)")), r++, 1, 1, 3);

  p.row(g, r, u8("中心服务器的通讯端口号："), QStringLiteral("Text19(9)"));
  p.row(g, r++, 1, u8("维持GPRS实时在线的心跳时间："), QStringLiteral("Combo2(1)"));
  auto* protocol = makeComboBox(frame, QStringLiteral("Combo2(2)"), {u8("TCP协议")}, nullptr);
  protocol->setEditText(u8("TCP协议"));
  bind(protocol, *p.model());
  protocol->setEnabled(false);
  g->addWidget(makeCaption(frame, u8("网络通讯协议："), protocol), r, 0, Qt::AlignRight | Qt::AlignVCenter);
  g->addWidget(protocol, r, 1);
  p.row(g, r++, 1, u8("GSM接入点APN："), QStringLiteral("Text19(10)"));
  p.row(g, r, u8("GSM用户名："), QStringLiteral("Text19(15)"));
  p.row(g, r++, 1, u8("GSM密码："), QStringLiteral("Text19(16)"));

  p.optionPair(g, r++, 0, QStringLiteral("Option9(3)"), u8("所有网络身份ID号都能遥控本设备的继电器、空调、拍照。"),
               QStringLiteral("Option10(3)"), u8("只允许第1组---第5组报警栏中的网络身份ID号才能控制。"), 4);

  p.row(g, r++, u8("串口发送GPRS透明数据时，默认的   接收数据设备的网络身份ID号："), QStringLiteral("Text19(11)"));
  g->addWidget(p.note(u8("此栏输入ID号码前必须加“000”"), true), r - 1, 2, 1, 2);
  p.row(g, r, u8("串口数传的波特率："), QStringLiteral("Combo2(3)"));
  p.row(g, r++, 1, u8("校验位："), QStringLiteral("Combo2(4)"));
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  p.stretch();

  p.buttons({kRead("Command37"), {"Command10", "立即写入本页设置"}}, {kPrevious("Command14"), kNext("Command15")});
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

// " 定时设置 ": the switching times of relays 1 to 8.
void relayTimerPage(QWidget* frame, AppContext& ctx) {
  Page p(frame, ctx);
  QGridLayout* g = p.grid();
  for (int n = 1; n <= 8; ++n) {
    const QString on = n < 8 ? indexed(QStringLiteral("Text%1").arg(2 * n + 3), 1) : QStringLiteral("Text19(2)");
    const QString off = indexed(QStringLiteral("Text%1").arg(2 * n + 4), 1);
    p.row(g, 2 * n - 2, u8("第%1路继电器定时打开的时间：").arg(n), on);
    p.row(g, 2 * n - 1, u8("第%1路继电器定时关闭的时间：").arg(n), off);
  }
  p.row(g, 16, u8("定时测量13路A/D转换模拟量："), QStringLiteral("Text20(2)"));
  g->setColumnStretch(1, 1);
  auto* report = p.grid();
  QWidget* number = p.field(QStringLiteral("Text19(1)"));
  report->addWidget(makeCaption(frame, u8("当继电器执行定时控制时，向以下手机号码或软件ID号码发送报告信息："), number), 0, 0);
  report->addWidget(number, 1, 0);
  p.stretch();
  p.openers(GroupFamily::RelayTimers);

  p.buttons({kRead("Command38"), {"Command3", "立即写入本页设置"}, {"Command5", "校准本机时钟"}},
            {kPrevious("Command19"), kNext("Command20")});
}

// " 空调遥控 ": air-conditioner commands; nothing on it is stored.
void airConditionerPage(QWidget* frame, AppContext& ctx) {
  Page p(frame, ctx);
  p.addWidget(p.statusLine(QStringLiteral("Label1(80)")));
  QGridLayout* g = p.grid();
  auto* list = makeMultiLine(frame, QStringLiteral("Text21(17)"), p.model());
  list->setFixedWidth(260);
  g->addWidget(makeCaption(frame, u8("已创建的空调指令列表："), list), 0, 0);
  g->addWidget(list, 1, 0, 3, 1);
  QWidget* command = p.field(QStringLiteral("Text21(16)"));
  g->addWidget(makeCaption(frame, u8("输入要创建的空调遥控指令内容："), command), 1, 1, Qt::AlignRight | Qt::AlignVCenter);
  g->addWidget(command, 1, 2);
  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  actions->addWidget(makeButton(frame, QStringLiteral("Command87"), u8("控制测试")));
  actions->addWidget(makeButton(frame, QStringLiteral("Command6"), u8("开始学习")));
  actions->addStretch(1);
  g->addLayout(actions, 2, 2);
  auto* log = makeMultiLine(frame, QStringLiteral("Text21(18)"), p.model());
  log->setReadOnly(true);
  log->setFixedWidth(300);
  g->addWidget(log, 1, 3, 3, 1);
  g->setColumnStretch(2, 1);
  g->setRowStretch(3, 1);
  g->setRowMinimumHeight(3, 300);
  p.stretch();

  p.buttons({{"Command109", "A/D测量"}}, {});
}

// "报警号码设置": the thirty alarm numbers and the unit's report settings.
void alarmNumbersPage(QWidget* frame, AppContext& ctx) {
  Page p(frame, ctx);
  QGridLayout* table = p.grid();
  for (int group = 0; group < 5; ++group) {
    auto* heading = makeCaption(frame, u8("第%1组报警号码").arg(group + 1));
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    table->addWidget(heading, 0, group + 1, Qt::AlignHCenter);
    for (int i = 0; i < 6; ++i) {
      QWidget* number = p.field(indexed(QStringLiteral("Text%1").arg(49 + i), group));
      table->addWidget(number, i + 1, group + 1);
      if (group == 0) table->addWidget(makeCaption(frame, QString::number(i + 1), number), i + 1, 0, Qt::AlignRight);
    }
    table->setColumnStretch(group + 1, 1);
  }
  p.addWidget(p.note(u8("★ 一般报警号码设在第一组,其它组用来写入遥控允许号码。")));

  QGridLayout* g = p.grid();
  p.row(g, 0, u8("接收报警的电子邮箱："), QStringLiteral("Text19(13)"));
  p.row(g, 0, 1, u8("报警彩信的图片像素："), QStringLiteral("Combo2(0)"));
  p.row(g, 1, u8("免电脑空中改写设置的密码："), QStringLiteral("Text61"));
  p.row(g, 2, u8("经度："), QStringLiteral("Text19(17)"));
  p.row(g, 2, 1, u8("纬度："), QStringLiteral("Text19(18)"));
  QWidget* arming = p.field(QStringLiteral("Text19(14)"));
  auto* armingCaption = makeCaption(
      frame, u8("当设防/解防状态发生变化时，向以下手机号码或网络ID号码发送报告信息。（如：2002/12/20 19：30设防）"), arming);
  armingCaption->setWordWrap(true);
  g->addWidget(armingCaption, 3, 0, 1, 4);
  g->addWidget(arming, 4, 1);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  p.stretch();

  p.buttons({kRead("Command36"), {"Command8", "写入本页设置"}}, {kPrevious("Command23"), kNext("Command24")});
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

// "A/D转换（整体板）": the 13 analogue inputs.
void analogPage(QWidget* frame, AppContext& ctx) {
  Page p(frame, ctx);
  // Channels as columns, their fields as rows.
  struct FieldRow {
    const char* caption;
    std::function<QString(int k)> control;
  };
  const auto channelTable = [&p, frame](const QString& prefix, int count, const std::vector<FieldRow>& rows) {
    QGridLayout* g = p.grid();
    for (int k = 0; k < count; ++k) {
      auto* heading = makeCaption(frame, prefix + QString::number(k + 1));
      heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
      g->addWidget(heading, 0, k + 1, Qt::AlignHCenter);
      g->setColumnStretch(k + 1, 1);
    }
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      for (int k = 0; k < count; ++k) {
        QWidget* input = p.field(rows[r].control(k));
        input->setMinimumWidth(70);
        g->addWidget(input, r + 1, k + 1);
        if (k == 0) g->addWidget(makeCaption(frame, u8(rows[r].caption), input), r + 1, 0, Qt::AlignRight | Qt::AlignVCenter);
      }
    }
  };
  const auto at = [](const char* control, int offset = 0) {
    return [control, offset](int k) { return indexed(QLatin1String(control), k + offset); };
  };
  channelTable(QStringLiteral("L"), 5,
               {{"地址", at("Text22")},
                {"上限报警值", at("Text24")},
                {"下限报警值", at("Text23")},
                {"报警、控制模式", at("Combo7")},
                {"上限控制", at("Text1", 1)},
                {"下限控制", at("Text2", 1)}});
  channelTable(QStringLiteral("U"), 8,
               {{"传感器输出电压最小值", at("Text30")},
                {"传感器输出电压最大值", at("Text31")},
                {"传感器最小显示量程", at("Text32")},
                {"传感器最大显示量程", at("Text33")},
                {"显示的单位符号", at("Text34")},
                {"地址", at("Text35")},
                {"上限报警值（在显示量程之内）", at("Text37")},
                {"下限报警值（在显示量程之内）", at("Text36")},
                {"报警、控制模式", at("Combo9")},
                {"上限控制", at("Text1", 6)},
                {"下限控制", at("Text2", 6)}});

  QGridLayout* shared = p.grid();
  QWidget* first = nullptr;
  auto* numbers = new QGridLayout;
  numbers->setHorizontalSpacing(8);
  numbers->setVerticalSpacing(6);
  for (int i = 0; i < 6; ++i) {
    QWidget* number = p.field(indexed(QStringLiteral("Text29"), i));
    if (!first) first = number;
    numbers->addWidget(number, i / 2, i % 2);
  }
  shared->addWidget(makeCaption(frame, u8("上下限超限报警号码："), first), 0, 0, Qt::AlignRight | Qt::AlignTop);
  shared->addLayout(numbers, 0, 1, 3, 1);
  shared->addWidget(p.note(u8("ID号前必须加“000”")), 3, 1);
  // A short number box with its unit after it.
  const auto seconds = [&p, frame](const QString& control, const QString& unit) {
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    QWidget* box = p.field(control);
    box->setMaximumWidth(120);
    line->addWidget(box);
    line->addWidget(makeCaption(frame, unit));
    line->addStretch(1);
    return std::make_pair(box, line);
  };
  const auto [interval, intervalLine] = seconds(QStringLiteral("Text29(7)"), u8("秒，循环测量"));
  shared->addWidget(makeCaption(frame, u8("间隔"), interval), 0, 2, Qt::AlignRight | Qt::AlignVCenter);
  shared->addLayout(intervalLine, 0, 3);
  p.row(shared, 1, 1, u8("发送号码："), QStringLiteral("Text29(8)"));
  const auto [hold, holdLine] = seconds(QStringLiteral("Text29(6)"), u8("秒"));
  shared->addWidget(makeCaption(frame, u8("上下限持续常数："), hold), 2, 2, Qt::AlignRight | Qt::AlignVCenter);
  shared->addLayout(holdLine, 2, 3);
  shared->addWidget(p.note(u8("（设置超限持续0-120秒后再报警或控制电器。防止参数波动反复报警。）")), 3, 2, 1, 2);
  shared->setColumnStretch(1, 1);
  shared->setColumnStretch(3, 1);
  p.stretch();

  p.buttons({kRead("Command85"), {"Command16", "写入本页设置"}, {"Command31", "A/D测量"}},
            {kPrevious("Command29"), kNext("Command30")});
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
      {QStringLiteral("Frame1"), connectionPage},     {QStringLiteral("Frame4"), networkSettingsPage},
      {QStringLiteral("Frame2"), relayCommandPage},   {QStringLiteral("Frame3"), relayTimerPage},
      {QStringLiteral("Frame18"), airConditionerPage},
      {QStringLiteral("Frame7"), alarmNumbersPage},   {QStringLiteral("Frame17"), alarmContentPage},
      {QStringLiteral("Frame6"), analogPage},         {QStringLiteral("Frame8"), distributedAnalogPage},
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
    switch (index) {
      case 0: return {u8("大图 640X480"), u8("中图 320X240"), u8("小图 160X180")};
      case 1: return {u8("30秒"), u8("40秒"), u8("60秒"), u8("120秒"), u8("180秒"), u8("240秒"), u8("300秒")};
      case 2: return {u8("TCP协议")};
      case 3:
        return {"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "28800", "38400", "57600", "115200"};
      case 4: return {u8("无校验"), u8("偶校验"), u8("奇校验")};
      default: {
        if (index < 5 || index > 12) return {};
        QStringList groups{u8("无")};
        for (int i = 1; i <= 39; ++i) groups << QString::number(i) + u8("组");
        return groups;
      }
    }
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
  if (base == QLatin1String("Combo7") || base == QLatin1String("Combo9")) return {u8("报警+控制"), u8("只控制电器")};
  return {};
}

}  // namespace rtu
