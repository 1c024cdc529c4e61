// The relay-command windows Form4 .. Form10, the 0xD3 replies of groups 2..8
// and the unit texts, against a fake server.

#include "app/kit/status_line_view.h"
#include "app/shell/twips.h"
#include "pages/relay_commands/relay_test_send.h"
#include "pages/relay_commands/ui/relay_commands_ui.h"
#include "protocol/transaction/command_transaction.h"
#include "relay_ui_fixture.h"
#include "support/patience.h"
#include "support/status_line_shown.h"
#include "support/user_input.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>

namespace rtu::relay::testing {
namespace {

using test::FakeServer;
using test::hexText;

using RelayWindowTest = RelayUiTest;

// Tab index used to leave the relay page; selecting it unloads hidden windows.
const int kTimersTab = 3;  // " 定时设置 "

// Store files are written before opening. Form10's combo files carry the prefix Form10_, and
// k60.cck is relay 60's on-text, which in group 8 sits in Text1(6) because 57 + 6/2 = 60.
TEST_F(RelayWindowTest, AWindowShowsItsGroupAndLoadsItsStoredFields) {
  ASSERT_TRUE(ctx->store.writeLine("Form10_Combo1(2).cck", "5组"));
  ASSERT_TRUE(ctx->store.writeLine("Form10_Combo1(3).cck", "不在列表里"));
  ASSERT_TRUE(ctx->store.writeLine("k60.cck", "第一行"));
  QWidget* w = openWindow(8);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->objectName(), "Form10");
  EXPECT_EQ(w->windowTitle(), "57--64路继电器设置");
  for (int j = 0; j < 16; ++j) {
    // Command4..Command19 carry captions for relays 57 to 64, on before off.
    auto* b = w->findChild<QPushButton*>(QStringLiteral("Command%1").arg(4 + j));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), QStringLiteral("%1%2").arg(57 + j / 2).arg(j % 2 ? "关" : "开"));
  }
  EXPECT_EQ(w->findChild<QLabel*>("Label1(0)")->text(), "打开第57路继电器：");
  EXPECT_EQ(w->findChild<QLabel*>("Label2(7)")->text(), "关闭第64路继电器：");
  EXPECT_EQ(w->findChild<QPushButton*>("Command1")->text(), "返       回");
  EXPECT_EQ(w->findChild<QPushButton*>("Command2")->text(), "读出本页设置");
  EXPECT_EQ(w->findChild<QPushButton*>("Command3")->text(), "写入本页设置");
  auto* status = w->findChild<StatusLineView*>("Label3");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->text().isEmpty());
  EXPECT_TRUE(status->font().bold());
  EXPECT_EQ(status->font().pointSize(), 12);

  // Missing files got their defaults; existing ones were taken as they stand.
  EXPECT_EQ(w->findChild<QLineEdit*>("Text1(0)")->text(), "打开第57路");
  EXPECT_EQ(w->findChild<QLineEdit*>("Text1(15)")->text(), "关闭第64路");
  EXPECT_EQ(w->findChild<QLineEdit*>("Text1(6)")->text(), "第一行");
  EXPECT_EQ(w->findChild<QComboBox*>("Combo1(0)")->currentText(), "无");
  EXPECT_EQ(w->findChild<QComboBox*>("Combo1(2)")->currentText(), "5组");
  EXPECT_EQ(w->findChild<QComboBox*>("Combo1(3)")->currentText(), "不在列表里");
  // The 40-entry list is built even when the stored text is not one of its entries, and that text
  // is kept.
  EXPECT_EQ(rtu::test::listOf(w->findChild<QComboBox*>("Combo1(3)")).size(), 40);
  EXPECT_EQ(w->findChild<QComboBox*>("Combo1(3)")->currentText(), "不在列表里") << "the list is made, the text kept";
  // Loading writes defaults for missing files, such as g64.cck for relay 64's off-text and
  // Form10's seventh combo.
  EXPECT_EQ(stored("g64.cck"), "关闭第64路");
  EXPECT_EQ(stored("Form10_Combo1(7).cck"), "无");

  // Placed 1100 twips below the main window's top-left corner.
  EXPECT_EQ(w->pos(), form1->pos() + QPoint(0, twipsToPixelsY(1100, form1.get())));
}

// Reopening group 6 returns the same widget. Unsaved edits stay, the status line is emptied and
// the window goes back to its place; nothing is stored, so k41.cck keeps relay 41's default.
TEST_F(RelayWindowTest, ItsOpenerClickedAgainKeepsTheEditsEmptiesItsStatusLineAndMovesItBack) {
  QWidget* w = openWindow(6);
  ASSERT_NE(w, nullptr);
  const QPoint place = w->pos();
  windowModel(6)->setText("Text1(0)", "没写入的修改");
  windowModel(6)->setText("Label3", "已发送“打开第41路” ...... OK");
  w->move(place + QPoint(40, 30));

  EXPECT_EQ(openWindow(6), w);
  EXPECT_EQ(w->findChild<QLineEdit*>("Text1(0)")->text(), "没写入的修改");
  EXPECT_EQ(w->findChild<StatusLineView*>("Label3")->text(), "");
  EXPECT_EQ(w->pos(), place);
  EXPECT_EQ(stored("k41.cck"), "打开第41路");
}

// The first write, with all fields at their defaults, gives a 530-byte frame for group 2; its
// first 14 bytes and last byte are fixed values.
TEST_F(RelayWindowTest, TheWriteOfAWindowSendsItsGroupAndSavesItsFieldsOnEveryOutcome) {
  setUnitId("1234567");
  QWidget* w = openWindow(2);
  FieldModel& model = *windowModel(2);

  // Every field at its default: the 530 bytes of group 2.
  server.answerNext(FakeServer::accepted());
  button(w, "Command3")->click();
  ASSERT_EQ(commands().size(), 1u);
  const Bytes defaults = commands()[0];
  EXPECT_EQ(defaults.size(), 530u);
  EXPECT_EQ(hexText(Bytes(defaults.begin(), defaults.begin() + 14)), "74 12 34 56 7F 43 4F 4D 53 4D 53 47 33 32");
  EXPECT_EQ(defaults.back(), 0xCB);

  // rememberUnitId also empties the recorder, so each round sees only its own writes.
  rememberUnitId("1234567");
  int n = 0;
  for (const Outcome& o : writeOutcomes(HintLine::RtuOnline, "1234567")) {
    SCOPED_TRACE(o.name);
    ++n;
    prepare(o);
    const QString longText = QStringLiteral("窗口第%1次写入的很长很长的遥控指令").arg(n);
    model.setText("Text1(0)", longText);
    model.setText("Combo1(3)", QStringLiteral("%1组").arg(n));
    // An empty box is saved as an empty file; g16.cck is relay 16's off-text, held in Text1(15).
    model.setText("Text1(15)", "");
    // Filled on the main model to show that a window's write also empties the main window's
    // Text1(0).
    ctx->main.setText("Text1(0)", "WIFI版 主机");
    const Bytes expected = *buildRelayCommandFrame("1234567", relayCommandPageFromModel(2, model));

    QAbstractButton* write = button(w, "Command3");
    write->click();

    expectOutcome(o, expected);
    EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"} + test::lowerNames(relayCommandWindowSpec(2)->fields))
        << "RememberUnitId, then the 24 fields in their order";
    EXPECT_TRUE(write->isEnabled());
    EXPECT_TRUE(ctx->main.text("Text1(0)").isEmpty());
    EXPECT_EQ(stored("k9.cck"), longText);
    EXPECT_EQ(stored("g16.cck"), "");
    EXPECT_EQ(stored("Form4_Combo1(3).cck"), QStringLiteral("%1组").arg(n));
    EXPECT_EQ(stored("Form4_Combo1(0).cck"), "无");
    // The write saves from the loaded model and leaves that same model loaded.
    EXPECT_EQ(windowModel(2), &model);
  }
}

// Three reads from Form4: one answered with its own group's reply, one with another group's reply,
// and one with no answer.
TEST_F(RelayWindowTest, TheReadOfAWindowFillsTheWindowOfTheRepliesGroup) {
  setUnitId("123456789");
  QWidget* form4 = openWindow(2);
  FieldModel* model4 = windowModel(2);

  // Its own group: the fields are filled, nothing is stored.
  server.answerNext(FakeServer::datagrams({replyOf(samplePage(2))}));
  button(form4, "Command2")->click();
  ASSERT_EQ(commands().size(), 1u);
  // The request names group 2, where the main page's request names group 1.
  EXPECT_EQ(hexText(commands()[0]), "75 12 34 56 78 9F 43 4F 4D 53 4D 53 52 33 32 B1");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(form4->findChild<QLineEdit*>("Text1(0)")->text(), "开2-0");
  EXPECT_EQ(form4->findChild<QLineEdit*>("Text1(15)")->text(), "关2-7");
  EXPECT_EQ(form4->findChild<QComboBox*>("Combo1(7)")->currentText(), "8组");
  EXPECT_EQ(stored("k9.cck"), "打开第9路");
  EXPECT_TRUE(button(form4, "Command2")->isEnabled());

  // Another group's reply ends the read; Form5 is made hidden with it.
  server.clearReceived();
  model4->setText("Text1(0)", "我的");
  server.answerNext(FakeServer::datagrams({replyOf(samplePage(3))}));
  button(form4, "Command2")->click();
  EXPECT_TRUE(messages.empty());
  // Form4's edit survives. The group-3 reply goes into a model loaded for group 3, and no window
  // is made for it.
  EXPECT_EQ(model4->text("Text1(0)"), "我的");
  ASSERT_NE(windowModel(3), nullptr);
  EXPECT_EQ(windowModel(3)->text("Text1(0)"), "开3-0");
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayCommands, 3), nullptr);
  EXPECT_TRUE(form4->isVisible());

  // No answer: a login, then the read's failure.
  server.clearReceived();
  server.answerNext(FakeServer::nothing());
  button(form4, "Command2")->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return logins() == 1; }, test::kPatienceMs));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "读出设置失败！");
  // Window reads of group 2 report the RtuGprs hint, while its writes time out with the RtuOnline
  // hint.
  EXPECT_EQ(messages[0].text, linkFailureText(FailureKind::Read, HintLine::RtuGprs));
}

// Form8 is group 6. Its write still saves every field after combo1.cck and its reads save only
// combo1.cck, but the new ID never enters the history.
TEST_F(RelayWindowTest, AWindowsWriteAndReadOfFirstStepBookkeepingWriteTheUnitIdFileAlone) {
  QWidget* form8 = openWindow(6);
  recorder->take();
  setUnitId("5555");  // new: Form8 does not put it into the history
  server.answerNext(FakeServer::accepted());
  button(form8, "Command3")->click();
  EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"} + test::lowerNames(relayCommandWindowSpec(6)->fields));

  for (const Outcome& o : readFailures(HintLine::RtuGprs, "5555")) {
    SCOPED_TRACE(o.name);
    prepare(o);
    button(form8, "Command2")->click();
    expectOutcome(o, *buildRelayCommandRead("5555", 6));
    EXPECT_TRUE(button(form8, "Command2")->isEnabled());
    EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"}) << "a read saves no field";
    EXPECT_EQ(windowModel(6)->text("Text1(0)"), "打开第41路");
  }
  EXPECT_FALSE(ctx->unitIds.entries().contains("5555"));
}

// Command4 is the window's first button and sends Text1(0), whose group-2 default is 打开第9路, so the
// bytes equal the first Examples case. The window's Label3 and the main Label1(79) get the status
// text, and Label1(80) is left alone.
TEST_F(RelayWindowTest, ATestButtonOfAWindowSendsItsTextAndWritesBothStatusLines) {
  setUnitId("123456789");
  QWidget* w = openWindow(2);
  ctx->main.setText("Label1(80)", "空调页");
  button(w, "Command4")->click();
  ASSERT_TRUE(server.waitForDatagrams(1));
  EXPECT_EQ(hexText(commands().at(0)), "45 12 34 56 78 9F 62 53 5F 00 7B 2C 00 39 8D EF 68");
  const QString line = "已发送“打开第9路” ...... ";
  EXPECT_EQ(w->findChild<StatusLineView*>("Label3")->text(), line);
  EXPECT_EQ(ctx->main.text("Label1(79)"), line);
  EXPECT_EQ(ctx->main.text("Label1(80)"), "空调页");

  // The last button sends Text1(15); refused, both lines still show it.
  server.clearReceived();
  disconnect();
  windowModel(2)->setText("Text1(15)", "关掉");
  // Command19 is button 15, bound to Text1(15).
  button(w, "Command19")->click();
  EXPECT_TRUE(server.received().empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "网络通信出错！");
  EXPECT_EQ(w->findChild<StatusLineView*>("Label3")->text(), "已发送“关掉” ...... ");
  EXPECT_EQ(ctx->main.text("Label1(79)"), "已发送“关掉” ...... ");
  EXPECT_TRUE(button(w, "Command19")->isEnabled());
  // The edited off-text is sent but not stored, so g16.cck keeps its default.
  EXPECT_EQ(stored("g16.cck"), "关闭第16路");
}

// Form4 at its opening size, after a test send of a ten-character command
// from "9开" and two answers of thirty characters: every character of its
// status line shows, from the line's start, in the band above the tables;
// none is scrolled out or cut at either side. Answers that run on past the
// line's room keep the newest in view after each; the wheel scrolls back to
// the start.
TEST_F(RelayWindowTest, TheStatusLineShowsASendAndItsAnswersWholeAndKeepsTheNewestInView) {
  setUnitId("123456789");
  QWidget* w = openWindow(2);
  // The opening size is kept to check that long text does not grow the window.
  const QSize opening = w->size();
  auto* line = w->findChild<StatusLineView*>("Label3");
  ASSERT_NE(line, nullptr);
  windowModel(2)->setText("Text1(0)", "请打开第九路继电器灯");
  button(w, "Command4")->click();
  const QStringList answers = {"9路继电器已打开，当前状态：开，延时0秒，第9路继电器已打开",
                               "第9路已自动关闭，当前状态：关，延时0秒，第9路继电器已关闭"};
  for (const QString& answer : answers) {
    ASSERT_EQ(answer.size(), 30);
    // Each answer is a 30-character unit-text datagram that the fake server sends to the tool.
    server.sendToTool(unitTextDatagram(answer));
  }
  // Waits until the window's status-line field ends with the second answer, so both answers have
  // arrived.
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowModel(2)->text(kWindowStatusLine).endsWith(answers[1]); },
                              test::kPatienceMs));
  QApplication::processEvents();
  EXPECT_EQ(w->size(), opening);
  EXPECT_EQ(line->text(), "已发送“请打开第九路继电器灯” ...... " + answers.join(QString()));
  EXPECT_TRUE(test::showsEveryCharacter(line));
  // A visible region equal to the rect means no part of the line is covered or cut off by the
  // window's edge.
  EXPECT_EQ(line->visibleRegion().boundingRect(), line->rect()) << "the window shows the whole line";
  // The line's bottom edge lies at or above 900 twips within the window.
  EXPECT_LE(line->mapTo(w, QPoint(0, line->height())).y(), twipsToPixelsY(900, w)) << "above the tables";

  // Twelve more answers, each with its own mark, push the text past the line's room.
  // characterCount includes the closing paragraph separator, so characterCount − 2 is the last
  // real character, and it must stay in view after each answer.
  for (int i = 0; i < 12; ++i) {
    const QString mark = QStringLiteral("第%1次回答，").arg(i);
    server.sendToTool(unitTextDatagram(mark + answers[i % 2]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->text().contains(mark); }, test::kPatienceMs));
    QApplication::processEvents();
    EXPECT_TRUE(test::showsCharacter(line, line->document()->characterCount() - 2)) << "after answer " << i;
  }
  // A scroll range above zero proves the text overflows, and character 0 is then out of view.
  ASSERT_GT(line->verticalScrollBar()->maximum(), 0) << "longer than the line's room";
  EXPECT_TRUE(line->verticalScrollBar()->isVisible());
  EXPECT_FALSE(test::showsCharacter(line, 0));
  // Each wheel event scrolls up one notch (an angle delta of 120); up to 100 are sent, stopping
  // once the scroll bar reaches 0.
  for (int turn = 0; turn < 100 && line->verticalScrollBar()->value() > 0; ++turn) {
    const QPointF at(line->viewport()->rect().center());
    QWheelEvent wheel(at, line->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(line->viewport(), &wheel);
  }
  QApplication::processEvents();
  EXPECT_TRUE(test::showsCharacter(line, 0)) << "the wheel scrolls to the start";
  // A new answer after scrolling back brings the newest character into view again.
  server.sendToTool(unitTextDatagram("OK"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return line->text().endsWith("OK"); }, test::kPatienceMs));
  QApplication::processEvents();
  EXPECT_TRUE(test::showsCharacter(line, line->document()->characterCount() - 2)) << "the newest again after a change";
}

// A reply for group 5 with no window open loads and fills that group's model without making a
// window.
TEST_F(RelayWindowTest, AReplyForAClosedWindowMakesItHiddenUntilATabClosesIt) {
  server.sendToTool(replyOf(samplePage(5)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowModel(5) != nullptr; }, test::kPatienceMs));
  FieldModel* hidden = windowModel(5);
  EXPECT_EQ(hidden->text("Text1(0)"), "开5-0");
  EXPECT_EQ(hidden->text("Combo1(0)"), "1组");
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayCommands, 5), nullptr);
  // Its load wrote the missing files first; the reply's values are not stored.
  EXPECT_EQ(stored("k33.cck"), "打开第33路");
  EXPECT_EQ(stored("Form7_Combo1(0).cck"), "无");

  // A click on a tab unloads it: the next opening loads the store again.
  auto* tabs = form1->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  // Clicking the timers tab's centre switches tabs, which unloads the hidden model.
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kTimersTab).center());
  EXPECT_EQ(tabs->currentIndex(), kTimersTab);
  EXPECT_EQ(windowModel(5), nullptr);
  QWidget* w = openWindow(5);
  // The reply's values were never stored, so the new load shows relay 33's default.
  EXPECT_EQ(w->findChild<QLineEdit*>("Text1(0)")->text(), "打开第33路");
}

TEST_F(RelayWindowTest, TheOpenerShowsWhatAReplyPutIntoAHiddenWindow) {
  server.sendToTool(replyOf(samplePage(3)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowModel(3) != nullptr; }, test::kPatienceMs));
  QWidget* w = openWindow(3);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  // Text1(2) holds block 1's on-text, so the reply's 开3-1 shows there; Combo1(1) holds block 1's
  // interlock group, 2组.
  EXPECT_EQ(w->findChild<QLineEdit*>("Text1(2)")->text(), "开3-1");
  EXPECT_EQ(w->findChild<QComboBox*>("Combo1(1)")->currentText(), "2组");
}

// Form6 (group 4) is open, and group 8 is loaded hidden by a reply before the unit texts arrive.
TEST_F(RelayWindowTest, AUnitTextRunsOnInEveryOpenStatusLineAndInTheLog) {
  QWidget* form6 = openWindow(4);
  server.sendToTool(replyOf(samplePage(8)));  // Form10 hidden
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowModel(8) != nullptr; }, test::kPatienceMs));
  ctx->main.setText("Label1(79)", "已发送“开” ...... ");
  ctx->main.setText("Label1(80)", "空调:");
  ctx->main.setText("Text21(18)", "记录");

  server.sendToTool(unitTextDatagram("OK1"));
  server.sendToTool(unitTextDatagram("继电器已打开"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ctx->main.text("Text21(18)").endsWith("继电器已打开"); }, test::kPatienceMs));
  // Status lines append each text directly to what they held, while the log Text21(18) adds each
  // text as a new CRLF-separated line.
  EXPECT_EQ(ctx->main.text("Label1(79)"), "已发送“开” ...... OK1继电器已打开");
  // Form6 started with an empty status line, so it holds just the two texts.
  EXPECT_EQ(form6->findChild<StatusLineView*>("Label3")->text(), "OK1继电器已打开");
  EXPECT_EQ(windowModel(8)->text("Label3"), "OK1继电器已打开");
  EXPECT_EQ(ctx->main.text("Label1(80)"), "空调:OK1继电器已打开");
  EXPECT_EQ(ctx->main.text("Text21(18)"), "记录\r\nOK1\r\n继电器已打开");
  // A closed window is not made for it.
  for (int g : {2, 3, 5, 6, 7}) EXPECT_EQ(windowModel(g), nullptr) << g;
}

// However many texts arrive, the log keeps its last kUnitTextLines lines and
// a status line its last kStatusLineChars characters, and their widgets
// show exactly that.
TEST_F(RelayWindowTest, TheLogAndTheStatusLinesKeepABoundedTail) {
  // Form6 is opened so that its widget can be compared with its model at the end.
  QWidget* form6 = openWindow(4);
  ctx->main.setText(kSendLog, QString());
  const int count = kUnitTextLines + 200;
  // Datagrams go straight to the dispatcher, so nothing has to be waited for.
  for (int i = 1; i <= count; ++i) ctx->dispatcher.receive(unitTextDatagram(QStringLiteral("第%1条").arg(i)));
  const QStringList lines = ctx->main.text(kSendLog).split(QStringLiteral("\r\n"));
  // With kUnitTextLines + 200 texts, the first 200 are dropped, so the first line kept is number
  // 201.
  ASSERT_EQ(lines.size(), kUnitTextLines);
  EXPECT_EQ(lines.front(), QStringLiteral("第%1条").arg(count - kUnitTextLines + 1));
  EXPECT_EQ(lines.back(), QStringLiteral("第%1条").arg(count));

  // Long texts: the status lines keep their last characters.
  const QString longText(700, QChar(u'长'));
  // Each text is 701 characters, so 120 of them overflow. The status lines keep exactly
  // kStatusLineChars characters ending with the last text, whose digit is 119 % 10 = 9.
  for (int i = 0; i < 120; ++i) ctx->dispatcher.receive(unitTextDatagram(longText + QString::number(i % 10)));
  const QString relayLine = ctx->main.text(kMainRelayStatusLine);
  EXPECT_EQ(relayLine.size(), kStatusLineChars);
  EXPECT_TRUE(relayLine.endsWith(longText + "9"));
  EXPECT_EQ(ctx->main.text(kMainAirconStatusLine), relayLine);
  EXPECT_EQ(windowModel(4)->text(kWindowStatusLine), relayLine);
  // The log still holds kUnitTextLines lines, which means kUnitTextLines − 1 separators.
  EXPECT_EQ(ctx->main.text(kSendLog).count(QStringLiteral("\r\n")), kUnitTextLines - 1);

  EXPECT_EQ(form6->findChild<StatusLineView*>(kWindowStatusLine)->text(), relayLine);
  EXPECT_EQ(form1->findChild<StatusLineView*>(kMainRelayStatusLine)->text(), relayLine);
  // The plain-text widget shows the log with LF line ends in place of CRLF.
  EXPECT_EQ(form1->findChild<QPlainTextEdit*>(kSendLog)->toPlainText(),
            ctx->main.text(kSendLog).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// While disconnected no click sends anything, so each of the 7 windows gives 3 network error
// messages, 21 in all. full marks groups 2, 3 and 8, whose read and write add the ID to the
// history. Command5 is each window's second test button.
TEST_F(RelayWindowTest, TheUnitIdBookkeepingDiffersByWindow) {
  // Read and write remember a new ID in the list from Form4, Form5 and Form10
  // only; every test button does in every window.
  disconnect();
  for (int g = 2; g <= 8; ++g) {
    SCOPED_TRACE(g);
    const bool full = g == 2 || g == 3 || g == 8;
    QWidget* w = openWindow(g);
    for (const char* name : {"Command2", "Command3"}) {
      const QString id = QStringLiteral("%1%2").arg(name).arg(g);
      setUnitId(id);
      button(w, name)->click();
      EXPECT_EQ(stored("Combo1.cck"), id);
      EXPECT_EQ(ctx->unitIds.entries().contains(id), full) << name;
    }
    const QString id = QStringLiteral("test%1").arg(g);
    setUnitId(id);
    button(w, "Command5")->click();
    EXPECT_EQ(stored("Combo1.cck"), id);
    EXPECT_TRUE(ctx->unitIds.entries().contains(id));
  }
  EXPECT_EQ(messages.size(), 21u);
  EXPECT_TRUE(server.received().empty());
}

// The return button unloads its window and empties both the main relay line and the hidden group-5
// window's line, but keeps the air-conditioner line Label1(80).
TEST_F(RelayWindowTest, TheReturnButtonEmptiesTheOtherStatusLinesButTheAirConditionersLine) {
  QWidget* form4 = openWindow(2);
  server.sendToTool(replyOf(samplePage(5)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowModel(5) != nullptr; }, test::kPatienceMs));
  windowModel(5)->setText("Label3", "隐藏窗口的文字");
  ctx->main.setText("Label1(79)", "遥控页");
  ctx->main.setText("Label1(80)", "空调页");

  button(form4, "Command1")->click();
  EXPECT_EQ(windowModel(2), nullptr);
  EXPECT_EQ(ctx->main.text("Label1(79)"), "");
  EXPECT_EQ(ctx->main.text("Label1(80)"), "空调页");
  ASSERT_NE(windowModel(5), nullptr);
  EXPECT_EQ(windowModel(5)->text("Label3"), "");

  // The close box only closes.
  QWidget* form5 = openWindow(3);
  ctx->main.setText("Label1(79)", "遥控页");
  // The close box unloads the window without touching the status lines.
  form5->close();
  EXPECT_EQ(windowModel(3), nullptr);
  EXPECT_EQ(ctx->main.text("Label1(79)"), "遥控页");
}

// Four ways of closing group 3's window while its write waits for an answer that never comes.
TEST_F(RelayWindowTest, AWindowClosedWhileItsWriteWaitsIsNotMadeAgainAndSavesWhatItSent) {
  struct Closer {
    const char* name;
    std::function<void(QWidget* window)> close;
  };
  const Closer closers[] = {
      {"return button", [this](QWidget* w) { button(w, "Command1")->click(); }},
      {"close box", [](QWidget* w) { w->close(); }},
      {"tab", [this](QWidget*) { form1->tabSelected(kTimersTab); }},
      {"another opener", [this](QWidget*) { openWindow(6); }},
  };
  setUnitId("1234567");
  int n = 0;
  for (const Closer& closer : closers) {
    SCOPED_TRACE(closer.name);
    ++n;
    server.clearReceived();
    messages.clear();
    QWidget* w = openWindow(3);
    FieldModel* model = windowModel(3);
    const QString sent = QStringLiteral("发送的第%1条").arg(n);
    model->setText("Text1(0)", sent);
    model->setText("Combo1(1)", "7组");
    // The QPointer turns null once the window is deleted, which is checked after the deferred
    // deletes run.
    QPointer<QWidget> guarded(w);
    // During the wait: an edit, then the window is closed.
    QTimer::singleShot(30, w, [&, w] {
      model->setText("Text1(0)", "没发送的");
      closer.close(w);
    });
    server.answerNext(FakeServer::nothing());
    button(w, "Command3")->click();

    // After its wait ends, the write neither loads the model nor makes the window again.
    EXPECT_EQ(windowModel(3), nullptr);
    EXPECT_EQ(ctx->groups.window(GroupFamily::RelayCommands, 3), nullptr);
    // The stored values are the ones sent before the edit, not the edited text.
    EXPECT_EQ(stored("k17.cck"), sent);
    EXPECT_EQ(stored("Form5_Combo1(1).cck"), "7组");
    EXPECT_EQ(stored("Combo1.cck"), "1234567");
    // No failure message appears for the closed window's timed-out write.
    EXPECT_TRUE(messages.empty());
    // Running the deferred deletes shows that closing handed the window over for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarded.isNull());
  }
}

// The read counterpart: the return button clicked during the wait leaves group 7 unloaded and
// shows no message, while the unit ID is still stored.
TEST_F(RelayWindowTest, AWindowClosedWhileItsReadWaitsIsNotMadeAgain) {
  setUnitId("1234567");
  QWidget* w = openWindow(7);
  QTimer::singleShot(30, w, [this, w] { button(w, "Command1")->click(); });
  server.answerNext(FakeServer::nothing());
  button(w, "Command2")->click();
  EXPECT_EQ(windowModel(7), nullptr);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(stored("Combo1.cck"), "1234567");
}

}  // namespace
}  // namespace rtu::relay::testing
