#pragma once

#include <QList>

class QGridLayout;
class QWidget;

namespace rtu {

// Sets the Tab order of the controls inside `root` (a page or a window) to
// reading order, as its layouts place them: a grid row by row, each row left
// to right; a box layout in its order; a block (a layout in a grid cell, a
// widget with a layout of its own, a scroll area's contents) read whole
// where it stands. `first` come before all others, in the order given.
// Controls outside every layout follow last. Scroll areas that hold
// controls take no Tab stop of their own: they show no focus (the control
// that takes it is brought into view: see keepFocusInView).
//
// For a window the first control in this order is also where its focus
// chain starts: the one Qt focuses when the window is activated without a
// focus of its own.
//
// Run it after the page's or window's widgets are made; it does not depend
// on the order they were made in.
void setReadingTabOrder(QWidget* root, const QList<QWidget*>& first = {});

// Focuses `control` as its window does when it is activated: the focus is
// not the user's yet (a line edit selects nothing, as it does for Tab; a
// combo box leaves the wheel to what it sits in), and it shows as the
// keyboard's (styles draw a focus frame on an option or a button only after
// a key moved the focus). In a window that is not active yet, it is where
// the focus goes when the window is activated.
void focusAsOnActivation(QWidget* control);

// Marks `grid` to be read column by column (each column top to bottom,
// then the next one) by setReadingTabOrder.
void readColumnByColumn(QGridLayout* grid);

}  // namespace rtu
