#pragma once

#include <QWidget>

namespace rtu {

// The connection lamp: a filled circle (`Shape1(0)`) with eight short rays
// (`Line20(0)` to `Line20(7)`) around it. On: red circle, rays drawn;
// off: black circle, rays hidden.
class LampWidget : public QWidget {
  Q_OBJECT
 public:
  explicit LampWidget(const QString& name, const QString& rayName, QWidget* parent = nullptr);

  bool isLit() const { return lit_; }
  void setLit(bool lit);

  QSize sizeHint() const override { return {44, 44}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  bool lit_ = false;
  QList<QWidget*> rays_;
};

}  // namespace rtu
