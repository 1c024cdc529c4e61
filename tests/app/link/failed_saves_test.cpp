// Saves that fail are told: after a page write's own message, one warning
// about the fields its page could not save; at start-up, one warning when the
// store's folder cannot be made or keeps no file. The program as main() puts
// it together, against the fake server.
#include "app/shell/store_warnings.h"
#include "protocol/frame.h"
#include "protocol/transaction/command_transaction.h"
#include "store/main_window_fields.h"
#include "support/program_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace rtu {
namespace {

using test::CapturedMessage;
using test::FakeServer;

// While it lives no file of this process can grow: every write fails as on
// a full disk (EFBIG in place of ENOSPC), whoever runs the test.
class FullDisk {
 public:
  FullDisk() : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit none = old_;
    none.rlim_cur = 0;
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
  EXPECT_EQ(messages[1], warning(failedSavesText(folder(), {26, 1, {"Text41.cck"}})));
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
  EXPECT_EQ(messages[0], warning(failedSavesText(folder(), {0, 27, failed})));
  EXPECT_TRUE(messages[0].text.contains("27 项") && messages[0].text.contains("Text39.cck、Text40.cck") &&
              messages[0].text.contains(" 等") && !messages[0].text.contains(failed[kNamedFailedFiles]))
      << messages[0].text.toStdString();
  for (const FieldSpec& f : page) EXPECT_EQ(contentOf(path(f.fileName)), before[f.fileName]) << f.fileName.toStdString();
  for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
    EXPECT_FALSE(FieldStore::isTemporaryName(name)) << name.toStdString();
}

// Another start of the program on a root of the test's choosing.
class StartUpWarningTest : public FailedSavesTest {
 protected:
  std::vector<CapturedMessage> startOn(const QString& root, bool fullDisk) {
    std::vector<CapturedMessage> shown;
    qputenv("RTU_SET_ROOT", QFile::encodeName(root));
    AppContext other(FieldStore::defaultFolder());
    other.quit = [] {};
    InstalledLink installedLink(other, LinkTimings{600000, 600000});
    installedLink.transactions().setReporter(
        [&shown](const QString& title, const QString& text) { shown.push_back({title, text}); });
    {
      std::optional<FullDisk> full;
      if (fullDisk) full.emplace();
      MainWindow window(other);
    }
    qputenv("RTU_SET_ROOT", QFile::encodeName(this->root.path()));
    return shown;
  }
};

TEST_F(StartUpWarningTest, AFolderThatCannotBeMadeOrKeepsNoFileIsToldOnce) {
  QTemporaryDir roots;
  ASSERT_TRUE(roots.isValid());
  const QString blocker = roots.filePath("blocker");
  ASSERT_TRUE(makeFile(blocker));
  const QString unmade = QDir(blocker).filePath("RTU SET");
  EXPECT_EQ(startOn(blocker, false), std::vector<CapturedMessage>{warning(folderNotMadeText(unmade))});

  const QString full = roots.filePath("full");
  EXPECT_EQ(startOn(full, true), std::vector<CapturedMessage>{warning(folderTakesNoFileText(QDir(full).filePath("RTU SET")))});
  EXPECT_EQ(QDir(QDir(full).filePath("RTU SET")).entryList(QDir::Files | QDir::Hidden), QStringList());

  // The same folder, with room: nothing to tell.
  EXPECT_TRUE(startOn(full, false).empty());
}

}  // namespace
}  // namespace rtu
