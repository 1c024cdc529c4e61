/*
 * Tests the table of main-window fields and the start-up that loads it from the store's folder.
 * The first two tests read the table alone: its size, how its rows fall into pages in order, that
 * no file name or control appears twice, and a set of sample rows. The fixture tests get a fresh
 * RTU_SET_ROOT from StoreTest each time and run loadMainWindowStore against it. They then check
 * the files left in the folder: what a first start makes, how page saves come back, which
 * spellings are used, and how the software ID is kept. MainWindowStoreTest::start builds its
 * UnitIdHistory on first use and reuses it for later calls in the same test.
 */
#include "store/main_window_fields.h"

#include "protocol/gbk.h"
#include "store_fixture.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace rtu {
namespace {

using testing::StoreTest;

// The defaults in the sample rows hold Chinese text in UTF-8 literals, so they go through fromUtf8
// to compare with the table's QStrings.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Takes the 1-based row numbers used in RowsOfTheTable: number 1 is index 0 and number 305 is the
// last row.
const FieldSpec& field(int number) { return mainWindowFields().at(static_cast<size_t>(number - 1)); }

TEST(MainWindowFields, Holds305FieldsPageByPageWithNoFileOrControlTwice) {
  const FieldTable& table = mainWindowFields();
  ASSERT_EQ(table.size(), 305u);
  // The counts add up to 305 and the pages follow one another in this order. The rows are then
  // NetworkSettings 1–19, RelayCommands 20–48, RelayTimers 49–66, RelayOutputs 67–93, AlarmNumbers
  // 94–128, AlarmContents 129–178 and Analog 179–305.
  const std::vector<std::pair<MainPage, size_t>> pages = {
      {MainPage::NetworkSettings, 19}, {MainPage::RelayCommands, 29}, {MainPage::RelayTimers, 18},
      {MainPage::RelayOutputs, 27},    {MainPage::AlarmNumbers, 35},  {MainPage::AlarmContents, 50},
      {MainPage::Analog, 127}};
  // Start index of the current page. Adding each count makes the ranges tile the table with no gap
  // or overlap, so a row moved to another page fails here.
  size_t first = 0;
  for (const auto& [page, count] : pages) {
    EXPECT_EQ(mainPageFields(page).size(), count) << pageId(page);
    for (size_t i = first; i < first + count; ++i) EXPECT_EQ(table[i].page, pageId(page)) << i + 1;
    first += count;
  }
  QSet<QString> files, controls;
  for (const FieldSpec& f : table) {
    // File names are lowered before they go in the set, so two names that differ only in letter
    // case count as one and would bring the size below 305.
    files.insert(f.fileName.toLower());
    controls.insert(f.control);
    // A field is MultiText exactly when its control is one of the Text21(n) boxes, and both
    // directions are checked.
    EXPECT_EQ(f.kind == FieldKind::MultiText, f.control.startsWith("Text21(")) << f.control;
  }
  EXPECT_EQ(files.size(), 305);
  EXPECT_EQ(controls.size(), 305);
}

TEST(MainWindowFields, RowsOfTheTable) {
  struct Row {
    int number;
    const char* file;
    const char* control;
    FieldKind kind;
    const char* defaultValue;
  };
  // File names keep the table's exact case. From row 179 on most are lower-case, such as
  // text22(0).cck for control Text22(0), but row 304 is Text29(7).cck, so a test comparing names
  // must not fold case.
  const std::vector<Row> rows = {
      {1, "Text19(3).cck", "Text19(3)", FieldKind::Text, ""},
      {5, "Text19(7).cck", "Text19(7)", FieldKind::Text, ""},
      {6, "Text19(8).cck", "Text19(8)", FieldKind::Text, "localhost"},
      {7, "Text19(9).cck", "Text19(9)", FieldKind::Text, "60000"},
      {8, "Text19(11).cck", "Text19(11)", FieldKind::Text, ""},
      {10, "Combo2(1).cck", "Combo2(1)", FieldKind::Combo, "180秒"},
      {12, "Option10(2).cck", "Option10(2)", FieldKind::Option, "False"},
      {13, "Option9(3).cck", "Option9(3)", FieldKind::Option, "True"},
      {15, "Text19(10).cck", "Text19(10)", FieldKind::Text, "CMNET"},
      {18, "Combo2(3).cck", "Combo2(3)", FieldKind::Combo, "9600"},
      {19, "Combo2(4).cck", "Combo2(4)", FieldKind::Combo, "无校验"},
      {20, "qk.cck", "Text3", FieldKind::Text, "全部打开"},
      {21, "qg.cck", "Text4", FieldKind::Text, "全部关闭"},
      {22, "k1.cck", "Text5(0)", FieldKind::Text, "打开第1路"},
      {23, "g1.cck", "Text6(0)", FieldKind::Text, "关闭第1路"},
      {26, "k3.cck", "Text9(0)", FieldKind::Text, "打开第3路"},
      {36, "k8.cck", "Text19(0)", FieldKind::Text, "打开第8路"},
      {37, "g8.cck", "Text20(0)", FieldKind::Text, "关闭第8路"},
      {38, "Option9(1).cck", "Option9(1)", FieldKind::Option, "True"},
      {40, "Check1(0).cck", "Check1(0)", FieldKind::Check, "0"},
      {41, "Combo2(5).cck", "Combo2(5)", FieldKind::Combo, "无"},
      {48, "Combo2(12).cck", "Combo2(12)", FieldKind::Combo, "无"},
      {49, "Text5(1).cck", "Text5(1)", FieldKind::Text, ""},
      {62, "Text18(1).cck", "Text18(1)", FieldKind::Text, ""},
      {63, "Text19(2).cck", "Text19(2)", FieldKind::Text, ""},
      {64, "Text20(1).cck", "Text20(1)", FieldKind::Text, ""},
      {65, "Text20(2).cck", "Text20(2)", FieldKind::Text, ""},
      {66, "Text19(1).cck", "Text19(1)", FieldKind::Text, ""},
      {67, "Text39.cck", "Text39", FieldKind::Text, "1"},
      {74, "Text46.cck", "Text46", FieldKind::Text, "1"},
      {75, "Option9(0).cck", "Option9(0)", FieldKind::Option, "True"},
      {76, "Option10(0).cck", "Option10(0)", FieldKind::Option, "False"},
      {77, "Option11.cck", "Option11", FieldKind::Option, "True"},
      {90, "Option24.cck", "Option24", FieldKind::Option, "False"},
      {91, "Check1(5).cck", "Check1(5)", FieldKind::Check, "1"},
      {93, "Check1(7).cck", "Check1(7)", FieldKind::Check, "1"},
      {94, "Text49(0).cck", "Text49(0)", FieldKind::Text, ""},
      {99, "Text54(0).cck", "Text54(0)", FieldKind::Text, ""},
      {100, "Text49(1).cck", "Text49(1)", FieldKind::Text, ""},
      {123, "Text54(4).cck", "Text54(4)", FieldKind::Text, ""},
      {124, "Text19(13).cck", "Text19(13)", FieldKind::Text, ""},
      {125, "Combo2(0).cck", "Combo2(0)", FieldKind::Combo, "中图 320X240"},
      {128, "Text19(18).cck", "Text19(18)", FieldKind::Text, ""},
      {129, "Combo5(0).cck", "Combo5(0)", FieldKind::Combo, "24小时全天设防"},
      {130, "Combo6(0).cck", "Combo6(0)", FieldKind::Combo, "第1组报警号码"},
      {131, "Text21(0).cck", "Text21(0)", FieldKind::MultiText, "01路报警传感器报警，请查看！"},
      {132, "Combo4(8).cck", "Combo4(8)", FieldKind::Combo, "下降沿"},
      {133, "Text21(8).cck", "Text21(8)", FieldKind::MultiText, ""},
      {137, "Combo4(9).cck", "Combo4(9)", FieldKind::Combo, "下降沿"},
      {142, "Combo4(0).cck", "Combo4(0)", FieldKind::Combo, "下降沿"},
      {151, "Text21(4).cck", "Text21(4)", FieldKind::MultiText, "05路报警传感器报警，请查看！"},
      {166, "Text21(7).cck", "Text21(7)", FieldKind::MultiText, "08路报警传感器报警，请查看！"},
      {167, "Combo4(5).cck", "Combo4(5)", FieldKind::Combo, "下降沿"},
      {168, "Text21(15).cck", "Text21(15)", FieldKind::MultiText, ""},
      {169, "Combo13(0).cck", "Combo13(0)", FieldKind::Combo, "短信 + 彩信 + 电话"},
      {176, "Combo13(7).cck", "Combo13(7)", FieldKind::Combo, "短信 + 彩信 + 电话"},
      {177, "Option9(4).cck", "Option9(4)", FieldKind::Option, "True"},
      {178, "Option10(4).cck", "Option10(4)", FieldKind::Option, "False"},
      {179, "text22(0).cck", "Text22(0)", FieldKind::Text, "大庆1号油井"},
      {180, "text23(0).cck", "Text23(0)", FieldKind::Text, ""},
      {182, "combo7(0).cck", "Combo7(0)", FieldKind::Combo, "报警+控制"},
      {183, "text1(1).cck", "Text1(1)", FieldKind::Text, ""},
      {185, "text22(1).cck", "Text22(1)", FieldKind::Text, ""},
      {208, "text2(5).cck", "Text2(5)", FieldKind::Text, ""},
      {209, "text30(0).cck", "Text30(0)", FieldKind::Text, "0"},
      {210, "text31(0).cck", "Text31(0)", FieldKind::Text, "5"},
      {211, "text32(0).cck", "Text32(0)", FieldKind::Text, "0"},
      {212, "text33(0).cck", "Text33(0)", FieldKind::Text, "5.000"},
      {213, "text34(0).cck", "Text34(0)", FieldKind::Text, "V"},
      {214, "text35(0).cck", "Text35(0)", FieldKind::Text, "三河坝机房"},
      {217, "combo9(0).cck", "Combo9(0)", FieldKind::Combo, "报警+控制"},
      {218, "text1(6).cck", "Text1(6)", FieldKind::Text, ""},
      {225, "text35(1).cck", "Text35(1)", FieldKind::Text, ""},
      {296, "text2(13).cck", "Text2(13)", FieldKind::Text, ""},
      {297, "text29(0).cck", "Text29(0)", FieldKind::Text, ""},
      {303, "text29(6).cck", "Text29(6)", FieldKind::Text, "2"},
      {304, "Text29(7).cck", "Text29(7)", FieldKind::Text, ""},
      {305, "text29(8).cck", "Text29(8)", FieldKind::Text, ""},
  };
  // File and control names are plain ASCII and are read as Latin-1, while the default goes through
  // u because it may hold Chinese.
  for (const Row& r : rows) {
    const FieldSpec& f = field(r.number);
    EXPECT_EQ(f.fileName, QString::fromLatin1(r.file)) << r.number;
    EXPECT_EQ(f.control, QString::fromLatin1(r.control)) << r.number;
    EXPECT_EQ(f.kind, r.kind) << r.number;
    EXPECT_EQ(f.defaultValue, u(r.defaultValue)) << r.number;
  }
}

class MainWindowStoreTest : public StoreTest {
 protected:
  // k is returned by every draw the start-up makes, so the software ID of a first start is fixed
  // by it; k = 1 gives 1000000476837.
  MainWindowStart start(FieldModel& model, std::uint32_t k = 0) {
    if (!history_) history_.emplace(store());  // after SetUp has set the root
    return loadMainWindowStore(store(), *history_, model, [k] { return k; });
  }
  // Held in an optional because a member built in the constructor would read RTU_SET_ROOT before
  // SetUp has set it.
  std::optional<UnitIdHistory> history_;
};

TEST_F(MainWindowStoreTest, FirstStartCreatesThe308FilesHoldingTheirDefaults) {
  FieldModel model;
  const MainWindowStart s = start(model, 1);
  // A first start adds one entry to the history, the empty unit ID read from the new
  // Combo1Data.cck, and that is also the unit ID shown.
  EXPECT_EQ(s.historyAdded, QStringList{""});
  EXPECT_EQ(s.unitId, "");
  EXPECT_EQ(s.softwareId, "1000000476837");
  EXPECT_EQ(model.text("Text19(20)"), "1000000476837");

  // 305 field files plus the start-up's three files (the combo list, its selection and the
  // software ID) make 308 entries.
  QStringList expected = {"Combo1.cck", "Combo1Data.cck", "Text19(20).cck"};
  for (const FieldSpec& f : mainWindowFields()) expected << f.fileName;
  expected.sort();
  ASSERT_EQ(entries(), expected);
  ASSERT_EQ(entries().size(), 308);

  EXPECT_EQ(bytesOf("Combo1.cck"), "\r\n");
  EXPECT_EQ(bytesOf("Combo1Data.cck"), "\r\n");
  EXPECT_EQ(bytesOf("Text19(20).cck"), "1000000476837\r\n");
  EXPECT_EQ(bytesOf("Text19(9).cck"), "60000\r\n");
  EXPECT_EQ(bytesOf("Text19(8).cck"), "localhost\r\n");
  EXPECT_EQ(bytesOf("Check1(0).cck"), "0\r\n");
  EXPECT_EQ(bytesOf("qk.cck"), QByteArray("\xC8\xAB\xB2\xBF\xB4\xF2\xBF\xAA\r\n"));  // 全部打开 in GBK
  // Every field file holds its default in GB18030 followed by CRLF. A field with an empty default
  // holds just "\r\n".
  for (const FieldSpec& f : mainWindowFields())
    EXPECT_EQ(bytesOf(f.fileName), QByteArray::fromStdString(toGb18030(f.defaultValue)) + "\r\n") << f.fileName.toStdString();
}

TEST_F(MainWindowStoreTest, FirstStartShowsTheDefaults) {
  FieldModel m;
  start(m);
  EXPECT_EQ(m.text("Text19(9)"), "60000");
  EXPECT_EQ(m.text("Combo2(1)"), u("180秒"));
  EXPECT_EQ(m.text("Text19(10)"), "CMNET");
  EXPECT_EQ(m.text("Combo2(3)"), "9600");
  EXPECT_EQ(m.text("Combo2(4)"), u("无校验"));
  EXPECT_EQ(m.text("Text9(0)"), u("打开第3路"));
  for (int i = 5; i <= 12; ++i) EXPECT_EQ(m.text(indexed("Combo2", i)), u("无"));
  for (int b = 39; b <= 46; ++b) EXPECT_EQ(m.text(QString("Text%1").arg(b)), "1");
  for (int k = 0; k < 8; ++k) EXPECT_EQ(m.text(indexed("Combo5", k)), u("24小时全天设防"));
  EXPECT_EQ(m.text("Text21(4)"), u("05路报警传感器报警，请查看！"));
  for (int k = 0; k < 8; ++k) EXPECT_EQ(m.text(indexed("Text33", k)), "5.000");
  EXPECT_EQ(m.text("Text29(6)"), "2");
  // Option controls come in pairs whose first member starts as True and second as False, matching
  // rows such as 75 and 76.
  for (const char* first : {"Option9(0)", "Option9(1)", "Option9(2)", "Option9(3)", "Option9(4)", "Option11",
                            "Option13", "Option15", "Option17", "Option19", "Option21", "Option23"})
    EXPECT_TRUE(m.option(first)) << first;
  for (const char* second : {"Option10(0)", "Option10(1)", "Option10(2)", "Option10(3)", "Option10(4)", "Option12",
                             "Option14", "Option16", "Option18", "Option20", "Option22", "Option24"})
    EXPECT_FALSE(m.option(second)) << second;
  EXPECT_EQ(m.check("Check1(0)"), 0);
  for (int i = 5; i <= 7; ++i) EXPECT_EQ(m.check(indexed("Check1", i)), 1);
}

TEST_F(MainWindowStoreTest, EveryFieldComesBackFromTheFileItsPageWriteSaved) {
  FieldModel model;
  start(model);
  int i = 0;
  for (const FieldSpec& f : mainWindowFields()) {
    ++i;
    switch (f.kind) {
      // Options and checks alternate with the row number, so odd rows are set on and even rows
      // off, and no default happens to match every value.
      case FieldKind::Option: model.setOption(f.control, i % 2); break;
      case FieldKind::Check: model.setCheck(f.control, i % 2); break;
      // A MultiText value gets a CRLF inside it, so the round trip must keep line breaks within
      // one file and not cut the value to its first line.
      case FieldKind::MultiText: model.setText(f.control, QString("line %1\r\n%2").arg(i).arg(f.control)); break;
      default: model.setText(f.control, QString("%1 %2").arg(f.control).arg(i)); break;
    }
  }
  // The loop steps through page ids as integers, which only covers every page if the ids run
  // without gaps from NetworkSettings to Analog.
  for (int page = pageId(MainPage::NetworkSettings); page <= pageId(MainPage::Analog); ++page)
    EXPECT_TRUE(store().savePage(mainWindowFields(), page, model)) << page;
  // Still 308 after all seven page saves, so each save wrote over the file the start-up made and
  // did not add one under another spelling.
  EXPECT_EQ(entries().size(), 308) << "no second file for any field";

  FieldModel back;
  // A fresh model and history read everything back the way a new run would, with nothing carried
  // over from the writing model.
  UnitIdHistory again{store()};
  loadMainWindowStore(store(), again, back);
  for (const FieldSpec& f : mainWindowFields()) EXPECT_EQ(back.value(f.control), model.value(f.control)) << f.control.toStdString();

  // Deleting one alarm number's file gives that one alone its default again.
  ASSERT_TRUE(QFile::remove(path("Text52(3).cck")));
  FieldModel third;
  // loadFields reads the field files alone, without the start-up's steps. The missing
  // Text52(3).cck falls back to its empty default while its neighbour keeps the saved text.
  store().loadFields(mainWindowFields(), third);
  EXPECT_EQ(third.text("Text52(3)"), "");
  EXPECT_EQ(third.text("Text53(3)"), model.text("Text53(3)"));
}

TEST_F(MainWindowStoreTest, FilesUnderTheLoadsSpellingAreUsedAsTheyAre) {
  // The three files are made under spellings other than the table's: combo2(1) for Combo2(1),
  // Text22(0) for text22(0) and combo5(0) for Combo5(0). Because the folder can be listed, the
  // load finds each of them regardless of letter case.
  put("combo2(1).cck", "60\r\n");
  put("Text22(0).cck", "well 7\r\n");
  put("combo5(0).cck", "x\r\n");
  FieldModel model;
  start(model);
  EXPECT_EQ(model.text("Combo2(1)"), "60");
  EXPECT_EQ(model.text("Text22(0)"), "well 7");
  EXPECT_EQ(model.text("Combo5(0)"), "x");
  // The pre-made files stand in for their fields, so the start-up makes no second file under the
  // table's spelling and the count stays 308.
  EXPECT_EQ(entries().size(), 308);
  EXPECT_TRUE(entries().contains("Text22(0).cck"));
  EXPECT_FALSE(entries().contains("text22(0).cck"));

  model.setText("Text22(0)", "well 8");
  // The save goes into the existing Text22(0).cck and does not add text22(0).cck beside it.
  store().savePage(mainWindowFields(), pageId(MainPage::Analog), model);
  EXPECT_EQ(bytesOf("Text22(0).cck"), "well 8\r\n");
  EXPECT_EQ(entries().size(), 308);
}

TEST_F(MainWindowStoreTest, APageWriteSavesItsOwnSectionOnly) {
  FieldModel model;
  start(model);
  // Removing the whole folder after the start means any file found afterwards was written by
  // savePage, which also makes the folder again.
  ASSERT_TRUE(QDir(folder()).removeRecursively());
  ASSERT_TRUE(store().savePage(mainWindowFields(), pageId(MainPage::NetworkSettings), model));
  QStringList expected;
  for (const FieldSpec& f : mainPageFields(MainPage::NetworkSettings)) expected << f.fileName;
  expected.sort();
  EXPECT_EQ(entries(), expected);
}

// The temporary files of writes cut short go at the next start; nothing
// else does: no other name, no folder, no link (nor what it points to).
TEST_F(MainWindowStoreTest, AStartRemovesTheTemporaryFilesThatInterruptedWritesLeft) {
  // The two names removed are a dot, "rtuset-" and six letters or digits. Those kept differ by one
  // step each: only three characters, an underscore, no leading dot, a directory, and a symbolic
  // link.
  put(".rtuset-Ab3dE9", "half a fi");
  put(".rtuset-q1w2e3", "");
  put(".rtuset-abc", "too short");
  put(".rtuset-ab_de9", "not the store's");
  put("rtuset-Ab3dE9", "no dot");
  ASSERT_TRUE(QDir().mkpath(path(".rtuset-Dir001")));
  // The link's target lives outside the store's folder, so the last check shows that the start-up
  // leaves the target alone.
  QTemporaryDir outside;
  const QString kept = outside.filePath("kept");
  {
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QFile::link(kept, path(".rtuset-Lnk001")));
  FieldModel model;
  EXPECT_TRUE(start(model).folderReady);
  for (const char* gone : {".rtuset-Ab3dE9", ".rtuset-q1w2e3"})
    EXPECT_FALSE(entries().contains(QString::fromLatin1(gone))) << gone;
  for (const char* stays : {".rtuset-abc", ".rtuset-ab_de9", "rtuset-Ab3dE9", ".rtuset-Dir001", ".rtuset-Lnk001"})
    EXPECT_TRUE(entries().contains(QString::fromLatin1(stays))) << stays;
  EXPECT_TRUE(QFile::exists(kept));
}

TEST_F(MainWindowStoreTest, SoftwareIdStaysFromRunToRunUntilItsFileGoes) {
  FieldModel model;
  // Draw 0 gives the smallest ID, 1000000000000, which the first start stores in Text19(20).cck.
  EXPECT_EQ(start(model, 0).softwareId, "1000000000000");
  UnitIdHistory second{store()};
  // The draw 0xFFFFFF would give 8999999523162, but the stored ID is read instead and stays
  // 1000000000000.
  EXPECT_EQ(loadMainWindowStore(store(), second, model, [] { return 0xFFFFFFu; }).softwareId, "1000000000000");
  ASSERT_TRUE(QFile::remove(path("Text19(20).cck")));
  UnitIdHistory third{store()};
  // With the file gone, the same draw is used and gives a new ID.
  EXPECT_EQ(loadMainWindowStore(store(), third, model, [] { return 0xFFFFFFu; }).softwareId, "8999999523162");
}

}  // namespace
}  // namespace rtu
