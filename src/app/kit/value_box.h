#pragma once

#include <QLineEdit>
#include <QStringList>

namespace rtu {

// A one-line box for values of known longest forms: a number ("+99999",
// "65535"), an address octet, a phone number or network ID. It is never
// narrower than the widest of its forms needs in its font, with the box's
// frame and margins as QLineEdit reckons them, so however its layout is
// squeezed such a value shows whole, as a read puts it there and as it is
// typed; where the layout has less room, the content it stands in scrolls.
// A digit of a form stands for any digit: "65535" holds every number of
// five digits.
class ValueBox : public QLineEdit {
  Q_OBJECT
 public:
  // The room it asks for beyond its longest value's.
  enum class Width {
    Stretches,  // a line edit's usual width, and what its layout gives
    Fits,       // none: it is as wide as its longest value
  };

  ValueBox(QWidget* parent, const QStringList& forms, Width width);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;

 private:
  // The width that shows a value of each form whole; measured once for its
  // font and style (a page's layout asks for it many times).
  int valueWidth() const;
  int measureValueWidth() const;

  QStringList forms_;
  Width width_;
  mutable int valueWidth_ = -1;
};

}  // namespace rtu
