#include "app/shell/bindings.h"

#include "app/shell/lamp.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>

#include <functional>

namespace rtu {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kLf = QStringLiteral("\n");

QString toStored(QString shown) { return shown.replace(kLf, kCrLf); }
QString toShown(QString stored) { return stored.replace(kCrLf, kLf); }

// One widget bound to one model value. Lives as a child of the widget, so it
// goes with it; the model may go first.
class Link : public QObject {
 public:
  Link(QWidget* widget, FieldModel& model, QString name) : QObject(widget), model_(&model), name_(std::move(name)) {}

  std::function<QString()> read;               // the widget's value, as stored
  std::function<void(const QString&)> show;    // put a model value into the widget
  bool editable = true;

  const QString& name() const { return name_; }

  void fromModel() {
    if (updating_ || !model_) return;
    const QString value = model_->text(name_);
    if (read && read() == value) return;
    updating_ = true;
    show(value);
    updating_ = false;
  }

  void toModel() {
    if (updating_ || !model_ || !editable) return;
    updating_ = true;
    model_->setText(name_, read());
    updating_ = false;
  }

  // First sync: the model's value if it has one, else the widget's design value.
  void start() {
    if (!model_) return;
    if (model_->contains(name_)) {
      fromModel();
    } else if (read) {
      updating_ = true;
      model_->setText(name_, read());
      updating_ = false;
    }
  }

 private:
  QPointer<FieldModel> model_;
  QString name_;
  bool updating_ = false;
};

// Routes a model's changes to the links of the changed name only.
class Hub : public QObject {
 public:
  explicit Hub(FieldModel& model) : QObject(&model) {
    setObjectName(QStringLiteral("rtu_binding_hub"));
    connect(&model, &FieldModel::valueChanged, this, &Hub::changed);
  }

  static Hub& of(FieldModel& model) {
    if (auto* hub = model.findChild<Hub*>(QStringLiteral("rtu_binding_hub"), Qt::FindDirectChildrenOnly)) return *hub;
    return *new Hub(model);
  }

  void add(Link* link) { links_.insert(link->name(), link); }

 private:
  void changed(const QString& name) {
    // A copy: a widget's own handlers may bind or destroy widgets meanwhile.
    const QList<QPointer<Link>> links = links_.values(name);
    bool stale = false;
    for (const QPointer<Link>& link : links) {
      if (link) link->fromModel();
      else stale = true;
    }
    if (stale) links_.remove(name, QPointer<Link>());
  }

  QMultiHash<QString, QPointer<Link>> links_;
};

void uncheck(QAbstractButton* button) {
  if (!button->isChecked()) return;
  if (QButtonGroup* group = button->group(); group && group->exclusive()) {
    group->setExclusive(false);
    button->setChecked(false);
    group->setExclusive(true);
  } else if (button->autoExclusive()) {
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  } else {
    button->setChecked(false);
  }
}

template <typename Edit>
void textEditLink(Link* link, Edit* edit) {
  link->read = [edit] { return toStored(edit->toPlainText()); };
  link->show = [edit](const QString& v) { edit->setPlainText(toShown(v)); };
  QObject::connect(edit, &Edit::textChanged, link, &Link::toModel);
}

}  // namespace

bool bind(QWidget* widget, FieldModel& model, const QString& nameOrEmpty) {
  if (!widget) return false;
  const QString name = nameOrEmpty.isEmpty() ? widget->objectName() : nameOrEmpty;
  auto* link = new Link(widget, model, name);

  if (auto* lamp = qobject_cast<LampWidget*>(widget)) {
    link->editable = false;
    link->read = [lamp] { return lamp->isLit() ? QStringLiteral("True") : QStringLiteral("False"); };
    link->show = [lamp](const QString& v) { lamp->setLit(v == QLatin1String("True")); };
  } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    link->read = [line] { return line->text(); };
    link->show = [line](const QString& v) { line->setText(v); };
    QObject::connect(line, &QLineEdit::textChanged, link, &Link::toModel);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    textEditLink(link, plain);
  } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
    textEditLink(link, rich);
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    link->read = [combo] { return combo->currentText(); };
    if (combo->isEditable()) {
      link->show = [combo](const QString& v) { combo->setEditText(v); };
      QObject::connect(combo, &QComboBox::editTextChanged, link, &Link::toModel);
    } else {
      link->show = [combo](const QString& v) { combo->setCurrentText(v); };
      QObject::connect(combo, &QComboBox::currentTextChanged, link, &Link::toModel);
    }
  } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
    link->read = [check] { return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    link->show = [check, &model, name](const QString&) { check->setChecked(model.check(name) != 0); };
    QObject::connect(check, &QCheckBox::toggled, link, &Link::toModel);
  } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
    link->read = [radio] { return radio->isChecked() ? QStringLiteral("True") : QStringLiteral("False"); };
    link->show = [radio](const QString& v) {
      if (v == QLatin1String("True")) radio->setChecked(true);
      else uncheck(radio);
    };
    QObject::connect(radio, &QRadioButton::toggled, link, &Link::toModel);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    link->editable = false;
    link->read = [button] { return button->text(); };
    link->show = [button](const QString& v) { button->setText(v); };
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    link->editable = false;
    link->read = [label] { return label->text(); };
    link->show = [label](const QString& v) { label->setText(v); };
  } else {
    delete link;
    return false;
  }

  Hub::of(model).add(link);
  link->start();
  return true;
}

void bindOptionPair(QRadioButton* first, QRadioButton* second, FieldModel& model) {
  auto* group = new QButtonGroup(first);
  group->setExclusive(true);
  group->addButton(first);
  group->addButton(second);
  bind(first, model);
  bind(second, model);
}

void applyOptionPairRule(FieldModel& model, const QString& first, const QString& second) {
  if (model.option(first) && model.option(second)) model.setOption(first, false);
}

}  // namespace rtu
