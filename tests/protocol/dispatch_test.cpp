/*
 * Tests `classifyDatagram` and `Dispatcher::receive`. The DispatchTest fixture records every
 * Dispatcher callback in counters and vectors, and it starts each test with the status at
 * kReplyPending. A test can therefore see both which datagrams set the status and which callbacks
 * fired. `receive` always replaces the buffer and then acts by the datagram's kind: acks connect,
 * notices set text and status, text and report datagrams go to their sinks, and unit replies set
 * status and bodyStart. A unit reply whose kind has a hook is length-checked by the hook's first
 * member before its applier runs.
 */
#include "protocol/dispatch.h"

#include "protocol/hex.h"

#include <gtest/gtest.h>

#include <vector>

namespace rtu {
namespace {

using test::hex;
using test::operator+;

// The low nibble 6 of the first byte matches the six ID bytes after it. The reply kind therefore
// sits at index 7 and the body starts at 8.
const char kUnitHead[] = "76 13 91 23 45 67 8F";  // a UnitReply head with six ID bytes

// A dispatcher that records every callback.
class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d.onConnected = [this] { ++connected; };
    d.onUnitText = [this](const QString& text) { unitTexts.push_back(text); };
    d.onMeasurementReport = [this](const QString& text) { reports.push_back(text); };
    d.onVersion = [this](const QString& model, const QString& version, bool keepModel) {
      versions.push_back({model, version, keepModel});
    };
    // Starting from kReplyPending tells an untouched status apart from one a datagram set, such as
    // 0 after an ack.
    d.state().status = kReplyPending;
  }

  struct TextCase {
    std::string bytes;
    QString text;
  };

  // Each datagram gives exactly its text to the sink and leaves ReplyStatus.
  void expectTexts(std::vector<QString>& sink, const std::vector<TextCase>& cases) {
    // Clearing the sink each time means a size of 1 proves exactly one callback fired. The status
    // check shows that text datagrams never change ReplyStatus.
    for (const TextCase& c : cases) {
      sink.clear();
      d.receive(hex(c.bytes));
      ASSERT_EQ(sink.size(), 1u) << c.bytes;
      EXPECT_EQ(sink[0], c.text) << c.bytes;
      EXPECT_EQ(d.state().status, kReplyPending);
    }
  }

  struct Version {
    QString model;
    QString version;
    bool keepModel;
  };

  Dispatcher d;
  int connected = 0;
  std::vector<QString> unitTexts;
  std::vector<QString> reports;
  std::vector<Version> versions;
};

// The cases probe the edges of each range. 0x00 is an ack whatever follows. Only 0x64 is a notice
// within 0x60 to 0x6F. 0x50 to 0x5F are reports, 0x40 to 0x4F are unit text, and 0x70 to 0x7F are
// unit replies.
TEST(Classify, ByFirstByte) {
  struct Case {
    std::string bytes;
    DatagramKind kind;
  };
  const Case cases[] = {
      {"", DatagramKind::Empty},
      {"00", DatagramKind::ServerAck},
      {"00 99 99", DatagramKind::ServerAck},
      {"64", DatagramKind::ServerNotice},
      {"50", DatagramKind::MeasurementReport},
      {"5F 01", DatagramKind::MeasurementReport},
      {"40", DatagramKind::UnitText},
      {"4F", DatagramKind::UnitText},
      {"70", DatagramKind::UnitReply},
      {"7F", DatagramKind::UnitReply},
      {"01", DatagramKind::Ignored},
      {"3F", DatagramKind::Ignored},
      {"60", DatagramKind::Ignored},
      {"61", DatagramKind::Ignored},
      {"65", DatagramKind::Ignored},
      {"6F", DatagramKind::Ignored},
      {"80", DatagramKind::Ignored},
      {"85", DatagramKind::Ignored},
      {"FF", DatagramKind::Ignored},
  };
  for (const Case& c : cases) EXPECT_EQ(classifyDatagram(hex(c.bytes)), c.kind) << c.bytes;
}

// The buffer is replaced even by empty, ignored and too-short datagrams.
TEST_F(DispatchTest, EveryDatagramReplacesTheBuffer) {
  for (const char* bytes : {"00", "61 01 02", "85", "", "76 13 91 23 45 67 8F", "45 00 41 00"}) {
    d.receive(hex(bytes));
    EXPECT_EQ(d.state().buffer, hex(bytes)) << bytes;
  }
}

// Ignored kinds, the empty datagram included, keep status, text and bodyStart and fire no
// callback.
TEST_F(DispatchTest, IgnoredDatagramsChangeNothingElse) {
  d.state().text = "kept";
  d.state().bodyStart = 9;
  for (const char* bytes : {"61 01 02 03", "85 00", "", "01", "FF FF FF"}) {
    d.receive(hex(bytes));
    EXPECT_EQ(d.state().status, kReplyPending) << bytes;
    EXPECT_EQ(d.state().text, "kept");
    EXPECT_EQ(d.state().bodyStart, 9);
  }
  EXPECT_EQ(connected, 0);
  EXPECT_TRUE(unitTexts.empty() && reports.empty() && versions.empty());
}

// Each ack sets status 0 and fires onConnected again; repeats are not filtered.
TEST_F(DispatchTest, ServerAckConnects) {
  d.receive(hex("00"));
  EXPECT_EQ(d.state().status, 0);
  EXPECT_EQ(connected, 1);
  d.receive(hex("00"));
  EXPECT_EQ(connected, 2);
}

// Text runs from index 6 up to the last two bytes, which are never text. A lead byte in the last
// text place still takes its partner from those two bytes, so "41 C4 E3 99" gives "A你". A byte
// with no valid pairing gives a single U+FFFD.
TEST_F(DispatchTest, ServerNotice) {
  struct Case {
    std::string bytes;
    QString text;
  };
  const Case cases[] = {
      {"64", ""},
      {"64 01 02 03 04 05 06 07", ""},
      {"64 01 02 03 04 05 41 42", ""},              // 8 bytes: the last two are no text
      {"64 01 02 03 04 05 41 42 43", "A"},
      {"64 01 02 03 04 05 41 42 C4 E3 99 98", "AB你"},  // bytes 10 and 11 not read
      {"64 01 02 03 04 05 41 C4 E3 99", QStringLiteral("A你")},  // the third-last byte pairs with the second-last
      {"64 01 02 03 04 05 41 42 43 C4", "AB"},
      {"64 01 02 03 04 05 FF 41 00 00", QString(QChar(0xFFFD))},
  };
  for (const Case& c : cases) {
    // Reset per case, so each notice must set kServerReturned itself.
    d.state().status = kReplyPending;
    d.receive(hex(c.bytes));
    EXPECT_EQ(d.state().text, c.text) << c.bytes;
    EXPECT_EQ(d.state().status, kServerReturned) << c.bytes;
  }
  EXPECT_EQ(connected, 0);
}

// Text starts after the ID bytes counted by the first byte's low nibble, and the last byte is
// dropped. LF becomes CR LF, and each byte is one character, so C4 E3 gives two U+FFFD. The head
// is added even when no text is left.
TEST_F(DispatchTest, MeasurementReport) {
  const QString head = QStringLiteral("测量参数返回：\r\n");
  expectTexts(reports, {
      {"56 13 91 23 45 67 8F 31 32 0A 33 99", head + "12\r\n3"},
      {"56 13 91 23 45 67 8F 99", head},
      {"56 13 91", head},
      {"50", head},
      {"50 41 0A", head + "A"},
      {"50 C4 E3 00", head + QChar(0xFFFD) + QChar(0xFFFD)},  // one character per byte, never a pair
  });
}

// Big-endian pairs after the ID bytes, with the last byte kept out. "40 00 41" therefore leaves
// half a pair and gives "".
TEST_F(DispatchTest, UnitText) {
  expectTexts(unitTexts, {
      {"46 13 91 23 45 67 8F 00 41 00 42 99", "AB"},
      {"46 13 91 23 45 67 8F 00 41 00 99", "A"},          // 3 bytes: one character, the last byte stays out
      {"46 13 91 23 45 67 8F 00 41 00 42 00 99", "AB"},    // 5 bytes: two
      {"46 13 91 23 45 67 8F 00 41 FF FF 00 42 99", "A"},  // FF FF ends the text
      {"46 13 91 23 45 67 8F 6D 4B 91 CF 60", QStringLiteral("测量")},
      {"46 13 91 23 45 67 8F 00", ""},
      {"46 13 91", ""},
      {"40", ""},
      {"40 00 41", ""},
      {"40 00 41 00", "A"},
  });
}

// The kind byte becomes the status and bodyStart is the index just after it. bodyByte reads at
// bodyStart plus an offset, and gives 0xFF past the end: index 9 of a 6-byte buffer.
TEST_F(DispatchTest, UnitReplySetsStatusAndBodyStart) {
  d.receive(hex(kUnitHead) + hex("0D 00"));
  EXPECT_EQ(d.state().status, kWriteAccepted);
  EXPECT_EQ(d.state().bodyStart, 8);
  d.receive(hex("72 12 3F D5 31 00"));
  EXPECT_EQ(d.state().status, 0xD5);
  EXPECT_EQ(d.state().bodyStart, 4);
  EXPECT_EQ(d.state().bodyByte(), '1');
  EXPECT_EQ(d.state().bodyByte(5), 0xFF);
  // Kind 100 stands for a returned command; ReplyText keeps the last notice's text.
  d.state().text = "notice";
  d.receive(hex(kUnitHead) + hex("64 00"));
  EXPECT_EQ(d.state().status, kServerReturned);
  EXPECT_EQ(d.state().text, "notice");
  EXPECT_EQ(connected, 0);
  // Kind 0 connects like a ServerAck.
  d.receive(hex("70 00"));
  EXPECT_EQ(d.state().status, 0);
  EXPECT_EQ(connected, 1);
}

TEST_F(DispatchTest, UnitReplyWithoutKindIsIgnored) {
  d.state().bodyStart = 3;
  // With no byte after the ID bytes there is no kind; 7F claims fifteen ID bytes, which two bytes
  // cannot hold.
  for (const char* bytes : {"70", "76 13 91 23 45 67 8F", "7F 01 02"}) {
    d.receive(hex(bytes));
    EXPECT_EQ(d.state().status, kReplyPending) << bytes;
    EXPECT_EQ(d.state().bodyStart, 3);
  }
  EXPECT_EQ(connected, 0);
}

// The first three body bytes are the date as hex pairs. The version is the first three nibbles of
// bytes 4 and 5, so "12 30" gives "V1.23". Only a last byte of 0x36 gives the WIFI model; 37, 06
// and FF all give GPRS.
TEST_F(DispatchTest, VersionReply) {
  struct Case {
    std::string body;
    QString model;
    QString version;
  };
  const Case cases[] = {
      {"18 08 24 12 30 99 36", QStringLiteral("WIFI版 主机"), QStringLiteral("版本：V1.23   2018-08-24")},
      {"18 08 24 12 30 99 37", QStringLiteral("GPRS版 主机"), QStringLiteral("版本：V1.23   2018-08-24")},
      {"18 08 24 12 30 99 06", QStringLiteral("GPRS版 主机"), QStringLiteral("版本：V1.23   2018-08-24")},
      {"18 08 24 12 30 99 FF", QStringLiteral("GPRS版 主机"), QStringLiteral("版本：V1.23   2018-08-24")},
      {"21 1A 05 AB CD 00 36 77", QStringLiteral("WIFI版 主机"), QStringLiteral("版本：VA.BC   2021-1A-05")},
  };
  for (const Case& c : cases) {
    versions.clear();
    d.receive(hex(kUnitHead) + hex("D1 " + c.body));
    ASSERT_EQ(versions.size(), 1u) << c.body;
    EXPECT_EQ(versions[0].model, c.model);
    EXPECT_EQ(versions[0].version, c.version);
    EXPECT_FALSE(versions[0].keepModel);
    EXPECT_EQ(d.state().status, kVersionReply);
  }
}

// Six body bytes leave status pending with no callback; seven suffice, with no extra byte after
// them.
TEST_F(DispatchTest, VersionReplyNeedsItsSevenBytes) {
  d.receive(hex(kUnitHead) + hex("D1 18 08 24 12 30 99"));
  EXPECT_TRUE(versions.empty());
  EXPECT_EQ(d.state().status, kReplyPending);
  d.receive(hex(kUnitHead) + hex("D1 18 08 24 12 30 99 36"));  // exactly seven, no checksum byte
  EXPECT_EQ(versions.size(), 1u);
}

// The body is read up to but not including the last byte, one character per byte, with keepModel
// true. An empty body still fires the callback with "".
TEST_F(DispatchTest, VersionTextReply) {
  struct Case {
    std::string body;
    QString text;
  };
  const Case cases[] = {
      {"56 31 2E 30 99", "V1.0"},
      {"99", ""},
      {"", ""},
      {"41 C4 E3 0A 99", QString("A") + QChar(0xFFFD) + QChar(0xFFFD) + "\n"},
  };
  for (const Case& c : cases) {
    versions.clear();
    d.receive(hex(kUnitHead) + hex("E1 " + c.body));
    ASSERT_EQ(versions.size(), 1u) << c.body;
    EXPECT_EQ(versions[0].version, c.text);
    EXPECT_TRUE(versions[0].keepModel);
    EXPECT_EQ(d.state().status, kVersionTextReply);
  }
}

TEST_F(DispatchTest, HooksApplyTheirKindOnly) {
  std::vector<std::uint8_t> applied;
  for (std::uint8_t kind : {0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD8, 0xDD, 0xDE}) {
    // The null first member means no length check. The applier gets the dispatcher's own state,
    // whose status equals the kind byte just before bodyStart.
    d.setReplyHook(kind, {nullptr, [&applied, this](const ReplyState& reply) {
                            EXPECT_EQ(&reply, &d.state());
                            EXPECT_EQ(reply.status, reply.buffer[static_cast<std::size_t>(reply.bodyStart - 1)]);
                            applied.push_back(reply.status);
                          }});
  }
  // Kinds without a hook still set the status, but only 0xD8, 0xD2 and 0xDE reach an applier.
  for (std::uint8_t kind : {0xD8, 0x0D, 0xD2, 0xD7, 0xDE, 0x00, 0xE1}) {
    d.receive(hex(kUnitHead) + Bytes{kind, 0x31});
    EXPECT_EQ(d.state().status, kind);
  }
  EXPECT_EQ(applied, (std::vector<std::uint8_t>{0xD8, 0xD2, 0xDE}));
}

// A hook like the alarm-content applier's: group 1 carries one byte more.
TEST_F(DispatchTest, ShortPageReplyIsIgnoredWhole) {
  int applied = 0;
  QString firstText;
  // The first member returns the length the reply needs: bodyStart + 1, plus 11 for group '1' or
  // 10 otherwise. With bodyStart 8, group '1' needs 20, but the cut buffer holds 7+2+10 = 19. The
  // reply is then ignored whole, so status and bodyStart keep their old values.
  d.setReplyHook(0xD8, {[](const ReplyState& r) { return r.bodyStart + 1 + (r.bodyByte() == '1' ? 11 : 10); },
                        [&](const ReplyState& r) {
                          ++applied;
                          firstText = r.body(1).readTextSlot(2);
                        }});
  const Bytes group1 = hex("00 41 00 42 FF FF FF FF FF FF FF");
  d.state().bodyStart = 5;
  d.receive(hex(kUnitHead) + hex("D8 31") + Bytes(group1.begin(), group1.end() - 1));
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(d.state().status, kReplyPending);
  EXPECT_EQ(d.state().bodyStart, 5);
  // Group '2' needs 8+1+10 = 19, exactly the buffer size, so the same bytes are applied.
  d.receive(hex(kUnitHead) + hex("D8 32") + Bytes(group1.begin(), group1.end() - 1));  // group 2 needs 10
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(firstText, "AB");
  EXPECT_EQ(d.state().status, 0xD8);
  d.state().status = kReplyPending;
  // bodyByte past the end gives 0xFF, so the check still asks for 19 bytes, which the 8-byte
  // buffer lacks.
  d.receive(hex(kUnitHead) + hex("D8"));  // no GroupDigit at all
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(d.state().status, kReplyPending);
  d.receive(hex(kUnitHead) + hex("D8 31") + group1);
  EXPECT_EQ(applied, 2);
  EXPECT_EQ(d.state().status, 0xD8);
}

// Status 0 means no read is waiting, yet the hook still applies; application does not depend on a
// pending read.
TEST_F(DispatchTest, ReplyAppliedWithoutAWaitingRead) {
  int applied = 0;
  d.setReplyHook(0xD5, {nullptr, [&](const ReplyState&) { ++applied; }});
  d.state().status = 0;  // nothing waits
  d.receive(hex("72 12 3F D5 31 00"));
  EXPECT_EQ(applied, 1);
}

}  // namespace
}  // namespace rtu
