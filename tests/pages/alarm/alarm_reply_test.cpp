/*
 * Checks how an alarm-content reply from the unit is decoded into the field model of one group.
 * The GroupDigit after the reply head picks the group. The resolver is asked for that group's
 * model only once the reply is long enough. The eight records, plus the InputUseCode byte on group
 * 1, then set combos, text boxes and the input-use options. Replies come from makeReply, either
 * over blank 0xFF records or over the record block of a real write frame, so a write followed by
 * its read-back must give the same fields. Short replies, digits outside 1 to 8 and a resolver
 * with no model leave every field unchanged and return 0; codes outside a combo's table leave that
 * combo unchanged.
 */
#include "pages/alarm/alarm_frames.h"
#include "pages/alarm/alarm_pages.h"
#include "pages/alarm/alarm_record.h"
#include "pages/alarm/alarm_reply.h"
#include "pages/alarm/alarm_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace rtu::alarm {
namespace {

using test::blankRecords;
using test::makeReply;

// One model per group, as the main window and the group-window registry
// would give them; counts what the resolver was asked for.
class AlarmReply : public ::testing::Test {
 protected:
  // Each group from 1 to kGroupCount gets its own model, loaded with the defaults a first opening
  // would show: the main page's table for group 1 and the window's load fields for the others.
  // Tests can then tell a changed field from an untouched one.
  AlarmReply() {
    for (int g = 1; g <= kGroupCount; ++g) models[g] = std::make_unique<FieldModel>();
    test::loadMainPageDefaults(*models[1]);
    for (int g = 2; g <= kGroupCount; ++g) test::loadDefaults(alarmWindowSpec(g).loadFields, *models[g]);
    // The resolver logs every group it is asked for before looking it up, and answers nullptr for
    // a group with no model. Tests compare asked to prove which window a reply reached, or that
    // none was asked.
    resolver = [this](int group) -> FieldModel* {
      asked.push_back(group);
      auto it = models.find(group);
      return it == models.end() ? nullptr : it->second.get();
    };
  }

  // Records sit back to back in the body, so byte offset of record k is k * kRecordSize + offset,
  // counted after the GroupDigit that makeReply puts first.
  static void setRecordByte(Bytes& body, int k, int offset, std::uint8_t value) {
    body[static_cast<std::size_t>(k * kRecordSize + offset)] = value;
  }
  // Writes each character as two bytes, high byte first, and adds no end mark, so whatever the
  // body already held (0xFF in blank records) follows the text.
  static void setSlot(Bytes& body, int k, int offset, const QString& text) {
    std::size_t at = static_cast<std::size_t>(k * kRecordSize + offset);
    for (QChar ch : text) {
      body[at++] = static_cast<std::uint8_t>(ch.unicode() >> 8);
      body[at++] = static_cast<std::uint8_t>(ch.unicode() & 0xFF);
    }
  }
  QString text(int group, const QString& name) const { return models.at(group)->text(name); }

  std::map<int, std::unique_ptr<FieldModel>> models;
  std::vector<int> asked;
  GroupModelResolver resolver;
};

// Builds a real write frame for group 3 and takes its record block with recordsOfFrame, using two
// ID bytes for unit "123". That block is fed back as a reply; every save field must match, and the
// return value is the group that was applied.
TEST_F(AlarmReply, WriteFrameReadBackRoundTripsThroughTheReply) {
  FieldModel source;
  test::loadDefaults(alarmWindowSpec(3).loadFields, source);
  source.setText(QStringLiteral("Combo1(2)"), QStringLiteral("关闭第三路继电器J3"));
  source.setText(QStringLiteral("Combo2(4)"), QStringLiteral("第4组报警号码"));
  source.setText(QStringLiteral("Combo3(7)"), QStringLiteral("只控制，不报警"));
  source.setText(QStringLiteral("Text1(5)"), QStringLiteral("门磁\r\n第二行"));
  source.setText(QStringLiteral("Text2(6)"), QStringLiteral("空调、灯"));
  const Bytes frame = *buildAlarmContentFrame(QStringLiteral("123"), 3, source);

  const ReplyState reply = makeReply('3', test::recordsOfFrame(frame, 2, false));
  EXPECT_EQ(applyAlarmContentReply(reply, resolver), 3);
  EXPECT_EQ(asked, std::vector<int>{3});
  for (const FieldSpec& field : alarmWindowSpec(3).saveFields)
    EXPECT_EQ(text(3, field.control), source.text(field.control)) << field.control.toStdString();
  // No other page changed.
  EXPECT_EQ(text(2, QStringLiteral("Text1(5)")), defaultAlarmMessage(14));
}

// Group 1 differs from the windows: its records carry a trigger edge and the body ends with the
// InputUseCode byte, so recordsOfFrame is asked for that extra byte.
TEST_F(AlarmReply, GroupOneRoundTripIncludesTriggerEdgesAndInputUse) {
  FieldModel source;
  test::loadMainPageDefaults(source);
  source.setText(QStringLiteral("Combo4(9)"), QStringLiteral("上升沿"));
  source.setText(QStringLiteral("Combo13(3)"), QStringLiteral("只拨打电话"));
  source.setOption(inputUseSensorsControl(), false);
  source.setOption(inputUseButtonsControl(), true);
  const Bytes frame = *buildAlarmContentFrame(QStringLiteral("123"), 1, source);

  EXPECT_EQ(applyAlarmContentReply(makeReply('1', test::recordsOfFrame(frame, 2, true)), resolver), 1);
  EXPECT_EQ(text(1, QStringLiteral("Combo4(9)")), QStringLiteral("上升沿"));
  // Combo4(8) was left at its default in source, so it must come back as the falling edge, next to
  // the changed Combo4(9).
  EXPECT_EQ(text(1, QStringLiteral("Combo4(8)")), QStringLiteral("下降沿"));
  EXPECT_EQ(text(1, QStringLiteral("Combo13(3)")), QStringLiteral("只拨打电话"));
  EXPECT_FALSE(models[1]->option(inputUseSensorsControl()));
  EXPECT_TRUE(models[1]->option(inputUseButtonsControl()));
}

// Worked codes from this test: arming 0xF7 and 0xFF give relay J8 and 0xF6 the all-day arming,
// while 0xF5 keeps the hand-typed text. Number group 0xFC gives group 4, but 0xFA changes nothing.
// Mode 0x02 gives MMS only, while 0x00 and 0x08 leave the default.
TEST_F(AlarmReply, CodesOutsideATableLeaveTheComboUnchanged) {
  Bytes body = blankRecords(false);
  setRecordByte(body, 0, kArmingOffset, 0xF5);
  setRecordByte(body, 1, kArmingOffset, 0x00);
  setRecordByte(body, 2, kArmingOffset, 0xF7);
  setRecordByte(body, 3, kArmingOffset, 0xF6);
  setRecordByte(body, 0, kNumberGroupOffset, 0xFA);
  setRecordByte(body, 1, kNumberGroupOffset, 0xFC);
  setRecordByte(body, 0, kAlarmModeOffset, 0x00);
  setRecordByte(body, 1, kAlarmModeOffset, 0x08);
  setRecordByte(body, 2, kAlarmModeOffset, 0x02);
  // A text that no table holds, so an unchanged combo shows up plainly instead of coinciding with
  // its default.
  models[4]->setText(QStringLiteral("Combo1(0)"), QStringLiteral("typed by hand"));

  applyAlarmContentReply(makeReply('4', body), resolver);
  EXPECT_EQ(text(4, QStringLiteral("Combo1(0)")), QStringLiteral("typed by hand"));
  EXPECT_EQ(text(4, QStringLiteral("Combo1(1)")), QStringLiteral("24小时全天设防"));
  EXPECT_EQ(text(4, QStringLiteral("Combo1(2)")), QStringLiteral("关闭第八路继电器J8"));
  EXPECT_EQ(text(4, QStringLiteral("Combo1(3)")), QStringLiteral("24小时全天设防"));
  EXPECT_EQ(text(4, QStringLiteral("Combo1(4)")), QStringLiteral("关闭第八路继电器J8"));  // 0xFF
  EXPECT_EQ(text(4, QStringLiteral("Combo2(0)")), QStringLiteral("第1组报警号码"));       // unchanged
  EXPECT_EQ(text(4, QStringLiteral("Combo2(1)")), QStringLiteral("第4组报警号码"));
  EXPECT_EQ(text(4, QStringLiteral("Combo3(0)")), QStringLiteral("短信 + 彩信 + 电话"));  // unchanged
  EXPECT_EQ(text(4, QStringLiteral("Combo3(1)")), QStringLiteral("短信 + 彩信 + 电话"));  // unchanged
  EXPECT_EQ(text(4, QStringLiteral("Combo3(2)")), QStringLiteral("只发彩信"));
}

// Trigger edges map 0xFF to the rising edge and 0x00 to the falling one, while 0x01 is outside the
// table. Channel k + 1 of record k lands on a Combo4 index that is not k: channel 1 on index 8,
// channel 3 on index 0.
TEST_F(AlarmReply, GroupOneTriggerEdgesGoToTheirCombos) {
  Bytes body = blankRecords(true);
  for (int k = 0; k < kInputsPerGroup; ++k) setRecordByte(body, k, kTriggerEdgeOffset, 0x00);
  setRecordByte(body, 0, kTriggerEdgeOffset, 0xFF);  // channel 1 -> Combo4(8)
  setRecordByte(body, 2, kTriggerEdgeOffset, 0xFF);  // channel 3 -> Combo4(0)
  setRecordByte(body, 7, kTriggerEdgeOffset, 0x01);  // channel 8 -> Combo4(5): unchanged
  models[1]->setText(QStringLiteral("Combo4(5)"), QStringLiteral("上升沿"));
  applyAlarmContentReply(makeReply('1', body), resolver);
  EXPECT_EQ(text(1, QStringLiteral("Combo4(8)")), QStringLiteral("上升沿"));
  EXPECT_EQ(text(1, QStringLiteral("Combo4(9)")), QStringLiteral("下降沿"));
  EXPECT_EQ(text(1, QStringLiteral("Combo4(0)")), QStringLiteral("上升沿"));
  EXPECT_EQ(text(1, QStringLiteral("Combo4(5)")), QStringLiteral("上升沿"));
  EXPECT_FALSE(models[2]->contains(QStringLiteral("Combo4(8)")));  // windows have no trigger edge
}

// The InputUseCode is the last body byte. Of the tested values only 0xFF selects sensors, and both
// options are set as opposites each time.
TEST_F(AlarmReply, InputUseByte) {
  struct Case {
    std::uint8_t byte;
    bool sensors;
  };
  for (const Case c : {Case{0x00, false}, Case{0x7F, false}, Case{0xFF, true}}) {
    Bytes body = blankRecords(true);
    body.back() = c.byte;
    applyAlarmContentReply(makeReply('1', body), resolver);
    EXPECT_EQ(models[1]->option(inputUseSensorsControl()), c.sensors) << int(c.byte);
    EXPECT_EQ(models[1]->option(inputUseButtonsControl()), !c.sensors) << int(c.byte);
  }
}

TEST_F(AlarmReply, TextSlots) {
  Bytes body = blankRecords(false);
  // Record 0: a slot that begins FF FF empties the box, whatever follows.
  setSlot(body, 0, kMessageOffset + 2, QStringLiteral("ignored"));
  // Record 1: 29 characters without an end mark; +63 is not read.
  const QString full29 = QString(29, QChar(0x8B66));
  setSlot(body, 1, kMessageOffset, full29);
  setRecordByte(body, 1, 63, 0x00);
  // Record 2: 24 appliance characters fill the slot; record 3 follows right after.
  const QString full24 = QString(24, QLatin1Char('x'));
  setSlot(body, 2, kApplianceOffset, full24);
  setSlot(body, 3, kMessageOffset, QStringLiteral("next"));
  // Record 4: the unit's CR LF is a line break; a lone LF becomes one too.
  setSlot(body, 4, kMessageOffset, QStringLiteral("a\r\nb"));
  setSlot(body, 4, kApplianceOffset, QStringLiteral("c\nd"));

  applyAlarmContentReply(makeReply('2', body), resolver);
  EXPECT_EQ(text(2, QStringLiteral("Text1(0)")), QString());
  EXPECT_EQ(text(2, QStringLiteral("Text1(1)")), full29);
  EXPECT_EQ(text(2, QStringLiteral("Text2(2)")), full24);
  EXPECT_EQ(text(2, QStringLiteral("Text1(3)")), QStringLiteral("next"));
  EXPECT_EQ(text(2, QStringLiteral("Text1(4)")), QStringLiteral("a\r\nb"));
  // A lone LF from the unit is stored as CR LF in the model, the same form the unit's own line
  // breaks keep.
  EXPECT_EQ(text(2, QStringLiteral("Text2(4)")), QStringLiteral("c\r\nd"));
}

// Only GroupDigits '1' to '8' name a group. For any other digit the minimum length is just the
// digit byte, so a dispatcher can take the reply as complete without waiting for the record bytes,
// and the resolver is never asked.
TEST_F(AlarmReply, DigitsOutsideOneToEightApplyNothing) {
  for (char digit : {'0', '9', static_cast<char>(0xFF)}) {
    const ReplyState reply = makeReply(digit, Bytes(900, 0x00));
    EXPECT_EQ(applyAlarmContentReply(reply, resolver), 0);
    EXPECT_EQ(alarmContentReplyMinLength(reply), reply.bodyStart + 1);
  }
  EXPECT_TRUE(asked.empty());
}

TEST_F(AlarmReply, ShortRepliesApplyNothing) {
  struct Case {
    char digit;
    std::size_t records;  // bytes after the GroupDigit
    bool applied;
  };
  // Group 2 needs eight records of kRecordSize bytes, 896 in all, while group 1 needs 897 because
  // its InputUseCode follows them. The 0xF7 fill makes an applied reply actually change fields.
  const Case cases[] = {
      {'2', 896, true}, {'2', 895, false}, {'2', 10, false},
      {'1', 897, true}, {'1', 896, false},  // group 1 needs its InputUseCode as well
  };
  for (const Case& c : cases) {
    asked.clear();
    ReplyState reply = makeReply(c.digit, Bytes(c.records, 0xF7));
    EXPECT_EQ(alarmContentReplyMinLength(reply) <= static_cast<int>(reply.buffer.size()), c.applied);
    EXPECT_EQ(applyAlarmContentReply(reply, resolver) != 0, c.applied) << c.digit << " " << c.records;
    EXPECT_EQ(asked.empty(), !c.applied);  // a short reply creates no window
  }

  // Popping the last byte removes the GroupDigit itself, leaving a buffer that ends at bodyStart.
  ReplyState noDigit = makeReply('2', {});
  noDigit.buffer.pop_back();
  EXPECT_GT(alarmContentReplyMinLength(noDigit), static_cast<int>(noDigit.buffer.size()));
  EXPECT_EQ(applyAlarmContentReply(noDigit, resolver), 0);
}

// Goes through the hook rather than the function, so minLength guards apply exactly as a
// dispatcher would use it. Only group 3's model changes: group 2's Text1(0) keeps default message
// 9, which is (2 - 1) * 8 + 0 + 1.
TEST_F(AlarmReply, GroupThreeReplyGoesToTheResolversGroupThreeModel) {
  Bytes body = blankRecords(false);
  setSlot(body, 0, kMessageOffset, QStringLiteral("第三组"));
  ReplyHook hook = alarmContentReplyHook(resolver);
  const ReplyState reply = makeReply('3', body);
  ASSERT_LE(hook.minLength(reply), static_cast<int>(reply.buffer.size()));
  hook.apply(reply);
  EXPECT_EQ(asked, std::vector<int>{3});
  EXPECT_EQ(text(3, QStringLiteral("Text1(0)")), QStringLiteral("第三组"));
  EXPECT_EQ(text(2, QStringLiteral("Text1(0)")), defaultAlarmMessage(9));
  EXPECT_EQ(text(1, QStringLiteral("Text21(0)")), defaultAlarmMessage(1));

  // Applying the same reply again leaves the same fields.
  hook.apply(reply);
  EXPECT_EQ(text(3, QStringLiteral("Text1(0)")), QStringLiteral("第三组"));
}

// A buffer one byte short must neither apply nor end a waiting read. The full buffer then sets the
// status and fills group 5, whose first default message is number 33 = (5 - 1) * 8 + 1.
TEST_F(AlarmReply, ThroughTheDispatcher) {
  Dispatcher dispatcher;
  dispatcher.setReplyHook(kAlarmContentReplyKind, alarmContentReplyHook(resolver));
  Bytes body = blankRecords(false);
  setSlot(body, 0, kMessageOffset, QStringLiteral("五"));
  const ReplyState reply = makeReply('5', body);

  Bytes shortened(reply.buffer.begin(), reply.buffer.end() - 1);
  dispatcher.receive(shortened);
  EXPECT_TRUE(asked.empty());
  EXPECT_NE(dispatcher.state().status, kAlarmContentReplyKind);  // a waiting read does not end on it
  EXPECT_EQ(text(5, QStringLiteral("Text1(0)")), defaultAlarmMessage(33));

  dispatcher.receive(reply.buffer);
  EXPECT_EQ(dispatcher.state().status, kAlarmContentReplyKind);
  EXPECT_EQ(text(5, QStringLiteral("Text1(0)")), QStringLiteral("五"));
}

TEST_F(AlarmReply, ClosedWindowIsGivenByTheResolverOnlyWhenTheReplyIsApplied) {
  // A resolver that reports no window (for example while the registry is
  // being torn down) leaves the reply unapplied and nothing fails.
  GroupModelResolver none = [](int) -> FieldModel* { return nullptr; };
  // Both a resolver that returns nullptr and a default-constructed resolver give 0 with no field
  // changed.
  EXPECT_EQ(applyAlarmContentReply(makeReply('6', blankRecords(false)), none), 0);
  EXPECT_EQ(applyAlarmContentReply(makeReply('6', blankRecords(false)), GroupModelResolver()), 0);
}

}  // namespace
}  // namespace rtu::alarm
