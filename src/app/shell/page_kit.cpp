#include "app/shell/page_kit.h"

#include "app/shell/bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace rtu {
namespace {

template <typename W>
W* named(W* widget, const QString& name, FieldModel* model) {
  widget->setObjectName(name);
  if (model) bind(widget, *model);
  return widget;
}

}  // namespace

QLineEdit* makeLineEdit(QWidget* parent, const QString& name, FieldModel* model) {
  return named(new QLineEdit(parent), name, model);
}

QPlainTextEdit* makeMultiLine(QWidget* parent, const QString& name, FieldModel* model) {
  auto* edit = new QPlainTextEdit(parent);
  edit->setTabChangesFocus(true);
  return named(edit, name, model);
}

QComboBox* makeComboBox(QWidget* parent, const QString& name, const QStringList& items, FieldModel* model) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->addItems(items);
  combo->setEditText(QString());
  return named(combo, name, model);
}

QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& caption, FieldModel* model) {
  return named(new QCheckBox(caption, parent), name, model);
}

QRadioButton* makeOption(QWidget* parent, const QString& name, const QString& caption) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(name);
  return option;
}

void makeOptionPair(QRadioButton*& first, QRadioButton*& second, QWidget* parent, const QString& firstName,
                    const QString& firstCaption, const QString& secondName, const QString& secondCaption,
                    FieldModel* model) {
  first = makeOption(parent, firstName, firstCaption);
  second = makeOption(parent, secondName, secondCaption);
  if (model) bindOptionPair(first, second, *model);
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

QLabel* makeCaption(QWidget* parent, const QString& text, QWidget* buddy, const QString& name) {
  auto* label = new QLabel(text, parent);
  if (!name.isEmpty()) label->setObjectName(name);
  if (buddy) label->setBuddy(buddy);
  return label;
}

QLabel* makeStatusLabel(QWidget* parent, const QString& name, FieldModel* model) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  return named(label, name, model);
}

}  // namespace rtu
