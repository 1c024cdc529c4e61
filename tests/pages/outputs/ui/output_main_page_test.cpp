// The main window's output page " 输出设置 " against a fake server.

#include "output_ui_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace rtu::outputs::testing {
namespace {

using test::FakeServer;
using test::hexText;

using MainPageTest = OutputUiTest;

TEST_F(MainPageTest, ThePageShowsItsControlsWithTheirCaptionsAndDefaults) {
  QWidget* p = page();
  ASSERT_NE(p, nullptr);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const RelayOutputControls c = relayOutputControls(1, k);
    // The relay labels on the page are Label1(22) to Label1(29). Each frame's own seconds label is
    // Label1(30 + k).
    EXPECT_EQ(widget<QLabel>(p, QStringLiteral("Label1(%1)").arg(22 + k))->text(), relayLabelText(k + 1));
    auto* frame = widget<QGroupBox>(p, main_page::relayFrame(k));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(widget<QRadioButton>(frame, c.switchState)->text(), "开关状态输出");
    EXPECT_TRUE(widget<QRadioButton>(frame, c.switchState)->isChecked());
    EXPECT_EQ(widget<QRadioButton>(frame, c.delayOption)->text(), "打开后自动延时");
    EXPECT_FALSE(widget<QRadioButton>(frame, c.delayOption)->isChecked());
    EXPECT_EQ(widget<QLineEdit>(frame, c.delayBox)->text(), "1");
    EXPECT_EQ(widget<QLabel>(frame, QStringLiteral("Label1(%1)").arg(30 + k))->text(), "秒后关闭");
  }
  EXPECT_EQ(widget<QLabel>(p, "Label43(13)")->text(), "RS485串口数传输出设置");
  for (int i = 0; i < 3; ++i) {
    auto* box = widget<QCheckBox>(p, serialOutputFlagControl(i));
    EXPECT_EQ(box->accessibleName(), main_page::serialOutputFlagCaption(i));
    EXPECT_TRUE(box->isChecked());
    // Its caption wraps beside it; a click on the caption toggles it.
    QLabel* caption = nullptr;
    for (QLabel* label : box->parentWidget()->findChildren<QLabel*>())
      if (label->text() == main_page::serialOutputFlagCaption(i)) caption = label;
    ASSERT_NE(caption, nullptr);
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    // The click also reaches the stored model, which now holds 0 for this flag.
    EXPECT_EQ(ctx->main.check(serialOutputFlagControl(i)), 0);
  }
  struct Caption {
    const char* control;
    const char* caption;
  };
  for (const Caption& c : {Caption{"Command33", "读出本页设置"}, {"Command13", "立即写入本页设置"},
                           {"Command21", "<<上一页"}, {"Command22", "下一页>>"},
                           {"Command77", "9--16路继电器输出设置"}, {"Command80", "33--40路继电器输出设置"},
                           {"Command83", "57--64路继电器输出设置"}})
    EXPECT_EQ(button(p, c.control)->text(), c.caption) << c.control;
}

TEST_F(MainPageTest, TheWriteSendsThePageAndSavesItsFieldsOnEveryPath) {
  // Each write records combo1.cck first, then the 27 stored field files in lower case and in table
  // order.
  const QStringList saved = QStringList{"combo1.cck"} + test::lowerNames(main_page::storedFields());
  // Group 1 with the bad delay in relay 3. On the main page the row without a unit ID still sends.
  for (const OutcomeRow& row : writeRows(1, 3)) {
    SCOPED_TRACE(row.name);
    prepare(row);
    ctx->main.setText(QLatin1String(link::kVersionModel), "WIFI版 主机");
    ctx->main.setText(QLatin1String(link::kVersionText), "V1");
    // Relay 2 on auto-off delay, typed with blanks; Check1(6) unticked.
    widget<QRadioButton>(page(), "Option12")->click();
    widget<QLineEdit>(page(), "Text40")->setText(" 300 ");
    widget<QCheckBox>(page(), "Check1(6)")->setChecked(false);
    widget<QRadioButton>(page(), "Option14")->click();
    widget<QLineEdit>(page(), "Text41")->setText(row.outcome == Outcome::BadDelay ? "3 0" : "0");
    QAbstractButton* write = button(page(), "Command13");
    click(write);

    if (row.sends) {
      const QString id = row.outcome == Outcome::NoUnitId ? "70" : "73 12 34 56";
      const QString sum = row.outcome == Outcome::NoUnitId ? "33" : "D2";
      // Flags FF 00 FF, then relay 1 on switch state 00 00, relay 2's trimmed " 300 " as 01 2C,
      // and relay 3's "0" as 00 00. The last byte differs with the header used.
      EXPECT_EQ(commandsHex(), QStringList{id + " 43 4F 4D 53 4D 53 47 35 31 FF 00 FF 00 00 01 2C 00 00 00 00 00 00 00 "
                                                "00 00 00 00 00 0D 0C " + sum});
    } else {
      EXPECT_TRUE(commands().empty());
    }
    expectMessage(row);
    EXPECT_TRUE(write->isEnabled());
    EXPECT_TRUE(enabledAtBookkeeping) << "the button comes back before the bookkeeping";
    EXPECT_EQ(recorder->take(), saved) << "RememberUnitId, then the 27 fields in their order";
    // The version fields are emptied at the start of every write, whether it ends sent or refused.
    EXPECT_EQ(ctx->main.text(QLatin1String(link::kVersionModel)), "");
    EXPECT_EQ(ctx->main.text(QLatin1String(link::kVersionText)), "");
    // The values as typed.
    EXPECT_EQ(stored("Text40.cck"), " 300 ");
    EXPECT_EQ(stored("Text41.cck"), row.outcome == Outcome::BadDelay ? "3 0" : "0");
    EXPECT_EQ(stored("Option11.cck"), "False");
    EXPECT_EQ(stored("Option12.cck"), "True");
    EXPECT_EQ(stored("Check1(6).cck").trimmed(), "0");
    // Combo1.cck holds the unit ID, which is empty in the row without one.
    EXPECT_EQ(stored("Combo1.cck"), row.outcome == Outcome::NoUnitId ? "" : "123456");
  }
}

TEST_F(MainPageTest, AFirstStartWriteWithoutAUnitIdSendsTheDefaultsWithoutIdBytes) {
  setUnitId(QString());
  server.answerNext(FakeServer::accepted());
  click(button(page(), "Command13"));
  EXPECT_EQ(commandsHex(), QStringList{"70 43 4F 4D 53 4D 53 47 35 31 FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                       "00 00 00 0D 0C 05"});
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(stored("Combo1.cck"), "");
  // The empty ID stays in the unit ID history.
  EXPECT_TRUE(ctx->unitIds.entries().contains(QString()));
}

TEST_F(MainPageTest, TheReadFillsThePageAndStoresNothing) {
  // Group 1's reply with the flags 01 00 FE and eight delays, including 70 and 9.
  server.answerNext(FakeServer::datagrams({reply(1, {1, 256, 65535, 0, 70, 0, 0, 9}, test::hex("01 00 FE"))}));
  widget<QLineEdit>(page(), "Text42")->setText("typed");
  QAbstractButton* read = button(page(), "Command33");
  click(read);

  EXPECT_EQ(commandsHex(), QStringList{"73 12 34 56 43 4F 4D 53 4D 53 52 35 31 99"});
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(read->isEnabled());
  QWidget* p = page();
  EXPECT_TRUE(widget<QCheckBox>(p, "Check1(5)")->isChecked());
  EXPECT_FALSE(widget<QCheckBox>(p, "Check1(6)")->isChecked());
  EXPECT_TRUE(widget<QCheckBox>(p, "Check1(7)")->isChecked());
  const QString boxes[] = {"1", "256", "65535", "0", "70", "0", "0", "9"};
  for (int k = 0; k < 8; ++k) {
    const RelayOutputControls c = relayOutputControls(1, k);
    // A zero delay shows switch-state output and any other value shows the delay option.
    const bool delay = boxes[k] != "0";
    EXPECT_EQ(widget<QRadioButton>(p, c.switchState)->isChecked(), !delay) << k;
    EXPECT_EQ(widget<QRadioButton>(p, c.delayOption)->isChecked(), delay) << k;
    EXPECT_EQ(widget<QLineEdit>(p, c.delayBox)->text(), boxes[k]) << k;
  }
  EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"}) << "a read saves no field";
  // Text42 still holds its default in the store, though the typed text was on screen, because a
  // read stores nothing.
  EXPECT_EQ(stored("Text42.cck"), "1");
}

TEST_F(MainPageTest, StoredOptionPairsLoadByThePairRule) {
  // Relay 1 both "True": the delay option; relay 2 both "False": neither,
  // and the write then reads its box.
  for (const auto& [file, line] : std::vector<std::pair<QString, QString>>{
           {"Option9(0).cck", "True"}, {"Option10(0).cck", "True"}, {"Text39.cck", "12"},
           {"Option11.cck", "False"}, {"Option12.cck", "False"}, {"Text40.cck", "5"}})
    ASSERT_TRUE(ctx->store.writeLine(file, line));
  // Reloads the page from the stored files written above.
  form1->formLoad();
  // The load shows the link as not connected; the socket still points at the server.
  ctx->main.setText(QLatin1String(link::kConnectionCaption), QString::fromUtf8(link::kConnected));

  QWidget* p = page();
  EXPECT_FALSE(widget<QRadioButton>(p, "Option9(0)")->isChecked());
  EXPECT_TRUE(widget<QRadioButton>(p, "Option10(0)")->isChecked());
  EXPECT_FALSE(widget<QRadioButton>(p, "Option11")->isChecked());
  EXPECT_FALSE(widget<QRadioButton>(p, "Option12")->isChecked());
  server.answerNext(FakeServer::accepted());
  click(button(p, "Command13"));
  const std::vector<Bytes> sent = commands();
  ASSERT_EQ(sent.size(), 1u);
  // With "123456" the delays start at byte 16. Relay 1 (both "True", so the delay option) sends 12
  // as 00 0C, and relay 2 (neither option) has its box read and sends 5.
  EXPECT_EQ(hexText(Bytes(sent[0].begin() + 16, sent[0].begin() + 20)), "00 0C 00 05");
}

TEST_F(MainPageTest, ItsOpenerShowsTheWindowOfItsRelaysAndATabLeavesItOpen) {
  // Clicks Command80, the opener of group 5.
  QWidget* w = openWindow(5);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->objectName(), "Form21");
  EXPECT_EQ(w->windowTitle(), "33--40路继电器输出设置");
  EXPECT_EQ(widget<QLabel>(w, "Label1(0)")->text(), "第33路继电器输出状态：");

  // Moving to another tab and back to the output page must not close or replace the window.
  form1->tabStrip()->setCurrentIndex(2);  // " 遥控设置 "
  form1->tabSelected(4);                  // " 输出设置 "
  EXPECT_EQ(ctx->groups.window(GroupFamily::RelayOutputs, 5), w);
  EXPECT_TRUE(w->isVisible());
}

}  // namespace
}  // namespace rtu::outputs::testing
