// The alarm-content page of the main window and the alarm-content windows
// against a fake central server: what goes out, what comes back into the
// widgets, which messages are shown and which files are written in which
// order.

#include "app/shell/app_context.h"
#include "app/shell/twips.h"
#include "pages/alarm/alarm_frames.h"
#include "pages/alarm/alarm_operations.h"
#include "pages/alarm/alarm_pages.h"
#include "pages/alarm/alarm_reply.h"
#include "pages/alarm/alarm_test_support.h"
#include "pages/alarm/ui/alarm_content_window.h"
#include "pages/alarm/ui/alarm_ui.h"
#include "pages/page_fixture.h"
#include "pages/write_recorder.h"
#include "protocol/transaction/link_fields.h"
#include "support/fake_server.h"
#include "support/patience.h"
#include "support/program_fixture.h"
#include "support/user_input.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace rtu::alarm {
namespace {

using rtu::test::FakeServer;
using test::recordsOfFrame;
using test::slice;

// Renders bytes as space-separated uppercase hex, the same form as the expected strings and the
// server's command log, so whole frames compare as text.
QString hexOf(const Bytes& bytes) { return QString::fromStdString(rtu::test::hexText(bytes)); }

using rtu::test::lowerNames;

// One test's program (the shared program fixture with the alarm pages
// registered), a unit ID already in the history, and the field files written
// recorded in order.
class AlarmUiTest : public rtu::test::PageFixture {
 protected:
  // The main window's alarm page is its frame Frame17; every control on it is reached by object
  // name.
  QWidget* page() const { return form1->frame(QStringLiteral("Frame17")); }

  // Clicking the group's opener on the main page loads or re-shows the window, and the registry
  // hands back its widget. A second call for a loaded group returns the existing window.
  QWidget* openWindow(int group) {
    button(page(), groupOpenerName(GroupFamily::AlarmContents, group))->click();
    return ctx->groups.window(GroupFamily::AlarmContents, group);
  }
};

using rtu::test::Outcome;

// A pairing does not refuse an empty unit ID; reads and writes do.
constexpr Outcome kOutcomes[] = {Outcome::Accepted, Outcome::Returned, Outcome::TimedOut, Outcome::NotConnected};
constexpr Outcome kWriteOutcomes[] = {Outcome::Accepted, Outcome::Returned, Outcome::TimedOut, Outcome::NotConnected,
                                      Outcome::NoUnitId};
// For reads: the page keeps its values until the last, accepted, read.
constexpr Outcome kAcceptedLast[] = {Outcome::NotConnected, Outcome::NoUnitId, Outcome::Returned, Outcome::TimedOut,
                                     Outcome::Accepted};

using AlarmOperationTest = AlarmUiTest;

// ---------------------------------------------------------------------------
// The main window's page

TEST_F(AlarmUiTest, TheMainPageShowsItsControlsWithTheirListsAndStoredValues) {
  QWidget* p = page();
  ASSERT_NE(p, nullptr);
  // The main page has eight inputs, each with its own set of controls. Default message numbers run
  // k + 1, and each appliance box starts empty.
  for (int k = 0; k < 8; ++k) {
    const InputControls c = inputControls(1, k);
    EXPECT_EQ(widget<QComboBox>(p, c.arming)->currentText(), "24小时全天设防");
    EXPECT_EQ(widget<QComboBox>(p, c.numberGroup)->currentText(), "第1组报警号码");
    EXPECT_EQ(widget<QComboBox>(p, c.triggerEdge)->currentText(), "下降沿");
    EXPECT_EQ(widget<QComboBox>(p, c.alarmMode)->currentText(), "短信 + 彩信 + 电话");
    EXPECT_EQ(widget<QPlainTextEdit>(p, c.message)->toPlainText(), defaultAlarmMessage(k + 1));
    EXPECT_EQ(widget<QPlainTextEdit>(p, c.appliances)->toPlainText(), "");
  }
  const auto items = rtu::test::listOf;
  // The arming list starts with relay J8, then the all-day arming, then relays J7 down to J1: nine
  // entries in all.
  EXPECT_EQ(items(widget<QComboBox>(p, "Combo5(3)")),
            (QStringList{"关闭第八路继电器J8", "24小时全天设防", "关闭第七路继电器J7", "关闭第六路继电器J6",
                         "关闭第五路继电器J5", "关闭第四路继电器J4", "关闭第三路继电器J3", "关闭第二路继电器J2",
                         "关闭第一路继电器J1"}));
  // The number-group list has five entries.
  EXPECT_EQ(items(widget<QComboBox>(p, "Combo6(0)")).size(), 5);
  EXPECT_EQ(items(widget<QComboBox>(p, "Combo13(7)")).last(), "只控制，不报警");
  EXPECT_EQ(items(widget<QComboBox>(p, "Combo4(5)")), (QStringList{"下降沿", "上升沿"}));
  // On a first start Option9(4), the sensors choice, is checked, and Option10(4), the buttons
  // choice, is not.
  EXPECT_TRUE(widget<QRadioButton>(p, "Option9(4)")->isChecked());
  EXPECT_FALSE(widget<QRadioButton>(p, "Option10(4)")->isChecked());
  EXPECT_EQ(widget<QRadioButton>(p, "Option10(4)")->text(), "主机里自带的开关量输入口接按钮，用于现场控制继电器开关。");
  EXPECT_NE(widget<QGroupBox>(p, "Frame9(4)"), nullptr);

  struct Caption {
    const char* control;
    const char* caption;
  };
  // Captions of the write, read, paging, pairing and opener buttons. The pairing captions repeat
  // because each input has its own pair of buttons.
  for (const Caption& c : {Caption{"Command7", "写入本页设置"}, {"Command34", "读出本页设置"},
                           {"Command27", "<<上一页"}, {"Command28", "下一页>>"}, {"Command64", "增配无线传感器"},
                           {"Command41", "删除无线传感器"}, {"Command54", "增配无线传感器"},
                           {"Command55", "删除无线传感器"}, {"Command62", "学习一个遥控器"},
                           {"Command63", "删除所有遥控器"}, {"Command56", "9--16路报警内容设置"},
                           {"Command84", "57--64路报警内容设置"}})
    EXPECT_EQ(button(p, c.control)->text(), c.caption) << c.control;
}

// Every outcome, failures included, saves the unit-ID history file combo1.cck first, then the
// page's fields in the order of the main page table.
TEST_F(AlarmOperationTest, TheMainPageWriteSendsThePageAndSavesItsFiftyFieldsOnEveryPath) {
  const QStringList saved = QStringList{"combo1.cck"} + lowerNames(alarmMainPageFields());
  for (Outcome outcome : kWriteOutcomes) {
    SCOPED_TRACE(name(outcome));
    // Eight digits pack into four ID bytes, so the frame is 4 + 10 + 896 record bytes + 1
    // InputUseCode + 3 trailing bytes = 914.
    useUnitId("12345678");
    prepare(outcome);
    ctx->main.setText(QLatin1String(link::kVersionText), "V1");
    QAbstractButton* write = button(page(), "Command7");
    write->click();

    EXPECT_TRUE(write->isEnabled());
    EXPECT_EQ(ctx->main.text(QLatin1String(link::kVersionText)), "") << "every write empties VersionDisplay";
    if (const auto frame = sentCommand(outcome)) {
      EXPECT_EQ(frame->size(), 914u);
      // After the lead byte 0x74, which is 0x70 plus four ID bytes as in a reply head, the ID
      // 12345678 travels as 12 34 56 78, two digits per byte.
      EXPECT_EQ(hexOf(slice(*frame, 0, 14)), "74 12 34 56 78 43 4F 4D 53 4D 53 47 38 31");
      // Byte 910 = 14 + 896 is the InputUseCode, FF for the default sensors choice, and three
      // trailing bytes follow it.
      EXPECT_EQ(hexOf(slice(*frame, 910, 4)), "FF 0D 0C 1E");
    }
    expectMessage(outcome, FailureKind::Write, HintLine::MainWindow);
    EXPECT_EQ(recorder->take(), saved) << "RememberUnitId, then the page's fields in their order";
  }
}

// Combos are edited through setEditText and text boxes through setPlainText before one accepted
// write. What goes out is cut to its slot and coded; what is saved is the text as typed.
TEST_F(AlarmOperationTest, WhatTheUserTypesGoesOutCutToItsSlotAndIsSavedWhole) {
  QWidget* p = page();
  widget<QComboBox>(p, "Combo5(0)")->setEditText("关闭第一路继电器J1");
  widget<QComboBox>(p, "Combo6(0)")->setEditText("第2组报警号码 ");  // a trailing blank: not in the list
  widget<QComboBox>(p, "Combo4(8)")->setEditText("上升沿");
  widget<QComboBox>(p, "Combo13(0)")->setEditText("只控制，不报警");
  widget<QPlainTextEdit>(p, "Text21(0)")->setPlainText("A\nB");
  const QString longText = QString(40, QChar(u'报'));
  widget<QPlainTextEdit>(p, "Text21(8)")->setPlainText(longText);
  widget<QRadioButton>(p, "Option10(4)")->click();
  prepare(Outcome::Accepted);
  button(p, "Command7")->click();

  ASSERT_EQ(commandsHex().size(), 1);
  const Bytes frame = rtu::test::hex(commandsHex()[0].toStdString());
  // Nine digits pack into five ID bytes, so record 0 starts at 5 + 10.
  const int c = 5;  // 123456789
  const Bytes record = slice(frame, c + 10, kRecordSize);
  // Record bytes 0 to 4 traced: 00, then FE for relay J1 at offset 1, and FF for the number group,
  // whose trailing blank matches no entry. After that come FF for the rising edge and 07 for
  // control-only.
  EXPECT_EQ(hexOf(slice(record, 0, 5)), "00 FE FF FF 07");
  EXPECT_EQ(hexOf(slice(record, 5, 10)), "00 41 00 0D 00 0A 00 42 FF FF") << "the line break goes out as CR LF";
  // The appliance slot holds 24 characters and ends at the record's last two bytes, 110 and 111.
  // The 24th 报 (U+62A5) lands there, and the other 16 characters are dropped.
  EXPECT_EQ(hexOf(slice(record, 110, 2)), "62 A5") << "24 of 40 characters fill the appliance slot";
  // 5 + 906 is the byte right after the eight records: 10 head bytes + 896.
  EXPECT_EQ(frame[static_cast<std::size_t>(c + 906)], 0x00) << "Option10(4): buttons";

  // The files keep the trailing blank, CR LF in place of the typed LF, all 40 characters, and the
  // radio states as True or False.
  EXPECT_EQ(storedWhole("Combo6(0).cck"), "第2组报警号码 ");
  EXPECT_EQ(storedWhole("Text21(0).cck"), "A\r\nB");
  EXPECT_EQ(storedWhole("Text21(8).cck"), longText);
  EXPECT_EQ(storedWhole("Option9(4).cck"), "False");
  EXPECT_EQ(storedWhole("Option10(4).cck"), "True");
}

// A text typed into a code box of the main page (group 1) or of the window
// of group 5, the byte its record then carries and the file that keeps it.
struct TypedCode {
  int group;
  const char* box;
  const char* typed;
  int record;  // k
  int offset;  // within the record
  // The byte expected at record k plus offset, counted after the ID bytes and the 10 head bytes.
  std::uint8_t sent;
  const char* file;
};

// A prefix or a different letter case is not matched to an entry. In that case arming, number
// group and mode send 0xFF and the trigger edge sends 0x00; only a whole entry such as relay J1
// gets its own code, 0xFE. Group 5's files carry the Form28_ prefix.
const TypedCode kTypedCodes[] = {
    {1, "Combo5(0)", "24", 0, 1, 0xFF, "Combo5(0).cck"},  // the start of "24小时全天设防"
    {1, "Combo5(1)", "关闭第八路继电器j8", 1, 1, 0xFF, "Combo5(1).cck"},  // "J8" with a small "j"
    {1, "Combo6(2)", "第2组", 2, 2, 0xFF, "Combo6(2).cck"},
    {1, "Combo13(3)", "只发", 3, 4, 0xFF, "Combo13(3).cck"},
    {1, "Combo4(8)", "上", 0, 3, 0x00, "Combo4(8).cck"},  // the start of "上升沿"; default 0x00
    {1, "Combo5(4)", "关闭第一路继电器J1", 4, 1, 0xFE, "Combo5(4).cck"},  // an entry typed whole
    {5, "Combo1(0)", "关闭第一路继电器j1", 0, 1, 0xFF, "Form28_Combo1(0).cck"},
    {5, "Combo3(2)", "短信", 2, 4, 0xFF, "Form28_Combo3(2).cck"},
};

TEST_F(AlarmOperationTest, ACodeTypedInAnotherFormThanTheListsGoesOutAsNotInTheListAndIsStoredAsTyped) {
  form1->navigate(QStringLiteral("Frame17"));
  for (const TypedCode& c : kTypedCodes) {
    SCOPED_TRACE(c.box + std::string(" ") + c.typed);
    QWidget* w = c.group == 1 ? page() : openWindow(c.group);
    ASSERT_NE(w, nullptr);
    const QString typed = QString::fromUtf8(c.typed);
    QComboBox* box = widget<QComboBox>(w, c.box);
    ASSERT_TRUE(rtu::test::typeInto(box, typed));
    EXPECT_EQ(box->currentText(), typed);

    prepare(Outcome::Accepted);
    // The main page writes with Command7, a window with Command3.
    button(w, c.group == 1 ? "Command7" : "Command3")->click();
    const auto frame = sentCommand(Outcome::Accepted);
    ASSERT_TRUE(frame);
    const int idBytes = 5;  // 123456789
    const std::size_t at = static_cast<std::size_t>(idBytes + 10 + c.record * kRecordSize + c.offset);
    EXPECT_EQ(frame->at(at), c.sent);
    EXPECT_EQ(storedWhole(c.file), typed);
    // Waits until the operation's wait window has gone before the next row prepares a new outcome.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !runner->waitWindow().isVisible(); }, rtu::test::kPatienceMs));
    // Clears the server traffic so the next row's sentCommand sees only its own frame.
    clearTraffic();
  }
}

// Typing the start of a remembered ID does not complete it to the remembered one. The unit-ID
// field takes "139123" as it is, and the pairing frame addresses that.
TEST_F(AlarmOperationTest, AUnitIdTypedAsTheStartOfARememberedOneAddressesThePairingAsTyped) {
  useUnitId("13912345678");
  form1->navigate(QStringLiteral("Frame1"));
  QComboBox* unitId = widget<QComboBox>(form1->frame(QStringLiteral("Frame1")), "Combo1");
  ASSERT_TRUE(unitId->findText("13912345678") >= 0);
  ASSERT_TRUE(rtu::test::typeInto(unitId, "139123"));
  EXPECT_EQ(unitId->currentText(), "139123");
  EXPECT_EQ(ctx->main.text(QLatin1String(link::kUnitId)), "139123");

  form1->navigate(QStringLiteral("Frame17"));
  const PairingButton& pair = alarmMainPage().inputs[0].pair;
  prepare(Outcome::Accepted);
  button(page(), pair.control)->click();
  EXPECT_EQ(commandsHex(), QStringList{hexOf(*buildSensorPairingFrame("139123", pair.code))});
  // Six digits pack into three ID bytes: lead 0x73 = 0x70 + 3, then 13 91 23.
  EXPECT_EQ(commandsHex().value(0).left(12), "73 13 91 23 ") << "the packed ID of 139123";
}

TEST_F(AlarmOperationTest, TheMainPageReadFillsThePageAndSavesNothing) {
  // The unit's page: input 1 on relay 1, the second group of numbers, the
  // rising edge, messages only and a message of two lines; input 2 with
  // codes outside the tables; buttons on the built-in inputs.
  FieldModel unit;
  test::loadMainPageDefaults(unit);
  unit.setText("Combo5(0)", "关闭第一路继电器J1");
  unit.setText("Combo6(0)", "第2组报警号码");
  unit.setText("Combo4(8)", "上升沿");
  unit.setText("Combo13(0)", "只发短信");
  unit.setText("Text21(0)", "门磁\r\n大门");
  unit.setText("Text21(8)", "灯");
  unit.setOption("Option9(4)", false);
  unit.setOption("Option10(4)", true);
  // The unit's records come from a write frame built for unit "1", so one ID byte precedes them.
  Bytes body = recordsOfFrame(*buildAlarmContentFrame("1", 1, unit), 1, true);
  // Record 1 gets arming 0xF5 and mode 0x00, both outside their tables, so those combos must keep
  // what they show.
  body[kRecordSize + kArmingOffset] = 0xF5;
  body[kRecordSize + kAlarmModeOffset] = 0x00;
  // The page data handed to the fake server starts with the GroupDigit, as a reply body does.
  body.insert(body.begin(), '1');

  const QStringList request{hexOf(*buildAlarmContentRead("123456789", 1))};
  for (Outcome outcome : kAcceptedLast) {
    SCOPED_TRACE(name(outcome));
    useUnitId("123456789");
    prepare(outcome, FakeServer::pageData(kAlarmContentReplyKind, body));
    QWidget* p = page();
    // This text is set again before each read; only the accepted read could change it, and its
    // 0xF5 must not.
    widget<QComboBox>(p, "Combo5(1)")->setEditText("typed");
    QAbstractButton* read = button(p, "Command34");
    read->click();

    EXPECT_TRUE(read->isEnabled());
    EXPECT_EQ(commandsHex(), nothingSent(outcome) ? QStringList{} : request);
    expectMessage(outcome, FailureKind::Read, HintLine::MainWindow);
    // Each read still writes the unit-ID history file, but no field file.
    EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"}) << "a read saves no field";
    if (outcome != Outcome::Accepted) {
      EXPECT_EQ(widget<QComboBox>(p, "Combo5(0)")->currentText(), "24小时全天设防");
      continue;
    }
    EXPECT_EQ(widget<QComboBox>(p, "Combo5(0)")->currentText(), "关闭第一路继电器J1");
    EXPECT_EQ(widget<QComboBox>(p, "Combo6(0)")->currentText(), "第2组报警号码");
    EXPECT_EQ(widget<QComboBox>(p, "Combo4(8)")->currentText(), "上升沿");
    EXPECT_EQ(widget<QComboBox>(p, "Combo13(0)")->currentText(), "只发短信");
    // The unit's CR LF comes back as a single line break in the editor.
    EXPECT_EQ(widget<QPlainTextEdit>(p, "Text21(0)")->toPlainText(), "门磁\n大门");
    EXPECT_EQ(widget<QPlainTextEdit>(p, "Text21(8)")->toPlainText(), "灯");
    EXPECT_EQ(widget<QComboBox>(p, "Combo5(1)")->currentText(), "typed") << "0xF5 leaves the combo";
    EXPECT_EQ(widget<QComboBox>(p, "Combo13(1)")->currentText(), "短信 + 彩信 + 电话") << "0x00 leaves the combo";
    EXPECT_FALSE(widget<QRadioButton>(p, "Option9(4)")->isChecked());
    EXPECT_TRUE(widget<QRadioButton>(p, "Option10(4)")->isChecked());
    EXPECT_EQ(storedWhole("Combo5(0).cck"), "24小时全天设防") << "read values reach the files only with a write";
  }
}

TEST_F(AlarmOperationTest, TheEighteenPairingButtonsOfTheMainPageSendTheirCodesAndWriteNoFile) {
  useUnitId("123");
  // The unit-ID field is set directly, so this ID is not in the history, and pairings must not add
  // it.
  ctx->main.setText(QLatin1String(link::kUnitId), "98765");  // new, and never remembered by a pairing
  std::vector<const PairingButton*> buttons;
  // Each input contributes its pair and remove buttons, then the remote-control buttons follow.
  for (const AlarmMainPageInput& in : alarmMainPage().inputs) buttons.insert(buttons.end(), {&in.pair, &in.remove});
  for (const PairingButton& b : alarmMainPage().remoteControlButtons) buttons.push_back(&b);
  ASSERT_EQ(buttons.size(), 18u);
  QStringList expected;
  for (const PairingButton* b : buttons) {
    prepare(Outcome::Accepted);
    ctx->main.setText(QLatin1String(link::kVersionText), "V1");
    QAbstractButton* w = button(page(), b->control);
    w->click();
    EXPECT_TRUE(w->isEnabled());
    // Unlike reads and writes, a pairing keeps the version text.
    EXPECT_EQ(ctx->main.text(QLatin1String(link::kVersionText)), "V1") << "pairing leaves VersionDisplay";
    expected << hexOf(*buildSensorPairingFrame("98765", b->code));
  }
  EXPECT_EQ(commandsHex(), expected);
  // The code is the fourth byte from the end of a pairing frame, before 0D 0C and a last byte, as
  // the literal frames in this file show. The first button sends 01 and the sixteenth sends 88.
  EXPECT_EQ(commandsHex().first().section(' ', -4, -4), "01");
  EXPECT_EQ(commandsHex().at(15).section(' ', -4, -4), "88");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(recorder->take(), QStringList{}) << "neither unit-ID file is written";
  EXPECT_EQ(ctx->unitIds.entries().contains("98765"), false);

  // An empty unit ID is not refused; a time-out names the main window's device.
  server.clearReceived();
  ctx->main.setText(QLatin1String(link::kUnitId), "");
  prepare(Outcome::TimedOut);
  button(page(), "Command63")->click();
  // With no unit ID the lead byte is 0x70 and no ID bytes follow; Command63 sends code FF.
  EXPECT_EQ(commandsHex(), QStringList{"70 43 4F 4D 53 4D 53 47 58 FF 0D 0C F9"});
  expectMessage(Outcome::TimedOut, FailureKind::Write, HintLine::MainWindow);
  EXPECT_EQ(recorder->take(), QStringList{});
}

// ---------------------------------------------------------------------------
// The alarm-content windows

TEST_F(AlarmUiTest, TheFirstOpeningOfForm25LoadsItsDefaultsAndCreatesItsFortyFiles) {
  // Group 2's window is Form25, and none of its load files exist before the first opening.
  const AlarmWindowSpec& windowSpec = alarmWindowSpec(2);
  for (const FieldSpec& field : windowSpec.loadFields) ASSERT_FALSE(ctx->store.exists(field.fileName));
  QWidget* w = openWindow(2);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->objectName(), "Form25");
  EXPECT_EQ(w->windowTitle(), "9--16路报警内容设置");
  // The window opens 1000 by 100 twips from the main window's position, converted for the main
  // window.
  EXPECT_EQ(w->pos(), form1->pos() + QPoint(twipsToPixelsX(1000, form1.get()), twipsToPixelsY(100, form1.get())));
  EXPECT_EQ(widget<QPlainTextEdit>(w, "Text1(0)")->toPlainText(), "09路报警传感器报警，请查看！");
  EXPECT_EQ(widget<QPlainTextEdit>(w, "Text1(7)")->toPlainText(), "16路报警传感器报警，请查看！");
  EXPECT_EQ(widget<QComboBox>(w, "Combo1(3)")->currentText(), "24小时全天设防");
  EXPECT_EQ(widget<QComboBox>(w, "Combo2(3)")->currentText(), "第1组报警号码");
  EXPECT_EQ(widget<QComboBox>(w, "Combo3(3)")->currentText(), "短信 + 彩信 + 电话");
  EXPECT_EQ(rtu::test::listOf(widget<QComboBox>(w, "Combo3(3)")).size(), 8);
  EXPECT_EQ(widget<QLabel>(w, "Label1(108)")->text(), "09路报警传感器在");
  EXPECT_EQ(widget<QLabel>(w, "Label1(2)")->text(), "10路报警传感器在") << "input k: items 6k - 4, 6k - 3, 6k - 6, ..";
  EXPECT_EQ(widget<QLabel>(w, "Label1(0)")->text(), "发送：");
  EXPECT_EQ(widget<QLabel>(w, "Label1(41)")->text(), "控制的电器：");
  EXPECT_TRUE(widget<QLabel>(w, "Label4")->text().startsWith("\n★ 点击“增配无线传感器”按钮"));
  EXPECT_TRUE(widget<QLabel>(w, "Label4")->font().bold());
  EXPECT_EQ(button(w, "Command1")->text(), "返       回");
  EXPECT_EQ(button(w, "Command19")->text(), "删除无线传感器");
  EXPECT_NE(widget<QWidget>(w, "Line13(3)"), nullptr);
  EXPECT_NE(widget<QWidget>(w, "Line14(3)"), nullptr);
  // The colour of the text each box's editor shows.
  EXPECT_EQ(widget<QComboBox>(w, "Combo1(0)")->lineEdit()->palette().color(QPalette::Text), QColor(192, 0, 0));
  EXPECT_EQ(widget<QComboBox>(w, "Combo2(0)")->lineEdit()->palette().color(QPalette::Text), QColor(0, 0, 192));
  // The first opening writes every load field's file with its default value.
  for (const FieldSpec& field : windowSpec.loadFields) EXPECT_TRUE(ctx->store.exists(field.fileName)) << field.fileName.toStdString();
  EXPECT_EQ(storedWhole("Form25_Text1(0).cck"), "09路报警传感器报警，请查看！");
  // New files take the write's spelling.
  EXPECT_TRUE(QDir(ctx->store.folder()).entryList(QDir::Files).contains("Form25_Combo1(0).cck"));

  // Its return button closes it; the next opening reads the files again.
  widget<QPlainTextEdit>(w, "Text1(0)")->setPlainText("edited");
  // A QPointer becomes null once its widget is deleted, which shows that the return button
  // destroys the window instead of hiding it.
  QPointer<QWidget> closed = w;
  button(w, "Command1")->click();
  EXPECT_FALSE(ctx->groups.isLoaded(GroupFamily::AlarmContents, 2));
  // deleteLater runs only from the event loop; these two calls flush it so the deletion happens
  // inside the test.
  QTest::qWait(1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closed.isNull());
  w = openWindow(2);
  // The edit was never written, so the reopened window reads the default from its file again.
  EXPECT_EQ(widget<QPlainTextEdit>(w, "Text1(0)")->toPlainText(), "09路报警传感器报警，请查看！");
}

TEST_F(AlarmUiTest, ItsOpenerClickedAgainShowsTheSameWindowWithItsEditsAtItsPlace) {
  QWidget* w = openWindow(4);
  ASSERT_NE(w, nullptr);
  const QPoint place = w->pos();
  widget<QPlainTextEdit>(w, "Text1(0)")->setPlainText("没写入的修改");
  w->move(place + QPoint(40, 30));
  openWindow(5);  // windows of this family do not close each other

  // Clicking the opener of a loaded window returns the very same widget with its unsaved text,
  // back at the position it first opened at.
  EXPECT_EQ(openWindow(4), w);
  EXPECT_EQ(widget<QPlainTextEdit>(w, "Text1(0)")->toPlainText(), "没写入的修改");
  EXPECT_EQ(w->pos(), place);
  EXPECT_TRUE(ctx->groups.isShown(GroupFamily::AlarmContents, 5));
  // Group 4 is Form27; its file still holds the default because nothing was written.
  EXPECT_EQ(storedWhole("Form27_Text1(0).cck"), "25路报警传感器报警，请查看！");
}

TEST_F(AlarmOperationTest, AWindowWriteSendsItsGroupAndSavesItsFortyFieldsOnEveryPath) {
  QWidget* w = openWindow(2);
  ASSERT_NE(w, nullptr);
  // Discards the files written by the window's first load, so each outcome's list starts clean.
  recorder->take();
  // Same rule as the main page: the unit-ID history file first, then the window's save fields in
  // write order.
  const QStringList saved = QStringList{"combo1.cck"} + lowerNames(alarmWindowSpec(2).saveFields);
  for (Outcome outcome : kWriteOutcomes) {
    SCOPED_TRACE(name(outcome));
    useUnitId("123456789");
    prepare(outcome);
    // Every write empties the model text too, not only the version text.
    ctx->main.setText(QLatin1String(link::kVersionModel), "GPRS");
    QAbstractButton* write = button(w, "Command3");
    write->click();

    EXPECT_TRUE(write->isEnabled());
    EXPECT_EQ(ctx->main.text(QLatin1String(link::kVersionModel)), "");
    if (const auto frame = sentCommand(outcome)) {
      EXPECT_EQ(frame->size(), 914u);
      // Lead byte 0x75 is 0x70 plus five ID bytes. The nine digits pack as 12 34 56 78 9F, with
      // the odd digit padded by F.
      EXPECT_EQ(hexOf(slice(*frame, 0, 15)), "75 12 34 56 78 9F 43 4F 4D 53 4D 53 47 38 32");
      EXPECT_EQ(hexOf(slice(*frame, 15, 35)),
                "00 F6 FF FF FF 00 30 00 39 8D EF 62 A5 8B 66 4F 20 61 1F 56 68 62 A5 8B 66 FF 0C 8B F7 67 E5 77 0B FF 01");
      // Windows carry no InputUseCode, so the three trailing bytes start at 5 + 10 + 896 = 911.
      EXPECT_EQ(hexOf(slice(*frame, 911, 3)), "0D 0C B9");
    }
    // A window's messages use the RtuGprs hint line, where the main page's use the MainWindow one.
    expectMessage(outcome, FailureKind::Write, HintLine::RtuGprs);
    EXPECT_EQ(recorder->take(), saved) << "RememberUnitId, then the window's fields in the write's order";
  }
  // A write does not close the window.
  EXPECT_TRUE(w->isVisible());
}

// A window opens with the focus in its first box; a wheel turned over that
// box right after the opening changes nothing the next write would send.
TEST_F(AlarmUiTest, AWheelTurnedOverTheBoxAWindowFocusesOnOpeningChangesNothing) {
  QWidget* w = openWindow(2);
  ASSERT_NE(w, nullptr);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w, rtu::test::kPatienceMs));
  // The assert requires the focus to rest on a combo box after activation; otherwise the wheel
  // turns below would test nothing.
  auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
  ASSERT_NE(box, nullptr) << "the window's first control is a box";
  FieldModel* model = ctx->groups.model(GroupFamily::AlarmContents, 2);
  const QString before = model->text(box->objectName());
  // Wheel turns over the focused box must not step through its list; both the box and the model
  // keep their text.
  rtu::test::turnWheel(box, -1);
  rtu::test::turnWheel(box, 1);
  rtu::test::turnWheel(box, 1);
  EXPECT_EQ(box->currentText(), before);
  EXPECT_EQ(model->text(box->objectName()), before);
}

TEST_F(AlarmOperationTest, AWindowReadIsFilledByTheReplyOfItsGroup) {
  QWidget* w = openWindow(2);
  ASSERT_NE(w, nullptr);
  FieldModel unit;
  test::loadDefaults(alarmWindowSpec(2).saveFields, unit);
  unit.setText("Combo1(7)", "关闭第八路继电器J8");
  unit.setText("Combo2(7)", "第5组报警号码");
  unit.setText("Combo3(7)", "彩信 + 电话");
  unit.setText("Text1(7)", "后门");
  unit.setText("Text2(7)", QString(24, QChar(u'灯')));
  // The frame was built for unit "1", so one ID byte precedes the records.
  Bytes body = recordsOfFrame(*buildAlarmContentFrame("1", 2, unit), 1, false);
  // 0xFF in the arming byte also reads as relay J8, so record 7 still expects J8.
  body[kRecordSize * 7 + kArmingOffset] = 0xFF;  // relay 8 as well
  body.insert(body.begin(), '2');

  // The read request for group 2 to unit 123456789 is 16 bytes long, since it carries no records.
  const QStringList request{"75 12 34 56 78 9F 43 4F 4D 53 4D 53 52 38 32 B6"};
  for (Outcome outcome : kAcceptedLast) {
    SCOPED_TRACE(name(outcome));
    useUnitId("123456789");
    prepare(outcome, FakeServer::pageData(kAlarmContentReplyKind, body));
    QAbstractButton* read = button(w, "Command2");
    read->click();

    EXPECT_TRUE(read->isEnabled());
    EXPECT_EQ(commandsHex(), nothingSent(outcome) ? QStringList{} : request);
    expectMessage(outcome, FailureKind::Read, HintLine::RtuGprs);
    EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"});
    const bool filled = outcome == Outcome::Accepted;
    EXPECT_EQ(widget<QComboBox>(w, "Combo1(7)")->currentText(), filled ? "关闭第八路继电器J8" : "24小时全天设防");
    EXPECT_EQ(widget<QComboBox>(w, "Combo2(7)")->currentText(), filled ? "第5组报警号码" : "第1组报警号码");
    EXPECT_EQ(widget<QComboBox>(w, "Combo3(7)")->currentText(), filled ? "彩信 + 电话" : "短信 + 彩信 + 电话");
    EXPECT_EQ(widget<QPlainTextEdit>(w, "Text1(7)")->toPlainText(), filled ? "后门" : "16路报警传感器报警，请查看！");
    EXPECT_EQ(widget<QPlainTextEdit>(w, "Text2(7)")->toPlainText(), filled ? QString(24, QChar(u'灯')) : "");
    EXPECT_EQ(widget<QPlainTextEdit>(w, "Text1(0)")->toPlainText(), "09路报警传感器报警，请查看！");
  }
  EXPECT_EQ(storedWhole("Form25_Text1(7).cck"), "16路报警传感器报警，请查看！") << "a read saves nothing";
}

TEST_F(AlarmOperationTest, AWindowsPairingButtonsSendTheirInputsCodesAndWriteNoFile) {
  struct Case {
    int group;
    const char* control;
    std::uint8_t code;
    const char* frame;  // nullptr: the core's frame for the code
  };
  const Case cases[] = {
      {2, "Command4", 0x09, "75 12 34 56 78 9F 43 4F 4D 53 4D 53 47 58 09 0D 0C BB"},
      {2, "Command5", 0x89, "75 12 34 56 78 9F 43 4F 4D 53 4D 53 47 58 89 0D 0C 3B"},
      {4, "Command10", 28, nullptr},
      {8, "Command18", 0x40, nullptr},
      {8, "Command19", 0xC0, nullptr},
  };
  // The ID is set in the field and not remembered, as with the main page's pairings.
  ctx->main.setText(QLatin1String(link::kUnitId), "123456789");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    QWidget* w = openWindow(c.group);
    recorder->take();  // the window's own files, written by its first load
    for (Outcome outcome : kOutcomes) {
      SCOPED_TRACE(name(outcome));
      server.clearReceived();
      messages.clear();
      prepare(outcome);
      ctx->main.setText(QLatin1String(link::kVersionText), "V1");
      QAbstractButton* b = button(w, c.control);
      b->click();
      EXPECT_TRUE(b->isEnabled());
      EXPECT_EQ(ctx->main.text(QLatin1String(link::kVersionText)), "V1");
      const QString frame = c.frame ? QString(c.frame) : hexOf(*buildSensorPairingFrame("123456789", c.code));
      // Only NotConnected sends nothing: a pairing never refuses for a missing unit ID, so every
      // other outcome reaches the server.
      EXPECT_EQ(commandsHex(), outcome == Outcome::NotConnected ? QStringList{} : QStringList{frame});
      expectMessage(outcome, FailureKind::Write, HintLine::RtuGprs);
      // The window keeps the code of the last pairing button clicked.
      EXPECT_EQ(static_cast<AlarmContentWindow*>(w)->pairingCode(), c.code);
      EXPECT_EQ(recorder->take(), QStringList{}) << "no field file and neither unit-ID file";
    }
  }
}

TEST_F(AlarmOperationTest, AGroupThreeReplyFillsTheClosedForm26HiddenAndItsOpenerShowsIt) {
  QWidget* form25 = openWindow(2);
  ASSERT_FALSE(ctx->groups.isLoaded(GroupFamily::AlarmContents, 3));
  FieldModel unit;
  test::loadDefaults(alarmWindowSpec(3).saveFields, unit);
  unit.setText("Combo1(2)", "关闭第三路继电器J3");
  unit.setText("Text1(2)", "仓库");
  // The frame was built for unit "1", so one ID byte precedes the records.
  Bytes body = recordsOfFrame(*buildAlarmContentFrame("1", 3, unit), 1, false);
  body.insert(body.begin(), '3');

  // Form25's read ends as accepted on the reply of group 3, which fills Form26.
  prepare(Outcome::Accepted, FakeServer::pageData(kAlarmContentReplyKind, body));
  button(form25, "Command2")->click();
  // No message appears: the reply of another group still ends Form25's read as accepted.
  EXPECT_TRUE(messages.empty());
  // Form25's own fields keep their defaults, because the group 3 records go to another model.
  EXPECT_EQ(widget<QPlainTextEdit>(form25, "Text1(2)")->toPlainText(), "11路报警传感器报警，请查看！");

  // The registry loads Form26 without showing it. Its load from the files runs first, then the
  // reply is applied to its model.
  ASSERT_TRUE(ctx->groups.isLoaded(GroupFamily::AlarmContents, 3));
  EXPECT_FALSE(ctx->groups.isShown(GroupFamily::AlarmContents, 3));
  FieldModel* hidden = ctx->groups.loadedModel(GroupFamily::AlarmContents, 3);
  EXPECT_EQ(hidden->text("Text1(2)"), "仓库");
  EXPECT_EQ(hidden->text("Text1(3)"), "20路报警传感器报警，请查看！") << "its load ran first";
  for (const FieldSpec& field : alarmWindowSpec(3).loadFields) EXPECT_TRUE(ctx->store.exists(field.fileName));
  EXPECT_EQ(storedWhole("Form26_Text1(2).cck"), "19路报警传感器报警，请查看！") << "the reply is not stored";

  // Opening shows the hidden window with the reply's values rather than those in its files.
  QWidget* form26 = openWindow(3);
  ASSERT_NE(form26, nullptr);
  EXPECT_TRUE(form26->isVisible());
  EXPECT_EQ(widget<QComboBox>(form26, "Combo1(2)")->currentText(), "关闭第三路继电器J3");
  EXPECT_EQ(widget<QPlainTextEdit>(form26, "Text1(2)")->toPlainText(), "仓库");

  // A reply while it is open changes it in place.
  unit.setText("Text1(2)", "车库");
  body = recordsOfFrame(*buildAlarmContentFrame("1", 3, unit), 1, false);
  body.insert(body.begin(), '3');
  // An unsolicited reply with its own head is applied to the open window in place. It arrives
  // through the event loop, hence the wait.
  server.sendToTool(FakeServer::unitReply({0x71, 0x1F}, kAlarmContentReplyKind, body));
  ASSERT_TRUE(QTest::qWaitFor([&] { return widget<QPlainTextEdit>(form26, "Text1(2)")->toPlainText() == "车库"; }, rtu::test::kPatienceMs));
  EXPECT_EQ(ctx->groups.window(GroupFamily::AlarmContents, 3), form26);
}

TEST_F(AlarmOperationTest, AWindowsTwoLineMessageGoesOutWithCrLfAndComesBackWholeAfterReopening) {
  QWidget* w = openWindow(3);
  ASSERT_NE(w, nullptr);
  widget<QPlainTextEdit>(w, "Text1(0)")->setPlainText("第一行\n第二行");
  widget<QPlainTextEdit>(w, "Text2(7)")->setPlainText("灯\n门");
  prepare(Outcome::Accepted);
  button(w, "Command3")->click();

  ASSERT_EQ(commandsHex().size(), 1);
  const Bytes frame = rtu::test::hex(commandsHex()[0].toStdString());
  const std::size_t record0 = 5 + 10;  // unit 123456789
  // The characters 第 一 行 go out as 7B2C 4E00 884C, then the line break as 000D 000A, then 第 again.
  EXPECT_EQ(hexOf(slice(frame, record0 + kMessageOffset, 12)), "7B 2C 4E 00 88 4C 00 0D 00 0A 7B 2C");
  // Record 7's appliance slot holds 灯, then CR LF, then 门, with FF FF after them as the end mark.
  EXPECT_EQ(hexOf(slice(frame, record0 + 7 * kRecordSize + kApplianceOffset, 10)), "70 6F 00 0D 00 0A 95 E8 FF FF");
  EXPECT_EQ(storedWhole("Form26_Text1(0).cck"), "第一行\r\n第二行");

  button(w, "Command1")->click();
  // Flushes the deferred deletion so the reopening makes a new window from the files.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  w = openWindow(3);
  ASSERT_NE(w, nullptr);
  // The stored CR LF shows as one line break, so both lines come back.
  EXPECT_EQ(widget<QPlainTextEdit>(w, "Text1(0)")->toPlainText(), "第一行\n第二行") << "the second line survives";
  EXPECT_EQ(widget<QPlainTextEdit>(w, "Text2(7)")->toPlainText(), "灯\n门");
}

// A window closed while its own operation waits: the wait ends quietly, the
// window is not made again, and a write saves what its frame carried.
TEST_F(AlarmOperationTest, AWindowClosedWhileItsOperationWaitsIsNotMadeAgain) {
  for (const char* control : {"Command3", "Command2"}) {
    SCOPED_TRACE(control);
    useUnitId("123456789");
    QPointer<QWidget> w = openWindow(2);
    ASSERT_FALSE(w.isNull());
    widget<QPlainTextEdit>(w, "Text2(0)")->setPlainText("before");
    recorder->take();
    prepare(Outcome::TimedOut);
    int polls = 0;
    // The runner's sleep hook runs on each poll of the wait. On the fifth poll the text is changed
    // and the return button is clicked while the operation is still pending.
    runner->setSleep([&](int) {
      if (++polls != 5 || !w) return;
      widget<QPlainTextEdit>(w, "Text2(0)")->setPlainText("during");
      button(w, "Command1")->click();
    });
    button(w, control)->click();

    EXPECT_LT(polls, 300) << "the wait ended when the window closed";
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(logins(), 0);
    EXPECT_FALSE(runner->busy());
    // The registry no longer reports group 2 as loaded, so nothing recreated the window.
    EXPECT_FALSE(ctx->groups.isLoaded(GroupFamily::AlarmContents, 2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    if (QString(control) == "Command3") {
      // The write had already taken its values into the frame, so the files get "before", not the
      // "during" typed after the click.
      EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"} + lowerNames(alarmWindowSpec(2).saveFields));
      EXPECT_EQ(storedWhole("Form25_Text2(0).cck"), "before") << "saved as the frame carried it";
    } else {
      // The read saves only the unit-ID history file.
      EXPECT_EQ(recorder->take(), QStringList{"combo1.cck"});
    }
  }
}

}  // namespace
}  // namespace rtu::alarm
