// The main window's timer page " 定时设置 " against a fake central server:
// its write, its read and the clock setting; what goes out, what comes back
// into the widgets, which message is shown and which files are written.

#include "timer_ui_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rtu::timers::testing {
namespace {

using rtu::test::hexText;
using rtu::test::lowerNames;
using rtu::test::name;

// Control names of the version boxes, which the write and the clock setting are checked to empty.
const QString kVersionModel = QString::fromLatin1(link::kVersionModel);
const QString kVersionText = QString::fromLatin1(link::kVersionText);

using TimerPageTest = TimerUiTest;

TEST_F(TimerPageTest, ThePageShowsItsBoxesNotesAndButtons) {
  // The stored file is written before the store loads, so the box shows the stored text when the
  // page is built.
  ASSERT_TRUE(ctx->store.writeLine("Text19(2).cck", "D08:00,"));
  ctx->loadStore();  // as the start-up loads it
  QWidget* p = page();
  EXPECT_EQ(widget<QLineEdit>(p, "Text19(2)")->text(), "D08:00,");
  EXPECT_EQ(widget<QLabel>(p, "Label1(44)")->text(), "第8路继电器定时打开的时间：");
  EXPECT_EQ(widget<QLabel>(p, "Label1(57)")->buddy(), widget<QLineEdit>(p, "Text5(1)"));
  EXPECT_EQ(widget<QLabel>(p, "Label1(45)")->buddy(), widget<QLineEdit>(p, "Text20(1)"));
  EXPECT_EQ(widget<QLabel>(p, "Label1(165)")->buddy(), widget<QLineEdit>(p, "Text20(2)"));
  EXPECT_EQ(widget<QLabel>(p, "Label1(41)")->buddy(), widget<QLineEdit>(p, "Text19(1)"));
  EXPECT_TRUE(widget<QLabel>(p, "Label4(1)")->text().endsWith("必须加“000”"));
  const QString note = widget<QLabel>(p, "Label4(2)")->text();
  EXPECT_TRUE(note.startsWith("\n★输入的定时时间为24小时制。")) << note.toStdString();
  EXPECT_TRUE(note.endsWith("需要校准本机时钟前，先校准计算机的系统时间，写入后本机的时钟就和计算机的系统时间同步了。"));
  EXPECT_NE(widget<QLabel>(p, "Image7(7)"), nullptr);
  struct Caption {
    const char* control;
    const char* caption;
  };
  for (const Caption& c : {Caption{"Command5", "校准本机时钟"}, {"Command38", "读出本页设置"},
                           {"Command3", "立即写入本页设置"}, {"Command19", "<<上一页"}, {"Command20", "下一页>>"},
                           {"Command70", "9--16路继电器定时控制"}, {"Command76", "57--64路继电器定时控制"}})
    EXPECT_EQ(button(p, c.control)->text(), c.caption) << c.control;
}

TEST_F(TimerPageTest, TheWriteSendsThePageAndSavesItsEighteenFieldsOnEveryPath) {
  // Every write records combo1.cck first, then each stored field in `storedFields()` order.
  const QStringList saved = QStringList{"combo1.cck"} + lowerNames(main_page::storedFields());
  struct Row {
    Outcome outcome;
    const char* box;  // a box the row fills with `text`
    const char* text;
    const char* refusal;
  };
  const Row rows[] = {
      {Outcome::Accepted, "Text5(1)", "D8：00，9：00", ""},
      {Outcome::Returned, "Text19(1)", "0001234", ""},
      {Outcome::TimedOut, "Text20(2)", "7:00", ""},
      {Outcome::NotConnected, "Text18(1)", "8.30", ""},  // never checked: nothing is built
      {Outcome::NoUnitId, "Text20(1)", "22:00", ""},
      {Outcome::Refused, "Text9(1)", "8.30", "“第3路继电器定时打开的时间”中的时间写法不对。"},
      {Outcome::Refused, "Text19(1)", "1391234567a", "“当继电器执行定时控制时，向以下手机号码或软件ID号码发送报告信息”只能填写"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(name(row.outcome));
    useUnitId("13912345678");
    prepare(row.outcome);
    // Clearing every stored field first leaves only the row's box set, so the expected frame
    // differs between rows by that box alone.
    for (const FieldSpec& field : main_page::storedFields()) ctx->main.setText(field.control, QString());
    ctx->main.setText(QString::fromLatin1(row.box), QString::fromUtf8(row.text));
    ctx->main.setText(kVersionModel, "GPRS版 主机");
    ctx->main.setText(kVersionText, "V1");
    // Built from the same model before the click, so the bytes sent must equal this frame.
    const BuiltFrame expected = buildRelayTimerFrame(QStringLiteral("13912345678"), relayTimerPageFromModel(1, ctx->main));
    QAbstractButton* write = button(page(), "Command3");
    write->click();

    EXPECT_TRUE(write->isEnabled());
    // Only outcomes that reach sending return bytes; the refusals and the connection failures
    // return none.
    if (const auto sent = sentCommand(row.outcome)) {
      ASSERT_TRUE(expected.ok());
      EXPECT_EQ(hexText(*sent), hexText(expected.bytes()));
      EXPECT_EQ(sent->size(), 851u);
    }
    expectMessage(row.outcome, FailureKind::Write, HintLine::MainWindow, QString::fromUtf8(row.refusal));
    // Emptied only once the connection check has passed.
    const bool emptied = row.outcome != Outcome::NotConnected;
    // NotConnected leaves the version boxes filled, since they are emptied only after the
    // connection check.
    EXPECT_EQ(ctx->main.text(kVersionModel).isEmpty(), emptied);
    EXPECT_EQ(ctx->main.text(kVersionText).isEmpty(), emptied);
    // Fields are saved on every outcome, including a refusal, and the invalid 8.30 is stored
    // unchanged.
    EXPECT_EQ(recorder->take(), saved) << "RememberUnitId, then the page's fields in their order";
    EXPECT_EQ(stored(QString::fromLatin1(row.box) + ".cck"), QString::fromUtf8(row.text)) << "saved as typed";
  }
}

TEST_F(TimerPageTest, TypedListsBeyondTheEncodersLimitAreRefusedAndOthersGoOutAsWritten) {
  // The main window is moved to the page's frame before the typed-list write is driven through
  // Command3.
  form1->navigate(main_page::kFrame);
  // Relay 3's on-times, Text9(1).
  writeTypedLists(page(), 1, 4, button(page(), "Command3"),
                  QStringList{"combo1.cck"} + lowerNames(main_page::storedFields()), QString());
}

TEST_F(TimerPageTest, AGroupOneReplyDuringTheWriteIsWhatTheWriteSaves) {
  ctx->main.setText("Text5(1)", "8:00");
  server.answerNext(FakeServer::datagrams({replyOf(samplePage(1)), FakeServer::unitReply({}, kWriteAccepted)}));
  button(page(), "Command3")->click();
  ASSERT_EQ(commands().size(), 1u);
  const Bytes sent = commands()[0];
  // Sent bytes 80 to 83 are the start of the first list slot (7 + 73 = 80), which still holds the
  // typed 8:00. The frame was built before the reply filled the page, while the saved file shows
  // the reply.
  EXPECT_EQ(hexText(Bytes(sent.begin() + 80, sent.begin() + 84)), "01 08 00 FF");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(stored("Text5(1).cck"), sampleShown(1, 0));
  // The report number is saved with all its digits as the reply's read shows them.
  EXPECT_EQ(stored("Text19(1).cck"), "000123456789012345678901234567");
}

TEST_F(TimerPageTest, TheReadFillsThePageFromAnyGroupOneReplyAndEndsOnEveryTimerReply) {
  ctx->main.setText("Text19(1)", "之前");
  server.answerNext(FakeServer::datagrams({replyOf(samplePage(1))}));
  QAbstractButton* read = button(page(), "Command38");
  read->click();
  // The last byte 01 is the checksum: 278 from the header plus 289 from the prefix is 501, which
  // keeps 01.
  EXPECT_EQ(commandsHex(), QStringList{"76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 52 34 31 01"});
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(read->isEnabled());
  // The whole report number, the lists in the form a read prints.
  EXPECT_EQ(widget<QLineEdit>(page(), "Text19(1)")->text(), "000123456789012345678901234567");
  EXPECT_EQ(widget<QLineEdit>(page(), "Text20(2)")->text(), "D06:00,");
  EXPECT_EQ(widget<QLineEdit>(page(), "Text5(1)")->text(), sampleShown(1, 0));
  EXPECT_EQ(widget<QLineEdit>(page(), "Text19(2)")->text(), sampleShown(1, 14));
  EXPECT_EQ(widget<QLineEdit>(page(), "Text20(1)")->text(), sampleShown(1, 15));
  EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"}) << "a read saves no field";
  // The read changed the box but wrote no file, so the stored report number stays empty.
  EXPECT_EQ(stored("Text19(1).cck"), "");

  // Another group's reply ends the read too; Form12 is loaded hidden with it.
  clearTraffic();
  server.answerNext(FakeServer::datagrams({replyOf(samplePage(3))}));
  read->click();
  EXPECT_TRUE(messages.empty());
  // A group-3 reply fills that group's window model even though no window is created.
  ASSERT_NE(windowModel(3), nullptr);
  EXPECT_EQ(windowModel(3)->text("Text1(0)"), sampleShown(3, 0));
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayTimers, 3), nullptr);

  // No answer: a login, then the read's failure; the page keeps its values.
  clearTraffic();
  prepare(Outcome::TimedOut);
  read->click();
  // One command is counted and one failure message is shown. The page keeps the values of the
  // earlier read.
  EXPECT_EQ(commands().size(), 1u);
  expectMessage(Outcome::TimedOut, FailureKind::Read, HintLine::MainWindow);
  EXPECT_EQ(widget<QLineEdit>(page(), "Text5(1)")->text(), sampleShown(1, 0));
}

TEST_F(TimerPageTest, TheClockSettingSendsTheLocalTimeAndSavesNoField) {
  const Outcome outcomes[] = {Outcome::Accepted, Outcome::Returned, Outcome::TimedOut, Outcome::NotConnected,
                              Outcome::NoUnitId};
  for (Outcome outcome : outcomes) {
    SCOPED_TRACE(name(outcome));
    useUnitId("13912345678");
    prepare(outcome);
    ctx->main.setText(kVersionModel, "GPRS版 主机");
    ctx->main.setText(kVersionText, "V1");
    QAbstractButton* clock = button(page(), "Command5");
    clock->click();

    EXPECT_TRUE(clock->isEnabled());
    if (const auto sent = sentCommand(outcome)) {
      // The same bytes as the frame test's clock frame, so the fixture's clock holds that time
      // here.
      EXPECT_EQ(hexText(*sent), "76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 47 CC 32 34 30 33 30 35 31 34 30 37 30 39 0D 0C D9");
    }
    expectMessage(outcome, FailureKind::Write, HintLine::MainWindow);
    // Emptied before the connection check, unlike the page's write.
    EXPECT_TRUE(ctx->main.text(kVersionModel).isEmpty());
    EXPECT_TRUE(ctx->main.text(kVersionText).isEmpty());
    EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"});
  }

  // The time is read when the frame is built; a new ID joins the history.
  clockTime = QDateTime(QDate(2031, 1, 1), QTime(23, 59, 59));
  useUnitId("13912345678");
  prepare(Outcome::Accepted);
  setUnitId("777");
  button(page(), "Command5")->click();
  ASSERT_EQ(commands().size(), 1u);
  const Bytes sent = commands()[0];
  // With the new ID 777 the header is three bytes (72 77 7F), so the digits start at 3 + 7 + 1 =
  // 11. The frame therefore uses the ID set just before the click.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sent.data()) + 11, 12), "310101235959");
  // Setting a new ID adds combo1data.cck after combo1.cck.
  EXPECT_EQ(recorder->take(), (QStringList{"combo1.cck", "combo1data.cck"}));
}

}  // namespace
}  // namespace rtu::timers::testing
