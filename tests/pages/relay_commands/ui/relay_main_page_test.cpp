// The main window's relay-command page " 遥控设置 " against a fake server.

#include "app/kit/status_line_view.h"
#include "pages/relay_commands/relay_operations.h"
#include "pages/relay_commands/relay_test_send.h"
#include "protocol/transaction/command_transaction.h"
#include "relay_ui_fixture.h"
#include "support/patience.h"
#include "support/status_line_shown.h"
#include "support/user_input.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextLayout>

namespace rtu::relay::testing {
namespace {

using test::FakeServer;
using test::hexText;

using MainPageTest = RelayUiTest;

// Looks up each control by object name under Frame2 and checks its caption and the first-start
// values fillDefaults also sets.
TEST_F(MainPageTest, ThePageHasItsControlsNamedWithTheirCaptions) {
  QWidget* frame = form1->frame("Frame2");
  ASSERT_NE(frame, nullptr);
  const std::vector<std::pair<QString, QString>> buttons = {
      {"Command2", "立即写入本页设置"},   {"Command39", "读出本页设置"},    {"Command107", "A/D测量"},
      {"Command17", "<<上一页"},          {"Command18", "下一页>>"},         {"Command88", "1开"},
      {"Command103", "8关"},              {"Command104", "全开"},           {"Command105", "全关"},
      {"Command4", "9--16路继电器设置"},  {"Command9", "17--24路继电器设置"}, {"Command65", "25--32路继电器设置"},
      {"Command69", "57--64路继电器设置"},
  };
  for (const auto& [name, caption] : buttons) {
    auto* b = frame->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    EXPECT_EQ(b->text(), caption) << name.toStdString();
  }
  for (int k = 0; k < 8; ++k) {
    const RelayControlNames names = relayControlNames(1, k);
    EXPECT_EQ(frame->findChild<QLineEdit*>(names.onText)->text(), defaultOnText(k + 1));
    EXPECT_EQ(frame->findChild<QLineEdit*>(names.offText)->text(), defaultOffText(k + 1));
    auto* combo = frame->findChild<QComboBox*>(names.interlockGroup);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    // Each interlock combo is editable, holds 40 entries with 39组 last, and starts at 无.
    const QStringList entries = rtu::test::listOf(combo);
    EXPECT_EQ(entries.size(), 40);
    EXPECT_EQ(entries.value(39), "39组");
    EXPECT_EQ(combo->currentText(), "无");
  }
  EXPECT_EQ(frame->findChild<QLineEdit*>("Text3")->text(), "全部打开");
  EXPECT_EQ(frame->findChild<QLineEdit*>("Text4")->text(), "全部关闭");
  EXPECT_TRUE(frame->findChild<QRadioButton*>("Option9(1)")->isChecked());
  EXPECT_FALSE(frame->findChild<QRadioButton*>("Option10(1)")->isChecked());
  EXPECT_FALSE(frame->findChild<QCheckBox*>("Check1(0)")->isChecked());
  // The status line is a StatusLineView named Label1(79), empty and bold at start.
  auto* status = frame->findChild<StatusLineView*>("Label1(79)");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->text().isEmpty());
  EXPECT_TRUE(status->font().bold());
}

// The main window's two send-status lines, each on its page: a text half
// again as long as the line is wide wraps onto a second line from the
// line's start, and every character of it shows.
TEST_F(MainPageTest, TheMainWindowsStatusLinesWrapTheirTextWhole) {
  const struct {
    int tab;
    const char* name;
  } lines[] = {{2, "Label1(79)"}, {5, "Label1(80)"}};
  for (const auto& c : lines) {
    SCOPED_TRACE(c.name);
    // Tab 2 holds Label1(79) and tab 5 holds Label1(80); selecting the tab and processing events
    // makes the line visible, so its viewport has a real width.
    form1->tabSelected(c.tab);
    QApplication::processEvents();
    auto* line = form1->findChild<StatusLineView*>(c.name);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->isVisible());
    const QString answer = "第1路继电器已打开，当前状态：开，延时0秒。";
    // Appends the answer until the text is at least 1.5 times the viewport width. For example, a
    // 400-pixel viewport needs 600 pixels of text, which forces a second wrapped line.
    QString text = "已发送“打开第1路” ...... ";
    while (line->fontMetrics().horizontalAdvance(text) < 3 * line->viewport()->width() / 2) text += answer;
    // Setting the model field is enough, because the view follows the model.
    ctx->main.setText(c.name, text);
    EXPECT_EQ(line->text(), text);
    EXPECT_TRUE(test::showsEveryCharacter(line));
    EXPECT_GE(line->document()->firstBlock().layout()->lineCount(), 2);
  }
}

// With every field at its default, the group-1 write frame is 598 bytes; its first 16 bytes and
// last byte are checked as fixed values. An accepted answer shows no message, and the defaults
// reach the store.
TEST_F(MainPageTest, TheWriteOfTheDefaultsSendsTheGroupOneFrame) {
  setUnitId("13912345678");
  server.answerNext(FakeServer::accepted());
  mainButton("Command2")->click();
  ASSERT_EQ(commands().size(), 1u);
  const Bytes frame = commands()[0];
  EXPECT_EQ(frame.size(), 598u);
  EXPECT_EQ(hexText(Bytes(frame.begin(), frame.begin() + 16)), "76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 47 33 31");
  EXPECT_EQ(frame.back(), 0x7F);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(stored("qk.cck"), "全部打开");
  EXPECT_EQ(stored("Combo2(12).cck"), "无");
}

// Runs the write once per outcome from writeOutcomes; n makes each round's values differ, so a
// file left from an earlier round would not match.
TEST_F(MainPageTest, TheWriteSavesItsTwentyNineFieldsOnEveryOutcome) {
  rememberUnitId("123456789");
  int n = 0;
  for (const Outcome& o : writeOutcomes(HintLine::MainWindow, "123456789")) {
    SCOPED_TRACE(o.name);
    ++n;
    prepare(o);
    // Text1(0) and Text2(0) are filled to show that the write empties them on every outcome.
    ctx->main.setText("Text1(0)", "WIFI版 主机");
    ctx->main.setText("Text2(0)", "V1.0");
    const QString longText = QStringLiteral("第%1次写入的一条很长的遥控指令文字内容").arg(n);
    ctx->main.setText("Text3", QStringLiteral("全开%1").arg(n));
    ctx->main.setText("Text5(0)", longText);
    ctx->main.setText("Combo2(5)", QStringLiteral("%1组").arg(n));
    ctx->main.setText("Combo2(6)", "40组");
    ctx->main.setOption("Option10(1)", true);
    ctx->main.setOption("Option9(1)", false);
    ctx->main.setCheck("Check1(0)", 1);
    // The expected frame is built from the model before the click. The no-unit-ID outcome has no
    // answer, so expectOutcome only checks that nothing was sent, and this frame is never
    // compared.
    const Bytes expected = *buildRelayCommandFrame(o.unitId.isEmpty() ? "1" : o.unitId, relayCommandPageFromModel(1, ctx->main));

    QAbstractButton* write = mainButton("Command2");
    write->click();

    expectOutcome(o, expected);
    // The recorder lists lower-cased file names in write order: first the unit-ID file from the
    // bookkeeping, then main_page::storedFields() in order, even when the write fails or is
    // refused.
    EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"} + test::lowerNames(main_page::storedFields()))
        << "RememberUnitId, then the 29 fields in their order";
    EXPECT_TRUE(write->isEnabled());
    EXPECT_TRUE(ctx->main.text("Text1(0)").isEmpty());
    EXPECT_TRUE(ctx->main.text("Text2(0)").isEmpty());
    // Whole texts, combo texts as shown, the options and the check box.
    EXPECT_EQ(stored("qk.cck"), QStringLiteral("全开%1").arg(n));
    EXPECT_EQ(stored("qg.cck"), "全部关闭");
    EXPECT_EQ(stored("k1.cck"), longText);
    EXPECT_EQ(stored("g8.cck"), "关闭第8路");
    EXPECT_EQ(stored("Combo2(5).cck"), QStringLiteral("%1组").arg(n));
    EXPECT_EQ(stored("Combo2(6).cck"), "40组");
    EXPECT_EQ(stored("Option9(1).cck"), "False");
    EXPECT_EQ(stored("Option10(1).cck"), "True");
    // Trimmed so that whitespace around the stored number does not decide the check.
    EXPECT_EQ(stored("Check1(0).cck").trimmed(), "1");
    EXPECT_EQ(stored("Combo1.cck"), o.unitId);
    EXPECT_TRUE(ctx->unitIds.entries().contains(o.unitId));
  }
}

// The fake server answers with replyOf(samplePage(1)), so every page field takes a value naming
// group 1.
TEST_F(MainPageTest, TheReadFillsThePageAndStoresNothing) {
  setUnitId("123456789");
  server.answerNext(FakeServer::datagrams({replyOf(samplePage(1))}));
  QAbstractButton* read = mainButton("Command39");
  read->click();

  ASSERT_EQ(commands().size(), 1u);
  // The read request is a fixed 16-byte frame for this ID and group 1.
  EXPECT_EQ(hexText(commands()[0]), "75 12 34 56 78 9F 43 4F 4D 53 4D 53 52 33 31 B0");
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(read->isEnabled());
  QWidget* frame = form1->frame("Frame2");
  EXPECT_EQ(frame->findChild<QLineEdit*>("Text3")->text(), "全开1");
  EXPECT_EQ(frame->findChild<QLineEdit*>("Text4")->text(), "全关1");
  EXPECT_EQ(frame->findChild<QLineEdit*>("Text5(0)")->text(), "开1-0");
  EXPECT_EQ(frame->findChild<QLineEdit*>("Text20(0)")->text(), "关1-7");
  EXPECT_EQ(frame->findChild<QComboBox*>("Combo2(5)")->currentText(), "1组");
  EXPECT_EQ(frame->findChild<QComboBox*>("Combo2(12)")->currentText(), "8组");
  EXPECT_FALSE(frame->findChild<QRadioButton*>("Option9(1)")->isChecked());
  EXPECT_TRUE(frame->findChild<QRadioButton*>("Option10(1)")->isChecked());
  EXPECT_TRUE(frame->findChild<QCheckBox*>("Check1(0)")->isChecked());
  // Values read are stored only by the next write.
  EXPECT_EQ(stored("qk.cck"), "全部打开");
  EXPECT_EQ(stored("k1.cck"), "打开第1路");
  EXPECT_EQ(stored("Combo1.cck"), "123456789");
}

// With no answer, the link logs in once and the read fails with the main-window hint; the page
// keeps its default Text5(0).
TEST_F(MainPageTest, AReadThatGetsNoAnswerLogsInAndReportsTheReadFailure) {
  setUnitId("123456789");
  server.answerNext(FakeServer::nothing());
  mainButton("Command39")->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return logins() == 1; }, test::kPatienceMs));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "读出设置失败！");
  EXPECT_EQ(messages[0].text, linkFailureText(FailureKind::Read, HintLine::MainWindow));
  EXPECT_EQ(ctx->main.text("Text5(0)"), "打开第1路");
}

// Each read failure writes only the unit-ID file and leaves the fields, Text1(0) included, as they
// were.
TEST_F(MainPageTest, AReadThatFailsOrIsRefusedShowsItsMessageAndWritesOnlyTheUnitIdFile) {
  rememberUnitId("123456789");
  for (const Outcome& o : readFailures(HintLine::MainWindow, "123456789")) {
    SCOPED_TRACE(o.name);
    prepare(o);
    ctx->main.setText("Text1(0)", "V1");
    mainButton("Command39")->click();
    expectOutcome(o, *buildRelayCommandRead("123456789", 1));
    EXPECT_TRUE(mainButton("Command39")->isEnabled());
    EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"}) << "a read saves no field";
    EXPECT_EQ(ctx->main.text("Text1(0)"), "V1") << "a read leaves VersionDisplay";
    EXPECT_EQ(ctx->main.text("Text5(0)"), "打开第1路");
  }
}

// Each case fills the box, puts old text into the status line and clicks. It expects one datagram
// equal to buildRelayTestFrame for that text, and a status line that is replaced, not appended to.
// The long case exceeds sixteen characters, so the frame is cut while the status line keeps the
// whole text; the empty case still sends.
TEST_F(MainPageTest, TestButtonsSendTheirBoxAndReplaceTheStatusLine) {
  struct Case {
    const char* button;
    const char* box;
    QString text;
  };
  const Case cases[] = {
      {"Command88", "Text5(0)", "打开第1路"},
      {"Command103", "Text20(0)", "一条超过十六个字的关闭第八路继电器的指令"},
      {"Command104", "Text3", "全部打开"},
      {"Command105", "Text4", ""},
  };
  setUnitId("123456789");
  auto* status = form1->frame("Frame2")->findChild<StatusLineView*>("Label1(79)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    server.clearReceived();
    ctx->main.setText(c.box, c.text);
    ctx->main.setText("Label1(79)", "上一次的文字");
    QAbstractButton* b = mainButton(c.button);
    b->click();
    // The click does not wait for an answer to a test send, so the datagram is waited for here.
    ASSERT_TRUE(server.waitForDatagrams(1));
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(hexText(commands()[0]), hexText(*buildRelayTestFrame("123456789", c.text)));
    const QString line = "已发送“" + c.text + "” ...... ";
    EXPECT_EQ(ctx->main.text("Label1(79)"), line);
    EXPECT_EQ(status->text(), line);
    EXPECT_TRUE(b->isEnabled());
  }
  EXPECT_TRUE(messages.empty());
  // A test send stores no field.
  EXPECT_EQ(stored("g8.cck"), "关闭第8路");
  EXPECT_EQ(stored("qg.cck"), "全部关闭");
}

TEST_F(MainPageTest, AfterATestSendTheKeyboardFocusIsOnItsButtonNotInTheNextBox) {
  // The button is disabled while it sends; the focus went on to the next
  // text box with all its text selected, where the next key press replaced it.
  setUnitId("123456789");
  // The window must be active for focusWidget to report the button after a real mouse click.
  form1->navigate("Frame2");
  form1->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get(), test::kPatienceMs));
  for (const char* name : {"Command88", "Command103", "Command104"}) {
    SCOPED_TRACE(name);
    server.clearReceived();
    QAbstractButton* b = mainButton(name);
    QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_TRUE(server.waitForDatagrams(1));
    EXPECT_TRUE(b->isEnabled());
    // No line edit may hold selected text after the send, so a key press cannot replace a box's
    // text.
    EXPECT_EQ(form1->focusWidget(), b);
    for (QLineEdit* box : form1->findChildren<QLineEdit*>())
      EXPECT_FALSE(box->hasSelectedText()) << box->objectName().toStdString();
  }
  EXPECT_TRUE(messages.empty());
}

// While disconnected, nothing is sent, yet the status line shows Command89's box (relay 1 off,
// default 关闭第1路). One network error message appears, and the ID is still stored and added to the
// history.
TEST_F(MainPageTest, ARefusedTestSendStillShowsItsTextAndRemembersTheUnitId) {
  disconnect();
  setUnitId("777");
  mainButton("Command89")->click();
  EXPECT_TRUE(server.received().empty());
  EXPECT_EQ(ctx->main.text("Label1(79)"), "已发送“关闭第1路” ...... ");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "网络通信出错！");
  EXPECT_EQ(stored("Combo1.cck"), "777");
  EXPECT_TRUE(ctx->unitIds.entries().contains("777"));
}

}  // namespace
}  // namespace rtu::relay::testing
