#pragma once

// The program with the output pages registered (the shared program fixture),
// and what the output GUI tests add to it: the ways a write or read ends,
// the output-setting windows, the replies units send and the field files
// written in order.

#include "pages/outputs/output_pages.h"
#include "pages/outputs/output_record.h"
#include "pages/outputs/ui/outputs_ui.h"
#include "pages/page_fixture.h"
#include "protocol/transaction/command_transaction.h"
#include "protocol/transaction/link_fields.h"
#include "support/fake_server.h"
#include "support/patience.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QTest>

#include <memory>
#include <vector>

namespace rtu::outputs::testing {

// How a device operation of an output page ends.
enum class Outcome {
  Accepted,
  Returned,
  TimedOut,
  NotConnected,
  NoUnitId,  // refused by the windows; the main page sends the frame without ID bytes
  BadDelay,  // a delay box that must be read holds no number
};

struct OutcomeRow {
  const char* name;
  Outcome outcome;
  bool sends;     // one datagram goes out
  QString title;  // of the one message; empty: none
  QString text;
};

// The rows of a write of `group` whose bad delay is in relay `badRelay`.
inline std::vector<OutcomeRow> writeRows(int group, int badRelay) {
  std::vector<OutcomeRow> rows = {
      {"accepted", Outcome::Accepted, true, "", ""},
      {"returned", Outcome::Returned, true, QString::fromUtf8(kReturnedTitle), "指令被退回"},
      {"timed out", Outcome::TimedOut, true, "写入设置失败！", linkFailureText(FailureKind::Write, HintLine::MainWindow)},
      {"not connected", Outcome::NotConnected, false, "网络通信出错！", "设置软件还没连接到网络！"},
      {"bad delay", Outcome::BadDelay, false, "系统出错！", delayRefusedText(badRelay)},
  };
  if (group == 1)
    rows.push_back({"no unit ID", Outcome::NoUnitId, true, "", ""});
  else
    rows.push_back({"no unit ID", Outcome::NoUnitId, false, "系统出错！", "写入参数的设备网络身份ID号不能为空！"});
  return rows;
}

// The rows of a read but the accepted one (its reply is the test's own).
inline std::vector<OutcomeRow> readFailureRows() {
  return {
      {"returned", Outcome::Returned, true, QString::fromUtf8(kReturnedTitle), "指令被退回"},
      {"timed out", Outcome::TimedOut, true, "读出设置失败！", linkFailureText(FailureKind::Read, HintLine::MainWindow)},
      {"not connected", Outcome::NotConnected, false, "网络通信出错！", "设置软件还没连接到网络！"},
      {"no unit ID", Outcome::NoUnitId, false, "系统出错！", "写入参数的设备网络身份ID号不能为空！"},
  };
}

class OutputUiTest : public test::PageFixture {
 protected:
  OutputUiTest() : PageFixture(QStringLiteral("123456")) {}

  void SetUp() override {
    PageFixture::SetUp();
    if (HasFatalFailure()) return;
    // Notes whether the clicked button was enabled again when the unit-ID
    // bookkeeping ran.
    runner->setRememberUnitId([this](RememberForm form) {
      enabledAtBookkeeping = clicked && clicked->isEnabled();
      ctx->rememberUnitId(form);
    });
  }

  // Sets the stage for a row: the link's state, the unit ID and the
  // server's answer (`accepted` for the accepted row).
  void prepare(const OutcomeRow& row, test::FakeServer::Answer accepted = test::FakeServer::accepted()) {
    useUnitId(QStringLiteral("123456"));
    setPollSleepMs(5);
    ctx->main.setText(QLatin1String(link::kConnectionCaption), QString::fromUtf8(link::kConnected));
    switch (row.outcome) {
      case Outcome::Accepted: server.answerNext(std::move(accepted)); break;
      case Outcome::Returned: server.answerNext(test::FakeServer::returned(QStringLiteral("指令被退回"))); break;
      case Outcome::TimedOut:
        server.answerNext(test::FakeServer::nothing());
        setPollSleepMs(0);
        break;
      case Outcome::NotConnected: markDisconnected(); break;
      case Outcome::NoUnitId:
        setUnitId(QString());  // already in the history since the first start
        server.answerNext(test::FakeServer::accepted());
        break;
      case Outcome::BadDelay: break;
    }
  }

  // Clicks `b` and notes it for the bookkeeping check.
  void click(QAbstractButton* b) {
    clicked = b;
    enabledAtBookkeeping = false;
    b->click();
  }

  // The message shown and the logins sent, as the row says.
  void expectMessage(const OutcomeRow& row) {
    if (row.title.isEmpty()) {
      EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].title, row.title);
      EXPECT_EQ(messages[0].text, row.text);
    }
    if (row.outcome == Outcome::TimedOut) {
      EXPECT_TRUE(QTest::qWaitFor([this] { return logins() >= 1; }, test::kPatienceMs)) << "a login follows a time-out";
    }
    EXPECT_EQ(logins(), row.outcome == Outcome::TimedOut ? 1 : 0);
  }

  // The output page of the main window.
  QWidget* page() const { return form1->frame(main_page::kFrame); }

  // Opens the window of `group` through its opener on the output page.
  QWidget* openWindow(int group) {
    button(page(), relayOutputWindowSpec(group)->openerButton)->click();
    return ctx->groups.window(GroupFamily::RelayOutputs, group);
  }
  FieldModel* windowModel(int group) const { return ctx->groups.loadedModel(GroupFamily::RelayOutputs, group); }

  // A RelayOutputReply of `group`: the flags (group 1) and the delays.
  static Bytes reply(int group, const std::vector<std::uint16_t>& delays, const Bytes& flags = {}) {
    Bytes body{static_cast<std::uint8_t>('0' + group)};
    for (std::uint8_t flag : flags) body.push_back(flag);
    for (std::uint16_t v : delays) {
      body.push_back(static_cast<std::uint8_t>(v >> 8));
      body.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
    return test::FakeServer::unitReply(test::hex("73 12 34 56"), kOutputReplyKind, body);
  }

  QPointer<QAbstractButton> clicked;
  bool enabledAtBookkeeping = false;
};

}  // namespace rtu::outputs::testing
