#include "app/shell/page_kit.h"

#include "app/shell/bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace rtu {
namespace {

// A send-status line: a one-line caption whose text keeps growing while
// units send texts. A short text is shown as any caption shows it; a long
// one neither widens the page nor costs more to lay out and paint than a
// short one: it asks for one line and draws only the part of its first line
// that can show. text() is always the whole text.
class StatusLineLabel : public QLabel {
 public:
  explicit StatusLineLabel(QWidget* parent) : QLabel(parent) {}

  QSize sizeHint() const override { return isLong() ? oneLine() : QLabel::sizeHint(); }
  QSize minimumSizeHint() const override { return isLong() ? oneLine() : QLabel::minimumSizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!isLong()) {
      QLabel::paintEvent(event);
      return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const int m = margin();
    const QRect area = contentsRect().adjusted(m, m, -m, -m);
    // More characters than the narrowest of them could fill the line with.
    const qsizetype fits = 3 * std::max(area.width(), 0) / std::max(fontMetrics().averageCharWidth(), 1) + 16;
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), firstLine(fits), foregroundRole());
  }

 private:
  static constexpr qsizetype kShortText = 256;

  bool isLong() const { return text().size() > kShortText; }

  // One line high, as wide as an empty caption.
  QSize oneLine() const {
    const QMargins c = contentsMargins();
    const int m = 2 * margin();
    return QSize(m + c.left() + c.right(), fontMetrics().height() + m + c.top() + c.bottom()).expandedTo(minimumSize());
  }

  // The first line, at most `limit` characters of it.
  QString firstLine(qsizetype limit) const {
    const QString all = text();
    limit = std::min(limit, all.size());
    qsizetype n = 0;
    while (n < limit && all[n] != u'\r' && all[n] != u'\n' && all[n] != QChar::LineSeparator &&
           all[n] != QChar::ParagraphSeparator)
      ++n;
    if (n > 0 && n < all.size() && all[n - 1].isHighSurrogate()) --n;
    return all.left(n);
  }
};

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
  // The pair is one Tab stop, on its checked option; with neither checked,
  // on the one the Tab order reaches first. The arrow keys move between the
  // two (Qt takes the Tab stop along when the focus comes in by them or by
  // a click, but not when the value comes from the model).
  const auto tabStopOnChecked = [a = first, b = second] {
    const auto stop = [](QRadioButton* option, bool on) {
      option->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    };
    stop(a, a->isChecked() || !b->isChecked());
    stop(b, b->isChecked() || !a->isChecked());
  };
  for (QRadioButton* option : {first, second}) QObject::connect(option, &QAbstractButton::toggled, option, tabStopOnChecked);
  if (model) bindOptionPair(first, second, *model);
  tabStopOnChecked();
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

QVBoxLayout* makeGroupOpeners(QWidget* parent, GroupFamily family, int spacing) {
  auto* openers = new QVBoxLayout;
  openers->setSpacing(spacing);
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

QLabel* makeStatusLabel(QWidget* parent, const QString& name, FieldModel* model) {
  auto* label = new StatusLineLabel(parent);
  label->setTextFormat(Qt::PlainText);
  return named(label, name, model);
}

}  // namespace rtu
