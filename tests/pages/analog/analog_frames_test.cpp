// The analogue page's two write frames, the replies that bring the page back
// and the measurement request, byte by byte.

#include "pages/analog/analog_frames.h"
#include "pages/analog/analog_operations.h"
#include "pages/analog/analog_page.h"
#include "protocol/dispatch.h"
#include "protocol/hex.h"

#include <gtest/gtest.h>

#include <numeric>

namespace rtu::analog {
namespace {

using test::hex;
using test::hexText;
using test::operator+;

const QString kUnit = QStringLiteral("123456789");  // five ID bytes: 12 34 56 78 9F
// Every frame starts with one lead byte and then these ID bytes; the offsets called W below are
// counted after them.
constexpr int kIdBytes = 5;

// Sets every page field to its default through setValue, so each test writes only the boxes it
// checks.
void loadDefaults(FieldModel& model) {
  for (const FieldSpec& field : analogPageFields()) model.setValue(field.control, field.defaultValue);
}

// Bytes W .. W + n - 1 of a frame (W counted from the first byte after the ID).
std::string at(const Bytes& frame, int w, int n) {
  // W 0 is frame index 1 + kIdBytes, past the lead byte and the ID; for example, at(frame, 9, 32)
  // covers indices 15..46.
  const auto from = frame.begin() + 1 + kIdBytes + w;
  return hexText(Bytes(from, from + n));
}

std::string ff(int n) {
  std::string s;
  // Builds the hexText form of n FF bytes; n = 0 gives an empty string.
  for (int i = 0; i < n; ++i) s += i ? " FF" : "FF";
  return s;
}

bool checksumHolds(const Bytes& frame) {
  // The last byte must equal the low byte of the sum of every byte before it, the lead byte and
  // the ID included; for example, bytes 80 90 sum to 0x110, so the checksum is 10.
  const unsigned sum = std::accumulate(frame.begin(), frame.end() - 1, 0u);
  return frame.back() == static_cast<std::uint8_t>(sum);
}

// A unit reply of `kind` carrying the frame's bytes from W `from` to the
// end (the checksum included, as a unit's reply ends with one).
Bytes replyOf(const Bytes& frame, std::uint8_t kind, int from) {
  // The seven header bytes are a lead byte, the five ID bytes and the kind, so reply offset R
  // equals W - from. Settings replies use from = 10 and texts replies use 9.
  Bytes reply = hex("75 12 34 56 78 9F") + Bytes{kind};
  reply.insert(reply.end(), frame.begin() + 1 + kIdBytes + from, frame.end());
  return reply;
}

// The data-arrival handler with the page's two hooks into `model`.
struct Receiver {
  explicit Receiver(FieldModel& model) {
    // The hooks apply replies of their kind to `model`, and the tests then read the page from that
    // model.
    dispatcher.setReplyHook(kAnalogTextsReplyKind, analogTextsReplyHook(model));
    dispatcher.setReplyHook(kAnalogSettingsReplyKind, analogSettingsReplyHook(model));
  }
  Dispatcher dispatcher;
};

// R of the settings reply is W - 10; the reply starts after 7 bytes.
constexpr std::size_t settingsByte(int r) { return static_cast<std::size_t>(7 + r); }

// Slot k occupies W 9 + 32k. Each character takes two bytes, high byte first ("A" is 00 41), a
// slot holds at most 16 characters, and the rest is FF. The 26 slots end at W840, followed by the
// end mark 0D 0C and the checksum: 1 + 5 + 9 + 832 + 2 + 1 = 850 bytes.
TEST(AnalogFrames, TheTextsFrameCarriesTwentySixSlotsOfSixteenCharacters) {
  FieldModel model;
  loadDefaults(model);
  model.setText("Text1(1)", "A");
  model.setText("Text1(3)", "一二三四五六七八九十ABCDEFGHIJ");  // 20 characters
  model.setText("Text1(4)", "关");
  model.setText("Text2(13)", "测量");
  const std::optional<Bytes> frame = buildAnalogTextsFrame(kUnit, model);
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->size(), static_cast<std::size_t>(kIdBytes + 845));
  // These are the lead byte, the ID and the nine tag bytes; the tag's last byte, 03, differs from
  // the 01 and 02 of the two settings records.
  EXPECT_EQ(hexText(Bytes(frame->begin(), frame->begin() + 15)), "75 12 34 56 78 9F 43 4F 4D 53 4D 53 41 99 03");
  EXPECT_EQ(at(*frame, 9, 32), "00 41 " + ff(30));
  EXPECT_EQ(at(*frame, 41, 32), ff(32)) << "an empty text leaves its slot 0xFF";
  EXPECT_EQ(at(*frame, 73, 4), "4E 00 4E 8C");
  // The text's 16th character is F (ten Chinese characters and then A..F), so G..J are not sent.
  EXPECT_EQ(at(*frame, 73 + 30, 2), "00 46") << "the 16th character fills the slot, no end mark";
  EXPECT_EQ(at(*frame, 105, 4), "51 73 FF FF") << "the next slot at its fixed place";
  // Text2(13) sits in the 26th and last slot, which starts at 9 + 25 × 32 = 809.
  EXPECT_EQ(at(*frame, 809, 4), "6D 4B 91 CF");
  EXPECT_EQ(at(*frame, 813, 28), ff(28));
  EXPECT_EQ(at(*frame, 841, 2), "0D 0C");
  EXPECT_TRUE(checksumHolds(*frame));
  EXPECT_FALSE(buildAnalogTextsFrame("12a", model)) << "a refused unit ID";
}

// The defaults fill the limits record (W0..W252) and the scale record (W253..W508), and the
// checksum follows: 1 + 5 + 510 = 516 bytes.
TEST(AnalogFrames, TheSettingsFrameOfThePageDefaults) {
  FieldModel model;
  loadDefaults(model);
  const std::optional<Bytes> frame = buildAnalogSettingsFrame(kUnit, model);
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->size(), static_cast<std::size_t>(kIdBytes + 511));
  EXPECT_EQ((*frame)[0], 0x75);
  // AnalogLimitsRecord
  EXPECT_EQ(at(*frame, 0, 10), "43 4F 4D 53 4D 53 41 99 01 FF") << "the tag and the mask";
  // The alarm numbers are six 8-byte packed numbers at W10..W57.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(at(*frame, 10 + 8 * i, 8), ff(8)) << "alarm number " << i;
  EXPECT_EQ(at(*frame, 50, 8), "00 00 00 00 00 FF FF FF") << "an empty sixth number goes out as ten zeros";
  EXPECT_TRUE(model.text("Text29(5)").isEmpty()) << "the builder leaves the box";
  EXPECT_EQ(at(*frame, 58, 16), ff(16)) << "eight fixed bytes and the send number";
  EXPECT_EQ(at(*frame, 74, 78), ff(78)) << "26 empty alarm values";
  EXPECT_EQ(at(*frame, 152, 26), ff(26)) << "13 modes and 13 fixed bytes";
  // Eight scaled channels have 3-byte fields at W178 (the symbols), W202 and W226, holding the
  // encodings of "V", "0" and "5.000".
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(at(*frame, 178 + 3 * k, 3), "56 FF FF") << k;
    EXPECT_EQ(at(*frame, 202 + 3 * k, 3), "0F FF FF") << k;
    EXPECT_EQ(at(*frame, 226 + 3 * k, 3), "5E 00 0F") << k;
  }
  // W250 is a fixed FF, and W251..W252 hold the end mark 0D 0C that closes the limits record.
  EXPECT_EQ(at(*frame, 250, 3), "FF 0D 0C");
  // AnalogScaleRecord
  EXPECT_EQ(at(*frame, 253, 9), "43 4F 4D 53 4D 53 41 99 02");
  EXPECT_EQ(at(*frame, 262, 3), "FF FF FF") << "an empty interval";
  // Names occupy 16-byte slots from W265, eight characters each, so this six-character default
  // leaves two FF pairs.
  EXPECT_EQ(at(*frame, 265, 16), "59 27 5E 86 00 31 53 F7 6C B9 4E 95 FF FF FF FF") << "大庆1号油井";
  EXPECT_EQ(at(*frame, 281, 64), ff(64));
  EXPECT_EQ(at(*frame, 345, 10), "4E 09 6C B3 57 5D 67 3A 62 3F") << "三河坝机房";
  // These are the scaled channels' two-byte Decimal2 fields: W473 holding "0" and W489 holding
  // "5".
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(at(*frame, 473 + 2 * k, 2), "0F FF") << k;
    EXPECT_EQ(at(*frame, 489 + 2 * k, 2), "5F FF") << k;
  }
  EXPECT_EQ(at(*frame, 505, 4), "02 FF 0D 0C") << "the hold time, a fixed byte, EndMarker";
  EXPECT_TRUE(checksumHolds(*frame));
}

// Emptying a scale box clears its channel's bit: Text32(2) gives FB, Text31(7) gives 7F and
// Text33(4) gives EF. A single space still counts as text, and the symbol Text34 is no scale box.
TEST(AnalogFrames, TheMaskHasABitForEachUChannelWithFourScaleBoxes) {
  struct Case {
    const char* control;
    QString text;
    std::uint8_t mask;
  };
  const Case cases[] = {
      {"Text32(2)", "", 0xFB}, {"Text31(7)", "", 0x7F}, {"Text30(0)", " ", 0xFF},
      {"Text33(4)", "", 0xEF}, {"Text34(1)", "", 0xFF},  // the unit symbol is no scale box
  };
  for (const Case& c : cases) {
    FieldModel model;
    loadDefaults(model);
    model.setText(c.control, c.text);
    EXPECT_EQ(analogChannelMask(model), c.mask) << c.control;
    const std::optional<Bytes> frame = buildAnalogSettingsFrame(kUnit, model);
    ASSERT_TRUE(frame);
    // The mask is W9, the byte right after the tag.
    EXPECT_EQ((*frame)[1 + kIdBytes + 9], c.mask) << c.control;
  }
  FieldModel model;
  loadDefaults(model);
  model.setText("Text32(2)", "");
  // The emptied Text32(2) also sends its own 3-byte field at W208 = 202 + 3 × 2 as all FF.
  EXPECT_EQ(at(*buildAnalogSettingsFrame(kUnit, model), 208, 3), "FF FF FF");
}

// Combo9(7) is the 13th mode, at W164, and its exact match gives 00; Combo7(0) at W152 has a
// trailing space and gives FF. The 26 three-byte alarm values run from W74 to W151.
TEST(AnalogFrames, ModesNamesAndValuesStandAtTheirPlaces) {
  FieldModel model;
  loadDefaults(model);
  model.setText("Combo9(7)", "只控制电器");
  model.setText("Combo7(0)", "只控制电器 ");
  model.setText("Text24(0)", "100.625");
  model.setText("Text23(0)", "-5.5");
  model.setText("Text36(7)", "9999");
  model.setText("Text22(1)", "一二三四五六七八九十");
  model.setText("Text35(7)", "机房");
  model.setText("Text30(7)", "1.25");
  model.setText("Text31(7)", "4.99");
  model.setText("Text34(7)", "kPa");
  model.setText("Text29(0)", "QQ:12345");
  model.setText("Text29(8)", "13912345678");
  model.setText("Text29(7)", "3600");
  model.setText("Text29(6)", "121");
  const Bytes frame = *buildAnalogSettingsFrame(kUnit, model);
  EXPECT_EQ(at(frame, 164, 1), "00");
  EXPECT_EQ(at(frame, 152, 1), "FF");
  EXPECT_EQ(at(frame, 74, 6), "10 0E 62 D5 E5 FF");
  EXPECT_EQ(at(frame, 149, 3), "99 99 FF");
  // Only the first eight of the ten characters fit in the 16-byte name slot.
  EXPECT_EQ(at(frame, 281, 16), "4E 00 4E 8C 4E 09 56 DB 4E 94 51 6D 4E 03 51 6B") << "the first eight characters";
  EXPECT_EQ(at(frame, 297, 2), "FF FF") << "the next slot at its place";
  EXPECT_EQ(at(frame, 457, 16), "67 3A 62 3F " + ff(12));
  EXPECT_EQ(at(frame, 487, 2), "1E 25");
  EXPECT_EQ(at(frame, 503, 2), "4E 99");
  EXPECT_EQ(at(frame, 199, 3), "6B 50 61");
  EXPECT_EQ(at(frame, 10, 8), "CC 12 34 5F FF FF FF FF");
  // The 11-digit send number fills five and a half bytes at W66, and the rest is F.
  EXPECT_EQ(at(frame, 66, 8), "13 91 23 45 67 8F FF FF");
  EXPECT_EQ(at(frame, 262, 3), "00 0E 10");
  // "121" is above the hold range, so it goes out as 120, which is 0x78 at W505.
  EXPECT_EQ(at(frame, 505, 1), "78");
  EXPECT_TRUE(checksumHolds(frame));
}

// Any one box that its encoder refuses makes the whole build return nothing: a non-digit in a
// number, a mixed-case prefix, a non-numeric interval or an empty hold.
TEST(AnalogFrames, BoxesThatCannotBeEncodedGiveNoFrame) {
  for (const auto& [control, text] : std::vector<std::pair<QString, QString>>{
           {"Text29(3)", "1x"}, {"Text29(8)", "Qq:1"}, {"Text29(7)", "abc"}, {"Text29(6)", ""}}) {
    FieldModel model;
    loadDefaults(model);
    model.setText(control, text);
    EXPECT_FALSE(buildAnalogSettingsFrame(kUnit, model)) << control.toStdString();
  }
}

// Every field in its encoding's range, through a frame and back.
TEST(AnalogFrames, AFrameFedBackAsAReplyRestoresThePage) {
  FieldModel sent;
  loadDefaults(sent);
  for (int j = 0; j < kChannels; ++j) {
    const ChannelControls& c = channelControls(j);
    sent.setText(c.name, QStringLiteral("井%1").arg(j));
    sent.setText(c.upper, QStringLiteral("%1.5").arg(100 + j));
    sent.setText(c.lower, QStringLiteral("-%1").arg(j));
    sent.setText(c.mode, j % 2 ? QStringLiteral("只控制电器") : QStringLiteral("报警+控制"));
    sent.setText(c.upperText, j == 12 ? QStringLiteral("一二三四五六七八九十ABCDEF") : QStringLiteral("开%1号泵").arg(j));
    sent.setText(c.lowerText, j == 3 ? QString() : QStringLiteral("关%1").arg(j));
    if (c.scaled) {
      sent.setText(c.voltageMin, QStringLiteral("0.%1").arg(j));
      sent.setText(c.voltageMax, QStringLiteral("+4.9"));
      sent.setText(c.displayMin, j == 7 ? QString() : QStringLiteral("-10"));
      sent.setText(c.displayMax, QStringLiteral("%1.5").arg(j * 10));
      sent.setText(c.symbol, j == 8 ? QStringLiteral("m3/") : QStringLiteral("kPa"));
    }
  }
  for (int i = 0; i < 5; ++i) sent.setText(alarmNumberControl(i), QStringLiteral("1391234567%1").arg(i));
  sent.setText(alarmNumberControl(5), QStringLiteral("QQ:123456"));
  sent.setText(kSendNumberControl, QStringLiteral("0001234567"));
  sent.setText(kIntervalControl, QStringLiteral("3600"));
  sent.setText(kHoldControl, QStringLiteral("45"));

  FieldModel page;
  loadDefaults(page);
  // Filling every box with "旧" first makes any field the hooks fail to write show up as a
  // mismatch.
  for (const FieldSpec& field : analogPageFields()) page.setText(field.control, QStringLiteral("旧"));
  Receiver unit(page);
  // Texts replies carry the frame from W9 and settings replies from W10, which are the offsets the
  // hooks read from.
  unit.dispatcher.receive(replyOf(*buildAnalogTextsFrame(kUnit, sent), kAnalogTextsReplyKind, 9));
  EXPECT_EQ(unit.dispatcher.state().status, kAnalogTextsReplyKind);
  unit.dispatcher.receive(replyOf(*buildAnalogSettingsFrame(kUnit, sent), kAnalogSettingsReplyKind, 10));
  EXPECT_EQ(unit.dispatcher.state().status, kAnalogSettingsReplyKind);
  for (const FieldSpec& field : analogPageFields()) {
    QString expected = sent.text(field.control);
    // The "QQ:" prefix comes back as the hex digits "CC", which encode to the same CC byte, so the
    // frames rebuilt from the page below still match.
    if (field.control == alarmNumberControl(5)) expected = QStringLiteral("CC123456");
    EXPECT_EQ(page.text(field.control), expected) << field.control.toStdString();
  }
  // Written back unchanged, the page read is accepted and sends what the unit holds.
  EXPECT_FALSE(analogPageRefusal(page)) << analogPageRefusal(page).value_or(QString()).toStdString();
  EXPECT_EQ(buildAnalogTextsFrame(kUnit, page), buildAnalogTextsFrame(kUnit, sent));
  EXPECT_EQ(buildAnalogSettingsFrame(kUnit, page), buildAnalogSettingsFrame(kUnit, sent));

  // The values that come back otherwise: an empty interval, an empty sixth
  // number, hexadecimal letters; the mode texts of the list.
  sent.setText(kIntervalControl, QString());
  sent.setText(alarmNumberControl(5), QString());
  sent.setText(alarmNumberControl(0), QStringLiteral("12ab"));
  // An empty interval goes out as FF FF FF, so it comes back as 16777215, and an empty sixth
  // number comes back as ten zeros.
  unit.dispatcher.receive(replyOf(*buildAnalogSettingsFrame(kUnit, sent), kAnalogSettingsReplyKind, 10));
  EXPECT_EQ(page.text(kIntervalControl), "16777215");
  EXPECT_EQ(page.text(alarmNumberControl(5)), "0000000000");
  EXPECT_EQ(page.text(alarmNumberControl(0)), "12AB");
  sent.setText(kIntervalControl, page.text(kIntervalControl));
  // Re-encoding 16777215 gives the same FF FF FF, so an empty interval survives a read followed by
  // a write.
  EXPECT_EQ(at(*buildAnalogSettingsFrame(kUnit, sent), 262, 3), "FF FF FF") << "16777215 goes out as it came";
}

TEST(AnalogFrames, TheSettingsReplyReadsEachFieldAtItsFixedPlace) {
  FieldModel defaults;
  loadDefaults(defaults);
  // Every case starts from the reply of the defaults and patches single bytes at reply offsets R.
  const Bytes base = replyOf(*buildAnalogSettingsFrame(kUnit, defaults), kAnalogSettingsReplyKind, 10);

  struct Case {
    const char* name;
    std::vector<std::pair<int, std::uint8_t>> bytes;  // R, byte
    std::vector<std::pair<QString, QString>> shown;   // control, text
  };
  // Mode 07 has no text, so Combo9(3) keeps "前". R64 = FF empties Text24(0), and the 12 at R65 is
  // never read, because Text23(0) still starts three bytes later, at R67.
  const Case cases[] = {
      {"mode 00 at R154", {{154, 0x00}}, {{"Combo9(7)", "只控制电器"}}},
      {"mode 07 at R150 leaves the combo", {{150, 0x07}}, {{"Combo9(3)", "前"}}},
      {"an empty value is still three bytes",
       {{64, 0xFF}, {65, 0x12}, {67, 0x12}, {68, 0x3F}},
       {{"Text24(0)", ""}, {"Text23(0)", "123"}}},
      {"a number with the prefix byte",
       {{16, 0xCC}, {17, 0x12}, {18, 0x34}, {19, 0x5F}},
       {{"Text29(2)", "CC12345"}}},
      {"the hold byte C8", {{495, 0xC8}}, {{"Text29(6)", "200"}}},
      {"an interval", {{252, 0x00}, {253, 0x0E}, {254, 0x10}}, {{"Text29(7)", "3600"}}},
      {"a symbol read to its first FF", {{168, 0x6D}, {169, 0x41}, {170, 0x56}}, {{"Text34(0)", "mAV"}}},
      {"a name read from its slot", {{255, 0x00}, {256, 0x41}, {257, 0xFF}, {258, 0xFF}}, {{"Text22(0)", "A"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldModel page;
    loadDefaults(page);
    // Each checked control starts as "前", so a case that expects "前" back checks that the hook
    // left that box alone.
    for (const auto& [control, text] : c.shown) page.setText(control, QStringLiteral("前"));
    Bytes reply = base;
    for (const auto& [r, b] : c.bytes) reply[settingsByte(r)] = b;
    Receiver(page).dispatcher.receive(reply);
    for (const auto& [control, text] : c.shown) EXPECT_EQ(page.text(control), text) << control.toStdString();
  }

  // Whatever stands at R48..R55, R155..R167 and R240..R251, no box changes.
  FieldModel plain;
  // These ranges are W58..W65, W165..W177 and W250..W261, which hold fixed bytes, the end mark and
  // the scale tag. Both models start without defaults and receive the same base apart from these
  // bytes.
  FieldModel noisy;
  Receiver(plain).dispatcher.receive(base);
  Bytes reply = base;
  for (int r = 48; r <= 55; ++r) reply[settingsByte(r)] = 0x12;
  for (int r = 155; r <= 167; ++r) reply[settingsByte(r)] = 0x00;
  for (int r = 240; r <= 251; ++r) reply[settingsByte(r)] = 0x31;
  Receiver(noisy).dispatcher.receive(reply);
  for (const FieldSpec& field : analogPageFields())
    EXPECT_EQ(noisy.text(field.control), plain.text(field.control)) << field.control.toStdString();
}

TEST(AnalogFrames, TheTextsReplyReadsEachSlotFromItsStart) {
  // The body follows a four-byte header, and its offsets are W - 9, so Text1(3)'s slot at W73
  // starts at 64 and Text1(4)'s slot at 96.
  Bytes body(static_cast<std::size_t>(kTextsReplyBytes), 0xFF);
  for (int i = 0; i < 16; ++i) {  // Text1(3): sixteen characters, no end mark
    body[static_cast<std::size_t>(64 + 2 * i)] = 0x00;
    body[static_cast<std::size_t>(64 + 2 * i + 1)] = static_cast<std::uint8_t>('a' + i);
  }
  body[96] = 0x00;
  body[97] = 'Z';
  FieldModel page;
  page.setText("Text1(1)", "旧");
  page.setText("Text2(13)", "旧");
  Receiver unit(page);
  // Every other body byte is FF, so Text1(1) and Text2(13) read as empty slots.
  unit.dispatcher.receive(hex("72 12 3F DE") + body);
  EXPECT_EQ(page.text("Text1(3)"), "abcdefghijklmnop");
  EXPECT_EQ(page.text("Text1(4)"), "Z");
  EXPECT_EQ(page.text("Text1(1)"), "") << "an empty slot empties its box";
  EXPECT_EQ(page.text("Text2(13)"), "");
}

// A datagram one byte shorter than its layout changes no box and leaves the status pending; at
// full length the status moves on and the box changes.
TEST(AnalogFrames, AReplyTooShortForItsLayoutAppliesNothing) {
  FieldModel defaults;
  loadDefaults(defaults);
  const Bytes settings = replyOf(*buildAnalogSettingsFrame(kUnit, defaults), kAnalogSettingsReplyKind, 10);
  const Bytes texts = hex("72 12 3F DE") + Bytes(static_cast<std::size_t>(kTextsReplyBytes), 0xFF);
  // The datagram's length up to the last byte each applier reads (R495, R831).
  const std::pair<Bytes, std::size_t> replies[] = {{settings, 7 + kSettingsReplyBytes}, {texts, 4 + kTextsReplyBytes}};
  for (const auto& [whole, needed] : replies) {
    FieldModel page;
    page.setText("Text29(6)", "旧");
    page.setText("Text1(1)", "旧");
    Receiver unit(page);
    // Setting the status to pending first lets the test see whether the short reply was taken.
    unit.dispatcher.state().status = kReplyPending;
    unit.dispatcher.receive(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(needed - 1)));
    EXPECT_EQ(page.text("Text29(6)"), "旧");
    EXPECT_EQ(page.text("Text1(1)"), "旧");
    EXPECT_EQ(unit.dispatcher.state().status, kReplyPending);
    unit.dispatcher.receive(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(needed)));
    EXPECT_NE(unit.dispatcher.state().status, kReplyPending);
    // Each reply is checked on a box its layout covers: Text29(6) for settings and Text1(1) for
    // texts.
    EXPECT_NE(page.text(whole == settings ? "Text29(6)" : "Text1(1)"), "旧");
  }
}

TEST(AnalogFrames, TheMeasureRequestIsTheTextCommandMeasure) {
  // The checksum here is 0x45 + 0x12 + 0x34 + 0x56 + 0x78 + 0x9F + 0x6D + 0x4B + 0x91 + 0xCF =
  // 0x410, whose low byte is 10. The four command bytes are the same as those of "测量" in the texts
  // frame at W809.
  EXPECT_EQ(hexText(*buildMeasureRequest(kUnit)), "45 12 34 56 78 9F 6D 4B 91 CF 10");
  // Without an ID, the lead byte is 40 instead of 45 and no ID bytes follow; 0x40 + 0x6D + 0x4B +
  // 0x91 + 0xCF = 0x258, which gives the checksum 58.
  EXPECT_EQ(hexText(*buildMeasureRequest("")), "40 6D 4B 91 CF 58");
  EXPECT_FALSE(buildMeasureRequest("12a"));
}

}  // namespace
}  // namespace rtu::analog
