#include "app/form1/main_window.h"

#include "app/form1/default_pages.h"
#include "app/shell/bindings.h"
#include "app/kit/page_keys.h"
#include "app/kit/page_kit.h"
#include "app/kit/tab_order.h"
#include "app/shell/twips.h"
#include "store/main_window_fields.h"
#include "store/unit_ids.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>

namespace rtu {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Tab n (from 1) shows tabFrames[n - 1]; the eleventh is the exit tab.
const char* const kTabFrames[] = {"Frame1", "Frame4", "Frame2",  "Frame3", "Frame5",
                                  "Frame18", "Frame7", "Frame17", "Frame6", "Frame8"};

struct Navigation {
  const char* button;
  const char* onPage;
  const char* frame;
};

// The sixteen navigation buttons, the page each lies on and the page it
// shows; each selects the tab of the page it shows, so the strip always
// names the page shown.
const Navigation kNavigation[] = {
    {"Command11", "Frame1", "Frame4"},  {"Command14", "Frame4", "Frame1"},  {"Command15", "Frame4", "Frame2"},
    {"Command17", "Frame2", "Frame4"},  {"Command18", "Frame2", "Frame3"},  {"Command19", "Frame3", "Frame2"},
    {"Command20", "Frame3", "Frame5"},  {"Command21", "Frame5", "Frame3"},  {"Command22", "Frame5", "Frame7"},
    {"Command23", "Frame7", "Frame5"},  {"Command24", "Frame7", "Frame8"},  {"Command25", "Frame8", "Frame7"},
    {"Command26", "Frame8", "Frame17"}, {"Command27", "Frame17", "Frame8"}, {"Command28", "Frame17", "Frame6"},
    {"Command29", "Frame6", "Frame17"},
};

// The tab (from 0) whose page is `frameName`; -1 for none.
int tabOfFrame(const QString& frameName) {
  for (int i = 0; i < int(std::size(kTabFrames)); ++i)
    if (frameName == QLatin1String(kTabFrames[i])) return i;
  return -1;
}

// The page shown at every start.
const QString kStartPage = QStringLiteral("Frame1");

const QString kUnitId = QStringLiteral("Combo1");
const QString kLamp = QStringLiteral("Shape1(0)");
const QString kConnectionCaption = QStringLiteral("Label1(161)");

// The client area the pages are laid out for, with the line height of the
// font they were laid out with (WenQuanYi Micro Hei at Qt's default size):
// room for the widest page, and for the tallest one under the tab strip (the
// analogue page's channels scroll), within what a 1366×768 screen leaves.
constexpr int kReferenceLineHeight = 14;
constexpr QSize kStartClientSize(1262, 716);

}  // namespace

// Any search among the objects of the page area by type (findChild,
// findChildren) asks each object for its meta-object. This one, the first
// child of the page area, has every page built before it answers, so that
// a search finds the controls of pages not shown yet as if the window had
// built them all at its start.
class MainWindow::PageSearchHook : public QObject {
 public:
  PageSearchHook(MainWindow* window, QWidget* pageArea) : QObject(pageArea), window_(window) {}
  const QMetaObject* metaObject() const override {
    if (window_ && !window_->buildingPage_) window_->buildAllPages();
    return &QObject::staticMetaObject;
  }
  // From the window's destruction on, nothing more is built.
  void disarm() { window_ = nullptr; }

 private:
  MainWindow* window_;
};

// TabStrip1. The keyboard can stand on the exit tab without selecting it:
// the arrow keys that move onto it leave the page's tab selected and show
// the focus on the exit tab, where Enter or Space ends the program.
class MainWindow::TabStrip : public QTabBar {
 public:
  using QTabBar::QTabBar;

  // The tab the keyboard stands on when it is not the selected one; -1 for none.
  int keyboardTab() const { return keyboardTab_; }
  // Puts the keyboard on tab `index` (-1: back on the selected one). Assistive
  // tools are told the focus is there.
  void setKeyboardTab(int index) {
    if (keyboardTab_ == index) return;
    keyboardTab_ = index;
    update();
    if (hasFocus()) tellFocus(index >= 0 ? index : currentIndex());
  }

 protected:
  // The keyboard's tab shows the focus however the strip got it: styles draw
  // a focus frame only after the keyboard moved the focus, and a click on a
  // tab followed by an arrow key is the keyboard too.
  void initStyleOption(QStyleOptionTab* option, int index) const override {
    QTabBar::initStyleOption(option, index);
    if (keyboardTab_ < 0 || !hasFocus()) return;
    if (index == keyboardTab_) {
      option->state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    } else {
      option->state &= ~QStyle::State_HasFocus;
    }
  }
  void focusOutEvent(QFocusEvent* event) override {
    setKeyboardTab(-1);
    QTabBar::focusOutEvent(event);
  }

 private:
  void tellFocus(int index) {
    if (index < 0 || !QAccessible::isActive()) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
  }

  int keyboardTab_ = -1;
};

const QStringList& MainWindow::frameNames() {
  static const QStringList names = {"Frame1", "Frame2", "Frame3", "Frame4",  "Frame5",
                                    "Frame6", "Frame7", "Frame8", "Frame17", "Frame18"};
  return names;
}

const QStringList& MainWindow::tabCaptions() {
  static const QStringList captions = {
      u8(" 网络连接 "), u8(" 上网设置 "),   u8(" 遥控设置 "),         u8(" 定时设置 "),
      u8(" 输出设置 "), u8(" 空调遥控 "),   u8("报警号码设置"),       u8("报警内容设置"),
      u8("A/D转换（整体板）"), u8("A/D转换（分散板）"), u8(" 退    出 ")};
  return captions;
}

MainWindow::MainWindow(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(u8("澜枢设置软件 V3.6  网络版"));

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(0);

  tabs_ = new TabStrip(central);
  tabs_->setObjectName(QStringLiteral("TabStrip1"));
  tabs_->setExpanding(false);
  tabs_->setDrawBase(true);
  for (const QString& caption : tabCaptions()) tabs_->addTab(caption);
  // The strip's scroll arrows take no Tab stop: the arrow keys bring every
  // tab into view.
  for (QToolButton* arrow : tabs_->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    arrow->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(tabs_);

  // The page shown, framed under the strip. The page area does not scroll:
  // each page's content scrolls above and beside the page's buttons, and the
  // window keeps the room the page shown needs for them.
  pageArea_ = new QFrame(central);
  pageArea_->setObjectName(QStringLiteral("PageArea"));
  pageArea_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // The first child of the page area, before the containers.
  searchHook_ = new PageSearchHook(this, pageArea_);
  auto* stack = new QGridLayout(pageArea_);
  stack->setContentsMargins(0, 0, 0, 0);
  for (const QString& name : frameNames()) {
    auto* frame = new QWidget(pageArea_);
    frame->setObjectName(name);
    stack->addWidget(frame, 0, 0);
    frames_.append(frame);
  }
  layout->addWidget(pageArea_, 1);
  setCentralWidget(central);

  ctx_.mainWindow = this;
  ctx_.groups.setAnchor(this);

  emit ctx_.mainWindowStarting();
  if (ctx_.pagesBuiltWhenNeeded()) {
    buildPage(container(kStartPage));
  } else {
    buildAllPages();
  }
  if (const QScreen* s = screen()) {
    resize(startSize(s->availableGeometry().size()));
    startFit_ = size();
  }

  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (index < 0) return;
    if (isExitTab(index) && index != pressedTab_) {
      // The arrow keys move onto the exit tab without ending the program
      // and without selecting it: the page's tab stays selected. A click on
      // it, or Enter or Space on it, ends the program.
      selectingFromCode_ = true;
      tabs_->setCurrentIndex(pageTab_);
      selectingFromCode_ = false;
      tabs_->setKeyboardTab(index);
      return;
    }
    if (!isExitTab(index)) pageTab_ = index;
    if (selectingFromCode_) return;
    tabs_->setKeyboardTab(-1);
    tabSelected(index);
  });
  // Clicking the tab that is already selected runs the handler too.
  connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index < 0 || index != tabs_->currentIndex()) return;
    if (isExitTab(index) && index != pressedTab_) return;  // another button than the left
    tabSelected(index);
  });
  // The wheel does not step through the tabs: rolling it over the strip
  // would run their handlers and, on the last tab, end the program. The
  // filter also tells a click from the keyboard and takes Enter and Space.
  tabs_->installEventFilter(this);
  // As in a tab widget, wherever the focus is in the window: Ctrl+Tab and
  // Ctrl+PageDown go to the next page, Ctrl+Shift+Tab and Ctrl+PageUp to the
  // previous one.
  for (const PageKey& key : kPageKeys)
    connect(new QShortcut(QKeySequence(key.keys), this), &QShortcut::activated, this,
            [this, step = key.step] { stepPage(step); });
  connect(&ctx_, &AppContext::historyChanged, this, &MainWindow::refreshUnitIdList);

  formLoad();
  // The window starts with the unit-ID box focused, so that an ID can be
  // typed at once: the ID it shows is selected, as a box reached by Tab
  // selects its text, so that what is typed first replaces it, and an arrow
  // key first keeps it to be edited.
  if (unitIdBox_) {
    focusAsOnActivation(unitIdBox_);
    if (QLineEdit* edit = unitIdBox_->lineEdit()) edit->selectAll();
  }
}

QTabBar* MainWindow::tabStrip() const { return tabs_; }

MainWindow::~MainWindow() {
  searchHook_->disarm();
  if (ctx_.mainWindow == this) ctx_.mainWindow = nullptr;
}

QWidget* MainWindow::container(const QString& name) const {
  for (QWidget* f : frames_)
    if (f->objectName() == name) return f;
  return nullptr;
}

QWidget* MainWindow::frame(const QString& name) const {
  QWidget* f = container(name);
  // Building a page changes nothing a caller could tell from its values.
  if (f) const_cast<MainWindow*>(this)->buildPage(f);
  return f;
}

// A page: its builder (registered, else the default one), its extensions,
// then the window's own wiring of its buttons; once.
void MainWindow::buildPage(QWidget* frame) {
  if (!frame || builtFrames_.contains(frame)) return;
  const bool outer = !buildingPage_;
  buildingPage_ = true;
  builtFrames_.append(frame);
  const QString name = frame->objectName();
  PageBuilder builder = ctx_.pageBuilder(name);
  if (!builder) builder = defaultPageBuilder(name);
  if (builder) builder(frame, ctx_);
  for (const PageBuilder& extension : ctx_.pageExtensions(name)) extension(frame, ctx_);
  wirePage(frame);
  setReadingTabOrder(frame);
  // The size the page area gives it, before it is first shown: a widget
  // lays itself out when it is shown, at the size it has then.
  frame->resize(pageArea_->contentsRect().size());
  if (outer) buildingPage_ = false;
}

void MainWindow::buildAllPages() {
  for (QWidget* f : frames_) buildPage(f);
}

QSize MainWindow::startSize(const QSize& available) const {
  // Laid out at the reference font; scaled with this one.
  const double scale = double(fontMetrics().height()) / kReferenceLineHeight;
  const QSize wanted(qRound(kStartClientSize.width() * scale), qRound(kStartClientSize.height() * scale));
  const QMargins frame = windowFrame(this);
  return wanted.boundedTo(available.shrunkBy(frame));
}

bool MainWindow::event(QEvent* event) {
  const bool taken = QMainWindow::event(event);
  if (startFit_.isValid() && (event->type() == QEvent::Show || event->type() == QEvent::Move ||
                              event->type() == QEvent::Resize))
    fitToReportedFrame();
  return taken;
}

// The start size was fitted to the screen with a frame the window system
// had not told yet. Once it tells this window's frame, the window is fitted
// again with that frame (and moved in where it would stick out), unless the
// user resized it or it is maximised meanwhile.
void MainWindow::fitToReportedFrame() {
  if (!isVisible() || frameGeometry() == geometry()) return;  // not told yet
  const QSize started = std::exchange(startFit_, QSize());
  const QScreen* s = screen();
  if (!s || size() != started || windowState() != Qt::WindowNoState) return;
  const QRect area = s->availableGeometry();
  const QSize fitted = startSize(area.size());
  if (fitted != size()) resize(fitted);
  const QMargins frame = windowFrame(this);
  const QRect outer(pos(), fitted.grownBy(frame));
  const QPoint inside(std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
                      std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
  if (inside != pos()) move(inside);
}

// The window's own buttons on one page: navigation, group-window openers
// and, on the first page, the unit-ID list, its deletion, the reset and the
// hint.
void MainWindow::wirePage(QWidget* page) {
  const QString name = page->objectName();
  const auto find = [page](const QString& control) { return page->findChild<QAbstractButton*>(control); };
  for (const Navigation& nav : kNavigation) {
    if (name != QLatin1String(nav.onPage)) continue;
    if (QAbstractButton* button = find(QLatin1String(nav.button))) {
      const QString target = QLatin1String(nav.frame);
      connect(button, &QAbstractButton::clicked, this, [this, target] { navigate(target); });
    }
  }
  for (GroupFamily family : kGroupFamilies) {
    if (name != groupOpenerPage(family)) continue;
    for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) {
      if (QAbstractButton* button = find(groupOpenerName(family, g)))
        connect(button, &QAbstractButton::clicked, this, [this, family, g] { ctx_.groups.open(family, g); });
    }
  }
  if (name != kStartPage) return;
  if (QAbstractButton* button = find(QStringLiteral("Command106")))
    connect(button, &QAbstractButton::clicked, &ctx_, [this] { ctx_.deleteAllUnitIds(); });
  if (QAbstractButton* button = find(QStringLiteral("Command32")))
    connect(button, &QAbstractButton::clicked, this, &MainWindow::resetStoredFields);
  hintDot_ = page->findChild<QLabel*>(QStringLiteral("Label3"));
  hint_ = page->findChild<QWidget*>(QStringLiteral("Label48(0)"));
  if (hintDot_) hintDot_->installEventFilter(this);

  unitIdBox_ = page->findChild<QComboBox*>(kUnitId);
  refreshUnitIdList();
}

void MainWindow::refreshUnitIdList() {
  if (!unitIdBox_) return;
  const QSignalBlocker block(unitIdBox_);
  setHistoryEntries(unitIdBox_, ctx_.unitIds.entries());
  unitIdBox_->setEditText(ctx_.main.text(kUnitId));
}

void MainWindow::formLoad() { load(nullptr); }

void MainWindow::load(const StoreRemovals* removals) {
  showOnly(kStartPage, true);
  // The link shown as not connected; nothing runs between these steps and
  // the store's, so their order among them is not seen.
  ctx_.main.setText(kLamp, QStringLiteral("False"));
  ctx_.main.setText(kConnectionCaption, u8("（状态：未连接）"));
  const StoreMessage loaded = ctx_.loadStore(removals ? LoadSource::reset() : LoadSource::startUp());
  for (const OptionPair& pair : mainWindowOptionPairs()) applyOptionPairRule(ctx_.main, pair.first, pair.second);
  // Once the load is done and the window shows what the store holds: what
  // the store did not take is told, once.
  StoreMessage message = loaded;
  if (removals && !removals->complete()) {
    QStringList parts{failedRemovalsText(ctx_.store.folder(), *removals), loaded.text};
    parts.removeAll(QString());
    message = {QString::fromUtf8(kResetTitle), parts.join(QStringLiteral("\n\n"))};
  }
  if (!message.isEmpty() && ctx_.warningReporter) ctx_.warningReporter(message.title, message.text);
}

void MainWindow::showOnly(const QString& frameName, bool includeFrame18) {
  buildPage(container(frameName));
  for (QWidget* f : frames_) {
    if (!includeFrame18 && f->objectName() == QLatin1String("Frame18")) continue;
    f->setVisible(f->objectName() == frameName);
  }
}

// A key on the tab strip while the keyboard stands on the exit tab: Enter
// or Space ends the program; an arrow key moves on from the exit tab, onto
// a page's tab, whose handler runs even when that tab is the selected one.
// True when the key was taken.
bool MainWindow::tabStripKey(const QKeyEvent& key) {
  const int on = tabs_->keyboardTab();
  if (on < 0 || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      tabSelected(on);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const int step = key.key() == (tabs_->isRightToLeft() ? Qt::Key_Right : Qt::Key_Left) ? -1 : 1;
      int next = on + step;
      while (next >= 0 && next < tabs_->count() && !tabs_->isTabEnabled(next)) next += step;
      if (next < 0 || next >= tabs_->count()) return true;  // no tab beyond
      tabs_->setKeyboardTab(-1);
      if (next == tabs_->currentIndex()) {
        tabSelected(next);
      } else {
        tabs_->setCurrentIndex(next);
      }
      return true;
    }
    default:
      return false;
  }
}

// The page tab `step` tabs on from the selected one, round from the last
// page to the first and back, passing over the exit tab: no key ends the
// program unseen. Selecting it runs the tab's handler, as a click does. The
// focus on the page left goes to the strip, onto the new page's tab.
void MainWindow::stepPage(int step) {
  const int count = tabs_->count();
  if (count == 0) return;
  const int from = tabs_->currentIndex();
  int next = from;
  do {
    next = (next + step + count) % count;
  } while (next != from && (isExitTab(next) || !tabs_->isTabEnabled(next)));
  if (next == from) return;
  if (const QWidget* focused = QApplication::focusWidget(); focused && pageArea_->isAncestorOf(focused))
    tabs_->setFocus(Qt::ShortcutFocusReason);
  tabs_->setCurrentIndex(next);
}

bool MainWindow::isExitTab(int index) const { return index >= 0 && tabs_->tabText(index) == tabCaptions().last(); }

void MainWindow::tabSelected(int index) {
  const QString caption = tabs_->tabText(index);
  const QStringList& captions = tabCaptions();
  if (caption == captions.last()) {
    exitProgram();
    return;
  }
  const int tab = captions.indexOf(caption);
  if (tab < 0 || tab >= 10) return;
  showOnly(QLatin1String(kTabFrames[tab]), true);
  if (tab == 1) {
    ctx_.main.setText(QStringLiteral("Text19(3)"), ctx_.main.text(kUnitId));
  } else if (tab == 2 || tab == 5) {
    ctx_.main.setText(QStringLiteral("Label1(79)"), QString());
    ctx_.main.setText(QStringLiteral("Label1(80)"), QString());
  }
  ctx_.groups.closeMeasurementWindow();
  ctx_.groups.closeRelayCommandWindows();
}

void MainWindow::navigate(const QString& frameName) {
  showOnly(frameName, false);
  // As the tab does: the network page's host ID is the addressed unit's.
  if (frameName == QLatin1String(kTabFrames[1])) ctx_.main.setText(QStringLiteral("Text19(3)"), ctx_.main.text(kUnitId));
  const int tab = tabOfFrame(frameName);
  if (tab < 0) return;
  selectingFromCode_ = true;
  tabs_->setCurrentIndex(tab);
  selectingFromCode_ = false;
}

void MainWindow::exitProgram() {
  if (ending_) return;
  ctx_.beginExit();  // the link closes its socket
  const StoreWrites writes = ctx_.store.writesOf([this] { ctx_.rememberUnitId(RememberForm::Full); });
  // Told before the program ends: the box is the last thing it shows.
  if (writes.failed > 0 && ctx_.warningReporter)
    ctx_.warningReporter(QString::fromUtf8(kStoreWarningTitle), unitIdsNotSavedText(ctx_.store.folder(), writes));
  endProgram();
}

void MainWindow::resetStoredFields() {
  const StoreRemovals removals =
      deleteAllStoredFiles(ctx_.store, ctx_.unitIds, mainWindowFileNames() + ctx_.groups.fileNames());
  load(&removals);
}

void MainWindow::endProgram() {
  if (ending_) return;
  ending_ = true;
  ctx_.beginExit();
  ctx_.groups.closeAll();
  ctx_.quit();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The close box ends the program and saves nothing.
  endProgram();
  event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tabs_) {
    switch (event->type()) {
      case QEvent::Wheel:
        return true;
      case QEvent::MouseButtonPress: {
        // The tab under a left press, until its release: the strip selects
        // it while the press is handled.
        tabs_->setKeyboardTab(-1);
        const auto* press = static_cast<QMouseEvent*>(event);
        pressedTab_ = press->button() == Qt::LeftButton ? tabs_->tabAt(press->position().toPoint()) : -1;
        break;
      }
      case QEvent::MouseButtonRelease:
        pressedTab_ = -1;
        break;
      case QEvent::KeyPress:
        if (tabStripKey(*static_cast<QKeyEvent*>(event))) return true;
        break;
      default:
        break;
    }
  }
  if (event->type() == QEvent::MouseButtonDblClick && hintDot_ && watched == hintDot_) {
    if (hint_) hint_->hide();
    hintDot_->hide();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace rtu
