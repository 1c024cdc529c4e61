#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QProgressBar;

namespace rtu {

// The wait window Form3 "通信等待,请稍后....", one instance shared by every
// sender: a progress bar 0..13 and a 1 ms timer that runs the bar up and
// closes the window at 13.
//
// States: closed; open and waiting (bar 0, timer off); open with the bar
// running; hidden with the bar running. A window that opens anew starts with
// the bar at 0 and the timer off.
class WaitWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kBarMaximum = 13;

  explicit WaitWindow(QWidget* parent = nullptr);

  // Shows the window modeless (an open one keeps its bar and timer, a hidden
  // one shows its running bar) and places it 3495 twips below and 3735
  // twips right of the main window's top-left corner. It stays above the
  // main window while it shows.
  void showAt(const QWidget* mainWindow);
  // Starts the bar; a closed window is first created hidden with its bar at 0.
  void startBar();
  // Closes the window at once, in whichever state it is.
  void closeWindow();

  int barValue() const;
  bool barRunning() const { return timer_.isActive(); }
  QTimer& timer() { return timer_; }  // Timer1

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void tick();
  void reset();

  QProgressBar* bar_;
  QTimer timer_;
  QPointer<const QWidget> mainWindow_;
};

}  // namespace rtu
