// The timed-control windows Form11 .. Form17 and the 0xD4 replies of groups
// 2..8, against a fake server.

#include "app/shell/twips.h"
#include "support/patience.h"
#include "timer_ui_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace rtu::timers::testing {
namespace {

using rtu::test::hexText;
using rtu::test::lowerNames;
using rtu::test::name;

const QString kVersionText = QString::fromLatin1(link::kVersionText);

using TimerWindowTest = TimerUiTest;

// Opening group 2 through its opener on Form1 shows Form11, saves each field of the window's spec
// once in spec order, leaves all sixteen list files and boxes empty, and lays out captions, notes,
// buttons and position as checked below.
TEST_F(TimerWindowTest, TheFirstOpeningCreatesSixteenEmptyFilesAndShowsTheDesign) {
  QWidget* w = openWindow(2);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->objectName(), "Form11");
  EXPECT_EQ(w->windowTitle(), "9--16路继电器定时控制");
  // The opening saves every field of relayTimerWindowSpec(2), in spec order, under the names
  // lowerNames gives them.
  EXPECT_EQ(recorder->take(), lowerNames(relayTimerWindowSpec(2)->fields));
  for (int k = 0; k < kListsPerGroup; ++k) {
    EXPECT_EQ(storedWhole(QStringLiteral("Form11_Text1(%1).cck").arg(k)), "") << k;
    EXPECT_EQ(widget<QLineEdit>(w, QStringLiteral("Text1(%1)").arg(k))->text(), "");
  }
  // Rows top to bottom: relay 9 on, relay 9 off, relay 10 on (Label1(2)),
  // relay 10 off (Label1(9)) .. relay 16 off (Label1(15)).
  struct Row {
    const char* label;
    const char* caption;
    const char* box;
  };
  // Label indices do not follow row order: box k holds relay 8·(g−1)+1+k/2, on for even k and off
  // for odd k, so in group 2 Text1(3) is relay 9+1=10 off, yet its label is Label1(9); each
  // label's buddy must be its row's box.
  for (const Row& r : {Row{"Label1(0)", "第9路继电器定时打开的时间：", "Text1(0)"},
                       {"Label1(1)", "第9路继电器定时关闭的时间：", "Text1(1)"},
                       {"Label1(2)", "第10路继电器定时打开的时间：", "Text1(2)"},
                       {"Label1(9)", "第10路继电器定时关闭的时间：", "Text1(3)"},
                       {"Label1(3)", "第11路继电器定时打开的时间：", "Text1(4)"},
                       {"Label1(8)", "第16路继电器定时打开的时间：", "Text1(14)"},
                       {"Label1(15)", "第16路继电器定时关闭的时间：", "Text1(15)"}}) {
    auto* label = widget<QLabel>(w, r.label);
    EXPECT_EQ(label->text(), r.caption);
    EXPECT_EQ(label->buddy(), widget<QLineEdit>(w, r.box));
  }
  // The note opens with a newline and ends with an example written in full-width colons and
  // commas, the form the encoder accepts.
  const QString note = widget<QLabel>(w, "Label4(2)")->text();
  EXPECT_TRUE(note.startsWith("\n★输入的定时时间为24小时制。"));
  EXPECT_TRUE(note.endsWith("每行继电器最多可以输入16个执行时间，例如：“D8：00，9：00，10：00，D22：00，23：00”。"));
  EXPECT_EQ(button(w, "Command1")->text(), "返       回");
  EXPECT_EQ(button(w, "Command2")->text(), "读出本页设置");
  EXPECT_EQ(button(w, "Command3")->text(), "写入本页设置");
  // 500 twips below and 1800 right of the main window's top-left corner.
  EXPECT_EQ(w->pos(), form1->pos() + QPoint(twipsToPixelsX(1800, form1.get()), twipsToPixelsY(500, form1.get())));

  // Form17 carries relays 57 to 64.
  QWidget* form17 = openWindow(8);
  // Group 8 gives relays 8·7+1=57 to 64, so the relay numbers in title and captions follow the
  // group and not the form.
  EXPECT_EQ(form17->windowTitle(), "57--64路继电器定时控制");
  EXPECT_EQ(widget<QLabel>(form17, "Label1(15)")->text(), "第64路继电器定时关闭的时间：");
}

// For each outcome the write on group 4 (Form13) sends the frame its model builds, shows the
// outcome's message, and saves the same files whether or not anything goes out.
TEST_F(TimerWindowTest, TheWriteSendsTheGroupsListsAndSavesTheSixteenFieldsOnEveryPath) {
  QWidget* w = openWindow(4);
  FieldModel& model = *windowModel(4);
  // Drops the opening's saves so that only the write's saves are compared.
  recorder->take();
  // combo1.cck comes first, then every field of the group's spec.
  const QStringList saved = QStringList{"combo1.cck"} + lowerNames(relayTimerWindowSpec(4)->fields);
  struct Row {
    Outcome outcome;
    int box;
    const char* text;
    const char* refusal;
  };
  // Only the refused row carries a message: box 5 of group 4 is relay 25+5/2=27, odd so its
  // off-times, and its doubled comma leaves an empty entry.
  const Row rows[] = {
      {Outcome::Accepted, 0, "D8：00，9：00", ""},
      {Outcome::Returned, 15, "23:59", ""},
      {Outcome::TimedOut, 7, "1:00,2:00", ""},
      {Outcome::NotConnected, 1, "6:00", ""},
      {Outcome::NoUnitId, 2, "7:00", ""},
      {Outcome::Refused, 5, "8:00,,9:00", "“第27路继电器定时关闭的时间”中的时间写法不对。"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(name(row.outcome));
    useUnitId("13912345678");
    prepare(row.outcome);
    // Clears all sixteen lists so that only this row's box carries text and no earlier row leaks
    // into the frame.
    for (int k = 0; k < kListsPerGroup; ++k) model.setText(QStringLiteral("Text1(%1)").arg(k), QString());
    const QString box = QStringLiteral("Text1(%1)").arg(row.box);
    widget<QLineEdit>(w, box)->setText(QString::fromUtf8(row.text));
    ctx->main.setText(kVersionText, "V1");
    // Built before the click from the same model, so a text set in the box must already have
    // reached the model.
    const BuiltFrame expected = buildRelayTimerFrame(QStringLiteral("13912345678"), relayTimerPageFromModel(4, model));
    QAbstractButton* write = button(w, "Command3");
    write->click();

    EXPECT_TRUE(write->isEnabled());
    if (const auto sent = sentCommand(row.outcome)) {
      EXPECT_EQ(hexText(*sent), hexText(expected.bytes()));
      // 1 + 6 ID bytes + 9 + 16 lists of 48 bytes = 784, plus three more bytes after the last
      // list.
      EXPECT_EQ(sent->size(), 787u);
    }
    expectMessage(row.outcome, FailureKind::Write, HintLine::RtuGprs, QString::fromUtf8(row.refusal));
    // The version text is cleared even on the outcomes that send nothing.
    EXPECT_TRUE(ctx->main.text(kVersionText).isEmpty()) << "emptied at the start, before any check";
    EXPECT_EQ(recorder->take(), saved);
    // Groups 2..8 open Form11..Form17, so group 4's files begin with Form13_.
    EXPECT_EQ(stored("Form13_" + box + ".cck"), QString::fromUtf8(row.text));
    // Each write leaves the window on the model it already had; nothing reloads it.
    EXPECT_EQ(windowModel(4), &model);
  }
}

// Box 5 of Form13 is tried with every typed case in the fixture's table; the files it saves start
// with Form13_.
TEST_F(TimerWindowTest, TypedListsBeyondTheEncodersLimitAreRefusedAndOthersGoOutAsWritten) {
  QWidget* w = openWindow(4);
  recorder->take();
  // Form13's Text1(5): the off-times of relay 27.
  writeTypedLists(w, 4, 5, button(w, "Command3"),
                  QStringList{"combo1.cck"} + lowerNames(relayTimerWindowSpec(4)->fields), "Form13_");
}

TEST_F(TimerWindowTest, TheReadFillsTheWindowOfTheRepliesGroup) {
  QWidget* form12 = openWindow(3);
  recorder->take();
  server.answerNext(FakeServer::datagrams({replyOf(samplePage(3))}));
  button(form12, "Command2")->click();
  // A read sends only this fixed command to the unit.
  EXPECT_EQ(commandsHex(), QStringList{"76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 52 34 33 03"});
  EXPECT_TRUE(messages.empty());
  // A read shows each entry with a two-digit hour and a trailing comma, e.g. "D3:10,23:59" comes
  // back as "D03:10,23:59,".
  EXPECT_EQ(widget<QLineEdit>(form12, "Text1(0)")->text(), sampleShown(3, 0));
  EXPECT_EQ(widget<QLineEdit>(form12, "Text1(15)")->text(), sampleShown(3, 15));
  // Only combo1.cck is saved; none of the window's fields are.
  EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"}) << "a read saves no field";

  // A reply of group 1 ends it as well and goes to the main window's page.
  clearTraffic();
  // A group-1 reply ends a group-3 read with no message; its first list is shown in the main
  // window's Text5(1).
  server.answerNext(FakeServer::datagrams({replyOf(samplePage(1))}));
  button(form12, "Command2")->click();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ctx->main.text("Text5(1)"), sampleShown(1, 0));

  // A read that fails leaves the lists loaded by the earlier reply as they were, and the read
  // button is enabled again.
  for (Outcome outcome : {Outcome::TimedOut, Outcome::NotConnected}) {
    SCOPED_TRACE(name(outcome));
    useUnitId("13912345678");
    prepare(outcome);
    button(form12, "Command2")->click();
    // Some outcomes fail before sending; nothingSent tells which, so the count is 0 or 1.
    EXPECT_EQ(commands().size(), nothingSent(outcome) ? 0u : 1u);
    expectMessage(outcome, FailureKind::Read, HintLine::RtuGprs);
    EXPECT_TRUE(button(form12, "Command2")->isEnabled());
    EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"});
    EXPECT_EQ(windowModel(3)->text("Text1(0)"), sampleShown(3, 0));
  }
}

// A reply that arrives with no window open loads that group's model without showing a window, and
// a later opening shows the reply's lists.
TEST_F(TimerWindowTest, AReplyForAClosedWindowLoadsItHiddenAndItsOpenerShowsTheLists) {
  // A file written beforehand shows that loading keeps existing files and only creates the missing
  // ones.
  ASSERT_TRUE(ctx->store.writeLine("Form14_Text1(0).cck", "6:00"));
  server.sendToTool(replyOf(samplePage(5)));
  // The reply comes in asynchronously, so the check polls for the model until kPatienceMs runs
  // out.
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowModel(5) != nullptr; }, test::kPatienceMs));
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayTimers, 5), nullptr);
  EXPECT_EQ(windowModel(5)->text("Text1(0)"), sampleShown(5, 0));
  // Its load wrote the missing files; the reply's lists are not stored.
  EXPECT_EQ(stored("Form14_Text1(0).cck"), "6:00");
  EXPECT_EQ(storedWhole("Form14_Text1(15).cck"), "");

  // A tab leaves it loaded; "33--40路继电器定时控制" shows what the reply put there.
  form1->tabSelected(2);
  QWidget* w = openWindow(5);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  // The reopened window shows the reply's lists rather than "6:00" from Form14_Text1(0).cck, so
  // the opening reuses the loaded model.
  for (int k : {0, 7, 15}) EXPECT_EQ(widget<QLineEdit>(w, QStringLiteral("Text1(%1)").arg(k))->text(), sampleShown(5, k));
}

TEST_F(TimerWindowTest, ClosingWithoutAWriteDropsTheListsAndReopeningShowsTheStoredOnes) {
  ASSERT_TRUE(ctx->store.writeLine("Form15_Text1(3).cck", "D7:00,"));
  QWidget* w = openWindow(6);
  EXPECT_EQ(widget<QLineEdit>(w, "Text1(3)")->text(), "D7:00,");
  server.answerNext(FakeServer::datagrams({replyOf(samplePage(6))}));
  button(w, "Command2")->click();
  widget<QLineEdit>(w, "Text1(4)")->setText("typed");
  button(w, "Command1")->click();
  // The return button unloads the model, so both the read's lists and the typed text are dropped.
  EXPECT_EQ(windowModel(6), nullptr);

  w = openWindow(6);
  EXPECT_EQ(widget<QLineEdit>(w, "Text1(3)")->text(), "D7:00,");
  EXPECT_EQ(widget<QLineEdit>(w, "Text1(4)")->text(), "");
  // Closing the window by its close box unloads the model just as the return button does.
  w->close();  // the close box as the return button
  EXPECT_EQ(windowModel(6), nullptr);
}

// Closing a window while its read or write still waits ends the operation with no message,
// destroys the window and its model, and does not reopen them once the wait ends.
TEST_F(TimerWindowTest, AWindowClosedWhileItsOperationWaitsIsNotMadeAgain) {
  struct Closer {
    const char* name;
    bool write;
    std::function<void(QWidget* window)> close;
  };
  const Closer closers[] = {
      {"write, return button", true, [this](QWidget* w) { button(w, "Command1")->click(); }},
      {"write, close box", true, [](QWidget* w) { w->close(); }},
      {"read, return button", false, [this](QWidget* w) { button(w, "Command1")->click(); }},
  };
  // Each pass writes its own time ("1:00", "2:00", "3:00"), so the stored file shows which pass
  // saved it.
  int n = 0;
  for (const Closer& closer : closers) {
    SCOPED_TRACE(closer.name);
    ++n;
    clearTraffic();
    QWidget* w = openWindow(7);
    FieldModel* model = windowModel(7);
    const QString sent = QStringLiteral("%1:00").arg(n);
    model->setText("Text1(0)", sent);
    QPointer<QWidget> guarded(w);
    // During the wait: an edit, then the window is closed.
    QTimer::singleShot(30, w, [&, w] {
      model->setText("Text1(0)", "9:99");
      closer.close(w);
    });
    server.answerNext(FakeServer::nothing());
    recorder->take();
    button(w, closer.write ? "Command3" : "Command2")->click();

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(logins(), 0);
    EXPECT_EQ(windowModel(7), nullptr);
    EXPECT_EQ(ctx->groups.window(GroupFamily::RelayTimers, 7), nullptr);
    if (closer.write) {
      EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"} + lowerNames(relayTimerWindowSpec(7)->fields));
      // The saved file still has "n:00" and not the later "9:99", so the fields are saved before
      // the wait.
      EXPECT_EQ(stored("Form16_Text1(0).cck"), sent) << "what the frame was built from";
    } else {
      EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"});
    }
    // Runs the pending deferred deletions, so a window freed by deleteLater leaves the QPointer
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarded.isNull());
  }

  // A reply that comes later loads the window hidden.
  server.sendToTool(replyOf(samplePage(7)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowModel(7) != nullptr; }, test::kPatienceMs));
  EXPECT_EQ(windowModel(7)->text("Text1(0)"), sampleShown(7, 0));
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayTimers, 7), nullptr);
}

}  // namespace
}  // namespace rtu::timers::testing
