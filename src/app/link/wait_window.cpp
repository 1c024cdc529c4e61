#include "app/link/wait_window.h"

#include "app/shell/twips.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

namespace rtu {

namespace {
constexpr double kTopTwips = 3495;
constexpr double kLeftTwips = 3735;
constexpr int kClientWidthTwips = 4725;
constexpr int kClientHeightTwips = 1080;
}  // namespace

WaitWindow::WaitWindow(QWidget* parent) : QWidget(parent, Qt::Window), bar_(new QProgressBar(this)) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("通信等待,请稍后...."));
  bar_->setObjectName(QStringLiteral("ProgressBar1"));
  bar_->setRange(0, kBarMaximum);
  bar_->setValue(0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar_);
  resize(twipsToPixels(QSize(kClientWidthTwips, kClientHeightTwips), parent));
  timer_.setObjectName(QStringLiteral("Timer1"));
  timer_.setInterval(1);
  connect(&timer_, &QTimer::timeout, this, &WaitWindow::tick);
}

int WaitWindow::barValue() const { return bar_->value(); }

void WaitWindow::showAt(const QWidget* mainWindow) {
  show();
  placeAtOffset(this, mainWindow, kTopTwips, kLeftTwips);
}

void WaitWindow::startBar() {
  if (!timer_.isActive()) timer_.start();
}

void WaitWindow::closeWindow() {
  reset();
  hide();
}

void WaitWindow::reset() {
  timer_.stop();
  bar_->setValue(0);
}

void WaitWindow::closeEvent(QCloseEvent* event) {
  reset();
  event->accept();
}

void WaitWindow::tick() {
  bar_->setValue(bar_->value() + 1);
  if (bar_->value() >= kBarMaximum) closeWindow();
}

}  // namespace rtu
