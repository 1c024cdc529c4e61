#include "app/shell/group_windows.h"

#include "app/kit/page_keys.h"
#include "app/kit/push_button.h"
#include "app/kit/tab_order.h"
#include "app/shell/app_context.h"
#include "app/shell/measurement_window.h"
#include "app/shell/store_warnings.h"
#include "app/shell/twips.h"
#include "app/shell/window_guard.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rtu {
namespace {

bool validGroup(int group) { return group >= kFirstWindowGroup && group <= kLastWindowGroup; }

// A window opens with its first field focused: the first control Tab stops
// on, in its Tab order, focused as on the window's activation. A window
// brought forward again keeps the focus it has.
void focusFirstField(QWidget* window) {
  if (window->focusWidget()) return;
  for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisibleTo(window) && w->isEnabled()) {
      focusAsOnActivation(w);
      return;
    }
  }
}

// The stand-in of a family whose design is not built yet: a plain window
// with its caption and the return button; it loads and stores nothing.
class PlainDesign : public GroupWindowDesign {
 public:
  using GroupWindowDesign::GroupWindowDesign;

  void loadModel(int, FieldModel&, AppContext&) override {}
  QStringList fileNames(int) const override { return {}; }

  QWidget* createWindow(int group, FieldModel&, AppContext&) override {
    auto* window = new QWidget(nullptr, Qt::Window);
    auto* layout = new QVBoxLayout(window);
    auto* title = new QLabel(caption(group), window);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title, 1);
    QPushButton* back = makeButton(window, QStringLiteral("Command1"), QString::fromUtf8("返       回"));
    layout->addWidget(back, 0, Qt::AlignHCenter);
    QObject::connect(back, &QPushButton::clicked, window, &QWidget::close);
    window->resize(420, 220);
    return window;
  }
};

}  // namespace

GroupWindowRegistry::GroupWindowRegistry(AppContext& ctx, QObject* parent) : QObject(parent), ctx_(ctx) {
  for (GroupFamily family : kGroupFamilies) designs_[family] = std::make_shared<PlainDesign>(family);
}

GroupWindowRegistry::~GroupWindowRegistry() {
  // Windows have no parent: they go with the registry.
  for (auto& [key, instance] : instances_) {
    delete instance.window.data();
    delete instance.model.data();
  }
  delete measurement_.data();
}

void GroupWindowRegistry::setDesign(std::shared_ptr<GroupWindowDesign> design) {
  if (design) designs_[design->family()] = std::move(design);
}

GroupWindowDesign& GroupWindowRegistry::design(GroupFamily family) const { return *designs_.at(family); }

QStringList GroupWindowRegistry::fileNames() const {
  QStringList names;
  for (const auto& [family, windowDesign] : designs_)
    for (int group = kFirstWindowGroup; group <= kLastWindowGroup; ++group) names += windowDesign->fileNames(group);
  return names;
}

GroupWindowRegistry::Instance* GroupWindowRegistry::find(GroupFamily family, int group) {
  auto it = instances_.find({family, group});
  if (it == instances_.end() || !it->second.model) return nullptr;
  return &it->second;
}

const GroupWindowRegistry::Instance* GroupWindowRegistry::find(GroupFamily family, int group) const {
  auto it = instances_.find({family, group});
  if (it == instances_.end() || !it->second.model) return nullptr;
  return &it->second;
}

GroupWindowRegistry::Instance& GroupWindowRegistry::load(GroupFamily family, int group) {
  if (Instance* existing = find(family, group)) return *existing;
  Instance& instance = instances_[{family, group}];
  instance = Instance{};
  auto* model = new FieldModel(this);
  model->setObjectName(groupWindowName(family, group));
  instance.model = model;
  GroupWindowDesign& d = design(family);
  const StoreWrites writes = ctx_.store.writesOf([&] { d.loadModel(group, *model, ctx_); });
  if (const StoreMessage message = loadWarning(ctx_.store.folder(), LoadSource::window(d.caption(group)), writes);
      !message.isEmpty()) {
    // As at start-up, what the store did not take is told once the load is
    // done: when what loaded the window (its opener, a reply) has returned,
    // so that the box's event loop finds no loading half done.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
          if (ctx_.warningReporter) ctx_.warningReporter(message.title, message.text);
        },
        Qt::QueuedConnection);
  }
  return instance;
}

FieldModel* GroupWindowRegistry::model(GroupFamily family, int group) {
  if (!validGroup(group)) return nullptr;
  return load(family, group).model;
}

FieldModel* GroupWindowRegistry::loadedModel(GroupFamily family, int group) const {
  const Instance* instance = find(family, group);
  return instance ? instance->model.data() : nullptr;
}

GroupModelResolver GroupWindowRegistry::resolver(GroupFamily family) {
  return [this, family](int group) -> FieldModel* {
    if (group == 1) return &ctx_.main;
    return model(family, group);
  };
}

QWidget* GroupWindowRegistry::window(GroupFamily family, int group) const {
  const Instance* instance = find(family, group);
  return instance ? instance->window.data() : nullptr;
}

bool GroupWindowRegistry::isShown(GroupFamily family, int group) const {
  const QWidget* w = window(family, group);
  return w && w->isVisible();
}

QWidget* GroupWindowRegistry::open(GroupFamily family, int group) {
  if (!validGroup(group)) return nullptr;
  Instance& instance = load(family, group);
  GroupWindowDesign& d = design(family);
  if (!instance.window) {
    QWidget* w = d.createWindow(group, *instance.model, ctx_);
    w->setObjectName(groupWindowName(family, group));
    w->setWindowTitle(d.caption(group));
    // The model lives as long as its window, which may outlive its closing
    // while one of its operations still runs.
    instance.model->setParent(w);
    w->installEventFilter(this);
    ignorePageKeys(w);
    instance.window = w;
    emit windowCreated(family, group, w);
  }
  QWidget* w = instance.window;
  const TwipsOffset offset = d.offset();
  showAtOffset(w, anchor_, offset.top, offset.left);
  focusFirstField(w);
  w->raise();
  w->activateWindow();

  if (family == GroupFamily::RelayCommands) {
    closeRelayCommandWindows(group);
    ctx_.main.setText(QStringLiteral("Label1(79)"), QString());
    ctx_.main.setText(QStringLiteral("Label1(80)"), QString());
    instance.model->setText(QStringLiteral("Label3"), QString());
    closeMeasurementWindow();
  }
  return w;
}

void GroupWindowRegistry::discard(Instance& instance) {
  QPointer<QWidget> w = instance.window;
  QPointer<FieldModel> m = instance.model;
  instance = Instance{};
  if (w) {
    w->removeEventFilter(this);
    closeWindowSafely(w);  // takes its model with it
  } else if (m) {
    m->deleteLater();
  }
}

void GroupWindowRegistry::close(GroupFamily family, int group) {
  if (Instance* instance = find(family, group)) discard(*instance);
}

void GroupWindowRegistry::closeRelayCommandWindows(int exceptGroup) {
  for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) {
    if (g == exceptGroup) continue;
    // A window loaded hidden by a reply counts as open too.
    if (Instance* instance = find(GroupFamily::RelayCommands, g)) discard(*instance);
  }
}

void GroupWindowRegistry::closeAll() {
  closeMeasurementWindow();
  for (auto& [key, instance] : instances_) discard(instance);
}

MeasurementWindow* GroupWindowRegistry::measurementWindow() const { return measurement_.data(); }

MeasurementWindow* GroupWindowRegistry::openMeasurementWindow(double topTwips, double leftTwips) {
  if (!measurement_) {
    measurement_ = new MeasurementWindow;
    measurement_->installEventFilter(this);
    ignorePageKeys(measurement_);
    emit measurementWindowCreated(measurement_);
  }
  showAtOffset(measurement_, anchor_, topTwips, leftTwips);
  focusFirstField(measurement_);
  measurement_->raise();
  measurement_->activateWindow();
  return measurement_;
}

void GroupWindowRegistry::closeMeasurementWindow() {
  QPointer<MeasurementWindow> w = measurement_;
  measurement_ = nullptr;
  if (w) {
    w->removeEventFilter(this);
    closeWindowSafely(w);
  }
}

bool GroupWindowRegistry::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
    // Esc that no control of the window took (an open list takes it and
    // closes) does what the close box does, as in a dialog.
    static_cast<QWidget*>(watched)->close();
    return true;
  }
  if (event->type() == QEvent::Close) {
    // The window's close box or its return button: it closes for good.
    if (watched == measurement_.data()) {
      closeMeasurementWindow();
      return false;
    }
    for (auto& [key, instance] : instances_) {
      if (instance.window && watched == instance.window.data()) {
        discard(instance);
        break;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace rtu
