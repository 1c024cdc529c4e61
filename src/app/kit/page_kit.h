#pragma once

#include "app/kit/push_button.h"
#include "app/kit/value_box.h"
#include "store/field_model.h"
#include "store/group_windows_table.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QColor;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace rtu {

class StatusLineView;

// Small helpers for page builders and window designs: each makes a control
// named by its control name and, where it holds a value, binds it to
// `model` (pass nullptr to leave it unbound).

QLineEdit* makeLineEdit(QWidget* parent, const QString& name, FieldModel* model);
// A box for values of the longest `forms` ({"65535"}, {"999999", "+99999"}),
// which it shows whole (see ValueBox); `width` says whether it takes more
// room where its layout gives it.
QLineEdit* makeValueBox(QWidget* parent, const QString& name, FieldModel* model, const QStringList& forms,
                        ValueBox::Width width = ValueBox::Width::Stretches);
// The longest phone numbers and network IDs that a number box shows whole:
// an international number of fifteen digits, with "*+" before it for a
// fixed line; a network ID of thirteen digits after its "000"; a QQ number
// of eleven digits.
inline const QStringList kPhoneNumberForms = {QStringLiteral("*+999999999999999"), QStringLiteral("0009999999999999"),
                                              QStringLiteral("QQ:99999999999")};
// A multi-line box (see PageTextBox).
QPlainTextEdit* makeMultiLine(QWidget* parent, const QString& name, FieldModel* model);
// An editable combo box with its list, as wide as its longest entry (see
// PageComboBox). Its text stays as typed: nothing completes it, changes its
// letter case or adds it to the list. Choosing an entry (from the list,
// with Up or Down) sets the text to the entry; Up and Down go on from the
// entry the text shows, and the list opens on it (on none where the text
// is no entry). Its list is made when the box first takes the
// focus or its list is first opened: until then count() is 0 (an entry
// added before comes after its entries).
QComboBox* makeComboBox(QWidget* parent, const QString& name, const QStringList& items, FieldModel* model);
// The same for a list that may be long and changes while the program runs
// (the unit-ID history): the box takes its width from the layout, not from
// its entries, and setHistoryEntries replaces its list.
QComboBox* makeHistoryComboBox(QWidget* parent, const QString& name, FieldModel* model);
// Replaces the list of a box made by makeHistoryComboBox; its text is then
// the first entry (the caller sets the text it wants).
void setHistoryEntries(QComboBox* box, const QStringList& entries);
QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& caption, FieldModel* model);
QRadioButton* makeOption(QWidget* parent, const QString& name, const QString& caption);
// Two options of one pair, bound as a pair (see bindOptionPair).
void makeOptionPair(QRadioButton*& first, QRadioButton*& second, QWidget* parent, const QString& firstName,
                    const QString& firstCaption, const QString& secondName, const QString& secondCaption,
                    FieldModel* model);
// A caption; with a buddy it is the input's label (Alt+letter focuses it).
QLabel* makeCaption(QWidget* parent, const QString& text, QWidget* buddy = nullptr, const QString& name = QString());
// Names an input that its label alone does not tell from the window's other
// inputs by the heading of its row or column and the label beside it
// ("第1路继电器输出状态：" and "秒后关闭" give "第1路继电器输出状态：秒后关闭"): its
// accessible name, which screen readers and the messages that name a field
// take before its label.
void nameByHeading(QWidget* input, const QString& heading, const QString& label);
// The openers of a family's seven windows (groups 2 to 8), one under the
// other `spacing` apart, named and captioned as the group-window table says,
// then a stretch; the main window connects them to the registry.
QVBoxLayout* makeGroupOpeners(QWidget* parent, GroupFamily family, int spacing);
// A box ruled round with a line one pixel wide in `line`'s colour, its
// contents inside the line.
QFrame* makeOutlinedBox(QWidget* parent, const QString& name, const QColor& line);
// Shows `widget`'s own text (a caption's, a text view's) in `colour`.
void setTextColour(QWidget* widget, const QColor& colour);
// A label whose caption is a model value (ConnectionCaption).
QLabel* makeStatusLabel(QWidget* parent, const QString& name, FieldModel* model);
// A send-status line (see StatusLineView).
StatusLineView* makeStatusLine(QWidget* parent, const QString& name, FieldModel* model);

}  // namespace rtu
