// The air-conditioner page's two frames and its texts.

#include "pages/unit/air_conditioner.h"
#include "protocol/frame.h"
#include "unit_test_support.h"

#include <gtest/gtest.h>

namespace rtu::unit {
namespace {

using namespace support;

// The learn frame puts each character of the text as two bytes, high byte first, into a 32-byte
// slot filled out with FF; the text command carries the same bytes with no padding.
TEST(AirConditionerFrames, TheLearnFrameAndTheControlTestOfTheExample) {
  const auto learn = buildIrLearnFrame("13912345678", "开机");
  ASSERT_TRUE(learn);
  EXPECT_EQ(hexText(*learn),
            "76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 47 41 FF 5F 00 67 3A " + hexText(repeat(0xFF, 28)) + " 0D 0C CE");
  const auto test = buildTextCommand("13912345678", "开机");
  ASSERT_TRUE(test);
  EXPECT_EQ(hexText(*test), "46 13 91 23 45 67 8F 5F 00 67 3A 48");
}

// Texts longer than 16 characters are cut to 16, so the 20-character case sends 16.
TEST(AirConditionerFrames, TextsAreCutToSixteenCharactersAndAnEmptyTextSendsNone) {
  struct Case {
    QString text;
    int sent;  // characters in the frames
  };
  for (const Case& c : {Case{"", 0}, Case{"关", 1}, Case{QString(16, u'开'), 16},
                        Case{"一二三四五六七八九十一二三四五六七八九十", 16}}) {
    SCOPED_TRACE(c.text.size());
    const Bytes learn = *buildIrLearnFrame("123", c.text);
    // Whatever the text's length, the learn frame for unit "123" has 2 ID bytes and 45 more.
    ASSERT_EQ(learn.size(), 2u + 45u);
    // Rebuilds the slot that is expected: two bytes per sent character, high byte first, FF after
    // that.
    Bytes slot = repeat(0xFF, 32);
    for (int i = 0; i < c.sent; ++i) {
      slot[2 * i] = static_cast<std::uint8_t>(c.text[i].unicode() >> 8);
      slot[2 * i + 1] = static_cast<std::uint8_t>(c.text[i].unicode() & 0xFF);
    }
    EXPECT_EQ(slice(learn, 12, 32), slot);
    EXPECT_EQ(hexText(slice(learn, 44, 2)), "0D 0C");
    EXPECT_EQ(learn.back(), frameChecksum(learn, learn.size() - 1));

    const Bytes test = *buildTextCommand("123", c.text);
    // The text command grows with the text: 3 + 2·16 + 1 = 36 bytes for 16 characters, 4 for an
    // empty text.
    ASSERT_EQ(test.size(), 3u + 2u * static_cast<std::size_t>(c.sent) + 1u);
    EXPECT_EQ(slice(test, 3, 2 * static_cast<std::size_t>(c.sent)),
              slice(slot, 0, 2 * static_cast<std::size_t>(c.sent)));
  }
  EXPECT_EQ(hexText(*buildTextCommand("123", "")), "42 12 3F 93");
}

// None of these three texts is cut: the 20-character text appears in each of them whole.
TEST(AirConditionerTexts, StatusLineLogEntryAndListLineCarryTheWholeText) {
  const QString text = "一二三四五六七八九十一二三四五六七八九十";
  EXPECT_EQ(controlTestStatusText(text), "已发送“" + text + "”...... ");
  EXPECT_EQ(controlTestStatusText(""), "已发送“”...... ");
  EXPECT_EQ(controlTestLogEntry(text), "\r\n\r\n已发送“" + text + "”");
  EXPECT_EQ(learnedListLine(text), "\r\n" + text);
}

}  // namespace
}  // namespace rtu::unit
