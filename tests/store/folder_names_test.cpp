// The store's folder as the file system gives it: names that are bytes, not
// always UTF-8, and a folder that can be entered but not listed (no read
// permission, for a user who is not root; injected here, since root can list
// any folder).
#include "store/field_store.h"

#include "protocol/gbk.h"
#include "store/file_names.h"
#include "store/main_window_fields.h"
#include "store/unit_ids.h"
#include "store_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace rtu {
namespace {

using testing::gbk;
using testing::StoreTest;

TEST(FileNames, MessagesShowEachUndecodableByteAsHex) {
  const std::pair<QByteArray, QString> cases[] = {
      {"Text19(3).cck", "Text19(3).cck"},
      {"\xe4\xb8\xad.cck", QString::fromUtf8("中.cck")},
      {"\xff.cck", "\\xFF.cck"},
      {"\xe9.cck", "\\xE9.cck"},
      {"\xd6\xd0.cck", "\\xD6\\xD0.cck"},  // "中" in GBK
      {"\xef\xbf\xbd.cck", QString::fromUtf8("\xef\xbf\xbd.cck")},  // U+FFFD itself, valid UTF-8
      {"a\nb\x7f", "a\\x0Ab\\x7F"},
      {"\xc0\xaf", "\\xC0\\xAF"},                  // an overlong "/"
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},         // a surrogate
      {"\xe4\xb8", "\\xE4\\xB8"},                  // a character cut short
      {"/root/\xd5\xc5\xc8\xfd/RTU SET", "/root/\\xD5\\xC5\\xC8\\xFD/RTU SET"},
  };
  for (const auto& [bytes, shown] : cases) EXPECT_EQ(displayName(bytes), shown) << bytes.toHex().toStdString();
}

class FolderNamesTest : public StoreTest {
 protected:
  static QString controlOf(const QString& fileName) {
    for (const FieldSpec& f : mainWindowFields())
      if (f.fileName == fileName) return f.control;
    return QString();
  }
};

// A root that is not UTF-8 ("张三" in GBK) is the folder used, as it stands:
// no folder of another name is made beside it.
TEST_F(FolderNamesTest, ARootThatIsNotUtf8IsUsedAsItsBytes) {
  QTemporaryDir parent;
  ASSERT_TRUE(parent.isValid());
  const QByteArray root = QFile::encodeName(parent.path()) + "/\xd5\xc5\xc8\xfd";
  qputenv("RTU_SET_ROOT", root);
  ASSERT_EQ(FieldStore::defaultFolder(), root + "/RTU SET");

  const FieldStore s(FieldStore::defaultFolder());
  UnitIdHistory history(s);
  FieldModel model;
  const MainWindowStart start = loadMainWindowStore(s, history, model, [] { return 7u; });
  EXPECT_TRUE(start.folderReady);
  EXPECT_EQ(nativeEntries(QFile::encodeName(parent.path())), QByteArrayList{"\xd5\xc5\xc8\xfd"});
  EXPECT_EQ(nativeEntries(root), QByteArrayList{"RTU SET"});
  EXPECT_EQ(nativeEntries(root + "/RTU SET").size(), 308);
  EXPECT_EQ(s.folder(), QDir(parent.path()).path() + "/\\xD5\\xC5\\xC8\\xFD/RTU SET");

  model.setText("Text19(9)", "7000");
  ASSERT_TRUE(s.savePage(mainWindowFields(), pageId(MainPage::NetworkSettings), model));
  FieldModel again;
  s.loadFields(mainWindowFields(), again);
  EXPECT_EQ(again.text("Text19(9)"), "7000");

  // A relative root is no root: the home folder is, as its bytes.
  qputenv("RTU_SET_ROOT", "relative/\xd5\xc5");
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", root);
  EXPECT_EQ(FieldStore::defaultFolder(), root + "/RTU SET");
  qputenv("HOME", home);
  removeTree(root);
}

// A folder that can be entered but not listed: every file is read by its own
// name, none is overwritten with a default, and what cannot be found under
// its own name is shown as its default without being written.
TEST_F(FolderNamesTest, AnUnlistableFolderIsReadByNameAndNothingIsWrittenOverIt) {
  fill();
  const QString k1 = controlOf("k1.cck");
  ASSERT_FALSE(k1.isEmpty());
  put("k1.cck", gbk("非默认的打开指令") + "\r\n");
  put("Combo1Data.cck", "123\r\n456\r\n");
  put("Combo1.cck", "456\r\n");
  ASSERT_TRUE(QFile::remove(path("Text19(9).cck")));
  // Another spelling of a field's file, as another program may leave it.
  ASSERT_TRUE(QFile::rename(path("Text39.cck"), path("TEXT39.CCK")));
  put("TEXT39.CCK", "5\r\n");
  const auto before = snapshot();
  const QString softwareId = store().readFirstLine("Text19(20).cck").value_or("<none>");

  const FieldStore blind = unlistable();
  UnitIdHistory history(blind);
  FieldModel model;
  const MainWindowStart start = loadMainWindowStore(blind, history, model, [] { return 9u; });

  EXPECT_EQ(snapshot(), before) << "no file written, none made";
  EXPECT_EQ(model.text(k1), QString::fromUtf8("非默认的打开指令"));
  EXPECT_EQ(start.historyAdded, (QStringList{"123", "456"}));
  EXPECT_EQ(start.unitId, "456");
  EXPECT_EQ(start.softwareId, softwareId);
  EXPECT_EQ(model.text("Text19(9)"), "60000") << "the default, shown";
  EXPECT_EQ(model.text("Text39"), "1") << "the other spelling cannot be found";
  const StoreWrites writes = blind.takeWrites();
  EXPECT_TRUE(writes.folderUnlisted);
  EXPECT_EQ(writes.written, 0);
  EXPECT_EQ(writes.failed, 0);
  QStringList unfound = writes.unfound;
  unfound.sort();
  EXPECT_EQ(unfound, (QStringList{"Text19(9).cck", "Text39.cck"}));

  // The start-up's own files, not found under their names either: the
  // history lists nothing and the unit ID is empty; a new software ID is used
  // for this run; nothing is written.
  for (const char* name : {"Combo1Data.cck", "Combo1.cck", "Text19(20).cck"})
    ASSERT_TRUE(QFile::rename(path(name), path(QString::fromLatin1(name).toLower())));
  const auto renamed = snapshot();
  UnitIdHistory other(blind);
  const MainWindowStart second = loadMainWindowStore(blind, other, model, [] { return 9u; });
  EXPECT_EQ(snapshot(), renamed);
  EXPECT_TRUE(second.historyAdded.isEmpty());
  EXPECT_EQ(second.unitId, "");
  EXPECT_EQ(second.softwareId, SoftwareId::fromDraw(9));
  unfound = blind.takeWrites().unfound;
  for (const char* name : {"Combo1Data.cck", "Combo1.cck", "Text19(20).cck"}) EXPECT_TRUE(unfound.contains(name)) << name;

  // A page write still saves: by the names the program spells.
  model.setText("Text19(9)", "8080");
  EXPECT_TRUE(blind.savePage(mainWindowFields(), pageId(MainPage::NetworkSettings), model));
  EXPECT_EQ(bytesOf("Text19(9).cck"), "8080\r\n");
}

// The reset in a folder it cannot list: the files the program names are
// deleted by their own spelling, every other entry stays, and the result
// says that the folder went unread; a file seen to stay is named.
TEST_F(FolderNamesTest, AResetInAnUnlistableFolderDeletesTheProgramsOwnFiles) {
  fill();
  put("notes.cck", "keep\r\n");
  put("Combo1Data.cck", "1\r\n2\r\n");
  FieldStore blind = unlistable();
  QByteArrayList tried;
  blind.setRemoveFile([&tried](const QByteArray& p) {
    tried << p;
    return p.endsWith("/k1.cck") ? EBUSY : FieldStore::removePath(p);
  });
  UnitIdHistory history(blind);
  history.loadHistory();
  ASSERT_EQ(history.entries(), (QStringList{"1", "2"}));

  const StoreRemovals removals = deleteAllStoredFiles(blind, history, mainWindowFileNames() + QStringList{"Form4_Combo1(0).cck"});
  EXPECT_TRUE(removals.folderUnread);
  EXPECT_EQ(removals.failedFiles, QStringList{"k1.cck"});
  EXPECT_TRUE(removals.failedFolders.isEmpty());
  EXPECT_FALSE(removals.complete());
  EXPECT_EQ(nativeEntries(), (QByteArrayList{"k1.cck", "notes.cck"}));
  EXPECT_EQ(tried.size(), 309) << "each name once";
  EXPECT_EQ(history.entries(), (QStringList{"1", "2"})) << "the history went: the start-up appends to the list";
}

// Entries whose names are not UTF-8 are deleted by the very bytes the folder
// gave, and named apart; an entry that was not listed is never deleted.
TEST_F(FolderNamesTest, AResetDeletesAndNamesEachEntryByItsOwnBytes) {
  for (const QByteArray& name : {QByteArray("\xff.cck"), QByteArray("\xe9.cck"), QByteArray("\xd6\xd0.cck"),
                                 QByteArray("\xd6\xd0.CCK"), QByteArray("keep\xff.txt")})
    putNative(name, "x\r\n");
  UnitIdHistory history(store());
  EXPECT_TRUE(deleteAllStoredFiles(store(), history, mainWindowFileNames()).complete());
  EXPECT_EQ(nativeEntries(), QByteArrayList{"keep\xff.txt"});

  // Three names that one decoding would make alike, their deletion failing.
  for (const QByteArray& name : {QByteArray("\xff.cck"), QByteArray("\xfe.cck"), QByteArray("\xef\xbf\xbd.cck")})
    putNative(name, "x\r\n");
  FieldStore failing = store();
  QByteArrayList tried;
  failing.setRemoveFile([&tried](const QByteArray& p) {
    tried << p.mid(p.lastIndexOf('/') + 1);
    return EROFS;
  });
  const StoreRemovals kept = deleteAllStoredFiles(failing, history, mainWindowFileNames());
  EXPECT_EQ(kept.failedFiles, (QStringList{QString::fromUtf8("\xef\xbf\xbd.cck"), "\\xFE.cck", "\\xFF.cck"}));
  std::sort(tried.begin(), tried.end());
  EXPECT_EQ(tried, (QByteArrayList{"\xef\xbf\xbd.cck", "\xfe.cck", "\xff.cck"}));
  EXPECT_EQ(nativeEntries().size(), 4);

  // Deleting one of them leaves the two others.
  FieldStore one = store();
  one.setRemoveFile([](const QByteArray& p) { return p.endsWith("\xfe.cck") ? FieldStore::removePath(p) : EROFS; });
  EXPECT_EQ(deleteAllStoredFiles(one, history, mainWindowFileNames()).failedFiles,
            (QStringList{QString::fromUtf8("\xef\xbf\xbd.cck"), "\\xFF.cck"}));
  EXPECT_EQ(nativeEntries(), (QByteArrayList{"keep\xff.txt", "\xef\xbf\xbd.cck", "\xff.cck"}));
}

}  // namespace
}  // namespace rtu
