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
#include <QInputMethodEvent>
#include <QLineEdit>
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

  // Types `text` into a time-list box through its editor, as a user does:
  // what the box held is selected and deleted first; ASCII characters are
  // keys, others ("：", "，") come as an input method commits them.
  static void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    for (QChar ch : text) {
      if (ch.unicode() < 0x80) {
        QTest::keyClick(box, ch.toLatin1());
      } else {
        QInputMethodEvent commit;
        commit.setCommitString(QString(ch));
        QCoreApplication::sendEvent(box, &commit);
      }
    }
  }

  // Lists typed into box `k` of a group's page and written with `write`:
  // one beyond the encoder's limit is refused with the page's message (the
  // box's caption and the format), nothing goes out and the page is saved as
  // on any refusal; one within it goes out as it is written. `saved` are the
  // files the write saves, `prefix` the start of the box's file name.
  void writeTypedLists(QWidget* window, int group, int k, QAbstractButton* write, const QStringList& saved,
                       const QString& prefix) {
    struct Typed {
      const char* text;
      const char* slot;  // the slot's first bytes (the rest FF); nullptr: refused
    };
    const Typed lists[] = {
        {"0830", nullptr},                 // no separator between hour and minute
        {"8:00,12:5", nullptr},            // a minute of one digit at the end
        {"12:5,13:00", nullptr},           // and between entries
        {"D830", nullptr},                 // an every-day entry of four characters
        {"8.30", nullptr},                 // a one-digit hour with another separator
        {"8:00,,9:00", nullptr},           // an empty entry
        {"8:00, 9:00", nullptr},           // a blank
        {"8:0O", nullptr},                 // a letter where a digit belongs
        {"D8:00,9", "FE 08 00"},           // a remainder of one character ends the list
        {"25:99", "01 25 99"},             // no range test
        {"D8：00，9：00，", "FE 08 00 01 09 00"},
        {"1a:B0,d12h30", "01 1A B0 FE 12 30"},  // letters A-F as nibbles, any character after two hour digits
    };
    using rtu::test::operator+;
    const QString control = timeListControl(group, k);
    QString caption = timeListCaption(group, k);
    caption.chop(1);  // its colon
    // The slot of list k in the frame to 13912345678 (six ID bytes).
    const int slotAt = 1 + 6 + (group == 1 ? 73 : 9) + 48 * k;
    auto* box = widget<QLineEdit>(window, control);
    for (const Typed& t : lists) {
      const QString text = QString::fromUtf8(t.text);
      SCOPED_TRACE(text.toStdString());
      useUnitId("13912345678");
      prepare(t.slot ? Outcome::Accepted : Outcome::Refused);
      typeInto(box, text);
      ASSERT_EQ(box->text(), text);
      write->click();

      EXPECT_TRUE(write->isEnabled());
      const auto sent = sentCommand(t.slot ? Outcome::Accepted : Outcome::Refused);
      if (t.slot) {
        EXPECT_TRUE(messages.empty());
        ASSERT_TRUE(sent);
        const Bytes expected = rtu::test::hex(t.slot);
        Bytes slot(sent->begin() + slotAt, sent->begin() + slotAt + 48);
        EXPECT_EQ(rtu::test::hexText(slot), rtu::test::hexText(expected + Bytes(48 - expected.size(), 0xFF)));
      } else {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, "系统出错！");
        EXPECT_EQ(messages[0].text, QStringLiteral("“%1”中的时间写法不对。").arg(caption) + kTimeListRule);
      }
      EXPECT_EQ(recorder->take(), saved) << "RememberUnitId, then the page's fields";
      EXPECT_EQ(stored(prefix + control + ".cck"), text) << "saved as typed";
    }
  }

  QDateTime clockTime{QDate(2024, 3, 5), QTime(14, 7, 9)};
};

}  // namespace rtu::timers::testing
