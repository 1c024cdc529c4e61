// The output-setting windows Form18 .. Form24 and the 0xD5 replies of groups
// 2..8, against a fake server.

#include "app/shell/twips.h"
#include "output_ui_fixture.h"
#include "support/patience.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace rtu::outputs::testing {
namespace {

using test::FakeServer;
using test::hexText;

using OutputWindowTest = OutputUiTest;

// Relay k of a window as "switch/delay/box", from its widgets.
QString shown(QWidget* w, int k) {
  // The group-2 control names are used for every window, because each name is looked up only among
  // the children of w; this relies on all windows naming their relay controls alike.
  const RelayOutputControls c = relayOutputControls(2, k);
  // A control that cannot be found reads as "?", so a missing or renamed widget fails the string
  // comparison instead of crashing the test.
  const auto checked = [w](const QString& name) {
    auto* option = w->findChild<QRadioButton*>(name);
    return option ? (option->isChecked() ? QStringLiteral("True") : QStringLiteral("False")) : QStringLiteral("?");
  };
  auto* box = w->findChild<QLineEdit*>(c.delayBox);
  // For example, a relay in switch state with box text 1 reads "True/False/1".
  return checked(c.switchState) + "/" + checked(c.delayOption) + "/" + (box ? box->text() : QStringLiteral("?"));
}

TEST_F(OutputWindowTest, AWindowShowsItsGroupAndLoadsItsStoredFieldsByThePairRule) {
  // Relay 18 both "True": the delay option; relay 19 both "False": neither.
  for (const auto& [file, line] : std::vector<std::pair<QString, QString>>{
           {"Form19_Option9(1).cck", "True"}, {"Form19_Option10(1).cck", "True"}, {"Form19_Text1(1).cck", "12"},
           {"Form19_Option9(2).cck", "False"}, {"Form19_Option10(2).cck", "False"}, {"Form19_Text1(2).cck", " 5"},
           {"Form19_Text1(3).cck", "不是数字"}})
    ASSERT_TRUE(ctx->store.writeLine(file, line));
  // Group 3 opens Form19, which covers relays 17 to 24, so groups 2..8 map to Form18..Form24.
  QWidget* w = openWindow(3);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->objectName(), "Form19");
  EXPECT_EQ(w->windowTitle(), "17--24路继电器输出设置");
  // The window is placed 1000 by 1500 twips from the main window, converted with the main window's
  // own scale.
  EXPECT_EQ(w->pos(), form1->pos() + QPoint(twipsToPixelsX(1000, form1.get()), twipsToPixelsY(1500, form1.get())));
  EXPECT_EQ(widget<QLabel>(w, "Label1(0)")->text(), "第17路继电器输出状态：");
  EXPECT_EQ(widget<QLabel>(w, "Label1(7)")->text(), "24路继电器输出状态：");
  EXPECT_EQ(widget<QLabel>(widget<QGroupBox>(w, "Frame9(7)"), "Label1(15)")->text(), "秒后关闭");
  EXPECT_EQ(button(w, "Command1")->text(), "返       回");
  EXPECT_EQ(button(w, "Command2")->text(), "读出本页设置");
  EXPECT_EQ(button(w, "Command3")->text(), "写入本页设置");

  // Relay 0 has no stored files, so it shows the defaults: switch state, with delay box 1.
  EXPECT_EQ(shown(w, 0), "True/False/1");
  // Both stored options are "True", and the pair rule picks the delay option.
  EXPECT_EQ(shown(w, 1), "False/True/12");
  // Both options are "False", so neither is checked, and the box keeps its leading space as
  // stored.
  EXPECT_EQ(shown(w, 2), "False/False/ 5");
  // Only the box file exists: the text is loaded even though it is not a number, and the options
  // take their defaults.
  EXPECT_EQ(shown(w, 3), "True/False/不是数字");
  // The missing files were written with their defaults.
  EXPECT_EQ(stored("Form19_Text1(7).cck"), "1");
  EXPECT_EQ(stored("Form19_Option9(7).cck"), "True");
  EXPECT_EQ(stored("Form19_Option10(7).cck"), "False");

  // Neither option: the write reads the box; switch-state: it does not.
  server.answerNext(FakeServer::accepted());
  // Writing with an accepted answer sends exactly one frame for group 3.
  click(button(w, "Command3"));
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(hexText(commands()[0]),
            "73 12 34 56 43 4F 4D 53 4D 53 47 35 33 00 00 00 0C 00 05 00 00 00 00 00 00 00 00 00 00 0D 0C BA");
}

TEST_F(OutputWindowTest, TheWriteOfAWindowSendsItsGroupAndSavesItsFieldsOnEveryPath) {
  QWidget* w = openWindow(2);
  // The expected bookkeeping is the unit-ID file, then the window's 24 fields (8 relays times 3
  // files), all lower-cased as the recorder records them.
  const QStringList saved = QStringList{"combo1.cck"} + test::lowerNames(relayOutputWindowSpec(2)->fields);
  for (const OutcomeRow& row : writeRows(2, 11)) {
    SCOPED_TRACE(row.name);
    prepare(row);
    // VersionDisplay is set to "V1" before each row, so the check below shows that a write clears
    // it on every path.
    ctx->main.setText(QLatin1String(link::kVersionText), "V1");
    widget<QRadioButton>(w, "Option10(1)")->click();
    widget<QLineEdit>(w, "Text1(1)")->setText(" 300 ");
    widget<QRadioButton>(w, "Option10(2)")->click();
    // The BadDelay row leaves relay 2's box empty, which is meant to make the write refuse its
    // input.
    widget<QLineEdit>(w, "Text1(2)")->setText(row.outcome == Outcome::BadDelay ? "" : "0.5");
    QAbstractButton* write = button(w, "Command3");
    click(write);

    if (row.sends)
      EXPECT_EQ(commandsHex(), QStringList{"73 12 34 56 43 4F 4D 53 4D 53 47 35 32 00 00 01 2C 00 00 00 00 00 00 00 00 "
                                           "00 00 00 00 0D 0C D5"});
    else
      EXPECT_TRUE(commands().empty());
    expectMessage(row);
    EXPECT_TRUE(write->isEnabled());
    // The fixture's flag records whether the write button was already enabled when the bookkeeping
    // started.
    EXPECT_TRUE(enabledAtBookkeeping) << "the button comes back before the bookkeeping";
    EXPECT_EQ(recorder->take(), saved) << "RememberUnitId, then the 24 fields in their order";
    EXPECT_EQ(ctx->main.text(QLatin1String(link::kVersionText)), "");
    // Fields are saved exactly as typed, spaces included, even when nothing was sent.
    EXPECT_EQ(stored("Form18_Text1(1).cck"), " 300 ");
    EXPECT_EQ(stored("Form18_Text1(2).cck"), row.outcome == Outcome::BadDelay ? "" : "0.5");
    EXPECT_EQ(stored("Form18_Option9(1).cck"), "False");
    EXPECT_EQ(stored("Form18_Option10(1).cck"), "True");
    // Relay 0 was never touched, so it keeps its default switch state in the saved files.
    EXPECT_EQ(stored("Form18_Option9(0).cck"), "True");
    // The window stays registered for group 2 after the write.
    EXPECT_EQ(ctx->groups.window(GroupFamily::RelayOutputs, 2), w);
  }
}

TEST_F(OutputWindowTest, TheReadOfAWindowFillsTheWindowOfTheRepliesGroup) {
  QWidget* form18 = openWindow(2);
  // This drops the files written while opening, so only the read's own writes are compared.
  recorder->take();
  // Its own group: the window shows the unit's values, nothing is stored.
  server.answerNext(FakeServer::datagrams({reply(2, {0, 1, 256, 65535, 7, 0, 0, 3})}));
  click(button(form18, "Command2"));
  EXPECT_EQ(commandsHex(), QStringList{"73 12 34 56 43 4F 4D 53 4D 53 52 35 32 9A"});
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(button(form18, "Command2")->isEnabled());
  // A value of 0 shows the switch state; any other value checks the delay option and puts the
  // number in the box, e.g. 256 gives "False/True/256".
  EXPECT_EQ(shown(form18, 0), "True/False/0");
  EXPECT_EQ(shown(form18, 1), "False/True/1");
  EXPECT_EQ(shown(form18, 2), "False/True/256");
  EXPECT_EQ(shown(form18, 3), "False/True/65535");
  EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"}) << "a read saves no field";

  // A reply of group 5 ends the read too: Form21 is made hidden with it,
  // Form18 keeps its values, and the opener shows what the reply put there.
  clearTraffic();
  // An unsaved edit in Form18 shows whether a reply for another group touches it.
  windowModel(2)->setText("Text1(0)", "我的");
  server.answerNext(FakeServer::datagrams({reply(5, {9, 0, 0, 0, 0, 0, 0, 40000})}));
  click(button(form18, "Command2"));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(windowModel(2)->text("Text1(0)"), "我的");
  ASSERT_NE(windowModel(5), nullptr);
  // The reply fills a model for group 5 without registering a window for it.
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayOutputs, 5), nullptr);
  // The stored file still holds the default 1 written when that model loaded.
  EXPECT_EQ(stored("Form21_Text1(0).cck"), "1") << "its load wrote the defaults; the reply is not stored";
  // Opening group 5 shows the model's values: 9 gives the delay option with 9, and 40000 is kept
  // whole.
  QWidget* form21 = openWindow(5);
  ASSERT_NE(form21, nullptr);
  EXPECT_TRUE(form21->isVisible());
  EXPECT_EQ(shown(form21, 0), "False/True/9");
  EXPECT_EQ(shown(form21, 1), "True/False/0");
  EXPECT_EQ(shown(form21, 7), "False/True/40000");

  // A digit of no group ends the read as answered and changes nothing.
  clearTraffic();
  // Digit 9 names no group from 2 to 8.
  server.answerNext(FakeServer::datagrams({reply(9, {5, 5, 5, 5, 5, 5, 5, 5})}));
  click(button(form18, "Command2"));
  EXPECT_TRUE(messages.empty());
  // No login follows, so the read counts as answered and not as timed out.
  EXPECT_EQ(logins(), 0);
  EXPECT_EQ(windowModel(2)->text("Text1(0)"), "我的");
  EXPECT_EQ(shown(form21, 0), "False/True/9");
}

TEST_F(OutputWindowTest, AReadThatFailsOrIsRefusedShowsItsMessageAndWritesOnlyTheUnitIdFile) {
  QWidget* w = openWindow(8);
  for (const OutcomeRow& row : readFailureRows()) {
    SCOPED_TRACE(row.name);
    prepare(row);
    ctx->main.setText(QLatin1String(link::kVersionText), "V1");
    click(button(w, "Command2"));
    // A frame is sent only for rows where the read got as far as sending.
    EXPECT_EQ(commandsHex(), row.sends ? QStringList{"73 12 34 56 43 4F 4D 53 4D 53 52 35 38 A0"} : QStringList{});
    expectMessage(row);
    EXPECT_TRUE(button(w, "Command2")->isEnabled());
    EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"}) << "a read saves no field";
    // Unlike a write, a failed read leaves VersionDisplay unchanged.
    EXPECT_EQ(ctx->main.text(QLatin1String(link::kVersionText)), "V1") << "a read leaves VersionDisplay";
    // The window keeps the defaults it loaded.
    EXPECT_EQ(shown(w, 0), "True/False/1");
  }
}

TEST_F(OutputWindowTest, AReplyForAClosedWindowMakesItHiddenAndItsOpenerShowsIt) {
  // There is no model for group 5 before the reply arrives.
  windowModel(5);  // not loaded
  // The reply is pushed without any request, so it is awaited asynchronously below.
  server.sendToTool(reply(5, {0, 300, 0, 0, 0, 0, 0, 1}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowModel(5) != nullptr; }, test::kPatienceMs));
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayOutputs, 5), nullptr);
  EXPECT_EQ(windowModel(5)->text("Text1(1)"), "300");
  // The reply's values reach the model but not the files.
  EXPECT_EQ(stored("Form21_Text1(1).cck"), "1");

  QWidget* w = openWindow(5);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(shown(w, 1), "False/True/300");
  EXPECT_EQ(shown(w, 7), "False/True/1");
  EXPECT_EQ(shown(w, 0), "True/False/0");
}

TEST_F(OutputWindowTest, TheReturnButtonAndTheCloseBoxCloseItWithoutSavingAndTabsLeaveItOpen) {
  QWidget* w = openWindow(4);
  windowModel(4)->setText("Text1(0)", "没写入");
  // A tab and a relay-command opener leave it open.
  form1->tabSelected(2);
  button(form1->frame("Frame2"), "Command4")->click();
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayOutputs, 4), w);
  EXPECT_TRUE(w->isVisible());

  // The return button drops the model, so the unsaved edit is discarded.
  button(w, "Command1")->click();
  EXPECT_EQ(windowModel(4), nullptr);
  EXPECT_EQ(stored("Form20_Text1(0).cck"), "1");
  w = openWindow(4);
  // Reopening reloads the stored default, not the discarded edit.
  EXPECT_EQ(shown(w, 0), "True/False/1");
  windowModel(4)->setText("Text1(0)", "没写入");
  w->close();
  EXPECT_EQ(windowModel(4), nullptr);
  // The second load found its files already present, so only the first load's 24 writes appear.
  EXPECT_TRUE(recorder->take().filter("form20").size() == 24) << "only the first load wrote its files";
  EXPECT_TRUE(server.received().empty());
}

TEST_F(OutputWindowTest, AWindowClosedWhileItsWriteWaitsIsNotMadeAgainAndSavesWhatItSent) {
  struct Closer {
    const char* name;
    std::function<void(QWidget* window)> close;
  };
  const Closer closers[] = {
      {"return button", [this](QWidget* w) { button(w, "Command1")->click(); }},
      {"close box", [](QWidget* w) { w->close(); }},
  };
  // Each pass sends a different value (101, then 102), so a value left over from the first pass
  // cannot satisfy the second pass's file check.
  int n = 0;
  for (const Closer& closer : closers) {
    SCOPED_TRACE(closer.name);
    ++n;
    clearTraffic();
    QWidget* w = openWindow(7);
    FieldModel* model = windowModel(7);
    const QString sent = QString::number(100 + n);
    model->setOption("Option9(0)", false);
    model->setOption("Option10(0)", true);
    model->setText("Text1(0)", sent);
    // The guard becomes null once the window is deleted; this is checked after deferred deletes
    // are delivered.
    QPointer<QWidget> guarded(w);
    // During the wait: an edit, then the window is closed.
    QTimer::singleShot(30, w, [&, w] {
      model->setText("Text1(0)", "没发送的");
      closer.close(w);
    });
    // No answer comes, so only the close can end the wait; no message is expected afterwards.
    server.answerNext(FakeServer::nothing());
    click(button(w, "Command3"));

    EXPECT_EQ(commands().size(), 1u);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(windowModel(7), nullptr);
    EXPECT_EQ(ctx->groups.window(GroupFamily::RelayOutputs, 7), nullptr);
    // The saved value is the one that was sent, not the edit made during the wait.
    EXPECT_EQ(stored("Form23_Text1(0).cck"), sent);
    EXPECT_EQ(stored("Form23_Option10(0).cck"), "True");
    EXPECT_EQ(stored("Combo1.cck"), "123456");
    // Deferred deletions are carried out now, so the guard shows whether the window was destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarded.isNull());
  }
}

TEST_F(OutputWindowTest, AWindowClosedWhileItsReadWaitsEndsTheReadAndALateReplyFillsItHidden) {
  QWidget* w = openWindow(6);
  // The return button is clicked 30 ms into the read's wait.
  QTimer::singleShot(30, w, [this, w] { button(w, "Command1")->click(); });
  server.answerNext(FakeServer::nothing());
  click(button(w, "Command2"));
  EXPECT_EQ(windowModel(6), nullptr);
  EXPECT_TRUE(messages.empty());
  // The read's bookkeeping still ends with the unit-ID file.
  EXPECT_EQ(recorder->take().last(), "combo1.cck");

  // A late reply for group 6 recreates the model, but not a window.
  server.sendToTool(reply(6, {0, 0, 0, 0, 45, 0, 0, 0}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowModel(6) != nullptr; }, test::kPatienceMs));
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayOutputs, 6), nullptr);
  EXPECT_EQ(windowModel(6)->text("Text1(4)"), "45");
  // The value 45 for relay 4 checks the delay option and puts 45 in that relay's box.
  EXPECT_EQ(windowModel(6)->text("Option10(4)"), "True");
}

}  // namespace
}  // namespace rtu::outputs::testing
