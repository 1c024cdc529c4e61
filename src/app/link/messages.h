#pragma once

#include <QString>
#include <functional>

class QCoreApplication;
class QMessageBox;
class QWidget;

namespace rtu {

// Shows one failure: a modal box with the critical icon, the title, the text
// and an OK button. The link and the transaction show every message through
// one of these, so tests can capture messages instead of blocking on a box.
using CriticalReporter = std::function<void(const QString& title, const QString& text)>;

// A click that would start a device operation while another one still waits
// for its reply: the operation is not carried out.
inline constexpr char kOperationRefusedTitle[] = "操作未执行！";
inline constexpr char kOperationRefusedText[] = "另一个操作还在等待设备的回复，本次操作没有执行，请等它结束后再试一次！";

// The program's reporter: QMessageBox with the critical icon, modal.
void showCriticalBox(const QString& title, const QString& text, QWidget* parent = nullptr);
CriticalReporter criticalBoxReporter();

// Tells a message over `window` (may be null) while an operation waits,
// without holding up the wait.
using OpenBoxReporter = std::function<void(QWidget* window, const QString& title, const QString& text)>;
// The same box as showCriticalBox, centred on `window` as its parent, which
// keeps input from every window until it is closed, but returns at once:
// the wait it is told during goes on meanwhile. Like every box it stays
// until the user answers it (its button, Return, Space or Esc), also after
// that wait has ended; it is deleted once closed.
QMessageBox* openCriticalBox(QWidget* window, const QString& title, const QString& text);
// A reporter that tells through `reporter` and opens no box.
OpenBoxReporter withoutBox(CriticalReporter reporter);

// Loads Qt's own Chinese translation (qtbase_zh_CN) into the application, so
// that the message boxes' button reads "确定". Call once from main() after
// the application object exists. False when the translation is not found.
bool installChineseTranslation(QCoreApplication& app);

}  // namespace rtu
