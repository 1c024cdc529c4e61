/*
 * Checks the relay test-send helpers against fixed expected values. It covers the bytes
 * buildRelayTestFrame makes for sample unit IDs and texts, the cut of the text to sixteen units,
 * and the refusal of a bad unit ID. It also covers the status text shown after a send and the
 * button tables of the main page (group 1) and of the windows (groups 2..8). Last comes
 * relayTestOperation, which turns a group, a button index and a field model into the sent text,
 * the status lines to write, the bookkeeping form and a frame builder. fillDefaults gives the
 * models their first-start values.
 */
#include "pages/relay_commands/relay_operations.h"
#include "pages/relay_commands/relay_test_send.h"
#include "relay_test_support.h"

#include <gtest/gtest.h>

using namespace rtu;
using namespace rtu::relay;
using namespace rtu::relay::testing;

namespace {

// The table covers nine-, five- and four-digit unit IDs, an ID with leading zeros, Chinese and
// Latin texts, and empty texts, which still produce a frame.
TEST(RelayTestFrame, Examples) {
  struct Case {
    const char* unitId;
    QString text;
    const char* bytes;
  };
  const Case cases[] = {
      {"123456789", QStringLiteral("打开第9路"), "45 12 34 56 78 9F 62 53 5F 00 7B 2C 00 39 8D EF 68"},
      {"123456789", QString(), "45 12 34 56 78 9F F8"},
      {"12345", QStringLiteral("abc"), "43 12 34 5F 00 61 00 62 00 63 0E"},
      {"12345", QString(), "43 12 34 5F E8"},
      {"00012", QStringLiteral("abc"), "41 12 00 61 00 62 00 63 79"},
      {"12345", QStringLiteral("打开第41路"), "43 12 34 5F 62 53 5F 00 7B 2C 00 34 00 31 8D EF 84"},
      {"1234", QStringLiteral("AB"), "42 12 34 00 41 00 42 0B"},
  };
  for (const Case& c : cases) {
    // value() throws std::bad_optional_access when no frame is built, so a refused case fails
    // instead of comparing; streaming c.bytes names the failing case.
    EXPECT_EQ(buildRelayTestFrame(QString::fromLatin1(c.unitId), c.text).value(), hex(c.bytes)) << c.bytes;
  }
}

TEST(RelayTestFrame, SixteenUnitsAtMost) {
  const QString sixteen = QStringLiteral("ABCDEFGHIJKLMNOP");
  // Sixteen characters at two bytes each give the 32; the 3 + 2 match the five bytes the
  // empty-text case for this ID gives in Examples.
  EXPECT_EQ(buildRelayTestFrame(QStringLiteral("12345"), sixteen).value().size(), 3u + 32 + 2);
  // A seventeenth character is dropped, so the frame equals the sixteen-character one.
  EXPECT_EQ(buildRelayTestFrame(QStringLiteral("12345"), sixteen + QStringLiteral("Q")).value(),
            buildRelayTestFrame(QStringLiteral("12345"), sixteen).value());
  // 500 characters give the same 37 bytes, so the cut holds for any length.
  EXPECT_EQ(buildRelayTestFrame(QStringLiteral("12345"), QString(500, QLatin1Char('x'))).value().size(), 37u);
  // An ID with a space yields no frame, and the empty optional converts to false.
  EXPECT_FALSE(buildRelayTestFrame(QStringLiteral("12 45"), sixteen));
}

// An empty text still gets the quotes and the trailing dots, and a long text is not cut, unlike
// the frame's sixteen-unit limit.
TEST(RelayTestStatus, StatusText) {
  EXPECT_EQ(relayTestStatusText(QStringLiteral("打开第1路")), QStringLiteral("已发送“打开第1路” ...... "));
  EXPECT_EQ(relayTestStatusText(QString()), QStringLiteral("已发送“” ...... "));
  const QString longText(40, QLatin1Char('x'));
  EXPECT_TRUE(relayTestStatusText(longText).contains(longText));  // shown uncut
}

// Group 1 gives 18 buttons: 16 per-relay ones in on/off pairs bound to Text5(0)..Text20(0), then
// all-on and all-off, bound to the unindexed Text3 and Text4.
TEST(RelayTestButtons, MainPage) {
  const std::vector<RelayTestButton> buttons = relayTestButtons(1);
  ASSERT_EQ(buttons.size(), 18u);
  const char* expected[18][3] = {
      {"Command88", "1开", "Text5(0)"},   {"Command89", "1关", "Text6(0)"},   {"Command90", "2开", "Text7(0)"},
      {"Command91", "2关", "Text8(0)"},   {"Command92", "3开", "Text9(0)"},   {"Command93", "3关", "Text10(0)"},
      {"Command94", "4开", "Text11(0)"},  {"Command95", "4关", "Text12(0)"},  {"Command96", "5开", "Text13(0)"},
      {"Command97", "5关", "Text14(0)"},  {"Command98", "6开", "Text15(0)"},  {"Command99", "6关", "Text16(0)"},
      {"Command100", "7开", "Text17(0)"}, {"Command101", "7关", "Text18(0)"}, {"Command102", "8开", "Text19(0)"},
      {"Command103", "8关", "Text20(0)"}, {"Command104", "全开", "Text3"},    {"Command105", "全关", "Text4"},
  };
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(buttons[i].button, QString::fromUtf8(expected[i][0]));
    EXPECT_EQ(buttons[i].caption, QString::fromUtf8(expected[i][1]));
    EXPECT_EQ(buttons[i].textControl, QString::fromUtf8(expected[i][2]));
  }
}

// Button j of a window is Command(4+j). Its relay is first + j/2, even j meaning on and odd j off,
// and its box is Text1(j). Group 2 starts at 8·2−7 = 9 and group 8 at 57, so the last caption is
// 64关.
TEST(RelayTestButtons, Windows) {
  for (int group = 2; group <= 8; ++group) {
    const std::vector<RelayTestButton> buttons = relayTestButtons(group);
    ASSERT_EQ(buttons.size(), 16u);
    const int first = 8 * group - 7;
    for (int j = 0; j < 16; ++j) {
      EXPECT_EQ(buttons[j].button, QStringLiteral("Command%1").arg(4 + j));
      EXPECT_EQ(buttons[j].caption, QString::number(first + j / 2) + (j % 2 ? QStringLiteral("关") : QStringLiteral("开")));
      EXPECT_EQ(buttons[j].textControl, QStringLiteral("Text1(%1)").arg(j));
    }
  }
  EXPECT_EQ(relayTestButtons(8).back().caption, QStringLiteral("64关"));
  // Groups outside 1..8 give no buttons.
  EXPECT_TRUE(relayTestButtons(0).empty());
  EXPECT_TRUE(relayTestButtons(9).empty());
}

// relayTestOperation reads the clicked button's box from the model at the time of the call.
TEST(RelayTestOperation, SendsTheClickedBoxOfItsOwnModel) {
  FieldModel model;
  fillDefaults(8, model);
  model.setText(QStringLiteral("Text1(15)"), QStringLiteral("关闭大门"));
  const RelayTestOperation op = relayTestOperation(8, 15, model).value();
  EXPECT_EQ(op.text, QStringLiteral("关闭大门"));
  EXPECT_EQ(op.statusText, QStringLiteral("已发送“关闭大门” ...... "));
  // A window's send writes two status lines: its own Label3 first, then the main window's
  // Label1(79).
  ASSERT_EQ(op.statusLines.size(), 2u);
  EXPECT_FALSE(op.statusLines[0].mainWindow);
  EXPECT_EQ(op.statusLines[0].label, QStringLiteral("Label3"));
  EXPECT_TRUE(op.statusLines[1].mainWindow);
  EXPECT_EQ(op.statusLines[1].label, QStringLiteral("Label1(79)"));
  EXPECT_EQ(op.bookkeeping, RememberForm::Full);
  model.setText(QStringLiteral("Text1(15)"), QStringLiteral("x"));  // the text of the click is sent
  // op.text already holds the text taken at the call, so the later edit to "x" leaves the frame
  // unchanged.
  EXPECT_EQ(op.frame(QStringLiteral("12345")).value(), buildRelayTestFrame(QStringLiteral("12345"), QStringLiteral("关闭大门")).value());
  // Index 16 is past a window's 16 buttons (0..15), so no operation is made.
  EXPECT_FALSE(relayTestOperation(8, 16, model));

  FieldModel main;
  fillDefaults(1, main);
  // On the main page index 16 is the all-on button bound to Text3, whose default is 全部打开; only the
  // main status line is written.
  const RelayTestOperation all = relayTestOperation(1, 16, main).value();
  EXPECT_EQ(all.text, QStringLiteral("全部打开"));
  ASSERT_EQ(all.statusLines.size(), 1u);
  EXPECT_TRUE(all.statusLines[0].mainWindow);
  EXPECT_EQ(all.statusLines[0].label, QStringLiteral("Label1(79)"));
  // The first button of every group uses the full unit-ID bookkeeping.
  for (int group = 1; group <= 8; ++group) {
    EXPECT_EQ(relayTestOperation(group, 0, main)->bookkeeping, RememberForm::Full) << group;
  }
}

}  // namespace
