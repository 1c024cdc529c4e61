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
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace rtu {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kLf = QStringLiteral("\n");

QString toStored(QString shown) { return shown.replace(kLf, kCrLf); }

// A stored text as a text box shows it: each line break (CR LF, a lone CR,
// a lone LF) as one LF, so that each stored break is one break on screen.
QString toShown(const QString& stored) {
  if (!stored.contains(u'\r')) return stored;
  QString out;
  out.reserve(stored.size());
  for (qsizetype i = 0; i < stored.size(); ++i) {
    if (stored[i] != u'\r') {
      out += stored[i];
      continue;
    }
    out += u'\n';
    if (i + 1 < stored.size() && stored[i + 1] == u'\n') ++i;
  }
  return out;
}

class Link;

// The widgets that wait for the end of the outermost WidgetUpdateBatch.
struct PendingUpdates {
  int depth = 0;
  quint64 sequence = 0;
  std::vector<QPointer<Link>> links;
};

PendingUpdates& pendingUpdates() {
  static PendingUpdates pending;
  return pending;
}

// One widget bound to one model value. Lives as a child of the widget, so it
// goes with it; the model may go first.
class Link : public QObject {
 public:
  Link(QWidget* widget, FieldModel& model, QString name) : QObject(widget), model_(&model), name_(std::move(name)) {}

  std::function<QString()> read;               // the widget's value, as stored
  std::function<void(const QString&)> show;    // put a model value into the widget
  // Text boxes: adds a shown text at the end, then removes `drop`
  // characters of the shown text from the front.
  std::function<void(const QString& shownTail, qsizetype drop)> append;
  bool editable = true;
  // Whether the widget is read back before it is set (not for text boxes:
  // that would cost their whole text).
  bool readFirst = true;

  const QString& name() const { return name_; }
  quint64 sequence() const { return sequence_; }

  // The model's value changed.
  void fromModel() {
    if (updating_ || !model_) return;
    if (pendingUpdates().depth > 0) {
      wait(Pending::Whole);
      return;
    }
    showValue();
  }

  // The model's value was extended by appendText. False when the widget
  // must take the whole value instead.
  bool appended(const TextAppend& change) {
    if (updating_ || !model_) return true;
    if (!append || change.joinsCrLf || pending_ == Pending::Whole) return false;
    if (pendingUpdates().depth > 0) {
      // Each tail is converted on its own, as it would be shown at once: a
      // lone CR ending one tail and an LF starting the next are two breaks
      // (had the model joined them, the box would take the whole value), but
      // joined before converting they would show as one.
      wait(Pending::Tail);
      pendingTail_ += toShown(change.tail);
      pendingDrop_ += change.dropped - change.droppedCrLf;
      return true;
    }
    showTail(toShown(change.tail), change.dropped - change.droppedCrLf);
    return true;
  }

  // The end of the batch: what waited goes to the widget.
  void catchUp() {
    const Pending pending = std::exchange(pending_, Pending::None);
    if (!model_) return;
    if (pending == Pending::Whole) {
      showValue();
    } else if (pending == Pending::Tail) {
      const QString shownTail = std::exchange(pendingTail_, QString());
      showTail(shownTail, std::exchange(pendingDrop_, 0));
    }
  }

  void toModel() {
    // While its own update waits, the widget's state is older than the
    // model's value: another widget's catching up must not write it back.
    if (updating_ || !model_ || !editable || pending_ != Pending::None) return;
    updating_ = true;
    model_->setText(name_, read());
    updating_ = false;
  }

  // First sync: the model's value if it has one, else the widget's design value.
  void start() {
    if (!model_) return;
    if (model_->contains(name_)) {
      showValue();
    } else if (read) {
      updating_ = true;
      model_->setText(name_, read());
      updating_ = false;
    }
  }

 private:
  enum class Pending { None, Tail, Whole };

  void wait(Pending kind) {
    PendingUpdates& pending = pendingUpdates();
    if (pending_ == Pending::None) pending.links.emplace_back(this);
    if (kind == Pending::Whole) {
      pending_ = Pending::Whole;
      pendingTail_.clear();
      pendingDrop_ = 0;
    } else if (pending_ == Pending::None) {
      pending_ = Pending::Tail;
    }
    sequence_ = ++pending.sequence;
  }

  void showValue() {
    const QString value = model_->text(name_);
    if (readFirst && read && read() == value) return;
    updating_ = true;
    show(value);
    updating_ = false;
  }

  void showTail(const QString& shownTail, qsizetype drop) {
    updating_ = true;
    append(shownTail, drop);
    updating_ = false;
  }

  QPointer<FieldModel> model_;
  QString name_;
  bool updating_ = false;
  Pending pending_ = Pending::None;
  QString pendingTail_;      // shown form
  qsizetype pendingDrop_ = 0;  // shown characters
  quint64 sequence_ = 0;
};

// Routes a model's changes to the links of the changed name only.
class Hub : public QObject {
 public:
  explicit Hub(FieldModel& model) : QObject(&model) {
    setObjectName(QStringLiteral("rtu_binding_hub"));
    connect(&model, &FieldModel::valueChanged, this, &Hub::changed);
    connect(&model, &FieldModel::valueAppended, this, &Hub::appended);
  }

  static Hub& of(FieldModel& model) {
    if (auto* hub = model.findChild<Hub*>(QStringLiteral("rtu_binding_hub"), Qt::FindDirectChildrenOnly)) return *hub;
    return *new Hub(model);
  }

  void add(Link* link) { links_.insert(link->name(), link); }

 private:
  // A copy of the name's links: a widget's own handlers may bind or destroy
  // widgets meanwhile.
  QList<QPointer<Link>> linksOf(const QString& name) {
    const QList<QPointer<Link>> links = links_.values(name);
    for (const QPointer<Link>& link : links) {
      if (!link) {
        links_.remove(name, QPointer<Link>());
        break;
      }
    }
    return links;
  }

  void changed(const QString& name) {
    if (appendedName_ && *appendedName_ == name) {  // the valueChanged of an append already shown
      appendedName_.reset();
      return;
    }
    for (const QPointer<Link>& link : linksOf(name))
      if (link) link->fromModel();
  }

  void appended(const QString& name, const TextAppend& change) {
    for (const QPointer<Link>& link : linksOf(name))
      if (link && !link->appended(change) && link) link->fromModel();
    appendedName_ = name;
  }

  QMultiHash<QString, QPointer<Link>> links_;
  std::optional<QString> appendedName_;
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

// Adds `shownTail` at the end of the document and removes `drop`
// characters from its front, leaving the undo history as setPlainText
// leaves it: empty. Two small edits, not one that spans the document, so
// that only the lines touched are laid out again.
void appendToDocument(QTextDocument* document, const QString& shownTail, qsizetype drop) {
  const bool undo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  QTextCursor cursor(document);
  if (!shownTail.isEmpty()) {
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shownTail);
  }
  if (drop > 0) {
    // In an edit block the cursor does not lay out the lines it is moved
    // through to learn its place on them: the lines dropped are not laid
    // out only to be removed.
    cursor.beginEditBlock();
    cursor.setPosition(0);
    cursor.setPosition(static_cast<int>(std::min<qsizetype>(drop, document->characterCount() - 1)), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
  }
  document->setUndoRedoEnabled(undo);
}

template <typename Edit>
void textEditLink(Link* link, Edit* edit) {
  link->readFirst = false;
  link->read = [edit] { return toStored(edit->toPlainText()); };
  link->show = [edit](const QString& v) {
    // An empty box with nothing to undo already shows an empty value as
    // setPlainText would leave it.
    const QTextDocument* document = edit->document();
    if (v.isEmpty() && document->isEmpty() && !document->isUndoAvailable() && !document->isRedoAvailable() &&
        !document->isModified())
      return;
    edit->setPlainText(toShown(v));
  };
  link->append = [edit](const QString& shownTail, qsizetype drop) { appendToDocument(edit->document(), shownTail, drop); };
  QObject::connect(edit, &Edit::textChanged, link, &Link::toModel);
}

}  // namespace

WidgetUpdateBatch::WidgetUpdateBatch() { ++pendingUpdates().depth; }

WidgetUpdateBatch::~WidgetUpdateBatch() {
  PendingUpdates& pending = pendingUpdates();
  if (--pending.depth > 0) return;
  while (!pending.links.empty()) {
    std::vector<QPointer<Link>> links = std::exchange(pending.links, {});
    std::erase_if(links, [](const QPointer<Link>& link) { return link.isNull(); });
    std::stable_sort(links.begin(), links.end(),
                     [](const QPointer<Link>& a, const QPointer<Link>& b) { return a->sequence() < b->sequence(); });
    for (const QPointer<Link>& link : links)
      if (link) link->catchUp();
  }
}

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
  } else if (auto* view = dynamic_cast<AppendedTextView*>(widget)) {
    link->editable = false;
    link->readFirst = false;
    link->read = [view] { return toStored(view->shownText()); };
    link->show = [view](const QString& v) { view->showText(toShown(v)); };
    link->append = [view](const QString& shownTail, qsizetype drop) { view->appendShownText(shownTail, drop); };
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
