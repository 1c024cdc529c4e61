#pragma once

// The program fixture for a page's GUI tests, with the field files each
// operation writes recorded in order, a unit ID that is already in the
// history (so an operation's full bookkeeping writes "Combo1.cck" alone),
// and the ways a device operation can end:
//
//   class MyPageTest : public rtu::test::PageFixture {};
//
//   for (Outcome outcome : {Outcome::Accepted, Outcome::TimedOut, Outcome::NotConnected}) {
//     useUnitId("123");
//     prepare(outcome);
//     mainButton("Command13")->click();
//     if (const auto frame = sentCommand(outcome)) EXPECT_EQ(frame->size(), 42u);
//     expectMessage(outcome, FailureKind::Write, HintLine::MainWindow);
//     EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"} + lowerNames(fields));
//   }

#include "pages/write_recorder.h"
#include "protocol/transaction/command_transaction.h"
#include "protocol/transaction/link_fields.h"
#include "support/patience.h"
#include "support/program_fixture.h"

#include <memory>
#include <optional>

namespace rtu::test {

// How a device operation ends. Refused: the page refused its own input
// before sending (a box whose text cannot be packed).
enum class Outcome { Accepted, Returned, TimedOut, NotConnected, NoUnitId, Refused };

inline const char* name(Outcome outcome) {
  switch (outcome) {
    case Outcome::Accepted: return "accepted";
    case Outcome::Returned: return "returned";
    case Outcome::TimedOut: return "timed out";
    case Outcome::NotConnected: return "not connected";
    case Outcome::NoUnitId: return "no unit ID";
    case Outcome::Refused: return "refused input";
  }
  return "";
}

// The outcomes in which nothing is sent.
inline bool nothingSent(Outcome outcome) {
  return outcome == Outcome::NotConnected || outcome == Outcome::NoUnitId || outcome == Outcome::Refused;
}

class PageFixture : public ProgramFixture {
 protected:
  // With no first unit ID, the history holds only the first start's empty
  // entry and no unit ID is set.
  explicit PageFixture(std::optional<QString> unitId = QStringLiteral("123456789")) : firstUnitId_(std::move(unitId)) {}

  void SetUp() override {
    ProgramFixture::SetUp();
    if (HasFatalFailure()) return;
    recorder = std::make_unique<WriteRecorder>(ctx->store.folder());
    ASSERT_TRUE(recorder->ok());
    if (firstUnitId_) useUnitId(*firstUnitId_);
  }

  void TearDown() override {
    recorder.reset();
    ProgramFixture::TearDown();
  }

  // A unit ID already in the history: an operation then writes only
  // "Combo1.cck". Forgets the files written and the traffic so far.
  void useUnitId(const QString& id) {
    setUnitId(id);
    ctx->rememberUnitId(RememberForm::Full);
    recorder->take();
    clearTraffic();
  }

  // Sets the stage for an outcome: the link state, the unit ID, the server's
  // answer (`accepted` for the accepted one). A time-out runs out at once.
  void prepare(Outcome outcome, FakeServer::Answer accepted = FakeServer::accepted()) {
    setPollSleepMs(5);
    ctx->main.setText(QLatin1String(link::kConnectionCaption), QString::fromUtf8(link::kConnected));
    switch (outcome) {
      case Outcome::Accepted: server.answerNext(std::move(accepted)); break;
      case Outcome::Returned: server.answerNext(FakeServer::returned(QStringLiteral("指令被退回"))); break;
      case Outcome::TimedOut:
        server.answerNext(FakeServer::nothing());
        setPollSleepMs(0);
        break;
      case Outcome::NotConnected: markDisconnected(); break;
      case Outcome::NoUnitId:
        setUnitId(QString());
        // The first start's empty entry: the bookkeeping writes only "Combo1.cck".
        EXPECT_TRUE(ctx->unitIds.entries().contains(QString()));
        break;
      case Outcome::Refused: break;
    }
  }

  // The one command the operation sent; nothing when it sent none.
  std::optional<Bytes> sentCommand(Outcome outcome) const {
    const std::vector<Bytes> sent = commands();
    if (nothingSent(outcome)) {
      EXPECT_TRUE(sent.empty());
      return std::nullopt;
    }
    EXPECT_EQ(sent.size(), 1u);
    if (sent.size() != 1) return std::nullopt;
    return sent[0];
  }

  // The one message of the outcome, none when accepted, and the login that
  // follows a time-out alone. `refusal` is the start of a refusal's text.
  void expectMessage(Outcome outcome, FailureKind kind, HintLine hint, const QString& refusal = {}) {
    QString title;
    QString text;
    switch (outcome) {
      case Outcome::Accepted: break;
      case Outcome::Returned: title = QString::fromUtf8(kReturnedTitle), text = QStringLiteral("指令被退回"); break;
      case Outcome::TimedOut: title = linkFailureTitle(kind), text = linkFailureText(kind, hint); break;
      case Outcome::NotConnected:
        title = QString::fromUtf8(kNotConnectedTitle), text = QString::fromUtf8(kNotConnectedText);
        break;
      case Outcome::NoUnitId: title = QString::fromUtf8(kSystemErrorTitle), text = QString::fromUtf8(kEmptyUnitIdText); break;
      case Outcome::Refused: title = QString::fromUtf8(kSystemErrorTitle), text = refusal; break;
    }
    if (title.isEmpty()) {
      EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    } else if (messages.size() != 1) {
      ADD_FAILURE() << messages.size() << " messages";
    } else {
      EXPECT_EQ(messages[0].title, title);
      if (outcome == Outcome::Refused) {
        EXPECT_TRUE(messages[0].text.startsWith(text)) << messages[0].text.toStdString();
      } else {
        EXPECT_EQ(messages[0].text, text);
      }
    }
    if (outcome == Outcome::TimedOut) {
      EXPECT_TRUE(QTest::qWaitFor([this] { return logins() >= 1; }, test::kPatienceMs)) << "a login follows a time-out";
    } else {
      EXPECT_EQ(logins(), 0);
    }
  }

  std::unique_ptr<WriteRecorder> recorder;

 private:
  std::optional<QString> firstUnitId_;
};

}  // namespace rtu::test
