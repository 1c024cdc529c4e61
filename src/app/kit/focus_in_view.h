#pragma once

namespace rtu {

// Brings a control that takes the keyboard focus into view in every scroll
// area it sits in, inner ones first, however the focus came: Tab or
// Shift+Tab from outside the area, a caption's shortcut, the focus given
// back when a window or message box closes. (QScrollArea itself does so
// only for Tab and Shift+Tab between its own controls.) A click leaves the
// view as it is: what is clicked is in view already. Once for the program;
// calling it again does nothing.
void keepFocusInView();

}  // namespace rtu
