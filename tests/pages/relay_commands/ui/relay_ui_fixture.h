#pragma once

// The program with the relay pages registered (the shared program fixture),
// and what the relay GUI tests add to it: the outcomes of a device operation,
// the relay-command windows and datagrams as units send them.

#include "pages/relay_commands/relay_command_frame.h"
#include "pages/relay_commands/relay_command_window.h"
#include "pages/relay_commands/ui/relay_commands_ui.h"
#include "pages/page_fixture.h"
#include "protocol/transaction/command_transaction.h"
#include "protocol/transaction/link_fields.h"
#include "support/fake_server.h"
#include "support/patience.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include <memory>
#include <vector>

namespace rtu::relay::testing {

// One way a device operation can end, as the fake server and the link make it.
struct Outcome {
  const char* name;
  test::FakeServer::Answer answer;  // null: nothing may be sent
  bool connected;
  QString unitId;
  QString title;  // of the one message; empty: none
  QString text;
  int logins;     // logins sent after the operation's frame
};

// The outcomes of a page write whose time-out shows `hint`, to unit `unitId`.
inline std::vector<Outcome> writeOutcomes(HintLine hint, const QString& unitId) {
  return {
      {"accepted", test::FakeServer::accepted(), true, unitId, "", "", 0},
      {"returned", test::FakeServer::returned("指令被退回"), true, unitId, QString::fromUtf8(kReturnedTitle), "指令被退回", 0},
      {"timed out", test::FakeServer::nothing(), true, unitId, "写入设置失败！", linkFailureText(FailureKind::Write, hint), 1},
      {"not connected", nullptr, false, unitId, "网络通信出错！", "设置软件还没连接到网络！", 0},
      {"no unit ID", nullptr, true, "", "系统出错！", "写入参数的设备网络身份ID号不能为空！", 0},
  };
}

// The outcomes of a page read whose time-out shows `hint`, to unit `unitId`,
// but the accepted one (its reply is the test's own).
inline std::vector<Outcome> readFailures(HintLine hint, const QString& unitId) {
  return {
      {"returned", test::FakeServer::returned("指令被退回"), true, unitId, QString::fromUtf8(kReturnedTitle), "指令被退回", 0},
      {"timed out", test::FakeServer::nothing(), true, unitId, "读出设置失败！", linkFailureText(FailureKind::Read, hint), 1},
      {"not connected", nullptr, false, unitId, "网络通信出错！", "设置软件还没连接到网络！", 0},
      {"no unit ID", nullptr, true, "", "系统出错！", "写入参数的设备网络身份ID号不能为空！", 0},
  };
}

class RelayUiTest : public test::PageFixture {
 protected:
  RelayUiTest() : PageFixture(std::nullopt) {}

  // Puts `id` into the unit-ID history, so an operation's full bookkeeping
  // then writes "Combo1.cck" alone, and forgets the files written so far.
  void rememberUnitId(const QString& id) {
    setUnitId(id);
    ctx->rememberUnitId(RememberForm::Full);
    recorder->take();
  }

  // Sets the stage for an outcome: link state, unit ID, the server's answer.
  void prepare(const Outcome& o) {
    clearTraffic();
    if (!o.connected) disconnect();
    setUnitId(o.unitId);
    if (o.answer) server.answerNext(o.answer);
  }

  // What the server got and the user saw; then the link is connected again.
  void expectOutcome(const Outcome& o, const Bytes& frame) {
    if (o.answer) {
      ASSERT_EQ(commands().size(), 1u);
      EXPECT_EQ(test::hexText(commands()[0]), test::hexText(frame));
    } else {
      EXPECT_TRUE(commands().empty());
    }
    if (o.logins > 0) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return logins() >= o.logins; }, test::kPatienceMs));
    }
    EXPECT_EQ(logins(), o.logins);
    if (o.title.isEmpty()) {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].title, o.title);
      EXPECT_EQ(messages[0].text, o.text);
    }
    if (!o.connected) {
      ASSERT_TRUE(reconnect());
    }
    ASSERT_TRUE(connected());
  }

  void disconnect() { markDisconnected(); }

  // Opens the relay-command window of `group` through its opener on Form1.
  QWidget* openWindow(int group) {
    mainButton(relayCommandWindowSpec(group)->openerButton)->click();
    return ctx->groups.window(GroupFamily::RelayCommands, group);
  }
  FieldModel* windowModel(int group) const { return ctx->groups.loadedModel(GroupFamily::RelayCommands, group); }

  // Datagrams as units send them.
  static Bytes unitTextDatagram(const QString& text) {
    Bytes d{0x43, 0x12, 0x34, 0x5F};
    for (QChar ch : text) {
      d.push_back(static_cast<std::uint8_t>(ch.unicode() >> 8));
      d.push_back(static_cast<std::uint8_t>(ch.unicode() & 0xFF));
    }
    d.push_back(0x00);  // the last byte is no text
    return d;
  }

  // The reply a unit gives for `page` (the data of its write frame after the tag).
  static Bytes replyOf(const RelayCommandPage& page) {
    const Bytes frame = *buildRelayCommandFrame(QStringLiteral("123"), page);
    Bytes reply{0x72, 0x12, 0x3F, 0xD3};
    reply.insert(reply.end(), frame.begin() + 3 + 8, frame.begin() + 3 + 9 + relayCommandReplyBytes(page.group));
    reply.push_back(0x00);
    return reply;
  }

  // A page of `group` whose texts name the group, so replies are told apart.
  static RelayCommandPage samplePage(int group) {
    RelayCommandPage page;
    page.group = group;
    page.controlPermission = kControlPermissionListed;
    page.radioSocketFlag = kRadioSocketOn;
    page.allOnText = QStringLiteral("全开%1").arg(group);
    page.allOffText = QStringLiteral("全关%1").arg(group);
    for (int k = 0; k < kRelaysPerGroup; ++k) {
      page.blocks[k].onText = QStringLiteral("开%1-%2").arg(group).arg(k);
      page.blocks[k].interlockGroup = QStringLiteral("%1组").arg(k + 1);
      page.blocks[k].offText = QStringLiteral("关%1-%2").arg(group).arg(k);
    }
    return page;
  }

  // The field files written, lower-cased, in order (test::WriteRecorder).
};

}  // namespace rtu::relay::testing
