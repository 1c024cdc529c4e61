#pragma once

class QBoxLayout;
class QLayout;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace rtu {

// How a content scroll takes the room beside it. Both kinds scroll
// sideways too where they are narrower than their content.
enum class Sideways {
  // Asks for room for its content and a vertical scroll bar beside it, so
  // that where it has that room its content never scrolls sideways, even
  // while it scrolls up and down. For a main-window page, whose buttons and
  // scroll bars stay within the window.
  Widens,
  // Asks for its content's room alone. For a window, which is made to fit
  // the screen.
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

// Adds to `layout`, taking its room to spare, a content scroll for a page's
// content and returns the layout its content is laid out by: top to bottom,
// without margins, `spacing` apart.
//
// Beside and under its content a page keeps only what is as high at any
// width: its buttons, a one-line status line. The main window keeps the room
// for that part as its minimum size, which layouts reckon without the height
// a text that wraps needs at the width it gets; a note or caption that wraps
// stands in the content, where the scroll area gives it that height.
QVBoxLayout* addPageContent(QBoxLayout* layout, QWidget* page, int spacing);

// Lays a window out from edge to edge: `content` in a content scroll that
// scrolls sideways too, and under it the row of the window's `buttons`.
// The margins are the content's and the buttons' own.
//
// As on a page, the row under the content holds only what is as high at
// any width, the buttons: the window's minimum size keeps the room for the
// row alone, so a note that wraps stands in the content, where it has all
// its lines however small the window is made.
void layOutAboveButtons(QWidget* window, QWidget* content, QLayout* buttons);

}  // namespace rtu
