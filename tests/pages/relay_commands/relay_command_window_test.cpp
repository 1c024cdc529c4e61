/*
 * Checks the window specs of relay command groups 2 to 8, the stored fields of the group-1 main
 * page, and the write and read operations built for each group. A spec gives a window's form name,
 * caption, opener button, bookkeeping, and 24 stored fields. FieldStore loads these fields into a
 * FieldModel, writing the defaults when the store is empty. relayPageWrite and relayPageRead each
 * describe one transaction, which operationSpec turns into a one-frame OperationSpec. A relay test
 * operation is turned into an OperationSpec the same way.
 */
#include "pages/relay_commands/relay_command_window.h"
#include "pages/relay_commands/relay_operations.h"
#include "protocol/dispatch.h"
#include "relay_test_support.h"
#include "store/field_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rtu;
using namespace rtu::relay;
using namespace rtu::relay::testing;

namespace {

// Each of groups 2 to 8 has a spec. groupDigit is the group's ASCII digit, and firstRelay is 8g −
// 7, e.g. 41 for group 6.
TEST(RelayCommandWindowSpec, PerGroupConstants) {
  struct Case {
    int group;
    const char* form;
    const char* caption;
    const char* opener;
    RememberForm bookkeeping;
  };
  const Case cases[] = {
      {2, "Form4", "9--16路继电器设置", "Command4", RememberForm::Full},
      {3, "Form5", "17--24路继电器设置", "Command9", RememberForm::Full},
      {4, "Form6", "25--32路继电器设置", "Command65", RememberForm::FirstStepOnly},
      {5, "Form7", "33--40路继电器设置", "Command66", RememberForm::FirstStepOnly},
      {6, "Form8", "41--48路继电器设置", "Command67", RememberForm::FirstStepOnly},
      {7, "Form9", "49--56路继电器设置", "Command68", RememberForm::FirstStepOnly},
      {8, "Form10", "57--64路继电器设置", "Command69", RememberForm::Full},
  };
  for (const Case& c : cases) {
    const RelayCommandWindowSpec* windowSpec = relayCommandWindowSpec(c.group);
    ASSERT_NE(windowSpec, nullptr);
    EXPECT_EQ(windowSpec->formName, QString::fromLatin1(c.form));
    EXPECT_EQ(windowSpec->caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(windowSpec->openerButton, QString::fromLatin1(c.opener));
    EXPECT_EQ(windowSpec->readWriteBookkeeping, c.bookkeeping);
    EXPECT_EQ(windowSpec->groupDigit, QChar(u'0' + c.group));
    EXPECT_EQ(windowSpec->firstRelay, 8 * c.group - 7);
    EXPECT_EQ(windowSpec->testButtons.size(), 16u);
  }
  // Group 1 has no window spec, since its fields come from main_page::storedFields, and 9 is out
  // of range.
  EXPECT_EQ(relayCommandWindowSpec(1), nullptr);
  EXPECT_EQ(relayCommandWindowSpec(9), nullptr);
  EXPECT_EQ(relayCommandWindowSpec(8)->clientHeightTwips, 8085);
}

// The order is on-text then off-text for each of the 8 relays, followed by the 8 interlock combos.
TEST(RelayCommandWindowSpec, StoredFieldsInLoadAndSaveOrder) {
  // Group 6's spec is Form8, which covers relays 41 to 48.
  const RelayCommandWindowSpec& form8 = *relayCommandWindowSpec(6);
  ASSERT_EQ(form8.fields.size(), 24u);
  for (int k = 0; k < 8; ++k) {
    const int relay = 41 + k;
    const FieldSpec& on = form8.fields[2 * k];
    const FieldSpec& off = form8.fields[2 * k + 1];
    const FieldSpec& combo = form8.fields[16 + k];
    EXPECT_EQ(on.fileName, QStringLiteral("k%1.cck").arg(relay));
    EXPECT_EQ(on.control, QStringLiteral("Text1(%1)").arg(2 * k));
    EXPECT_EQ(on.kind, FieldKind::Text);
    EXPECT_EQ(on.defaultValue, QStringLiteral("打开第%1路").arg(relay));
    EXPECT_EQ(off.fileName, QStringLiteral("g%1.cck").arg(relay));
    EXPECT_EQ(off.control, QStringLiteral("Text1(%1)").arg(2 * k + 1));
    EXPECT_EQ(off.defaultValue, QStringLiteral("关闭第%1路").arg(relay));
    EXPECT_EQ(combo.fileName, QStringLiteral("Form8_Combo1(%1).cck").arg(k));
    EXPECT_EQ(combo.control, QStringLiteral("Combo1(%1)").arg(k));
    EXPECT_EQ(combo.kind, FieldKind::Combo);
    EXPECT_EQ(combo.defaultValue, QStringLiteral("无"));
    EXPECT_EQ(onRowCaption(relay), QStringLiteral("打开第%1路继电器：").arg(relay));
    EXPECT_EQ(offRowCaption(relay), QStringLiteral("关闭第%1路继电器：").arg(relay));
  }
  EXPECT_EQ(relayCommandWindowSpec(8)->fields.back().fileName, QStringLiteral("Form10_Combo1(7).cck"));
  EXPECT_EQ(relayCommandWindowSpec(2)->fields.front().fileName, QStringLiteral("k9.cck"));
  EXPECT_EQ(relayCommandWindowSpec(8)->fields[15].fileName, QStringLiteral("g64.cck"));
}

// Loading from an empty directory writes one file per field, 24 in all, and fills the model with
// the defaults.
TEST(RelayCommandWindowSpec, FirstLoadFromAnEmptyStoreWritesTheDefaults) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FieldStore store(dir.path());
  const RelayCommandWindowSpec& form4 = *relayCommandWindowSpec(2);
  FieldModel model;
  store.loadFields(form4.fields, model);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 24);
  EXPECT_EQ(model.text(QStringLiteral("Text1(0)")), QStringLiteral("打开第9路"));
  EXPECT_EQ(model.text(QStringLiteral("Text1(15)")), QStringLiteral("关闭第16路"));
  EXPECT_EQ(model.text(QStringLiteral("Combo1(7)")), QStringLiteral("无"));

  // Written from the window's own defaults, the frame is the known one.
  EXPECT_EQ(buildRelayCommandFrame(QStringLiteral("1234567"), relayCommandPageFromModel(2, model))->back(), 0xCB);
}

// File names are compared lowercased, so only their case may differ from this list.
TEST(RelayCommandMainPage, TwentyNineStoredFieldsInSaveOrder) {
  const FieldTable fields = main_page::storedFields();
  ASSERT_EQ(fields.size(), 29u);
  QStringList files;
  for (const FieldSpec& f : fields) files << f.fileName.toLower();
  QStringList expected{QStringLiteral("qk.cck"), QStringLiteral("qg.cck")};
  for (int n = 1; n <= 8; ++n) expected << QStringLiteral("k%1.cck").arg(n) << QStringLiteral("g%1.cck").arg(n);
  expected << QStringLiteral("option9(1).cck") << QStringLiteral("option10(1).cck") << QStringLiteral("check1(0).cck");
  // Group 1's eight interlock combos are Combo2(5) to Combo2(12).
  for (int i = 5; i <= 12; ++i) expected << QStringLiteral("combo2(%1).cck").arg(i);
  EXPECT_EQ(files, expected);
  // Every control the frame and the applier use is a stored field of the page.
  QStringList controls;
  for (const FieldSpec& f : fields) controls << f.control;
  for (int k = 0; k < 8; ++k) {
    const RelayControlNames names = relayControlNames(1, k);
    EXPECT_TRUE(controls.contains(names.onText) && controls.contains(names.offText) &&
                controls.contains(names.interlockGroup)) << k;
  }
  // Relay 1's texts are Text5(0) and Text6(0), and relay 8's off-text is Text20(0). Each relay
  // takes two Text numbers.
  EXPECT_EQ(fields[2].control, QStringLiteral("Text5(0)"));
  EXPECT_EQ(fields[3].control, QStringLiteral("Text6(0)"));
  EXPECT_EQ(fields[17].control, QStringLiteral("Text20(0)"));
}

// Writes await kWriteAccepted for up to 300 polls and clear the version at the start. Reads await
// 0xD3 for up to 350 polls, save no fields and keep no sent values.
TEST(RelayOperations, WritesAndReads) {
  struct Case {
    int group;
    RememberForm bookkeeping;
    HintLine writeHint;
    HintLine readHint;
  };
  const Case cases[] = {
      {1, RememberForm::Full, HintLine::MainWindow, HintLine::MainWindow},
      {2, RememberForm::Full, HintLine::RtuOnline, HintLine::RtuGprs},
      {3, RememberForm::Full, HintLine::RtuOnline, HintLine::RtuGprs},
      {4, RememberForm::FirstStepOnly, HintLine::RtuOnline, HintLine::RtuGprs},
      {7, RememberForm::FirstStepOnly, HintLine::RtuOnline, HintLine::RtuGprs},
      {8, RememberForm::Full, HintLine::RtuOnline, HintLine::RtuGprs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    FieldModel model;
    fillDefaults(c.group, model);
    const RelayPageOperation write = relayPageWrite(c.group, model);
    EXPECT_TRUE(write.write);
    EXPECT_EQ(write.awaitedKind, kWriteAccepted);
    EXPECT_EQ(write.pollLimit, 300);
    EXPECT_EQ(write.versionClear, VersionClear::AtStart);
    EXPECT_EQ(write.failure, FailureKind::Write);
    EXPECT_EQ(write.hint, c.writeHint);
    EXPECT_EQ(write.bookkeeping, c.bookkeeping);
    // With an 11-digit ID the frame is 598 bytes for group 1 and 532 for the others, as in the
    // frame tests.
    EXPECT_EQ(write.frame(QStringLiteral("13912345678"))->size(), c.group == 1 ? 598u : 532u);
    EXPECT_EQ(write.savedFields.size(), c.group == 1 ? 29u : 24u);

    const RelayPageOperation read = relayPageRead(c.group);
    EXPECT_FALSE(read.write);
    EXPECT_EQ(read.awaitedKind, 0xD3);
    EXPECT_EQ(read.pollLimit, 350);
    EXPECT_EQ(read.versionClear, VersionClear::Leave);
    EXPECT_EQ(read.failure, FailureKind::Read);
    EXPECT_EQ(read.hint, c.readHint);
    EXPECT_EQ(read.bookkeeping, c.bookkeeping);
    EXPECT_TRUE(read.savedFields.empty());
    EXPECT_EQ(read.sentValues, nullptr);
    // With a 9-digit ID packed into 5 bytes, byte 14 of the read request is the group digit.
    EXPECT_EQ(read.frame(QStringLiteral("123456789"))->at(14), '0' + c.group);
  }
}

// sentValues keeps what the model held when the write was made. It keeps a 20-character text whole
// and a combo text with its trailing space, while the frame cuts texts to 15 units.
TEST(RelayOperations, WriteKeepsTheValuesOfItsClick) {
  FieldModel model;
  fillDefaults(5, model);
  const QString longText = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");  // 20 characters
  model.setText(QStringLiteral("Text1(0)"), longText);
  model.setText(QStringLiteral("Combo1(2)"), QStringLiteral("12组 "));
  const RelayPageOperation write = relayPageWrite(5, model);
  const Bytes atClick = write.frame(QStringLiteral("12345678901")).value();

  // Edits during the wait change neither the frame nor the values sent.
  model.setText(QStringLiteral("Text1(0)"), QStringLiteral("edited"));
  EXPECT_EQ(write.frame(QStringLiteral("12345678901")).value(), atClick);
  ASSERT_NE(write.sentValues, nullptr);
  EXPECT_EQ(write.savedFields.size(), 24u);
  EXPECT_EQ(write.sentValues->text(QStringLiteral("Text1(0)")), longText);          // whole, not cut
  EXPECT_EQ(write.sentValues->text(QStringLiteral("Combo1(2)")), QStringLiteral("12组 "));  // as shown
  EXPECT_EQ(write.sentValues->names().size(), 24);

  // A window closed meanwhile saves those values.
  QTemporaryDir dir;
  FieldStore store(dir.path());
  // Saving savedFields from sentValues writes the values captured at the click, not the edited
  // model.
  store.saveFields(write.savedFields, *write.sentValues);
  EXPECT_EQ(store.readFirstLine(QStringLiteral("k33.cck")), longText);
  EXPECT_EQ(store.readFirstLine(QStringLiteral("Form7_Combo1(2).cck")), QStringLiteral("12组 "));
}

// For group 0 on write and group 9 on read, the operation's frame function is empty.
TEST(RelayOperations, NoOperationForOtherGroups) {
  FieldModel model;
  EXPECT_FALSE(relayPageWrite(0, model).frame);
  EXPECT_FALSE(relayPageRead(9).frame);
}

}  // namespace

namespace {

// operationSpec turns a page operation into a one-frame spec. Only the write keeps a
// savePageFields callback, and that callback runs the function it was given.
TEST(RelayOperations, AsTransactionSpecs) {
  FieldModel model;
  fillDefaults(6, model);
  bool saved = false;
  const OperationSpec write = operationSpec(relayPageWrite(6, model), [&] { saved = true; });
  ASSERT_EQ(write.frames.size(), 1u);
  EXPECT_EQ(write.kind, OperationKind::DataCommand);
  EXPECT_EQ(write.frames[0].awaited, std::vector<std::uint8_t>{kWriteAccepted});
  EXPECT_EQ(write.frames[0].pollLimit, 300);
  EXPECT_EQ(write.frames[0].hint, HintLine::RtuOnline);
  EXPECT_EQ(write.versionClear, VersionClear::AtStart);
  EXPECT_EQ(write.bookkeeping, RememberForm::FirstStepOnly);
  // 0x1B is the same checksum as the group-6 defaults frame with this ID in the frame tests.
  EXPECT_EQ(write.frames[0].build(QStringLiteral("12345678901")).bytes().back(), 0x1B);
  EXPECT_FALSE(write.frames[0].build(QStringLiteral("1x")).ok());
  ASSERT_TRUE(write.savePageFields);
  write.savePageFields();
  EXPECT_TRUE(saved);

  const OperationSpec read = operationSpec(relayPageRead(6), [] {});
  EXPECT_EQ(read.frames[0].awaited, std::vector<std::uint8_t>{0xD3});
  EXPECT_EQ(read.frames[0].pollLimit, 350);
  EXPECT_EQ(read.failure, FailureKind::Read);
  EXPECT_FALSE(read.savePageFields);

  // The test operation for group 6, index 0, sends relay 41's on-text bytes, the same as in the
  // frame tests. They follow the 3-byte packed ID of "12345" and end with a checksum.
  const OperationSpec test = operationSpec(*relayTestOperation(6, 0, model), [] {});
  EXPECT_EQ(test.kind, OperationKind::TextCommand);
  EXPECT_EQ(test.bookkeeping, RememberForm::Full);
  EXPECT_TRUE(test.beforeChecks);
  EXPECT_EQ(test.frames[0].build(QStringLiteral("12345")).bytes(),
            hex("43 12 34 5F 62 53 5F 00 7B 2C 00 34 00 31 8D EF 84"));
}

}  // namespace
