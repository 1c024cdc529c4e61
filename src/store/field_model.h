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

// What FieldModel::appendText did to a value, for a view that follows the
// value by what was added and dropped instead of taking it whole.
struct TextAppend {
  QString tail;                // added at the end
  qsizetype dropped = 0;       // then this many characters went from the front,
  qsizetype droppedCrLf = 0;   // of which this many were CR LF pairs
  bool joinsCrLf = false;      // the value ended in CR and `tail` starts with LF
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

  // A text that only grows (a send log, a send-status line): appends `tail`,
  // then drops whole lines from the front while the text holds more than
  // maxLines lines or more than maxChars characters; a last line longer
  // than maxChars keeps its last maxChars characters (a surrogate pair is
  // never split). A line ends at CR LF, a lone CR or a lone LF; 0 means no
  // limit. The cost is that of `tail` and of what is dropped, not of the
  // whole text. Emits valueAppended, then valueChanged.
  void appendText(const QString& name, const QString& tail, int maxLines = 0, qsizetype maxChars = 0);

  // Raw access, as the field store reads and writes lines.
  QString value(const QString& name) const { return text(name); }
  void setValue(const QString& name, const QString& value) { setText(name, value); }

  bool contains(const QString& name) const;
  QStringList names() const;

 signals:
  void valueChanged(const QString& name);
  // Right before the valueChanged of an appendText: what it did.
  void valueAppended(const QString& name, const rtu::TextAppend& change);

 private:
  struct Entry {
    QString text;
    qsizetype lineBreaks = -1;  // kept by appendText; -1: not counted yet
    qsizetype lastBreakEnd = 0;  // with lineBreaks: the index after the last break, 0 for none
  };
  std::map<QString, Entry> values_;
};

// Control-array element name: indexed("Text19", 3) == "Text19(3)".
QString indexed(const QString& control, int index);

}  // namespace rtu
