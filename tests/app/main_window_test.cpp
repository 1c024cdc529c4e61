// The main window: start-up, the tab strip, navigation, the unit-ID box,
// reset, exit and the group-window openers.
#include "app/form1/default_pages.h"
#include "app/form1/main_window.h"
#include "app/shell/measurement_window.h"
#include "app/shell/twips.h"
#include "app/shell/window_guard.h"
#include "app/program_pages.h"
#include "store/main_window_fields.h"
#include "store/software_id.h"
#include "support/accessibility.h"
#include "support/patience.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace rtu {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    qputenv("RTU_SET_ROOT", QFile::encodeName(dir.path()));
    start();
  }
  void TearDown() override {
    form.reset();
    ctx.reset();
    flushDeletes();
    qunsetenv("RTU_SET_ROOT");
  }

  void start() {
    ctx = std::make_unique<AppContext>();
    ctx->quit = [this] { ++quits; };
    ctx->softwareIdSource = [this] { return draws++; };
    // The pages built so far, as main() registers them.
    registerProgramPages(*ctx);
    form = std::make_unique<MainWindow>(*ctx);
    form->move(120, 60);
    form->show();
  }
  void restart() {
    form.reset();
    ctx.reset();
    flushDeletes();
    start();
  }

  QString folder() const { return dir.path() + "/RTU SET"; }
  QByteArray file(const QString& name) const {
    QFile f(folder() + "/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  void writeFile(const QString& name, const QByteArray& bytes) const {
    QFile f(folder() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  QStringList files() const { return QDir(folder()).entryList(QDir::Files); }

  template <typename W>
  W* find(const QString& name) const {
    W* w = form->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  QString text(const QString& name) const {
    QWidget* w = form->findChild<QWidget*>(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    ADD_FAILURE() << "no text control " << name.toStdString();
    return {};
  }
  bool checked(const QString& name) const {
    auto* b = form->findChild<QAbstractButton*>(name);
    EXPECT_NE(b, nullptr) << name.toStdString();
    return b && b->isChecked();
  }
  QStringList unitIdList() const {
    auto* box = find<QComboBox>("Combo1");
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  }
  // Selects tab n (from 1) as a click on the strip does.
  void clickTab(int n) {
    QTabBar* tabs = form->tabStrip();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(n - 1).center());
  }
  void click(const QString& button) { find<QAbstractButton>(button)->click(); }
  QStringList visibleFrames() const {
    QStringList shown;
    for (const QString& name : MainWindow::frameNames())
      if (!form->frame(name)->isHidden()) shown << name;
    return shown;
  }
  int topLevelCount(const QString& name) const {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == name && !w->isHidden()) ++n;
    return n;
  }
  QPoint expectedPlace(GroupFamily family) const {
    const TwipsOffset o = groupWindowOffset(family);
    return form->pos() + QPoint(twipsToPixelsX(o.left, form.get()), twipsToPixelsY(o.top, form.get()));
  }

  QTemporaryDir dir;
  std::unique_ptr<AppContext> ctx;
  std::unique_ptr<MainWindow> form;
  int quits = 0;
  std::uint32_t draws = 0;  // k of the next SoftwareId drawn
};

const char* frameOfPage(int page) {
  switch (static_cast<MainPage>(page)) {
    case MainPage::NetworkSettings: return "Frame4";
    case MainPage::RelayCommands: return "Frame2";
    case MainPage::RelayTimers: return "Frame3";
    case MainPage::RelayOutputs: return "Frame5";
    case MainPage::AlarmNumbers: return "Frame7";
    case MainPage::AlarmContents: return "Frame17";
    case MainPage::Analog: return "Frame6";
  }
  return "";
}

// ---------------------------------------------------------------- start-up

TEST_F(MainWindowTest, FirstStartCreatesTheFolderAnd308FilesAndShowsEveryDefaultOnItsPage) {
  EXPECT_EQ(files().size(), 308);
  EXPECT_EQ(form->windowTitle(), u8("澜枢设置软件 V3.6  网络版"));
  EXPECT_EQ(form->objectName(), "Form1");

  for (const FieldSpec& fieldSpec : mainWindowFields()) {
    SCOPED_TRACE(fieldSpec.control.toStdString());
    QWidget* w = form->findChild<QWidget*>(fieldSpec.control);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(form->frame(frameOfPage(fieldSpec.page))->isAncestorOf(w));
    switch (fieldSpec.kind) {
      case FieldKind::Option:
        ASSERT_NE(qobject_cast<QRadioButton*>(w), nullptr);
        EXPECT_EQ(checked(fieldSpec.control), fieldSpec.defaultValue == "True");
        break;
      case FieldKind::Check:
        ASSERT_NE(qobject_cast<QCheckBox*>(w), nullptr);
        EXPECT_EQ(checked(fieldSpec.control), fieldSpec.defaultValue == "1");
        break;
      case FieldKind::Combo:
        ASSERT_NE(qobject_cast<QComboBox*>(w), nullptr);
        EXPECT_EQ(text(fieldSpec.control), fieldSpec.defaultValue);
        break;
      case FieldKind::MultiText:
        ASSERT_NE(qobject_cast<QPlainTextEdit*>(w), nullptr);
        EXPECT_EQ(text(fieldSpec.control), fieldSpec.defaultValue);
        break;
      case FieldKind::Text:
        ASSERT_NE(qobject_cast<QLineEdit*>(w), nullptr);
        EXPECT_EQ(text(fieldSpec.control), fieldSpec.defaultValue);
        break;
    }
    EXPECT_TRUE(ctx->store.exists(fieldSpec.fileName));
  }
  // A few values a user sees, as the defaults table gives them.
  EXPECT_EQ(text("Text19(9)"), "60000");
  EXPECT_EQ(text("Combo2(1)"), u8("180秒"));
  EXPECT_EQ(text("Text9(0)"), u8("打开第3路"));
  EXPECT_EQ(text("Text21(4)"), u8("05路报警传感器报警，请查看！"));
  EXPECT_EQ(text("Text33(7)"), "5.000");
  EXPECT_EQ(text("Text29(6)"), "2");

  // The unit-ID files and the software's own ID.
  EXPECT_EQ(file("Combo1Data.cck"), "\r\n");
  EXPECT_EQ(file("Combo1.cck"), "\r\n");
  EXPECT_EQ(unitIdList(), QStringList{QString()});
  EXPECT_EQ(text("Combo1"), "");
  EXPECT_EQ(text("Text19(20)"), "1000000000000");
  EXPECT_EQ(file("Text19(20).cck"), "1000000000000\r\n");

  // The link shown as not connected; the shared unstored controls exist.
  EXPECT_EQ(text("Label1(161)"), u8("（状态：未连接）"));
  EXPECT_EQ(ctx->main.text("Shape1(0)"), "False");
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(find<QWidget>(indexed("Line20", k))->isHidden());
  EXPECT_EQ(text("Command40"), u8("连接网络"));
  for (const char* name : {"Text1(0)", "Text2(0)", "Label1(79)", "Label1(80)", "Text21(18)"})
    EXPECT_EQ(text(name), "") << name;
  EXPECT_TRUE(form->frame("Frame1")->isAncestorOf(find<QWidget>("Text1(0)")));
  EXPECT_TRUE(form->frame("Frame2")->isAncestorOf(find<QWidget>("Label1(79)")));
  EXPECT_TRUE(form->frame("Frame18")->isAncestorOf(find<QWidget>("Label1(80)")));
  EXPECT_TRUE(form->frame("Frame18")->isAncestorOf(find<QWidget>("Text21(18)")));
  EXPECT_EQ(visibleFrames(), QStringList{"Frame1"});
  EXPECT_EQ(form->tabStrip()->currentIndex(), 0);
}

TEST_F(MainWindowTest, TabCaptionsAreExactBlanksIncluded) {
  const QStringList expected = {u8(" 网络连接 "), u8(" 上网设置 "), u8(" 遥控设置 "), u8(" 定时设置 "),
                                u8(" 输出设置 "), u8(" 空调遥控 "), u8("报警号码设置"), u8("报警内容设置"),
                                u8("A/D转换（整体板）"), u8("A/D转换（分散板）"), u8(" 退    出 ")};
  QTabBar* tabs = form->tabStrip();
  ASSERT_EQ(tabs->count(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(tabs->tabText(i), expected[i]) << i;
  EXPECT_EQ(tabs->objectName(), "TabStrip1");
}

TEST_F(MainWindowTest, SecondStartShowsTheValuesInTheFilesAndKeepsTheSoftwareId) {
  const QString id = text("Text19(20)");
  form.reset();
  writeFile("Text19(9).cck", "61000\r\n");
  // The load finds a field's file whatever the letter case of its name.
  ASSERT_TRUE(QFile::remove(folder() + "/Combo2(1).cck"));
  ASSERT_TRUE(ctx->store.writeLines("combo2(1).cck", {u8("60秒"), "second line"}));
  writeFile("Option9(2).cck", "True\r\n");
  writeFile("Option10(2).cck", "True\r\n");  // both: the second one wins
  writeFile("Option9(0).cck", "False\r\n");
  writeFile("Option10(0).cck", "False\r\n");  // both clear
  writeFile("Check1(0).cck", " 1 \r\n");
  writeFile("Check1(5).cck", "0\r\n");
  writeFile("Combo2(0).cck", "not in the list\r\n");
  writeFile("Combo1.cck", "999\r\n");
  writeFile("Combo1Data.cck", "123\r\n456,789\r\n");
  ctx.reset();
  start();

  EXPECT_EQ(text("Text19(20)"), id);
  EXPECT_EQ(text("Text19(9)"), "61000");
  EXPECT_EQ(text("Combo2(1)"), u8("60秒"));
  EXPECT_FALSE(checked("Option9(2)"));
  EXPECT_TRUE(checked("Option10(2)"));
  EXPECT_FALSE(checked("Option9(0)"));
  EXPECT_FALSE(checked("Option10(0)"));
  EXPECT_TRUE(checked("Check1(0)"));
  EXPECT_FALSE(checked("Check1(5)"));
  EXPECT_EQ(text("Combo2(0)"), "not in the list");
  EXPECT_EQ(text("Combo1"), "999");
  EXPECT_EQ(unitIdList(), (QStringList{"123", "456", "789"}));
  EXPECT_EQ(files().size(), 308);  // nothing new written
}

TEST_F(MainWindowTest, AMissingSoftwareIdFileGivesANewOneAtTheNextStart) {
  form.reset();
  ctx.reset();
  start();
  EXPECT_EQ(text("Text19(20)"), "1000000000000") << "an existing file is kept";
  form.reset();
  ASSERT_TRUE(QFile::remove(folder() + "/Text19(20).cck"));
  ctx.reset();
  start();
  EXPECT_EQ(text("Text19(20)"), "1000000476837");
  EXPECT_EQ(file("Text19(20).cck"), "1000000476837\r\n");
}

// ------------------------------------------------------------------- tabs

struct TabRow {
  int tab;
  const char* frame;
};

TEST_F(MainWindowTest, EveryTabShowsItsPageAloneAndClosesForm2AndTheRelayCommandWindows) {
  const TabRow rows[] = {{1, "Frame1"}, {2, "Frame4"},  {3, "Frame2"}, {4, "Frame3"}, {5, "Frame5"},
                         {6, "Frame18"}, {7, "Frame7"}, {8, "Frame17"}, {9, "Frame6"}, {10, "Frame8"}};
  for (const TabRow& row : rows) {
    SCOPED_TRACE(row.tab);
    clickTab(row.tab == 1 ? 2 : 1);  // start elsewhere
    ctx->groups.openMeasurementWindow(1000, 3735);
    ctx->groups.open(GroupFamily::RelayCommands, 3);
    ctx->groups.open(GroupFamily::RelayTimers, 2);
    ctx->groups.open(GroupFamily::AlarmContents, 8);
    clickTab(row.tab);
    EXPECT_EQ(visibleFrames(), QStringList{row.frame});
    EXPECT_EQ(form->tabStrip()->currentIndex(), row.tab - 1);
    EXPECT_EQ(ctx->groups.measurementWindow(), nullptr);
    EXPECT_FALSE(ctx->groups.isLoaded(GroupFamily::RelayCommands, 3));
    EXPECT_TRUE(ctx->groups.isShown(GroupFamily::RelayTimers, 2));
    EXPECT_TRUE(ctx->groups.isShown(GroupFamily::AlarmContents, 8));
  }
}

TEST_F(MainWindowTest, TheMouseWheelOverTheStripChangesNoTabAndNeverExits) {
  clickTab(10);
  QTabBar* tabs = form->tabStrip();
  for (int i = 0; i < 3; ++i) {
    const QPointF at = tabs->tabRect(9).center();
    QWheelEvent down(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(tabs, &down);
  }
  EXPECT_EQ(tabs->currentIndex(), 9);
  EXPECT_EQ(visibleFrames(), QStringList{"Frame8"});
  EXPECT_EQ(quits, 0);
  EXPECT_FALSE(ctx->exiting());
}

TEST_F(MainWindowTest, TheArrowKeysMoveOntoTheExitTabWithoutEndingTheProgram) {
  clickTab(10);
  QTabBar* tabs = form->tabStrip();
  tabs->setFocus();
  QTest::keyClick(tabs, Qt::Key_Right);
  EXPECT_EQ(tabs->currentIndex(), 9);  // the last page's tab stays the current one
  EXPECT_EQ(visibleFrames(), QStringList{"Frame8"});
  QTest::keyClick(tabs, Qt::Key_Right);  // no tab beyond
  EXPECT_EQ(tabs->currentIndex(), 9);
  EXPECT_EQ(quits, 0);
  EXPECT_FALSE(ctx->exiting());

  ctx->groups.open(GroupFamily::RelayCommands, 4);
  QTest::keyClick(tabs, Qt::Key_Left);  // back onto a page's tab: its handler runs
  EXPECT_EQ(tabs->currentIndex(), 9);
  EXPECT_EQ(visibleFrames(), QStringList{"Frame8"});
  EXPECT_FALSE(ctx->groups.isLoaded(GroupFamily::RelayCommands, 4));
  QTest::keyClick(tabs, Qt::Key_Return);  // Enter on a page's tab does nothing more
  QTest::mouseClick(tabs, Qt::RightButton, {}, tabs->tabRect(10).center());
  EXPECT_EQ(quits, 0);
  EXPECT_FALSE(ctx->exiting());
}

// Reached by a click on the last page's tab and an arrow key, or by Tab
// into the strip and the arrow key, the exit tab is drawn alike with the
// keyboard's focus, and assistive tools are told the focus is on it; the
// last page's tab stays the current one.
TEST_F(MainWindowTest, TheExitTabReachedByAClickAndAnArrowShowsTheFocusAsWhenTabbedTo) {
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), test::kPatienceMs));
  QTabBar* tabs = form->tabStrip();
  const QRect strip(QPoint(0, 0), tabs->tabRect(10).bottomRight());

  // Tab into the strip, then Right.
  clickTab(10);
  find<QPushButton>("Command25")->setFocus(Qt::TabFocusReason);
  tabs->setFocus(Qt::BacktabFocusReason);
  QTest::keyClick(tabs, Qt::Key_Right);
  const QImage tabbed = tabs->grab(strip).toImage();

  // A click, then Right.
  restart();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), test::kPatienceMs));
  tabs = form->tabStrip();
  clickTab(10);
  ASSERT_TRUE(tabs->hasFocus());
  const QImage clicked = tabs->grab(strip).toImage();
  ASSERT_TRUE(test::AccessibleEvents::start());
  QTest::keyClick(tabs, Qt::Key_Right);
  const QImage arrowed = tabs->grab(strip).toImage();
  const auto focuses = test::AccessibleEvents::focuses();
  test::AccessibleEvents::stop();

  EXPECT_EQ(tabs->currentIndex(), 9);
  EXPECT_EQ(visibleFrames(), QStringList{"Frame8"});
  EXPECT_TRUE(arrowed != clicked) << "the arrow key shows on the strip";
  EXPECT_TRUE(arrowed == tabbed) << "drawn as when the strip was reached by Tab";
  ASSERT_FALSE(focuses.empty());
  EXPECT_EQ(focuses.back(), std::make_pair(static_cast<QObject*>(tabs), 10)) << "assistive tools follow the keyboard";

  QTest::keyClick(tabs, Qt::Key_Left);
  EXPECT_EQ(tabs->currentIndex(), 9);
  EXPECT_EQ(quits, 0);
}

TEST_F(MainWindowTest, EnterOrSpaceOnTheExitTabOrAClickOnItEndsTheProgram) {
  enum class Act { Return, Enter, Space, Click };
  for (Act act : {Act::Return, Act::Enter, Act::Space, Act::Click}) {
    SCOPED_TRACE(int(act));
    restart();
    quits = 0;
    find<QComboBox>("Combo1")->setEditText("13900002222");
    clickTab(10);
    QTabBar* tabs = form->tabStrip();
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Right);
    ASSERT_EQ(quits, 0);
    switch (act) {
      case Act::Return: QTest::keyClick(tabs, Qt::Key_Return); break;
      case Act::Enter: QTest::keyClick(tabs, Qt::Key_Enter, Qt::KeypadModifier); break;
      case Act::Space: QTest::keyClick(tabs, Qt::Key_Space); break;
      case Act::Click: clickTab(11); break;
    }
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(ctx->exiting());
    EXPECT_EQ(file("Combo1.cck"), "13900002222\r\n");  // remembered as the exit tab does
  }
}

TEST_F(MainWindowTest, TheKeyboardLeavesTheExitTabWhenTheFocusOrAClickGoesElsewhere) {
  // After the arrow key onto the exit tab, the focus leaving the strip, or
  // a click on a page's tab, takes the keyboard off it: Enter then ends
  // nothing.
  enum class Away { Focus, Click };
  for (Away away : {Away::Focus, Away::Click}) {
    SCOPED_TRACE(int(away));
    restart();
    quits = 0;
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), test::kPatienceMs));
    clickTab(10);
    QTabBar* tabs = form->tabStrip();
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Right);
    if (away == Away::Focus) {
      find<QPushButton>("Command25")->setFocus();
      tabs->setFocus();
    } else {
      clickTab(9);
    }
    QTest::keyClick(tabs, Qt::Key_Return);
    QTest::keyClick(tabs, Qt::Key_Space);
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(ctx->exiting());
  }
}

TEST_F(MainWindowTest, NetworkTabCopiesUnitIdIntoTheHostIdEveryTime) {
  find<QComboBox>("Combo1")->setEditText("13912345678");
  clickTab(2);
  EXPECT_EQ(text("Text19(3)"), "13912345678");
  find<QLineEdit>("Text19(3)")->setText("typed by the user");
  clickTab(2);  // again, on the selected tab
  EXPECT_EQ(text("Text19(3)"), "13912345678");
  find<QComboBox>("Combo1")->setEditText("");
  clickTab(1);
  clickTab(2);
  EXPECT_EQ(text("Text19(3)"), "");
}

TEST_F(MainWindowTest, RelayAndAirConditionerTabsEmptyBothStatusLinesOthersLeaveThem) {
  for (int tab = 1; tab <= 10; ++tab) {
    SCOPED_TRACE(tab);
    ctx->main.setText("Label1(79)", "sent 1");
    ctx->main.setText("Label1(80)", "sent 2");
    clickTab(tab);
    const bool empties = tab == 3 || tab == 6;
    EXPECT_EQ(text("Label1(79)"), empties ? "" : "sent 1");
    EXPECT_EQ(text("Label1(80)"), empties ? "" : "sent 2");
  }
}

// ------------------------------------------------------------- navigation

struct NavRow {
  const char* button;
  const char* onPage;
  const char* caption;
  const char* shows;
  int tab;
};

TEST_F(MainWindowTest, NavigationButtonsShowTheirPageSelectTheirTabAndDoNothingElse) {
  const NavRow rows[] = {
      {"Command11", "Frame1", "下一页>>", "Frame4", 2},  {"Command14", "Frame4", "<<上一页", "Frame1", 1},
      {"Command15", "Frame4", "下一页>>", "Frame2", 3},  {"Command17", "Frame2", "<<上一页", "Frame4", 2},
      {"Command18", "Frame2", "下一页>>", "Frame3", 4},  {"Command19", "Frame3", "<<上一页", "Frame2", 3},
      {"Command20", "Frame3", "下一页>>", "Frame5", 5},  {"Command21", "Frame5", "<<上一页", "Frame3", 4},
      // The page shown and the tab selected always agree: Frame7 is tab 7
      // "报警号码设置", Frame8 tab 10 "A/D转换（分散板）".
      {"Command22", "Frame5", "下一页>>", "Frame7", 7},  {"Command23", "Frame7", "<<上一页", "Frame5", 5},
      {"Command24", "Frame7", "下一页>>", "Frame8", 10}, {"Command25", "Frame8", "<<上一页", "Frame7", 7},
      {"Command26", "Frame8", "下一页>>", "Frame17", 8}, {"Command27", "Frame17", "<<上一页", "Frame8", 10},
      {"Command28", "Frame17", "下一页>>", "Frame6", 9}, {"Command29", "Frame6", "<<上一页", "Frame17", 8},
  };
  find<QComboBox>("Combo1")->setEditText("555");
  for (const NavRow& row : rows) {
    SCOPED_TRACE(row.button);
    auto* button = find<QPushButton>(row.button);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(form->frame(row.onPage)->isAncestorOf(button));
    EXPECT_EQ(button->text(), u8(row.caption));

    form->navigate(row.onPage);
    ctx->groups.open(GroupFamily::RelayCommands, 2);
    ctx->groups.openMeasurementWindow(1000, 3735);
    ctx->main.setText("Label1(79)", "status");
    ctx->main.setText("Text19(3)", "host");
    button->click();
    EXPECT_EQ(visibleFrames(), QStringList{row.shows});
    EXPECT_EQ(form->tabStrip()->currentIndex(), row.tab - 1);
    EXPECT_EQ(form->tabStrip()->tabText(row.tab - 1), MainWindow::tabCaptions()[row.tab - 1]);
    // None of the tab strip's steps ran.
    EXPECT_NE(ctx->groups.measurementWindow(), nullptr);
    EXPECT_TRUE(ctx->groups.isShown(GroupFamily::RelayCommands, 2));
    EXPECT_EQ(text("Label1(79)"), "status");
    // Only the network page takes UnitId into its host ID, as from its tab.
    EXPECT_EQ(text("Text19(3)"), QString(row.shows) == "Frame4" ? "555" : "host");
  }
}

TEST_F(MainWindowTest, FirstPagePreviousAndAnaloguePageNextDoNothing) {
  for (const char* name : {"Command12", "Command30"}) {
    SCOPED_TRACE(name);
    form->navigate("Frame6");
    auto* button = find<QPushButton>(name);
    button->click();
    EXPECT_EQ(visibleFrames(), QStringList{"Frame6"});
    EXPECT_EQ(form->tabStrip()->currentIndex(), 8);
  }
  EXPECT_EQ(text("Command12"), u8("<<上一页"));
  EXPECT_EQ(text("Command30"), u8("下一页>>"));
}

TEST_F(MainWindowTest, DoubleClickOnTheRedDotHidesTheHintAndItself) {
  auto* dot = find<QLabel>("Label3");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->text(), u8("。"));
  EXPECT_FALSE(find<QLabel>("Label48(0)")->isHidden());
  QTest::mouseDClick(dot, Qt::LeftButton);
  EXPECT_TRUE(find<QLabel>("Label48(0)")->isHidden());
  EXPECT_TRUE(dot->isHidden());
}

// ------------------------------------------------------- exit and closing

TEST_F(MainWindowTest, ExitTabRemembersTheUnitIdWithBothStepsAndEndsTheProgram) {
  QSignalSpy ending(ctx.get(), &AppContext::programEnding);
  find<QComboBox>("Combo1")->setEditText("13900001111");
  ctx->groups.open(GroupFamily::RelayOutputs, 4);
  clickTab(11);
  EXPECT_EQ(ending.count(), 1);
  EXPECT_EQ(file("Combo1.cck"), "13900001111\r\n");
  EXPECT_EQ(file("Combo1Data.cck"), "\r\n13900001111\r\n");
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(ctx->exiting());
  EXPECT_FALSE(ctx->groups.isLoaded(GroupFamily::RelayOutputs, 4));
}

TEST_F(MainWindowTest, ExitTabWithEmptyUnitIdAndEmptyHistoryLeavesOneEmptyLineInEach) {
  click("Command106");
  clickTab(11);
  EXPECT_EQ(file("Combo1.cck"), "\r\n");
  EXPECT_EQ(file("Combo1Data.cck"), "\r\n");
  EXPECT_EQ(quits, 1);
}

TEST_F(MainWindowTest, ExitTabEndsTheWaitOfARunningOperation) {
  // An operation of a group window waits (events run) while the exit tab is
  // chosen: it must learn that the program ends and that its window closed.
  QWidget* window = ctx->groups.open(GroupFamily::RelayCommands, 5);
  QPointer<QWidget> guarded = window;
  bool sawExit = false;
  {
    WindowOperation op(window);
    clickTab(11);
    sawExit = ctx->exiting() && op.windowClosed();
    flushDeletes();
    EXPECT_FALSE(guarded.isNull());
  }
  EXPECT_TRUE(sawExit);
  flushDeletes();
  EXPECT_TRUE(guarded.isNull());
}

TEST_F(MainWindowTest, CloseBoxEndsTheProgramClosesEveryWindowAndSavesNothing) {
  const QByteArray unitIdFile = file("Combo1.cck");
  const QByteArray port = file("Text19(9).cck");
  find<QComboBox>("Combo1")->setEditText("77777");
  find<QLineEdit>("Text19(9)")->setText("1234");
  ctx->groups.open(GroupFamily::AlarmContents, 2);
  ctx->groups.open(GroupFamily::RelayTimers, 6);
  ctx->groups.openMeasurementWindow(1000, 3735);
  form->close();
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(ctx->exiting());
  EXPECT_FALSE(ctx->groups.isLoaded(GroupFamily::AlarmContents, 2));
  EXPECT_FALSE(ctx->groups.isLoaded(GroupFamily::RelayTimers, 6));
  EXPECT_EQ(ctx->groups.measurementWindow(), nullptr);
  EXPECT_EQ(file("Combo1.cck"), unitIdFile);
  EXPECT_EQ(file("Text19(9).cck"), port);
}

// ------------------------------------------------------ unit IDs and reset

TEST_F(MainWindowTest, DeleteAllIdsRemovesBothFilesAndEmptiesTheBox) {
  ctx->main.setText("Combo1", "42");
  ctx->rememberUnitId(RememberForm::Full);
  EXPECT_EQ(unitIdList(), (QStringList{"", "42"}));
  click("Command106");
  EXPECT_FALSE(QFile::exists(folder() + "/Combo1.cck"));
  EXPECT_FALSE(QFile::exists(folder() + "/Combo1Data.cck"));
  EXPECT_TRUE(unitIdList().isEmpty());
  EXPECT_EQ(text("Combo1"), "");
  EXPECT_EQ(ctx->main.text("Combo1"), "");
  click("Command106");  // a second press: nothing left to delete, no error
  EXPECT_TRUE(unitIdList().isEmpty());
  // An operation with an empty ID now appends one empty entry.
  ctx->rememberUnitId(RememberForm::Full);
  EXPECT_EQ(file("Combo1Data.cck"), "\r\n");
  EXPECT_EQ(unitIdList(), QStringList{QString()});
}

TEST_F(MainWindowTest, RememberedIdsJoinTheBoxList) {
  find<QComboBox>("Combo1")->setEditText("100");
  ctx->rememberUnitId(RememberForm::Full);
  find<QComboBox>("Combo1")->setEditText("100 ");
  ctx->rememberUnitId(RememberForm::Full);
  find<QComboBox>("Combo1")->setEditText("200");
  ctx->rememberUnitId(RememberForm::FirstStepOnly);
  EXPECT_EQ(unitIdList(), (QStringList{"", "100", "100 "}));
  EXPECT_EQ(text("Combo1"), "200");
  EXPECT_EQ(file("Combo1.cck"), "200\r\n");
}

// Alt+Down opens the unit-ID list on the unit the box shows, whatever
// replaced the list under it, and on none where the text is no entry (a
// fresh store's list holds one blank entry): Enter or Esc then leave the
// unit as it was. Up and Down go on from it.
TEST_F(MainWindowTest, TheUnitIdListOpensOnTheUnitShownSoEnterOrEscLeavesIt) {
  QComboBox* box = find<QComboBox>("Combo1");
  struct Step {
    const char* what;
    std::function<void()> set;
    const char* shown;
    const char* opensOn;  // null: no entry
  };
  const Step steps[] = {
      {"typed on a fresh store", [&] { QTest::keyClicks(box->lineEdit(), "88001"); }, "88001", nullptr},
      {"a new start", [&] {
         writeFile("Combo1Data.cck", "13912345678\r\n88001\r\n");
         writeFile("Combo1.cck", "88001\r\n");
         restart();
         box = find<QComboBox>("Combo1");
       }, "88001", "88001"},
      {"typed, no entry", [&] { box->setEditText("880"); }, "880", nullptr},
      {"remembered: the list replaced", [&] { ctx->rememberUnitId(RememberForm::Full); }, "880", "880"},
      {"read from the store", [&] { ctx->main.setText("Combo1", "13912345678"); }, "13912345678", "13912345678"},
  };
  for (const Step& step : steps) {
    step.set();
    for (Qt::Key close : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      SCOPED_TRACE(testing::Message() << step.what << ", closed by " << close);
      ASSERT_EQ(box->currentText(), step.shown);
      box->setFocus(Qt::TabFocusReason);
      QTest::keyClick(box->lineEdit(), Qt::Key_Down, Qt::AltModifier);
      QAbstractItemView* list = box->view();
      ASSERT_TRUE(list->isVisible());
      if (step.opensOn) {
        EXPECT_EQ(list->currentIndex().data().toString(), step.opensOn);
      } else {
        EXPECT_FALSE(list->currentIndex().isValid()) << list->currentIndex().data().toString().toStdString();
      }
      QTest::keyClick(list, close, close == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      EXPECT_FALSE(list->isVisible());
      EXPECT_EQ(box->currentText(), step.shown);
      EXPECT_EQ(ctx->main.text("Combo1"), step.shown);
    }
  }
  // Up goes on from the unit shown after the list was replaced under it,
  // and the list chooses another.
  box->setEditText("990");
  ctx->rememberUnitId(RememberForm::Full);
  ASSERT_EQ(unitIdList(), (QStringList{"13912345678", "88001", "880", "990"}));
  box->setFocus(Qt::TabFocusReason);
  QTest::keyClick(box->lineEdit(), Qt::Key_Up);
  EXPECT_EQ(ctx->main.text("Combo1"), "880");
  QTest::keyClick(box->lineEdit(), Qt::Key_Down, Qt::AltModifier);
  QTest::keyClick(box->view(), Qt::Key_Up);
  QTest::keyClick(box->view(), Qt::Key_Return);
  EXPECT_EQ(ctx->main.text("Combo1"), "88001");
}

TEST_F(MainWindowTest, ResetRestoresEveryDefaultDrawsANewIdAndKeepsTheLinkAndUnstoredFields) {
  ctx->main.setText("Combo1", "a");
  ctx->rememberUnitId(RememberForm::Full);
  writeFile("Form25_Text1(0).cck", "group window field\r\n");
  find<QLineEdit>("Text19(9)")->setText("1");
  find<QRadioButton>("Option10(2)")->click();
  find<QCheckBox>("Check1(5)")->setChecked(false);
  ctx->main.setText("Text1(0)", "model shown");
  ctx->main.setText("Shape1(0)", "True");
  ctx->main.setText("Label1(161)", u8("（状态：已连接）"));
  ctx->main.setText("Command40", u8("断开网络"));
  QWidget* open = ctx->groups.open(GroupFamily::AlarmContents, 2);
  clickTab(5);
  ASSERT_EQ(text("Text19(20)"), "1000000000000");

  click("Command32");
  EXPECT_EQ(files().size(), 308);
  EXPECT_FALSE(QFile::exists(folder() + "/Form25_Text1(0).cck"));
  EXPECT_EQ(unitIdList(), (QStringList{"", "a", ""}));
  EXPECT_EQ(file("Combo1Data.cck"), "\r\n");
  EXPECT_EQ(file("Combo1.cck"), "\r\n");
  EXPECT_EQ(text("Combo1"), "");
  EXPECT_EQ(text("Text19(20)"), "1000000476837");
  EXPECT_EQ(file("Text19(20).cck"), "1000000476837\r\n");
  EXPECT_EQ(text("Text19(9)"), "60000");
  EXPECT_TRUE(checked("Option9(2)"));
  EXPECT_FALSE(checked("Option10(2)"));
  EXPECT_TRUE(checked("Check1(5)"));
  EXPECT_EQ(text("Label1(161)"), u8("（状态：未连接）"));
  EXPECT_EQ(ctx->main.text("Shape1(0)"), "False");
  EXPECT_EQ(visibleFrames(), QStringList{"Frame1"});
  EXPECT_EQ(form->tabStrip()->currentIndex(), 4);  // the strip is left as it was
  EXPECT_EQ(text("Command40"), u8("断开网络"));
  EXPECT_EQ(text("Text1(0)"), "model shown");
  EXPECT_EQ(ctx->groups.window(GroupFamily::AlarmContents, 2), open);  // open windows stay

  click("Command32");  // twice: two empty entries appended in all, another new ID
  EXPECT_EQ(unitIdList(), (QStringList{"", "a", "", ""}));
  EXPECT_EQ(text("Text19(20)"), "1000000953674");
  EXPECT_EQ(ctx->main.text("Text19(20)"), "1000000953674");
}

// ----------------------------------------------------------------- openers

TEST_F(MainWindowTest, EachOpenerShowsItsWindowOnceAtItsOffset) {
  for (GroupFamily family : kGroupFamilies) {
    for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) {
      const QString opener = groupOpenerName(family, g);
      const QString name = groupWindowName(family, g);
      SCOPED_TRACE(opener.toStdString());
      form->navigate(groupOpenerPage(family));
      auto* button = find<QPushButton>(opener);
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(form->frame(groupOpenerPage(family))->isAncestorOf(button));
      EXPECT_EQ(button->text(), groupWindowCaption(family, g));

      button->click();
      QWidget* window = ctx->groups.window(family, g);
      ASSERT_NE(window, nullptr);
      EXPECT_TRUE(window->isVisible());
      EXPECT_EQ(window->objectName(), name);
      EXPECT_EQ(window->windowTitle(), groupWindowCaption(family, g));
      EXPECT_EQ(window->parentWidget(), nullptr);  // no owner
      EXPECT_FALSE(window->isModal());
      EXPECT_EQ(window->pos(), expectedPlace(family));

      window->move(window->pos() + QPoint(37, 29));
      button->click();
      EXPECT_EQ(ctx->groups.window(family, g), window);
      EXPECT_EQ(topLevelCount(name), 1);
      EXPECT_EQ(window->pos(), expectedPlace(family));  // moved back
    }
  }
}

TEST_F(MainWindowTest, RelayCommandOpenerClosesTheOtherSixAndForm2AndEmptiesTheStatusLines) {
  form->navigate("Frame2");
  click("Command4");
  click("Command66");  // Form7
  EXPECT_FALSE(ctx->groups.isLoaded(GroupFamily::RelayCommands, 2));
  EXPECT_TRUE(ctx->groups.isShown(GroupFamily::RelayCommands, 5));
  ctx->groups.open(GroupFamily::RelayTimers, 2);
  ctx->groups.openMeasurementWindow(1000, 3735);
  ctx->main.setText("Label1(79)", "x");
  ctx->main.setText("Label1(80)", "y");
  ctx->groups.loadedModel(GroupFamily::RelayCommands, 5)->setText("Label3", "z");

  click("Command66");  // the same one again
  EXPECT_TRUE(ctx->groups.isShown(GroupFamily::RelayCommands, 5));
  EXPECT_EQ(ctx->groups.loadedModel(GroupFamily::RelayCommands, 5)->text("Label3"), "");
  EXPECT_EQ(text("Label1(79)"), "");
  EXPECT_EQ(text("Label1(80)"), "");
  EXPECT_EQ(ctx->groups.measurementWindow(), nullptr);
  EXPECT_TRUE(ctx->groups.isShown(GroupFamily::RelayTimers, 2));  // other families stay

  click("Command9");  // Form5
  int loaded = 0;
  for (int g = kFirstWindowGroup; g <= kLastWindowGroup; ++g) loaded += ctx->groups.isLoaded(GroupFamily::RelayCommands, g);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(ctx->groups.isShown(GroupFamily::RelayCommands, 3));
}

TEST_F(MainWindowTest, TimedControlWindowsStayOpenTogetherAtOnePlace) {
  click("Command70");
  click("Command71");
  EXPECT_TRUE(ctx->groups.isShown(GroupFamily::RelayTimers, 2));
  EXPECT_TRUE(ctx->groups.isShown(GroupFamily::RelayTimers, 3));
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayTimers, 2)->pos(),
            ctx->groups.window(GroupFamily::RelayTimers, 3)->pos());
}

TEST_F(MainWindowTest, WindowLoadedHiddenByAReplyIsShownByItsOpenerWithTheAppliedValues) {
  FieldModel* model = ctx->groups.resolver(GroupFamily::RelayCommands)(4);
  ASSERT_NE(model, nullptr);
  model->setText("Text1(0)", "from the reply");
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayCommands, 4), nullptr);
  EXPECT_EQ(topLevelCount("Form6"), 0);
  click("Command65");
  EXPECT_TRUE(ctx->groups.isShown(GroupFamily::RelayCommands, 4));
  EXPECT_EQ(ctx->groups.loadedModel(GroupFamily::RelayCommands, 4), model);
  EXPECT_EQ(model->text("Text1(0)"), "from the reply");
}

// ------------------------------------------------------------ page plug-in

// ------------------------------------------------------------- keyboard

// The Tab order in reading order, an option pair as one Tab stop, and no
// Tab stop that shows no focus, on the pages and in the group windows.
class MainWindowKeyboardTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    activate(form.get());
  }
  void TearDown() override {
    ctx->groups.closeAll();
    flushDeletes();
    MainWindowTest::TearDown();
  }

  static void activate(QWidget* window) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, test::kPatienceMs));
  }

  // The page of tab `tab` (from 0), selected by a click.
  QWidget* selectPage(int tab) {
    QTabBar* strip = form->tabStrip();
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(tab).center());
    for (const QString& name : MainWindow::frameNames())
      if (form->frame(name)->isVisible()) return form->frame(name);
    return nullptr;
  }

  // A group window made active, and its first Tab stop: the focus it opens
  // with, else the one Tab gives it.
  static QWidget* firstStop(QWidget* window) {
    activate(window);
    if (!window->focusWidget()) QTest::keyClick(window, Qt::Key_Tab);
    return window->focusWidget();
  }
};

QString nameOf(const QWidget* w) {
  if (!w) return QStringLiteral("<none>");
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The Tab stops from `start` on, as Tab pressed on the focus widget visits
// them, until the focus is back on `start`.
QList<QWidget*> tabStopWidgets(QWidget* start) {
  start->setFocus(Qt::TabFocusReason);
  QList<QWidget*> stops{QApplication::focusWidget()};
  for (int i = 0; i < 500; ++i) {
    QWidget* before = QApplication::focusWidget();
    QTest::keyClick(before, Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    if (now == start) break;
    stops << now;
    if (now == before || !now) break;  // stuck
  }
  return stops;
}

QStringList tabStops(QWidget* start) {
  QStringList names;
  for (const QWidget* w : tabStopWidgets(start)) names << nameOf(w);
  return names;
}

// "Text1(0)" .. for `from` to `to`.
QStringList indexedNames(const char* name, int from, int to) {
  QStringList names;
  for (int i = from; i <= to; ++i) names << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
  return names;
}

QStringList names(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* n : list) out << QString::fromLatin1(n);
  return out;
}

TEST_F(MainWindowKeyboardTest, TheNetworkPageIsTabbedRowByRowWithEachOptionPairOneStopOnItsCheckedOption) {
  // The server's pair: by address on the first row (the option, then the
  // four octet boxes), by host name on the second (the option, then the
  // host name). Who may control the unit: its own frame under the link's
  // settings. Combo2(2) is disabled.
  struct Case {
    const char* checkedMode;
    const char* checkedPermission;
    QStringList stops;
  };
  const QStringList octets = indexedNames("Text19", 4, 7);
  const QStringList head = names({"TabStrip1", "Text19(3)", "Text19(12)"});
  const QStringList link = names({"Text19(9)", "Combo2(1)", "Text19(10)", "Text19(15)", "Text19(16)"});
  const QStringList tail =
      names({"Text19(11)", "Combo2(3)", "Combo2(4)", "Command37", "Command10", "Command14", "Command15"});
  const Case cases[] = {
      {"Option10(2)", "Option10(3)",
       head + QStringList{"Option10(2)"} + octets + QStringList{"Text19(8)"} + link + QStringList{"Option10(3)"} + tail},
      {"Option9(2)", "Option9(3)",
       head + octets + QStringList{"Option9(2)", "Text19(8)"} + link + QStringList{"Option9(3)"} + tail},
  };
  QWidget* page = selectPage(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checkedMode);
    ctx->main.setOption(QLatin1String(c.checkedMode), true);
    ctx->main.setOption(QLatin1String(c.checkedPermission), true);
    ASSERT_TRUE(page->findChild<QRadioButton*>(QLatin1String(c.checkedMode))->isChecked());
    EXPECT_EQ(tabStops(form->tabStrip()), c.stops);
  }
}

TEST_F(MainWindowKeyboardTest, TheArrowKeysMoveWithinAnOptionPairAndTheTabStopGoesAlong) {
  QWidget* page = selectPage(1);
  ctx->main.setOption(QStringLiteral("Option10(2)"), true);
  auto* byAddress = page->findChild<QRadioButton*>(QStringLiteral("Option10(2)"));
  auto* byHostName = page->findChild<QRadioButton*>(QStringLiteral("Option9(2)"));
  byAddress->setFocus(Qt::TabFocusReason);
  QTest::keyClick(byAddress, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), byHostName);
  EXPECT_TRUE(byHostName->isChecked());
  EXPECT_TRUE(ctx->main.option(QStringLiteral("Option9(2)")));
  EXPECT_FALSE(ctx->main.option(QStringLiteral("Option10(2)")));
  const QStringList stops = tabStops(form->tabStrip());
  EXPECT_TRUE(stops.contains("Option9(2)"));
  EXPECT_FALSE(stops.contains("Option10(2)"));
  byHostName->setFocus(Qt::TabFocusReason);
  QTest::keyClick(byHostName, Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), byAddress);
  EXPECT_TRUE(ctx->main.option(QStringLiteral("Option10(2)")));
}

// One window of each family, and Form2: the Tab stops from the focus the
// window opens with.
TEST_F(MainWindowKeyboardTest, EachWindowIsTabbedInItsOrder) {
  const QStringList buttons = names({"Command1", "Command2", "Command3"});
  // Form4: the three buttons first; then the left table (relays F..F+3) and
  // the right one (F+4..F+7), each band's on row (text, interlock group,
  // test) and off row (text, test).
  QStringList relayCommands = buttons;
  for (int k = 0; k < 8; ++k) {
    relayCommands << QStringLiteral("Text1(%1)").arg(2 * k) << QStringLiteral("Combo1(%1)").arg(k)
                  << QStringLiteral("Command%1").arg(4 + 2 * k) << QStringLiteral("Text1(%1)").arg(2 * k + 1)
                  << QStringLiteral("Command%1").arg(5 + 2 * k);
  }
  // Form18: relays F..F+3 down the left column, then F+4..F+7 down the
  // right one, in the order of their numbers; each relay's pair one stop
  // (its switch option, checked at first), then its seconds.
  QStringList outputs;
  for (int k = 0; k < 8; ++k) outputs << QStringLiteral("Option9(%1)").arg(k) << QStringLiteral("Text1(%1)").arg(k);
  outputs += buttons;
  // Form25: input by input, each cell from the top.
  QStringList alarm;
  for (int i = 0; i < 8; ++i) {
    alarm << QStringLiteral("Combo1(%1)").arg(i) << QStringLiteral("Combo2(%1)").arg(i)
          << QStringLiteral("Text1(%1)").arg(i) << QStringLiteral("Combo3(%1)").arg(i)
          << QStringLiteral("Text2(%1)").arg(i) << QStringLiteral("Command%1").arg(4 + 2 * i)
          << QStringLiteral("Command%1").arg(5 + 2 * i);
  }
  alarm += buttons;
  struct Case {
    GroupFamily family;
    const char* window;
    QStringList stops;
  };
  const Case cases[] = {
      {GroupFamily::RelayCommands, "Form4", relayCommands},
      {GroupFamily::RelayTimers, "Form11", indexedNames("Text1", 0, 15) + buttons},
      {GroupFamily::RelayOutputs, "Form18", outputs},
      {GroupFamily::AlarmContents, "Form25", alarm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    QWidget* window = ctx->groups.open(c.family, 2);
    ASSERT_EQ(window->objectName(), c.window);
    QWidget* first = firstStop(window);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tabStops(first), c.stops);
  }

  // Form2 in reading order: the report, then "关闭显示" left of "重新测量",
  // from which Tab goes round to the report.
  QWidget* measurement = ctx->groups.openMeasurementWindow(1000, 3735);
  activate(measurement);
  EXPECT_EQ(tabStops(measurement->findChild<QWidget*>(QStringLiteral("Text1"))), names({"Text1", "Command2", "Command1"}));
}

// The main window starts with the unit-ID box focused, as a window gives
// its first focus: digits typed at once go into the box after the ID it
// shows, which stays unselected, and the arrow keys move in it, not through
// the pages; Shift+Tab goes to the tab strip and Tab back into the box.
TEST_F(MainWindowKeyboardTest, TheMainWindowStartsWithTheUnitIdBoxFocusedSoThatAnIdIsTypedAtOnce) {
  struct Case {
    const char* stored;  // the unit ID of the last run; null: a first start
    bool arrowFirst;     // Right before typing: the ID shown is edited
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {nullptr, false, "13912345678", "13912345678"},
      {"88001", false, "13912345678", "13912345678"},
      {"88001", true, "2", "880012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "a first start");
    if (c.stored) {
      writeFile("Combo1.cck", QByteArray(c.stored) + "\r\n");
      restart();
      activate(form.get());
    }
    auto* box = find<QComboBox>("Combo1");
    ASSERT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->lineEdit()->selectedText(), QString::fromLatin1(c.stored ? c.stored : "")) << "the ID shown, selected";
    if (c.arrowFirst) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClicks(QApplication::focusWidget(), c.typed);
    EXPECT_EQ(box->currentText(), c.shown);
    EXPECT_EQ(ctx->main.text("Combo1"), c.shown);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right}) QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(box->currentText(), c.shown);
    EXPECT_EQ(form->tabStrip()->currentIndex(), 0);
    EXPECT_EQ(visibleFrames(), QStringList{"Frame1"});

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->tabStrip());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), box);
  }
}

// Every window opens with its first Tab stop focused, shown as the
// keyboard's focus, before the window system activates it and after; a
// window opened again while it is open keeps the focus it has.
TEST_F(MainWindowKeyboardTest, EveryWindowOpensWithItsFirstFieldFocused) {
  struct Case {
    GroupFamily family;
    const char* first;
    const char* other;
  };
  const Case cases[] = {
      {GroupFamily::RelayCommands, "Command1", "Text1(3)"},
      {GroupFamily::RelayTimers, "Text1(0)", "Text1(5)"},
      {GroupFamily::RelayOutputs, "Option9(0)", "Text1(6)"},
      {GroupFamily::AlarmContents, "Combo1(0)", "Text2(4)"},
  };
  for (const Case& c : cases) {
    QWidget* window = ctx->groups.open(c.family, 5);
    SCOPED_TRACE(window->objectName().toStdString());
    EXPECT_EQ(nameOf(window->focusWidget()), c.first);
    EXPECT_TRUE(window->testAttribute(Qt::WA_KeyboardFocusChange)) << "the focus is drawn";
    activate(window);
    EXPECT_EQ(nameOf(QApplication::focusWidget()), c.first);

    window->findChild<QWidget*>(c.other)->setFocus(Qt::TabFocusReason);
    activate(form.get());
    ctx->groups.open(c.family, 5);
    EXPECT_EQ(nameOf(window->focusWidget()), c.other);
  }
  QWidget* measurement = ctx->groups.openMeasurementWindow(1000, 3735);
  EXPECT_EQ(nameOf(measurement->focusWidget()), "Text1");
  EXPECT_TRUE(measurement->testAttribute(Qt::WA_KeyboardFocusChange));
}

// Esc does what the close box does in a group window of each family and in
// Form2, whichever control has the focus; in an open list it closes the list
// alone, in a message box the box alone; the main window stays open.
TEST_F(MainWindowKeyboardTest, EscClosesAWindowAsItsCloseBoxDoes) {
  struct Case {
    GroupFamily family;
    const char* focused;
  };
  const Case cases[] = {
      {GroupFamily::RelayCommands, "Command1"},     {GroupFamily::RelayCommands, "Text1(2)"},
      {GroupFamily::RelayTimers, "Text1(0)"},       {GroupFamily::RelayOutputs, "Option9(0)"},
      {GroupFamily::AlarmContents, "Combo1(0)"},    {GroupFamily::AlarmContents, "Text1(1)"},
  };
  for (const Case& c : cases) {
    QPointer<QWidget> window = ctx->groups.open(c.family, 6);
    SCOPED_TRACE(window->objectName().toStdString() + " " + c.focused);
    activate(window);
    window->findChild<QWidget*>(c.focused)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(ctx->groups.isLoaded(c.family, 6));
    flushDeletes();
    EXPECT_TRUE(window.isNull());
  }
  {
    SCOPED_TRACE("Form2");
    QWidget* measurement = ctx->groups.openMeasurementWindow(1000, 3735);
    activate(measurement);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(ctx->groups.measurementWindow(), nullptr);
  }
  {
    SCOPED_TRACE("an open list");
    QWidget* window = ctx->groups.open(GroupFamily::AlarmContents, 2);
    activate(window);
    auto* combo = window->findChild<QComboBox*>(QStringLiteral("Combo2(0)"));
    combo->setFocus(Qt::TabFocusReason);
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, test::kPatienceMs));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(ctx->groups.isShown(GroupFamily::AlarmContents, 2));
    QTest::keyClick(combo, Qt::Key_Escape);  // and then the window
    EXPECT_FALSE(ctx->groups.isLoaded(GroupFamily::AlarmContents, 2));
  }
  {
    SCOPED_TRACE("a message box");
    QWidget* window = ctx->groups.open(GroupFamily::RelayTimers, 2);
    activate(window);
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    QMessageBox::information(window, QStringLiteral("box"), QStringLiteral("text"));
    EXPECT_TRUE(ctx->groups.isShown(GroupFamily::RelayTimers, 2));
  }
  {
    SCOPED_TRACE("the main window");
    activate(form.get());
    for (QWidget* focused : {static_cast<QWidget*>(find<QComboBox>("Combo1")), static_cast<QWidget*>(form->tabStrip())}) {
      focused->setFocus(Qt::TabFocusReason);
      QTest::keyClick(focused, Qt::Key_Escape);
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(ctx->exiting());
  }
}

// Ctrl+Tab and Ctrl+PageDown go to the next page, Ctrl+Shift+Tab and
// Ctrl+PageUp to the previous one, from a control of the page or from the
// strip, round from the last page to the first and back: never onto the exit
// tab. The focus left on the strip, on the new page's tab.
TEST_F(MainWindowKeyboardTest, CtrlTabAndCtrlPageKeysStepThroughThePagesNeverOntoTheExitTab) {
  const char* const frameOfTab[] = {"Frame1", "Frame4", "Frame2", "Frame3", "Frame5",
                                    "Frame18", "Frame7", "Frame17", "Frame6", "Frame8"};
  const auto ctrl = Qt::ControlModifier;
  const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  struct Case {
    int from;
    const char* focused;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int to;
  };
  const Case cases[] = {
      {0, "Combo1", Qt::Key_Tab, ctrl, 1},
      {1, "Text19(3)", Qt::Key_PageDown, ctrl, 2},
      {2, "Text5(0)", Qt::Key_Backtab, ctrlShift, 1},
      {1, "Text19(12)", Qt::Key_PageUp, ctrl, 0},
      {5, "Text21(17)", Qt::Key_Tab, ctrl, 6},  // a multi-line box
      {9, "Command25", Qt::Key_Tab, ctrl, 0},
      {9, "Command25", Qt::Key_PageDown, ctrl, 0},
      {9, "the exit tab", Qt::Key_PageDown, ctrl, 0},  // the strip, the keyboard on the exit tab
      {0, "Combo1", Qt::Key_Backtab, ctrlShift, 9},
      {0, "TabStrip1", Qt::Key_PageUp, ctrl, 9},
  };
  QTabBar* tabs = form->tabStrip();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.focused + " " + QKeySequence(c.key | c.modifiers).toString().toStdString());
    selectPage(c.from);
    const bool onExitTab = std::string(c.focused) == "the exit tab";
    QWidget* focused = onExitTab ? tabs : form->findChild<QWidget*>(QLatin1String(c.focused));
    ASSERT_NE(focused, nullptr);
    focused->setFocus(Qt::TabFocusReason);
    if (onExitTab) QTest::keyClick(tabs, Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
    EXPECT_EQ(tabs->currentIndex(), c.to);
    EXPECT_EQ(visibleFrames(), QStringList{frameOfTab[c.to]});
    EXPECT_EQ(QApplication::focusWidget(), tabs);
    QTest::keyClick(tabs, Qt::Key_Return);  // the exit tab was left behind
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(ctx->exiting());
  }

  // What a click on the tab does: the host ID shows the addressed unit's,
  // Form2 and the relay-command windows close, the others stay.
  selectPage(0);
  ctx->main.setText(QStringLiteral("Combo1"), QStringLiteral("88001"));
  ctx->main.setText(QStringLiteral("Text19(3)"), QStringLiteral("999"));
  ctx->groups.openMeasurementWindow(1000, 3735);
  ctx->groups.open(GroupFamily::RelayCommands, 2);
  ctx->groups.open(GroupFamily::RelayTimers, 2);
  activate(form.get());
  find<QComboBox>("Combo1")->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, ctrl);
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(text("Text19(3)"), "88001");
  EXPECT_EQ(ctx->groups.measurementWindow(), nullptr);
  EXPECT_FALSE(ctx->groups.isLoaded(GroupFamily::RelayCommands, 2));
  EXPECT_TRUE(ctx->groups.isShown(GroupFamily::RelayTimers, 2));
}

// In the group windows, which have no pages, the keys that change the main
// window's page change no value, whichever control has the focus: a combo
// box keeps its entry, a multi-line box gets no tab. PageDown and PageUp
// alone still step a combo box.
TEST_F(MainWindowKeyboardTest, ThePageKeysChangeNoValueInAWindowWithoutPages) {
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Key pageKeys[] = {{Qt::Key_PageDown, Qt::ControlModifier},
                          {Qt::Key_PageUp, Qt::ControlModifier},
                          {Qt::Key_Tab, Qt::ControlModifier},
                          {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}};
  struct Case {
    GroupFamily family;
    const char* focused;
  };
  const Case cases[] = {
      {GroupFamily::AlarmContents, "Combo1(0)"},  // "9--16路报警内容设置", its first combo
      {GroupFamily::AlarmContents, "Combo3(2)"},
      {GroupFamily::AlarmContents, "Text1(0)"},  // a multi-line box
      {GroupFamily::RelayCommands, "Combo1(0)"},
      {GroupFamily::RelayCommands, "Text1(3)"},
      {GroupFamily::RelayTimers, "Text1(0)"},
      {GroupFamily::RelayOutputs, "Option9(1)"},
  };
  // Every value the window shows, by control.
  const auto values = [](QWidget* window) {
    QStringList shown;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (auto* combo = qobject_cast<QComboBox*>(w)) shown << nameOf(w) + "=" + combo->currentText();
      if (auto* edit = qobject_cast<QLineEdit*>(w)) shown << nameOf(w) + "=" + edit->text();
      if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) shown << nameOf(w) + "=" + edit->toPlainText();
      if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable())
        shown << nameOf(w) + "=" + (button->isChecked() ? "on" : "off");
    }
    return shown;
  };
  for (const Case& c : cases) {
    QWidget* window = ctx->groups.open(c.family, 2);
    activate(window);
    auto* focused = window->findChild<QWidget*>(QLatin1String(c.focused));
    ASSERT_NE(focused, nullptr) << c.focused;
    focused->setFocus(Qt::TabFocusReason);
    // A combo box on an entry with others above and below it.
    if (auto* combo = qobject_cast<QComboBox*>(focused)) {
      ASSERT_GE(combo->count(), 3);
      combo->setCurrentIndex(1);
    }
    for (const Key& k : pageKeys) {
      SCOPED_TRACE(window->objectName().toStdString() + " " + c.focused + " " +
                   QKeySequence(k.key | k.modifiers).toString().toStdString());
      const QStringList before = values(window);
      QTest::keyClick(focused, k.key, k.modifiers);
      EXPECT_EQ(values(window), before);
      EXPECT_TRUE(ctx->groups.isShown(c.family, 2));
      EXPECT_EQ(form->tabStrip()->currentIndex(), 0);
    }
    ctx->groups.close(c.family, 2);
    flushDeletes();
  }

  QWidget* window = ctx->groups.open(GroupFamily::AlarmContents, 2);
  activate(window);
  auto* arming = window->findChild<QComboBox*>(QStringLiteral("Combo1(0)"));
  arming->setFocus(Qt::TabFocusReason);
  for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
    const QString before = arming->currentText();
    QTest::keyClick(arming, key);
    EXPECT_NE(arming->currentText(), before) << key;
    EXPECT_EQ(ctx->groups.loadedModel(GroupFamily::AlarmContents, 2)->text("Combo1(0)"), arming->currentText());
  }
}

// Every Tab stop of every page and window is one of its controls, shown,
// each once (from the main window's tab strip, nothing but the page), and
// every control that takes the focus from Tab is one of them.
TEST_F(MainWindowKeyboardTest, EveryTabStopIsAControlAndEveryControlIsReached) {
  const auto check = [](QWidget* root, QWidget* start) {
    const QList<QWidget*> stops = tabStopWidgets(start);
    QSet<QWidget*> seen;
    for (QWidget* w : stops) {
      ASSERT_NE(w, nullptr);
      SCOPED_TRACE(nameOf(w).toStdString());
      EXPECT_TRUE(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                  qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTabBar*>(w))
          << w->metaObject()->className();
      EXPECT_TRUE(w->isVisible());
      EXPECT_TRUE(w == start || root->isAncestorOf(w)) << "outside the page or window";
      EXPECT_FALSE(seen.contains(w)) << "twice";
      seen.insert(w);
    }
    for (QWidget* w : root->findChildren<QWidget*>()) {
      if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
        EXPECT_TRUE(seen.contains(w)) << "not reached: " << nameOf(w).toStdString();
      }
    }
  };
  for (int tab = 0; tab < 10; ++tab) {
    QWidget* page = selectPage(tab);
    ASSERT_NE(page, nullptr);
    SCOPED_TRACE(page->objectName().toStdString());
    check(page, form->tabStrip());
  }
  for (GroupFamily family : kGroupFamilies) {
    QWidget* window = ctx->groups.open(family, 8);
    SCOPED_TRACE(window->objectName().toStdString());
    check(window, firstStop(window));
  }
}

TEST(MainWindowPages, RegisteredBuilderReplacesTheDefaultPageAndExtensionsRunAfter) {
  QTemporaryDir dir;
  AppContext ctx(dir.path() + "/RTU SET");
  ctx.quit = [] {};
  QStringList calls;
  ctx.registerPage("Frame17", [&calls](QWidget* frame, AppContext& c) {
    calls << "builder";
    auto* edit = new QLineEdit(frame);
    edit->setObjectName("Text21(0)");
    bind(edit, c.main);
    auto* opener = new QPushButton(frame);
    opener->setObjectName("Command56");
  });
  ctx.registerPageExtension("Frame17", [&calls](QWidget* frame, AppContext&) {
    calls << "extension";
    EXPECT_NE(frame->findChild<QWidget*>("Text21(0)"), nullptr);
  });
  MainWindow form(ctx);
  EXPECT_EQ(calls, (QStringList{"builder", "extension"}));
  EXPECT_EQ(form.findChild<QWidget*>("Combo5(0)"), nullptr);  // no default page there
  EXPECT_EQ(form.findChild<QLineEdit*>("Text21(0)")->text(), u8("01路报警传感器报警，请查看！"));
  form.findChild<QPushButton*>("Command56")->click();  // openers are wired by name
  EXPECT_TRUE(ctx.groups.isShown(GroupFamily::AlarmContents, 2));
  ctx.groups.closeAll();
  flushDeletes();
}

}  // namespace
}  // namespace rtu
