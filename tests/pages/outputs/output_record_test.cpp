/*
 * Tests the relay-output record: turning delay-box text into seconds, building a group's write
 * frame with or without unit ID bytes, building the read frame, and applying a unit's reply to the
 * right group's model. frameOf runs the write path from model to RelayOutputPage to frame bytes
 * and reports which step refused. OutputReplyTest fills every group with its defaults, puts a
 * reply body behind a fixed header, and shows each relay as a switch/delay/box triple. The last
 * test sends every sampled held delay through the model and back.
 */
#include "output_test_support.h"
#include "pages/group_reply_fixture.h"
#include "pages/outputs/output_record.h"
#include "protocol/dispatch.h"
#include "protocol/hex.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using namespace rtu;
using namespace rtu::outputs;
using namespace rtu::outputs::testing;
using rtu::test::hex;
using rtu::test::hexText;
using rtu::test::operator+;

namespace {

// The frame a write of `model` as group `group` sends to `unitId`.
std::string frameOf(int group, const QString& unitId, const FieldModel& model) {
  // The page is refused when a delay box that must be read holds no number. Building the frame can
  // also refuse, for example for group 0.
  const std::optional<RelayOutputPage> page = relayOutputPageFromModel(group, model);
  if (!page) return "<refused>";
  const std::optional<Bytes> frame = buildRelayOutputFrame(unitId, *page);
  return frame ? hexText(*frame) : "<no frame>";
}

TEST(OutputRecord, DelayTextsEncodeRoundedAndClamped) {
  struct Case {
    QString text;
    std::optional<std::uint16_t> seconds;
  };
  // Numbers round half to even ("0.5" gives 0, "1.5" and "2.5" give 2) and are clamped to
  // 0..65530. Blanks around the number, leading zeros and a plus sign are accepted. "2147483647"
  // clamps but "2147483648" is refused, so the text must fit a signed 32-bit int.
  const Case cases[] = {
      {"1", 1},        {"255", 255},     {"256", 256},       {"65530", 65530}, {"65531", 65530}, {"70000", 65530},
      {"2147483647", 65530}, {"0", 0},   {"-5", 0},          {"-2147483648", 0}, {" 7 ", 7},     {"007", 7},
      {"1.5", 2},      {"2.5", 2},       {"0.5", 0},         {"0.51", 1},      {"+300", 300},
      // Not a number: refused, never sent as 0.
      {"", std::nullopt}, {"abc", std::nullopt}, {"1 2", std::nullopt}, {"1e3", std::nullopt},
      {"2147483648", std::nullopt}, {"五", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(delaySecondsFromText(c.text), c.seconds) << c.text.toStdString();
}

TEST(OutputRecord, TheGroupTwoExampleFrame) {
  FieldModel model;
  fillDefaults(2, model);
  // Relays 1 to 3 get the delays 1, 300 and 65531, which appear as 00 01, 01 2C and FF FA (65531
  // clamped to 65530). The switch-state relays send 00 00.
  setRelay(model, 2, 1, false, "1");
  setRelay(model, 2, 2, false, "300");
  setRelay(model, 2, 3, false, "65531");
  EXPECT_EQ(frameOf(2, "123456", model),
            "73 12 34 56 43 4F 4D 53 4D 53 47 35 32 00 00 00 01 01 2C FF FA 00 00 00 00 00 00 00 00 0D 0C CF");
}

TEST(OutputRecord, TheGroupOneExampleFrame) {
  FieldModel model;
  fillDefaults(1, model);
  // Group 1 puts three flag bytes after its digit, and unticking Check1(6) turns the middle one to
  // 00 (FF 00 FF).
  model.setCheck("Check1(6)", 0);
  setRelay(model, 1, 1, false, "1");
  setRelay(model, 1, 2, false, "300");
  // 70000 clamps to FF FA as 65531 did, so the delay bytes equal group 2's and only the header,
  // flags and checksum differ.
  setRelay(model, 1, 3, false, "70000");
  EXPECT_EQ(frameOf(1, "123456", model),
            "73 12 34 56 43 4F 4D 53 4D 53 47 35 31 FF 00 FF 00 00 00 01 01 2C FF FA 00 00 00 00 00 00 00 00 0D 0C CC");
}

TEST(OutputRecord, TheDefaultsWithoutAUnitIdGiveTheFrameWithoutIdBytes) {
  FieldModel model;
  fillDefaults(1, model);
  // Without a unit ID the frame starts with 70 and carries no ID bytes, so it is three bytes
  // shorter than the "123456" frames.
  EXPECT_EQ(frameOf(1, "", model),
            "70 43 4F 4D 53 4D 53 47 35 31 FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0D 0C 05");
  // None ticked: 00 00 00, and the delays still start at p = 12.
  for (int i = 0; i < 3; ++i) model.setCheck(serialOutputFlagControl(i), 0);
  // Relay 1's delay 258 is 0x0102, which gives the bytes 01 02.
  setRelay(model, 1, 0, false, "258");
  EXPECT_EQ(frameOf(1, "", model).substr(0, 3 * 15), "70 43 4F 4D 53 4D 53 47 35 31 00 00 00 01 02 ");
}

TEST(OutputRecord, EveryGroupSendsItsDigitAtItsLength) {
  for (int g = 1; g <= 8; ++g) {
    SCOPED_TRACE(g);
    FieldModel model;
    fillDefaults(g, model);
    const Bytes frame = *buildRelayOutputFrame("13912345678", *relayOutputPageFromModel(g, model));
    // A window frame is 35 bytes with this 11-digit ID, against 32 with "123456" in the group 2
    // example, and group 1 adds three flag bytes.
    EXPECT_EQ(frame.size(), static_cast<std::size_t>(6 + (g == 1 ? 32 : 29)));
    // The group digit follows the marker, the ID and eight header bytes. With "123456" it sits at
    // index 12 (4 + 8), so here 7 + 8 = 15.
    EXPECT_EQ(frame[7 + 8], '0' + g);
  }
  // Group 9 has no page, and a page of group 0 builds no frame.
  EXPECT_FALSE(relayOutputPageFromModel(9, FieldModel()));
  EXPECT_FALSE(buildRelayOutputFrame("1", RelayOutputPage{0, {}, {}}));
}

TEST(OutputRecord, OnlyTheSwitchStateOptionDecidesWhetherTheBoxIsRead) {
  struct Case {
    const char* name;
    const char* switchState;
    const char* delayOption;
    QString box;
    std::string bytes;  // relay 17's two bytes, or "<refused>"
  };
  // The box is skipped only when the switch-state option is "True". With neither option selected
  // it is still parsed, so letters are refused.
  const Case cases[] = {
      {"switch-state, empty box", "True", "False", "", "00 00"},
      {"switch-state, letters", "True", "False", "abc", "00 00"},
      {"delay option", "False", "True", "300", "01 2C"},
      {"neither selected", "False", "False", "300", "01 2C"},
      {"neither selected, letters", "False", "False", "abc", "<refused>"},
      {"delay option, empty box", "False", "True", "", "<refused>"},
      {"delay option, blank inside", "False", "True", "3 00", "<refused>"},
      {"delay option, zero", "False", "True", "0", "00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldModel model;
    fillDefaults(3, model);
    model.setText("Option9(0)", c.switchState);
    model.setText("Option10(0)", c.delayOption);
    model.setText("Text1(0)", c.box);
    // Starts at -1 to show that the call writes it: 0 on success, or else the refused relay's
    // number. Here that is 17, since group 3 starts at 8 * 3 - 7.
    int refused = -1;
    const std::optional<RelayOutputPage> page = relayOutputPageFromModel(3, model, &refused);
    if (c.bytes == "<refused>") {
      EXPECT_FALSE(page);
      EXPECT_EQ(refused, 17);
    } else {
      ASSERT_TRUE(page);
      EXPECT_EQ(refused, 0);
      // With a one-digit ID the first relay's delay is bytes 11 and 12 of the frame.
      EXPECT_EQ(frameOf(3, "1", model).substr(3 * 11, 5), c.bytes);
    }
  }
  // The first refused relay is named, on the main page too.
  FieldModel main;
  fillDefaults(1, main);
  setRelay(main, 1, 5, false, "x");
  setRelay(main, 1, 6, false, "");
  int refused = 0;
  // k = 5 is relay 6 and k = 6 is relay 7. Both are refused, but only the first is reported.
  EXPECT_FALSE(relayOutputPageFromModel(1, main, &refused));
  EXPECT_EQ(refused, 6);
  EXPECT_EQ(delayRefusedText(6), "第6路继电器输出状态：自动延时的秒数必须是一个数字！");
}

TEST(OutputRecord, TheReadOfAWindowGroup) {
  // A read frame carries the header, the group digit and one final byte, without delays.
  EXPECT_EQ(hexText(*buildRelayOutputRead("123456", 2)), "73 12 34 56 43 4F 4D 53 4D 53 52 35 32 9A");
  EXPECT_FALSE(buildRelayOutputRead("123456", 0));
}

// ---- Replies --------------------------------------------------------------------

class OutputReplyTest : public test::GroupReplyTest {
 protected:
  // fillDefaults is the fill, so every group 1 to 8 starts with its stored-field defaults before a
  // reply arrives.
  OutputReplyTest() : GroupReplyTest(fillDefaults) {}

  // A unit's reply with three ID bytes: 73 12 34 56 D5, then `body`.
  int apply(const Bytes& body) {
    ReplyState state;
    state.buffer = hex("73 12 34 56 D5") + body;
    // The body starts after the marker, the three ID bytes and the kind byte, at the group digit.
    state.bodyStart = 5;
    // A short buffer returns -1 without calling the applier. The minimum depends on the digit: 20
    // body bytes for group 1 and 17 for a window.
    if (static_cast<int>(state.buffer.size()) < relayOutputReplyMinLength(state)) return -1;
    // Returns the group it filled, or 0 for an unknown digit.
    return applyRelayOutputReply(state, resolver);
  }

  QString value(int group, const QString& control) const { return models[group]->value(control); }

  // Relay k's option pair and box as "switch/delay/box".
  QString relay(int group, int k) const {
    const RelayOutputControls c = relayOutputControls(group, k);
    return value(group, c.switchState) + "/" + value(group, c.delayOption) + "/" + value(group, c.delayBox);
  }

};

TEST_F(OutputReplyTest, AGroupOneReplyOfZerosUnticksAndSetsSwitchStateOutput) {
  models[1]->setText("Text40", "abc");
  setRelay(*models[1], 1, 4, false, "9");
  // 0x31 is '0' + 1, so only group 1 is asked for. Zero flags untick, and zero delays select
  // switch-state output with 0 in the box, replacing "9".
  EXPECT_EQ(apply(hex("31") + test::repeat(0x00, 19)), 1);
  EXPECT_EQ(asked, std::vector<int>{1});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(value(1, serialOutputFlagControl(i)), "0");
  for (int k = 0; k < 8; ++k) EXPECT_EQ(relay(1, k), "True/False/0") << k;
}

TEST_F(OutputReplyTest, ValuesShowAsDecimalWithTheDelayOptionAndFlagsAsTicked) {
  // After the digit come the flags 01 00 FE (any non-zero byte ticks) and then eight big-endian
  // delays: 1, 256, 65535, 0, 65530, 7, 32768 and 0.
  EXPECT_EQ(apply(hex("31 01 00 FE  00 01 01 00 FF FF 00 00 FF FA 00 07 80 00 00 00")), 1);
  EXPECT_EQ(value(1, "Check1(5)"), "1");
  EXPECT_EQ(value(1, "Check1(6)"), "0");
  EXPECT_EQ(value(1, "Check1(7)"), "1");
  const QString expected[] = {"False/True/1",     "False/True/256",  "False/True/65535", "True/False/0",
                              "False/True/65530", "False/True/7",    "False/True/32768", "True/False/0"};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(relay(1, k), expected[k]) << k;
  // The main window's controls of relays 1 and 8.
  EXPECT_EQ(value(1, "Option9(0)"), "False");
  // Text39 is relay 1's box, Option23 relay 8's switch-state option and Text46 relay 8's box.
  EXPECT_EQ(value(1, "Text39"), "1");
  EXPECT_EQ(value(1, "Option23"), "True");
  EXPECT_EQ(value(1, "Text46"), "0");
}

TEST_F(OutputReplyTest, AWindowGroupFillsOnlyItsOwnPage) {
  // A window body is the digit '5' and 16 delay bytes. The four bytes after them are left unread,
  // and the call still succeeds.
  EXPECT_EQ(apply(hex("35 00 01 00 00 01 00 00 00 00 00 00 00 00 00 FF FF  0D 0C 77 12")), 5);
  EXPECT_EQ(asked, std::vector<int>{5});
  EXPECT_EQ(relay(5, 0), "False/True/1");
  EXPECT_EQ(relay(5, 1), "True/False/0");
  EXPECT_EQ(relay(5, 2), "False/True/256");
  EXPECT_EQ(relay(5, 7), "False/True/65535");
  // Groups that were not asked for keep their defaults.
  EXPECT_EQ(relay(4, 0), "True/False/1");
  EXPECT_EQ(relay(1, 0), "True/False/1");
  // The later of two replies stands.
  EXPECT_EQ(apply(hex("35") + test::repeat(0x00, 16)), 5);
  EXPECT_EQ(relay(5, 0), "True/False/0");
}

TEST_F(OutputReplyTest, AnUnknownDigitOrAShortReplyChangesNothing) {
  // Digits outside '1' to '8' return 0 without asking the resolver.
  for (std::uint8_t digit : std::initializer_list<std::uint8_t>{'0', '9', 0x00, 0xFF}) EXPECT_EQ(apply(Bytes{digit} + test::repeat(0x01, 19)), 0);
  EXPECT_EQ(apply(hex("31") + test::repeat(0x00, 18)), -1) << "group 1 needs 19 bytes after its digit";
  EXPECT_EQ(apply(hex("32") + test::repeat(0x00, 15)), -1) << "groups 2..8 need 16";
  EXPECT_EQ(apply({}), -1);
  EXPECT_TRUE(asked.empty());
  for (int g = 1; g <= 8; ++g) EXPECT_EQ(relay(g, 0), "True/False/1") << g;
  EXPECT_EQ(value(1, "Check1(6)"), "1");

  // The decoder alone refuses what is short, whatever the hook says.
  EXPECT_FALSE(decodeRelayOutputReply(hex("73 12 34 56 D5 32 00"), 5));
  EXPECT_FALSE(decodeRelayOutputReply(hex("70 D5"), 2));
  EXPECT_FALSE(decodeRelayOutputReply(hex("70 D5"), -1));
}

TEST_F(OutputReplyTest, AWriteReadBackGivesThePlainForm) {
  // Relays of group 7 as typed, and as a read of what was written shows them.
  struct Case {
    bool switchState;
    QString typed;
    QString readBack;
  };
  const Case cases[] = {
      {false, "007", "False/True/7"},   {false, "0", "True/False/0"},         {false, "-5", "True/False/0"},
      {true, "abc", "True/False/0"},    {false, "70000", "False/True/65530"}, {false, " 2.5 ", "False/True/2"},
      {false, "1", "False/True/1"},     {true, "300", "True/False/0"},
  };
  FieldModel typed;
  fillDefaults(7, typed);
  for (int k = 0; k < 8; ++k) setRelay(typed, 7, k, cases[k].switchState, cases[k].typed);
  const Bytes frame = *buildRelayOutputFrame("123456", *relayOutputPageFromModel(7, typed));
  // The reply carries the frame's body from its digit on (frame position p
  // is reply position R + p - 8).
  EXPECT_EQ(apply(Bytes(frame.begin() + 4 + 8, frame.begin() + 4 + 8 + 17)), 7);
  // "0" and "-5" both send 0 and read back as switch-state output. A relay on switch state sends 0
  // whatever its box holds.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(relay(7, k), cases[k].readBack) << k;
}

// Whatever delay a unit holds (every value of each byte), its read is
// written back unrefused, as the same two bytes up to 65530 seconds (the
// most the write sends).
TEST(OutputRecord, EveryDelayAReadShowsIsWrittenBack) {
  FieldModel model;
  fillDefaults(7, model);
  RelayOutputPage held;
  held.group = 7;
  std::vector<int> delays;
  for (int b = 0; b <= 0xFF; ++b) {
    // Sets each byte value beside four companion values in both byte orders, 2048 delays that
    // include 0 and 65535.
    for (int other : {0x00, 0x01, 0x7F, 0xFF}) delays.insert(delays.end(), {b << 8 | other, other << 8 | b});
  }
  for (int seconds : delays) {
    held.delays[3] = static_cast<std::uint16_t>(seconds);
    // Writes the held page into the model, which the write path then reads as if the user had
    // typed it.
    putRelayOutputPage(held, model);
    const std::optional<RelayOutputPage> again = relayOutputPageFromModel(7, model);
    ASSERT_TRUE(again) << seconds;
    // Delays above 65530 come back clamped and smaller ones come back unchanged, so no read value
    // is refused.
    EXPECT_EQ(again->delays[3], std::min(seconds, int{kMaxDelaySeconds})) << seconds;
  }
}

}  // namespace
