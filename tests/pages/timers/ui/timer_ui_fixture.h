#pragma once

// The program with the timer pages registered (the shared page fixture, the
// clock setting reading a fixed local time), and what the timer GUI tests add
// to it: the timed-control windows and 0xD4 replies as units send them.

#include "pages/timers/timer_frame.h"
#include "pages/timers/timer_operations.h"
#include "pages/timers/timer_pages.h"
#include "pages/page_fixture.h"
#include "pages/timers/ui/timers_ui.h"
#include "support/fake_server.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDateTime>
#include <QTest>

namespace rtu::timers::testing {

using rtu::test::FakeServer;
using rtu::test::Outcome;

class TimerUiTest : public rtu::test::PageFixture {
 protected:
  TimerUiTest() : PageFixture(QStringLiteral("13912345678")) {}

  void registerPages(AppContext& c) override {
    registerTimerPages(c, [this] { return clockTime; });
  }

  QWidget* page() const { return form1->frame(main_page::kFrame); }

  // Opens the timed-control window of `group` through its opener on Form1.
  QWidget* openWindow(int group) {
    button(page(), relayTimerWindowSpec(group)->openerButton)->click();
    return ctx->groups.window(GroupFamily::RelayTimers, group);
  }
  FieldModel* windowModel(int group) const { return ctx->groups.loadedModel(GroupFamily::RelayTimers, group); }

  // A RelayTimerReply of `page` from unit 13912345678: the data of its write
  // frame after the tag.
  static Bytes replyOf(const RelayTimerPage& page) {
    const Bytes frame = buildRelayTimerFrame(QStringLiteral("123"), page).bytes();
    // The group digit stands where the frame's tag ends.
    Bytes body(frame.begin() + 3 + 8, frame.begin() + 3 + 9 + timerReplyBytes(page.group));
    return FakeServer::unitReply(rtu::test::hex("76 13 91 23 45 67 8F"), kTimerReplyKind, body);
  }

  // A page of `group` whose lists name the group, so replies are told apart.
  static RelayTimerPage samplePage(int group) {
    RelayTimerPage page;
    page.group = group;
    if (group == 1) {
      page.reportNumber = QStringLiteral("000123456789012345678901234567");
      page.measuringTimes = QStringLiteral("D6:00");
    }
    for (int k = 0; k < kListsPerGroup; ++k) page.lists[k] = QStringLiteral("D%1:%2,23:59").arg(group).arg(k + 10);
    return page;
  }
  // How a read shows list k of samplePage(group).
  static QString sampleShown(int group, int k) {
    return QStringLiteral("D0%1:%2,23:59,").arg(group).arg(k + 10);
  }

  QDateTime clockTime{QDate(2024, 3, 5), QTime(14, 7, 9)};
};

}  // namespace rtu::timers::testing
