#include "app/link/wait_window.h"

#include "app/shell/twips.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

namespace rtu {

namespace {
constexpr double kTopTwips = 3495;
constexpr double kLeftTwips = 3735;
constexpr int kClientWidthTwips = 4725;
constexpr int kClientHeightTwips = 1080;
}  // namespace

// A dialog-type window (modeless): window systems keep one above the window
// it belongs to.
WaitWindow::WaitWindow(QWidget* parent) : QWidget(parent, Qt::Dialog), bar_(new QProgressBar(this)) {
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
  mainWindow_ = mainWindow;
  showAtOffset(this, mainWindow, kTopTwips, kLeftTwips);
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

void WaitWindow::showEvent(QShowEvent* event) {
  // It belongs to the main window, so a click on the main window does not
  // hide it; being modeless, it leaves every window taking input.
  if (windowHandle()) windowHandle()->setTransientParent(mainWindow_ ? mainWindow_->windowHandle() : nullptr);
  QWidget::showEvent(event);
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
