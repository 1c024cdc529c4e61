#pragma once

#include <QLabel>

namespace rtu {

// A send-status line: a one-line caption whose text keeps growing while
// units send texts. A short text is shown as any caption shows it; a long
// one neither widens the page nor costs more to lay out and paint than a
// short one: it asks for one line and draws only the part of its first line
// that can show. text() is always the whole text.
class StatusLineLabel : public QLabel {
 public:
  explicit StatusLineLabel(QWidget* parent);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool isLong() const;
  QSize oneLine() const;
  QString firstLine(qsizetype limit) const;
};

}  // namespace rtu
