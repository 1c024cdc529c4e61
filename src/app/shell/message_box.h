#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace rtu {

// Every message box of the program is made here: `icon`, the title, the
// text and an OK button, over `parent` (may be null), not yet shown.
// - The system's texts end their lines with LF CR, and a message box takes
//   LF and CR for a break each: a blank line would stand after every line.
//   The box shows its text with one break per line end; text() keeps the
//   text as it was given.
// - It is at least as wide as its title needs in a window manager's title
//   bar (titleBarWidth), whatever its text: a short or empty text does not
//   cut its title.
QMessageBox* makeMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent);

// The same box, modal: returns once it is closed, and deletes it (also
// when its parent goes while it is open).
void execMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent);

// `text` with one LF for each line end: LF CR, CR LF, a lone LF or CR.
QString singleLineBreaks(const QString& text);

// The width a window's title bar needs to show `title` whole: its width in
// the title bar's font (bold), and room for the window's icon, its three
// buttons and the margins beside the title, each as wide as the title bar
// is high. `window` gives the style and the screen.
int titleBarWidth(const QString& title, const QWidget* window);

}  // namespace rtu
