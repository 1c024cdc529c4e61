// The analogue page and the measurement requests against a fake central
// server: what goes out, what the user sees, which files are written.

#include "app/link/messages.h"
#include "app/link/wait_window.h"
#include "app/program_pages.h"
#include "app/shell/app_context.h"
#include "app/shell/measurement_window.h"
#include "app/shell/twips.h"
#include "pages/analog/analog_encodings.h"
#include "pages/analog/analog_frames.h"
#include "pages/analog/analog_operations.h"
#include "pages/analog/analog_page.h"
#include "pages/analog/ui/analog_ui.h"
#include "pages/page_fixture.h"
#include "protocol/transaction/command_transaction.h"
#include "support/fake_server.h"
#include "support/patience.h"
#include "support/program_fixture.h"
#include "support/user_input.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>

namespace rtu::analog {
namespace {

using test::FakeServer;
using test::hexText;

// The unit ID the fixture starts with; the frames each test builds as expected bytes use it too,
// so any test that changes the ID before a click must build against the ID that was current at the
// click.
const QString kUnit = QStringLiteral("123456789");

// Drives the analogue page on form1 against the fake server, and keeps every sleep the runner asks
// for other than the poll's 10 ms in `pauses`, so waits can be checked without being slept.
class AnalogUiTest : public test::PageFixture {
 protected:
  AnalogUiTest() : PageFixture(kUnit) {}

  void SetUp() override {
    PageFixture::SetUp();
    // gtest's ASSERT in a called function returns only from that function, so a fatal failure in
    // PageFixture::SetUp has to be checked here before the runner is touched.
    if (HasFatalFailure()) return;
    // The poll's 10 ms sleeps take 5 ms; any other sleep is recorded, not slept.
    runner->setSleep([this](int ms) {
      if (ms == 10) QTest::qSleep(5);
      else pauses.push_back(ms);
    });
  }

  // Looked up through form1 on each call, so it finds the page's widgets after any navigation.
  QWidget* page() const { return form1->frame(kFrame); }
  // Finds a button by name on any frame of form1, for the measurement buttons that sit on pages
  // other than the analogue one.
  QAbstractButton* pageButton(const QString& frame, const QString& name) const {
    return button(form1->frame(frame), name);
  }
  // The runner's single wait window; the write and measurement tests check whether it is visible
  // and whether its bar runs.
  WaitWindow& waitWindow() const { return runner->waitWindow(); }

  // The text a box of the page shows.
  QString shown(const QString& control) const {
    // A missing control gives a null pointer here, both casts yield null, and the function falls
    // through to the marker text, so a wrong name fails the comparison instead of crashing.
    QWidget* w = widget(page(), control);
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    return QStringLiteral("<no box>");
  }

  // Sleep lengths in the order they were asked for, 10 ms excepted; cleared by each write case
  // before its click.
  std::vector<int> pauses;
};

// The caption whose buddy is `box`.
QString captionOf(QWidget* frame, QWidget* box) {
  // Scans every QLabel below `frame` and returns the first whose buddy is `box`; a box with no
  // captioning label gives an empty string, which matches no expected caption.
  for (QLabel* label : frame->findChildren<QLabel*>())
    if (label->buddy() == box) return label->text();
  return {};
}

TEST_F(AnalogUiTest, ThePageShowsEveryChannelWithItsCaptionsInItsPlace) {
  // Navigation and the event pass let the page lay out before positions and visibility are read.
  form1->navigate(kFrame);
  QCoreApplication::processEvents();
  for (int j = 0; j < kChannels; ++j) {
    for (const ChannelRow& row : channelRows(j)) {
      SCOPED_TRACE(row.control.toStdString());
      QWidget* box = widget(page(), row.control);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(captionOf(page(), box), row.caption);
    }
  }
  EXPECT_EQ(captionOf(page(), widget(page(), "Text37(0)")), "U1上限报警值");
  int notes = 0;
  // Counts labels whose text is exactly kRangeNote; 16 is two per channel for the eight channels
  // U1 to U8.
  for (QLabel* label : page()->findChildren<QLabel*>()) notes += label->text() == kRangeNote ? 1 : 0;
  EXPECT_EQ(notes, 16) << "after each alarm value of U1 to U8";
  EXPECT_EQ(captionOf(page(), widget(page(), "Text29(0)")), "上下限超限报警号码：");
  EXPECT_EQ(captionOf(page(), widget(page(), "Text29(7)")), "间隔");
  EXPECT_EQ(captionOf(page(), widget(page(), "Text29(8)")), "发送号码：");
  EXPECT_EQ(captionOf(page(), widget(page(), "Text29(6)")), "上下限持续常数：");

  // First start: the defaults.
  EXPECT_EQ(shown("Text22(0)"), "大庆1号油井");
  EXPECT_EQ(shown("Text35(0)"), "三河坝机房");
  EXPECT_EQ(shown("Text33(5)"), "5.000");
  EXPECT_EQ(shown("Text34(7)"), "V");
  EXPECT_EQ(shown("Text29(6)"), "2");
  // The mode box is editable, and the refusal test lets any text typed into it through.
  auto* mode = widget<QComboBox>(page(), "Combo9(7)");
  EXPECT_EQ(mode->currentText(), "报警+控制");
  EXPECT_TRUE(mode->isEditable());
  EXPECT_EQ(rtu::test::listOf(mode), (QStringList{"报警+控制", "只控制电器"}));

  // L1 .. L5 side by side; U5 under U1; the buttons at the bottom right.
  const auto place = [this](const char* control) { return widget(page(), control)->mapTo(page(), QPoint()); };
  // Each of Text22(1) to Text22(4) must lie strictly right of its left neighbour and on the same
  // row as Text22(0).
  for (int k = 1; k < 5; ++k) {
    EXPECT_GT(place(qPrintable(indexed("Text22", k))).x(), place(qPrintable(indexed("Text22", k - 1))).x());
    EXPECT_EQ(place(qPrintable(indexed("Text22", k))).y(), place("Text22(0)").y());
  }
  EXPECT_GT(place("Text30(0)").y(), place("Text2(1)").y());
  EXPECT_GT(place("Text30(4)").y(), place("Text2(6)").y());
  EXPECT_EQ(place("Text30(4)").x(), place("Text30(0)").x());
  EXPECT_GT(place("Text29(0)").y(), place("Text2(13)").y());
  // Command31 below Command16, Command16 right of Command85, Command85 right of Text29(6): the
  // buttons form a row to the right of the last box, with the measurement button under them.
  EXPECT_GT(place("Command31").y(), place("Command16").y());
  EXPECT_GT(place("Command16").x(), place("Command85").x());
  EXPECT_GT(place("Command85").x(), place("Text29(6)").x());

  const std::vector<std::pair<QString, QString>> buttons = {
      {"Command85", "读出本页设置"}, {"Command16", "写入本页设置"}, {"Command31", "A/D测量"},
      {"Command29", "<<上一页"},     {"Command30", "下一页>>"}};
  for (const auto& [name, caption] : buttons) EXPECT_EQ(button(page(), name)->text(), caption);

  // "下一页>>" does nothing.
  button(page(), "Command30")->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(page()->isVisible());
  EXPECT_TRUE(server.received().empty());
  EXPECT_TRUE(recorder->take().isEmpty());
}

// ---- The write ------------------------------------------------------------------

struct WriteCase {
  // Shown by SCOPED_TRACE so a failure names its case.
  const char* name;
  std::vector<FakeServer::Answer> answers;  // to the texts frame, then to the settings frame
  std::size_t frames;                       // datagrams that go out
  QString title;                            // of the one message; empty: none
  QString text;                             // its text; a refusal's: how it starts
  // Logins the server sees after the click; only the unanswered cases expect one.
  int logins;
  bool filled;  // the empty Text29(5) shows "0000000000" afterwards
  // False marks the link disconnected before the click; the case then reconnects before the next
  // one.
  bool connected;
  // Set as the unit ID before the click; the empty one must be refused before anything goes out.
  QString unitId;
  const char* badBox;  // a box given a text the page refuses, or null
  QString badText;
};

TEST_F(AnalogUiTest, TheWheelOverAModeBoxScrollsThePageAndChangesTheBoxOnlyWhileItHasTheFocus) {
  // At 480 pixels the channels no longer fit; the ASSERT on the bar's maximum below checks that
  // the page really scrolls.
  form1->resize(form1->width(), 480);  // the channels scroll
  form1->navigate(kFrame);
  const QString u1 = channelControls(kLChannels).mode;
  auto* box = widget<QComboBox>(page(), u1);
  QScrollArea* area = nullptr;
  // Walks up the parents until the first QScrollArea, stopping at the top-level widget where the
  // parent is null.
  for (QWidget* w = box->parentWidget(); w && !area; w = w->parentWidget()) area = qobject_cast<QScrollArea*>(w);
  ASSERT_NE(area, nullptr);
  QScrollBar* bar = area->verticalScrollBar();
  QCoreApplication::processEvents();
  ASSERT_GT(bar->maximum(), 0);
  // Setting the model first gives the box a known entry, and both the box and the model are
  // compared afterwards.
  ctx->main.setText(u1, kAlarmAndControlMode);

  // The pointer rests on the box, which has no focus: the page scrolls.
  area->ensureWidgetVisible(box);
  const int shownAt = bar->value();
  const int notch = shownAt < bar->maximum() ? -1 : 1;  // towards the end the page has room for
  // Precondition of this half: a focused combo box would take the wheel itself instead of passing
  // it to the page.
  ASSERT_FALSE(box->hasFocus());
  test::turnWheel(box, notch);
  EXPECT_EQ(box->currentText(), kAlarmAndControlMode);
  EXPECT_EQ(ctx->main.text(u1), kAlarmAndControlMode);
  EXPECT_FALSE(box->hasFocus()) << "the wheel gives no focus";
  EXPECT_NE(bar->value(), shownAt) << "the page scrolls";

  // Focused (a click, Tab), the wheel moves to the next entry.
  area->ensureWidgetVisible(box);
  // Keyboard focus only counts in the active window, so the window is activated and awaited before
  // setFocus.
  form1->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get(), test::kPatienceMs));
  box->setFocus(Qt::TabFocusReason);
  // With focus the wheel must change the entry but leave the scroll position where it was.
  const int focusedAt = bar->value();
  test::turnWheel(box, -1);
  EXPECT_EQ(box->currentText(), kControlOnlyMode);
  EXPECT_EQ(ctx->main.text(u1), kControlOnlyMode);
  EXPECT_EQ(bar->value(), focusedAt);
}

TEST_F(AnalogUiTest, TheWriteSendsTwoFramesAndSavesThePageOnEveryOutcome) {
  const QString returned = QStringLiteral("指令被退回");
  const QString writeFailed = QStringLiteral("写入设置失败！");
  // A frame left unanswered stops the write, so an unanswered texts frame means one datagram and
  // no settings frame; cases with no answers must be refused before anything is sent.
  const WriteCase cases[] = {
      {"both accepted", {FakeServer::accepted(), FakeServer::accepted()}, 2, "", "", 0, true, true, kUnit, nullptr, ""},
      {"texts returned", {FakeServer::returned(returned)}, 1, kReturnedTitle, returned, 0, false, true, kUnit, nullptr,
       ""},
      {"texts unanswered", {FakeServer::nothing()}, 1, writeFailed,
       linkFailureText(FailureKind::Write, HintLine::RtuGprs), 1, false, true, kUnit, nullptr, ""},
      {"settings returned", {FakeServer::accepted(), FakeServer::returned(returned)}, 2, kReturnedTitle, returned, 0,
       true, true, kUnit, nullptr, ""},
      {"settings unanswered", {FakeServer::accepted(), FakeServer::nothing()}, 2, writeFailed,
       linkFailureText(FailureKind::Write, HintLine::MainWindow), 1, true, true, kUnit, nullptr, ""},
      {"not connected", {}, 0, kNotConnectedTitle, kNotConnectedText, 0, false, false, kUnit, nullptr, ""},
      {"no unit ID", {}, 0, kSystemErrorTitle, kEmptyUnitIdText, 0, false, true, "", nullptr, ""},
      {"a box refused", {}, 0, kSystemErrorTitle, "“L1上限报警值”", 0, false, true, kUnit, "Text24(0)", ".5"},
  };
  // The case number goes into the typed texts, so the stored files show which case last wrote
  // them.
  int n = 0;
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    ++n;
    clearTraffic();
    pauses.clear();
    setUnitId(c.unitId);
    if (!c.connected) markDisconnected();
    FieldModel& m = ctx->main;
    // Text1(0) and Text2(0) are set non-empty here and must be empty after every outcome, refusals
    // included.
    m.setText("Text1(0)", "GPRS版 主机");
    m.setText("Text2(0)", "V1.0");
    m.setText("Text29(5)", "");
    m.setText("Text22(1)", QStringLiteral("第%1口井").arg(n));
    m.setText("Text1(13)", QStringLiteral("关泵%1").arg(n));
    // The refused case gets its bad text; every other case a valid decimal, e.g. "3.5" for the
    // third case.
    m.setText("Text24(0)", c.badBox ? c.badText : QStringLiteral("%1.5").arg(n));
    // The expected frames come from the same model before the click, with Text29(5) still empty.
    const Bytes texts = *buildAnalogTextsFrame(kUnit, m);
    const Bytes settings = *buildAnalogSettingsFrame(kUnit, m);
    // The wait window as the settings frame reaches the server.
    bool waitShownForSecond = false;
    int barForSecond = -1;
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      // `i` and the answer are captured by value because the handlers run during the click, after
      // this loop has moved on; only the second handler looks at the wait window.
      server.answerNext([&, i, answer = c.answers[i]](const Bytes& command) {
        if (i == 1) {
          waitShownForSecond = waitWindow().isVisible();
          // -2 stands for a running bar, so it can never pass as the expected value 0.
          barForSecond = waitWindow().barRunning() ? -2 : waitWindow().barValue();
        }
        return answer(command);
      });
    }

    QAbstractButton* write = button(page(), kWriteButton);
    write->click();

    // The frames are read right after the click returns, so they must have gone out by then; only
    // logins are waited for.
    const std::vector<Bytes> sent = commands();
    ASSERT_EQ(sent.size(), c.frames);
    if (c.frames >= 1) {
      EXPECT_EQ(hexText(sent[0]), hexText(texts));
    }
    if (c.frames == 2) {
      EXPECT_EQ(hexText(sent[1]), hexText(settings));
      EXPECT_TRUE(waitShownForSecond) << "the wait window stays shown";
      EXPECT_EQ(barForSecond, 0) << "its bar still at 0, not running";
    }
    // Waits up to kPatienceMs for the expected logins, then checks the exact count, so an extra
    // login also fails.
    if (c.logins > 0) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return logins() >= c.logins; }, test::kPatienceMs));
    }
    EXPECT_EQ(logins(), c.logins);
    // A write that ends with no message pauses exactly once, for kPauseBeforeBarMs, and then runs
    // the bar; any message means no pause and a hidden wait window.
    if (c.title.isEmpty()) {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(pauses, std::vector<int>{kPauseBeforeBarMs});
      EXPECT_TRUE(waitWindow().barRunning()) << "the bar runs after the pause";
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].title, c.title);
      EXPECT_TRUE(messages[0].text.startsWith(c.text)) << messages[0].text.toStdString();
      // A refusal's text goes on after the box's name, so only its start is compared.
      if (!c.badBox) {
        EXPECT_EQ(messages[0].text, c.text);
      }
      EXPECT_TRUE(pauses.empty());
      EXPECT_FALSE(waitWindow().isVisible());
    }
    EXPECT_EQ(m.text("Text29(5)"), c.filled ? "0000000000" : "");
    EXPECT_TRUE(m.text("Text1(0)").isEmpty());
    EXPECT_TRUE(m.text("Text2(0)").isEmpty());
    EXPECT_TRUE(write->isEnabled());
    // RememberUnitId, then the 127 fields in their order, as they stand.
    EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"} + test::lowerNames(analogPageFields()));
    EXPECT_EQ(stored("text29(5).cck"), c.filled ? "0000000000" : "");
    EXPECT_EQ(stored("text22(1).cck"), QStringLiteral("第%1口井").arg(n));
    EXPECT_EQ(stored("Text24(0).cck"), m.text("Text24(0)"));
    EXPECT_EQ(stored("Combo1.cck"), c.unitId);
    // Restores the link so the next case starts connected; the wait window is closed for the same
    // reason.
    if (!c.connected) {
      ASSERT_TRUE(reconnect());
    }
    waitWindow().closeWindow();
  }
}

// A value typed as a read shows it goes out as the bytes it was read from: a
// QQ number with "CC" for "QQ:", the digits A to E, a lone sign or several
// points in a decimal box, a unit symbol of one-byte characters. What a read
// cannot show is refused, naming the box.
TEST_F(AnalogUiTest, AValueTypedAsAReadShowsItGoesOutAsTheBytesItWasReadFrom) {
  struct Case {
    const char* box;
    const char* typed;
    int at;             // where its bytes stand in the settings frame, after the ID bytes
    const char* bytes;  // nullptr: refused with `refusal`
    const char* refusal;
  };
  // Refusal prefixes; each names the box whose text is typed in its cases.
  const char* const number = "“上下限超限报警号码”的第3个号码只能由数字0-9组成";
  const char* const symbol = "“U1显示的单位符号”的前三个字符只能用单字节字符";
  const char* const decimal = "“U1上限报警值”只能填写数字和小数点";
  const Case cases[] = {
      {"Text29(2)", "CC12345", 26, "CC 12 34 5F FF FF FF FF", nullptr},
      {"Text29(2)", "QQ:12345", 26, "CC 12 34 5F FF FF FF FF", nullptr},
      {"Text29(2)", "CC", 26, "CC FF FF FF FF FF FF FF", nullptr},
      {"Text29(2)", "CC1234567890123", 26, "CC 12 34 56 78 90 12 3F", nullptr},
      {"Text29(2)", "CC12345678901234", 26, "CC 12 34 56 78 90 12 34", nullptr},
      {"Text29(2)", "1234567890ABCDE", 26, "12 34 56 78 90 AB CD EF", nullptr},
      {"Text29(2)", "CC123456789012345", 26, nullptr, number},  // seventeen digits
      {"Text29(2)", "QQ:12345678901234", 26, nullptr, number},  // fourteen digits after the prefix
      {"Text29(2)", "CC12a", 26, nullptr, number},              // would come back as "CC12A"
      {"Text34(0)", "°C", 178, "B0 43 FF", nullptr},
      {"Text34(0)", "µA", 178, "B5 41 FF", nullptr},
      {"Text34(0)", "℃", 178, nullptr, symbol},  // would come back as the control character 3
      {"Text34(0)", "米", 178, nullptr, symbol},
      {"Text37(0)", "1.2.3", 104, "1E 2E 3F", nullptr},
      {"Text37(0)", "+", 104, "BF FF FF", nullptr},
      {"Text37(0)", "-.5", 104, "DE 5F FF", nullptr},
      {"Text37(0)", ".5", 104, nullptr, decimal},  // would come back as "145"
      {"Text37(0)", "1234567", 104, nullptr, decimal},
  };
  // The page is shown first so typeInto reaches real, visible line edits.
  form1->navigate(kFrame);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    clearTraffic();
    const QString box = QString::fromLatin1(c.box);
    ASSERT_TRUE(test::typeInto(widget<QLineEdit>(page(), box), QString::fromUtf8(c.typed)));
    // Confirms that the typing reached the model the write reads from.
    ASSERT_EQ(ctx->main.text(box), QString::fromUtf8(c.typed));
    // Answers are queued only for texts that must go out; a refused text must send nothing, so
    // nothing is queued.
    if (c.bytes) {
      server.answerNext(FakeServer::accepted());
      server.answerNext(FakeServer::accepted());
    }
    button(page(), kWriteButton)->click();

    if (c.bytes) {
      EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
      ASSERT_EQ(commands().size(), 2u);
      const Bytes& settings = commands()[1];
      // `at` counts from after the first six bytes of the settings frame.
      const auto field = settings.begin() + 6 + c.at;
      // Each byte takes three characters of hex text but the last takes two, so the count is
      // (length + 1) / 3: "B0 43 FF" has 8 characters, giving 3 bytes.
      const std::ptrdiff_t size = (std::string(c.bytes).size() + 1) / 3;
      EXPECT_EQ(hexText(Bytes(field, field + size)), c.bytes);
    } else {
      EXPECT_TRUE(commands().empty());
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_TRUE(messages[0].text.startsWith(QString::fromUtf8(c.refusal))) << messages[0].text.toStdString();
    }
    waitWindow().closeWindow();
    // Clearing the box keeps one case's text out of the next case's frames.
    ctx->main.setText(box, QString());
  }
}

TEST_F(AnalogUiTest, BothFramesCarryTheUnitIdAndTheValuesOfTheClick) {
  FieldModel& m = ctx->main;
  m.setText("Text24(0)", "12.5");
  const Bytes texts = *buildAnalogTextsFrame(kUnit, m);
  const Bytes settings = *buildAnalogSettingsFrame(kUnit, m);
  // Runs while the texts frame waits for its answer; the ID and Text24(0) it sets must not reach
  // the settings frame, which still has to match the bytes built from the values at the click.
  server.answerNext([this](const Bytes& command) {
    // The user edits while the texts frame waits.
    setUnitId("987654321");
    ctx->main.setText("Text24(0)", "77");
    return FakeServer::accepted()(command);
  });
  server.answerNext(FakeServer::accepted());
  button(page(), kWriteButton)->click();

  ASSERT_EQ(commands().size(), 2u);
  EXPECT_EQ(hexText(commands()[0]), hexText(texts));
  EXPECT_EQ(hexText(commands()[1]), hexText(settings)) << "the first unit ID and the value checked at the click";
  EXPECT_TRUE(messages.empty());
  // The tail takes the boxes as they stand at its end.
  EXPECT_EQ(stored("Combo1.cck"), "987654321");
  // A write adds its ID to the unit-ID list, which the measurement tests below check does not
  // happen for them.
  EXPECT_TRUE(ctx->unitIds.entries().contains("987654321"));
  EXPECT_EQ(stored("Text24(0).cck"), "77");
}

TEST_F(AnalogUiTest, TheReadFillsThePageFromBothRepliesAndStoresNothing) {
  FieldModel unit;
  // The unit's state: every default with some fields changed; its replies are built from the
  // frames a write of it would send.
  for (const FieldSpec& field : analogPageFields()) unit.setValue(field.control, field.defaultValue);
  unit.setText("Text1(1)", "开1号泵");
  unit.setText("Text2(13)", "关U8");
  unit.setText("Text22(4)", "五号井");
  unit.setText("Text37(7)", "-12.5");
  unit.setText("Combo7(2)", "只控制电器");
  unit.setText("Text34(3)", "mA");
  unit.setText("Text29(0)", "13912345678");
  unit.setText("Text29(7)", "600");
  unit.setText("Text29(6)", "30");
  unit.setText("Text31(0)", "4.99");
  // Drops the first 6 + from bytes of a built frame and puts a four-byte head, ending in the reply
  // kind, before what remains.
  const auto reply = [](const Bytes& frame, std::uint8_t kind, int from) {
    Bytes d = {0x72, 0x12, 0x3F, kind};
    d.insert(d.end(), frame.begin() + 6 + from, frame.end());
    return d;
  };
  // One answer of two datagrams to the single read request: the texts reply, then the settings
  // reply.
  server.answerNext(FakeServer::datagrams({reply(*buildAnalogTextsFrame(kUnit, unit), kAnalogTextsReplyKind, 9),
                                           reply(*buildAnalogSettingsFrame(kUnit, unit), kAnalogSettingsReplyKind, 10)}));
  QAbstractButton* read = button(page(), kReadButton);
  read->click();

  EXPECT_EQ(commandsHex(), QStringList{"75 12 34 56 78 9F 43 4F 4D 53 4D 53 52 44 90"});
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(read->isEnabled());
  for (const FieldSpec& field : analogPageFields()) {
    // The empty Text29(5) reads back as ten zeros, as it shows after a successful write; every
    // other box shows the unit's value.
    const QString expected = field.control == "Text29(5)" ? QStringLiteral("0000000000") : unit.text(field.control);
    EXPECT_EQ(shown(field.control), expected) << field.control.toStdString();
  }
  // Values read are stored only by the next write.
  EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"});
  EXPECT_EQ(stored("text22(4).cck"), "");
  EXPECT_EQ(stored("Text29(7).cck"), "");
}

// ---- The measurement requests ------------------------------------------------------

struct MeasureCase {
  const char* frame;
  const char* button;
  // The window's left offset from form1 in twips; its top offset is 1000 twips in every case.
  double left;
  // Whether the click unloads the relay-command windows, the open one and the hidden one alike.
  bool closesRelayWindows;
  bool connected = true;
  bool withUnitId = true;
};

TEST_F(AnalogUiTest, EachMeasurementButtonShowsTheWindowAtItsPlaceAndSendsMeasure) {
  const MeasureCase cases[] = {
      {"Frame1", "Command108", 3735, false},
      {"Frame2", "Command107", 3735, true},
      {"Frame18", "Command109", 8400, false},
      {"Frame6", "Command31", 3735, false},
      {"Frame2", "Command107", 3735, true, false},  // refused: not connected
      {"Frame6", "Command31", 3735, false, true, false},  // refused: no unit ID
  };
  // Gives each case its own ID, e.g. "55503" for the third case, so the ID stored and the one sent
  // can be told apart from the last case's.
  int n = 0;
  for (const MeasureCase& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.connected ? "" : " not connected") + (c.withUnitId ? "" : " no unit ID"));
    ++n;
    clearTraffic();
    const QString id = c.withUnitId ? QStringLiteral("5550%1").arg(n) : QString();
    setUnitId(id);
    if (!c.connected) markDisconnected();
    // One relay-command window shown and one only loaded, to check that both are kept or both
    // unloaded.
    ctx->groups.open(GroupFamily::RelayCommands, 3);
    ctx->groups.model(GroupFamily::RelayCommands, 6);  // loaded hidden
    // A measurement window already open with an old report: the click must bring this same window
    // forward and replace its text.
    MeasurementWindow* before = ctx->groups.openMeasurementWindow(200, 200);
    before->model().setText("Text1", "测量参数返回：\r\n1.5");
    waitWindow().closeWindow();
    // Drops the files written while the windows were set up, so only the click's files are
    // compared below.
    recorder->take();  // the relay-command windows' first load writes their files

    QAbstractButton* b = pageButton(c.frame, c.button);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), "A/D测量");
    b->click();

    MeasurementWindow* form2 = ctx->groups.measurementWindow();
    ASSERT_EQ(form2, before) << "the open window comes forward";
    EXPECT_TRUE(form2->isVisible());
    // Placed at form1's position plus `left` and 1000 twips, each converted to pixels for form1.
    EXPECT_EQ(form2->pos(), form1->pos() + QPoint(twipsToPixelsX(c.left, form1.get()), twipsToPixelsY(1000, form1.get())));
    EXPECT_EQ(form2->textBox()->toPlainText(), "已发送：“测量”。");
    EXPECT_EQ(ctx->groups.isLoaded(GroupFamily::RelayCommands, 3), !c.closesRelayWindows);
    EXPECT_EQ(ctx->groups.isLoaded(GroupFamily::RelayCommands, 6), !c.closesRelayWindows);
    if (c.connected && c.withUnitId) {
      ASSERT_TRUE(server.waitForDatagrams(1));
      EXPECT_EQ(commandsHex(), QStringList{QString::fromStdString(hexText(*buildMeasureRequest(id)))});
      EXPECT_TRUE(messages.empty());
      EXPECT_TRUE(waitWindow().barRunning()) << "the bar runs at once";
    } else {
      EXPECT_TRUE(commands().empty());
      ASSERT_EQ(messages.size(), 1u);
      // With no ID the empty-ID text is shown; the not-connected case has an ID, so it gets the
      // not-connected text.
      EXPECT_EQ(messages[0].text, c.connected ? kEmptyUnitIdText : kNotConnectedText);
      EXPECT_FALSE(waitWindow().isVisible());
    }
    EXPECT_TRUE(b->isEnabled());
    // The first step of RememberUnitId only.
    EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"});
    EXPECT_EQ(stored("Combo1.cck"), id);
    if (c.withUnitId) {
      EXPECT_FALSE(ctx->unitIds.entries().contains(id));
    }
    if (!c.connected) {
      ASSERT_TRUE(reconnect());
    }
    // Unloads the relay-command windows so the next case opens them afresh.
    ctx->groups.closeRelayCommandWindows();
  }
  EXPECT_EQ(hexText(*buildMeasureRequest(kUnit)), "45 12 34 56 78 9F 6D 4B 91 CF 10");
}

TEST_F(AnalogUiTest, RemeasureReplacesTheReportWhereTheUserPutTheWindow) {
  button(page(), kMeasureButton)->click();
  MeasurementWindow* form2 = ctx->groups.measurementWindow();
  ASSERT_NE(form2, nullptr);
  const QPoint moved = form2->pos() + QPoint(40, 30);
  form2->move(moved);
  // Sent by the server to the tool unasked; the window then shows a report, which the remeasure
  // must replace.
  server.sendToTool(Bytes{0x53, 0x12, 0x34, 0x5F, '2', '.', '5', 0x0A, 0x00});  // a measurement report
  ASSERT_TRUE(QTest::qWaitFor([&] { return form2->textBox()->toPlainText().startsWith("测量参数返回："); }, test::kPatienceMs));
  clearTraffic();
  // Drops the files written so far, so the remeasure's own files can be compared.
  recorder->take();
  setUnitId("13912345678");

  form2->remeasureButton()->click();
  ASSERT_TRUE(server.waitForDatagrams(1));

  EXPECT_EQ(form2->textBox()->toPlainText(), "已发送：“测量”。");
  // The remeasure keeps the position the user moved the window to, rather than placing it again.
  EXPECT_EQ(form2->pos(), moved);
  EXPECT_EQ(commandsHex(), QStringList{QString::fromStdString(hexText(*buildMeasureRequest("13912345678")))});
  EXPECT_TRUE(form2->remeasureButton()->isEnabled());
  EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"});
  EXPECT_FALSE(ctx->unitIds.entries().contains("13912345678"));
}

TEST_F(AnalogUiTest, AMeasurementClickedWhileAWriteWaitsIsRefusedAndDoesNothingElse) {
  ctx->groups.open(GroupFamily::RelayCommands, 4);
  bool windowKept = false;
  bool noForm2 = false;
  // The measurement click happens while the texts frame waits; the state is recorded at that
  // moment, before the answer lets the write go on.
  server.answerNext([&](const Bytes& command) {
    pageButton("Frame2", "Command107")->click();
    windowKept = ctx->groups.window(GroupFamily::RelayCommands, 4) != nullptr;
    noForm2 = ctx->groups.measurementWindow() == nullptr;
    return FakeServer::accepted()(command);
  });
  server.answerNext(FakeServer::accepted());
  button(page(), kWriteButton)->click();
  EXPECT_TRUE(windowKept) << "the relay-command window stays open";
  EXPECT_TRUE(noForm2) << "the measurement window is not shown";
  // The refused measurement must add no datagram, and the write still sends both its frames.
  EXPECT_EQ(commands().size(), 2u) << "the write's two frames only";
  EXPECT_EQ(messages, (std::vector<test::CapturedMessage>{
                          {QString::fromUtf8(kOperationRefusedTitle), QString::fromUtf8(kOperationRefusedText)}}));
  EXPECT_TRUE(pageButton("Frame2", "Command107")->isEnabled());
}

}  // namespace
}  // namespace rtu::analog
