/*
 * Tests FieldStore, which keeps each field's value in its own .cck file inside an 'RTU SET'
 * folder. The first line of a file ends at a CR or a CR LF, is decoded from GBK and is bounded in
 * size. A field whose file is missing or rejected takes its default, and saving writes lines ended
 * by CR LF, replacing the file. The StoreTest fixture supplies the folder and helpers to put, read
 * and list its files. Writes are tallied, and takeWrites returns and clears the written and failed
 * counts along with the names of the files that failed.
 */
#include "store/field_store.h"

#include "protocol/gbk.h"
#include "store_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace rtu {
namespace {

using testing::gbk;
using testing::StoreTest;

class FieldStoreTest : public StoreTest {};

TEST_F(FieldStoreTest, FolderIsRtuSetUnderAnAbsoluteRootElseHome) {
  // The fixture's folder is 'RTU SET' under RTU_SET_ROOT; a relative root, or no root at all,
  // falls back to the home folder.
  EXPECT_EQ(folder(), QDir(qEnvironmentVariable("RTU_SET_ROOT")).filePath("RTU SET"));
  qputenv("RTU_SET_ROOT", "relative/root");
  EXPECT_EQ(FieldStore::defaultFolder(), QDir(QDir::homePath()).filePath("RTU SET"));
  qunsetenv("RTU_SET_ROOT");
  EXPECT_EQ(FieldStore::defaultFolder(), QDir(QDir::homePath()).filePath("RTU SET"));
}

TEST_F(FieldStoreTest, FirstLineRules) {
  struct Case {
    const char* what;
    QByteArray bytes;
    std::optional<QString> line;
  };
  // Exactly kMaxLineBytes with no line end is still accepted; one byte more is refused.
  const QByteArray longLine(FieldStore::kMaxLineBytes, 'x');
  // A lone CR ends a line, but a lone LF is kept as content. A NUL is accepted only inside a line
  // that a CR ends. Zero bytes, bytes that are not GBK, and a double-byte character cut off at the
  // end all give no line.
  const std::vector<Case> cases = {
      {"two lines", "ABC\r\nDEF\r\n", "ABC"},
      {"no line end", "ABC", "ABC"},
      {"lone CR ends the line", "ABC\rDEF", "ABC"},
      {"lone LF does not", "AB\nC\r\n", "AB\nC"},
      {"only CR LF", "\r\n", ""},
      {"blanks kept", "  a b  \r\n", "  a b  "},
      {"GBK text", gbk("打开第3路") + "\r\n", QString::fromUtf8("打开第3路")},
      {"zero bytes", "", std::nullopt},
      {"NUL in an ended line", QByteArray("A\0B\r\n", 5), QString("A") + QChar(0) + "B"},
      {"NUL in a line no CR ends", QByteArray("A\0B", 3), std::nullopt},
      {"NUL after the line", QByteArray("AB\r\n\0", 5), "AB"},
      {"undecodable", "\x81\r\n", std::nullopt},
      {"cut double-byte character", "A\xB4", std::nullopt},
      {"64 KiB without line end", longLine, longLine},
      {"past 64 KiB without line end", longLine + "x", std::nullopt},
      {"long file, short first line", "ok\r\n" + longLine + longLine, "ok"},
  };
  for (const Case& c : cases) {
    put("f.cck", c.bytes);
    // Each case overwrites the same file, so one store reads every case in turn.
    EXPECT_EQ(store().readFirstLine("f.cck"), c.line) << c.what;
  }
  EXPECT_EQ(store().readFirstLine("missing.cck"), std::nullopt);
}

TEST_F(FieldStoreTest, LoadReadsEachKindAndFallsBackToTheDefaultLeavingTheFile) {
  struct Case {
    FieldKind kind;
    QByteArray bytes;
    const char* defaultValue;
    QString shown;
  };
  // A Check takes only 0 or 1 after its blanks are trimmed, and an Option takes True or False in
  // any letter case after trimming. Anything else, or no line at all, gives the default. An empty
  // line is a value for Text and MultiText, a Combo keeps any text, and 100 NULs with no CR give
  // no line, so the default.
  const std::vector<Case> cases = {
      {FieldKind::Check, " 1 \r\n", "0", "1"},
      {FieldKind::Check, "0\r\n", "1", "0"},
      {FieldKind::Check, "1", "0", "1"},
      {FieldKind::Check, "\t0 \r\n", "1", "0"},
      {FieldKind::Check, "2\r\n", "1", "1"},
      {FieldKind::Check, "x\r\n", "0", "0"},
      {FieldKind::Check, "\r\n", "1", "1"},
      {FieldKind::Option, "True\r\n", "False", "True"},
      {FieldKind::Option, "False\r\n", "True", "False"},
      {FieldKind::Option, "Maybe\r\n", "True", "True"},
      {FieldKind::Option, " false \r\n", "True", "False"},
      {FieldKind::Option, "", "False", "False"},
      {FieldKind::Text, "\r\n", "CMNET", ""},
      {FieldKind::Text, "", "CMNET", "CMNET"},
      {FieldKind::Text, QByteArray(100, '\0'), "60000", "60000"},
      {FieldKind::Combo, gbk("不在列表里") + "\r\n", "无", QString::fromUtf8("不在列表里")},
      {FieldKind::MultiText, "", "x", "x"},
      {FieldKind::MultiText, "\r\n", "x", ""},
  };
  for (const Case& c : cases) {
    put("f.cck", c.bytes);
    FieldModel model;
    store().loadField({"f.cck", "C", c.kind, QString::fromUtf8(c.defaultValue)}, model);
    EXPECT_EQ(model.value("C"), c.shown) << c.bytes.toStdString();
    EXPECT_EQ(bytesOf("f.cck"), c.bytes) << "the file is left as it is";
  }
}

TEST_F(FieldStoreTest, MissingFileIsCreatedWithTheDefaultLine) {
  ASSERT_TRUE(store().ensureFolder());
  const FieldTable table = {
      {"Text19(9).cck", "Text19(9)", FieldKind::Text, "60000"},
      {"Text19(3).cck", "Text19(3)", FieldKind::Text, ""},
      {"Check1(5).cck", "Check1(5)", FieldKind::Check, "1"},
      {"Option10(2).cck", "Option10(2)", FieldKind::Option, "False"},
      {"combo2(4).cck", "Combo2(4)", FieldKind::Combo, QString::fromUtf8("无校验")},
  };
  FieldModel model;
  // Each missing file is written with its default and a CR LF, and the model takes the default;
  // combo2(4).cck holds the GBK bytes of its default.
  store().loadFields(table, model);
  EXPECT_EQ(bytesOf("Text19(9).cck"), "60000\r\n");
  EXPECT_EQ(bytesOf("Text19(3).cck"), "\r\n");
  EXPECT_EQ(bytesOf("Check1(5).cck"), "1\r\n");
  EXPECT_EQ(bytesOf("Option10(2).cck"), "False\r\n");
  EXPECT_EQ(bytesOf("combo2(4).cck"), QByteArray("\xCE\xDE\xD0\xA3\xD1\xE9\r\n"));
  EXPECT_EQ(model.text("Text19(9)"), "60000");
  EXPECT_EQ(model.check("Check1(5)"), 1);
  EXPECT_FALSE(model.option("Option10(2)"));
  EXPECT_EQ(model.text("Combo2(4)"), QString::fromUtf8("无校验"));
}

TEST_F(FieldStoreTest, OneDeletedFileAloneComesBackWithItsDefault) {
  const FieldTable table = {
      {"Text39.cck", "Text39", FieldKind::Text, "1"},
      {"Text40.cck", "Text40", FieldKind::Text, "1"},
  };
  FieldModel model;
  model.setText("Text39", "7");
  model.setText("Text40", "8");
  ASSERT_TRUE(store().saveFields(table, model));
  // Only Text39's file is gone, so only Text39 falls back to its default, while Text40 keeps its
  // saved 8.
  QFile::remove(path("Text39.cck"));
  FieldModel loaded;
  store().loadFields(table, loaded);
  EXPECT_EQ(loaded.text("Text39"), "1");
  EXPECT_EQ(loaded.text("Text40"), "8");
}

TEST_F(FieldStoreTest, PageWriteFormsOfEachKind) {
  // The last number of each entry is its page; savePage(table, 2, ...) writes only the page-2
  // fields, so Text39, on page 3, stays unwritten.
  const FieldTable table = {
      {"Check1(0).cck", "Check1(0)", FieldKind::Check, "0", 2},
      {"Check1(5).cck", "Check1(5)", FieldKind::Check, "1", 2},
      {"Option9(1).cck", "Option9(1)", FieldKind::Option, "True", 2},
      {"Combo2(5).cck", "Combo2(5)", FieldKind::Combo, "", 2},
      {"Text3.cck", "Text3", FieldKind::Text, "", 2},
      {"Text21(0).cck", "Text21(0)", FieldKind::MultiText, "", 2},
      {"Text21(8).cck", "Text21(8)", FieldKind::MultiText, "", 2},
      {"Text39.cck", "Text39", FieldKind::Text, "1", 3},
  };
  FieldModel model;
  model.setCheck("Check1(0)", 1);
  model.setCheck("Check1(5)", 0);
  model.setOption("Option9(1)", false);
  model.setText("Combo2(5)", QString::fromUtf8("自定义"));
  model.setText("Text3", " two  blanks ");
  model.setText("Text21(0)", "a\nb\rc\r\nd");
  model.setText("Text21(8)", "");
  EXPECT_TRUE(store().savePage(table, 2, model));
  // A check is written with a blank on each side, and loading trims the blanks again.
  EXPECT_EQ(bytesOf("Check1(0).cck"), " 1 \r\n");
  EXPECT_EQ(bytesOf("Check1(5).cck"), " 0 \r\n");
  EXPECT_EQ(bytesOf("Option9(1).cck"), "False\r\n");
  EXPECT_EQ(bytesOf("Combo2(5).cck"), gbk("自定义") + "\r\n");
  EXPECT_EQ(bytesOf("Text3.cck"), " two  blanks \r\n");
  // In a multi-line text, LF, CR and CR LF are all written as CR LF, and every line is ended.
  EXPECT_EQ(bytesOf("Text21(0).cck"), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(bytesOf("Text21(8).cck"), "\r\n");
  EXPECT_FALSE(QFile::exists(path("Text39.cck"))) << "another page's field is not written";

  FieldModel back;
  store().loadFields(table, back);
  // Reading back trims the checks' blanks but keeps the leading and trailing blanks of Text3.
  EXPECT_EQ(back.check("Check1(0)"), 1);
  EXPECT_EQ(back.check("Check1(5)"), 0);
  EXPECT_FALSE(back.option("Option9(1)"));
  EXPECT_EQ(back.text("Text3"), " two  blanks ");
}

TEST_F(FieldStoreTest, MultiLineTextsRoundTripWholeOneLineTextsWithABreakAreNotWritten) {
  const FieldSpec alarm{"Text21(0).cck", "Text21(0)", FieldKind::MultiText, ""};
  const FieldSpec plain{"Text19(3).cck", "Text19(3)", FieldKind::Text, ""};
  FieldModel model;
  const QString twoLines = QString::fromUtf8("01路报警\r\n第二行");
  model.setText("Text21(0)", twoLines);
  model.setText("Text19(3)", "ABC\r\nDEF");
  ASSERT_TRUE(store().saveField(alarm, model));
  EXPECT_FALSE(store().saveField(plain, model)) << "its first line alone would come back";
  EXPECT_FALSE(QFile::exists(path("Text19(3).cck")));
  FieldModel back;
  store().loadField(alarm, back);
  EXPECT_EQ(back.text("Text21(0)"), twoLines);

  // Trailing empty lines are text too; only the final line end is dropped.
  model.setText("Text21(0)", "x\n\n");
  ASSERT_TRUE(store().saveField(alarm, model));
  store().loadField(alarm, back);
  // The saved breaks come back as CR LF, so 'x\n\n' returns as 'x\r\n\r\n', not as the text that
  // was set.
  EXPECT_EQ(back.text("Text21(0)"), "x\r\n\r\n");
}

TEST_F(FieldStoreTest, CharactersOutsideGbkRoundTrip) {
  // The text mixes GBK and non-GBK characters, surrogate pairs among them; all of it round-trips,
  // and the final 中 is stored as GBK bytes.
  const QString text = QString::fromUtf8("€ 𠀀 😀 ä 中");
  // Guards against the literal decoding to nothing, which would leave that character untested.
  ASSERT_FALSE(QString::fromUtf8("𠀀").isEmpty());
  FieldModel model;
  model.setText("Text19(13)", text);
  const FieldSpec fieldSpec{"Text19(13).cck", "Text19(13)", FieldKind::Text, ""};
  ASSERT_TRUE(store().saveField(fieldSpec, model));
  FieldModel back;
  store().loadField(fieldSpec, back);
  EXPECT_EQ(back.text("Text19(13)"), text);
  EXPECT_TRUE(bytesOf("Text19(13).cck").endsWith(gbk("中") + "\r\n"));
}

// What the store saves, its next start reads back: a text holding U+0000
// (a one-byte slot read from a unit holding 0x00) keeps it; a value whose
// file the reader would refuse is not written, and its save fails as told.
TEST_F(FieldStoreTest, EveryValueSavedReadsBackOrItsSaveFails) {
  const FieldSpec password{"Text19(16).cck", "Text19(16)", FieldKind::Text, ""};
  const FieldSpec alarm{"Text21(0).cck", "Text21(0)", FieldKind::MultiText, "msg"};
  const QString withNul = QString("A") + QChar(0) + "B";
  const QString linesWithNul = QString(QChar(0)) + "\r\n" + QChar(0);
  FieldModel model;
  model.setText("Text19(16)", withNul);
  model.setText("Text21(0)", linesWithNul);
  ASSERT_TRUE(store().saveFields({password, alarm}, model));
  // The NUL is written as a literal zero byte inside a line that CR LF ends, which the reader
  // accepts.
  EXPECT_EQ(bytesOf("Text19(16).cck"), QByteArray("A\0B\r\n", 5));
  FieldModel back;  // a later start: another store on the same folder
  // A second FieldStore on the same folder shows that the values come from the files, not from the
  // first store.
  FieldStore(FieldStore::defaultFolder()).loadFields({password, alarm}, back);
  EXPECT_EQ(back.text("Text19(16)"), withNul);
  EXPECT_EQ(back.text("Text21(0)"), linesWithNul);

  // Longer than the reader takes: the old file stays, the save is counted failed.
  const FieldStore saving = store();
  // Clears the tally, so only the three failing writes below are counted.
  saving.takeWrites();
  model.setText("Text19(16)", QString(FieldStore::kMaxLineBytes + 1, u'x'));
  // kMaxWholeBytes of content plus its final CR LF is over the whole-file limit; kMaxWholeBytes -
  // 2 below fits exactly.
  model.setText("Text21(0)", QString(FieldStore::kMaxWholeBytes, u'y'));
  EXPECT_FALSE(saving.saveFields({password, alarm}, model));
  EXPECT_FALSE(saving.writeLine("Combo1.cck", QString(FieldStore::kMaxLineBytes + 1, u'1')));
  const StoreWrites writes = saving.takeWrites();
  // Failed files are listed in the order their writes were tried.
  EXPECT_EQ(writes.failed, 3);
  EXPECT_EQ(writes.failedFiles, (QStringList{"Text19(16).cck", "Text21(0).cck", "Combo1.cck"}));
  // The earlier file stays unchanged after the refused save.
  EXPECT_EQ(bytesOf("Text19(16).cck"), QByteArray("A\0B\r\n", 5));
  EXPECT_FALSE(QFile::exists(path("Combo1.cck")));

  // At the reader's limits exactly, both are written and read back.
  model.setText("Text19(16)", QString(FieldStore::kMaxLineBytes, u'x'));
  model.setText("Text21(0)", QString(FieldStore::kMaxWholeBytes - 2, u'y'));
  ASSERT_TRUE(store().saveFields({password, alarm}, model));
  store().loadFields({password, alarm}, back);
  EXPECT_EQ(back.text("Text19(16)"), model.text("Text19(16)"));
  EXPECT_EQ(back.text("Text21(0)"), model.text("Text21(0)"));
}

TEST_F(FieldStoreTest, LetterCaseNamesOneFile) {
  // A file spelled Combo2(1).cck is found for a spec that names combo2(1).cck.
  put("Combo2(1).cck", gbk("60秒") + "\r\n");
  const FieldSpec lower{"combo2(1).cck", "Combo2(1)", FieldKind::Combo, QString::fromUtf8("180秒")};
  FieldModel model;
  store().loadField(lower, model);
  EXPECT_EQ(model.text("Combo2(1)"), QString::fromUtf8("60秒"));
  EXPECT_EQ(entries(), QStringList{"Combo2(1).cck"});

  model.setText("Combo2(1)", "30");
  ASSERT_TRUE(store().saveField(lower, model));
  EXPECT_EQ(entries(), QStringList{"Combo2(1).cck"}) << "the existing spelling is kept";
  EXPECT_EQ(bytesOf("Combo2(1).cck"), "30\r\n");

  EXPECT_TRUE(store().exists("COMBO2(1).CCK"));
  // Lookup ignores letter case and answers with the spelling on disk.
  EXPECT_EQ(store().existingName("cOmBo2(1).cCk"), "Combo2(1).cck");
  ASSERT_TRUE(store().writeLine("text22(0).cck", "new"));
  EXPECT_EQ(entries(), (QStringList{"Combo2(1).cck", "text22(0).cck"})) << "a new file gets the given spelling";
  EXPECT_EQ(store().readFirstLine("Text22(0).cck"), "new");
}

TEST_F(FieldStoreTest, WritesReplaceAtomicallyAndLeaveNoTemporaryFile) {
  // Each write replaces the whole file; the last one, with i = 2, leaves '1' and '2', and
  // entries() shows that no other file remains.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(store().writeLines("Combo1Data.cck", {"1", QString::number(i)}));
  EXPECT_EQ(bytesOf("Combo1Data.cck"), "1\r\n2\r\n");
  EXPECT_EQ(entries(), QStringList{"Combo1Data.cck"});
}

TEST_F(FieldStoreTest, SaveAfterTheFolderWasDeletedSucceeds) {
  ASSERT_TRUE(store().ensureFolder());
  ASSERT_TRUE(QDir(folder()).removeRecursively());
  FieldModel model;
  model.setText("Text39", "5");
  // Saving creates the folder again after it was deleted following ensureFolder.
  EXPECT_TRUE(store().saveFields({{"Text39.cck", "Text39", FieldKind::Text, "1"}}, model));
  EXPECT_EQ(bytesOf("Text39.cck"), "5\r\n");
}

TEST_F(FieldStoreTest, FailedWriteDoesNotStopThePagesOtherFiles) {
  // Only the write to this path can fail; the other writes must still happen.
  ASSERT_TRUE(QDir().mkpath(path("Text40.cck")));  // a folder where a file should be
  const FieldTable table = {
      {"Text39.cck", "Text39", FieldKind::Text, "1"},
      {"Text40.cck", "Text40", FieldKind::Text, "1"},
      {"Text41.cck", "Text41", FieldKind::Text, "1"},
  };
  FieldModel model;
  for (const char* c : {"Text39", "Text40", "Text41"}) model.setText(c, "9");
  // One failure makes saveFields return false, yet Text39 and Text41 are still written.
  EXPECT_FALSE(store().saveFields(table, model));
  EXPECT_EQ(bytesOf("Text39.cck"), "9\r\n");
  EXPECT_EQ(bytesOf("Text41.cck"), "9\r\n");
  EXPECT_TRUE(QFileInfo(path("Text40.cck")).isDir());

  FieldModel loaded;
  store().loadFields(table, loaded);
  EXPECT_EQ(loaded.text("Text40"), "1") << "a folder in place of the file gives the default";
  EXPECT_TRUE(QFileInfo(path("Text40.cck")).isDir());
  EXPECT_EQ(store().remove("Text40.cck"), FieldStore::Removal::FolderStays) << "a folder is never deleted as a field file";
}

TEST_F(FieldStoreTest, UnwritableRootNeitherCrashesNorWrites) {
  put("blocker", "x");
  // RTU_SET_ROOT names a regular file, so the folder can never be created under it.
  qputenv("RTU_SET_ROOT", QFile::encodeName(path("blocker")));  // a file as the root
  FieldStore blocked(FieldStore::defaultFolder());
  EXPECT_FALSE(blocked.ensureFolder());
  FieldModel model;
  blocked.loadField({"Text19(9).cck", "Text19(9)", FieldKind::Text, "60000"}, model);
  EXPECT_EQ(model.text("Text19(9)"), "60000");
  EXPECT_FALSE(blocked.saveFields({{"Text19(9).cck", "Text19(9)", FieldKind::Text, ""}}, model));
}

TEST_F(FieldStoreTest, HugeOrBinaryFilesLoadAsTheDefaultAndStayAsTheyAre) {
  const qint64 size = 50LL * 1024 * 1024;
  {
    QDir().mkpath(folder());
    QFile f(path("Text19(8).cck"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(size));  // 50 MB of zero bytes, no line end
  }
  QByteArray binary;
  for (int i = 0; i < 4096; ++i) binary += char(i * 37 + 11);
  put("Text21(1).cck", binary);
  put("Text19(9).cck", binary);
  FieldModel model;
  store().loadFields({{"Text19(8).cck", "Text19(8)", FieldKind::Text, "localhost"},
                      {"Text21(1).cck", "Text21(1)", FieldKind::MultiText, "msg"},
                      {"Text19(9).cck", "Text19(9)", FieldKind::Text, "60000"}},
                     model);
  EXPECT_EQ(model.text("Text19(8)"), "localhost");
  EXPECT_EQ(model.text("Text21(1)"), "msg");
  EXPECT_EQ(model.text("Text19(9)"), "60000");
  // Loading neither truncates nor rewrites a file it rejects.
  EXPECT_EQ(QFileInfo(path("Text19(8).cck")).size(), size);
  EXPECT_EQ(bytesOf("Text21(1).cck"), binary);
}

TEST_F(FieldStoreTest, LinksAndPipesInPlaceOfAFileGiveTheDefaultWithoutBlocking) {
  ASSERT_TRUE(store().ensureFolder());
  // A dangling link and a FIFO with no writer; opening a FIFO for reading in the usual blocking
  // way waits for a writer, so loading must finish without doing that.
  ASSERT_TRUE(QFile::link(path("nowhere"), path("Text39.cck")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("Text40.cck")).constData(), 0600), 0);
  FieldModel model;
  store().loadFields({{"Text39.cck", "Text39", FieldKind::Text, "1"}, {"Text40.cck", "Text40", FieldKind::Text, "2"}},
                     model);
  EXPECT_EQ(model.text("Text39"), "1");
  EXPECT_EQ(model.text("Text40"), "2");
  EXPECT_TRUE(QFileInfo(path("Text39.cck")).isSymLink());
  // The link is not followed to create its target.
  EXPECT_FALSE(QFile::exists(path("nowhere")));
}

// A page save never writes through a link: links, pipes and other entries
// are replaced by a regular file; a folder stays and its save fails and is
// counted, with its name.
TEST_F(FieldStoreTest, APageSaveReplacesLinksAndPipesAndLeavesWhatTheyPointTo) {
  ASSERT_TRUE(store().ensureFolder());
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  const QString target = outside.filePath("device");
  const QString outsideFolder = outside.filePath("folder");
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me\r\n");
  }
  ASSERT_TRUE(QDir().mkpath(outsideFolder));
  ASSERT_TRUE(QFile::link(target, path("Text39.cck")));
  ASSERT_TRUE(QFile::link(outside.filePath("nowhere"), path("Text40.cck")));
  ASSERT_TRUE(QFile::link(outsideFolder, path("Text41.cck")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("Text42.cck")).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(path("Text43.cck")));
  FieldTable table;
  FieldModel model;
  // Text39 to Text44 are all on page 4, and Text44 has no entry yet, so it is simply created.
  for (int box = 39; box <= 44; ++box) {
    const QString control = QStringLiteral("Text%1").arg(box);
    table.push_back({control + ".cck", control, FieldKind::Text, "1", 4});
    model.setText(control, QString::number(box));
  }
  const FieldStore saving = store();
  // Returns false because the folder at Text43.cck cannot be replaced.
  EXPECT_FALSE(saving.savePage(table, 4, model));
  for (int box : {39, 40, 41, 42, 44}) {
    const QString name = QStringLiteral("Text%1.cck").arg(box);
    const QFileInfo info(path(name));
    EXPECT_TRUE(info.isFile() && !info.isSymLink()) << name;
    EXPECT_EQ(bytesOf(name), QByteArray::number(box) + "\r\n") << name;
  }
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "keep me\r\n") << "what the link pointed to is untouched";
  EXPECT_FALSE(QFile::exists(outside.filePath("nowhere")));
  // Nothing was written into the folder that Text41.cck pointed to.
  EXPECT_EQ(QDir(outsideFolder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  EXPECT_TRUE(QFileInfo(path("Text43.cck")).isDir());

  const StoreWrites writes = saving.takeWrites();
  // Five writes succeeded (39 to 42, and 44) and one failed (43).
  EXPECT_EQ(writes.written, 5);
  EXPECT_EQ(writes.failed, 1);
  EXPECT_EQ(writes.failedFiles, QStringList{"Text43.cck"});
  EXPECT_EQ(saving.takeWrites().failed, 0) << "taken once";
  // No entry left in the folder may carry a temporary name.
  for (const QString& name : entries()) EXPECT_FALSE(FieldStore::isTemporaryName(name)) << name;
}

TEST_F(FieldStoreTest, ReadsHoldOnlyWhatTheFileHas) {
  put("small.cck", "abc\r\n");
  // The limit caps how much is read, not how much memory is reserved.
  const auto bytes = store().readBytes("small.cck", 16 * 1024 * 1024);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, "abc\r\n");
  EXPECT_LT(bytes->capacity(), 1024) << "memory for the file, not for the limit";
  // A limit below the file size returns only the first bytes.
  EXPECT_EQ(store().readBytes("small.cck", 2), "ab");
}

TEST_F(FieldStoreTest, OptionPairsKeepWhatEachFileSays) {
  const FieldTable table = {
      {"Option9(2).cck", "Option9(2)", FieldKind::Option, "True"},
      {"Option10(2).cck", "Option10(2)", FieldKind::Option, "False"},
      {"Option11.cck", "Option11", FieldKind::Option, "True"},
      {"Option12.cck", "Option12", FieldKind::Option, "False"},
  };
  put("Option9(2).cck", "True\r\n");
  put("Option10(2).cck", "True\r\n");
  put("Option11.cck", "False\r\n");
  put("Option12.cck", "False\r\n");
  FieldModel model;
  // Each option's own file sets its value: Option9(2) and Option10(2) both come back true, and
  // Option11 and Option12 both come back false.
  store().loadFields(table, model);
  EXPECT_TRUE(model.option("Option9(2)"));
  EXPECT_TRUE(model.option("Option10(2)"));
  EXPECT_FALSE(model.option("Option11"));
  EXPECT_FALSE(model.option("Option12"));
}

}  // namespace
}  // namespace rtu
