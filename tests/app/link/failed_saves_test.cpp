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
#include "store/software_id.h"
#include "support/no_file_entries.h"
#include "support/program_fixture.h"
#include "support/refusing_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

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

  // Form5's 24 field files, in the order it loads and saves them, and its caption.
  static FieldTable form5Fields() { return relay::relayPageWrite(3, FieldModel()).savedFields; }
  QString form5Caption() const { return ctx->groups.design(GroupFamily::RelayCommands).caption(3); }

  static CapturedMessage warning(const QString& text) { return {QString::fromUtf8(kStoreWarningTitle), text}; }
  static CapturedMessage readWarning(const QString& text) { return {QString::fromUtf8(kStoreReadTitle), text}; }
  static CapturedMessage resetWarning(const QString& text) { return {QString::fromUtf8(kResetTitle), text}; }

  // `written` files written, then the `failed` ones not.
  static StoreWrites writesFailing(int written, const QStringList& failed) {
    StoreWrites writes;
    writes.written = written;
    writes.failed = static_cast<int>(failed.size());
    writes.failedFiles = failed;
    return writes;
  }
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
  StoreWrites folderKeptOne = writesFailing(26, {"Text41.cck"});
  folderKeptOne.notFiles = folderKeptOne.failedFiles;
  EXPECT_EQ(messages[1], warning(failedSavesText(folder(), folderKeptOne)));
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
  // The unit-ID bookkeeping's files too, as it ran first.
  EXPECT_EQ(messages[0], warning(unitIdsNotSavedText(folder(), writesFailing(0, {"Combo1.cck", "Combo1Data.cck"})) +
                                 "\n\n" + failedSavesText(folder(), writesFailing(0, failed))));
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
    return kept.contains(QFileInfo(QFile::decodeName(path)).fileName()) ? EBUSY : FieldStore::removePath(path);
  });

  mainButton("Command32")->click();

  kept.sort();
  StoreRemovals stays;
  stays.failedFiles = kept;
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], resetWarning(failedRemovalsText(folder(), stays)));
  EXPECT_TRUE(messages[0].text.contains("28 个") && messages[0].text.contains(QDir::toNativeSeparators(folder())) &&
              messages[0].text.contains(kept[0]) && messages[0].text.contains(" 等"))
      << messages[0].text.toStdString();
  for (const auto& [control, value] : storedValues) EXPECT_EQ(ctx->main.text(control), value) << control.toStdString();
  EXPECT_EQ(form1->findChild<QLineEdit*>("Text39")->text(), "7");
  EXPECT_EQ(ctx->main.text("Text19(20)"), softwareId) << "the kept ID, not a new one";
  EXPECT_EQ(ctx->main.text("Text19(9)"), "60000") << "a file that went gives its default";
  EXPECT_EQ(stored("Text19(9).cck"), "60000");

  ctx->store.setRemoveFile(FieldStore::removePath);
  messages.clear();
  mainButton("Command32")->click();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ctx->main.text("Text39"), "1");
  EXPECT_NE(ctx->main.text("Text19(20)"), softwareId);
}

// "恢复出厂设置参数" where files stay that no field reads (another program's,
// a name in other letter case beside a field's own file, a name that is no
// UTF-8): they are named as staying, and what a window shows is told of the
// field files alone.
TEST_F(FailedSavesTest, AResetSpeaksOfTheWindowForTheFilesAFieldReadsAlone) {
  const QString window = QString::fromUtf8("窗口显示的仍是它原来的值，下次启动软件时也是如此。");
  struct Case {
    const char* what;
    QByteArrayList made;     // files made in the folder, of another program
    QByteArrayList staying;  // their deletion fails, as for immutable files
    QStringList unreadable;  // nor can they be read
    QString sentence;
  };
  const Case cases[] = {
      {"another program's file alone", {"zz.cck"}, {"zz.cck"}, {},
       QString::fromUtf8("恢复出厂设置时有 1 个文件未能从本机删除（zz.cck），本软件不读取它。")},
      {"an unreadable one of another program", {"zz.cck"}, {"zz.cck"}, {"zz.cck"},
       QString::fromUtf8("恢复出厂设置时有 1 个文件未能从本机删除（zz.cck），本软件不读取它。")},
      {"two of another program", {"yy.cck", "zz.cck"}, {"yy.cck", "zz.cck"}, {},
       QString::fromUtf8("恢复出厂设置时有 2 个文件未能从本机删除（yy.cck、zz.cck），本软件不读取它们。")},
      {"a name that is no UTF-8", {"\xFFzz.cck"}, {"\xFFzz.cck"}, {},
       QString::fromUtf8("恢复出厂设置时有 1 个文件未能从本机删除（\\xFFzz.cck），本软件不读取它。")},
      {"beside a field's file", {"zz.cck"}, {"k3.cck", "zz.cck"}, {},
       QString::fromUtf8("恢复出厂设置时有 2 个文件未能从本机删除。其中 1 个是本软件的设置文件（k3.cck），") + window +
           QString::fromUtf8("另外 1 个（zz.cck）本软件不读取。")},
      {"unreadable, beside a field's file that reads", {"zz.cck"}, {"k3.cck", "zz.cck"}, {"zz.cck"},
       QString::fromUtf8("恢复出厂设置时有 2 个文件未能从本机删除。其中 1 个是本软件的设置文件（k3.cck），") + window +
           QString::fromUtf8("另外 1 个（zz.cck）本软件不读取。")},
      {"a field's file in other letter case, beside the field's own", {"K3.CCK"}, {"K3.CCK", "k3.cck"}, {},
       QString::fromUtf8("恢复出厂设置时有 2 个文件未能从本机删除。其中 1 个是本软件的设置文件（k3.cck），") + window +
           QString::fromUtf8("另外 1 个（K3.CCK）本软件不读取。")},
      {"a field's file in other letter case alone, which the field reads", {"K3.CCK"}, {"K3.CCK"}, {},
       QString::fromUtf8("恢复出厂设置时有 1 个文件未能从本机删除（K3.CCK）。") + window},
  };
  const QByteArray folderBytes = ctx->store.nativeFolder() + '/';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(ctx->store.writeLine("k3.cck", QString::fromUtf8("旧的三路")));
    for (const QByteArray& name : c.made) {
      const int fd = ::open((folderBytes + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ASSERT_GE(fd, 0);
      EXPECT_EQ(::write(fd, "foreign\r\n", 9), 9);
      ::close(fd);
    }
    if (c.made.contains("K3.CCK") && !c.staying.contains("k3.cck")) {
      ASSERT_TRUE(QFile::remove(path("k3.cck")));
    }
    ctx->store.setRemoveFile([folderBytes, staying = c.staying](const QByteArray& p) {
      return staying.contains(p.mid(folderBytes.size())) ? EPERM : FieldStore::removePath(p);
    });
    test::refuseReading(ctx->store, c.unreadable);
    messages.clear();

    mainButton("Command32")->click();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], resetWarning(c.sentence + "\n" + QString::fromUtf8("文件夹：") +
                                        QDir::toNativeSeparators(folder())));
    const bool fieldFileStays = c.staying.contains("k3.cck") || c.staying.contains("K3.CCK");
    EXPECT_EQ(ctx->main.text("Text9(0)"),
              fieldFileStays ? (c.staying.contains("k3.cck") ? QString::fromUtf8("旧的三路") : QString("foreign"))
                             : QString::fromUtf8("打开第3路"));

    ctx->store.setRemoveFile(FieldStore::removePath);
    ctx->store.setReadFile(FieldStore::readPath);
    for (const QByteArray& name : c.staying) ::unlink((folderBytes + name).constData());
  }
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
  StoreWrites reloaded;
  reloaded.notFiles = QStringList{"g2.cck"};
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], resetWarning(failedRemovalsText(folder(), stays) + "\n\n" +
                                      notFilesText(folder(), LoadSource::reset(), reloaded)))
      << "the reload, too, tells the folder it could not read";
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

// The software's ID, whose file the reset leaves and the reload cannot
// read (a folder of its name), is a new ID for the run: the box says so in
// the reload's sentence alone, and no sentence that names its file speaks of
// a default, beside a field's folder that stays or alone.
TEST_F(FailedSavesTest, AResetThatLeavesTheSoftwareIdsNameTakenTellsItsNewIdAndNoDefault) {
  const QString id = SoftwareId::kFileName;
  for (const QStringList& folders : {QStringList{id}, QStringList{id, "g2.cck"}}) {
    SCOPED_TRACE(folders.join(' ').toStdString());
    for (const QString& name : folders) {
      QFile::remove(path(name));
      ASSERT_TRUE(QDir().mkpath(path(name)));
      ASSERT_TRUE(makeFile(path(name + "/inner"), "inner"));
    }
    messages.clear();

    mainButton("Command32")->click();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QString::fromUtf8(kResetTitle));
    const QString& text = messages[0].text;
    EXPECT_TRUE(text.contains(QString::fromUtf8("设置软件的网络身份ID号没有读出（文件名“%1”被文件夹等不是文件的项目占用）："
                                                "本次运行暂用一个新的ID号")
                                  .arg(id)))
        << text.toStdString();
    for (const QString& paragraph : text.split("\n\n")) {
      if (paragraph.contains(id)) {
        EXPECT_FALSE(paragraph.contains("默认值")) << paragraph.toStdString();
      }
    }
    if (folders.contains("g2.cck")) {
      StoreRemovals stays;
      stays.failedFolders = QStringList{"g2.cck"};
      EXPECT_TRUE(text.contains(failedRemovalsText(folder(), stays))) << text.toStdString();
    }
    EXPECT_TRUE(QRegularExpression("^\\d{13}$").match(ctx->main.text("Text19(20)")).hasMatch());
    for (const QString& name : folders) EXPECT_EQ(contentOf(path(name + "/inner")), "inner");
  }
}

// A group window first loaded on a full store, by its opener or hidden by
// a reply, tells once that its defaults were not written, as the start-up
// does; one already loaded says nothing more; loaded again with room, it
// writes them and says nothing.
TEST_F(FailedSavesTest, AGroupWindowFirstLoadedOnAFullStoreIsToldOnce) {
  const FieldTable fields = form5Fields();
  ASSERT_FALSE(fields.empty());
  StoreWrites notWritten;
  for (const auto& f : fields) {
    ++notWritten.failed;
    notWritten.failedFiles << f.fileName;
  }
  const QString caption = form5Caption();
  {
    FullDisk full;
    ASSERT_TRUE(full.ok());
    ctx->groups.open(GroupFamily::RelayCommands, 3);
    ctx->groups.open(GroupFamily::RelayCommands, 3);
  }
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], warning(defaultsNotWrittenText(folder(), LoadSource::window(caption), notWritten)));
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
  const FieldTable fields = form5Fields();
  ASSERT_FALSE(fields.empty());
  ASSERT_TRUE(makeFile(path(fields[0].fileName), "stored\r\n"));
  StoreWrites seen;
  seen.folderUnlisted = true;
  for (std::size_t i = 1; i < fields.size(); ++i) seen.unfound << fields[i].fileName;
  const QString caption = form5Caption();
  ctx->store.setListFolder(unlisted);
  ctx->groups.open(GroupFamily::RelayCommands, 3);
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], readWarning(folderUnlistedText(folder(), LoadSource::window(caption), seen)));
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
  EXPECT_EQ(messages[0].title, QString::fromUtf8(kResetTitle));
  EXPECT_TRUE(messages[0].text.contains(QStringLiteral("恢复出厂设置后重新读取时本机保存设置的文件夹不能读取")) &&
              !messages[0].text.contains(QStringLiteral("启动时")))
      << messages[0].text.toStdString();
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"notes.cck"});
  EXPECT_EQ(ctx->main.text("Text19(9)"), "60000");
}

// Another start of the program on a root of the test's choosing.
class StartUpWarningTest : public FailedSavesTest {
 protected:
  // `room`: the bytes a file can take during the start (none: no limit).
  // `prepare`: what the store's calls meet (none: the system as it is);
  // `shows`: called with the started program (its messages so far shown).
  std::vector<CapturedMessage> startOn(const QString& root, std::optional<rlim_t> room = std::nullopt,
                                       const std::function<void(FieldStore&)>& prepare = {},
                                       const std::function<void(AppContext&)>& shows = {}) {
    std::vector<CapturedMessage> shown;
    qputenv("RTU_SET_ROOT", QFile::encodeName(root));
    AppContext other(FieldStore::defaultFolder());
    if (prepare) prepare(other.store);
    other.quit = [] {};
    InstalledLink installedLink(other, LinkTimings{600000, 600000});
    installedLink.transactions().setReporter(
        [&shown](const QString& title, const QString& text) { shown.push_back({title, text}); });
    {
      std::optional<FullDisk> full;
      if (room) full.emplace(*room);
      MainWindow window(other);
      if (shows) shows(other);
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
  EXPECT_EQ(none, std::vector<CapturedMessage>{warning(defaultsNotWrittenText(fullFolder, LoadSource::startUp(), noneWritten))});

  // Room for a file of one empty line: the files whose default is empty are
  // written, the others are not.
  const QString small = roots.filePath("small");
  const QString smallFolder = QDir(small).filePath("RTU SET");
  const std::vector<CapturedMessage> some = startOn(small, 2);
  const StoreWrites someWritten = startUpWrites(smallFolder);
  EXPECT_GT(someWritten.written, 0);
  EXPECT_GT(someWritten.failed, 0);
  EXPECT_EQ(some, std::vector<CapturedMessage>{warning(defaultsNotWrittenText(smallFolder, LoadSource::startUp(), someWritten))});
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
      startOn(roots.path(), std::nullopt, [](FieldStore& s) { s.setListFolder(unlisted); },
              [&shownK1](AppContext& c) { shownK1 = c.main.text("Text5(0)"); });
  StoreWrites seen;
  seen.folderUnlisted = true;
  seen.unfound << "Text19(9).cck";
  EXPECT_EQ(shown, std::vector<CapturedMessage>{readWarning(folderUnlistedText(stored, LoadSource::startUp(), seen))});
  EXPECT_EQ(shownK1, QStringLiteral("非默认的打开指令"));
  EXPECT_EQ(contentOf(QDir(stored).filePath("k1.cck")), k1);
  EXPECT_FALSE(QFileInfo::exists(QDir(stored).filePath("Text19(9).cck")));
  EXPECT_EQ(QDir(stored).entryList(QDir::Files).size(), 307);

  // Every file found: nothing failed, and the title does not say so.
  ASSERT_TRUE(makeFile(QDir(stored).filePath("Text19(9).cck"), "60000\r\n"));
  StoreWrites found;
  found.folderUnlisted = true;
  const CapturedMessage notice{QString::fromUtf8(kStoreNoticeTitle),
                               folderUnlistedText(stored, LoadSource::startUp(), found)};
  EXPECT_EQ(startOn(roots.path(), std::nullopt, [](FieldStore& s) { s.setListFolder(unlisted); }),
            std::vector<CapturedMessage>{notice});
}


// Every file of a folder with its bytes.
std::map<QString, QByteArray> filesOf(const QString& folder) {
  std::map<QString, QByteArray> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    files[name] = contentOf(QDir(folder).filePath(name));
  return files;
}

// Files the system will not read (mode 000 for a user who is not root): the
// start-up shows their defaults, writes nothing over them, says so once, and
// logs in under an ID of this run alone, which "连接网络" does not write
// either; an ID the user types there is written.
TEST_F(StartUpWarningTest, FilesThatCannotBeReadKeepWhatTheyHoldAndAreToldOnce) {
  QTemporaryDir roots;
  ASSERT_TRUE(roots.isValid());
  ASSERT_TRUE(startOn(roots.path()).empty());
  const QString stored = QDir(roots.path()).filePath("RTU SET");
  const auto file = [&stored](const QString& name) { return QDir(stored).filePath(name); };
  ASSERT_TRUE(makeFile(file("Text19(10).cck"), "MYAPN\r\n"));
  ASSERT_TRUE(makeFile(file("Combo1Data.cck"), "111\r\n222\r\n"));
  const QByteArray id = contentOf(file("Text19(20).cck"));
  // In the order the start-up reads them.
  const QStringList refused{"Combo1Data.cck", "Text19(20).cck", "Text19(10).cck"};

  QString apn, softwareId;
  QByteArray idAfterConnect, idAfterEdit;
  const std::vector<CapturedMessage> shown = startOn(
      roots.path(), std::nullopt, [&refused](FieldStore& s) { test::refuseReading(s, refused); },
      [&](AppContext& c) {
        apn = c.main.text("Text19(10)");
        softwareId = c.main.text("Text19(20)");
        c.link->clickConnectButton();
        idAfterConnect = contentOf(file("Text19(20).cck"));
        c.link->clickConnectButton();  // disconnects
        c.main.setText("Text19(20)", "5555555555555");
        c.link->clickConnectButton();
        idAfterEdit = contentOf(file("Text19(20).cck"));
      });

  StoreWrites seen;
  seen.unreadable = refused;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], readWarning(loadWarning(stored, LoadSource::startUp(), seen).text));
  // The software's ID is not among the settings that show their defaults:
  // its own sentence alone tells what this run does without it.
  EXPECT_TRUE(shown[0].text.startsWith(QString::fromUtf8("启动时有 2 个设置文件不能读取")) &&
              shown[0].text.contains(QString::fromUtf8("不能读取的文件：Combo1Data.cck、Text19(10).cck\n")) &&
              shown[0].text.endsWith(QString::fromUtf8(
                  "设备ID列表没有读出：本次运行中新用到的设备ID只加入列表，不写入文件“Combo1Data.cck”。"
                  "设置软件的网络身份ID号没有读出（系统不让查找、打开或读出文件“Text19(20).cck”，例如没有权限）："
                  "本次运行暂用一个新的ID号，它不写入本机。")))
      << shown[0].text.toStdString();
  EXPECT_EQ(apn, "CMNET");
  EXPECT_EQ(softwareId.size(), 13) << "never an empty ID";
  EXPECT_NE(softwareId.toUtf8() + "\r\n", id);
  EXPECT_EQ(idAfterConnect, id) << "this run's own ID is not written";
  EXPECT_EQ(idAfterEdit, "5555555555555\r\n");
  EXPECT_EQ(contentOf(file("Text19(10).cck")), "MYAPN\r\n");
  EXPECT_EQ(contentOf(file("Combo1Data.cck")), "111\r\n222\r\n");
}

// A folder that cannot be searched (mode 0600: it lists; mode 0000: not even
// that): no file can be read, none is written over, the ID is this run's,
// and the message does not offer to look files up by name.
TEST_F(StartUpWarningTest, AFolderThatCannotBeSearchedIsToldAndKeepsEveryFile) {
  for (const bool listable : {true, false}) {
    SCOPED_TRACE(listable ? "it lists" : "it does not list");
    QTemporaryDir roots;
    ASSERT_TRUE(roots.isValid());
    ASSERT_TRUE(startOn(roots.path()).empty());
    const QString stored = QDir(roots.path()).filePath("RTU SET");
    const auto before = filesOf(stored);
    QString softwareId;
    const std::vector<CapturedMessage> shown = startOn(
        roots.path(), std::nullopt, [listable](FieldStore& s) { test::makeUnsearchable(s, listable); },
        [&softwareId](AppContext& c) { softwareId = c.main.text("Text19(20)"); });
    ASSERT_EQ(shown.size(), 1u);
    const QString& text = shown[0].text;
    EXPECT_EQ(shown[0].title, QString::fromUtf8(kStoreReadTitle));
    EXPECT_TRUE(text.contains("启动时有 307 个设置文件不能读取") && text.contains("网络身份ID号没有读出")) << text.toStdString();
    EXPECT_EQ(text.contains("也不能按名称打开其中的文件"), !listable) << text.toStdString();
    EXPECT_FALSE(text.contains("按名称逐个查找")) << text.toStdString();
    EXPECT_EQ(softwareId.size(), 13);
    EXPECT_EQ(filesOf(stored), before);
  }
}

// Stored files' names taken by entries that are no file, met at a start:
// the one box names the entry (a folder "k1.cck" holding a file, a pipe, a
// link that leads nowhere), its field shows its default, and nothing is
// written over it. The software's ID is told by its own sentence alone,
// with its file, and this run's new ID is not written by "连接网络" either.
TEST_F(StartUpWarningTest, EntriesThatAreNoFileAreToldAndStayAsTheyAre) {
  const QString notFile = QString::fromUtf8(
      "启动时有 1 个设置文件的名称被文件夹等不是文件的项目占用，不能读取，这项设置暂用默认值；"
      "没有写入默认值，也没有改动它。\n文件夹：%1\n不是文件的项目：");
  struct Case {
    const char* what;
    QString name;  // the stored file's
    std::function<bool(const QString& path)> make;
    QString control;  // its field
    QString shown;    // what the field shows (none: a new software ID)
    QString text;     // the box's, the folder as %1
  };
  const Case cases[] = {
      {"a folder holding a file", "k1.cck", test::makeFolderHoldingAFile, "Text5(0)", QString::fromUtf8("打开第1路"),
       notFile + "k1.cck"},
      {"a pipe", "Text19(10).cck", test::makePipe, "Text19(10)", "CMNET", notFile + "Text19(10).cck"},
      {"a link that leads nowhere, for a multi-line box", "Text21(0).cck", test::makeLinkLeadingNowhere, "Text21(0)",
       QString::fromUtf8("01路报警传感器报警，请查看！"), notFile + "Text21(0).cck"},
      {"a folder for the software's ID", "Text19(20).cck", test::makeFolderHoldingAFile, "Text19(20)", QString(),
       QString::fromUtf8("设置软件的网络身份ID号没有读出（文件名“Text19(20).cck”被文件夹等不是文件的项目占用）："
                         "本次运行暂用一个新的ID号，它不写入本机。\n文件夹：%1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir roots;
    ASSERT_TRUE(roots.isValid());
    ASSERT_TRUE(startOn(roots.path()).empty());
    const QString stored = QDir(roots.path()).filePath("RTU SET");
    const QString entry = QDir(stored).filePath(c.name);
    ASSERT_TRUE(QFile::remove(entry));
    ASSERT_TRUE(c.make(entry));
    const QString before = test::entryState(entry);
    QString shown;
    const std::vector<CapturedMessage> told =
        startOn(roots.path(), std::nullopt, {}, [&](AppContext& program) {
          shown = program.main.text(c.control);
          program.link->clickConnectButton();
        });
    ASSERT_EQ(told.size(), 1u) << "nothing more after \"连接网络\"";
    EXPECT_EQ(told[0], readWarning(c.text.arg(QDir::toNativeSeparators(stored))));
    if (c.shown.isNull())
      EXPECT_EQ(shown.size(), 13) << "a new ID, never an empty one";
    else
      EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(test::entryState(entry), before);
  }
}

// A group window first loaded where one of its files is a folder shows the
// default, keeps the folder and says so.
TEST_F(FailedSavesTest, AGroupWindowWhoseFileIsAFolderKeepsItAndSaysSo) {
  const FieldTable fields = form5Fields();
  ASSERT_FALSE(fields.empty());
  const FieldSpec& taken = fields[0];
  ASSERT_TRUE(test::makeFolderHoldingAFile(path(taken.fileName)));
  StoreWrites seen;
  seen.notFiles << taken.fileName;
  messages.clear();
  ctx->groups.open(GroupFamily::RelayCommands, 3);
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], readWarning(notFilesText(folder(), LoadSource::window(form5Caption()), seen)));
  EXPECT_TRUE(messages[0].text.contains(form5Caption()) && messages[0].text.contains(taken.fileName))
      << messages[0].text.toStdString();
  FieldModel* form5 = ctx->groups.loadedModel(GroupFamily::RelayCommands, 3);
  ASSERT_NE(form5, nullptr);
  EXPECT_EQ(form5->text(taken.control), taken.defaultValue);
  EXPECT_EQ(contentOf(QDir(path(taken.fileName)).filePath("inner")), "inner");
  EXPECT_TRUE(QFileInfo(path(fields[1].fileName)).isFile()) << "a missing file is written as ever";
}

// A folder in the place of a file keeps a save from it, and the next start
// cannot read it either: what is told of the save is the default that start
// shows, never an old value. The page's fields, the unit ID and the
// software's ID, each by what writes it.
TEST_F(FailedSavesTest, ASaveThatAFolderKeepsFromItsFileToldAsTheDefaultTheNextStartShows) {
  struct Case {
    const char* what;
    QString file;                      // taken by a folder
    std::function<void()> save;        // what writes it
    QString told;                      // the sentence of the warning
  };
  const Case cases[] = {
      {"a field of the relay page", "k3.cck",
       [this] {
         form1->frame("Frame2");
         mainButton("Command2")->click();
       },
       "本页有 1 项设置未能保存到本机：它的设置文件的名称被文件夹等不是文件的项目占用，下次启动软件时这项设置暂用默认值。"},
      {"the unit ID, by a page read's bookkeeping", "Combo1.cck", [this] { mainButton("Command37")->click(); },
       "本次操作的设备ID号未能保存到本机：文件名“Combo1.cck”被文件夹等不是文件的项目占用，下次启动软件时设备ID号是空的。"},
      {"the software's ID, by \"连接网络\"", "Text19(20).cck", [this] { link->clickConnectButton(); },
       "设置软件的网络身份ID号未能保存到本机：文件名“Text19(20).cck”被文件夹等不是文件的项目占用，"
       "下次启动软件时会暂用一个新的ID号，它不写入本机。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(QFile::remove(path(c.file)));
    ASSERT_TRUE(test::makeFolderHoldingAFile(path(c.file)));
    setUnitId("13912345678");
    markDisconnected();
    messages.clear();
    c.save();
    ASSERT_FALSE(messages.empty());
    const CapturedMessage& warned = messages.back();
    EXPECT_EQ(warned.title, QString::fromUtf8(kStoreWarningTitle));
    EXPECT_TRUE(warned.text.startsWith(c.told)) << warned.text.toStdString();
    EXPECT_TRUE(warned.text.contains("未能保存的文件：" + c.file)) << warned.text.toStdString();
    EXPECT_FALSE(warned.text.contains("原来的")) << warned.text.toStdString();
    EXPECT_EQ(contentOf(QDir(path(c.file)).filePath("inner")), "inner") << "the folder is left as it was";
    ASSERT_TRUE(QDir(path(c.file)).removeRecursively());
  }
}

// A group window whose file the system will not read shows the default,
// keeps the file and says so once at each load.
TEST_F(FailedSavesTest, AGroupWindowWhoseFileCannotBeReadKeepsItAndSaysSoOnce) {
  const FieldTable fields = form5Fields();
  ASSERT_FALSE(fields.empty());
  const FieldSpec& refused = fields[0];
  ASSERT_TRUE(makeFile(path(refused.fileName), "stored\r\n"));
  test::refuseReading(ctx->store, {refused.fileName});
  const QString caption = form5Caption();
  StoreWrites seen;
  seen.unreadable << refused.fileName;
  for (int opening = 1; opening <= 2; ++opening) {
    messages.clear();
    ctx->groups.open(GroupFamily::RelayCommands, 3);
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1u) << opening;
    EXPECT_EQ(messages[0], readWarning(unreadableFilesText(folder(), LoadSource::window(caption), seen))) << opening;
    FieldModel* form5 = ctx->groups.loadedModel(GroupFamily::RelayCommands, 3);
    ASSERT_NE(form5, nullptr);
    EXPECT_EQ(form5->text(refused.control), refused.defaultValue);
    EXPECT_EQ(contentOf(path(refused.fileName)), "stored\r\n");
    EXPECT_TRUE(QFileInfo(path(fields[1].fileName)).isFile()) << "a missing file is written as ever";
    ctx->groups.close(GroupFamily::RelayCommands, 3);
  }
}

// "恢复出厂设置参数" on a folder that cannot be searched: every name it tries
// stays, all are counted, and the window shows the defaults, since none of
// them can be read either; the reload is not worded as a start.
TEST_F(FailedSavesTest, AResetOnAFolderThatCannotBeSearchedCountsEveryFileAndSaysWhatTheWindowShows) {
  QSet<QString> own;
  for (const QString& name : mainWindowFileNames() + ctx->groups.fileNames()) own.insert(name);
  for (const bool listable : {true, false}) {
    SCOPED_TRACE(listable ? "it lists" : "it does not list");
    ctx->main.setText("Text19(9)", "1");
    const auto before = filesOf(folder());
    // Less the software's ID, whose new ID for the run the reload tells.
    const qsizetype tried = (listable ? QDir(folder()).entryList({"*.cck"}, QDir::Files).size() : own.size()) - 1;
    test::makeUnsearchable(ctx->store, listable);
    messages.clear();
    mainButton("Command32")->click();
    ctx->store.setStatEntry(FieldStore::statPath);
    ctx->store.setReadFile(FieldStore::readPath);
    ctx->store.setRemoveFile(FieldStore::removePath);
    ctx->store.setListFolder({});

    ASSERT_EQ(messages.size(), 1u);
    const QString& text = messages[0].text;
    EXPECT_EQ(messages[0].title, QString::fromUtf8(kResetTitle));
    EXPECT_TRUE(text.contains(QStringLiteral("恢复出厂设置时有 %1 个文件未能从本机删除").arg(tried)) &&
                text.contains("它们也不能读取，所以窗口显示的是默认值") &&
                text.contains("恢复出厂设置后重新读取时有 307 个设置文件不能读取") &&
                text.contains("本次运行暂用一个新的ID号"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("启动时") || text.contains("按名称逐个查找") || text.contains("逐个删除"))
        << text.toStdString();
    EXPECT_EQ(ctx->main.text("Text19(9)"), "60000");
    EXPECT_EQ(filesOf(folder()), before);
  }
}

// A reset whose deletion of two files fails: the one that can be read shows
// its old value, the one that cannot shows its default, and the one warning
// says which shows what.
TEST_F(FailedSavesTest, AResetTellsWhichFilesThatStayTheWindowCouldRead) {
  ASSERT_TRUE(ctx->store.writeLine("k1.cck", "old on"));
  ASSERT_TRUE(ctx->store.writeLine("qk.cck", "old all on"));
  ctx->store.setRemoveFile([](const QByteArray& p) {
    return p.endsWith("/k1.cck") || p.endsWith("/qk.cck") ? EPERM : FieldStore::removePath(p);
  });
  test::refuseReading(ctx->store, {"qk.cck"});

  mainButton("Command32")->click();

  StoreRemovals stays;
  stays.failedFiles = QStringList{"k1.cck", "qk.cck"};
  stays.unreadableFiles = QStringList{"qk.cck"};
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, QString::fromUtf8(kResetTitle));
  EXPECT_TRUE(messages[0].text.startsWith(failedRemovalsText(folder(), stays))) << messages[0].text.toStdString();
  EXPECT_TRUE(messages[0].text.contains("其中 1 个也不能读取")) << messages[0].text.toStdString();
  EXPECT_EQ(ctx->main.text("Text5(0)"), "old on");
  EXPECT_EQ(ctx->main.text("Text3"), QString::fromUtf8("全部打开"));
  EXPECT_EQ(contentOf(path("qk.cck")), QByteArray::fromStdString(toGb18030(QStringLiteral("old all on"))) + "\r\n");
}

// A value its file cannot keep (a character the file's code page lacks, a
// CR in a one-line box) goes to the unit as it is; its file keeps the old
// value, and the page write tells why it was not saved.
TEST_F(FailedSavesTest, AValueTheFileCannotKeepIsSentAsItIsAndItsSaveIsTold) {
  setUnitId("13912345678");
  const QString onText = QString::fromUtf8("开A") + QChar(0xE78D) + "B";
  ctx->main.setText("Text5(0)", onText);
  ctx->main.setText("Text9(0)", QString::fromUtf8("前\r后"));
  ctx->main.setText("Text3", QString::fromUtf8("前\n后"));  // a lone LF is kept
  const QByteArray k1 = contentOf(path("k1.cck"));
  const QByteArray k3 = contentOf(path("k3.cck"));
  server.answerNext(FakeServer::accepted());

  mainButton("Command2")->click();

  ASSERT_EQ(commandsHex().size(), 1);
  EXPECT_TRUE(commandsHex()[0].contains("5F 00 00 41 E7 8D 00 42")) << "the text as typed";
  ASSERT_EQ(messages.size(), 1u);
  const QString& text = messages[0].text;
  EXPECT_EQ(messages[0].title, QString::fromUtf8(kStoreWarningTitle));
  EXPECT_TRUE(text.startsWith(QString::fromUtf8("本页有 2 项设置未能保存到本机，下次启动软件时它们仍是原来的值。"
                                                "这 2 项的值都不能原样存进设置文件，原来的文件没有改写："
                                                "“打开第1路继电器”（k1.cck）的值中有本机编码（GB18030）中没有的字符“") +
                              QChar(0xE78D) +
                              QString::fromUtf8("”（U+E78D）；“打开第3路继电器”（k3.cck）的值中有回车符。\n")))
      << text.toStdString();
  EXPECT_EQ(contentOf(path("k1.cck")), k1);
  EXPECT_EQ(contentOf(path("k3.cck")), k3);
  EXPECT_EQ(stored("qk.cck"), QString::fromUtf8("前\n后"));
  EXPECT_EQ(ctx->main.text("Text5(0)"), onText) << "the page keeps showing it";

  // A group window names its own field by the caption it shows.
  ctx->groups.open(GroupFamily::RelayCommands, 3);
  QWidget* form5 = ctx->groups.window(GroupFamily::RelayCommands, 3);
  ASSERT_NE(form5, nullptr);
  ctx->groups.model(GroupFamily::RelayCommands, 3)->setText("Text1(0)", QString::fromUtf8("前\r后"));
  clearTraffic();
  server.answerNext(FakeServer::accepted());
  button(form5, "Command3")->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.startsWith(QString::fromUtf8(
      "本页有 1 项设置未能保存到本机，下次启动软件时它仍是原来的值。"
      "“打开第17路继电器”（k17.cck）的值不能原样存进设置文件，原来的文件没有改写：值中有回车符。\n")))
      << messages[0].text.toStdString();
}

// The sentence of a value its file cannot keep: the field by the caption its
// window shows (its file's name beside it), or by its file's name alone, and
// every cause that applies to the value, none that does not.
TEST(ValueNotKeptSentence, NamesTheFieldAndEveryCauseThatApplies) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const FieldStore store(dir.path());
  const QChar noCode(0xE78D);  // private use: GB18030 has no code for it here
  const QString tooLong(FieldStore::kMaxLineBytes + 1, u'x');
  struct Case {
    const char* what;
    FieldKind kind;
    QString value;
    QString causes;  // empty: the value is kept
  };
  const Case cases[] = {
      {"a CR in a one-line value", FieldKind::Text, QString::fromUtf8("前\r后"), QString::fromUtf8("值中有回车符")},
      {"a character GB18030 lacks", FieldKind::Text, QString("A") + noCode + "B",
       QString::fromUtf8("值中有本机编码（GB18030）中没有的字符“") + noCode + QString::fromUtf8("”（U+E78D）")},
      {"a lone surrogate, which no font shows", FieldKind::Text, QString("A") + QChar(0xD800) + "B",
       QString::fromUtf8("值中有本机编码（GB18030）中没有的字符U+D800")},
      {"a one-line value too long", FieldKind::Text, tooLong, QString::fromUtf8("值太长（设置文件最多存 65536 字节）")},
      {"a multi-line value too long", FieldKind::MultiText, QString(FieldStore::kMaxWholeBytes - 1, u'x'),
       QString::fromUtf8("值太长（设置文件最多存 1048574 字节）")},
      {"all three at once", FieldKind::Text, tooLong + noCode + "\r",
       QString::fromUtf8("值中有回车符，值中有本机编码（GB18030）中没有的字符“") + noCode +
           QString::fromUtf8("”（U+E78D），值太长（设置文件最多存 65536 字节）")},
      {"a lone LF in a one-line value", FieldKind::Text, QString::fromUtf8("前\n后"), QString()},
      {"a CR in a multi-line value", FieldKind::MultiText, QString::fromUtf8("前\r\n后"), QString()},
      {"a value just as long as its file keeps", FieldKind::Text, QString(FieldStore::kMaxLineBytes, u'x'), QString()},
  };
  for (const QString& caption : {QString::fromUtf8("打开第3路继电器"), QString()}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (caption.isEmpty() ? ", no caption" : ", captioned"));
      const FieldSpec field{"k3.cck", "Text9(0)", c.kind, ""};
      FieldModel model;
      model.setText("Text9(0)", c.value);
      const StoreWrites writes = store.writesOf([&] { store.saveField(field, model); });
      const QString text = failedSavesText(store.folder(), writes, [&caption](const QString& control) {
        return control == "Text9(0)" ? caption : QString();
      });
      if (c.causes.isEmpty()) {
        EXPECT_EQ(writes.failed, 0);
        continue;
      }
      const QString name = caption.isEmpty() ? QString("k3.cck") : QString::fromUtf8("“%1”（k3.cck）").arg(caption);
      EXPECT_EQ(text, QString::fromUtf8("本页有 1 项设置未能保存到本机，下次启动软件时它仍是原来的值。"
                                        "%1的值不能原样存进设置文件，原来的文件没有改写：%2。\n"
                                        "文件夹：%3\n未能保存的文件：k3.cck")
                          .arg(name, c.causes, QDir::toNativeSeparators(store.folder())));
    }
  }
}

// Every counted sentence of the store's boxes speaks of one file or setting
// as one ("它", "这项设置", "这个文件") and of two as more ("它们", "这些"),
// says "其中" at most once, and never of all of its things.
TEST(CountedSentences, OneIsSpokenOfAsOneAndTwoAsMore) {
  const QString folder = QStringLiteral("/home/u/RTU SET");
  const auto files = [](int n, const char* letter = "a") {
    QStringList names;
    for (int i = 1; i <= n; ++i) names << QStringLiteral("%1%2.cck").arg(QLatin1String(letter)).arg(i);
    return names;
  };
  const auto failed = [&files](int n) {
    StoreWrites writes;
    writes.failed = n;
    writes.failedFiles = files(n);
    return writes;
  };
  struct Case {
    const char* what;
    std::function<QString(int n)> text;
    const char* one;
    const char* two;
  };
  const Case cases[] = {
      {"a page's saves that failed", [&](int n) { return failedSavesText(folder, failed(n)); },
       "本页有 1 项设置未能保存到本机，下次启动软件时它仍是原来的值。",
       "本页有 2 项设置未能保存到本机，下次启动软件时它们仍是原来的值。"},
      {"defaults not written",
       [&](int n) { return defaultsNotWrittenText(folder, LoadSource::startUp(), failed(n)); },
       "启动时有 1 个设置文件未能写入本机，这项设置暂用默认值，下次启动软件时会再次写入。",
       "启动时有 2 个设置文件未能写入本机，这些设置暂用默认值，下次启动软件时会再次写入。"},
      {"files not found in a folder that cannot be listed",
       [&](int n) {
         StoreWrites writes;
         writes.folderUnlisted = true;
         writes.unfound = files(n);
         return folderUnlistedText(folder, LoadSource::startUp(), writes);
       },
       "有 1 个设置文件没有找到，这项设置暂用默认值；文件夹中可能仍有它原来的文件，所以没有写入默认值。",
       "有 2 个设置文件没有找到，这些设置暂用默认值；文件夹中可能仍有它们原来的文件，所以没有写入默认值。"},
      {"files that cannot be read",
       [&](int n) {
         StoreWrites writes;
         writes.unreadable = files(n);
         return unreadableFilesText(folder, LoadSource::startUp(), writes);
       },
       "启动时有 1 个设置文件不能读取（系统不让查找、打开或读出它，例如没有权限），"
       "这项设置暂用默认值；没有写入默认值，这个文件仍是原来的内容。",
       "启动时有 2 个设置文件不能读取（系统不让查找、打开或读出它们，例如没有权限），"
       "这些设置暂用默认值；没有写入默认值，这些文件仍是原来的内容。"},
      {"a page's saves that folders kept from their files",
       [&](int n) {
         StoreWrites writes = failed(n);
         writes.notFiles = writes.failedFiles;
         return failedSavesText(folder, writes);
       },
       "本页有 1 项设置未能保存到本机：它的设置文件的名称被文件夹等不是文件的项目占用，下次启动软件时这项设置暂用默认值。",
       "本页有 2 项设置未能保存到本机：它们的设置文件的名称被文件夹等不是文件的项目占用，下次启动软件时这些设置暂用默认值。"},
      {"a page's saves that failed, as many kept from their files by folders",
       [&](int n) {
         StoreWrites writes = failed(2 * n);
         writes.notFiles = writes.failedFiles.mid(n);
         return failedSavesText(folder, writes);
       },
       "本页有 2 项设置未能保存到本机，下次启动软件时其中 1 项仍是原来的值；"
       "另外 1 项（a2.cck）的设置文件的名称被文件夹等不是文件的项目占用，下次启动软件时暂用默认值。",
       "本页有 4 项设置未能保存到本机，下次启动软件时其中 2 项仍是原来的值；"
       "另外 2 项（a3.cck、a4.cck）的设置文件的名称被文件夹等不是文件的项目占用，下次启动软件时暂用默认值。"},
      {"field files a reset left",
       [&](int n) {
         StoreRemovals removals;
         removals.failedFiles = files(n);
         return failedRemovalsText(folder, removals);
       },
       "恢复出厂设置时有 1 个文件未能从本机删除（a1.cck）。窗口显示的仍是它原来的值，下次启动软件时也是如此。",
       "恢复出厂设置时有 2 个文件未能从本机删除（a1.cck、a2.cck）。窗口显示的仍是它们原来的值，下次启动软件时也是如此。"},
      {"field files a reset left that cannot be read either",
       [&](int n) {
         StoreRemovals removals;
         removals.failedFiles = removals.unreadableFiles = files(n);
         return failedRemovalsText(folder, removals);
       },
       "（a1.cck）。它也不能读取，所以窗口显示的是默认值；文件中仍是原来的值，能读取时软件又会显示它。",
       "（a1.cck、a2.cck）。它们也不能读取，所以窗口显示的是默认值；文件中仍是原来的值，能读取时软件又会显示它们。"},
      {"another program's files a reset left",
       [&](int n) {
         StoreRemovals removals;
         removals.failedFiles = removals.foreignFiles = files(n);
         return failedRemovalsText(folder, removals);
       },
       "恢复出厂设置时有 1 个文件未能从本机删除（a1.cck），本软件不读取它。",
       "恢复出厂设置时有 2 个文件未能从本机删除（a1.cck、a2.cck），本软件不读取它们。"},
      {"files that cannot be read, beside the software's ID",
       [&](int n) {
         StoreWrites writes;
         writes.unreadable = QStringList{SoftwareId::kFileName} + files(n);
         return unreadableFilesText(folder, LoadSource::startUp(), writes);
       },
       "启动时有 1 个设置文件不能读取（系统不让查找、打开或读出它，例如没有权限），"
       "这项设置暂用默认值；没有写入默认值，这个文件仍是原来的内容。\n文件夹：/home/u/RTU SET\n不能读取的文件：a1.cck",
       "启动时有 2 个设置文件不能读取（系统不让查找、打开或读出它们，例如没有权限），"
       "这些设置暂用默认值；没有写入默认值，这些文件仍是原来的内容。\n文件夹：/home/u/RTU SET\n"
       "不能读取的文件：a1.cck、a2.cck"},
      {"entries that are no file",
       [&](int n) {
         StoreWrites writes;
         writes.notFiles = files(n);
         return notFilesText(folder, LoadSource::window(QStringLiteral("继电器指令设置3")), writes);
       },
       "打开窗口“继电器指令设置3”时有 1 个设置文件的名称被文件夹等不是文件的项目占用，不能读取，"
       "这项设置暂用默认值；没有写入默认值，也没有改动它。\n文件夹：/home/u/RTU SET\n不是文件的项目：a1.cck",
       "打开窗口“继电器指令设置3”时有 2 个设置文件的名称被文件夹等不是文件的项目占用，不能读取，"
       "这些设置暂用默认值；没有写入默认值，也没有改动它们。\n文件夹：/home/u/RTU SET\n不是文件的项目：a1.cck、a2.cck"},
      {"a page's saves that failed, every value one its file cannot keep",
       [&](int n) {
         StoreWrites writes = failed(n);
         for (const QString& file : writes.failedFiles) {
           UnkeptValue value;
           value.file = file;
           value.carriageReturn = true;
           writes.unkept << value;
         }
         return failedSavesText(folder, writes);
       },
       "本页有 1 项设置未能保存到本机，下次启动软件时它仍是原来的值。"
       "a1.cck的值不能原样存进设置文件，原来的文件没有改写：值中有回车符。",
       "本页有 2 项设置未能保存到本机，下次启动软件时它们仍是原来的值。"
       "这 2 项的值都不能原样存进设置文件，原来的文件没有改写：a1.cck的值中有回车符；a2.cck的值中有回车符。"},
      {"field files a reset left, as many read as cannot",
       [&](int n) {
         StoreRemovals removals;
         removals.unreadableFiles = files(n, "b");
         removals.failedFiles = files(n) + removals.unreadableFiles;
         return failedRemovalsText(folder, removals);
       },
       "恢复出厂设置时有 2 个文件未能从本机删除（a1.cck、b1.cck）。其中 1 个也不能读取（b1.cck），"
       "窗口显示的是默认值（文件中仍是原来的值）；其余 1 个文件，窗口显示的仍是它原来的值。",
       "恢复出厂设置时有 4 个文件未能从本机删除（a1.cck、a2.cck、b1.cck、b2.cck）。其中 2 个也不能读取（b1.cck、b2.cck），"
       "窗口显示的是默认值（文件中仍是原来的值）；其余 2 个文件，窗口显示的仍是它们原来的值。"},
      {"field files a reset left, as many read as cannot, beside another program's",
       [&](int n) {
         StoreRemovals removals;
         removals.unreadableFiles = files(n, "b");
         removals.foreignFiles = files(n, "c");
         removals.failedFiles = files(n) + removals.unreadableFiles + removals.foreignFiles;
         return failedRemovalsText(folder, removals);
       },
       "恢复出厂设置时有 3 个文件未能从本机删除。其中 2 个是本软件的设置文件（a1.cck、b1.cck），1 个也不能读取（b1.cck），"
       "窗口显示的是默认值（文件中仍是原来的值）；其余 1 个文件，窗口显示的仍是它原来的值。另外 1 个（c1.cck）本软件不读取。",
       "恢复出厂设置时有 6 个文件未能从本机删除。其中 4 个是本软件的设置文件（a1.cck、a2.cck、b1.cck、b2.cck），"
       "2 个也不能读取（b1.cck、b2.cck），窗口显示的是默认值（文件中仍是原来的值）；其余 2 个文件，"
       "窗口显示的仍是它们原来的值。另外 2 个（c1.cck、c2.cck）本软件不读取。"},
      {"folders a reset left",
       [&](int n) {
         StoreRemovals removals;
         removals.failedFolders = files(n);
         return failedRemovalsText(folder, removals);
       },
       "恢复出厂设置时有 1 个与设置文件同名的文件夹未能从本机删除（文件夹不是空的便不删除，其中的内容也不删除），"
       "这项设置用默认值，也不能保存到本机。",
       "恢复出厂设置时有 2 个与设置文件同名的文件夹未能从本机删除（文件夹不是空的便不删除，其中的内容也不删除），"
       "这些设置用默认值，也不能保存到本机。"},
  };
  const QRegularExpression many(QStringLiteral("它们|这些"));
  const QRegularExpression one(QStringLiteral("它(?!们)|这项|这个"));
  // "其中 N" of a sentence that has just counted N.
  const QRegularExpression ofAll(QStringLiteral("(?<!\\d)(\\d+) [^。]*。其中 \\1 "));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString ofOne = c.text(1);
    const QString ofTwo = c.text(2);
    EXPECT_TRUE(ofOne.contains(QString::fromUtf8(c.one))) << ofOne.toStdString();
    EXPECT_TRUE(ofTwo.contains(QString::fromUtf8(c.two))) << ofTwo.toStdString();
    EXPECT_FALSE(ofOne.contains(many)) << ofOne.toStdString();
    EXPECT_FALSE(ofTwo.contains(one)) << ofTwo.toStdString();
    for (const QString& text : {ofOne, ofTwo}) {
      for (const QString& sentence : text.split(QStringLiteral("。")))
        EXPECT_LE(sentence.count(QStringLiteral("其中")), 1) << sentence.toStdString();
      EXPECT_FALSE(text.contains(ofAll)) << text.toStdString();
    }
  }
}

// The unit-ID files: a unit ID its files cannot keep is told after the
// operation, after "删除列表中所有ID" a file that stays is told, and at the
// exit tab a save that failed is told before the program ends.
TEST_F(FailedSavesTest, TheUnitIdFilesThatCannotBeWrittenOrDeletedAreTold) {
  const QString unkeptId = QStringLiteral("139") + QChar(0xE78D);
  StoreWrites unkept = writesFailing(0, {"Combo1.cck", "Combo1Data.cck"});
  for (const QString& file : unkept.failedFiles) {
    UnkeptValue value;
    value.file = file;
    value.uncodable = 0xE78D;
    unkept.unkept << value;
  }
  const QByteArray history = contentOf(path("Combo1Data.cck"));
  setUnitId(unkeptId);
  markDisconnected();
  mainButton("Command37")->click();  // a page read: the bookkeeping alone writes
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, QString::fromUtf8(kNotConnectedText));
  EXPECT_EQ(messages[1], warning(unitIdsNotSavedText(folder(), unkept)));
  EXPECT_TRUE(ctx->unitIds.entries().contains(unkeptId)) << "the list shows it for this run";
  EXPECT_EQ(contentOf(path("Combo1Data.cck")), history);

  messages.clear();
  ctx->store.setRemoveFile([](const QByteArray& p) { return p.endsWith("/Combo1Data.cck") ? EACCES : FieldStore::removePath(p); });
  mainButton("Command106")->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], (CapturedMessage{QString::fromUtf8(kUnitIdsNotDeletedTitle),
                                          unitIdsNotDeletedText(folder(), {"Combo1Data.cck"})}));
  EXPECT_EQ(contentOf(path("Combo1Data.cck")), history);

  messages.clear();
  setUnitId(unkeptId);
  form1->exitProgram();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], warning(unitIdsNotSavedText(folder(), unkept)));
  EXPECT_EQ(quitCalls, 1);
}

}  // namespace
}  // namespace rtu
