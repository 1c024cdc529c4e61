// The alarm numbers page's frame, input checks and reply, without widgets.

#include "pages/unit/alarm_numbers.h"
#include "protocol/frame.h"
#include "unit_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace rtu::unit {
namespace {

using namespace support;
namespace a = alarm_numbers;

// A page as on a first start: the page defaults plus the initial over-the-air password.
void firstStart(FieldModel& m) {
  loadDefaults(MainPage::AlarmNumbers, m);
  m.setText(a::kPassword, initialOverTheAirPassword());
}

// Body offsets of frames for unit "123" (two ID bytes).
constexpr std::size_t kBody = 3;

// For an 11-digit ID the header is 7 bytes, and after it come 8 tag bytes, 576 data bytes, the end
// marker at 7+584 and one checksum byte: 8+576+2+1=587 bytes after the header.
TEST(AlarmNumbersFrame, AFirstStartWithoutPasswordSendsFFFromTheNumbersToTheEndMarker) {
  FieldModel m;
  firstStart(m);
  m.setText(a::kPassword, QString());
  const Bytes frame = bytesOf(buildAlarmNumbersFrame("13912345678", m));
  ASSERT_EQ(frame.size(), 6u + 588u);
  EXPECT_EQ(hexText(slice(frame, 0, 15)), "76 13 91 23 45 67 8F 43 4F 4D 53 4D 53 47 36");
  EXPECT_EQ(slice(frame, 7 + 8, 576), repeat(0xFF, 576));
  EXPECT_EQ(hexText(slice(frame, 7 + 584, 2)), "0D 0C");
  EXPECT_EQ(frame.back(), frameChecksum(frame, frame.size() - 1));
}

struct FieldCase {
  const char* name;
  std::function<void(FieldModel&)> edit;
  std::size_t offset;  // body offset
  const char* bytes;
};

class AlarmNumberFields : public ::testing::TestWithParam<FieldCase> {};

// Each case edits one field of a first-start page and finds its bytes at kBody plus the case's
// offset.
TEST_P(AlarmNumberFields, EachValueLandsAtItsOffset) {
  const FieldCase& c = GetParam();
  FieldModel m;
  firstStart(m);
  c.edit(m);
  const Bytes frame = bytesOf(buildAlarmNumbersFrame("123", m));
  ASSERT_EQ(frame.size(), 2u + 588u);
  const Bytes expected = hex(c.bytes);
  EXPECT_EQ(hexText(slice(frame, kBody + c.offset, expected.size())), hexText(expected));
  EXPECT_EQ(frame.back(), frameChecksum(frame, frame.size() - 1));
}

std::function<void(FieldModel&)> text(const QString& control, const QString& value) {
  return [control, value](FieldModel& m) { m.setText(control, value); };
}

const char kSixteenFF[] = "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF";

// Each group takes 96 body bytes, six numbers of 16, from 8: number 6 of group 5 lies at
// 8+4·96+5·16=472. The e-mail's 32 bytes follow at 488 and a 33rd character is cut off. The
// picture byte sits at 523, and only the two exact upper-case texts give 00 and 01. The password
// takes 8 bytes from 524, four characters. Then come 16 bytes each for the arming report,
// longitude and latitude, ending at 584 where 0D 0C stands.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmNumberFields,
    ::testing::Values(
        FieldCase{"first number after 000", text(alarmNumberControl(1, 1), "0001234"), 8,
                  "00 12 34 FF FF FF FF FF FF FF FF FF FF FF FF FF FF"},
        FieldCase{"a fixed line", text(alarmNumberControl(1, 2), "*123"), 24, "2A 12 3F FF"},
        FieldCase{"group 2 starts at 104", text(alarmNumberControl(2, 1), "QQ:12345"), 104, "CC 12 34 5F FF"},
        FieldCase{"the last number before the e-mail", text(alarmNumberControl(5, 6), "13912345678"), 472,
                  "81 13 91 23 45 67 8F FF FF FF FF FF FF FF FF FF FF"},
        FieldCase{"e-mail of 32", text(a::kEmail, "abcdefghijklmnopqrstuvwxyz@qq.cn"), 488,
                  "61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 40 71 71 2E 63 6E "
                  "FF FF FF FF"},
        FieldCase{"e-mail of 33 cut", text(a::kEmail, "abcdefghijklmnopqrstuvwxyz@qq.com"), 517,
                  "2E 63 6F FF FF FF FF"},
        FieldCase{"large pictures", text(a::kPictureSize, "大图 640X480"), 520, "FF FF FF 00"},
        FieldCase{"small pictures", text(a::kPictureSize, "小图 160X180"), 523, "01"},
        FieldCase{"middle pictures", text(a::kPictureSize, "中图 320X240"), 523, "FF"},
        FieldCase{"another case of the X", text(a::kPictureSize, "大图 640x480"), 523, "FF"},
        FieldCase{"one password character", text(a::kPassword, "开"), 523, "FF 5F 00 FF FF FF FF FF FF FF FF FF FF"},
        FieldCase{"a password of five", text(a::kPassword, "开门大吉啊"), 524, "5F 00 95 E8 59 27 54 09 FF FF FF FF"},
        FieldCase{"no password", text(a::kPassword, ""), 524, "FF FF FF FF FF FF FF FF"},
        FieldCase{"arming report number", text(a::kArmingReport, "+8613912345678"), 536,
                  "91 86 13 91 23 45 67 8F FF FF FF FF FF FF FF FF"},
        FieldCase{"longitude", text(a::kLongitude, "119.665745"), 552,
                  "31 31 39 2E 36 36 35 37 34 35 FF FF FF FF FF FF FF"},
        FieldCase{"latitude cut to 16", text(a::kLatitude, "26.0123456789012345"), 568,
                  "32 36 2E 30 31 32 33 34 35 36 37 38 39 30 31 32 0D 0C"}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return "case" + std::to_string(info.index); });

// Number fields and the arming report are refused with the digits message; e-mail, longitude and
// latitude are refused with the one-byte message, each naming its field.
TEST(AlarmNumbersInput, ValuesThatCannotBeWrittenAreRefusedNamingTheField) {
  const QString digitsOnly = "只能填数字，数字前可加“000”、“QQ:”、“+”、“*”或“*+”！";
  const QString oneByte = "只能填英文字母、数字和英文标点符号，不能有汉字或全角符号！";
  const std::vector<std::pair<std::function<void(FieldModel&)>, QString>> cases = {
      {text(alarmNumberControl(1, 1), "139a"), "“第1组报警号码”的第1个号码" + digitsOnly},
      {text(alarmNumberControl(3, 4), "139 1234 5678"), "“第3组报警号码”的第4个号码" + digitsOnly},
      {text(alarmNumberControl(5, 6), "000F"), "“第5组报警号码”的第6个号码" + digitsOnly},
      {text(a::kArmingReport, "139-1234"),
       "“当设防/解防状态发生变化时，向以下手机号码或网络ID号码发送报告信息。”中的号码" + digitsOnly},
      {text(a::kEmail, "报警@qq.com"), "“接收报警的电子邮箱”" + oneByte},
      {text(a::kLongitude, "东经119.6"), "“经度”" + oneByte},
      {text(a::kLatitude, "26．01"), "“纬度”" + oneByte},
  };
  for (const auto& [edit, message] : cases) {
    SCOPED_TRACE(message.toStdString());
    FieldModel m;
    firstStart(m);
    edit(m);
    const BuiltFrame frame = buildAlarmNumbersFrame("123", m);
    // A refused page builds no frame and gives the title and text of the message.
    EXPECT_FALSE(frame.ok());
    EXPECT_EQ(frame.errorTitle(), "系统出错！");
    EXPECT_EQ(frame.errorText(), message);
  }
  // A cut-off character is not looked at; a Chinese password is what the slot carries.
  FieldModel m;
  firstStart(m);
  m.setText(a::kEmail, QString(32, 'a') + "邮箱");
  m.setText(alarmNumberControl(2, 2), "*+" + QString(29, '1') + "X");
  // The input check lets Chinese characters through in the password.
  m.setText(a::kPassword, "汉字密码");
  EXPECT_EQ(alarmNumbersInputProblem(m), std::nullopt);
}

// RTU_OTA_PASSWORD, when set, replaces the built-in default of four characters; its UTF-8 value is
// read back as text, and it is unset at the end so no later test sees it.
TEST(AlarmNumbersInput, ThePasswordStartsAsAFixedTextOfFourCharacters) {
  qunsetenv("RTU_OTA_PASSWORD");
  EXPECT_EQ(initialOverTheAirPassword(), QString::fromUtf8(kDefaultOverTheAirPassword));
  EXPECT_EQ(initialOverTheAirPassword().size(), 4);
  qputenv("RTU_OTA_PASSWORD", QStringLiteral("本机密码").toUtf8());
  EXPECT_EQ(initialOverTheAirPassword(), "本机密码");
  qunsetenv("RTU_OTA_PASSWORD");
}

// ---------------------------------------------------------------------------
// The reply

void samplePage(FieldModel& m) {
  firstStart(m);
  // Each number first gets its own digits "1391234" + group + number; the lines below then put in
  // each prefix form and a 30-digit number.
  for (int g = 1; g <= kAlarmNumberGroups; ++g)
    for (int number = 1; number <= kNumbersPerGroup; ++number)
      m.setText(alarmNumberControl(g, number), QStringLiteral("1391234%1%2").arg(g).arg(number));
  m.setText(alarmNumberControl(1, 1), "0001234");
  m.setText(alarmNumberControl(1, 2), "*123");
  m.setText(alarmNumberControl(1, 3), "*+8613");
  m.setText(alarmNumberControl(1, 4), "QQ:12345");
  m.setText(alarmNumberControl(1, 5), "+8613912345678");
  m.setText(alarmNumberControl(5, 6), "123456789012345678901234567890");
  m.setText(a::kEmail, "abcdefghijklmnopqrstuvwxyz@qq.cn");
  m.setText(a::kPictureSize, "小图 160X180");
  m.setText(a::kPassword, "开门");
  m.setText(a::kArmingReport, "00013912345678");
  m.setText(a::kLongitude, "119.665745");
  m.setText(a::kLatitude, "26.012345");
}

Bytes sampleFrame() {
  FieldModel m;
  samplePage(m);
  return bytesOf(buildAlarmNumbersFrame("123", m));
}

TEST(AlarmNumbersReply, WhateverBytesTheUnitHoldsItsReadIsWrittenBack) {
  // Offsets here count from the data, 8 below the body offsets: the e-mail at 488−8=480, and the
  // 30th number (group 5, number 6) at 16·29=464.
  expectEveryByteWrittenBack(sampleFrame(), kAlarmNumbersReplyKind,
                             {{"first number", 0, 16, false},
                              {"a 30-digit number", 16 * 29, 16, false},
                              {"email", 480, 32, true},
                              {"arming report", 528, 16, false},
                              {"longitude", 544, 16, true},
                              {"latitude", 560, 16, true}},
                             [](FieldModel& m) { firstStart(m); }, applyAlarmNumbersReply,
                             [](const FieldModel& m) { return buildAlarmNumbersFrame("123", m); });
}

TEST(AlarmNumbersReply, AWrittenPageReadsBackWhole) {
  FieldModel sent;
  samplePage(sent);
  const ReplyState reply = replyFromFrame(bytesOf(buildAlarmNumbersFrame("123", sent)), kAlarmNumbersReplyKind);
  FieldModel m;
  firstStart(m);
  applyAlarmNumbersReply(reply, m);
  for (const FieldSpec& field : mainPageFields(MainPage::AlarmNumbers))
    EXPECT_EQ(m.text(field.control), sent.text(field.control)) << field.control.toStdString();
  EXPECT_EQ(m.text(a::kPassword), "开门");
}

TEST(AlarmNumbersReply, PictureSizeAndPasswordReadAsTheirTablesSay) {
  struct Case {
    const char* bytes;  // from reply offset 515
    const char* size;
    const char* password;
  };
  // Data offset 515 is the picture byte, and the password's two-byte characters follow it. A first
  // character of FF FF reads as empty even when 5F 00 follows; a byte of 02 leaves the picture
  // size as it was.
  const Case cases[] = {
      {"FF 5F 00 FF FF", "中图 320X240", "开"},
      {"00 FF FF 5F 00", "大图 640X480", ""},
      {"01 00 41 00 42 00 43 00 44", "小图 160X180", "ABCD"},
      {"02 00 41 FF FF", "unchanged", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    ReplyState reply = replyFromFrame(sampleFrame(), 0xD6);
    const Bytes patch = hex(c.bytes);
    // Patches the bytes into the reply's buffer at its body start plus data offset 515.
    std::copy(patch.begin(), patch.end(), reply.buffer.begin() + reply.bodyStart + 515);
    FieldModel m;
    m.setText(a::kPictureSize, "unchanged");
    applyAlarmNumbersReply(reply, m);
    EXPECT_EQ(m.text(a::kPictureSize), c.size);
    EXPECT_EQ(m.text(a::kPassword), c.password);
  }
}

TEST(AlarmNumbersReply, TheHookNeedsAll576DataBytes) {
  FieldModel m;
  Dispatcher d;
  d.setReplyHook(kAlarmNumbersReplyKind, alarmNumbersReplyHook(m));
  const Bytes whole = replyFromFrame(sampleFrame(), 0xD6).buffer;
  // With four bytes ahead of the data, one byte short of 576 leaves the model untouched; the full
  // length fills it.
  d.receive(slice(whole, 0, 4 + 575));
  EXPECT_EQ(m.text(a::kLatitude), "");
  d.receive(slice(whole, 0, 4 + 576));
  EXPECT_EQ(m.text(a::kLatitude), "26.012345");
  EXPECT_EQ(m.text(alarmNumberControl(1, 1)), "0001234");
}

}  // namespace
}  // namespace rtu::unit
