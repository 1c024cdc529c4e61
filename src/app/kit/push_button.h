#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace rtu {

// Every push button of the program, named by its control name. Enter and
// the keypad's Enter press it while it has the focus, as Space does and as
// in Qt's own dialogs. Enter elsewhere presses no button: outside a dialog,
// an auto-default button is the default one only while it has the focus.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption);

}  // namespace rtu
