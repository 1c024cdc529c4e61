// The main window and the group windows on laptop screens. Each suite runs
// on an offscreen screen of its own, which tests/app/CMakeLists.txt gives it
// (elsewhere its tests are skipped):
//   On1366x768, On1280x800,
//   On1024x768               screens of those sizes at 96 dpi;
//   At125Percent             1280x800 at a scale of 1.25: 1024x640 logical;
//   At150Percent             1920x1080 at a scale of 1.5: 1280x720 logical;
//   At200Percent             1920x1080 at a scale of 2: 960x540 logical.
#include "app/form1/main_window.h"
#include "app/program_pages.h"
#include "app/shell/measurement_window.h"
#include "app/shell/twips.h"
#include "store/group_windows_table.h"
#include "support/patience.h"
#include "support/shown_whole.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace rtu {
namespace {

class LaptopScreenTest : public ::testing::Test {
 protected:
  // The screen the suite runs on: its logical size and its scale.
  LaptopScreenTest(QSize logical, qreal scale) : logical_(logical), scale_(scale) {}

  void SetUp() override {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (s->size() != logical_ || !qFuzzyCompare(s->devicePixelRatio(), scale_))
      GTEST_SKIP() << "runs on a " << logical_.width() << "x" << logical_.height() << " screen at scale " << scale_
                   << " (see tests/app/CMakeLists.txt)";
    ASSERT_TRUE(dir.isValid());
    qputenv("RTU_SET_ROOT", QFile::encodeName(dir.path()));
    ctx = std::make_unique<AppContext>();
    ctx->quit = [] {};
    registerProgramPages(*ctx);
    form = std::make_unique<MainWindow>(*ctx);
  }
  void TearDown() override {
    form.reset();
    ctx.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qunsetenv("RTU_SET_ROOT");
  }

  QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

  // The window shown at the size it takes on a screen with `available`.
  QSize showOn(const QSize& availableSize) {
    const QSize size = form->startSize(availableSize);
    form->resize(size);
    form->show();
    QApplication::processEvents();
    return size;
  }

  // Each of the ten pages selected by its tab and laid out, then `check`.
  void forEveryPage(const std::function<void(QWidget* page)>& check) {
    for (int tab = 0; tab < 10; ++tab) {
      form->tabStrip()->setCurrentIndex(tab);
      QApplication::processEvents();
      QWidget* shown = nullptr;
      for (const QString& name : MainWindow::frameNames())
        if (form->frame(name)->isVisible()) shown = form->frame(name);
      ASSERT_NE(shown, nullptr) << "tab " << tab;
      SCOPED_TRACE(shown->objectName().toStdString());
      check(shown);
    }
  }

  // Each of the 28 group windows opened from the main window, then `check`;
  // closed after it.
  void forEveryGroupWindow(const std::function<void(GroupFamily family, int group, QWidget* window)>& check) {
    for (GroupFamily family : kGroupFamilies)
      forEveryWindowOf(family, [&](int group, QWidget* window) { check(family, group, window); });
  }

  // The same for the seven windows of `family`.
  void forEveryWindowOf(GroupFamily family, const std::function<void(int group, QWidget* window)>& check) {
    for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) {
      QWidget* window = ctx->groups.open(family, g);
      ASSERT_NE(window, nullptr);
      QApplication::processEvents();
      SCOPED_TRACE(window->objectName().toStdString());
      check(g, window);
      ctx->groups.close(family, g);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  // Every group window and Form2 opened in turn: no two of its buttons
  // closer than 3 pixels.
  void expectEveryWindowsButtonsApart();
  // Every page gone round by Tab and Shift+Tab from the tab strip: the
  // focus always on a control in view.
  void expectFocusFromTheStripInView();
  // Every page and window at the size it starts at and as small as it
  // allows: every number box shows its longest values whole.
  void expectEveryNumberShownWhole();

  QTemporaryDir dir;
  std::unique_ptr<AppContext> ctx;
  std::unique_ptr<MainWindow> form;

 private:
  QSize logical_;
  qreal scale_;
};

// A suite on a screen `width` by `height` logical pixels at `percent` % scale.
template <int width, int height, int percent>
class OnScreen : public LaptopScreenTest {
 protected:
  OnScreen() : LaptopScreenTest({width, height}, percent / 100.0) {}
};
using On1366x768 = OnScreen<1366, 768, 100>;
using On1280x800 = OnScreen<1280, 800, 100>;
using On1024x768 = OnScreen<1024, 768, 100>;
using At125Percent = OnScreen<1024, 640, 125>;
using At150Percent = OnScreen<1280, 720, 150>;
using At200Percent = OnScreen<960, 540, 200>;

// A control's name for a failure message: its object name, else its text.
std::string nameOf(const QWidget* w) {
  if (!w->objectName().isEmpty()) return w->objectName().toStdString();
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text().toStdString();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text().toStdString();
  return w->metaObject()->className();
}

// Every caption of `top` shown whole: a label or check box as wide as its
// text asks for and as high as its minimum, a push button's caption within
// its frame, a word-wrapped label with all its lines.
void expectNoCaptionCut(QWidget* top) {
  for (QWidget* w : top->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(top)) continue;
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label && !qobject_cast<const QAbstractButton*>(w)) continue;
    if (label && label->wordWrap()) {
      EXPECT_GE(label->height(), label->heightForWidth(label->width())) << nameOf(w) << " lacks lines";
      continue;
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      EXPECT_GE(contents.width(), button->fontMetrics().horizontalAdvance(button->text())) << nameOf(w) << " is cut";
    } else {
      EXPECT_GE(w->width(), w->sizeHint().width()) << nameOf(w) << " is cut";
    }
    EXPECT_GE(w->height(), w->minimumSizeHint().height()) << nameOf(w) << " is cut";
  }
}

// The scroll area between `w` and `top` that `w` scrolls in, if any.
QScrollArea* scrollAround(QWidget* w, const QWidget* top) {
  for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(p)) return scroll;
  return nullptr;
}

bool wholeInView(QWidget* w) { return w->visibleRegion().boundingRect() == w->rect(); }

// The page shown whole: it does not scroll as a whole, and nothing of it
// lies beyond the window's edges.
void expectPageWhollyShown(QWidget* page) {
  EXPECT_TRUE(wholeInView(page)) << "the page (" << page->width() << "x" << page->height()
                                 << ") is not wholly shown";
}

QString u8(const char* text) { return QString::fromUtf8(text); }

// A page's own buttons: those that read or write the page, move to another
// page or open a group window.
bool isPagesOwnButton(const QAbstractButton* button) {
  const QString caption = button->text();
  if (caption.endsWith(u8("读出本页设置")) || caption.endsWith(u8("写入本页设置")) || caption == u8("<<上一页") ||
      caption == u8("下一页>>"))
    return true;
  for (GroupFamily family : kGroupFamilies)
    for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g)
      if (button->objectName() == groupOpenerName(family, g)) return true;
  return false;
}

// The room between two rectangles side by side or one above the other;
// less than 0 where they overlap.
int gapBetween(const QRect& a, const QRect& b) {
  const int across = std::max(b.left() - a.right() - 1, a.left() - b.right() - 1);
  const int down = std::max(b.top() - a.bottom() - 1, a.top() - b.bottom() - 1);
  return std::max(across, down);
}

// No two buttons of `top` closer than 3 px: buttons that scroll together
// (or do not scroll) where they stand, a button that scrolls and one that
// does not where they show.
void expectButtonsApart(QWidget* top) {
  std::vector<QAbstractButton*> buttons;
  for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
    if (button->isVisibleTo(top) && qobject_cast<QPushButton*>(button)) buttons.push_back(button);
  const auto placed = [top](QAbstractButton* b) { return QRect(b->mapTo(top, QPoint(0, 0)), b->size()); };
  const auto shown = [top](QAbstractButton* b) {
    return b->visibleRegion().boundingRect().translated(b->mapTo(top, QPoint(0, 0)));
  };
  for (size_t i = 0; i < buttons.size(); ++i) {
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      QAbstractButton* a = buttons[i];
      QAbstractButton* b = buttons[j];
      const bool together = scrollAround(a, top) == scrollAround(b, top);
      if (!together && (shown(a).isEmpty() || shown(b).isEmpty())) continue;
      const int gap = together ? gapBetween(placed(a), placed(b)) : gapBetween(shown(a), shown(b));
      EXPECT_GE(gap, 3) << nameOf(a) << " and " << nameOf(b) << " are " << gap << " px apart";
    }
  }
}

// Every scroll bar that `top`'s scroll areas show lies wholly in view.
void expectScrollBarsInView(QWidget* top) {
  for (QScrollArea* scroll : top->findChildren<QScrollArea*>()) {
    for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()}) {
      if (!bar->isVisibleTo(top)) continue;
      EXPECT_TRUE(wholeInView(bar)) << "a scroll bar of " << nameOf(scroll->widget()) << " is out of view";
    }
  }
}

// `part` of `w`, a control in the content `scroll` scrolls, scrolled into
// view: whole where the view holds it, else from its top left on.
void scrollIntoView(QScrollArea* scroll, QWidget* w, const QRect& part) {
  const QRect place(w->mapTo(scroll->widget(), part.topLeft()), part.size());
  const auto bring = [](QScrollBar* bar, int from, int length, int view) {
    if (from < bar->value() || length > view) {
      bar->setValue(from);
    } else if (from + length > bar->value() + view) {
      bar->setValue(from + length - view);
    }
  };
  bring(scroll->horizontalScrollBar(), place.left(), place.width(), scroll->viewport()->width());
  bring(scroll->verticalScrollBar(), place.top(), place.height(), scroll->viewport()->height());
  QApplication::processEvents();
}

// The part of a button that has to show for a user to use it: a push
// button whole; a check box or option, which its layout may stretch wider
// than the content shows, its box and caption at its left.
QRect usablePart(const QAbstractButton* button) {
  if (qobject_cast<const QPushButton*>(button)) return button->rect();
  return QRect(QPoint(0, 0), button->size().boundedTo(button->sizeHint()));
}

// Every button of `top` usable on the screen: its own buttons (those that
// do not scroll) wholly in view and on the screen, the buttons of content
// that scrolls in view (their usable part) once scrolled to.
void expectEveryButtonReachable(QWidget* top, const QRect& screenArea) {
  for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(top)) continue;
    if (QScrollArea* scroll = scrollAround(button, top)) {
      const QRect part = usablePart(button);
      scrollIntoView(scroll, button, part);
      EXPECT_TRUE(QRegion(part).subtracted(button->visibleRegion()).isEmpty())
          << nameOf(button) << " cannot be scrolled into view";
    } else {
      EXPECT_TRUE(wholeInView(button)) << nameOf(button) << " is not wholly in view";
      const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
      EXPECT_TRUE(screenArea.contains(onScreen)) << nameOf(button) << " is off the screen";
    }
  }
}

// A page shown in `window` at a size the window allows: the page's own
// buttons stand in view, never in content that scrolls (so no scrolling, up,
// down or sideways, is needed to reach them), in the window and on the
// screen; every scroll bar shows in view, no two buttons touch and no
// caption is cut.
void expectPageLaidOutWhole(QWidget* page, QWidget* window, const QRect& screenArea) {
  expectPageWhollyShown(page);
  expectScrollBarsInView(page);
  expectButtonsApart(page);
  expectNoCaptionCut(page);
  int own = 0;
  for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(page) || !isPagesOwnButton(button)) continue;
    ++own;
    EXPECT_EQ(scrollAround(button, window), nullptr) << nameOf(button) << " scrolls with the page's content";
    EXPECT_TRUE(wholeInView(button)) << nameOf(button) << " is not wholly in view";
    EXPECT_TRUE(window->rect().contains(QRect(button->mapTo(window, QPoint(0, 0)), button->size())))
        << nameOf(button) << " lies beyond the window";
    EXPECT_TRUE(screenArea.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
        << nameOf(button) << " is off the screen";
  }
  // All but the air-conditioner page have buttons of their own.
  if (page->objectName() != QLatin1String("Frame18")) {
    EXPECT_GE(own, 2) << "the page's own buttons are missing";
  }
}

// A page on a small screen, shown in `window`: laid out whole, and the
// buttons that are not its own reached by scrolling the content.
void expectPageUsableOnASmallScreen(QWidget* page, QWidget* window, const QRect& screenArea) {
  expectPageLaidOutWhole(page, window, screenArea);
  expectEveryButtonReachable(page, screenArea);
}

// The scroll areas that `top` lays its content in: no Tab stops.
void expectScrollAreasNoTabStops(QWidget* top) {
  for (QScrollArea* scroll : top->findChildren<QScrollArea*>())
    EXPECT_EQ(scroll->focusPolicy(), Qt::NoFocus) << nameOf(scroll) << " is a Tab stop";
}

// A window's client area in its design, in twips: a size, or the range
// that the family's windows take.
struct DesignArea {
  int minWidth;
  int maxWidth;
  int minHeight;
  int maxHeight;
};

DesignArea designArea(GroupFamily family, int group) {
  const int i = group - kFirstWindowGroup;
  switch (family) {
    case GroupFamily::RelayCommands: {
      // Form4 .. Form6 take Form8's height.
      const int heights[] = {8055, 8055, 8055, 8025, 8055, 8070, 8085};
      return {13170, 13170, heights[i], heights[i]};
    }
    case GroupFamily::RelayTimers: {
      const QSize sizes[] = {{12210, 9300}, {11805, 9180}, {11940, 9300}, {11835, 9555},
                             {11850, 9660}, {11835, 9510}, {11880, 9540}};
      return {sizes[i].width(), sizes[i].width(), sizes[i].height(), sizes[i].height()};
    }
    case GroupFamily::RelayOutputs:
      return {11460, 11895, 6915, 7365};
    case GroupFamily::AlarmContents:
      return {12585, 12585, 9060, 9630};
  }
  return {};
}

TEST_F(On1366x768, TheWindowFitsAndEveryPagesButtonsShowWithoutScrolling) {
  const QSize screen(1366, 768);
  const QSize size = showOn(screen);
  // Room for a title bar and border.
  EXPECT_LE(size.width() + 8, screen.width());
  EXPECT_LE(size.height() + 40, screen.height());
  forEveryPage([](QWidget* page) {
    expectPageWhollyShown(page);
    // Only the analogue channels scroll, above their page's buttons.
    if (page->objectName() != QLatin1String("Frame6")) {
      for (QScrollArea* scroll : page->findChildren<QScrollArea*>()) {
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "the content scrolls";
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "the content scrolls";
      }
    }
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
      if (!button->isVisibleTo(page)) continue;
      EXPECT_TRUE(wholeInView(button)) << nameOf(button) << " is not wholly in view";
    }
    expectButtonsApart(page);
  });
}

TEST_F(On1366x768, EachGroupWindowOpensAtItsDesignSizeAndPlaceWithNothingCut) {
  form->move(0, 0);
  form->show();
  QApplication::processEvents();
  forEveryGroupWindow([this](GroupFamily family, int group, QWidget* window) {
    // At 96 dpi a pixel is 15 twips; within 3 % of the design.
    ASSERT_EQ(window->logicalDpiX(), 96);
    const DesignArea area = designArea(family, group);
    EXPECT_GE(window->width(), area.minWidth / 15.0 * 0.97);
    EXPECT_LE(window->width(), area.maxWidth / 15.0 * 1.03);
    EXPECT_GE(window->height(), area.minHeight / 15.0 * 0.97);
    EXPECT_LE(window->height(), area.maxHeight / 15.0 * 1.03);
    // Where the family's windows stand: the screen has room for them.
    const TwipsOffset offset = groupWindowOffset(family);
    const QPoint wanted =
        form->frameGeometry().topLeft() + QPoint(twipsToPixelsX(offset.left), twipsToPixelsY(offset.top));
    EXPECT_EQ(window->frameGeometry().topLeft(), wanted);
    EXPECT_TRUE(available().contains(window->frameGeometry()));
    // At its size nothing scrolls and nothing is cut.
    for (QScrollArea* scroll : window->findChildren<QScrollArea*>()) {
      EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "the content scrolls";
      EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "the content scrolls";
    }
    expectNoCaptionCut(window);
    expectScrollAreasNoTabStops(window);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
      EXPECT_TRUE(wholeInView(button)) << nameOf(button) << " is not wholly in view";
  });
}

std::string str(const QRect& r) {
  return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

TEST_F(On1366x768, ARelayCommandWindowKeepsItsControlsInPlaceWhenResized) {
  QWidget* window = ctx->groups.open(GroupFamily::RelayCommands, 6);
  QApplication::processEvents();
  const QSize design = window->size();
  // Every caption, box and button, and where it stands in the window.
  std::vector<std::pair<QWidget*, QRect>> controls;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    const QString name = w->objectName();
    if (w->isVisibleTo(window) && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                                   name.startsWith(QLatin1String("Text1(")) || name.startsWith(QLatin1String("Combo1("))))
      controls.emplace_back(w, QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
  }
  ASSERT_GE(controls.size(), 16u + 8u + 19u);
  const auto expectInPlace = [&controls, window] {
    for (const auto& [w, place] : controls) {
      const QRect now(w->mapTo(window, QPoint(0, 0)), w->size());
      EXPECT_EQ(str(now), str(place)) << nameOf(w) << " moved or changed its size";
    }
  };

  // Larger and smaller than its design: every control stays where it was
  // designed; made smaller, the window scrolls to what it cuts off.
  for (const QSize& size : {design + QSize(300, 200), design - QSize(300, 200), QSize(design.width(), 300),
                            QSize(400, design.height()), design}) {
    SCOPED_TRACE(testing::Message() << "at " << size.width() << "x" << size.height());
    window->resize(size);
    QApplication::processEvents();
    expectInPlace();
  }
  window->resize(design - QSize(300, 200));
  QApplication::processEvents();
  const auto* scroll = window->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
  EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
  expectEveryButtonReachable(window, available());
}

// Pixels of `w`'s screen to twips, as its logical dpi gives them.
double twipsX(int pixels, const QWidget* w) { return pixels * kTwipsPerInch / w->logicalDpiX(); }
double twipsY(int pixels, const QWidget* w) { return pixels * kTwipsPerInch / w->logicalDpiY(); }

// Where a control of `window` stands, in twips of the window's client area.
QRectF designPlace(QWidget* window, const QString& name) {
  auto* w = window->findChild<QWidget*>(name);
  if (!w) {
    ADD_FAILURE() << name.toStdString() << " is missing";
    return {};
  }
  const QPoint at = w->mapTo(window, QPoint(0, 0));
  return {twipsX(at.x(), window), twipsY(at.y(), window), twipsX(w->width(), window), twipsY(w->height(), window)};
}

TEST_F(On1366x768, RelayCommandWindowsStandAsDesigned) {
  // The rows within a few tens of twips of their design; the bottom
  // buttons, their places and widths, within 650; the status line across
  // the tables' width in the band above them.
  constexpr double kRowTolerance = 45;
  constexpr double kButtonTolerance = 650;
  struct Column {
    int caption, text, combo, button;
  };
  const Column columns[] = {{330, 2250, 4590, 5730}, {6780, 8670, 11010, 12120}};
  form->show();
  forEveryWindowOf(GroupFamily::RelayCommands, [&](int, QWidget* window) {
    for (int k = 0; k < 8; ++k) {
      const Column& c = columns[k / 4];
      const int onTop = 1620 + 1200 * (k % 4);
      const struct {
        QString name;
        int left;
        int top;
      } row[] = {{indexed("Label1", k), c.caption, onTop},
                 {indexed("Text1", 2 * k), c.text, onTop},
                 {indexed("Combo1", k), c.combo, onTop},
                 {QStringLiteral("Command%1").arg(4 + 2 * k), c.button, onTop},
                 {indexed("Label2", k), c.caption, onTop + 600},
                 {indexed("Text1", 2 * k + 1), c.text, onTop + 600},
                 {QStringLiteral("Command%1").arg(5 + 2 * k), c.button, onTop + 600}};
      for (const auto& control : row) {
        const QRectF place = designPlace(window, control.name);
        EXPECT_NEAR(place.left(), control.left, kRowTolerance) << control.name.toStdString();
        EXPECT_NEAR(place.top(), control.top, kRowTolerance) << control.name.toStdString();
      }
    }
    const struct {
      const char* name;
      QRect design;
    } bottom[] = {{"Command1", {4260, 7200, 1695, 495}},
                  {"Command2", {6540, 7200, 1695, 495}},
                  {"Command3", {8910, 7200, 1815, 495}}};
    for (const auto& control : bottom) {
      const QRectF place = designPlace(window, control.name);
      EXPECT_NEAR(place.left(), control.design.left(), kButtonTolerance) << control.name;
      EXPECT_NEAR(place.top(), control.design.top(), kButtonTolerance) << control.name;
      EXPECT_NEAR(place.width(), control.design.width(), kButtonTolerance) << control.name;
      EXPECT_NEAR(place.height(), control.design.height(), kRowTolerance) << control.name;
    }
    const QRectF status = designPlace(window, "Label3");
    EXPECT_NEAR(status.left(), 270, kRowTolerance);
    EXPECT_NEAR(status.right(), 12930, kRowTolerance);
    EXPECT_GE(status.top(), 0);
    EXPECT_LE(status.bottom(), 900);
    // Left to right, apart.
    EXPECT_LT(designPlace(window, "Command1").right(), designPlace(window, "Command2").left());
    EXPECT_LT(designPlace(window, "Command2").right(), designPlace(window, "Command3").left());
  });
}

TEST_F(On1366x768, AlarmContentWindowsGridAndButtonsStandAsDesigned) {
  // The grid's lines and the buttons where the design of Form28 puts them,
  // within a few tens of twips; the buttons 495 high, under the grid.
  constexpr double kTolerance = 60;
  const int rows[] = {150, 2820, 5520, 8190};
  const int columns[] = {150, 4200, 8220, 12330};
  form->show();
  forEveryWindowOf(GroupFamily::AlarmContents, [&](int, QWidget* window) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(designPlace(window, indexed("Line13", i)).top(), rows[i], kTolerance) << "Line13(" << i << ")";
      EXPECT_NEAR(designPlace(window, indexed("Line14", i)).left(), columns[i], kTolerance) << "Line14(" << i << ")";
    }
    for (const char* name : {"Command1", "Command2", "Command3"}) {
      const QRectF place = designPlace(window, name);
      EXPECT_GE(place.top(), 8550 - kTolerance) << name;
      EXPECT_LE(place.top(), 8580 + kTolerance) << name;
      EXPECT_NEAR(place.height(), 495, 15) << name;
      EXPECT_LE(place.right(), columns[3] + kTolerance) << name;
    }
  });
}

TEST_F(On1366x768, TheMeasurementWindowsButtonsHaveTheirDesignSizesAndRoomForTheirCaptions) {
  form->show();
  MeasurementWindow* form2 = ctx->groups.openMeasurementWindow(1000, 3735);
  QApplication::processEvents();
  const struct {
    QPushButton* button;
    QSize design;
  } buttons[] = {{form2->remeasureButton(), {1635, 555}}, {form2->closeButton(), {1545, 585}}};
  for (const auto& [button, design] : buttons) {
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_NEAR(twipsX(button->width(), button), design.width(), design.width() * 0.03);
    EXPECT_NEAR(twipsY(button->height(), button), design.height(), design.height() * 0.03);
    // The bold caption clear of the button's edges.
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    EXPECT_GE(contents.width() - button->fontMetrics().horizontalAdvance(button->text()), 12);
  }
}

void LaptopScreenTest::expectEveryWindowsButtonsApart() {
  form->show();
  QApplication::processEvents();
  forEveryGroupWindow([](GroupFamily, int, QWidget* window) { expectButtonsApart(window); });
  QWidget* form2 = ctx->groups.openMeasurementWindow(1000, 3735);
  QApplication::processEvents();
  SCOPED_TRACE("Form2");
  expectButtonsApart(form2);
}

TEST_F(On1366x768, NoTwoButtonsOfAWindowTouch) { expectEveryWindowsButtonsApart(); }

TEST_F(On1280x800, NoCaptionIsCut) {
  showOn(QSize(1280, 800));
  forEveryPage([](QWidget* page) {
    expectPageWhollyShown(page);
    expectNoCaptionCut(page);
  });
}

TEST_F(On1024x768, EveryPageKeepsItsOwnButtonsInViewAndScrollsItsContent) {
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(available().contains(form->frameGeometry()));
  forEveryPage([this](QWidget* page) { expectPageUsableOnASmallScreen(page, form.get(), available()); });
}

// The main window made as small as it lets itself be made, and made as
// narrow or as low as it allows at the size it starts at: every page keeps
// its own buttons in view and apart, and every caption whole; a note that
// wraps (the timer page's) has all its lines. Where a page is smaller than
// its content, the content scrolls: a control wider than the view is no
// longer seen whole.
TEST_F(On1024x768, AtEverySizeTheWindowAllowsEveryPageKeepsItsOwnButtonsApartAndNoTextCut) {
  const QSize start = showOn(available().size());
  const struct {
    const char* name;
    QSize size;
  } sizes[] = {
      {"as small as it allows", {1, 1}},
      {"700x500", {700, 500}},
      {"as narrow as it allows", {1, start.height()}},
      {"as low as it allows", {start.width(), 1}},
  };
  for (const auto& [name, size] : sizes) {
    SCOPED_TRACE(name);
    forEveryPage([&](QWidget* page) {
      form->resize(size);
      QApplication::processEvents();
      ASSERT_EQ(form->size(), size.expandedTo(form->minimumSize()));
      EXPECT_TRUE(available().contains(form->frameGeometry())) << "the window reaches past the screen";
      expectPageLaidOutWhole(page, form.get(), available());
    });
  }
}

// The timer page's time lists, each box with its caption.
struct TimeList {
  QLabel* caption;
  QWidget* box;
};

std::vector<TimeList> timeLists(QWidget* page) {
  QStringList names;
  for (int n = 5; n <= 18; ++n) names << QStringLiteral("Text%1(1)").arg(n);
  names << QStringLiteral("Text19(2)") << QStringLiteral("Text20(1)") << QStringLiteral("Text20(2)");
  std::vector<TimeList> lists;
  for (const QString& name : names) {
    auto* box = page->findChild<QWidget*>(name);
    QLabel* caption = nullptr;
    for (QLabel* label : page->findChildren<QLabel*>())
      if (box && label->buddy() == box) caption = label;
    if (!box || !caption) {
      ADD_FAILURE() << name.toStdString() << " or its caption is missing";
      continue;
    }
    lists.push_back({caption, box});
  }
  return lists;
}

// The content scrolled up or down to `list` and home sideways: its caption
// shown whole, and how wide a part of its box shows beside it.
int shownBesideCaption(QScrollArea* scroll, const TimeList& list) {
  scrollIntoView(scroll, list.caption, list.caption->rect());
  scroll->horizontalScrollBar()->setValue(0);
  QApplication::processEvents();
  EXPECT_TRUE(wholeInView(list.caption)) << nameOf(list.caption) << " is not shown whole";
  return list.box->visibleRegion().boundingRect().width();
}

// The timer page's time boxes take the room the window has: at the start
// size at least 600 px of each, at 700x500 at least 250 px beside its
// caption, and at the smallest size the window allows its caption and the
// first two times a read prints. The openers stand at the right edge with
// no blank beside them.
TEST_F(On1024x768, TheTimerPagesTimeListsHaveTheRoomTheWindowGives) {
  const QSize start = showOn(available().size());
  form->navigate(QStringLiteral("Frame3"));
  QApplication::processEvents();
  QWidget* page = form->frame(QStringLiteral("Frame3"));
  const std::vector<TimeList> lists = timeLists(page);
  ASSERT_EQ(lists.size(), 17u);
  QScrollArea* scroll = scrollAround(lists.front().box, page);
  ASSERT_NE(scroll, nullptr);
  const int firstTimes = lists.front().box->fontMetrics().horizontalAdvance(QStringLiteral("D08:00,09:00,"));
  const struct {
    const char* name;
    QSize size;
    int shown;  // px of each box at the least
  } sizes[] = {
      {"at the start size", start, 600},
      {"700x500", {700, 500}, 250},
      {"as small as it allows", {1, 1}, firstTimes},
  };
  ASSERT_LE(form->minimumWidth(), 700) << "the window allows 700x500";
  ASSERT_LE(form->minimumHeight(), 500) << "the window allows 700x500";
  for (const auto& [name, size, shown] : sizes) {
    SCOPED_TRACE(name);
    form->resize(size);
    QApplication::processEvents();
    ASSERT_EQ(form->size(), size.expandedTo(form->minimumSize()));
    for (const TimeList& list : lists) EXPECT_GE(shownBesideCaption(scroll, list), shown) << nameOf(list.box);
    const QRect view(scroll->mapTo(page, QPoint(0, 0)), scroll->size());
    for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) {
      auto* opener = page->findChild<QWidget*>(groupOpenerName(GroupFamily::RelayTimers, g));
      ASSERT_NE(opener, nullptr);
      const QRect place(opener->mapTo(page, QPoint(0, 0)), opener->size());
      EXPECT_LE(gapBetween(view, place), 20) << nameOf(opener) << " stands apart from the content";
      EXPECT_LE(page->width() - 1 - place.right(), 20) << nameOf(opener) << " stands off the right edge";
    }
  }
}

// Every note of `top` that wraps: in the content that scrolls, and scrolled
// to, shown with all its lines, or as much of it as the view holds.
void expectWrappedTextScrollsIntoView(QWidget* top) {
  for (QLabel* label : top->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(top) || !label->wordWrap()) continue;
    QScrollArea* scroll = scrollAround(label, top);
    if (!scroll) {
      ADD_FAILURE() << nameOf(label) << " wraps outside the content that scrolls";
      continue;
    }
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << nameOf(label) << " lacks lines";
    scrollIntoView(scroll, label, label->rect());
    const QSize shown = label->visibleRegion().boundingRect().size();
    EXPECT_EQ(shown, label->size().boundedTo(scroll->viewport()->size())) << nameOf(label) << " is cut";
  }
}

// A text box of `top` shows a whole line at the least.
void expectTextBoxesShowALine(QWidget* top) {
  for (QPlainTextEdit* box : top->findChildren<QPlainTextEdit*>()) {
    if (!box->isVisibleTo(top)) continue;
    EXPECT_GE(box->viewport()->height(), box->fontMetrics().lineSpacing()) << nameOf(box) << " shows no line";
  }
}

// Every group window and Form2 made as low, as narrow and as small as it
// allows: no caption is cut, a note that wraps scrolls with the content and
// has all its lines, a text box shows a line, and the buttons are apart and
// reachable.
TEST_F(On1024x768, AtEverySizeAWindowAllowsNoTextIsCut) {
  form->show();
  QApplication::processEvents();
  const auto expectWhole = [this](QWidget* window) {
    const QSize design = window->size();
    const struct {
      const char* name;
      QSize size;
    } sizes[] = {
        {"as low as it allows", {design.width(), 1}},
        {"as narrow as it allows", {1, design.height()}},
        {"as small as it allows", {1, 1}},
    };
    for (const auto& [name, size] : sizes) {
      SCOPED_TRACE(name);
      window->resize(size);
      QApplication::processEvents();
      ASSERT_EQ(window->size(), size.expandedTo(window->minimumSize()));
      expectNoCaptionCut(window);
      expectWrappedTextScrollsIntoView(window);
      expectTextBoxesShowALine(window);
      expectButtonsApart(window);
      expectEveryButtonReachable(window, available());
    }
  };
  forEveryGroupWindow([&](GroupFamily, int, QWidget* window) { expectWhole(window); });
  SCOPED_TRACE("Form2");
  expectWhole(ctx->groups.openMeasurementWindow(1000, 3735));
}

TEST_F(At150Percent, TheMainWindowFitsTheScreenAndEveryPagesButtonsAreReachable) {
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(available().contains(form->frameGeometry()));
  forEveryPage([this](QWidget* page) {
    // The page never scrolls as a whole: content that does not fit scrolls
    // above the page's buttons.
    expectPageWhollyShown(page);
    expectEveryButtonReachable(page, available());
    expectScrollAreasNoTabStops(page);
  });
}

TEST_F(At150Percent, EveryGroupWindowLiesOnTheScreenWithItsButtonsReachable) {
  const QRect area = available();
  form->show();
  QApplication::processEvents();
  // The main window at the top left, and low on the right where the
  // windows at their offsets would reach past the screen's edges.
  for (const QPoint& corner : {area.topLeft(), area.bottomRight() - QPoint(600, 200)}) {
    SCOPED_TRACE(testing::Message() << "main window at " << corner.x() << "," << corner.y());
    form->move(corner);
    QApplication::processEvents();
    forEveryGroupWindow([&area](GroupFamily, int, QWidget* window) {
      EXPECT_TRUE(area.contains(window->frameGeometry())) << "the window reaches past the screen";
      expectEveryButtonReachable(window, area);
    });
  }
}

TEST_F(At200Percent, EveryPageKeepsItsOwnButtonsInViewAndScrollsItsContent) {
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(available().contains(form->frameGeometry()));
  forEveryPage([this](QWidget* page) { expectPageUsableOnASmallScreen(page, form.get(), available()); });
}

TEST_F(At200Percent, WindowsTallerThanTheScreenShrinkToItAndScrollAboveTheirButtons) {
  const QRect area = available();
  form->show();
  QApplication::processEvents();
  forEveryGroupWindow([&area](GroupFamily family, int group, QWidget* window) {
    EXPECT_TRUE(area.contains(window->frameGeometry())) << "the window reaches past the screen";
    expectEveryButtonReachable(window, area);
    // The timer and alarm-content windows are higher than the screen: their
    // content scrolls.
    if (family == GroupFamily::RelayTimers || family == GroupFamily::AlarmContents) {
      EXPECT_LT(window->height(), designArea(family, group).minHeight / 15) << "the window keeps its height";
      const auto* scroll = window->findChild<QScrollArea*>();
      ASSERT_NE(scroll, nullptr);
      EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the content does not scroll";
    }
  });
}

// ------------------------------------------------- every number shown whole

// Boxes that hold numbers, by their control names, and the longest values
// each holds: what a read puts there at its longest, or what reaches the
// unit of what is typed.
struct NumberBoxes {
  const char* names;  // a pattern of control names
  QStringList longest;
};

// The main window's number boxes.
const std::vector<NumberBoxes> kMainWindowNumbers = {
    {"Text19\\(20\\)", {"1234567890123"}},  // the software's own ID
    // Phone numbers and network IDs: the unit's ID, the group number, the
    // default receiver, the alarm numbers, the arming and timer reports.
    {"Text19\\((1|3|11|12|14)\\)|Text(49|5[0-4])\\([0-4]\\)",
     {"0001234567890123", "*+861391234567890", "+861391234567890", "QQ:12345678901"}},
    {"Text19\\([4-7]\\)", {"255", "192"}},                         // the server's address
    {"Text19\\(9\\)", {"65535"}},                                   // its port
    {"Text19\\(1[78]\\)", {"-122.41941234567", "116.404269"}},      // longitude, latitude
    {"Text39|Text4[0-6]", {"65535"}},                                 // output delays
    // The analogue page: alarm values and display ranges, sensor voltages,
    // unit symbols, the over-limit and send numbers, hold time, interval.
    {"Text2[34]\\([0-4]\\)|Text3[2367]\\([0-7]\\)", {"-12.75", "4.250", "100.62", "999999", "+12.5"}},
    {"Text3[01]\\([0-7]\\)", {"4.99", "-1.5"}},
    {"Text34\\([0-7]\\)", {"kPa", "%RH"}},
    {"Text29\\([0-58]\\)", {"QQ:1234567890123", "0001234567890123"}},
    {"Text29\\(6\\)", {"255"}},
    {"Text29\\(7\\)", {"16777215"}},
};

// The main window's other line edits hold texts, which may scroll: time
// lists, command texts, names, host name, access point, user name and
// password of the mobile link, e-mail address, the over-the-air password,
// the unit's model and version.
const char kMainWindowTexts[] =
    "Text([5-9]|1[0-8])\\([01]\\)|Text19\\((0|2)\\)|Text20\\([012]\\)|Text[34]|Text21\\(16\\)|"
    "Text22\\([0-4]\\)|Text35\\([0-7]\\)|Text[12]\\(([0-9]|1[0-3])\\)|Text19\\((8|10|13|15|16)\\)|Text61";

// The group windows': the output delays are numbers; the time lists and
// command texts of the others scroll.
const std::vector<NumberBoxes> kOutputWindowNumbers = {{"Text1\\([0-7]\\)", {"65535"}}};
const char kOtherWindowTexts[] = "Text1\\(([0-9]|1[0-5])\\)";

bool matchesWhole(const char* pattern, const QString& name) {
  return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern))).match(name).hasMatch();
}

// Every line edit of `top` (but a combo box's own) is a number box that
// shows each of its longest values whole or one of `texts`.
void expectNumbersShownWhole(QWidget* top, const std::vector<NumberBoxes>& numbers, const char* texts) {
  for (QLineEdit* box : top->findChildren<QLineEdit*>()) {
    if (!box->isVisibleTo(top) || qobject_cast<QComboBox*>(box->parentWidget())) continue;
    const QString name = box->objectName();
    const auto kind = std::find_if(numbers.begin(), numbers.end(),
                                   [&name](const NumberBoxes& boxes) { return matchesWhole(boxes.names, name); });
    if (kind == numbers.end()) {
      EXPECT_TRUE(matchesWhole(texts, name)) << nameOf(box) << " is no box this test knows";
      continue;
    }
    for (const QString& value : kind->longest)
      EXPECT_TRUE(test::showsWhole(box, value))
          << nameOf(box) << " (" << box->width() << " px) cuts " << value.toStdString();
  }
}

void LaptopScreenTest::expectEveryNumberShownWhole() {
  const QSize start = showOn(available().size());
  const struct {
    const char* name;
    QSize size;
  } mainSizes[] = {{"the main window at its start size", start}, {"the main window as small as it allows", {1, 1}}};
  for (const auto& [name, size] : mainSizes) {
    SCOPED_TRACE(name);
    form->resize(size);
    forEveryPage([](QWidget* page) { expectNumbersShownWhole(page, kMainWindowNumbers, kMainWindowTexts); });
  }
  forEveryGroupWindow([](GroupFamily family, int, QWidget* window) {
    const bool outputs = family == GroupFamily::RelayOutputs;
    const struct {
      const char* name;
      QSize size;
    } sizes[] = {{"at its design size", window->size()}, {"as small as it allows", {1, 1}}};
    for (const auto& [name, size] : sizes) {
      SCOPED_TRACE(name);
      window->resize(size);
      QApplication::processEvents();
      expectNumbersShownWhole(window, outputs ? kOutputWindowNumbers : std::vector<NumberBoxes>{},
                              outputs ? "" : kOtherWindowTexts);
    }
  });
}

TEST_F(On1024x768, EveryNumberBoxShowsItsLongestValuesWhole) { expectEveryNumberShownWhole(); }
TEST_F(At125Percent, EveryNumberBoxShowsItsLongestValuesWhole) { expectEveryNumberShownWhole(); }
TEST_F(At200Percent, EveryNumberBoxShowsItsLongestValuesWhole) { expectEveryNumberShownWhole(); }

// ------------------------------------------------- the focus kept in view

// Every scroll area of `top` scrolled to its start (`toEnd` false) or end.
void scrollEverything(QWidget* top, bool toEnd) {
  for (QScrollArea* scroll : top->findChildren<QScrollArea*>()) {
    for (QScrollBar* bar : {scroll->verticalScrollBar(), scroll->horizontalScrollBar()})
      bar->setValue(toEnd ? bar->maximum() : bar->minimum());
  }
  QApplication::processEvents();
}

bool activate(QWidget* window) {
  window->activateWindow();
  return QTest::qWaitForWindowActive(window, test::kPatienceMs);
}

// A control in view: whole, or from its top left corner on as far as the
// view it scrolls in reaches, where it is larger than that view.
bool inView(QWidget* w) {
  const QRect shown = w->visibleRegion().boundingRect();
  if (shown == w->rect()) return true;
  const QScrollArea* scroll = scrollAround(w, w->window());
  if (!scroll || shown.topLeft() != QPoint(0, 0)) return false;
  const QSize view = scroll->viewport()->size();
  return (shown.width() == w->width() || w->width() > view.width()) &&
         (shown.height() == w->height() || w->height() > view.height());
}

std::string focusedName() {
  const QWidget* w = QApplication::focusWidget();
  return w ? nameOf(w) : "nothing";
}

// The controls of `window` that Tab stops on, in the order it goes round.
QList<QWidget*> tabStops(QWidget* window) {
  QList<QWidget*> chain;
  for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) chain << w;
  return chain;
}

// Once round `window` from `start` by Tab, everything scrolled to its end
// first, and by Shift+Tab, scrolled to its start: the focus stands on a
// control in view at every step, into scrolling content from outside too.
void expectTabbingRoundInView(QWidget* window, QWidget* start) {
  const QList<QWidget*> chain = tabStops(window);
  ASSERT_FALSE(chain.isEmpty());
  for (const auto key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    scrollEverything(window, key == Qt::Key_Tab);
    start->setFocus(Qt::OtherFocusReason);
    for (int step = 0; step < chain.size(); ++step) {
      QTest::keyClick(QApplication::focusWidget(), key);
      EXPECT_TRUE(inView(QApplication::focusWidget()))
          << focusedName() << (key == Qt::Key_Tab ? " by Tab" : " by Shift+Tab");
    }
  }
}

// Round every page from the tab strip, by Tab and Shift+Tab.
void LaptopScreenTest::expectFocusFromTheStripInView() {
  form->show();
  ASSERT_TRUE(activate(form.get()));
  forEveryPage([this](QWidget*) { expectTabbingRoundInView(form.get(), form->tabStrip()); });
}

TEST_F(On1024x768, TheFocusGoingRoundEveryPageIsAlwaysInView) { expectFocusFromTheStripInView(); }
TEST_F(At200Percent, TheFocusGoingRoundEveryPageIsAlwaysInView) { expectFocusFromTheStripInView(); }

// The same round a window whose content scrolls, from its last button; and
// the focus given back when the window is activated again brings its
// control back into view.
TEST_F(At200Percent, TheFocusInAScrollingWindowIsAlwaysInView) {
  form->show();
  QApplication::processEvents();
  forEveryGroupWindow([this](GroupFamily, int, QWidget* window) {
    const auto* content = window->findChild<QScrollArea*>();
    if (!content || content->verticalScrollBar()->maximum() == 0) return;
    ASSERT_TRUE(activate(window));
    const QList<QWidget*> chain = tabStops(window);
    ASSERT_FALSE(chain.isEmpty());
    expectTabbingRoundInView(window, chain.last());

    QWidget* first = chain.first();
    first->setFocus(Qt::TabFocusReason);
    scrollEverything(window, true);
    ASSERT_FALSE(inView(first));
    ASSERT_TRUE(activate(form.get()));
    ASSERT_TRUE(activate(window));
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_TRUE(inView(first)) << "the focus given back";
  });
}

TEST_F(At200Percent, NoTwoButtonsOfAWindowTouch) { expectEveryWindowsButtonsApart(); }

TEST_F(At200Percent, WindowsHigherThanTheScreenAreFittedWithTheFrameTheWindowSystemReports) {
  const QRect area = available();
  form->show();
  QApplication::processEvents();
  const QMargins frame = windowFrame(form.get());
  if (form->frameGeometry() == form->geometry()) GTEST_SKIP() << "the platform reports no window frame";
  ASSERT_NE(frame, kUsualWindowFrame);
  const int room = area.height() - frame.top() - frame.bottom();
  // Cut to the room the frame leaves where the design is higher; else not cut.
  const auto expectFitted = [&](QWidget* window, int designHeight) {
    EXPECT_TRUE(area.contains(window->frameGeometry())) << "the window reaches past the screen";
    EXPECT_EQ(windowFrame(window), frame);
    if (designHeight > room) {
      EXPECT_EQ(window->height(), room);
    } else {
      EXPECT_GE(window->height(), designHeight);
    }
  };
  {
    SCOPED_TRACE("the main window, fitted again once its frame is told");
    expectFitted(form.get(), form->startSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)).height());
  }
  forEveryGroupWindow([&](GroupFamily family, int group, QWidget* window) {
    expectFitted(window, twipsToPixelsY(designArea(family, group).minHeight, window));
  });
  SCOPED_TRACE("Form2");
  expectFitted(ctx->groups.openMeasurementWindow(1000, 3735), twipsToPixelsY(8775));
}

}  // namespace
}  // namespace rtu
