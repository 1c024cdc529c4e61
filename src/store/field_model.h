#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>

namespace rtu {

// The kinds of a window's field; the store writes and reads each differently.
enum class FieldKind {
  Text,       // single-line text box: first line of its file
  MultiText,  // multi-line text box (alarm texts): the whole file
  Combo,      // combo box: its editable text
  Option,     // option button: "True" / "False"
  Check,      // check box: 0 / 1
};

// The values of one window's controls, addressed by control name
// ("Text19(3)", "Combo2(1)", "Option9(2)", "Check1(5)").
//
// The field store loads and saves it, frame builders read it, reply appliers
// write it, and a window only binds its widgets to it. A value is kept as
// text: options as "True"/"False", check boxes as "0"/"1".
//
// Every change emits valueChanged(name) so a bound widget can follow.
class FieldModel : public QObject {
  Q_OBJECT
 public:
  explicit FieldModel(QObject* parent = nullptr);

  // Text of a text box or combo box; "" for a name never set.
  QString text(const QString& name) const;
  void setText(const QString& name, const QString& value);

  // Option buttons. Selecting an option does not clear its partner: the
  // window's button group does that, and appliers set both sides.
  bool option(const QString& name) const;
  void setOption(const QString& name, bool selected);

  // Check boxes: 0 clear, 1 ticked.
  int check(const QString& name) const;
  void setCheck(const QString& name, int value);

  // Raw access, as the field store reads and writes lines.
  QString value(const QString& name) const { return text(name); }
  void setValue(const QString& name, const QString& value) { setText(name, value); }

  bool contains(const QString& name) const;
  QStringList names() const;

 signals:
  void valueChanged(const QString& name);

 private:
  std::map<QString, QString> values_;
};

// Control-array element name: indexed("Text19", 3) == "Text19(3)".
QString indexed(const QString& control, int index);

}  // namespace rtu
