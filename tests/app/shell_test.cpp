// The binding layer, the window guard and the group-window registry, without
// the main window.
#include "app/shell/app_context.h"
#include "app/shell/bindings.h"
#include "app/shell/lamp.h"
#include "app/shell/measurement_window.h"
#include "app/kit/page_kit.h"
#include "app/kit/status_line_view.h"
#include "app/shell/twips.h"
#include "app/shell/window_guard.h"
#include "support/first_place.h"
#include "support/user_input.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace rtu {
namespace {

// Delivers every pending deferred deletion at once, so a QPointer shows whether a window given to
// deleteLater is gone without running an event loop.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// ---------------------------------------------------------------- bindings

TEST(Bindings, ModelValueGoesToWidgetAndUserEditsComeBackOnce) {
  QWidget page;
  FieldModel model;
  model.setText("Text19(3)", "123");
  // The line edit is bound at creation, so it starts out showing the value already in the model.
  QLineEdit* edit = makeLineEdit(&page, "Text19(3)", &model);
  EXPECT_EQ(edit->text(), "123");

  QSignalSpy changes(&model, &FieldModel::valueChanged);
  edit->setText("456");
  EXPECT_EQ(model.text("Text19(3)"), "456");
  // One user edit produces exactly one valueChanged signal, and the model holds the new text at
  // once.
  EXPECT_EQ(changes.count(), 1);

  // A change from the model side is signalled once, by the model; the widget's resulting
  // textChanged must not write the same value back.
  model.setText("Text19(3)", "789");
  EXPECT_EQ(edit->text(), "789");
  EXPECT_EQ(changes.count(), 2);  // no echo from the widget
}

TEST(Bindings, DesignValueSeedsAModelThatHasNone) {
  QWidget page;
  FieldModel model;
  // The model has no value for Command40, so binding takes the button's designed caption as the
  // model's first value; later model changes drive the caption.
  QPushButton* button = makeButton(&page, "Command40", QString::fromUtf8("连接网络"));
  bind(button, model);
  EXPECT_EQ(model.text("Command40"), QString::fromUtf8("连接网络"));
  model.setText("Command40", QString::fromUtf8("断开网络"));
  EXPECT_EQ(button->text(), QString::fromUtf8("断开网络"));
}

TEST(Bindings, MultiLineBoxKeepsCrLfInTheModel) {
  QWidget page;
  FieldModel model;
  QPlainTextEdit* edit = makeMultiLine(&page, "Text21(0)", &model);
  // The model keeps CR LF as stored; the box shows it as one LF, and a user edit is turned back
  // into CR LF.
  model.setText("Text21(0)", "ABC\r\nDEF");
  EXPECT_EQ(edit->toPlainText(), "ABC\nDEF");
  edit->setPlainText("one\ntwo");
  EXPECT_EQ(model.text("Text21(0)"), "one\r\ntwo");
}

TEST(Bindings, EditableComboFollowsItsTextNotItsList) {
  QWidget page;
  FieldModel model;
  QComboBox* combo = makeComboBox(&page, "Combo2(1)", {"30", "180"}, &model);
  // An editable combo takes any model text as its current text, even one absent from its item
  // list.
  model.setText("Combo2(1)", "not listed");
  EXPECT_EQ(combo->currentText(), "not listed");
  EXPECT_EQ(test::listOf(combo), (QStringList{"30", "180"}));
  EXPECT_EQ(combo->currentText(), "not listed") << "the list is made, the text kept";
  EXPECT_EQ(model.text("Combo2(1)"), "not listed");
  // Choosing an item copies that item's text, here "180", into the model.
  combo->setCurrentIndex(1);
  EXPECT_EQ(model.text("Combo2(1)"), "180");
  // Enter in the box never adds the typed text to the list.
  combo->setEditText("typed");
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(model.text("Combo2(1)"), "typed");
}

TEST(Bindings, CheckBoxReadsNumbersWithBlanks) {
  QWidget page;
  FieldModel model;
  // The surrounding blanks are tolerated: " 1 " reads as checked, and unchecking writes back "0".
  model.setText("Check1(5)", " 1 ");
  QCheckBox* box = makeCheckBox(&page, "Check1(5)", "x", &model);
  EXPECT_TRUE(box->isChecked());
  box->setChecked(false);
  EXPECT_EQ(model.text("Check1(5)"), "0");
}

// The two loaded texts for one option pair, and the checked state each button must have
// afterwards.
struct PairCase {
  const char* first;
  const char* second;
  bool firstChecked;
  bool secondChecked;
};

// Runs the same pair check once for each row given to INSTANTIATE_TEST_SUITE_P below.
class OptionPairRule : public ::testing::TestWithParam<PairCase> {};

// The option loaded second wins when both say True; both False leaves neither.
TEST_P(OptionPairRule, LoadedValuesFollowThePairRule) {
  const PairCase c = GetParam();
  QWidget page;
  FieldModel model;
  QRadioButton* a = nullptr;
  QRadioButton* b = nullptr;
  makeOptionPair(a, b, &page, "Option9(2)", "a", "Option10(2)", "b", &model);
  // Order matters: Option9 is loaded before Option10, so in the True/True row Option10 is the one
  // that stays checked.
  model.setText("Option9(2)", c.first);
  model.setText("Option10(2)", c.second);
  EXPECT_EQ(a->isChecked(), c.firstChecked);
  EXPECT_EQ(b->isChecked(), c.secondChecked);
  EXPECT_EQ(model.option("Option9(2)"), c.firstChecked);
  EXPECT_EQ(model.option("Option10(2)"), c.secondChecked);
}

// Four rows cover each combination of True and False; only True/True needs the rule, and it leaves
// just the second option set.
INSTANTIATE_TEST_SUITE_P(Pairs, OptionPairRule,
                         ::testing::Values(PairCase{"True", "False", true, false}, PairCase{"False", "True", false, true},
                                           PairCase{"True", "True", false, true},
                                           PairCase{"False", "False", false, false}));

TEST(Bindings, SelectingOneOptionClearsItsPartnerOnly) {
  QWidget page;
  FieldModel model;
  // The four pointers start unset and are filled in by makeOptionPair, which takes them by
  // reference.
  QRadioButton *a, *b, *c, *d;
  makeOptionPair(a, b, &page, "Option9(0)", "a", "Option10(0)", "b", &model);
  makeOptionPair(c, d, &page, "Option11", "c", "Option12", "d", &model);
  model.setOption("Option9(0)", true);
  model.setOption("Option11", true);
  // Clicking b clears a, its own partner, but leaves the c/d pair as it was.
  b->click();
  EXPECT_FALSE(model.option("Option9(0)"));
  EXPECT_TRUE(model.option("Option10(0)"));
  EXPECT_TRUE(model.option("Option11"));  // the other pair is untouched
  b->click();                              // clicking the selected one keeps it
  EXPECT_TRUE(model.option("Option10(0)"));
}

TEST(Bindings, PairRuleOnValuesAlone) {
  // The same pair rule applied to model values alone, with no widgets: when both are true, the
  // first is cleared.
  FieldModel model;
  model.setOption("Option11", true);
  model.setOption("Option12", true);
  applyOptionPairRule(model, "Option11", "Option12");
  EXPECT_FALSE(model.option("Option11"));
  EXPECT_TRUE(model.option("Option12"));
}

TEST(Bindings, LampShowsRaysOnlyWhenLit) {
  FieldModel model;
  // The lamp has eight ray children named indexed("Line20", 0) to indexed("Line20", 7); each is
  // looked up by that name below.
  LampWidget lamp("Shape1(0)", "Line20");
  bind(&lamp, model);
  model.setText("Shape1(0)", "True");
  EXPECT_TRUE(lamp.isLit());
  for (int k = 0; k < 8; ++k) EXPECT_FALSE(lamp.findChild<QWidget*>(indexed("Line20", k))->isHidden()) << k;
  model.setText("Shape1(0)", "False");
  EXPECT_FALSE(lamp.isLit());
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(lamp.findChild<QWidget*>(indexed("Line20", k))->isHidden()) << k;
}

TEST(Bindings, WidgetMayGoBeforeItsModelAndTheModelBeforeItsWidget) {
  // Both orders of destruction must be handled; passing means nothing crashed.
  FieldModel model;
  {
    QLineEdit edit;
    edit.setObjectName("Text3");
    bind(&edit, model);
  }
  model.setText("Text3", "after the widget");  // must not touch the dead widget
  QLineEdit edit;
  edit.setObjectName("Text4");
  {
    FieldModel shortLived;
    bind(&edit, shortLived);
  }
  // The model bound to this edit is already destroyed, so this user edit must not reach it.
  edit.setText("after the model");
  SUCCEED();
}

// Handlers run while the model is still showing a value to its widgets, and they change the set of
// bound widgets during that walk.
TEST(Bindings, HandlersMayBindAndDestroyWidgetsWhileAChangeIsShown) {
  QWidget page;
  FieldModel model;
  QLineEdit* first = makeLineEdit(&page, "Text3", &model);
  auto* doomed = makeLineEdit(&page, "Text3", &model);
  QList<QLineEdit*> added;
  // During the first widget's update, deletes another widget bound to the same field and binds
  // fifty more to it.
  QObject::connect(first, &QLineEdit::textChanged, &page, [&] {
    delete doomed;
    doomed = nullptr;
    for (int i = 0; i < 50; ++i) added << makeLineEdit(&page, "Text3", &model);
  });
  model.setText("Text3", "shown");
  EXPECT_EQ(first->text(), "shown");
  ASSERT_EQ(added.size(), 50);
  // Widgets bound inside the handler still end up showing the value being shown.
  EXPECT_EQ(added.last()->text(), "shown");
  // The next change reaches the widgets added inside the handler, so the bindings made then are
  // live.
  model.setText("Text3", "again");
  EXPECT_EQ(added.first()->text(), "again");
}

// The send log and a status line as units keep sending texts: the widgets
// follow each append by what it added and dropped, and always show what a
// fresh widget would show for the whole value, inside and outside an update
// batch. The status line holds texts longer than its display blocks, lines
// of surrogate pairs among them, and loses characters from the front of
// its one line as from lines before it.
TEST(Bindings, TextBoxesAndStatusLinesFollowEachAppendWithoutTakingTheWholeText) {
  QWidget page;
  FieldModel model;
  QPlainTextEdit* log = makeMultiLine(&page, "Text21(18)", &model);
  // The status line is bound to Label1(80); its appends below get a character bound of
  // kStatusChars, while the log's appends get 0.
  StatusLineView* status = makeStatusLine(&page, "Label1(80)", &model);
  constexpr qsizetype kStatusChars = 3000;
  // Binds new widgets to a copy of the current values and compares them with the widgets fed only
  // by appends; the two must match.
  const auto expectShown = [&](const char* when) {
    QPlainTextEdit freshLog;
    StatusLineView freshStatus(nullptr);
    FieldModel copy;
    copy.setText("Text21(18)", model.text("Text21(18)"));
    copy.setText("Label1(80)", model.text("Label1(80)"));
    bind(&freshLog, copy, "Text21(18)");
    bind(&freshStatus, copy, "Label1(80)");
    EXPECT_EQ(log->toPlainText(), freshLog.toPlainText()) << when;
    EXPECT_EQ(status->text(), freshStatus.text()) << when;
    // QTextBlock::length counts the block separator, hence the minus one; no status block may
    // exceed twice kBlockChars.
    for (QTextBlock b = status->document()->firstBlock(); b.isValid(); b = b.next())
      EXPECT_LE(b.length() - 1, 2 * StatusLineView::kBlockChars) << when << ": a display block of bounded length";
  };
  // What the status line's document took in, and whether the model had to
  // give the whole value (a CR LF joined across two appends). A change at
  // the front only drops: what it adds it also removes.
  qsizetype added = 0;
  bool joined = false;
  // For example, a change at position 0 that removes 10 characters and adds 4 counts as 0, while 4
  // characters added further on count as 4.
  QObject::connect(status->document(), &QTextDocument::contentsChange, [&](int from, int charsRemoved, int charsAdded) {
    added += from == 0 ? std::max(charsAdded - charsRemoved, 0) : charsAdded;
  });
  // Remembers, for the status line only, whether its latest append joined a CR LF that had been
  // split across two appends.
  QObject::connect(&model, &FieldModel::valueAppended, [&](const QString& name, const TextAppend& change) {
    if (name == "Label1(80)") joined = change.joinsCrLf;
  });
  // Tails as units send them, with every kind of line break, one CR LF
  // split across two appends ("c\r", "\nd"), surrogate pairs (also across
  // the length of a display block), and texts longer than a display block.
  const QStringList tails = {"\r\nOK", "\r\n第1路已打开", "\r\na\rb", "\r\nc\r", "\nd", "\r\ne\r\n", "\r\n\U0001F600",
                             "\r\n" + QString(30, 'x'), "z" + QString("\U0001F600").repeated(700), QString(1500, u'长')};
  // 300 rounds cycle through the ten tails; every third round sends four appends to each field
  // inside one batch.
  for (int round = 0; round < 300; ++round) {
    const QString tail = tails[round % tails.size()];
    if (round % 3 == 0) {
      WidgetUpdateBatch batch;
      for (int i = 0; i < 4; ++i) {
        model.appendText("Text21(18)", tail, 50, 0);
        model.appendText("Label1(80)", tail, 50, kStatusChars);
      }
      EXPECT_NE(status->text(), model.text("Label1(80)")) << "the widgets wait for the batch's end";
    } else {
      model.appendText("Text21(18)", tail, 50, 0);
      // Reset just before the status append so that the count covers only this one append; the
      // log's document is not watched.
      added = 0;
      model.appendText("Label1(80)", tail, 50, kStatusChars);
      // When a CR LF was joined, the model hands over the whole value, so the per-append limit
      // does not apply.
      if (!joined) {
        // The status document took in at most the tail plus one separator for each display block
        // the tail can fill, plus one, so it never reloads the full kStatusChars value.
        EXPECT_LE(added, tail.size() + tail.size() / StatusLineView::kBlockChars + 1) << "round " << round;
      }
    }
    // Compares with fresh widgets after rounds 24, 49, and so on: twelve times in all.
    if (round % 25 == 24) expectShown("after an append");
  }
  // The appends pass 50 as the line limit, so the log keeps exactly 50 blocks.
  EXPECT_EQ(log->document()->blockCount(), 50) << "the last 50 lines";
  // A whole-value set replaces the log's text rather than appending to it.
  model.setText("Text21(18)", "whole\r\ntext");
  EXPECT_EQ(log->toPlainText(), "whole\ntext");
  EXPECT_TRUE(log->document()->availableUndoSteps() == 0) << "appends leave no undo history";
  model.setText("Label1(80)", "whole\r\ntext");
  EXPECT_EQ(status->text(), "whole\ntext");
}

// However the appends fall into batches, a multi-line box shows what its
// model holds, each stored line break (CR LF, a lone CR, a lone LF) as one
// break: a lone CR ending one append and an LF starting the next, lines
// dropped between them, CR LF split across appends, cuts at the bound.
TEST(Bindings, AMultiLineBoxShowsItsModelHoweverTheAppendsAreBatched) {
  // The arguments of one appendText call: the tail, the line limit and the character limit.
  struct Append {
    const char* tail;
    int maxLines;
    qsizetype maxChars;
  };
  // A named scenario: the stored text to start from and the appends to run on it.
  struct Case {
    const char* name;
    const char* start;
    std::vector<Append> appends;
  };
  const std::vector<Case> cases = {
      {"a line ending in a lone CR dropped, then LF first", "", {{"X\r", 1, 0}, {"\nY", 1, 0}}},
      {"the same after another append", "p", {{"\r\nk", 0, 0}, {"X\r", 1, 0}, {"\nY", 2, 0}, {"\nZ", 2, 0}}},
      {"a lone CR kept at the end, then LF first", "p", {{"X\r", 0, 0}, {"\nY", 0, 0}}},
      {"CR LF split across appends, lines dropped", "p\r\nq", {{"\r\nc\r", 2, 0}, {"\nd", 2, 0}, {"\r\ne", 2, 0}}},
      {"a lone CR inside a tail, then LF first", "", {{"a\rb", 0, 0}, {"\nc\r", 0, 0}, {"\r\n", 0, 0}}},
      {"a lone LF, then CR last", "", {{"a\n", 0, 0}, {"b\r", 0, 0}, {"c", 0, 0}}},
      {"a line ending in a lone CR dropped at the character bound", "", {{"abc\r", 0, 3}, {"\nxyz", 0, 3}}},
      {"the last line cut at the bound, then a break", "", {{"0123456789", 0, 4}, {"\r\nab", 0, 4}, {"\rc", 0, 4}}},
      {"a surrogate pair at the bound", "", {{"a\U0001F600\U0001F600", 0, 3}, {"\r\n\U0001F600", 0, 3}}},
      {"everything dropped twice", "old\r", {{"\nX\r", 1, 0}, {"Y\r", 1, 0}, {"\n", 1, 0}}},
  };
  // Turns stored text into what the box shows. CR LF must be replaced before a lone CR, or
  // "a\r\nb" would show two breaks; "a\r\nb\rc" becomes "a\nb\nc".
  const auto shown = [](QString stored) { return stored.replace("\r\n", "\n").replace('\r', '\n'); };
  for (const Case& c : cases) {
    // Each scenario runs once inside a batch and once without one, and both runs must show the
    // model's text.
    for (const bool batched : {true, false}) {
      const std::string when = std::string(c.name) + (batched ? ", in one batch" : ", one by one");
      QWidget page;
      FieldModel model;
      model.setText("Text21(18)", QString::fromUtf8(c.start));
      auto* box = new QPlainTextEdit(&page);
      box->setObjectName("Text21(18)");
      ASSERT_TRUE(bind(box, model));
      {
        // An optional batch lets one loop serve both modes; the batch ends at the closing brace,
        // before the check below.
        std::optional<WidgetUpdateBatch> batch;
        if (batched) batch.emplace();
        for (const Append& a : c.appends) model.appendText("Text21(18)", QString::fromUtf8(a.tail), a.maxLines, a.maxChars);
      }
      EXPECT_EQ(box->toPlainText(), shown(model.text("Text21(18)"))) << when;
    }
  }
}

TEST(Bindings, ABatchShowsEachChangedValueOnceInTheOrderOfItsLastChange) {
  QWidget page;
  FieldModel model;
  QLineEdit* edit = makeLineEdit(&page, "Text3", &model);
  QRadioButton *a, *b;
  makeOptionPair(a, b, &page, "Option9(4)", "a", "Option10(4)", "b", &model);
  model.setOption("Option9(4)", true);
  model.setOption("Option10(4)", false);
  int edits = 0;
  // Counts how many times the batch's end actually changes the line edit.
  QObject::connect(edit, &QLineEdit::textChanged, &page, [&] { ++edits; });
  {
    WidgetUpdateBatch batch;
    // Ten changes inside the batch must reach the widget as one change, showing only the last
    // value.
    for (int i = 0; i < 10; ++i) model.setText("Text3", QString::number(i));
    // A reply sets the pair's other side, as the appliers do.
    model.setOption("Option9(4)", false);
    model.setOption("Option10(4)", true);
    // Inside the batch the widgets still show their values from before it began.
    EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(a->isChecked());
  }
  EXPECT_EQ(edit->text(), "9");
  EXPECT_EQ(edits, 1);
  EXPECT_FALSE(a->isChecked());
  EXPECT_TRUE(b->isChecked());
  // After the batch, unchecking a must not have written its old state back into either model
  // value.
  EXPECT_FALSE(model.option("Option9(4)"));
  EXPECT_TRUE(model.option("Option10(4)")) << "no widget wrote its old state back";
}

TEST(Twips, ConvertWithTheLogicalDpi) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  // There are 1440 twips in an inch, so 1440 twips equal one logical inch in pixels and 2880 twips
  // equal two.
  EXPECT_EQ(twipsToPixelsX(1440), qRound(screen->logicalDotsPerInchX()));
  EXPECT_EQ(twipsToPixelsY(2880), qRound(2 * screen->logicalDotsPerInchY()));
  EXPECT_EQ(twipsToPixelsX(0), 0);
}

// ---------------------------------------------------------- window guard

TEST(WindowGuard, ClosingABusyWindowHidesItAndDisposesOfItAfterTheOperation) {
  QPointer<QWidget> window = new QWidget;
  window->show();
  {
    // While a WindowOperation for the window is alive, the window counts as busy.
    WindowOperation op(window);
    EXPECT_FALSE(op.windowClosed());
    // A busy window is only hidden here; its deletion waits until the operation ends.
    closeWindowSafely(window);
    EXPECT_TRUE(op.windowClosed());
    EXPECT_TRUE(window->isHidden());
    flushDeletes();
    ASSERT_FALSE(window.isNull());  // still there under the running operation
    closeWindowSafely(window);      // twice is harmless
  }
  // The operation has ended, so its deletion is now queued and this flush removes the window.
  flushDeletes();
  EXPECT_TRUE(window.isNull());
}

TEST(WindowGuard, NestedOperationsKeepTheWindowUntilTheOuterOneEnds) {
  QPointer<QWidget> window = new QWidget;
  // The outer operation is kept on the heap so that it can be ended with reset after the inner
  // scope is over.
  auto outer = std::make_unique<WindowOperation>(window);
  {
    WindowOperation inner(window);
    // The close request comes while both operations are running.
    closeWindowSafely(window);
  }
  flushDeletes();
  EXPECT_FALSE(window.isNull());
  // The closed flag is seen by the outer operation even though the close happened during the inner
  // one.
  EXPECT_TRUE(outer->windowClosed());
  outer.reset();
  flushDeletes();
  EXPECT_TRUE(window.isNull());
}

TEST(WindowGuard, IdleWindowGoesAtOnce) {
  QPointer<QWidget> window = new QWidget;
  // With no operation running, closeWindowSafely queues the deletion right away.
  EXPECT_FALSE(windowBusy(window));
  closeWindowSafely(window);
  flushDeletes();
  EXPECT_TRUE(window.isNull());
  // A null window is accepted and does nothing.
  closeWindowSafely(nullptr);
}

// ---------------------------------------------------------------- registry

TEST(GroupWindowNames, TablesOfTheFourFamilies) {
  // One expected row: the window object name, the caption, the opener button, and the page that
  // holds it, for one family and group.
  struct Row {
    GroupFamily family;
    int group;
    const char* form;
    const char* caption;
    const char* opener;
    const char* page;
  };
  // Within each family, window names rise by one per group (RelayCommands group 2 is Form4 and
  // group 8 is Form10), but opener names do not follow one offset: AlarmContents groups 7 and 8
  // use Command61 and Command84.
  const Row rows[] = {
      {GroupFamily::RelayCommands, 2, "Form4", "9--16路继电器设置", "Command4", "Frame2"},
      {GroupFamily::RelayCommands, 3, "Form5", "17--24路继电器设置", "Command9", "Frame2"},
      {GroupFamily::RelayCommands, 4, "Form6", "25--32路继电器设置", "Command65", "Frame2"},
      {GroupFamily::RelayCommands, 8, "Form10", "57--64路继电器设置", "Command69", "Frame2"},
      {GroupFamily::RelayTimers, 2, "Form11", "9--16路继电器定时控制", "Command70", "Frame3"},
      {GroupFamily::RelayTimers, 8, "Form17", "57--64路继电器定时控制", "Command76", "Frame3"},
      {GroupFamily::RelayOutputs, 2, "Form18", "9--16路继电器输出设置", "Command77", "Frame5"},
      {GroupFamily::RelayOutputs, 6, "Form22", "41--48路继电器输出设置", "Command81", "Frame5"},
      {GroupFamily::AlarmContents, 2, "Form25", "9--16路报警内容设置", "Command56", "Frame17"},
      {GroupFamily::AlarmContents, 7, "Form30", "49--56路报警内容设置", "Command61", "Frame17"},
      {GroupFamily::AlarmContents, 8, "Form31", "57--64路报警内容设置", "Command84", "Frame17"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(groupWindowName(r.family, r.group), r.form);
    EXPECT_EQ(groupWindowCaption(r.family, r.group), QString::fromUtf8(r.caption));
    EXPECT_EQ(groupOpenerName(r.family, r.group), r.opener);
    EXPECT_EQ(groupOpenerPage(r.family), r.page);
  }
  // The offsets are in twips from the anchor window; the placement test below turns RelayTimers'
  // left 1800 and top 500 into pixels.
  EXPECT_EQ(groupWindowOffset(GroupFamily::RelayCommands).top, 1100);
  EXPECT_EQ(groupWindowOffset(GroupFamily::RelayCommands).left, 0);
  EXPECT_EQ(groupWindowOffset(GroupFamily::RelayTimers).top, 500);
  EXPECT_EQ(groupWindowOffset(GroupFamily::RelayTimers).left, 1800);
  EXPECT_EQ(groupWindowOffset(GroupFamily::RelayOutputs).top, 1500);
  EXPECT_EQ(groupWindowOffset(GroupFamily::RelayOutputs).left, 1000);
  EXPECT_EQ(groupWindowOffset(GroupFamily::AlarmContents).top, 100);
  EXPECT_EQ(groupWindowOffset(GroupFamily::AlarmContents).left, 1000);
}

// A design like the ones the window issues register: one stored text box.
class TextDesign : public GroupWindowDesign {
 public:
  using GroupWindowDesign::GroupWindowDesign;
  int loads = 0;
  int windows = 0;

  // The store file name uses group plus 9, so group 3 gives "Form12_Text1(0).cck", matching that
  // window's name Form12.
  static QString file(int group) { return QStringLiteral("Form%1_Text1(0).cck").arg(group + 9); }

  // Counts loads so tests can check that a model is read from the store only once for each time it
  // is opened.
  void loadModel(int group, FieldModel& model, AppContext& ctx) override {
    ++loads;
    // Reads a text field called Text1(0) from the group's file, with "stored default" as its
    // default.
    ctx.store.loadField({file(group), "Text1(0)", FieldKind::Text, "stored default"}, model);
  }
  QStringList fileNames(int group) const override { return {file(group)}; }
  // Builds a line edit bound to the group's model and a return button that closes the window.
  QWidget* createWindow(int, FieldModel& model, AppContext&) override {
    ++windows;
    auto* window = new QWidget;
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(makeLineEdit(window, "Text1(0)", &model));
    auto* back = makeButton(window, "Command1", QString::fromUtf8("返       回"));
    QObject::connect(back, &QPushButton::clicked, window, &QWidget::close);
    layout->addWidget(back);
    return window;
  }
};

// Gives each test a fresh store in a temporary folder, an anchor window for placement, and a
// design registered only for RelayTimers.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The store folder name contains a space.
    ctx = std::make_unique<AppContext>(dir.path() + "/RTU SET");
    ctx->store.ensureFolder();
    // Group windows are placed relative to this anchor position.
    anchor.move(200, 100);
    ctx->groups.setAnchor(&anchor);
    auto d = std::make_shared<TextDesign>(GroupFamily::RelayTimers);
    // Keeps a raw pointer for reading the counters, while the shared pointer itself goes to the
    // registry.
    design = d.get();
    ctx->groups.setDesign(d);
  }
  // Removes windows that closed during the test before the context and temporary folder are
  // destroyed.
  void TearDown() override { flushDeletes(); }

  GroupWindowRegistry& groups() { return ctx->groups; }

  QTemporaryDir dir;
  QWidget anchor;
  // Declared after dir and anchor, so the context is destroyed before the anchor it points to and
  // before the folder is removed.
  std::unique_ptr<AppContext> ctx;
  TextDesign* design = nullptr;
};

TEST_F(Registry, ResolverLoadsAClosedWindowHiddenThenTheOpenerShowsTheAppliedValues) {
  GroupModelResolver resolve = groups().resolver(GroupFamily::RelayTimers);
  // Group 1 resolves to the main model; 0 and 9 lie outside the groups and resolve to null.
  EXPECT_EQ(resolve(1), &ctx->main);
  EXPECT_EQ(resolve(0), nullptr);
  EXPECT_EQ(resolve(9), nullptr);

  // Resolving group 3 loads its model from the store but creates no window, so a reply can be
  // applied while the window stays closed.
  FieldModel* model = resolve(3);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(design->loads, 1);
  EXPECT_TRUE(ctx->store.exists(TextDesign::file(3)));  // loaded first
  EXPECT_EQ(model->text("Text1(0)"), "stored default");
  model->setText("Text1(0)", "from the reply");  // the applier
  EXPECT_EQ(groups().window(GroupFamily::RelayTimers, 3), nullptr);
  EXPECT_TRUE(groups().isLoaded(GroupFamily::RelayTimers, 3));
  EXPECT_EQ(resolve(3), model);  // not loaded twice
  EXPECT_EQ(design->loads, 1);

  // Opening reuses the already loaded model, so there is no second load, and the window shows the
  // value the reply applied.
  QWidget* window = groups().open(GroupFamily::RelayTimers, 3);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(design->loads, 1);
  EXPECT_EQ(window->findChild<QLineEdit*>("Text1(0)")->text(), "from the reply");
  EXPECT_EQ(window->objectName(), "Form12");
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("17--24路继电器定时控制"));
}

TEST_F(Registry, ReturnButtonClosesAndTheNextOpeningReadsTheStoreAgain) {
  QWidget* window = groups().open(GroupFamily::RelayTimers, 2);
  window->findChild<QLineEdit*>("Text1(0)")->setText("unwritten edit");
  QPointer<QWidget> first = window;
  // Return closes the window, which also unloads its model; the unsaved edit is discarded.
  window->findChild<QPushButton*>("Command1")->click();
  EXPECT_FALSE(groups().isLoaded(GroupFamily::RelayTimers, 2));
  flushDeletes();
  EXPECT_TRUE(first.isNull());

  QWidget* again = groups().open(GroupFamily::RelayTimers, 2);
  // Reopening reads the store again, so the discarded edit is gone and the load count rises to 2.
  EXPECT_EQ(again->findChild<QLineEdit*>("Text1(0)")->text(), "stored default");
  EXPECT_EQ(design->loads, 2);
}

TEST_F(Registry, ClosingWhileItsOperationWaitsHidesNowAndOpensAnewLater) {
  QWidget* window = groups().open(GroupFamily::RelayTimers, 4);
  QPointer<QWidget> busy = window;
  // A guarded pointer to the model, to check when the model itself is destroyed.
  QPointer<FieldModel> busyModel = groups().loadedModel(GroupFamily::RelayTimers, 4);
  {
    WindowOperation op(window);
    // Closing under a running operation hides the window and unloads its group at once.
    window->close();  // its return button pressed while it waits
    EXPECT_TRUE(op.windowClosed());
    EXPECT_TRUE(busy->isHidden());
    EXPECT_FALSE(groups().isLoaded(GroupFamily::RelayTimers, 4));
    flushDeletes();
    ASSERT_FALSE(busy.isNull());
    ASSERT_FALSE(busyModel.isNull());  // the handler may still read its values

    // Because the group is unloaded, opening it again builds a new visible window beside the
    // hidden busy one.
    QWidget* fresh = groups().open(GroupFamily::RelayTimers, 4);
    EXPECT_NE(fresh, busy.data());
    EXPECT_TRUE(fresh->isVisible());
  }
  // When the operation ends, the old window and its model are deleted, and the new window stays
  // registered.
  flushDeletes();
  EXPECT_TRUE(busy.isNull());
  EXPECT_TRUE(busyModel.isNull());
  EXPECT_NE(groups().window(GroupFamily::RelayTimers, 4), nullptr);
}

TEST_F(Registry, AWindowSizedByItsLayoutHasItsPlaceAndSizeBeforeItFirstShows) {
  // The design's window leaves its size to its layout, as the alarm-content
  // windows do.
  std::unique_ptr<test::FirstPlace> first;
  // Attaches a recorder to each new window before it first shows, to capture its first place and
  // size.
  QObject::connect(&groups(), &GroupWindowRegistry::windowCreated,
                   [&](GroupFamily, int, QWidget* w) { first = std::make_unique<test::FirstPlace>(w); });
  // RelayTimers windows sit 1800 twips right of and 500 twips below the anchor.
  const QPoint place = anchor.pos() + QPoint(twipsToPixelsX(1800), twipsToPixelsY(500));
  QWidget* window = groups().open(GroupFamily::RelayTimers, 3);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->seen);
  EXPECT_EQ(first->pos, place);
  // The first shown size equals the final size, so the window was not resized after it appeared.
  EXPECT_EQ(first->size, window->size());
  EXPECT_EQ(window->pos(), place);
}

TEST_F(Registry, PlainStandInWindowWritesNothing) {
  // The file list taken before opening; it is compared after the window is closed.
  const QStringList before = QDir(ctx->store.folder()).entryList(QDir::Files);
  // No design is registered for AlarmContents in this fixture, yet the window opens with its
  // caption and return button.
  QWidget* window = groups().open(GroupFamily::AlarmContents, 5);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("33--40路报警内容设置"));
  auto* back = window->findChild<QPushButton*>("Command1");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->text(), QString::fromUtf8("返       回"));
  back->click();
  EXPECT_FALSE(groups().isLoaded(GroupFamily::AlarmContents, 5));
  // Opening and closing this window creates no store files.
  EXPECT_EQ(QDir(ctx->store.folder()).entryList(QDir::Files), before);
}

TEST_F(Registry, MeasurementWindowExistsOnceAndItsCloseButtonClosesIt) {
  QSignalSpy created(&groups(), &GroupWindowRegistry::measurementWindowCreated);
  // The arguments are top and then left, in twips from the anchor.
  MeasurementWindow* form2 = groups().openMeasurementWindow(1000, 3735);
  ASSERT_NE(form2, nullptr);
  QSignalSpy remeasure(form2, &MeasurementWindow::remeasureRequested);
  form2->remeasureButton()->click();
  EXPECT_EQ(remeasure.count(), 1);
  // A second open returns the same window and moves it to the new place: 8400 twips left and 1000
  // twips top.
  EXPECT_EQ(groups().openMeasurementWindow(1000, 8400), form2);
  EXPECT_EQ(form2->objectName(), "Form2");
  EXPECT_EQ(form2->windowTitle(), QString::fromUtf8("测量显示"));
  EXPECT_EQ(form2->pos(), anchor.pos() + QPoint(twipsToPixelsX(8400), twipsToPixelsY(1000)));
  form2->model().setText("Text1", QString::fromUtf8("已发送：“测量”。"));
  EXPECT_EQ(form2->textBox()->toPlainText(), QString::fromUtf8("已发送：“测量”。"));
  EXPECT_EQ(form2->remeasureButton()->text(), QString::fromUtf8("重新测量"));
  EXPECT_EQ(form2->closeButton()->text(), QString::fromUtf8("关闭显示"));
  // The close button removes the window from the registry; the next open creates a new one, so the
  // created signal fires twice in all.
  form2->closeButton()->click();
  EXPECT_EQ(groups().measurementWindow(), nullptr);
  EXPECT_EQ(created.count(), 1);
  groups().openMeasurementWindow(1000, 3735);  // made anew
  EXPECT_EQ(created.count(), 2);
}

TEST_F(Registry, AMeasurementReportFillsAnOpenMeasurementWindowOnly) {
  // 56, six ID bytes, "12" LF "3", one byte the report never shows.
  const Bytes report{0x56, 0x13, 0x91, 0x23, 0x45, 0x67, 0x8F, 0x31, 0x32, 0x0A, 0x33, 0x00};
  // With no measurement window open, the report is dropped and no window is created.
  ctx->dispatcher.receive(report);  // Form2 closed: nothing to show, nothing created
  EXPECT_EQ(groups().measurementWindow(), nullptr);

  MeasurementWindow* form2 = groups().openMeasurementWindow(1000, 3735);
  form2->model().setText("Text1", QString::fromUtf8("已发送：“测量”。"));
  ctx->dispatcher.receive(report);
  // The report replaces the earlier text rather than appending to it, and each line break is
  // stored as CR LF.
  EXPECT_EQ(form2->model().text("Text1"), QString::fromUtf8("测量参数返回：\r\n12\r\n3"));
}

}  // namespace
}  // namespace rtu
