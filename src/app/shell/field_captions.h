#pragma once

#include <QString>

class QWidget;

namespace rtu {

// The caption `window` shows for the input of control `control` ("Text5(0)"):
// the text of the label whose buddy it is, without its shortcut mark and
// the colon it ends with, else the input's accessible name; empty when the
// window has no such input or shows no caption for it.
QString fieldCaption(const QWidget* window, const QString& control);

}  // namespace rtu
