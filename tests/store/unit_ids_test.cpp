/*
 * Tests how unit IDs are kept in two files of a FieldStore folder: a history list in
 * Combo1Data.cck and the last shown unit ID in Combo1.cck. parseDeviceIdHistory turns the history
 * text into entries, and UnitIdHistory holds those entries in memory. Its loadHistory and then
 * loadUnitId calls read the two files, remember writes the unit ID and may append to and rewrite
 * the history, and forgetAll clears both. deleteAllStoredFiles and loadMainWindowStore are checked
 * together to show how a reset and the next start-up change both the in-memory list and the files.
 */
#include "store/unit_ids.h"

#include "store/main_window_fields.h"
#include "store_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace rtu {
namespace {

using testing::StoreTest;

// CR, LF and CRLF each end an entry, and a comma splits one. A quoted part keeps its commas, and
// text after the closing quote up to the comma is dropped. An unclosed quote stops at the line
// end. Blanks are kept, so " 12 " stays as it is.
TEST(DeviceIdHistory, EntriesSplitAtCommasAndLineEnds) {
  struct Case {
    const char* text;
    QStringList entries;
  };
  const std::vector<Case> cases = {
      {"123\r\n456\r\n", {"123", "456"}},
      {"123,456\r\n", {"123", "456"}},
      {"\r\n", {""}},
      {"", {}},
      {"123", {"123"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"\"1,2\",3\r\n", {"1,2", "3"}},
      {"\"1,2\"x,3", {"1,2", "3"}},
      {"\"open\r\nnext", {"open", "next"}},
      {"a,\r\n", {"a", ""}},
      {"a,", {"a", ""}},
      {",", {"", ""}},
      {" 12 ,AB\r\n", {" 12 ", "AB"}},
  };
  // Each case's text is streamed after a failure, so the case that failed can be seen.
  for (const Case& c : cases) EXPECT_EQ(parseDeviceIdHistory(QString::fromUtf8(c.text)), c.entries) << c.text;
}

// Line i holds the number i, so keeping the first 32767 lines (0 to 32766) leaves "32766" last,
// and the other 7233 lines are dropped.
TEST(DeviceIdHistory, HoldsAtMost32767Entries) {
  QString text;
  for (int i = 0; i < 40000; ++i) text += QString::number(i) + "\r\n";
  const QStringList entries = parseDeviceIdHistory(text);
  ASSERT_EQ(entries.size(), kMaxUnitIdHistory);
  EXPECT_EQ(entries.last(), "32766");
}

class UnitIdTest : public StoreTest {
 protected:
  // The start-up's two unit-ID steps.
  UnitIdHistory started() {
    // loadHistory runs before loadUnitId, in the same order as the start-up.
    UnitIdHistory h(store());
    h.loadHistory();
    h.loadUnitId();
    return h;
  }
};

// With no files, the list gets one empty entry and each file is created holding a single empty
// line.
TEST_F(UnitIdTest, FreshStartListsOneEmptyEntryAndAnEmptyUnitId) {
  UnitIdHistory h(store());
  EXPECT_EQ(h.loadHistory(), QStringList{""});
  EXPECT_EQ(h.loadUnitId(), "");
  EXPECT_EQ(bytesOf("Combo1Data.cck"), "\r\n");
  EXPECT_EQ(bytesOf("Combo1.cck"), "\r\n");
}

TEST_F(UnitIdTest, AFolderThatTakesNoFileStillListsOneEmptyEntry) {
  put("blocker", "x");
  // The root lies under a regular file, so the folder can never be created, and the start-up still
  // gives the same result as a fresh start.
  UnitIdHistory h(FieldStore(QDir(path("blocker")).filePath("RTU SET")));  // a file as the root
  EXPECT_EQ(h.loadHistory(), QStringList{""});
  EXPECT_EQ(h.loadUnitId(), "");
}

TEST_F(UnitIdTest, StartReadsTheFilesAsTheyAre) {
  put("Combo1Data.cck", "123\r\n456,789\r\n");
  put("Combo1.cck", "555\r\n");
  UnitIdHistory h(store());
  EXPECT_EQ(h.loadHistory(), (QStringList{"123", "456", "789"}));
  EXPECT_EQ(h.loadUnitId(), "555") << "an ID not in the history is shown, not listed";
  EXPECT_EQ(h.entries(), (QStringList{"123", "456", "789"}));

  // The explicit length of 20 keeps the embedded NUL, which a C string would cut off. The lone
  // byte 0x81 does not decode, so its line is dropped. The two-byte line decodes and is kept, and
  // the NUL inside "4\0" "5" stays in the entry.
  put("Combo1Data.cck", QByteArray("123\r\n\x81\r\n4\0" "5\r\n\xB6\xFE,456\n", 20));
  UnitIdHistory damaged(store());
  EXPECT_EQ(damaged.loadHistory(), (QStringList{"123", QString("4") + QChar(0) + "5", QString::fromUtf8("二"), "456"}))
      << "lines that do not decode are left out";
  // Six bytes: the "2\0" line has no line end, so it is not listed.
  put("Combo1Data.cck", QByteArray("1\r\n2\0", 6));
  UnitIdHistory cut(store());
  EXPECT_EQ(cut.loadHistory(), QStringList{"1"}) << "a NUL in a line no line end closes";

  // An empty history file does not affect the unit ID file, which still gives "555".
  put("Combo1Data.cck", "");
  UnitIdHistory empty(store());
  EXPECT_EQ(empty.loadHistory(), QStringList{});
  EXPECT_EQ(empty.loadUnitId(), "555");
  EXPECT_EQ(bytesOf("Combo1Data.cck"), "") << "a zero-byte history is an empty list, left as it is";
}

// Entries are compared exactly, including blanks and letter case. An ID already listed is never
// appended. FirstStepOnly writes only Combo1.cck, and None writes neither file.
TEST_F(UnitIdTest, RememberUnitIdInEachForm) {
  struct Case {
    const char* what;
    QByteArray historyFile;  // before; "" = after delete-all (no files)
    const char* unitId;
    RememberForm form;
    bool appended;
    QByteArray unitIdFile;   // after ("<missing>" when not written)
    QByteArray historyAfter;
  };
  const std::vector<Case> cases = {
      {"empty ID, list holds an empty entry", "\r\n", "", RememberForm::Full, false, "\r\n", "\r\n"},
      {"empty ID after delete-all", "", "", RememberForm::Full, true, "\r\n", "\r\n"},
      {"new ID", "\r\n111\r\n", "222", RememberForm::Full, true, "222\r\n", "\r\n111\r\n222\r\n"},
      {"listed ID", "111\r\n222\r\n", "111", RememberForm::Full, false, "111\r\n", "111\r\n222\r\n"},
      {"trailing blank is another ID", "111\r\n", "111 ", RememberForm::Full, true, "111 \r\n", "111\r\n111 \r\n"},
      {"letter case counts", "abc\r\n", "ABC", RememberForm::Full, true, "ABC\r\n", "abc\r\nABC\r\n"},
      {"first step only", "111\r\n", "999", RememberForm::FirstStepOnly, false, "999\r\n", "111\r\n"},
      {"none", "111\r\n", "999", RememberForm::None, false, "<missing>", "111\r\n"},
  };
  for (const Case& c : cases) {
    // The folder is wiped for each case, so no file left by an earlier case changes this one.
    QDir(folder()).removeRecursively();
    if (!c.historyFile.isEmpty()) put("Combo1Data.cck", c.historyFile);
    UnitIdHistory h(store());
    // With no history file, loading is skipped, so the list starts empty as it does after a
    // delete-all.
    if (!c.historyFile.isEmpty()) h.loadHistory();
    const QStringList before = h.entries();
    EXPECT_EQ(h.remember(QString::fromUtf8(c.unitId), c.form), c.appended) << c.what;
    // Appending adds exactly the remembered ID at the end, and nothing else.
    EXPECT_EQ(h.entries(), c.appended ? before + QStringList{QString::fromUtf8(c.unitId)} : before) << c.what;
    EXPECT_EQ(bytesOf("Combo1.cck"), c.unitIdFile) << c.what;
    EXPECT_EQ(bytesOf("Combo1Data.cck"), c.historyAfter.isEmpty() ? "<missing>" : c.historyAfter) << c.what;
  }
}

// Only an append rewrites the history. That rewrite comes from the in-memory entries {"", "123",
// "456"}, which replaces the outside change.
TEST_F(UnitIdTest, HistoryFileIsRewrittenOnlyWhenAnEntryIsAppended) {
  UnitIdHistory h = started();
  h.remember("123", RememberForm::Full);
  put("Combo1Data.cck", "changed outside\r\n");
  EXPECT_FALSE(h.remember("123", RememberForm::Full));
  EXPECT_EQ(bytesOf("Combo1Data.cck"), "changed outside\r\n");
  EXPECT_TRUE(h.remember("456", RememberForm::Full));
  EXPECT_EQ(bytesOf("Combo1Data.cck"), "\r\n123\r\n456\r\n");
}

TEST_F(UnitIdTest, AFullHistoryTakesNoNewId) {
  QByteArray file;
  for (int i = 0; i < kMaxUnitIdHistory; ++i) file += QByteArray::number(i) + "\r\n";
  put("Combo1Data.cck", file);
  UnitIdHistory h(store());
  ASSERT_EQ(h.loadHistory().size(), kMaxUnitIdHistory);
  EXPECT_FALSE(h.remember("new", RememberForm::Full));
  EXPECT_EQ(h.entries().size(), kMaxUnitIdHistory);
  // The unit ID file is still written even when the list is full.
  EXPECT_EQ(bytesOf("Combo1.cck"), "new\r\n");
  EXPECT_EQ(bytesOf("Combo1Data.cck"), file);
  // loadHistory returns only what that load added. At the limit, this load adds nothing.
  EXPECT_TRUE(h.loadHistory().isEmpty()) << "a second load adds nothing beyond the limit";
}

// forgetAll empties the list and deletes both files. Running it with the files already gone is no
// error.
TEST_F(UnitIdTest, DeleteAllIdsTwiceIsNoError) {
  UnitIdHistory h = started();
  h.remember("123", RememberForm::Full);
  h.forgetAll();
  EXPECT_TRUE(h.entries().isEmpty());
  EXPECT_FALSE(QFile::exists(path("Combo1.cck")));
  EXPECT_FALSE(QFile::exists(path("Combo1Data.cck")));
  h.forgetAll();
  EXPECT_TRUE(h.entries().isEmpty());
  // The list is empty, so even an empty ID counts as new and is appended.
  EXPECT_TRUE(h.remember("", RememberForm::Full)) << "the exit tab after delete-all appends an empty entry";
  EXPECT_EQ(bytesOf("Combo1Data.cck"), "\r\n");
}

// The file names are matched without regard to letter case.
TEST_F(UnitIdTest, DeleteAllIdsFindsTheFilesInAnyCase) {
  put("COMBO1.CCK", "1\r\n");
  put("combo1data.cck", "1\r\n");
  UnitIdHistory(store()).forgetAll();
  EXPECT_TRUE(entries().isEmpty());
}

// Every entry of a stored file's name goes itself: a link, never what it
// points to; a pipe; an empty folder. A folder that holds anything is not
// entered and is named; so is an entry whose deletion fails.
TEST_F(UnitIdTest, ResetDeletesEveryCckEntryItselfAndNamesWhatStays) {
  // Only top-level names ending in .cck, in any case, are removed, including the hidden one.
  // Sub.txt/deeper.cck is never reached, and backup.cck.bak does not match.
  put("Text19(3).cck", "x\r\n");
  put("UPPER.CCK", "x\r\n");
  put(".hidden.cck", "x\r\n");
  put("notes.txt", "keep\r\n");
  put("backup.cck.bak", "keep\r\n");
  ASSERT_TRUE(QDir().mkpath(path("sub.cck")));
  put("sub.cck/inner.cck", "keep\r\n");
  ASSERT_TRUE(QDir().mkpath(path("empty.cck")));
  ASSERT_TRUE(QDir().mkpath(path("Sub.txt/deeper.cck")));
  // These targets lie outside the store folder, so it can be checked that deleting a link leaves
  // them in place.
  const QString outside = QDir(folder()).filePath("../outside.cck");
  const QString outsideFolder = QDir(folder()).filePath("../outside");
  {
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep\r\n");
  }
  ASSERT_TRUE(QDir().mkpath(outsideFolder));
  ASSERT_TRUE(QFile::link(outside, path("link.cck")));
  ASSERT_TRUE(QFile::link(path("notes.txt"), path("alias.cck")));
  ASSERT_TRUE(QFile::link(outsideFolder, path("folderLink.cck")));
  ASSERT_TRUE(QFile::link(path("nowhere"), path("dangling.cck")));
  // The FIFO is a pipe entry that is neither a regular file nor a folder.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.cck")).constData(), 0600), 0);
  UnitIdHistory h(store());

  const StoreRemovals removals = deleteAllStoredFiles(store(), h, mainWindowFileNames());
  EXPECT_EQ(removals.failedFiles, QStringList());
  EXPECT_EQ(removals.failedFolders, QStringList{"sub.cck"});
  EXPECT_FALSE(removals.folderUnread);
  // The empty folder empty.cck is removed, while sub.cck stays because it still holds a file.
  EXPECT_EQ(entries(), (QStringList{"Sub.txt", "backup.cck.bak", "notes.txt", "sub.cck"}));
  EXPECT_EQ(bytesOf("sub.cck/inner.cck"), "keep\r\n");
  EXPECT_TRUE(QFileInfo(path("Sub.txt/deeper.cck")).isDir());
  EXPECT_EQ(bytesOf("../outside.cck"), "keep\r\n") << "what a link points to stays";
  EXPECT_TRUE(QFileInfo(outsideFolder).isDir());
  EXPECT_EQ(bytesOf("notes.txt"), "keep\r\n");

  // A link, a file and a pipe whose deletion fails stay and are named.
  ASSERT_TRUE(QFile::link(outside, path("link.cck")));
  put("b.cck", "x\r\n");
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.cck")).constData(), 0600), 0);
  put("gone.cck", "x\r\n");
  FieldStore failing = store();
  // Every removal except gone.cck reports EROFS, so those entries stay and are named.
  failing.setRemoveFile([](const QByteArray& p) { return p.endsWith("/gone.cck") ? FieldStore::removePath(p) : EROFS; });
  const StoreRemovals kept = deleteAllStoredFiles(failing, h, mainWindowFileNames());
  // The failed names come back sorted by name.
  EXPECT_EQ(kept.failedFiles, (QStringList{"b.cck", "link.cck", "pipe.cck"}));
  EXPECT_EQ(kept.failedFolders, QStringList{"sub.cck"});
  EXPECT_FALSE(QFileInfo::exists(path("gone.cck")));
  EXPECT_TRUE(QFileInfo(path("link.cck")).isSymLink());
  EXPECT_EQ(bytesOf("../outside.cck"), "keep\r\n");

  ASSERT_TRUE(QDir(path("sub.cck")).removeRecursively());
  // Once sub.cck is removed by hand, nothing blocks the reset.
  EXPECT_TRUE(deleteAllStoredFiles(store(), h, mainWindowFileNames()).complete());
  EXPECT_TRUE(deleteAllStoredFiles(store(), h, mainWindowFileNames()).complete()) << "nothing left to delete is no error";
  QDir(folder()).removeRecursively();
  EXPECT_TRUE(deleteAllStoredFiles(store(), h, mainWindowFileNames()).complete()) << "no folder is no error";
  EXPECT_FALSE(QFileInfo::exists(folder())) << "the reset creates no folder";
}

// The generator's value k decides the software ID: 1 gives 1000000476837 and 2 gives
// 1000000953674, as checked below.
TEST_F(UnitIdTest, ResetTwiceGivesTwoEmptyEntriesAndTwoNewSoftwareIds) {
  UnitIdHistory h(store());
  FieldModel model;
  // The first start adds one empty entry, so remembering 123 gives {"", "123"}.
  loadMainWindowStore(store(), h, model, [] { return 0u; });
  h.remember("123", RememberForm::Full);
  ASSERT_EQ(h.entries(), (QStringList{"", "123"}));

  QStringList softwareIds;
  for (std::uint32_t k : {1u, 2u}) {
    ASSERT_TRUE(deleteAllStoredFiles(store(), h, mainWindowFileNames()).complete());
    model.setText("Text19(9)", "1");
    const MainWindowStart s = loadMainWindowStore(store(), h, model, [k] { return k; });
    softwareIds << s.softwareId;
    EXPECT_EQ(s.historyAdded, QStringList{""});
    EXPECT_EQ(s.unitId, "");
    // The reset deleted the stored value, so the start-up puts back the default 60000 over the "1"
    // set just before.
    EXPECT_EQ(model.text("Text19(9)"), "60000");
    // 308 files exist after every start, as a first start leaves them.
    EXPECT_EQ(entries().size(), 308);
  }
  // A reset deletes the files but not the in-memory list, so each start adds one more empty entry.
  EXPECT_EQ(h.entries(), (QStringList{"", "123", "", ""}));
  EXPECT_EQ(bytesOf("Combo1Data.cck"), "\r\n") << "the file holds one empty line until an entry is appended";
  EXPECT_EQ(softwareIds, (QStringList{"1000000476837", "1000000953674"}));

  EXPECT_TRUE(h.remember("9", RememberForm::Full));
  // Appending rewrites the file from every in-memory entry, including both empty entries added by
  // the resets.
  EXPECT_EQ(bytesOf("Combo1Data.cck"), "\r\n123\r\n\r\n\r\n9\r\n");
}

// A reset that cannot delete the history reads it again as the start-up
// does, but lists its entries once: not again behind themselves at every
// press. The list is what the file holds, also when it had been emptied.
TEST_F(UnitIdTest, ResetsThatCannotDeleteTheHistoryListItsEntriesOnce) {
  put("Combo1Data.cck", "1\r\n2\r\n3\r\n");
  FieldStore kept = store();
  // Removing the history reports EBUSY, so the file always survives, while every other file is
  // removed as usual.
  kept.setRemoveFile([](const QByteArray& p) { return p.endsWith("/Combo1Data.cck") ? EBUSY : FieldStore::removePath(p); });
  UnitIdHistory h(kept);
  FieldModel model;
  loadMainWindowStore(kept, h, model, [] { return 0u; });
  ASSERT_EQ(h.entries(), (QStringList{"1", "2", "3"}));

  for (int press = 1; press <= 2; ++press) {
    EXPECT_EQ(deleteAllStoredFiles(kept, h, mainWindowFileNames()).failedFiles, QStringList{"Combo1Data.cck"});
    const MainWindowStart s = loadMainWindowStore(kept, h, model, [] { return 0u; });
    // Each start re-reads the file that stayed, yet the list holds 1, 2, 3 once, not repeated
    // after each press.
    EXPECT_EQ(s.historyAdded, (QStringList{"1", "2", "3"})) << press;
    EXPECT_EQ(h.entries(), (QStringList{"1", "2", "3"})) << press;
  }

  // forgetAll empties the list even though the file stays, so the next start-up reads the three
  // entries back.
  h.forgetAll();  // fails to delete the file too
  ASSERT_TRUE(h.entries().isEmpty());
  deleteAllStoredFiles(kept, h, mainWindowFileNames());
  loadMainWindowStore(kept, h, model, [] { return 0u; });
  EXPECT_EQ(h.entries(), (QStringList{"1", "2", "3"}));
}

}  // namespace
}  // namespace rtu
