/*
 * Builds the page controls declared in page_kit.h. Each maker creates its widget under `parent`,
 * sets its object name and, through the shared helper `named`, binds it to a FieldModel when one
 * is given. Option pairs keep a single Tab stop that follows the checked option. History combo
 * boxes hold a QStringListModel, which setHistoryEntries replaces whole. The remaining helpers set
 * captions, accessible names, outlines and text colours.
 */
#include "app/kit/page_kit.h"

#include "app/kit/outlined_box.h"
#include "app/kit/page_combo_box.h"
#include "app/kit/page_text_box.h"
#include "app/kit/status_line_view.h"
#include "app/shell/bindings.h"
#include "store/caption_names.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace rtu {
namespace {

// Returns the widget as its own type W, so a maker can hand back a ValueBox as a QLineEdit or a
// PageComboBox as a QComboBox; with a null model the control is named but stays unbound.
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

QLineEdit* makeValueBox(QWidget* parent, const QString& name, FieldModel* model, const QStringList& forms,
                        ValueBox::Width width) {
  return named(new ValueBox(parent, forms, width), name, model);
}

QPlainTextEdit* makeMultiLine(QWidget* parent, const QString& name, FieldModel* model) {
  return named(new PageTextBox(parent), name, model);
}

QComboBox* makeComboBox(QWidget* parent, const QString& name, const QStringList& items, FieldModel* model) {
  return named(new PageComboBox(parent, PageComboBox::Width::Entries, items), name, model);
}

QComboBox* makeHistoryComboBox(QWidget* parent, const QString& name, FieldModel* model) {
  auto* combo = new PageComboBox(parent, PageComboBox::Width::Layout);
  // A list of texts that a new list replaces at once, without an item per entry.
  combo->setModel(new QStringListModel(combo));
  // The history box starts with an empty text, before any binding gives it one.
  combo->setEditText(QString());
  return named(combo, name, model);
}

void setHistoryEntries(QComboBox* box, const QStringList& entries) {
  // A box made by makeHistoryComboBox gets its whole list in one call; any other box falls back to
  // clearing and adding one item per entry.
  if (auto* list = qobject_cast<QStringListModel*>(box->model())) {
    list->setStringList(entries);
    return;
  }
  box->clear();
  box->addItems(entries);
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
  // The pair is one Tab stop, on its checked option; with neither checked,
  // on the one the Tab order reaches first. The arrow keys move between the
  // two (Qt takes the Tab stop along when the focus comes in by them or by
  // a click, but not when the value comes from the model).
  const auto tabStopOnChecked = [a = first, b = second] {
    // StrongFocus makes an option a Tab stop; ClickFocus still lets a click or the arrow keys
    // focus it.
    const auto stop = [](QRadioButton* option, bool on) {
      option->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    };
    // With a checked and b not, a gets StrongFocus and b ClickFocus; with neither checked both get
    // StrongFocus, so Tab stops on whichever the order reaches first.
    stop(a, a->isChecked() || !b->isChecked());
    stop(b, b->isChecked() || !a->isChecked());
  };
  // Either option toggling reruns the rule, including toggles that come from the model, which Qt's
  // own Tab-stop handling does not follow.
  for (QRadioButton* option : {first, second}) QObject::connect(option, &QAbstractButton::toggled, option, tabStopOnChecked);
  if (model) bindOptionPair(first, second, *model);
  // Sets the starting Tab stops, since no toggle has fired yet.
  tabStopOnChecked();
}

QVBoxLayout* makeGroupOpeners(QWidget* parent, GroupFamily family, int spacing) {
  auto* openers = new QVBoxLayout;
  openers->setSpacing(spacing);
  // One button per group from kFirstWindowGroup to kLastWindowGroup inclusive; the stretch after
  // them keeps them packed at the top.
  for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g)
    openers->addWidget(makeButton(parent, groupOpenerName(family, g), groupWindowCaption(family, g)));
  openers->addStretch(1);
  return openers;
}

QLabel* makeCaption(QWidget* parent, const QString& text, QWidget* buddy, const QString& name) {
  auto* label = new QLabel(text, parent);
  if (!name.isEmpty()) label->setObjectName(name);
  if (buddy) label->setBuddy(buddy);
  return label;
}

void nameByHeading(QWidget* input, const QString& heading, const QString& label) {
  // Both parts are trimmed before and after captionName, then joined by a full-width colon, so
  // stray spaces in either never reach the accessible name.
  input->setAccessibleName(captionName(heading.trimmed()).trimmed() + QStringLiteral("：") +
                           captionName(label.trimmed()).trimmed());
}

QFrame* makeOutlinedBox(QWidget* parent, const QString& name, const QColor& line) {
  auto* box = new OutlinedBox(parent, line);
  box->setObjectName(name);
  return box;
}

void setTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  // WindowText colours a caption's text; Text colours the text of a text view or editor.
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

QLabel* makeStatusLabel(QWidget* parent, const QString& name, FieldModel* model) {
  return named(new QLabel(parent), name, model);
}

StatusLineView* makeStatusLine(QWidget* parent, const QString& name, FieldModel* model) {
  return named(new StatusLineView(parent), name, model);
}

}  // namespace rtu
