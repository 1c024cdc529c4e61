/*
 * Checks how a unit's reply to a relay command page is applied back into per-group field models.
 * Most tests build a write frame from a source model, turn it into a reply with replyFromFrame,
 * and may patch bytes at fixed places. They then feed it to applyRelayCommandReply through the
 * fixture's resolver and compare model texts. The body starts at the first byte's low nibble plus
 * 2 and begins with the group digit. After the digit come 578 data bytes for group 1 and 512 for
 * groups 2 to 8. The last tests reach the same applier through relayCommandReplyHook and a
 * Dispatcher.
 */
#include "pages/group_reply_fixture.h"
#include "pages/relay_commands/relay_command_frame.h"
#include "protocol/dispatch.h"
#include "relay_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using namespace rtu;
using namespace rtu::relay;
using namespace rtu::relay::testing;

namespace {

// The fixture is GroupReplyTest built with fillDefaults. models, resolver and asked come from the
// base. Tests read models[group] and compare asked with the groups the resolver was asked for.
class RelayReplyTest : public rtu::test::GroupReplyTest {
 protected:
  RelayReplyTest() : GroupReplyTest(fillDefaults) {}

  // The reply a unit gives after a write of `source` as group `group`.
  static Bytes roundTripReply(int group, const FieldModel& source) {
    // Uses an 11-digit ID, packed into six bytes, so the replies built here have their group digit
    // at index 8.
    const Bytes frame = buildRelayCommandFrame(QStringLiteral("13912345678"),
                                               relayCommandPageFromModel(group, source)).value();
    return replyFromFrame(frame, 6);
  }

  // Derives the body start the same way a received datagram is read. A low nibble of 6 gives 8,
  // the index of the group digit. The applier returns the group it applied, or 0 when it applied
  // nothing.
  int apply(const Bytes& datagram) {
    ReplyState state;
    state.buffer = datagram;
    state.bodyStart = (datagram[0] & 0x0F) + 2;
    return applyRelayCommandReply(state, resolver);
  }

  QString text(int group, const char* control) const { return models[group]->text(QString::fromLatin1(control)); }

};

// Texts up to 15 units come back whole. Longer ones come back cut to 15, and an empty text stays
// empty.
TEST_F(RelayReplyTest, WrittenTextsReadBackWholeUpToTheirSlot) {
  // On- and off-texts come back with up to 15 units, as written.
  struct Case {
    QString written;
    QString readBack;
  };
  const QString fifteen = QStringLiteral("打开客厅和卧室的全部灯光及空调");  // 15 characters
  ASSERT_EQ(fifteen.size(), 15);
  const Case cases[] = {
      {fifteen, fifteen},
      {fifteen.left(14), fifteen.left(14)},
      {fifteen + QStringLiteral("吧"), fifteen},
      {fifteen + QString(200, QLatin1Char('x')), fifteen},
      {QString(), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written.size());
    FieldModel source;
    fillDefaults(3, source);
    source.setText(QStringLiteral("Text1(0)"), c.written);   // on-text of relay 17
    source.setText(QStringLiteral("Text1(15)"), c.written);  // off-text of relay 24
    EXPECT_EQ(apply(roundTripReply(3, source)), 3);
    EXPECT_EQ(text(3, "Text1(0)"), c.readBack);
    EXPECT_EQ(text(3, "Text1(15)"), c.readBack);
    // A neighbouring slot keeps its default, so only the written slots changed.
    EXPECT_EQ(text(3, "Text1(1)"), QStringLiteral("关闭第17路"));
  }
}

TEST_F(RelayReplyTest, GroupOneRoundTrip) {
  FieldModel source;
  fillDefaults(1, source);
  const QString fifteen = QStringLiteral("ABCDEFGHIJKLMNO");
  source.setText(QStringLiteral("Text3"), fifteen);
  source.setText(QStringLiteral("Text4"), QString());
  source.setText(QStringLiteral("Text19(0)"), fifteen);   // on-text of relay 8
  source.setText(QStringLiteral("Text20(0)"), fifteen);   // off-text of relay 8
  source.setText(QStringLiteral("Combo2(5)"), QStringLiteral("1组"));
  source.setText(QStringLiteral("Combo2(12)"), QStringLiteral("39组"));
  // "40组" has no code, so it is written as 0xFF and reads back as 无.
  source.setText(QStringLiteral("Combo2(6)"), QStringLiteral("40组"));
  source.setOption(QStringLiteral("Option9(1)"), false);
  source.setOption(QStringLiteral("Option10(1)"), true);
  source.setCheck(QStringLiteral("Check1(0)"), 1);

  const Bytes reply = roundTripReply(1, source);
  ASSERT_EQ(reply.size(), 8u + 1 + 578);
  EXPECT_EQ(apply(reply), 1);
  EXPECT_EQ(text(1, "Text3"), fifteen);
  EXPECT_EQ(text(1, "Text4"), QString());
  EXPECT_EQ(text(1, "Text19(0)"), fifteen);
  EXPECT_EQ(text(1, "Text20(0)"), fifteen);
  EXPECT_EQ(text(1, "Text5(0)"), QStringLiteral("打开第1路"));
  EXPECT_EQ(text(1, "Combo2(5)"), QStringLiteral("1组"));
  EXPECT_EQ(text(1, "Combo2(12)"), QStringLiteral("39组"));
  EXPECT_EQ(text(1, "Combo2(6)"), QStringLiteral("无"));
  EXPECT_FALSE(models[1]->option(QStringLiteral("Option9(1)")));
  EXPECT_TRUE(models[1]->option(QStringLiteral("Option10(1)")));
  EXPECT_EQ(models[1]->check(QStringLiteral("Check1(0)")), 1);
  // The resolver is asked exactly once, for group 1.
  EXPECT_EQ(asked, std::vector<int>{1});
}

// Any permission byte other than 0xFF selects Option10(1). Any radio byte other than 0xFF sets
// Check1(0) to 1. In each case the two options come out opposite.
TEST_F(RelayReplyTest, GroupOneHeaderBytes) {
  struct Case {
    std::uint8_t permission;
    std::uint8_t radio;
    bool everyone;
    int check;
  };
  for (const Case& c : {Case{0xFF, 0xFF, true, 0}, Case{0x00, 0x00, false, 1}, Case{0x01, 0x05, false, 1}}) {
    FieldModel source;
    fillDefaults(1, source);
    Bytes reply = roundTripReply(1, source);
    reply[9] = c.permission;  // P = bodyStart + 1 = 9 for six ID bytes
    reply[10] = c.radio;
    apply(reply);
    EXPECT_EQ(models[1]->option(QStringLiteral("Option9(1)")), c.everyone);
    EXPECT_EQ(models[1]->option(QStringLiteral("Option10(1)")), !c.everyone);
    EXPECT_EQ(models[1]->check(QStringLiteral("Check1(0)")), c.check);
  }
}

// Reading an all-text slot accepts 16 units, while the frame builder cuts to 15.
TEST_F(RelayReplyTest, AllTextsReadUpToSixteenUnits) {
  FieldModel source;
  fillDefaults(1, source);
  Bytes reply = roundTripReply(1, source);
  // A unit filling the whole 32-byte all-on slot: 16 units come back.
  for (int i = 0; i < 16; ++i) {
    // 11 = P + 2, the all-on slot's start after the two flag bytes.
    reply[11 + 2 * i] = 0x00;
    reply[12 + 2 * i] = static_cast<std::uint8_t>('a' + i);
  }
  apply(reply);
  EXPECT_EQ(text(1, "Text3"), QStringLiteral("abcdefghijklmnop"));
  // The all-off slot that follows is untouched and keeps its default.
  EXPECT_EQ(text(1, "Text4"), QStringLiteral("全部关闭"));
}

TEST_F(RelayReplyTest, FieldsAreReadAtFixedPlaces) {
  FieldModel source;
  fillDefaults(4, source);
  Bytes reply = roundTripReply(4, source);
  // 9 is the first data byte: body start 8 plus the group digit.
  const int p = 9;
  // Block 2: an on-slot with no end mark and a non-FF byte at +30, and
  // interlock byte 0; nothing of it may shift the off-text at +32.
  for (int i = 0; i < 30; i += 2) {
    reply[p + 128 + i] = 0x00;
    reply[p + 128 + i + 1] = 0x5A;
  }
  // +30 is 0x00 rather than 0xFF filler. +31 is 0x00, interlock code 0, which reads as 无.
  reply[p + 128 + 30] = 0x00;
  reply[p + 128 + 31] = 0x00;
  // Block 3: an off-text that fills its slot and runs into +62, +63.
  for (int i = 0; i < 32; i += 2) {
    reply[p + 192 + 32 + i] = 0x00;
    reply[p + 192 + 32 + i + 1] = 0x59;
  }
  apply(reply);
  // Block 2 of group 4 is relay 27. Its on-text reads 15 units with no 0xFF end mark, and its
  // off-text at +32 keeps the default.
  EXPECT_EQ(text(4, "Text1(4)"), QString(15, QLatin1Char('Z')));
  EXPECT_EQ(text(4, "Combo1(2)"), QStringLiteral("无"));
  EXPECT_EQ(text(4, "Text1(5)"), QStringLiteral("关闭第27路"));
  // An off-text that runs through +63 still yields 15 units, and relay 29's on-text in the next
  // block is unaffected.
  EXPECT_EQ(text(4, "Text1(7)"), QString(15, QLatin1Char('Y')));
  EXPECT_EQ(text(4, "Text1(8)"), QStringLiteral("打开第29路"));
}

// Codes 1 to 39 read as their group. 0, 40, 0x80 and 0xFF read as 无.
TEST_F(RelayReplyTest, InterlockBytesOfTheReply) {
  FieldModel source;
  fillDefaults(2, source);
  Bytes reply = roundTripReply(2, source);
  const std::uint8_t codes[8] = {0, 1, 39, 40, 0xFF, 0x80, 7, 0x27};
  const char* texts[8] = {"无", "1组", "39组", "无", "无", "无", "7组", "39组"};
  // 9 + 64k + 31 is block k's interlock byte.
  for (int k = 0; k < 8; ++k) reply[9 + 64 * k + 31] = codes[k];
  apply(reply);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(models[2]->text(indexed(QStringLiteral("Combo1"), k)), QString::fromUtf8(texts[k]));
}

// Only group 5's model takes the reply. Group 4's and group 1's models keep their defaults.
TEST_F(RelayReplyTest, GroupFiveGoesToTheGroupFiveModelOnly) {
  FieldModel source;
  fillDefaults(5, source);
  source.setText(QStringLiteral("Text1(2)"), QStringLiteral("开门"));
  source.setText(QStringLiteral("Combo1(1)"), QStringLiteral("3组"));
  EXPECT_EQ(apply(roundTripReply(5, source)), 5);
  EXPECT_EQ(asked, std::vector<int>{5});
  EXPECT_EQ(text(5, "Text1(2)"), QStringLiteral("开门"));
  EXPECT_EQ(text(5, "Combo1(1)"), QStringLiteral("3组"));
  EXPECT_EQ(text(4, "Text1(2)"), QStringLiteral("打开第26路"));
  EXPECT_EQ(text(1, "Text7(0)"), QStringLiteral("打开第2路"));

  // A second reply of the group replaces the first one's values.
  source.setText(QStringLiteral("Text1(2)"), QStringLiteral("关门"));
  apply(roundTripReply(5, source));
  EXPECT_EQ(text(5, "Text1(2)"), QStringLiteral("关门"));
}

// Nothing is applied, and the resolver is not asked, in three cases. These are a digit outside "1"
// to "8", a datagram short of its digit's length, and a datagram that ends before the digit.
TEST_F(RelayReplyTest, UnknownDigitOrShortReplyAppliesNothing) {
  FieldModel source;
  fillDefaults(2, source);
  source.setText(QStringLiteral("Text1(0)"), QStringLiteral("changed"));
  const Bytes good = roundTripReply(2, source);
  for (std::uint8_t digit : {std::uint8_t('0'), std::uint8_t('9'), std::uint8_t(0xFF)}) {
    Bytes reply = good;
    reply[8] = digit;
    EXPECT_EQ(apply(reply), 0);
  }
  Bytes shortReply(good.begin(), good.end() - 1);
  EXPECT_EQ(apply(shortReply), 0);
  Bytes group1Short = good;
  group1Short[8] = '1';  // a group-1 digit needs 578 data bytes, not 512
  EXPECT_EQ(apply(group1Short), 0);
  EXPECT_EQ(apply(Bytes(good.begin(), good.begin() + 8)), 0);  // ends at the reply kind
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(text(2, "Text1(0)"), QStringLiteral("打开第9路"));
  EXPECT_EQ(text(1, "Text5(0)"), QStringLiteral("打开第1路"));

  // A longer datagram is applied; what follows the last block is not read.
  Bytes longer = good;
  longer.insert(longer.end(), {0x00, 0x41, 0x00});
  EXPECT_EQ(apply(longer), 2);
  EXPECT_EQ(text(2, "Text1(0)"), QStringLiteral("changed"));
}

// A resolver that returns nullptr, or an empty resolver, makes the applier return 0.
TEST_F(RelayReplyTest, ResolverWithoutModelAppliesNothing) {
  FieldModel source;
  fillDefaults(2, source);
  ReplyState state;
  state.buffer = roundTripReply(2, source);
  // 8 is the body start for the six-byte ID that roundTripReply uses.
  state.bodyStart = 8;
  EXPECT_EQ(applyRelayCommandReply(state, [](int) -> FieldModel* { return nullptr; }), 0);
  EXPECT_EQ(applyRelayCommandReply(state, GroupModelResolver()), 0);
}

// The minimum is body start + 1 for the digit, plus 578 for "1" or 512 for "2" to "8". Any other
// digit, or no digit at all, asks only for body start + 1.
TEST(RelayReplyLength, MinimumLengths) {
  Bytes reply(8 + 1 + 600, 0xFF);
  reply[8] = '1';
  EXPECT_EQ(relayCommandReplyMinLength(reply, 8), 8 + 1 + 578);
  for (char digit = '2'; digit <= '8'; ++digit) {
    reply[8] = static_cast<std::uint8_t>(digit);
    EXPECT_EQ(relayCommandReplyMinLength(reply, 8), 8 + 1 + 512);
  }
  reply[8] = '9';
  EXPECT_EQ(relayCommandReplyMinLength(reply, 8), 9);
  EXPECT_EQ(relayCommandReplyMinLength(Bytes(8, 0x76), 8), 9);  // no digit at all
}

// The ID "12345" packs into 3 bytes, so the body starts at 5. The hook's minLength is then exactly
// the size of this group-7 reply.
TEST(RelayReplyHook, DispatcherHookAppliesTheWholeReply) {
  FieldModel group7;
  fillDefaults(7, group7);
  FieldModel source;
  fillDefaults(7, source);
  source.setText(QStringLiteral("Text1(14)"), QStringLiteral("灯"));
  const Bytes reply = replyFromFrame(
      buildRelayCommandFrame(QStringLiteral("12345"), relayCommandPageFromModel(7, source)).value(), 3);
  const ReplyHook hook = relayCommandReplyHook([&](int group) { return group == 7 ? &group7 : nullptr; });
  ReplyState state;
  state.buffer = reply;
  state.bodyStart = 5;
  EXPECT_EQ(hook.minLength(state), 5 + 1 + 512);
  EXPECT_EQ(static_cast<int>(reply.size()), hook.minLength(state));
  hook.apply(state);
  EXPECT_EQ(group7.text(QStringLiteral("Text1(14)")), QStringLiteral("灯"));
}

}  // namespace

namespace {

// In a Dispatcher, a datagram one byte short of the hook's minLength is dropped whole. The full
// datagram sets the status to the relay reply kind and applies group 5.
TEST(RelayReplyHook, ThroughTheDispatcher) {
  FieldModel group5;
  fillDefaults(5, group5);
  std::vector<int> asked;
  Dispatcher dispatcher;
  dispatcher.setReplyHook(kRelayCommandReplyKind, relayCommandReplyHook([&](int group) -> FieldModel* {
                            asked.push_back(group);
                            return group == 5 ? &group5 : nullptr;
                          }));
  FieldModel source;
  fillDefaults(5, source);
  source.setText(QStringLiteral("Text1(1)"), QStringLiteral("关闭第33路电灯"));
  const Bytes reply = replyFromFrame(
      buildRelayCommandFrame(QStringLiteral("123456789"), relayCommandPageFromModel(5, source)).value(), 5);

  // The status starts as pending so the test can see that the short datagram leaves it unchanged.
  dispatcher.state().status = kReplyPending;
  dispatcher.receive(Bytes(reply.begin(), reply.end() - 1));  // one byte short: ignored whole
  EXPECT_EQ(dispatcher.state().status, kReplyPending);
  EXPECT_TRUE(asked.empty());

  dispatcher.receive(reply);
  EXPECT_EQ(dispatcher.state().status, kRelayCommandReplyKind);
  EXPECT_EQ(asked, std::vector<int>{5});
  EXPECT_EQ(group5.text(QStringLiteral("Text1(1)")), QStringLiteral("关闭第33路电灯"));
}

}  // namespace
