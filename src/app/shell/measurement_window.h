#pragma once

#include "store/field_model.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace rtu {

// Form2 "测量显示": the measurement window. Its text box `Text1` shows the
// request line or the unit's last measurement report; "重新测量"
// (`Command1`) asks again, "关闭显示" (`Command2`) closes the window.
// It stores nothing; what it showed is gone when it closes.
class MeasurementWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MeasurementWindow(QWidget* parent = nullptr);

  // The window's values: "Text1".
  FieldModel& model() { return model_; }

  QPlainTextEdit* textBox() const { return text_; }
  QPushButton* remeasureButton() const { return remeasure_; }
  QPushButton* closeButton() const { return close_; }

 signals:
  // "重新测量" was clicked (the measurement requests handle it).
  void remeasureRequested();

 private:
  FieldModel model_;
  QPlainTextEdit* text_;
  QPushButton* remeasure_;
  QPushButton* close_;
};

}  // namespace rtu
