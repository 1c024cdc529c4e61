// The timer frame of the main page and of the windows, the refusals before
// sending, and the clock setting's frame.

#include "pages/timers/timer_frame.h"
#include "pages/timers/timer_pages.h"
#include "protocol/hex.h"

#include <gtest/gtest.h>

#include <numeric>

namespace rtu::timers {
namespace {

using test::hex;
using test::hexText;
using test::repeat;
using test::operator+;

// Copies `count` bytes starting at `from`; callers keep `from + count` within the frame, since the
// iterators are not checked.
Bytes slice(const Bytes& bytes, int from, int count) { return Bytes(bytes.begin() + from, bytes.begin() + from + count); }

std::uint8_t sumBefore(const Bytes& frame) {
  // Adds every byte but the last in an unsigned int, and the cast keeps the low eight bits, which
  // is the sum modulo 256 that the tests compare with each frame's final byte.
  return static_cast<std::uint8_t>(std::accumulate(frame.begin(), frame.end() - 1, 0u));
}

// A frame that must be built; its bytes.
Bytes built(const BuiltFrame& frame) {
  EXPECT_TRUE(frame.ok()) << frame.errorText().toStdString();
  // A refused frame records its error text as a failure and gives an empty vector, so the test
  // goes on to its other checks.
  return frame.ok() ? frame.bytes() : Bytes();
}

// Unit 13912345678: six ID bytes, so body offset x stands at byte 7 + x.
const QString kUnit = QStringLiteral("13912345678");
constexpr int kBody = 7;

RelayTimerPage mainPage() {
  RelayTimerPage page;
  page.group = 1;
  return page;
}

TEST(TimerFrame, AnEmptyMainPageToAnElevenDigitUnit) {
  const Bytes frame = built(buildRelayTimerFrame(kUnit, mainPage()));
  // 851 = 7 header bytes + 9 prefix bytes + 16 report-number bytes + 17 slots × 48 + the two bytes
  // 0D 0C + one checksum byte, so the trailer starts at body offset 9 + 16 + 816 = 841.
  ASSERT_EQ(frame.size(), 851u);
  // The unit ID is packed two digits a byte, and an odd count ends in an F nibble (…67 8F). The
  // first byte's low nibble matches the ID byte count in every frame shown here: 76 for six, 74
  // for four and 72 for two.
  EXPECT_EQ(hexText(slice(frame, 0, 16)), "76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 47 34 31");  // COMSMSG41
  // An empty page sends FF in every report-number and slot byte.
  EXPECT_EQ(slice(frame, kBody + 9, 16 + 48 * 17), repeat(0xFF, 16 + 48 * 17));
  EXPECT_EQ(hexText(slice(frame, kBody + 841, 2)), "0D 0C");
  EXPECT_EQ(frame[850], sumBefore(frame));
}

TEST(TimerFrame, EveryBoxOfTheMainPageHasItsOwnSlot) {
  // Box k holds one time with k in its minute; each lands at its fixed offset.
  FieldModel model;
  // Box k gets hour 1 and minute k + 10, so each slot is told apart by its minute byte.
  for (int k = 0; k < kListsPerGroup; ++k) model.setText(timeListControl(1, k), QStringLiteral("1:%1").arg(k + 10));
  model.setText(kMeasuringTimesControl, QStringLiteral("D23:59"));
  model.setText(kReportNumberControl, kUnit);
  const Bytes frame = built(buildRelayTimerFrame(kUnit, relayTimerPageFromModel(1, model)));
  // The report number fills body offsets 9 to 24, and the bytes after its digits are FF.
  EXPECT_EQ(hexText(slice(frame, kBody + 9, 16)), "81 13 91 23 45 67 8F FF FF FF FF FF FF FF FF FF");
  // The measuring-times slot is the first of the 17 slots, at body offset 25. A leading D turns
  // the entry's marker from 01 into FE.
  EXPECT_EQ(hexText(slice(frame, kBody + 25, 4)), "FE 23 59 FF");
  // Index 14 is Text19(2), not Text19(1), because Text19(1) is the report-number box.
  const char* const boxes[] = {"Text5(1)",  "Text6(1)",  "Text7(1)",  "Text8(1)",  "Text9(1)",  "Text10(1)",
                               "Text11(1)", "Text12(1)", "Text13(1)", "Text14(1)", "Text15(1)", "Text16(1)",
                               "Text17(1)", "Text18(1)", "Text19(2)", "Text20(1)"};
  for (int k = 0; k < kListsPerGroup; ++k) {
    SCOPED_TRACE(boxes[k]);
    EXPECT_EQ(timeListControl(1, k), QLatin1String(boxes[k]));
    // The list slots follow the measuring-times slot: 73 = 25 + 48. Box 15 starts at 793 and ends
    // just before the trailer at 841.
    const int at = kBody + 73 + 48 * k;
    // The minute k + 10 in BCD: k = 12 gives 0x10 + 16 + 2 = 0x22.
    EXPECT_EQ(slice(frame, at, 48), hex("01 01") + Bytes{static_cast<std::uint8_t>(0x10 + k / 10 * 16 + k % 10)} +
                                        repeat(0xFF, 45));
  }
}

TEST(TimerFrame, TimeListsAsTheNoteAllowsThemAndTheirCuts) {
  struct Case {
    const char* text;
    const char* slotStart;  // the rest of the 48 bytes stay FF
  };
  // Full-width colon and comma are accepted. A D marks only the first entry with FE, and later
  // entries get 01. A one-digit hour is padded, as 8:30 gives 08 30. A malformed entry in these
  // cases ends the list without refusing the frame.
  const Case cases[] = {
      {"D8：00，9：00", "FE 08 00 01 09 00"},
      {"D08:00,09:00,", "FE 08 00 01 09 00"},  // as a read prints it
      {"8:30", "01 08 30"},
      {"d22:05", "FE 22 05"},
      {"25:99", "01 25 99"},                      // no range test
      {"1a:B0", "01 1A B0"},                      // hexadecimal letters as nibbles
      {"12h30", "01 12 30"},                      // any character after a two-digit hour
      {"8:00,D08:30:00,9:00", "01 08 00"},        // the second entry is too long: the list ends
      {"D8:00,9", "FE 08 00"},                    // a remainder of one character is ignored
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RelayTimerPage page = mainPage();
    page.lists[0] = QString::fromUtf8(c.text);
    const Bytes frame = built(buildRelayTimerFrame(kUnit, page));
    const Bytes start = hex(c.slotStart);
    // The slot is the expected prefix padded with FF to 48 bytes, and an empty text gives 48 FF
    // bytes.
    EXPECT_EQ(slice(frame, kBody + 73, 48), start + repeat(0xFF, 48 - static_cast<int>(start.size())));
    EXPECT_EQ(slice(frame, kBody + 121, 48), repeat(0xFF, 48)) << "the next slot";
  }

  // Seventeen well-formed entries: the first sixteen fill the slot.
  QStringList times;
  for (int h = 1; h <= 17; ++h) times << QStringLiteral("%1:00").arg(h);
  RelayTimerPage page = mainPage();
  // Entries are joined with the full-width comma.
  page.lists[15] = times.join(QStringLiteral("，"));
  const Bytes frame = built(buildRelayTimerFrame(kUnit, page));
  Bytes sixteen;
  // Each entry takes three bytes (01, the BCD hour, 00), so sixteen entries take exactly 48 bytes;
  // hour 12 gives 0x12.
  for (int h = 1; h <= 16; ++h) sixteen = sixteen + Bytes{0x01, static_cast<std::uint8_t>(h / 10 * 16 + h % 10), 0x00};
  EXPECT_EQ(slice(frame, kBody + 793, 48), sixteen);
  // The trailer is still at 841, so the seventeenth entry is dropped and does not spill past the
  // slot.
  EXPECT_EQ(hexText(slice(frame, kBody + 841, 2)), "0D 0C");
}

TEST(TimerFrame, AWindowSendsItsGroupsSixteenLists) {
  RelayTimerPage page;
  page.group = 2;
  const Bytes empty = built(buildRelayTimerFrame(QStringLiteral("1234567"), page));
  // A window has no report number and no measuring-times slot: 4 ID bytes + 9 prefix bytes + 16 ×
  // 48 + 0D 0C + checksum.
  ASSERT_EQ(empty.size(), 785u);  // 1 + 4 ID bytes + 780
  EXPECT_EQ(hexText(slice(empty, 0, 14)), "74 12 34 56 7F 43 4F 4D 53 4D 53 47 34 32");  // COMSMSG42
  EXPECT_EQ(slice(empty, 14, 768), repeat(0xFF, 768));
  EXPECT_EQ(hexText(slice(empty, 782, 2)), "0D 0C");
  EXPECT_EQ(empty.back(), sumBefore(empty));

  // The on-times of relay 9 in Text1(0), the off-times of relay 16 in Text1(15).
  page.lists[0] = QStringLiteral("D8：00，9：00");
  page.lists[15] = QStringLiteral("23:45");
  const Bytes frame = built(buildRelayTimerFrame(QStringLiteral("1234567"), page));
  // The window's lists start right after the prefix at offset 14, list k at 14 + 48k.
  EXPECT_EQ(slice(frame, 14, 48), hex("FE 08 00 01 09 00") + repeat(0xFF, 42));
  EXPECT_EQ(slice(frame, 14 + 48 * 15, 48), hex("01 23 45") + repeat(0xFF, 45));

  page.group = 8;
  // The prefix's last byte is the group digit, here 38 for group 8.
  EXPECT_EQ(hexText(slice(built(buildRelayTimerFrame(QStringLiteral("1234567"), page)), 5, 9)),
            "43 4F 4D 53 4D 53 47 34 38");
}

TEST(TimerFrame, ABoxThatCannotBePackedRefusesTheWholeFrameAndNamesTheBox) {
  struct Case {
    int group;
    QString control;
    const char* text;
    const char* named;
  };
  // In these cases the relay in the message is (group − 1) × 8 + k / 2 + 1 for list k, even k
  // being on-times and odd k off-times. For example, group 5, Text1(3) gives 4 × 8 + 1 + 1 = 34,
  // and Text12(1), list 7, gives relay 4. An empty entry, a leading space, a one-digit minute or a
  // letter outside A to F refuses the frame.
  const Case cases[] = {
      {1, QStringLiteral("Text5(1)"), "8.30", "“第1路继电器定时打开的时间”"},
      {1, QStringLiteral("Text20(1)"), "8:00,,9:00", "“第8路继电器定时关闭的时间”"},
      {1, QStringLiteral("Text19(2)"), "D8:0,9:00", "“第8路继电器定时打开的时间”"},
      {1, QStringLiteral("Text12(1)"), " 8:00", "“第4路继电器定时关闭的时间”"},
      {1, QStringLiteral("Text20(2)"), "8：3O", "“定时测量13路A/D转换模拟量”"},
      {1, QStringLiteral("Text6(1)"), "0830", "“第1路继电器定时关闭的时间”"},
      {1, QStringLiteral("Text7(1)"), "8:00,12:5", "“第2路继电器定时打开的时间”"},
      {1, QStringLiteral("Text8(1)"), "D830", "“第2路继电器定时关闭的时间”"},
      {1, QStringLiteral("Text9(1)"), "8:00,,9:00", "“第3路继电器定时打开的时间”"},
      {1, QStringLiteral("Text19(1)"), "1391234567a", "“当继电器执行定时控制时，向以下手机号码或软件ID号码发送报告信息”"},
      {1, QStringLiteral("Text19(1)"), "139-1234", "“当继电器执行定时控制时，向以下手机号码或软件ID号码发送报告信息”"},
      {1, QStringLiteral("Text19(1)"), "000F", "“当继电器执行定时控制时，向以下手机号码或软件ID号码发送报告信息”"},
      {5, QStringLiteral("Text1(3)"), "9:00，10:0x", "“第34路继电器定时关闭的时间”"},
      {8, QStringLiteral("Text1(14)"), "d9h30", "“第64路继电器定时打开的时间”"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FieldModel model;
    model.setText(c.control, QString::fromUtf8(c.text));
    const BuiltFrame frame = buildRelayTimerFrame(kUnit, relayTimerPageFromModel(c.group, model));
    ASSERT_FALSE(frame.ok());
    EXPECT_EQ(frame.errorTitle(), "系统出错！");
    EXPECT_TRUE(frame.errorText().startsWith(QString::fromUtf8(c.named))) << frame.errorText().toStdString();
  }

  // What the report number may hold: digits after one of its prefixes, or
  // nothing; the digits A to E as a read shows them.
  for (const char* number :
       {"", "13912345678", "0001234", "QQ:12345", "qq：12345", "+8613912345678", "*123", "*+123", "12ABCDE"}) {
    SCOPED_TRACE(number);
    RelayTimerPage page = mainPage();
    page.reportNumber = QString::fromUtf8(number);
    EXPECT_TRUE(buildRelayTimerFrame(kUnit, page).ok());
  }
}

TEST(TimerFrame, TheUnitIdIsCheckedAsEveryFrameChecksIt) {
  const BuiltFrame frame = buildRelayTimerFrame(QStringLiteral("12a"), mainPage());
  EXPECT_FALSE(frame.ok());
  // A bad unit ID refuses the frame with an empty error text.
  EXPECT_TRUE(frame.errorText().isEmpty()) << "the unit-ID message";
}

TEST(TimerFrame, ThePageReadOfEachGroup) {
  // The read frame has no 0D 0C; its last byte is the checksum. C3 from the header plus 289 from
  // the prefix is 34C, which keeps 4C; group 5's digit adds 4 and gives 50.
  EXPECT_EQ(hexText(*buildRelayTimerRead(QStringLiteral("123"), 1)), "72 12 3F 43 4F 4D 53 4D 53 52 34 31 4C");
  EXPECT_EQ(hexText(*buildRelayTimerRead(QStringLiteral("123"), 5)), "72 12 3F 43 4F 4D 53 4D 53 52 34 35 50");
  // Group 9 gives no read frame.
  EXPECT_FALSE(buildRelayTimerRead(QStringLiteral("123"), 9).has_value());
}

TEST(ClockFrame, TheDigitsOfTheLocalTime) {
  const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
  // After the prefix and CC come twelve ASCII digits (32 34 … 39), then 0D 0C and the checksum D9.
  EXPECT_EQ(hexText(*buildClockSetFrame(kUnit, at)),
            "76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 47 CC 32 34 30 33 30 35 31 34 30 37 30 39 0D 0C D9");

  struct Case {
    QDateTime time;
    const char* digits;
  };
  const Case cases[] = {
      {QDateTime(QDate(2031, 1, 1), QTime(9, 5, 3)), "310101090503"},
      {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), "241231235959"},
      {QDateTime(QDate(2000, 2, 29), QTime(0, 0, 0)), "000229000000"},
  };
  // The digits are year, month, day, hour, minute and second, two each, with the year kept to its
  // last two digits: 2000 gives 00.
  for (const Case& c : cases) EXPECT_EQ(clockDigits(c.time), QByteArray(c.digits));
}

}  // namespace
}  // namespace rtu::timers
