#include "app/shell/measurement_window.h"

#include "app/shell/bindings.h"
#include "app/shell/twips.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rtu {
namespace {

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

  remeasure_ = new QPushButton(QString::fromUtf8("重新测量"), this);
  remeasure_->setObjectName(QStringLiteral("Command1"));
  remeasure_->setFont(songti(14.25));
  close_ = new QPushButton(QString::fromUtf8("关闭显示"), this);
  close_->setObjectName(QStringLiteral("Command2"));
  close_->setFont(songti(14.25));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close_);
  buttons->addStretch(1);
  buttons->addWidget(remeasure_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);

  setTabOrder(text_, remeasure_);
  setTabOrder(remeasure_, close_);

  bind(text_, model_);
  connect(remeasure_, &QPushButton::clicked, this, &MeasurementWindow::remeasureRequested);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);

  resize(twipsToPixels(QSize(5700, 8775), this));
}

}  // namespace rtu
