/*
 * Checks the static descriptions of the alarm pages and the operations that run on them.
 * alarmWindowSpec gives each group from 2 to 8 its form, caption, field tables in load and save
 * order, and pairing buttons. alarmMainPage and alarmMainPageFields describe group 1 on the main
 * window. The operation tests run write, read and pairing operations through a CommandTransaction
 * whose host answers every poll with one scripted status. They then inspect the frames sent, the
 * message boxes, logins, remembered unit ids and the save callback. A last test shows
 * snapshotFields copying values so later edits do not reach the copy.
 */
#include "pages/alarm/alarm_frames.h"
#include "pages/alarm/alarm_operations.h"
#include "pages/alarm/alarm_pages.h"
#include "pages/alarm/alarm_record.h"
#include "pages/alarm/alarm_reply.h"
#include "pages/alarm/alarm_test_support.h"
#include "protocol/transaction/command_transaction.h"
#include "protocol/transaction/link_fields.h"

#include <gtest/gtest.h>

#include <set>

namespace rtu::alarm {
namespace {

using test::hex;

// Windows are looked up by group and main-page openers by group minus 2. Form names rise with the
// group but opener commands do not, Command84 being group 8. Default messages use two-digit input
// numbers, 09 to 16 for group 2.
TEST(AlarmWindowSpec, EveryGroupFromOneTable) {
  struct Case {
    int group;
    const char* form;
    const char16_t* caption;
    const char* opener;
    const char16_t* firstMessage;
    const char16_t* lastMessage;
  };
  const Case cases[] = {
      {2, "Form25", u"9--16路报警内容设置", "Command56", u"09路报警传感器报警，请查看！", u"16路报警传感器报警，请查看！"},
      {5, "Form28", u"33--40路报警内容设置", "Command59", u"33路报警传感器报警，请查看！", u"40路报警传感器报警，请查看！"},
      {8, "Form31", u"57--64路报警内容设置", "Command84", u"57路报警传感器报警，请查看！", u"64路报警传感器报警，请查看！"},
  };
  for (const Case& c : cases) {
    const AlarmWindowSpec& w = alarmWindowSpec(c.group);
    EXPECT_EQ(w.formName, QLatin1String(c.form));
    EXPECT_EQ(w.caption, QString::fromUtf16(c.caption));
    EXPECT_EQ(alarmMainPage().openers[static_cast<std::size_t>(c.group - 2)].control, QLatin1String(c.opener));
    EXPECT_EQ(w.groupDigit, '0' + c.group);
    // Forty fields are eight inputs of five controls each: three combos and two texts.
    ASSERT_EQ(w.loadFields.size(), 40u);
    ASSERT_EQ(w.saveFields.size(), 40u);
    EXPECT_EQ(w.loadFields[2].defaultValue, QString::fromUtf16(c.firstMessage));
    EXPECT_EQ(w.loadFields[37].defaultValue, QString::fromUtf16(c.lastMessage));
    // Each window only ever uses its own prefix.
    for (const FieldSpec& f : w.loadFields) EXPECT_TRUE(f.fileName.startsWith(w.filePrefix));
  }
  // Arming labels carry the first global input of the group, 8(g - 1) + 1, so group 3 starts at
  // 17.
  EXPECT_EQ(alarmWindowSpec(2).cells[0].armingLabel, QStringLiteral("09路报警传感器在"));
  EXPECT_EQ(alarmWindowSpec(3).cells[0].armingLabel, QStringLiteral("17路报警传感器在"));
}

// Loading walks each input's five fields in turn: Combo1, Combo2, Text1, Combo3, Text2. Saving
// writes the other four of all inputs first and leaves the eight Combo3 fields to the end,
// starting at index 32 = 8 × 4.
TEST(AlarmWindowSpec, LoadAndSaveOrdersNameTheSameFortyFiles) {
  const AlarmWindowSpec& w = alarmWindowSpec(2);
  const char* loadHead[] = {"Form25_Combo1(0).cck", "Form25_Combo2(0).cck", "Form25_Text1(0).cck",
                            "Form25_Combo3(0).cck", "Form25_Text2(0).cck", "Form25_Combo1(1).cck"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w.loadFields[i].fileName, QLatin1String(loadHead[i]));
  EXPECT_EQ(w.loadFields.back().fileName, QStringLiteral("Form25_Text2(7).cck"));

  const char* saveHead[] = {"Form25_Combo1(0).cck", "Form25_Combo2(0).cck", "Form25_Text1(0).cck",
                            "Form25_Text2(0).cck", "Form25_Combo1(1).cck"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w.saveFields[i].fileName, QLatin1String(saveHead[i]));
  EXPECT_EQ(w.saveFields[32].fileName, QStringLiteral("Form25_Combo3(0).cck"));
  EXPECT_EQ(w.saveFields.back().fileName, QStringLiteral("Form25_Combo3(7).cck"));

  // Compared as sets of lower-cased file name plus control, so the two orders may differ and
  // file-name case is ignored; a size of 40 also rules out duplicates.
  std::set<QString> loaded, saved;
  for (const FieldSpec& f : w.loadFields) loaded.insert(f.fileName.toLower() + QLatin1Char('|') + f.control);
  for (const FieldSpec& f : w.saveFields) saved.insert(f.fileName.toLower() + QLatin1Char('|') + f.control);
  EXPECT_EQ(loaded.size(), 40u);
  EXPECT_EQ(loaded, saved);

  // Text controls load as multi-line text, everything else as a combo.
  for (const FieldSpec& f : w.loadFields) {
    const bool text = f.control.startsWith(QLatin1String("Text"));
    EXPECT_EQ(f.kind, text ? FieldKind::MultiText : FieldKind::Combo) << f.control.toStdString();
  }
  EXPECT_EQ(w.loadFields[0].defaultValue, QStringLiteral("24小时全天设防"));
  EXPECT_EQ(w.loadFields[1].defaultValue, QStringLiteral("第1组报警号码"));
  EXPECT_EQ(w.loadFields[3].defaultValue, QStringLiteral("短信 + 彩信 + 电话"));
  EXPECT_EQ(w.loadFields[4].defaultValue, QString());
}

// Window buttons come in pairs from Command4, two per cell, so cell 7 deletes with 4 + 2 × 7 + 1 =
// Command19. Pair codes are global input numbers and delete codes add 128, 40 + 128 = 168 in group
// 5.
TEST(AlarmWindowSpec, PairingButtonsAndLabels) {
  const AlarmWindowSpec& form25 = alarmWindowSpec(2);
  EXPECT_EQ(form25.cells[0].pair.control, QStringLiteral("Command4"));
  EXPECT_EQ(form25.cells[0].pair.code, 9);
  EXPECT_EQ(form25.cells[0].remove.control, QStringLiteral("Command5"));
  EXPECT_EQ(form25.cells[0].remove.code, 137);
  EXPECT_EQ(alarmWindowSpec(5).cells[7].remove.control, QStringLiteral("Command19"));
  EXPECT_EQ(alarmWindowSpec(5).cells[7].remove.code, 168);
  EXPECT_EQ(alarmWindowSpec(8).cells[7].pair.code, 64);
  EXPECT_EQ(alarmWindowSpec(8).cells[7].remove.code, 192);
  EXPECT_EQ(form25.cells[0].pair.caption, QStringLiteral("增配无线传感器"));
  EXPECT_EQ(form25.cells[0].remove.caption, QStringLiteral("删除无线传感器"));
  // The first cell's label indices break the pattern of the others, where cell k uses 6(k - 1) to
  // 6(k - 1) + 5 with the first two pairs swapped.
  EXPECT_EQ(form25.cells[0].labelIndices, (std::array<int, 6>{108, 109, 176, 153, 150, 168}));
  EXPECT_EQ(form25.cells[1].labelIndices, (std::array<int, 6>{2, 3, 0, 1, 4, 5}));
  EXPECT_EQ(form25.cells[7].labelIndices, (std::array<int, 6>{38, 39, 36, 37, 40, 41}));

  // No window sends a code outside its own inputs.
  for (int g = 2; g <= kGroupCount; ++g) {
    for (const AlarmWindowCell& cell : alarmWindowSpec(g).cells) {
      EXPECT_GE(cell.pair.code, 9);
      EXPECT_LE(cell.pair.code, 64);
      EXPECT_EQ(cell.remove.code, cell.pair.code + 128);
    }
  }
}

// The main page pairs inputs 1 to 8 with codes 0x01 to 0x08 and deletes with 0x81 to 0x88. Its two
// remote-control buttons send 0x00 and 0xFF, and its seven openers lead to the windows of groups 2
// to 8.
TEST(AlarmMainPage, ButtonsAndOpeners) {
  const AlarmMainPage& page = alarmMainPage();
  ASSERT_EQ(page.inputs.size(), 8u);
  EXPECT_EQ(page.inputs[0].pair.control, QStringLiteral("Command64"));
  EXPECT_EQ(page.inputs[0].pair.code, 0x01);
  EXPECT_EQ(page.inputs[0].remove.control, QStringLiteral("Command41"));
  EXPECT_EQ(page.inputs[0].remove.code, 0x81);
  EXPECT_EQ(page.inputs[7].remove.control, QStringLiteral("Command55"));
  EXPECT_EQ(page.inputs[7].remove.code, 0x88);
  EXPECT_EQ(page.inputs[4].armingLabel, QStringLiteral("05路报警传感器在"));
  ASSERT_EQ(page.remoteControlButtons.size(), 2u);
  EXPECT_EQ(page.remoteControlButtons[0].caption, QStringLiteral("学习一个遥控器"));
  EXPECT_EQ(page.remoteControlButtons[0].code, 0x00);
  EXPECT_EQ(page.remoteControlButtons[1].control, QStringLiteral("Command63"));
  EXPECT_EQ(page.remoteControlButtons[1].code, 0xFF);
  ASSERT_EQ(page.openers.size(), 7u);
  EXPECT_EQ(page.openers[6].control, QStringLiteral("Command84"));
  EXPECT_EQ(page.openers[6].formName, QStringLiteral("Form31"));
  EXPECT_EQ(page.openers[0].caption, alarmWindowSpec(2).caption);
}

// The main page stores 50 fields: five per input in load order, then eight more from Combo13(0) at
// index 40, and the two input-use options last at 48 and 49.
TEST(AlarmMainPage, FieldsAreTheAlarmPageOfTheMainTable) {
  const FieldTable page = alarmMainPageFields();
  ASSERT_EQ(page.size(), 50u);
  const char* head[] = {"Combo5(0)", "Combo6(0)", "Text21(0)", "Combo4(8)", "Text21(8)", "Combo5(1)"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(page[i].control, QLatin1String(head[i]));
  EXPECT_EQ(page[38].control, QStringLiteral("Combo4(5)"));
  EXPECT_EQ(page[39].control, QStringLiteral("Text21(15)"));
  EXPECT_EQ(page[40].control, QStringLiteral("Combo13(0)"));
  EXPECT_EQ(page[48].control, inputUseSensorsControl());
  EXPECT_EQ(page[49].control, inputUseButtonsControl());
  // Every control the frame reads and the reply writes is stored on the page.
  std::set<QString> stored;
  for (const FieldSpec& f : page) stored.insert(f.control);
  for (int k = 0; k < kInputsPerGroup; ++k) {
    const InputControls c = inputControls(1, k);
    for (const QString& name : {c.arming, c.numberGroup, c.triggerEdge, c.alarmMode, c.message, c.appliances})
      EXPECT_EQ(stored.count(name), 1u) << name.toStdString();
  }
}

// A host that answers every frame with one scripted ReplyStatus and records
// what the transaction did.
class AlarmOperationHost : public TransactionHost {
 public:
  // Starts connected, with unit 123 and version text V1, so transactions go ahead and a cleared
  // version display shows up.
  AlarmOperationHost() {
    main.setText(QString::fromUtf8(link::kConnectionCaption), QString::fromUtf8(link::kConnected));
    main.setText(QString::fromUtf8(link::kUnitId), QStringLiteral("123"));
    main.setText(QString::fromUtf8(link::kVersionText), QStringLiteral("V1"));
  }
  FieldModel& mainFields() override { return main; }
  ReplyState& reply() override { return state; }
  void send(const Bytes& d) override { sent.push_back(d); }
  void showWaitWindow() override {}
  void startWaitBar() override {}
  void closeWaitWindow() override {}
  void showCritical(const QString& title, const QString& text) override { boxes << title + QLatin1Char('|') + text; }
  void sleepMs(int) override {}
  // Each wait round first runs the test's hook, which can edit fields or close the window, then
  // puts the scripted answer into the reply state, so the first poll already sees it.
  void runPendingEvents() override {
    if (onEvents) onEvents();
    state.status = answer;
  }
  void sendLogin() override { ++logins; }
  void rememberUnitId(RememberForm form) override { remembered.push_back(form); }
  // Reports WindowClosed once a hook sets closed, which lets a test end the wait as if the window
  // had been shut.
  Abandon abandoned() override { return closed ? Abandon::WindowClosed : Abandon::No; }

  FieldModel main;
  ReplyState state;
  std::uint8_t answer = kWriteAccepted;
  std::function<void()> onEvents;
  bool closed = false;
  std::vector<Bytes> sent;
  QStringList boxes;
  int logins = 0;
  std::vector<RememberForm> remembered;
};

class AlarmOperations : public ::testing::Test {
 protected:
  AlarmOperations() { test::loadDefaults(alarmWindowSpec(2).loadFields, window); }
  // The save callback records how often it ran, how many fields it got and the first message as it
  // stood at the call.
  SaveFields recorder() {
    return [this](const FieldTable& fields, const FieldModel& values) {
      ++saves;
      savedCount = fields.size();
      savedFirstMessage = values.text(QStringLiteral("Text1(0)"));
    };
  }
  AlarmOperationHost host;
  CommandTransaction transaction{host};
  FieldModel window;
  int saves = 0;
  std::size_t savedCount = 0;
  QString savedFirstMessage;
};

// The cases are accepted, server-returned and an unknown 0xD8 answer. Only the unknown one sends a
// login, and both failures show one box. Every path sends the frame the builder makes from the
// same window and saves its 40 fields once. Counters are reset per case because the fixture is
// shared across the loop.
TEST_F(AlarmOperations, WindowWriteSendsItsFrameAndSavesOnEveryPath) {
  struct Case {
    std::uint8_t answer;
    int logins;
    int boxes;
  };
  for (const Case c : {Case{kWriteAccepted, 0, 0}, Case{kServerReturned, 0, 1}, Case{0xD8, 1, 1}}) {
    host.answer = c.answer;
    host.sent.clear();
    host.boxes.clear();
    host.logins = 0;
    saves = 0;
    ASSERT_TRUE(transaction.run(alarmWriteOperation(2, window, recorder())));
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0], *buildAlarmContentFrame(QStringLiteral("123"), 2, window));
    EXPECT_EQ(host.logins, c.logins);
    EXPECT_EQ(host.boxes.size(), c.boxes);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(savedCount, 40u);
  }
  // The first box is left by the server-returned case; the version text and the remembered form
  // checked next are left by the last run.
  EXPECT_TRUE(host.boxes[0].contains(QStringLiteral("1：RTU设备未连接网络（GPRS指示灯不亮）。")));
  EXPECT_EQ(host.main.text(QString::fromUtf8(link::kVersionText)), QString());  // writes empty VersionDisplay
  EXPECT_EQ(host.remembered.back(), RememberForm::Full);
}

// With no unit id the frame is refused and nothing is sent, yet the window is still saved with its
// defaults, input 9's message first.
TEST_F(AlarmOperations, RefusedWriteStillSavesTheFields) {
  host.main.setText(QString::fromUtf8(link::kUnitId), QString());
  ASSERT_TRUE(transaction.run(alarmWriteOperation(2, window, recorder())));
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(savedFirstMessage, defaultAlarmMessage(9));
}

// The fourth argument reports whether the window is closed; when it is, the save uses the values
// the frame was built from, not the edit made during the wait.
TEST_F(AlarmOperations, WindowClosedDuringTheWaitSavesTheValuesItsFrameWasBuiltFrom) {
  host.answer = 0;  // no answer; the window is closed after an edit
  host.onEvents = [this] {
    window.setText(QStringLiteral("Text1(0)"), QStringLiteral("edited while waiting"));
    host.closed = true;
  };
  ASSERT_TRUE(transaction.run(alarmWriteOperation(2, window, recorder(), [this] { return host.closed; })));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(savedFirstMessage, defaultAlarmMessage(9));

  // An open window saves its values as they stand at the end.
  host.closed = false;
  host.answer = kWriteAccepted;
  host.onEvents = [this] { window.setText(QStringLiteral("Text1(0)"), QStringLiteral("edited while waiting")); };
  ASSERT_TRUE(transaction.run(alarmWriteOperation(2, window, recorder(), [this] { return host.closed; })));
  EXPECT_EQ(savedFirstMessage, QStringLiteral("edited while waiting"));
}

// Group 1 with unit 123 gives 12 + 896 + 4 = 912 bytes and saves all 50 main-page fields.
TEST_F(AlarmOperations, MainPageWriteSavesTheFiftyFields) {
  FieldModel main;
  test::loadMainPageDefaults(main);
  ASSERT_TRUE(transaction.run(alarmWriteOperation(1, main, recorder())));
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].size(), 2u + 910u);
  EXPECT_EQ(savedCount, 50u);
}

// A read ends only on kAlarmContentReplyKind. A write acceptance leaves it failed with a
// read-failure box and, unlike a write, leaves the version text untouched.
TEST_F(AlarmOperations, ReadsAwaitTheirReplyKind) {
  host.answer = kWriteAccepted;  // a write's acceptance does not end a read
  ASSERT_TRUE(transaction.run(alarmReadOperation(7)));
  EXPECT_EQ(host.sent[0], *buildAlarmContentRead(QStringLiteral("123"), 7));
  ASSERT_EQ(host.boxes.size(), 1);
  EXPECT_TRUE(host.boxes[0].startsWith(QStringLiteral("读出设置失败！|")));
  EXPECT_TRUE(host.boxes[0].contains(QStringLiteral("1：RTU设备未连接网络（GPRS指示灯不亮）。")));
  EXPECT_EQ(host.main.text(QString::fromUtf8(link::kVersionText)), QStringLiteral("V1"));

  host.boxes.clear();
  host.answer = kAlarmContentReplyKind;
  ASSERT_TRUE(transaction.run(alarmReadOperation(1)));
  EXPECT_EQ(host.sent.back(), *buildAlarmContentRead(QStringLiteral("123"), 1));
  EXPECT_TRUE(host.boxes.isEmpty());
  // Reads poll up to 350 times and show their hint on the main window.
  EXPECT_EQ(alarmReadOperation(1).frames[0].pollLimit, 350);
  EXPECT_EQ(alarmReadOperation(1).frames[0].hint, HintLine::MainWindow);
}

// Pairing sends even without a unit id, remembers nothing, keeps the version text and saves no
// page fields. A failed pairing shows a write-failure box with its own device wording and logs in
// once.
TEST_F(AlarmOperations, PairingChecksNoUnitIdKeepsNoBooksAndLeavesVersionDisplay) {
  host.main.setText(QString::fromUtf8(link::kUnitId), QString());
  ASSERT_TRUE(transaction.run(sensorPairingOperation(5, pairSensorCode(33))));
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0], hex("70 43 4F 4D 53 4D 53 47 58 21 0D 0C 1B"));
  EXPECT_TRUE(host.remembered.empty());
  EXPECT_EQ(host.main.text(QString::fromUtf8(link::kVersionText)), QStringLiteral("V1"));
  EXPECT_FALSE(sensorPairingOperation(5, 33).savePageFields);

  host.answer = 0;
  ASSERT_TRUE(transaction.run(sensorPairingOperation(1, kLearnRemoteControlCode)));
  ASSERT_EQ(host.boxes.size(), 1);
  EXPECT_TRUE(host.boxes[0].startsWith(QStringLiteral("写入设置失败！|")));
  EXPECT_TRUE(host.boxes[0].contains(QStringLiteral("1：“澄犀”设备未连接网络（GPRS指示灯不亮）。")));
  EXPECT_EQ(host.logins, 1);
}

// The snapshot keeps the 40 save fields as they were, line breaks included, while the window goes
// on changing.
TEST(AlarmSnapshot, KeepsTheValuesOfTheMomentItWasTaken) {
  FieldModel window;
  test::loadDefaults(alarmWindowSpec(2).loadFields, window);
  window.setText(QStringLiteral("Text1(0)"), QStringLiteral("第一行\r\n第二行"));
  const auto copy = snapshotFields(alarmWindowSpec(2).saveFields, window);
  window.setText(QStringLiteral("Text1(0)"), QStringLiteral("later"));
  EXPECT_EQ(copy->text(QStringLiteral("Text1(0)")), QStringLiteral("第一行\r\n第二行"));
  EXPECT_EQ(copy->names().size(), 40);
}

}  // namespace
}  // namespace rtu::alarm
