#pragma once

class QLayout;
class QScrollArea;
class QWidget;

namespace rtu {

// How a content scroll takes the room beside it.
enum class Sideways {
  // As wide as its content and a scroll bar; it never scrolls sideways. For
  // a main-window page, whose page area scrolls sideways as a whole.
  Widens,
  // Scrolls sideways too where it is narrower than its content. For a
  // window, which is made to fit the screen.
  Scrolls,
};

// The content of a page or window whose own buttons stand under it: the
// scroll area returned holds `content` and scrolls it where the page or
// window is too small for it, while the buttons, laid out after it, stay in
// view. It is frameless and no Tab stop; a control in it that takes the
// focus is brought into view (see keepFocusInView). The content takes the
// scroll area's size, no smaller than its own minimum and no larger than
// its own maximum, at the top left; the scroll area asks for the room the
// content asks for, or for the content's maximum size where it has one.
QScrollArea* makeContentScroll(QWidget* parent, QWidget* content, Sideways sideways);

// Lays a window out from edge to edge: `content` in a content scroll that
// scrolls sideways too, and under it the row of the window's `buttons`.
// The margins are the content's and the buttons' own.
void layOutAboveButtons(QWidget* window, QWidget* content, QLayout* buttons);

}  // namespace rtu
