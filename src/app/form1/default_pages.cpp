/*
 * Builds two pages of the main window, chosen by frame name: a network-connection page (unit ID
 * with its history, the tool's own ID, a link lamp and status, version read-out) and an analog
 * page that holds only navigation. Each builder wraps its frame in a Page, which puts grid
 * sections in a scrolling content area above a bottom row of buttons and binds each text box to
 * the context's shared main field model. defaultPageBuilder looks a builder up by frame name, and
 * mainWindowOptionPairs lists the option controls that belong together two by two.
 */
#include "app/form1/default_pages.h"

#include "app/shell/lamp.h"
#include "app/kit/content_scroll.h"
#include "app/kit/page_kit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rtu {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

struct ButtonSpec {
  const char* name;
  const char* caption;
};

// A page under construction: grid sections, which scroll where the page is
// too small for them, and a row of buttons at the bottom.
class Page {
 public:
  Page(QWidget* frame, AppContext& ctx) : frame_(frame), ctx_(ctx) {
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(12, 10, 12, 10);
    // The content area is added to the outer layout before the bottom row, so the buttons always
    // sit below everything that scrolls.
    content_ = addPageContent(outer, frame, 10);
    bottom_ = new QHBoxLayout;
    outer->addLayout(bottom_);
  }

  QWidget* frame() const { return frame_; }
  // Every field made through a Page lives in ctx_.main, so all the pages built here write into one
  // model that the whole main window shares.
  FieldModel* model() const { return &ctx_.main; }

  // A new grid section of the page.
  QGridLayout* grid() {
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    content_->addLayout(g);
    return g;
  }

  // caption | text box of a main-window field.
  QWidget* row(QGridLayout* g, int row, const QString& caption, const QString& control) {
    // The caption goes right-aligned in column 0 and the box in column 1; the box is returned so
    // that callers can size it or bind more to it.
    QWidget* input = makeLineEdit(frame_, control, model());
    g->addWidget(makeCaption(frame_, caption, input), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(input, row, 1);
    return input;
  }

  QLabel* note(const QString& text) {
    auto* label = makeCaption(frame_, text);
    label->setWordWrap(true);
    return label;
  }

  // The bottom row: the page's own buttons on the left, navigation on the right.
  void buttons(std::initializer_list<ButtonSpec> own, std::initializer_list<ButtonSpec> navigation) {
    for (const ButtonSpec& b : own) bottom_->addWidget(makeButton(frame_, QLatin1String(b.name), u8(b.caption)));
    // The stretch sits between the two groups, so the page's own buttons stay at the left edge and
    // the navigation buttons at the right however wide the page is.
    bottom_->addStretch(1);
    for (const ButtonSpec& b : navigation) bottom_->addWidget(makeButton(frame_, QLatin1String(b.name), u8(b.caption)));
  }

  void stretch() { content_->addStretch(1); }

 private:
  QWidget* frame_;
  AppContext& ctx_;
  QVBoxLayout* content_;
  QHBoxLayout* bottom_;
};

// The navigation captions are fixed here; only the object name changes from page to page.
constexpr ButtonSpec kPrevious(const char* name) { return {name, "<<上一页"}; }
constexpr ButtonSpec kNext(const char* name) { return {name, "下一页>>"}; }

// " 网络连接 ": the unit ID, the tool's own ID, the link and the version.
void connectionPage(QWidget* frame, AppContext& ctx) {
  Page p(frame, ctx);
  QGridLayout* g = p.grid();
  FieldModel* m = p.model();

  auto* unitId = makeHistoryComboBox(frame, QStringLiteral("Combo1"), m);
  unitId->setMinimumWidth(260);
  g->addWidget(makeCaption(frame, u8("设备ID号码："), unitId), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
  g->addWidget(unitId, 0, 1);
  g->addWidget(makeButton(frame, QStringLiteral("Command106"), u8("删除列表中所有ID")), 0, 2);

  // Thirteen digits.
  auto* softwareId = makeValueBox(frame, QStringLiteral("Text19(20)"), m, {QStringLiteral("9999999999999")});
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
  setTextColour(dot, Qt::red);
  g->addWidget(dot, 4, 0, Qt::AlignRight | Qt::AlignTop);

  p.row(g, 5, u8("设备型号："), QStringLiteral("Text1(0)"));
  p.row(g, 6, u8("设备软件版本号和日期："), QStringLiteral("Text2(0)"));
  // Column 1 keeps at least 320 pixels for the inputs, and the stretch on the empty column 3 takes
  // up any extra width, so columns 0 to 2 stay at their natural width.
  g->setColumnMinimumWidth(1, 320);
  g->setColumnStretch(3, 1);
  p.stretch();

  p.buttons({{"Command108", "A/D测量"}, {"Command32", "恢复出厂设置参数"}}, {kPrevious("Command12"), kNext("Command11")});
}

// "A/D转换（分散板）": no stored field; only its navigation.
void distributedAnalogPage(QWidget* frame, AppContext& ctx) {
  Page p(frame, ctx);
  // With no fields, the stretch pushes the button row to the bottom of the frame.
  p.stretch();
  p.buttons({}, {kPrevious("Command25"), kNext("Command26")});
}

}  // namespace

PageBuilder defaultPageBuilder(const QString& frameName) {
  static const QHash<QString, PageBuilder> builders = {
      {QStringLiteral("Frame1"), connectionPage},
      {QStringLiteral("Frame8"), distributedAnalogPage},
  };
  // For a frame name that is not in the table, value() returns a default-constructed PageBuilder.
  return builders.value(frameName);
}

const std::vector<OptionPair>& mainWindowOptionPairs() {
  // The list is built once, on the first call, and the same vector is returned every time after
  // that.
  static const std::vector<OptionPair> pairs = [] {
    std::vector<OptionPair> list;
    for (int i = 0; i <= 4; ++i) list.push_back({indexed(QStringLiteral("Option9"), i), indexed(QStringLiteral("Option10"), i)});
    // For example, n runs 11, 13, …, 23 and pairs Option11 with Option12 up to Option23 with
    // Option24. That gives seven pairs, which with the five indexed Option9/Option10 pairs makes
    // twelve in all.
    for (int n = 11; n <= 23; n += 2) list.push_back({QStringLiteral("Option%1").arg(n), QStringLiteral("Option%1").arg(n + 1)});
    return list;
  }();
  return pairs;
}

}  // namespace rtu
