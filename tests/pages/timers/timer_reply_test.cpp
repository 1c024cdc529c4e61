// ApplyTimerReply: which page a reply fills, what it reads, and what a read
// followed by a write sends back.

#include "pages/group_reply_fixture.h"
#include "pages/timers/timer_frame.h"
#include "protocol/hex.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace rtu::timers {
namespace {

using test::hex;
using test::repeat;
using test::operator+;

// A reply from a unit with two ID bytes: 72 12 3F D4, the digit, the data.
Bytes reply(std::uint8_t digit, const Bytes& data) { return hex("72 12 3F D4") + Bytes{digit} + data; }

// The data a unit answers with after a write of `page`: the frame's body
// from its offset 9 on, up to the end of the last slot.
Bytes dataOf(const RelayTimerPage& page) {
  const Bytes frame = buildRelayTimerFrame(QStringLiteral("123"), page).bytes();
  return Bytes(frame.begin() + 3 + 9, frame.begin() + 3 + 9 + timerReplyBytes(page.group));
}

class TimerReplyTest : public test::GroupReplyTest {
 protected:
  int apply(const Bytes& datagram) {
    Dispatcher dispatcher;
    dispatcher.setReplyHook(kTimerReplyKind, timerReplyHook(resolver));
    dispatcher.state().status = kReplyPending;
    dispatcher.receive(datagram);
    status = dispatcher.state().status;
    return asked.empty() ? 0 : asked.back();
  }

  QString text(int group, const QString& control) const { return models[group]->text(control); }

  std::uint8_t status = 0;
};

TEST_F(TimerReplyTest, TheReportNumberComesBackWholeWithItsPrefix) {
  struct Case {
    const char* field;  // the PackedNumber16 at P
    const char* shown;
  };
  const Case cases[] = {
      {"81 13 91 23 45 67 8F FF FF FF FF FF FF FF FF FF", "13912345678"},
      {"00 12 34 FF FF FF FF FF FF FF FF FF FF FF FF FF", "0001234"},
      {"CC 12 34 5F FF FF FF FF FF FF FF FF FF FF FF FF", "QQ:12345"},
      {"91 86 13 91 23 45 67 8F FF FF FF FF FF FF FF FF", "+8613912345678"},
      // Thirty digits: all of them, not the first 22.
      {"81 12 34 56 78 90 12 34 56 78 90 12 34 56 78 90", "123456789012345678901234567890"},
      {"2B 12 34 56 78 90 12 34 56 78 90 12 34 56 78 9F", "*+12345678901234567890123456789"},
      {"FF 12 34 FF FF FF FF FF FF FF FF FF FF FF FF FF", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    models[1]->setText(kReportNumberControl, QStringLiteral("之前"));
    EXPECT_EQ(apply(reply('1', hex(c.field) + repeat(0xFF, 832 - 16))), 1);
    EXPECT_EQ(text(1, kReportNumberControl), QString::fromLatin1(c.shown));
    EXPECT_EQ(status, kTimerReplyKind);
  }
}

TEST_F(TimerReplyTest, EachSlotIsReadIntoItsBox) {
  struct Case {
    Bytes slot;
    const char* shown;
  };
  Bytes sixteen;
  QString sixteenShown;
  for (int h = 0; h < 16; ++h) {
    sixteen = sixteen + Bytes{0x01, static_cast<std::uint8_t>(h / 10 * 16 + h % 10), 0x30};
    sixteenShown += QStringLiteral("%1:30,").arg(h, 2, 10, QLatin1Char('0'));
  }
  const Case cases[] = {
      {hex("FE 08 00 01 09 30") + repeat(0xFF, 42), "D08:00,09:30,"},
      {hex("00 08 00 01 09 30") + repeat(0xFF, 42), ""},
      {repeat(0xFF, 48), ""},
      {hex("02 1A 5B") + repeat(0xFF, 45), "D1A:5B,"},  // not BCD: its hexadecimal digits
      {sixteen, ""},
  };
  for (const Case& c : cases) {
    const QString shown = c.slot == sixteen ? sixteenShown : QString::fromLatin1(c.shown);
    SCOPED_TRACE(shown.toStdString());
    // Group 1: the measuring times and every list; group 6: every list.
    Bytes data1 = repeat(0xFF, 16);
    Bytes data6;
    for (int k = 0; k < 17; ++k) data1 = data1 + c.slot;
    for (int k = 0; k < 16; ++k) data6 = data6 + c.slot;
    EXPECT_EQ(apply(reply('1', data1)), 1);
    EXPECT_EQ(apply(reply('6', data6)), 6);
    EXPECT_EQ(text(1, kMeasuringTimesControl), shown);
    for (int k = 0; k < kListsPerGroup; ++k) {
      EXPECT_EQ(text(1, timeListControl(1, k)), shown) << k;
      EXPECT_EQ(text(6, QStringLiteral("Text1(%1)").arg(k)), shown) << k;
    }
  }
}

TEST_F(TimerReplyTest, AReadFollowedByAWriteSendsTheSameFrame) {
  FieldModel typed;
  typed.setText(kReportNumberControl, QStringLiteral("+123456789012345678901234567890"));
  typed.setText(kMeasuringTimesControl, QStringLiteral("D8：00，9：00"));
  for (int k = 0; k < kListsPerGroup; ++k)
    typed.setText(timeListControl(1, k), QStringLiteral("%1:%2,d23:59").arg(k).arg(k + 10));
  const RelayTimerPage written = relayTimerPageFromModel(1, typed);

  EXPECT_EQ(apply(reply('1', dataOf(written))), 1);
  EXPECT_EQ(text(1, kReportNumberControl), typed.text(kReportNumberControl));
  EXPECT_EQ(text(1, kMeasuringTimesControl), "D08:00,09:00,");
  EXPECT_EQ(text(1, timeListControl(1, 3)), "03:13,D23:59,");
  const RelayTimerPage readBack = relayTimerPageFromModel(1, *models[1]);
  EXPECT_EQ(buildRelayTimerFrame(QStringLiteral("123"), readBack).bytes(),
            buildRelayTimerFrame(QStringLiteral("123"), written).bytes());
}

TEST_F(TimerReplyTest, TheGroupDigitPicksThePage) {
  for (int g = 2; g <= 8; ++g) {
    SCOPED_TRACE(g);
    RelayTimerPage page;
    page.group = g;
    for (int k = 0; k < kListsPerGroup; ++k) page.lists[k] = QStringLiteral("%1:%2").arg(g).arg(k + 10);
    EXPECT_EQ(apply(reply(static_cast<std::uint8_t>('0' + g), dataOf(page))), g);
    EXPECT_EQ(text(g, QStringLiteral("Text1(0)")), QStringLiteral("0%1:10,").arg(g));
    EXPECT_EQ(text(g, QStringLiteral("Text1(15)")), QStringLiteral("0%1:25,").arg(g));
    EXPECT_FALSE(models[1]->contains(QStringLiteral("Text5(1)")));
  }
}

TEST_F(TimerReplyTest, AnUnknownDigitOrAShortReplyChangesNothing) {
  // An unknown digit ends a waiting read as answered but fills no page.
  for (const std::uint8_t digit : {std::uint8_t('0'), std::uint8_t('9'), std::uint8_t(0x01), std::uint8_t(0xFF)}) {
    SCOPED_TRACE(digit);
    apply(reply(digit, repeat(0x01, 832)));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(status, kTimerReplyKind);
  }

  // No digit, or shorter than its group's layout: ignored whole.
  for (const Bytes& shortReply : {hex("72 12 3F D4"), reply('1', repeat(0x01, 831)), reply('3', repeat(0x01, 767))}) {
    apply(shortReply);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(status, kReplyPending);
  }
  for (const auto& m : models) EXPECT_TRUE(m->names().isEmpty());
  EXPECT_EQ(apply(reply('3', repeat(0xFF, 768))), 3);
}

}  // namespace
}  // namespace rtu::timers
