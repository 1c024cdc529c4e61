#pragma once

#include "store/field_model.h"
#include "store/group_windows_table.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace rtu {

// Small helpers for page builders and window designs: each makes a control
// named by its control name and, where it holds a value, binds it to
// `model` (pass nullptr to leave it unbound).

QLineEdit* makeLineEdit(QWidget* parent, const QString& name, FieldModel* model);
QPlainTextEdit* makeMultiLine(QWidget* parent, const QString& name, FieldModel* model);
// An editable combo box with its list; typing never adds to the list.
QComboBox* makeComboBox(QWidget* parent, const QString& name, const QStringList& items, FieldModel* model);
QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& caption, FieldModel* model);
QRadioButton* makeOption(QWidget* parent, const QString& name, const QString& caption);
// Two options of one pair, bound as a pair (see bindOptionPair).
void makeOptionPair(QRadioButton*& first, QRadioButton*& second, QWidget* parent, const QString& firstName,
                    const QString& firstCaption, const QString& secondName, const QString& secondCaption,
                    FieldModel* model);
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption);
// A caption; with a buddy it is the input's label (Alt+letter focuses it).
QLabel* makeCaption(QWidget* parent, const QString& text, QWidget* buddy = nullptr, const QString& name = QString());
// The openers of a family's seven windows (groups 2 to 8), one under the
// other `spacing` apart, named and captioned as the group-window table says,
// then a stretch; the main window connects them to the registry.
QVBoxLayout* makeGroupOpeners(QWidget* parent, GroupFamily family, int spacing);
// A label whose caption is a model value (a send-status line, ConnectionCaption).
QLabel* makeStatusLabel(QWidget* parent, const QString& name, FieldModel* model);

}  // namespace rtu
