#include "protocol/gbk.h"

#include <QSet>

#include <gtest/gtest.h>

namespace rtu {
namespace {

TEST(Gbk, RoundTripsChineseAndAscii) {
  const QString text = QStringLiteral("AB你好，测量参数返回：");
  const auto bytes = toGbk(text);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->substr(0, 4), std::string("AB\xC4\xE3", 4));
  EXPECT_EQ(fromGbk(*bytes), text);
}

TEST(Gbk, RefusesCharactersWithoutACode) {
  EXPECT_FALSE(toGbk(QString::fromUcs4(U"\U0001F600")));  // emoji
  EXPECT_FALSE(toGbk(QString(QChar(0xD800))));           // lone surrogate
  EXPECT_TRUE(toGbk(""));
}

TEST(Gbk, UndecodableBytesBecomeReplacementCharacters) {
  EXPECT_EQ(fromGbk(std::string("A\xC4", 2)), QString("A") + QChar(0xFFFD));  // first byte alone at the end
  EXPECT_EQ(fromGbk(std::string("\xFF\x41" "B", 3)), QString(QChar(0xFFFD)) + "B");
  EXPECT_EQ(fromGbk(std::string("\0A", 2)), QString(QChar(0)) + "A");
}

TEST(Gbk, SingleBytes) {
  EXPECT_EQ(gbkByteChar(0x41), "A");
  EXPECT_EQ(gbkByteChar(0x00), QString(QChar(0)));
  EXPECT_EQ(gbkByteChar(0x80), QString(QChar(0x20AC)));
  EXPECT_EQ(gbkByteChar(0xC4), QString(QChar(0xFFFD)));
  EXPECT_EQ(gbkByteChar(0xFF), QString(QChar(0xFFFD)));
  EXPECT_EQ(gbkSingleByte(u'a'), 0x61);
  EXPECT_EQ(gbkSingleByte(QChar(0x20AC)), 0x80);
  EXPECT_FALSE(gbkSingleByte(QChar(0x4F60)));
  EXPECT_FALSE(gbkSingleByte(QChar(0xFFFD)));
  EXPECT_FALSE(gbkSingleByte(QChar(0xE9)));
}

TEST(Gb18030, RoundTripsEveryPlane) {
  const QString text = QStringLiteral("设置 ABC ") + QString::fromUcs4(U"\U0001F600");
  const std::string bytes = toGb18030(text);
  EXPECT_EQ(fromGb18030(bytes), text);
  EXPECT_EQ(toGb18030(QStringLiteral("你")), std::string("\xC4\xE3", 2));
  EXPECT_FALSE(fromGb18030(std::string("\x81", 1)));
  EXPECT_EQ(fromGb18030(""), QString(""));
}

// The few private-use characters the store's code page has no code for are
// written as "?"; the rest of the text stays.
TEST(Gb18030, ACharacterWithoutACodeCostsOnlyItself) {
  const QString text = QString("a") + QChar(0xE78D) + QStringLiteral("中") + QChar(0xE864);
  EXPECT_EQ(fromGb18030(toGb18030(text)), QStringLiteral("a?中?"));
}

// A one-byte slot shows every byte apart and sends it back as it came: 0x80
// is the euro sign, as the code page gives it, every other byte the
// character of its code.
TEST(AnsiSlot, EveryByteShowsApartAndGoesBackAsItCame) {
  QSet<QChar> shown;
  for (int b = 0; b < 0xFF; ++b) {
    const QChar ch = ansiSlotChar(static_cast<std::uint8_t>(b));
    shown.insert(ch);
    EXPECT_EQ(ansiSlotByte(ch), b) << b;
  }
  EXPECT_EQ(shown.size(), 0xFF);
  EXPECT_EQ(ansiSlotChar(0x80), QChar(0x20AC));
  EXPECT_EQ(ansiSlotChar(0x81), QChar(0x81));
  EXPECT_EQ(ansiSlotByte(QChar(0x20AC)), 0x80) << "a typed euro sign";
  EXPECT_EQ(ansiSlotByte(QChar(0x80)), 0x80);
  EXPECT_FALSE(ansiSlotByte(QChar(0xFF)));
  EXPECT_FALSE(ansiSlotByte(QChar(0x4E2D)));
}

TEST(Gb18030, AsciiBytesAreTheirCharactersControlsAndNulIncluded) {
  const std::string bytes("139\r\n\0\x7F,\"", 9);
  EXPECT_EQ(fromGb18030(bytes), QString::fromLatin1(bytes.data(), 9));
  EXPECT_EQ(fromGb18030(std::string("ID \xC4\xE3\r\n")), QStringLiteral("ID 你\r\n"));
}

}  // namespace
}  // namespace rtu
