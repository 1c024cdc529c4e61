#pragma once

#include "store/field_model.h"

#include <QString>

class QWidget;
class QRadioButton;

namespace rtu {

// A widget that shows a text which grows at its end and loses lines at its
// front (a send-status line), in its shown form: each stored line break
// (CR LF, a lone CR, a lone LF) as one LF, as a multi-line box shows it.
class AppendedTextView {
 public:
  virtual QString shownText() const = 0;
  virtual void showText(const QString& shown) = 0;
  // Adds `shownTail` at the end, then removes `drop` characters of the
  // shown text from the front.
  virtual void appendShownText(const QString& shownTail, qsizetype drop) = 0;

 protected:
  ~AppendedTextView() = default;
};

// Binds a widget to one value of a FieldModel, both ways where the widget
// can be edited, without feedback loops. `name` defaults to the widget's
// objectName (the control name, e.g. "Text19(3)").
//
// Supported widgets and the value they follow:
//   QLineEdit                 its text
//   QPlainTextEdit, QTextEdit its plain text; the model holds line breaks as
//                             CR LF, as a multi-line box stores them
//   QComboBox                 editable: its edit text; otherwise the current
//                             item's text (the list is set by the page)
//   QCheckBox                 "0" / "1"
//   QRadioButton              "True" / "False" (see bindOptionPair for pairs)
//   QLabel, QAbstractButton   the caption (model to widget only)
//   AppendedTextView          its text, shown as a text box shows it (model
//                             to widget only)
//   LampWidget                "True" lit / "False" off (model to widget only)
//
// At binding time a value the model already holds goes to the widget;
// otherwise the widget's design value is put into the model.
// Returns false for a widget kind it cannot bind.
//
// A widget is set only when its value changed. A text box and an
// AppendedTextView follow a value that FieldModel::appendText extends by
// adding the tail and removing what went from the front, never by taking
// the whole text again.
bool bind(QWidget* widget, FieldModel& model, const QString& name = QString());

// While one of these lives, bound widgets do not follow their models at
// once: when the outermost one ends, each widget whose value changed shows
// its value once, in the order the values last changed. The socket's
// data-arrival batch uses it, so that a burst of replies costs each widget
// one update. Outside it every change shows at once.
class WidgetUpdateBatch {
 public:
  WidgetUpdateBatch();
  ~WidgetUpdateBatch();
  WidgetUpdateBatch(const WidgetUpdateBatch&) = delete;
  WidgetUpdateBatch& operator=(const WidgetUpdateBatch&) = delete;
};

// An option pair: two option buttons of which selecting one clears the
// other; both may also be clear. Each is bound to the value named by its
// objectName; when both values say "True", the second one wins.
void bindOptionPair(QRadioButton* first, QRadioButton* second, FieldModel& model);

// The pair rule applied to values alone (a model loaded before its window
// exists): when both options of a pair say "True", the first is cleared.
void applyOptionPairRule(FieldModel& model, const QString& first, const QString& second);

// Every option pair of the main window, first option first, in load order.
struct OptionPair {
  QString first;
  QString second;
};

}  // namespace rtu
