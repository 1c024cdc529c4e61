/*
 * Checks the static description of the relay-output pages. It covers the window specs of groups 2
 * to 8 (form name, caption, opener button, first relay, and a 24-field table of eight delay boxes
 * followed by the switch-state/delay option pairs), the relay labels, the main page's 27 stored
 * fields, and the read and write operation specs of a group. Each spec is looked up by group
 * number, and the tests show which out-of-range groups give a null spec or an operation with no
 * frames.
 */
#include "pages/outputs/output_operations.h"
#include "pages/outputs/output_pages.h"
#include "pages/outputs/output_record.h"

#include <gtest/gtest.h>

using namespace rtu;
using namespace rtu::outputs;

namespace {

TEST(OutputPages, EachWindowHasItsNameCaptionOpenerAndStoredFields) {
  struct Case {
    int group;
    const char* form;
    const char* caption;
    const char* opener;
  };
  const Case cases[] = {
      {2, "Form18", "9--16路继电器输出设置", "Command77"},
      {5, "Form21", "33--40路继电器输出设置", "Command80"},
      {8, "Form24", "57--64路继电器输出设置", "Command83"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const RelayOutputWindowSpec* w = relayOutputWindowSpec(c.group);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->formName, c.form);
    EXPECT_EQ(w->caption, c.caption);
    EXPECT_EQ(w->openerButton, c.opener);
    // firstRelay is 8 * group - 7, so group 2 starts at relay 9, group 5 at 33 and group 8 at 57,
    // which matches the numbers in the captions.
    EXPECT_EQ(w->firstRelay, 8 * c.group - 7);

    // The eight delay boxes first, then the option pairs, switch-state first.
    ASSERT_EQ(w->fields.size(), 24u);
    // A window's stored file names carry its form name as a prefix, so group 2's first box is
    // stored as "Form18_Text1(0).cck".
    const QString prefix = QString::fromLatin1(c.form) + "_";
    for (int k = 0; k < 8; ++k) {
      const FieldSpec& box = w->fields[k];
      EXPECT_EQ(box.fileName, prefix + QStringLiteral("Text1(%1).cck").arg(k));
      EXPECT_EQ(box.control, QStringLiteral("Text1(%1)").arg(k));
      EXPECT_EQ(box.kind, FieldKind::Text);
      EXPECT_EQ(box.defaultValue, "1");
      // The option fields interleave from index 8, with relay k's switch-state option at 8 + 2k
      // and its delay option at 9 + 2k. Relay 7 (k = 7) therefore ends at index 23, the last of
      // the 24 fields.
      const FieldSpec& state = w->fields[8 + 2 * k];
      const FieldSpec& delay = w->fields[9 + 2 * k];
      EXPECT_EQ(state.fileName, prefix + QStringLiteral("Option9(%1).cck").arg(k));
      EXPECT_EQ(state.kind, FieldKind::Option);
      EXPECT_EQ(state.defaultValue, "True");
      EXPECT_EQ(delay.fileName, prefix + QStringLiteral("Option10(%1).cck").arg(k));
      EXPECT_EQ(delay.defaultValue, "False");
    }
  }
  // Group 1 is the main window's page, so it has no window spec, and 9 is past the last group.
  EXPECT_EQ(relayOutputWindowSpec(1), nullptr);
  EXPECT_EQ(relayOutputWindowSpec(9), nullptr);
}

TEST(OutputPages, TwoRelayLabelsLackTheirLeadingDi) {
  EXPECT_EQ(relayOutputWindowSpec(2)->relayLabels[0], "第9路继电器输出状态：");
  EXPECT_EQ(relayOutputWindowSpec(3)->relayLabels[6], "第23路继电器输出状态：");
  EXPECT_EQ(relayOutputWindowSpec(3)->relayLabels[7], "24路继电器输出状态：");
  EXPECT_EQ(relayOutputWindowSpec(6)->relayLabels[4], "45路继电器输出状态：");
  EXPECT_EQ(relayOutputWindowSpec(8)->relayLabels[7], "第64路继电器输出状态：");
  // Counts the labels without the leading character across all seven windows (56 labels). Only the
  // two checked above, group 3 index 7 and group 6 index 4, should lack it.
  int without = 0;
  for (int g = 2; g <= 8; ++g)
    for (const QString& label : relayOutputWindowSpec(g)->relayLabels) without += label.startsWith("第") ? 0 : 1;
  EXPECT_EQ(without, 2);
}

TEST(OutputPages, TheMainPageStoresItsTwentySevenFieldsInTheTablesOrder) {
  const FieldTable fields = main_page::storedFields();
  ASSERT_EQ(fields.size(), 27u);
  EXPECT_EQ(fields[0].fileName, "Text39.cck");
  EXPECT_EQ(fields[7].fileName, "Text46.cck");
  // Relay 1 stores its pair under indexed names, while relays 2 to 8 use Option11 to Option24,
  // which fills indices 10 to 23. The three flags from Check1(5) take indices 24 to 26.
  EXPECT_EQ(fields[8].fileName, "Option9(0).cck");
  EXPECT_EQ(fields[9].fileName, "Option10(0).cck");
  EXPECT_EQ(fields[10].fileName, "Option11.cck");
  EXPECT_EQ(fields[23].fileName, "Option24.cck");
  EXPECT_EQ(fields[24].fileName, "Check1(5).cck");
  EXPECT_EQ(fields[26].defaultValue, "1");
  // Every control of the relay table and the flags is stored.
  for (int k = 0; k < 8; ++k) {
    // The main page's controls of relay k. Their presence anywhere in the table is checked, not
    // their position.
    const RelayOutputControls c = relayOutputControls(1, k);
    for (const QString& control : {c.switchState, c.delayOption, c.delayBox}) {
      EXPECT_TRUE(std::any_of(fields.begin(), fields.end(), [&](const FieldSpec& f) { return f.control == control; }))
          << control.toStdString();
    }
  }
  // The main page saves three more fields than a window (the serial-output flags), giving 27
  // against 24.
  EXPECT_EQ(outputSavedFields(1).size(), 27u);
  EXPECT_EQ(outputSavedFields(4).size(), 24u);
}

TEST(OutputPages, TheOperationsOfAGroup) {
  // Reads: 350 polls for 0xD5, the main window's hint, nothing saved.
  const OperationSpec read = outputReadOperation(4);
  // A read is a single frame that waits for a reply whose kind byte is 0xD5, the byte the reply
  // tests put after the unit ID.
  ASSERT_EQ(read.frames.size(), 1u);
  EXPECT_EQ(read.frames[0].awaited, std::vector<std::uint8_t>{0xD5});
  EXPECT_EQ(read.frames[0].pollLimit, 350);
  EXPECT_EQ(read.frames[0].hint, HintLine::MainWindow);
  EXPECT_EQ(read.failure, FailureKind::Read);
  EXPECT_EQ(read.bookkeeping, RememberForm::Full);
  EXPECT_FALSE(read.savePageFields);

  // Writes: the button before the bookkeeping; only the main page sends to an empty UnitId.
  FieldModel model;
  // Group 1 stands for the main page and group 2 for a window. Their write specs match except for
  // the UnitId check, which only the window makes.
  for (int g : {1, 2}) {
    SCOPED_TRACE(g);
    // The save callback does nothing here; only the returned spec is checked.
    const OperationSpec write = outputWriteOperation(g, model, [](const FieldTable&, const FieldModel&) {});
    ASSERT_EQ(write.frames.size(), 1u);
    EXPECT_EQ(write.frames[0].awaited, std::vector<std::uint8_t>{13});
    EXPECT_EQ(write.frames[0].pollLimit, 300);
    EXPECT_EQ(write.frames[0].hint, HintLine::MainWindow);
    EXPECT_EQ(write.versionClear, VersionClear::AtStart);
    EXPECT_EQ(write.bookkeeping, RememberForm::Full);
    EXPECT_TRUE(write.enableButtonBeforeBookkeeping);
    EXPECT_EQ(write.checkUnitId, g != 1);
    EXPECT_TRUE(write.savePageFields);
  }
  // Out-of-range groups give an operation with no frames rather than a refusal.
  EXPECT_TRUE(outputReadOperation(0).frames.empty());
  EXPECT_TRUE(outputWriteOperation(9, model, {}).frames.empty());
}

}  // namespace
