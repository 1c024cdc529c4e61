/*
 * Builds Form2, the measurement window. A bold read-only text box is bound to model_. Two buttons
 * sit under it: "重新测量" emits remeasureRequested and "关闭显示" closes the window. Every place and size
 * comes from design rectangles in twips, converted to pixels. These are then expressed as layout
 * margins, spacings and fixed button sizes, not absolute geometry.
 */
#include "app/shell/measurement_window.h"

#include "app/kit/push_button.h"
#include "app/kit/tab_order.h"
#include "app/shell/bindings.h"
#include "app/shell/twips.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rtu {
namespace {

// The window's design, in twips of its client area.
constexpr QSize kClientTwips(5700, 8775);
constexpr QRect kTextTwips(120, 120, 5445, 7755);
constexpr QRect kRemeasureTwips(3300, 8040, 1635, 555);
constexpr QRect kCloseTwips(750, 8040, 1545, 585);

// Returns a bold font at the given point size, with fallback families for platforms without
// SimSun.
QFont songti(double points) {
  QFont font;
  font.setFamilies({QStringLiteral("SimSun"), QString::fromUtf8("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
  font.setPointSizeF(points);
  font.setBold(true);
  return font;
}

}  // namespace

MeasurementWindow::MeasurementWindow(QWidget* parent) : QWidget(parent, Qt::Window), model_(this) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QString::fromUtf8("测量显示"));

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("Text1"));
  text_->setFont(songti(26.25));
  text_->setReadOnly(true);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  remeasure_ = makeButton(this, QStringLiteral("Command1"), QString::fromUtf8("重新测量"));
  remeasure_->setFont(songti(14.25));
  close_ = makeButton(this, QStringLiteral("Command2"), QString::fromUtf8("关闭显示"));
  close_->setFont(songti(14.25));

  // The text box fills the window but for its margins; the buttons stand
  // under it at their design places and sizes, "关闭显示" on the left.
  const QRect text = twipsToPixels(kTextTwips, this);
  const QRect remeasure = twipsToPixels(kRemeasureTwips, this);
  const QRect close = twipsToPixels(kCloseTwips, this);
  const QSize client = twipsToPixels(kClientTwips, this);
  remeasure_->setFixedSize(remeasure.size());
  close_->setFixedSize(close.size());
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  // The layout's left margin is already text.left(), so this adds only the rest: 750 − 120 = 630
  // twips.
  buttons->addSpacing(close.left() - text.left());
  buttons->addWidget(close_, 0, Qt::AlignTop);
  // QRect::right() is left + width − 1, hence the −1; in twips the gap is 3300 − 2295 = 1005.
  buttons->addSpacing(remeasure.left() - close.right() - 1);
  buttons->addWidget(remeasure_, 0, Qt::AlignTop);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  // Right margin is 5700 − 5565 = 135 twips; bottom is taken below the lower button, 8775 − 8625 =
  // 150.
  layout->setContentsMargins(text.left(), text.top(), client.width() - text.right() - 1,
                             client.height() - std::max(remeasure.bottom(), close.bottom()) - 1);
  // Spacing between the text box and the buttons is 8040 − 7875 = 165 twips.
  layout->setSpacing(close.top() - text.bottom() - 1);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);

  setReadingTabOrder(this);

  bind(text_, model_);
  connect(remeasure_, &QPushButton::clicked, this, &MeasurementWindow::remeasureRequested);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);

  // Extra height from a later resize goes to the text box, which has stretch 1.
  resize(client);
}

}  // namespace rtu
