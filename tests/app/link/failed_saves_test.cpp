// Saves that fail are told: after a page write's own message, one warning
// about the fields its page could not save; at start-up, one warning when the
// store's folder cannot be made or files cannot be written; after the reset,
// one warning about the files it could not delete. The program as main()
// puts it together, against the fake server.
#include "app/shell/store_warnings.h"
#include "pages/relay_commands/relay_operations.h"
#include "pages/alarm/alarm_pages.h"
#include "protocol/frame.h"
#include "protocol/gbk.h"
#include "protocol/transaction/command_transaction.h"
#include "store/main_window_fields.h"
#include "support/program_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace rtu {
namespace {

using test::CapturedMessage;
using test::FakeServer;

// While it lives no file of this process can grow beyond `room` bytes: a
// write past them fails as on a full disk (EFBIG in place of ENOSPC),
// whoever runs the test.
class FullDisk {
 public:
  explicit FullDisk(rlim_t room = 0) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit none = old_;
    none.rlim_cur = room;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  bool ok() const { return ok_; }

 private:
  void (*oldHandler_)(int);
  rlimit old_{};
  bool ok_ = false;
};

QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool makeFile(const QString& path, const QByteArray& bytes = {}) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class FailedSavesTest : public test::ProgramFixture {
 protected:
  QString folder() const { return ctx->store.folder(); }
  QString path(const QString& name) const { return QDir(folder()).filePath(name); }

  // A write of the output page: its 27 fields saved last, as every page
  // write saves (a stand-in frame; the fake server answers as scripted).
  void writeOutputPage() {
    FieldModel& main = ctx->main;
    const FieldStore& store = ctx->store;
    runner->run(pageWriteOperation([](const QString& unitId) { return buildTextCommand(unitId, QStringLiteral("写")); },
                                   [&store, &main] {
                                     store.savePage(mainWindowFields(), pageId(MainPage::RelayOutputs), main);
                                   }));
  }

  static CapturedMessage warning(const QString& text) { return {QString::fromUtf8(kStoreWarningTitle), text}; }
};

TEST_F(FailedSavesTest, LinksPipesAndFoldersInPlaceOfFieldFilesAfterTheOperationsOwnMessage) {
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  const QString device = outside.filePath("device");
  ASSERT_TRUE(makeFile(device, "not ours"));
  for (const char* name : {"Text39.cck", "Text40.cck", "Text41.cck"}) ASSERT_TRUE(QFile::remove(path(name)));
  ASSERT_TRUE(QFile::link(device, path("Text39.cck")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("Text40.cck")).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(path("Text41.cck")));
  for (const char* box : {"Text39", "Text40", "Text41"}) ctx->main.setText(box, "7");
  markDisconnected();

  writeOutputPage();

  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, QString::fromUtf8(kNotConnectedText)) << "the operation's own message first";
  EXPECT_EQ(messages[1], warning(failedSavesText(folder(), {26, 1, {"Text41.cck"}, false, {}})));
  EXPECT_TRUE(messages[1].text.contains("1 项") && messages[1].text.contains(QDir::toNativeSeparators(folder())) &&
              messages[1].text.contains("Text41.cck"))
      << messages[1].text.toStdString();
  EXPECT_EQ(contentOf(device), "not ours") << "what the link pointed to is untouched";
  for (const char* name : {"Text39.cck", "Text40.cck"}) {
    const QFileInfo info(path(name));
    EXPECT_TRUE(info.isFile() && !info.isSymLink()) << name;
    EXPECT_EQ(stored(name), "7") << name;
  }
  EXPECT_TRUE(QFileInfo(path("Text41.cck")).isDir());

  // A write whose every file is saved shows nothing more.
  ASSERT_TRUE(QDir(path("Text41.cck")).removeRecursively());
  messages.clear();
  writeOutputPage();
  EXPECT_EQ(messages.size(), 1u) << "the not-connected message alone";
}

TEST_F(FailedSavesTest, AFullDiskLosesNoOldFileAndIsToldOnceNamingTheFirstFiles) {
  const FieldTable page = mainPageFields(MainPage::RelayOutputs);
  std::map<QString, QByteArray> before;
  for (const FieldSpec& f : page) {
    before[f.fileName] = contentOf(path(f.fileName));
    ctx->main.setText(f.control, f.kind == FieldKind::Option ? "False" : "0");
  }
  setUnitId("13912345678");
  server.answerNext(FakeServer::accepted());
  {
    FullDisk full;
    ASSERT_TRUE(full.ok());
    writeOutputPage();
  }

  QStringList failed;
  for (const FieldSpec& f : page) failed << f.fileName;
  ASSERT_EQ(messages.size(), 1u) << "an accepted write says nothing of its own";
  EXPECT_EQ(messages[0], warning(failedSavesText(folder(), {0, 27, failed, false, {}})));
  EXPECT_TRUE(messages[0].text.contains("27 项") && messages[0].text.contains("Text39.cck、Text40.cck") &&
              messages[0].text.contains(" 等") && !messages[0].text.contains(failed[kNamedFailedFiles]))
      << messages[0].text.toStdString();
  for (const FieldSpec& f : page) EXPECT_EQ(contentOf(path(f.fileName)), before[f.fileName]) << f.fileName.toStdString();
  for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
    EXPECT_FALSE(FieldStore::isTemporaryName(name)) << name.toStdString();
}

// "恢复出厂设置参数" on a store that keeps some files (their deletion fails as
// on a read-only disk): the pages show what the files hold, as the next start
// will, and one warning after the load names the files; the others go and
// their fields show their defaults. A reset that deletes every file says
// nothing.
TEST_F(FailedSavesTest, AResetThatCannotDeleteEveryFileShowsWhatStaysAndIsToldOnce) {
  const FieldTable page = mainPageFields(MainPage::RelayOutputs);
  QStringList kept{"Text19(20).cck"};
  // Stored values that the page does not show, not its defaults; each line
  // is also the value the model holds for it.
  std::map<QString, QString> storedValues;
  for (const FieldSpec& f : page) {
    kept << f.fileName;
    QString& line = storedValues[f.control];
    if (f.kind == FieldKind::Text) line = "7";
    if (f.kind == FieldKind::Check) line = "0";
    if (f.kind == FieldKind::Option) line = f.defaultValue == "True" ? "False" : "True";
    ASSERT_TRUE(ctx->store.writeLine(f.fileName, line));
  }
  ASSERT_TRUE(ctx->store.writeLine("Text19(9).cck", "1"));
  ctx->main.setText("Text19(9)", "2");
  const QString softwareId = ctx->store.readFirstLine("Text19(20).cck").value_or("<none>");
  ASSERT_NE(ctx->main.text("Text19(20)"), softwareId);
  ctx->store.setRemoveFile([kept](const QByteArray& path) {
    return !kept.contains(QFileInfo(QFile::decodeName(path)).fileName()) && QFile::remove(QFile::decodeName(path));
  });

  mainButton("Command32")->click();

  kept.sort();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], warning(failedRemovalsText(folder(), {kept, false, {}})));
  EXPECT_TRUE(messages[0].text.contains("28 个") && messages[0].text.contains(QDir::toNativeSeparators(folder())) &&
              messages[0].text.contains(kept[0]) && messages[0].text.contains(" 等"))
      << messages[0].text.toStdString();
  for (const auto& [control, value] : storedValues) EXPECT_EQ(ctx->main.text(control), value) << control.toStdString();
  EXPECT_EQ(form1->findChild<QLineEdit*>("Text39")->text(), "7");
  EXPECT_EQ(ctx->main.text("Text19(20)"), softwareId) << "the kept ID, not a new one";
  EXPECT_EQ(ctx->main.text("Text19(9)"), "60000") << "a file that went gives its default";
  EXPECT_EQ(stored("Text19(9).cck"), "60000");

  ctx->store.setRemoveFile([](const QByteArray& path) { return QFile::remove(QFile::decodeName(path)); });
  messages.clear();
  mainButton("Command32")->click();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ctx->main.text("Text39"), "1");
  EXPECT_NE(ctx->main.text("Text19(20)"), softwareId);
}

// "恢复出厂设置参数" over a link and folders of stored files' names: the
// link itself goes (what it points to stays) and so does an empty folder,
// so their fields show their defaults, written anew; a folder that holds
// anything is not entered: it stays, and the one warning names it.
TEST_F(FailedSavesTest, AResetDeletesLinksAndEmptyFoldersAndNamesTheFoldersThatStay) {
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  const QString target = outside.filePath("texts");
  ASSERT_TRUE(makeFile(target, "outside\r\n"));
  for (const char* name : {"k1.cck", "g1.cck", "g2.cck"}) ASSERT_TRUE(QFile::remove(path(name)));
  ASSERT_TRUE(QFile::link(target, path("k1.cck")));
  ASSERT_TRUE(QDir().mkpath(path("g1.cck")));
  ASSERT_TRUE(QDir().mkpath(path("g2.cck")));
  ASSERT_TRUE(makeFile(path("g2.cck/inner"), "inner"));
  for (const char* box : {"Text5(0)", "Text6(0)", "Text8(0)"}) ctx->main.setText(box, "old");

  mainButton("Command32")->click();

  StoreRemovals stays;
  stays.failedFolders = QStringList{"g2.cck"};
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], warning(failedRemovalsText(folder(), stays)));
  EXPECT_TRUE(messages[0].text.contains("1 个") && messages[0].text.contains("g2.cck") &&
              messages[0].text.contains(QDir::toNativeSeparators(folder())))
      << messages[0].text.toStdString();
  EXPECT_EQ(contentOf(target), "outside\r\n");
  for (const char* name : {"k1.cck", "g1.cck"}) {
    const QFileInfo info(path(name));
    EXPECT_TRUE(info.isFile() && !info.isSymLink()) << name;
  }
  EXPECT_EQ(stored("k1.cck"), QString::fromUtf8("打开第1路"));
  EXPECT_EQ(stored("g1.cck"), QString::fromUtf8("关闭第1路"));
  EXPECT_EQ(form1->findChild<QLineEdit*>("Text5(0)")->text(), QString::fromUtf8("打开第1路"));
  EXPECT_EQ(ctx->main.text("Text6(0)"), QString::fromUtf8("关闭第1路"));
  EXPECT_EQ(ctx->main.text("Text8(0)"), QString::fromUtf8("关闭第2路")) << "no file gives the default";
  EXPECT_EQ(contentOf(path("g2.cck/inner")), "inner");
}

// A group window first loaded on a full store, by its opener or hidden by
// a reply, tells once that its defaults were not written, as the start-up
// does; one already loaded says nothing more; loaded again with room, it
// writes them and says nothing.
TEST_F(FailedSavesTest, AGroupWindowFirstLoadedOnAFullStoreIsToldOnce) {
  // Form5's 24 field files, in the order it loads and saves them.
  const FieldModel blank;
  const FieldTable fields = relay::relayPageWrite(3, blank).savedFields;
  ASSERT_FALSE(fields.empty());
  StoreWrites notWritten;
  for (const auto& f : fields) {
    ++notWritten.failed;
    notWritten.failedFiles << f.fileName;
  }
  const QString caption = ctx->groups.design(GroupFamily::RelayCommands).caption(3);
  {
    FullDisk full;
    ASSERT_TRUE(full.ok());
    ctx->groups.open(GroupFamily::RelayCommands, 3);
    ctx->groups.open(GroupFamily::RelayCommands, 3);
  }
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], warning(windowDefaultsNotWrittenText(folder(), caption, notWritten)));
  EXPECT_TRUE(messages[0].text.contains(caption) && messages[0].text.contains("24 个") &&
              messages[0].text.contains(fields[0].fileName))
      << messages[0].text.toStdString();
  for (const auto& f : fields) EXPECT_FALSE(QFileInfo::exists(path(f.fileName))) << f.fileName.toStdString();

  // Loaded hidden, as a reply loads it.
  messages.clear();
  {
    FullDisk full;
    ASSERT_TRUE(full.ok());
    ASSERT_NE(ctx->groups.model(GroupFamily::RelayOutputs, 4), nullptr);
  }
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.contains(ctx->groups.design(GroupFamily::RelayOutputs).caption(4)))
      << messages[0].text.toStdString();

  messages.clear();
  ctx->groups.close(GroupFamily::RelayCommands, 3);
  ctx->groups.open(GroupFamily::RelayCommands, 3);
  QCoreApplication::processEvents();
  EXPECT_TRUE(messages.empty());
  for (const auto& f : fields) EXPECT_TRUE(QFileInfo(path(f.fileName)).isFile()) << f.fileName.toStdString();
}

// A folder that can be entered but not listed (no read permission, for a
// user who is not root; injected, since root lists any folder).
std::optional<QByteArrayList> unlisted(const QByteArray&) { return std::nullopt; }

// A group window first loaded from a folder that cannot be listed reads what
// it finds by name, writes no default, and tells once what it did not find.
TEST_F(FailedSavesTest, AGroupWindowLoadedFromAnUnlistableFolderWritesNothingAndSaysSoOnce) {
  const FieldModel blank;
  const FieldTable fields = relay::relayPageWrite(3, blank).savedFields;
  ASSERT_FALSE(fields.empty());
  ASSERT_TRUE(makeFile(path(fields[0].fileName), "stored\r\n"));
  StoreWrites seen;
  seen.folderUnlisted = true;
  for (std::size_t i = 1; i < fields.size(); ++i) seen.unfound << fields[i].fileName;
  const QString caption = ctx->groups.design(GroupFamily::RelayCommands).caption(3);
  ctx->store.setListFolder(unlisted);
  ctx->groups.open(GroupFamily::RelayCommands, 3);
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], warning(windowFolderUnlistedText(folder(), caption, seen)));
  EXPECT_TRUE(messages[0].text.contains(caption) && messages[0].text.contains("23 个") &&
              messages[0].text.contains(fields[1].fileName))
      << messages[0].text.toStdString();
  FieldModel* form5 = ctx->groups.loadedModel(GroupFamily::RelayCommands, 3);
  ASSERT_NE(form5, nullptr);
  EXPECT_EQ(form5->text(fields[0].control), "stored");
  for (std::size_t i = 1; i < fields.size(); ++i)
    EXPECT_FALSE(QFileInfo::exists(path(fields[i].fileName))) << fields[i].fileName.toStdString();
}

// "恢复出厂设置参数" in a folder it cannot list: it deletes the program's own
// files by their names and leaves the rest; its one warning says the folder
// could not be read, and the start-up that follows what it did not find.
TEST_F(FailedSavesTest, AResetInAnUnlistableFolderDeletesTheProgramsFilesAndSaysSo) {
  ASSERT_TRUE(makeFile(path("notes.cck"), "keep\r\n"));
  ASSERT_TRUE(ctx->groups.model(GroupFamily::AlarmContents, 2));
  const QString groupFile = alarm::alarmWindowSpec(2).saveFields[0].fileName;
  ASSERT_TRUE(QFileInfo(path(groupFile)).isFile());
  ctx->main.setText("Text19(9)", "1");
  ctx->store.setListFolder(unlisted);

  mainButton("Command32")->click();

  ASSERT_EQ(messages.size(), 1u);
  StoreRemovals unread;
  unread.folderUnread = true;
  EXPECT_TRUE(messages[0].text.startsWith(failedRemovalsText(folder(), unread) + "\n\n")) << messages[0].text.toStdString();
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("启动时本机保存设置的文件夹不能读取"))) << messages[0].text.toStdString();
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"notes.cck"});
  EXPECT_EQ(ctx->main.text("Text19(9)"), "60000");
}

// Another start of the program on a root of the test's choosing.
class StartUpWarningTest : public FailedSavesTest {
 protected:
  // `room`: the bytes a file can take during the start (none: no limit).
  // `list`: how the store lists its folder (none: as the system does);
  // `shows`: called with the start's main-window values.
  std::vector<CapturedMessage> startOn(const QString& root, std::optional<rlim_t> room = std::nullopt,
                                       FieldStore::ListFolder list = {},
                                       const std::function<void(const FieldModel&)>& shows = {}) {
    std::vector<CapturedMessage> shown;
    qputenv("RTU_SET_ROOT", QFile::encodeName(root));
    AppContext other(FieldStore::defaultFolder());
    if (list) other.store.setListFolder(std::move(list));
    other.quit = [] {};
    InstalledLink installedLink(other, LinkTimings{600000, 600000});
    installedLink.transactions().setReporter(
        [&shown](const QString& title, const QString& text) { shown.push_back({title, text}); });
    {
      std::optional<FullDisk> full;
      if (room) full.emplace(*room);
      MainWindow window(other);
      if (shows) shows(other.main);
    }
    qputenv("RTU_SET_ROOT", QFile::encodeName(this->root.path()));
    return shown;
  }
};

// What a start-up on `folder` wrote, by the files there afterwards: the
// unit-ID files, the software ID, then the fields in their load order.
StoreWrites startUpWrites(const QString& folder) {
  StoreWrites writes;
  QStringList order{"Combo1Data.cck", "Combo1.cck", "Text19(20).cck"};
  for (const FieldSpec& f : mainWindowFields()) order << f.fileName;
  for (const QString& name : order) {
    if (QFileInfo(QDir(folder).filePath(name)).isFile()) {
      ++writes.written;
    } else {
      ++writes.failed;
      writes.failedFiles << name;
    }
  }
  return writes;
}

TEST_F(StartUpWarningTest, AFolderThatCannotBeMadeOrFilesNotWrittenAreToldOnce) {
  QTemporaryDir roots;
  ASSERT_TRUE(roots.isValid());
  const QString blocker = roots.filePath("blocker");
  ASSERT_TRUE(makeFile(blocker));
  const QString unmade = QDir(blocker).filePath("RTU SET");
  EXPECT_EQ(startOn(blocker), std::vector<CapturedMessage>{warning(folderNotMadeText(unmade))});

  // No file at all.
  const QString full = roots.filePath("full");
  const QString fullFolder = QDir(full).filePath("RTU SET");
  const std::vector<CapturedMessage> none = startOn(full, 0);
  EXPECT_EQ(QDir(fullFolder).entryList(QDir::Files | QDir::Hidden), QStringList());
  const StoreWrites noneWritten = startUpWrites(fullFolder);
  EXPECT_EQ(noneWritten.failed, 308);
  EXPECT_EQ(none, std::vector<CapturedMessage>{warning(defaultsNotWrittenText(fullFolder, noneWritten))});

  // Room for a file of one empty line: the files whose default is empty are
  // written, the others are not.
  const QString small = roots.filePath("small");
  const QString smallFolder = QDir(small).filePath("RTU SET");
  const std::vector<CapturedMessage> some = startOn(small, 2);
  const StoreWrites someWritten = startUpWrites(smallFolder);
  EXPECT_GT(someWritten.written, 0);
  EXPECT_GT(someWritten.failed, 0);
  EXPECT_EQ(some, std::vector<CapturedMessage>{warning(defaultsNotWrittenText(smallFolder, someWritten))});
  ASSERT_EQ(some.size(), 1u);
  EXPECT_TRUE(some[0].text.contains(QStringLiteral("%1 个").arg(someWritten.failed)) &&
              some[0].text.contains(QDir::toNativeSeparators(smallFolder)) && some[0].text.contains("Text19(20).cck"))
      << some[0].text.toStdString();

  // The same folders, with room: the missing files are written, nothing to tell.
  EXPECT_TRUE(startOn(full).empty());
  EXPECT_TRUE(startOn(small).empty());
}

// A start on a folder that cannot be listed reads every file by its name,
// overwrites none with its default, and says so once.
TEST_F(StartUpWarningTest, AnUnlistableFolderLosesNoFieldAndIsToldOnce) {
  QTemporaryDir roots;
  ASSERT_TRUE(roots.isValid());
  ASSERT_TRUE(startOn(roots.path()).empty());
  const QString stored = QDir(roots.path()).filePath("RTU SET");
  const QByteArray k1 = QByteArray::fromStdString(toGb18030(QStringLiteral("非默认的打开指令"))) + "\r\n";
  ASSERT_TRUE(makeFile(QDir(stored).filePath("k1.cck"), k1));
  ASSERT_TRUE(QFile::remove(QDir(stored).filePath("Text19(9).cck")));

  QString shownK1;
  const std::vector<CapturedMessage> shown =
      startOn(roots.path(), std::nullopt, unlisted, [&shownK1](const FieldModel& m) { shownK1 = m.text("Text5(0)"); });
  StoreWrites seen;
  seen.folderUnlisted = true;
  seen.unfound << "Text19(9).cck";
  EXPECT_EQ(shown, std::vector<CapturedMessage>{warning(folderUnlistedText(stored, seen))});
  EXPECT_EQ(shownK1, QStringLiteral("非默认的打开指令"));
  EXPECT_EQ(contentOf(QDir(stored).filePath("k1.cck")), k1);
  EXPECT_FALSE(QFileInfo::exists(QDir(stored).filePath("Text19(9).cck")));
  EXPECT_EQ(QDir(stored).entryList(QDir::Files).size(), 307);
}

}  // namespace
}  // namespace rtu
