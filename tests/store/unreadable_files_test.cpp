// A file is missing only when the system says there is no such entry: a
// file the system will not look up, open or read keeps what it holds, its
// field shows the default and the load counts it. A value is written only
// when it reads back the same, and a write leaves a file its owner can read.
#include "store/field_store.h"

#include "protocol/gbk.h"
#include "store/file_names.h"
#include "store/main_window_fields.h"
#include "store/software_id.h"
#include "store/unit_ids.h"
#include "store_fixture.h"
#include "support/no_file_entries.h"
#include "support/refusing_store.h"

#include <QDir>
#include <QFile>

#include <map>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace rtu {
namespace {

using testing::gbk;
using testing::StoreTest;

class UnreadableFilesTest : public StoreTest {
 protected:
  // What the entry of that name in the folder is.
  QString entryState(const QString& name) const { return test::entryState(path(name)); }
  // A full store, as a first start leaves it, with a unit-ID history.
  void fillWithHistory() const {
    fill();
    put("Combo1Data.cck", "111\r\n222\r\n");
  }
  mode_t modeOf(const QString& name) const {
    struct stat st {};
    ::stat(QFile::encodeName(path(name)).constData(), &st);
    return st.st_mode & 07777;
  }
};

// One field of each kind, its file holding a value that is not its default.
// Refused by the system, the field shows its default and the file stays as
// it was; bad content gives the default too but is no failure; a missing
// file alone is written.
TEST_F(UnreadableFilesTest, AFileTheSystemWillNotReadShowsItsDefaultIsNotWrittenAndIsCounted) {
  const FieldTable table = {
      {"k1.cck", "Text5(0)", FieldKind::Text, QString::fromUtf8("打开第1路")},
      {"Check1(0).cck", "Check1(0)", FieldKind::Check, "0"},
      {"Option9(2).cck", "Option9(2)", FieldKind::Option, "True"},
      {"Text21(0).cck", "Text21(0)", FieldKind::MultiText, "alarm"},
  };
  const QStringList names{"k1.cck", "Check1(0).cck", "Option9(2).cck", "Text21(0).cck"};
  const std::map<QString, QByteArray> stored = {{"k1.cck", gbk("非默认") + "\r\n"},
                                                {"Check1(0).cck", " 1 \r\n"},
                                                {"Option9(2).cck", "False\r\n"},
                                                {"Text21(0).cck", "a\r\nb\r\n"}};
  struct Case {
    const char* what;
    std::optional<int> refusal;  // the system's error on reading every file
    bool empty;                  // every file holds zero bytes (bad content)
    bool unreadable;             // counted among the unreadable
  };
  const std::vector<Case> cases = {
      {"no permission", EACCES, false, true},
      {"an input/output error", EIO, false, true},
      {"not permitted", EPERM, false, true},
      {"zero bytes: bad content", std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    for (const auto& [name, bytes] : stored) put(name, c.empty ? QByteArray() : bytes);
    FieldStore s = store();
    if (c.refusal) test::refuseReading(s, names, *c.refusal);
    s.takeWrites();
    const auto before = snapshot();
    FieldModel model;
    s.loadFields(table, model);
    const StoreWrites writes = s.takeWrites();
    EXPECT_EQ(model.text("Text5(0)"), QString::fromUtf8("打开第1路")) << c.what;
    EXPECT_EQ(model.check("Check1(0)"), 0) << c.what;
    EXPECT_TRUE(model.option("Option9(2)")) << c.what;
    EXPECT_EQ(model.text("Text21(0)"), "alarm") << c.what;
    EXPECT_EQ(snapshot(), before) << c.what << ": nothing written over them";
    EXPECT_EQ(writes.written, 0) << c.what;
    EXPECT_EQ(writes.failed, 0) << c.what;
    EXPECT_EQ(writes.unreadable, c.unreadable ? names : QStringList{}) << c.what;
  }

  // Refused and missing apart: the missing one is written with its default.
  ASSERT_TRUE(QFile::remove(path("Check1(0).cck")));
  FieldStore s = store();
  test::refuseReading(s, {"k1.cck"});
  s.takeWrites();
  FieldModel model;
  s.loadFields(table, model);
  const StoreWrites writes = s.takeWrites();
  EXPECT_EQ(writes.unreadable, QStringList{"k1.cck"});
  EXPECT_EQ(writes.written, 1);
  EXPECT_EQ(bytesOf("Check1(0).cck"), "0\r\n");
}

// A name taken by an entry that is no file, of every kind: its field shows
// its default (a one-line box and a multi-line box alike), nothing is written
// over the entry, and the load counts it apart from the files the system
// would not read; a link to a file is read through.
TEST_F(UnreadableFilesTest, AnEntryThatIsNoFileShowsTheDefaultIsNotWrittenAndIsCounted) {
  const FieldTable table = {
      {"k1.cck", "Text5(0)", FieldKind::Text, QString::fromUtf8("打开第1路")},
      {"Text21(0).cck", "Text21(0)", FieldKind::MultiText, "alarm"},
  };
  const QStringList names{"k1.cck", "Text21(0).cck"};
  ASSERT_TRUE(store().ensureFolder());
  for (const test::NoFileEntry& entry : test::entriesThatAreNoFile()) {
    SCOPED_TRACE(entry.what);
    for (const QString& name : names) ASSERT_TRUE(entry.make(path(name)));
    const QString before = entryState("k1.cck") + entryState("Text21(0).cck");
    FieldStore s = store();
    s.takeWrites();
    FieldModel model;
    s.loadFields(table, model);
    const StoreWrites writes = s.takeWrites();
    EXPECT_EQ(model.text("Text5(0)"), QString::fromUtf8("打开第1路"));
    EXPECT_EQ(model.text("Text21(0)"), "alarm");
    EXPECT_EQ(writes.notFiles, names);
    EXPECT_TRUE(writes.unreadable.isEmpty());
    EXPECT_EQ(writes.written + writes.failed, 0);
    EXPECT_EQ(entryState("k1.cck") + entryState("Text21(0).cck"), before) << "nothing written over them";
    for (const QString& name : names) EXPECT_FALSE(s.readable(nativeName(name)));
    for (const QString& name : QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
      removeTree(QFile::encodeName(path(name)));
  }

  put("target", "linked\r\n");
  ASSERT_TRUE(QFile::link(path("target"), path("k1.cck")));
  FieldStore s = store();
  s.takeWrites();
  FieldModel model;
  s.loadFields(table, model);
  const StoreWrites writes = s.takeWrites();
  EXPECT_EQ(model.text("Text5(0)"), "linked") << "a link to a file is that file";
  EXPECT_TRUE(writes.notFiles.isEmpty());
  EXPECT_EQ(writes.written, 1) << "the missing multi-line file alone";
}

// The start-up's own files taken by entries that are no file: each is
// counted, the unit ID is empty and the list lists nothing, the software's
// ID is a new one of this run alone, and the list's entry is not written
// over when the list gains an ID.
TEST_F(UnreadableFilesTest, AStartOnOwnFilesThatAreNoFileCountsThemAndWritesNothingOverThem) {
  const QStringList own{kUnitIdHistoryFile, kUnitIdFile, SoftwareId::kFileName};
  for (const test::NoFileEntry& entry : test::entriesThatAreNoFile()) {
    SCOPED_TRACE(entry.what);
    fill();
    for (const QString& name : own) {
      ASSERT_TRUE(QFile::remove(path(name)));
      ASSERT_TRUE(entry.make(path(name)));
    }
    const QString history = entryState(kUnitIdHistoryFile);
    FieldStore s = store();
    s.takeWrites();
    UnitIdHistory ids(s);
    FieldModel model;
    const MainWindowStart start = loadMainWindowStore(s, ids, model, [] { return 0u; });
    const StoreWrites writes = s.takeWrites();
    EXPECT_EQ(writes.notFiles, own);
    EXPECT_EQ(writes.written + writes.failed, 0);
    EXPECT_TRUE(start.unitId.isEmpty());
    EXPECT_TRUE(start.historyAdded.isEmpty());
    EXPECT_EQ(start.softwareId, "1000000000000");
    EXPECT_FALSE(start.softwareIdKept);
    for (const QString& name : own) EXPECT_NE(entryState(name), "<none>") << name;

    EXPECT_TRUE(ids.remember("333", RememberForm::Full));
    EXPECT_EQ(entryState(kUnitIdHistoryFile), history);
    removeTree(FieldStore::defaultFolder());
  }
}

// A folder that cannot be searched, whether or not it can be listed: the
// start-up finds no file it can read, writes nothing over them, logs in
// under an ID of this run alone, and lists no unit ID that it would
// rewrite the history with.
TEST_F(UnreadableFilesTest, AStartOnAFolderThatCannotBeSearchedWritesNothing) {
  fillWithHistory();
  for (const bool listable : {true, false}) {
    const auto before = snapshot();
    FieldStore s = store();
    test::makeUnsearchable(s, listable);
    s.takeWrites();
    UnitIdHistory history(s);
    FieldModel model;
    const MainWindowStart start = loadMainWindowStore(s, history, model, [] { return 0u; });
    const StoreWrites writes = s.takeWrites();
    const char* what = listable ? "listed" : "unlisted";
    EXPECT_EQ(snapshot(), before) << what;
    EXPECT_EQ(writes.written + writes.failed, 0) << what;
    EXPECT_EQ(writes.unreadable.size(), 308) << what;
    EXPECT_TRUE(writes.unreadable.contains("Text19(20).cck") && writes.unreadable.contains("k1.cck")) << what;
    EXPECT_TRUE(writes.unfound.isEmpty()) << what << ": nothing was looked up and not found";
    EXPECT_EQ(writes.folderUnlisted, !listable) << what;
    EXPECT_EQ(writes.folderUnsearchable, !listable) << what << ": told where no name could be looked up";
    EXPECT_EQ(start.softwareId, "1000000000000") << what;
    EXPECT_FALSE(start.softwareIdKept) << what;
    EXPECT_TRUE(start.historyAdded.isEmpty()) << what;
    EXPECT_EQ(model.text("Text19(10)"), "CMNET") << what;

    EXPECT_TRUE(history.remember("333", RememberForm::Full)) << what << ": the list gains it";
    EXPECT_EQ(history.entries(), QStringList{"333"});
    EXPECT_EQ(bytesOf("Combo1Data.cck"), "111\r\n222\r\n") << what << ": the history it did not read stays";
    put("Combo1.cck", "\r\n");  // as the unit-ID file was
  }
}

// A software ID the system will not read: a new one for this run, not
// written; one whose content gives nothing is read as it is, as before.
TEST_F(UnreadableFilesTest, ASoftwareIdThatCannotBeReadIsThisRunsAlone) {
  put(SoftwareId::kFileName, "1234567890123\r\n");
  FieldStore refused = store();
  test::refuseReading(refused, {SoftwareId::kFileName});
  bool kept = true;
  EXPECT_EQ(SoftwareId::load(refused, [] { return 0u; }, &kept), "1000000000000");
  EXPECT_FALSE(kept);
  EXPECT_EQ(bytesOf(SoftwareId::kFileName), "1234567890123\r\n");
  EXPECT_EQ(refused.takeWrites().unreadable, QStringList{SoftwareId::kFileName});

  EXPECT_EQ(SoftwareId::load(store(), [] { return 0u; }, &kept), "1234567890123");
  EXPECT_TRUE(kept);
  put(SoftwareId::kFileName, "");
  EXPECT_EQ(SoftwareId::load(store(), [] { return 0u; }, &kept), "");
  EXPECT_TRUE(kept) << "bad content is no failure";
}

// A file written over another keeps its permission bits, with reading and
// writing for its owner: the program can always read what it wrote.
TEST_F(UnreadableFilesTest, AWriteLeavesAFileItsOwnerCanRead) {
  const FieldSpec field{"Text19(10).cck", "Text19(10)", FieldKind::Text, "CMNET"};
  const std::vector<std::pair<mode_t, mode_t>> modes = {
      {0000, 0600}, {0200, 0600}, {0444, 0644}, {0640, 0640}, {0604, 0604}, {0777, 0777}};
  FieldModel model;
  model.setText("Text19(10)", "MYAPN");
  for (const auto& [before, after] : modes) {
    put("Text19(10).cck", "old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path("Text19(10).cck")).constData(), before), 0);
    ASSERT_TRUE(store().saveField(field, model));
    EXPECT_EQ(modeOf("Text19(10).cck"), after) << std::oct << before;
    EXPECT_EQ(bytesOf("Text19(10).cck"), "MYAPN\r\n");
  }
  ASSERT_EQ(::chmod(QFile::encodeName(path("Text19(10).cck")).constData(), 0), 0);
  ASSERT_TRUE(store().writeLine("Text19(10).cck", "x"));
  EXPECT_EQ(modeOf("Text19(10).cck"), 0600u) << "the program's own one-line files too";
}

// The writer gives a value to the file only when its own reader gives the
// same value back; otherwise the old file stays and the write is counted as
// failed, the value as one the file cannot keep.
TEST_F(UnreadableFilesTest, AValueIsWrittenOnlyWhenItReadsBackTheSame) {
  const QChar noCode(0xE78D);      // private use, no GB18030 code
  const QChar loneSurrogate(0xD800);
  struct Case {
    const char* what;
    QString value;
    bool line;   // kept in a one-line file (a field, the program's own)
    bool whole;  // kept in a multi-line box's file
  };
  const std::vector<Case> cases = {
      {"a CR inside", QString::fromUtf8("前\r后"), false, true},
      {"a LF inside", QString::fromUtf8("前\n后"), true, true},  // a lone LF ends no line
      {"no code in the code page", QString::fromUtf8("开A") + noCode + "B", false, false},
      {"a lone surrogate", QString("A") + loneSurrogate + "B", false, false},
      {"a NUL inside", QString("A") + QChar(0) + "B", true, true},
      {"plain", QString::fromUtf8("普通 value"), true, true},
      {"empty", QString(), true, true},
  };
  const FieldSpec text{"k1.cck", "Text5(0)", FieldKind::Text, ""};
  const FieldSpec multi{"Text21(0).cck", "Text21(0)", FieldKind::MultiText, ""};
  for (const Case& c : cases) {
    for (const char* name : {"k1.cck", "Text21(0).cck", "Combo1.cck"}) put(name, "old\r\n");
    FieldStore s = store();
    s.takeWrites();
    FieldModel model;
    model.setText("Text5(0)", c.value);
    model.setText("Text21(0)", c.value);
    EXPECT_EQ(s.saveField(text, model), c.line) << c.what;
    EXPECT_EQ(s.writeLine("Combo1.cck", c.value), c.line) << c.what;
    EXPECT_EQ(s.saveField(multi, model), c.whole) << c.what;
    const StoreWrites writes = s.takeWrites();
    QStringList unkept;
    if (!c.line) unkept << "k1.cck" << "Combo1.cck";
    if (!c.whole) unkept << "Text21(0).cck";
    EXPECT_EQ(writes.unkeptFiles(), unkept) << c.what;
    EXPECT_EQ(writes.failedFiles, unkept) << c.what;
    EXPECT_EQ(writes.failed, unkept.size()) << c.what;

    FieldModel back;
    s.loadField(text, back);
    s.loadField(multi, back);
    EXPECT_EQ(back.text("Text5(0)"), c.line ? c.value : QString("old")) << c.what;
    EXPECT_EQ(s.readFirstLine("Combo1.cck"), c.line ? c.value : QString("old")) << c.what;
    EXPECT_EQ(back.text("Text21(0)"), c.whole ? FieldStore::withCrLf(c.value) : QString("old")) << c.what;
  }

  // The history's lines likewise: one that would not come back stops the
  // whole rewrite.
  put("Combo1Data.cck", "1\r\n");
  FieldStore s = store();
  s.takeWrites();
  EXPECT_FALSE(s.writeLines("Combo1Data.cck", {"1", QString("2") + noCode}));
  EXPECT_FALSE(s.writeLines("Combo1Data.cck", {"1", "2\r3"}));
  EXPECT_EQ(s.takeWrites().unkeptFiles(), (QStringList{"Combo1Data.cck", "Combo1Data.cck"}));
  EXPECT_EQ(bytesOf("Combo1Data.cck"), "1\r\n");
  EXPECT_TRUE(s.writeLines("Combo1Data.cck", {"1", "2,3", QString("A") + QChar(0) + "B"}));
}

// The reset: a deletion that fails for any reason but "no such entry" is a
// file that stays, named; whether it can still be read is told with it.
TEST_F(UnreadableFilesTest, AResetCountsEveryNameItCouldNotDelete) {
  fillWithHistory();
  const QStringList own = mainWindowFileNames();
  struct Case {
    const char* what;
    bool listable;
  };
  for (const Case& c : {Case{"a folder that lists", true}, Case{"a folder that neither lists nor is searched", false}}) {
    const auto before = snapshot();
    FieldStore s = store();
    test::makeUnsearchable(s, c.listable);
    UnitIdHistory history(s);
    const StoreRemovals removals = deleteAllStoredFiles(s, history, own);
    EXPECT_EQ(snapshot(), before) << c.what;
    EXPECT_EQ(removals.failedFiles.size(), 308) << c.what;
    EXPECT_EQ(removals.deleted, 0) << c.what;
    EXPECT_EQ(removals.unreadableFiles, removals.failedFiles) << c.what;
    EXPECT_EQ(removals.folderUnread, !c.listable) << c.what;
    EXPECT_FALSE(removals.complete()) << c.what;
  }

  // A file that stays but reads is not among the unreadable, and a pipe
  // that stays is (it gives no value); one the system says is not there is
  // no failure.
  ASSERT_TRUE(QFile::remove(path("g2.cck")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("g2.cck")).constData(), 0600), 0);
  FieldStore busy = store();
  test::refuseReading(busy, {"qk.cck"});
  busy.setRemoveFile([](const QByteArray& p) {
    if (p.endsWith("/k1.cck") || p.endsWith("/qk.cck") || p.endsWith("/g2.cck")) return EBUSY;
    if (p.endsWith("/g1.cck")) return ENOENT;
    return FieldStore::removePath(p);
  });
  UnitIdHistory history(busy);
  const StoreRemovals removals = deleteAllStoredFiles(busy, history, own);
  EXPECT_EQ(removals.failedFiles, (QStringList{"g2.cck", "k1.cck", "qk.cck"}));
  EXPECT_EQ(removals.unreadableFiles, (QStringList{"g2.cck", "qk.cck"}));
  EXPECT_EQ(removals.deleted, 308 - 4);
  EXPECT_EQ(nativeEntries(), (QByteArrayList{"g1.cck", "g2.cck", "k1.cck", "qk.cck"}));
}

// "删除列表中所有ID": a unit-ID file that stays is returned; a missing one is
// no failure.
TEST_F(UnreadableFilesTest, ForgettingTheUnitIdsReturnsTheFilesThatStay) {
  put("Combo1Data.cck", "1\r\n");
  FieldStore s = store();
  s.setRemoveFile([](const QByteArray& p) { return p.endsWith("/Combo1Data.cck") ? EACCES : FieldStore::removePath(p); });
  UnitIdHistory history(s);
  history.loadHistory();
  EXPECT_EQ(history.forgetAll(), QStringList{"Combo1Data.cck"});
  EXPECT_TRUE(history.entries().isEmpty());
  EXPECT_EQ(bytesOf("Combo1Data.cck"), "1\r\n");
  EXPECT_TRUE(UnitIdHistory(store()).forgetAll().isEmpty());
}

}  // namespace
}  // namespace rtu
