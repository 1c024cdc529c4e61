#pragma once

#include <QString>

class QWidget;

namespace rtu {

// The caption `window` shows for the input of control `control` ("Text5(0)"):
// the input's accessible name, which its page gives it where no one label
// tells all of it (the heading of its row with the words beside it), else
// the whole text of the label whose buddy it is, without its shortcut mark;
// lines run on, and the colon it ends with goes. Empty when the window has
// no such input or shows no caption for it.
QString fieldCaption(const QWidget* window, const QString& control);

}  // namespace rtu
