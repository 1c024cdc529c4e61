#pragma once

// Whether a line edit shows a value whole:
//
//   showsWhole(box, "-12.75");

#include <QImage>
#include <QLineEdit>
#include <QString>

namespace rtu::test {

// `box` with `value` in it shows all of it: drawn with the cursor at the
// end, where a read or typing leaves it, and at the start, after Home, the
// text stands in the same place, so none of it is scrolled out of the box.
inline bool showsWhole(QLineEdit* box, const QString& value) {
  box->clearFocus();  // no text cursor drawn
  box->setText(value);
  box->end(false);
  const QImage atEnd = box->grab().toImage();
  box->home(false);
  return box->grab().toImage() == atEnd;
}

}  // namespace rtu::test
