#pragma once

#include "app/shell/group_windows.h"
#include "app/shell/store_warnings.h"
#include "protocol/dispatch.h"
#include "store/field_model.h"
#include "store/field_store.h"
#include "store/software_id.h"
#include "store/unit_ids.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

#include <QWidget>

namespace rtu {

class AppContext;
class ServerLink;         // src/app/link
class TransactionRunner;  // src/app/link

// Fills one page container of the main window ("Frame1" .. "Frame8",
// "Frame17", "Frame18") with its controls, bound to ctx.main.
using PageBuilder = std::function<void(QWidget* frame, AppContext& ctx)>;

// Everything the windows share while the program runs. main() makes one,
// registers page builders and window designs, then makes the main window.
class AppContext : public QObject {
  Q_OBJECT
 public:
  // The store's folder as the file system gives it, or as text (UTF-8).
  explicit AppContext(const QByteArray& folder = FieldStore::defaultFolder(), QObject* parent = nullptr);
  explicit AppContext(const QString& folder, QObject* parent = nullptr);
  ~AppContext() override;

  FieldStore store;
  // The main window's values, stored and unstored, by control name.
  FieldModel main;
  // UnitId's bookkeeping; its entries() are DeviceIdHistory, the list of
  // the unit-ID box "Combo1", first entry first.
  UnitIdHistory unitIds;
  // The data-arrival dispatch.
  Dispatcher dispatcher;
  // The group windows and Form2.
  GroupWindowRegistry groups;

  // Set by the server link when it exists.
  ServerLink* link = nullptr;
  TransactionRunner* transactions = nullptr;

  // The main window, once made.
  QPointer<QWidget> mainWindow;

  // Ends the event loop; tests replace it.
  std::function<void()> quit;
  // Draws the software's own ID when its file is missing (start-up, reset);
  // empty: a generator seeded from the clock. Tests replace it.
  SoftwareId::Source softwareIdSource;
  // Where the warnings about the store go (default: a box with the warning
  // icon); the installed link sends them through its runner's reporter.
  MessageReporter warningReporter;

  // Page builders by page container name; a registered builder replaces
  // the plain default page. Register before the main window is made.
  void registerPage(const QString& frameName, PageBuilder builder);
  PageBuilder pageBuilder(const QString& frameName) const;
  // Runs after the page is built (by its registered builder or the default
  // one), e.g. to connect a page's buttons found by their names. Several
  // may be registered for one page; they run in order.
  void registerPageExtension(const QString& frameName, PageBuilder extension);
  std::vector<PageBuilder> pageExtensions(const QString& frameName) const;
  // Whether the main window builds each page when it is first needed (shown,
  // asked for by frame(), or looked for among the window's objects) rather
  // than all of them when it is made; registerProgramPages turns it on.
  // Either way a page's extensions and the window's own wiring run when the
  // page is built.
  bool pagesBuiltWhenNeeded() const { return pagesBuiltWhenNeeded_; }
  void setPagesBuiltWhenNeeded(bool onDemand) { pagesBuiltWhenNeeded_ = onDemand; }

  // RememberUnitId with UnitId as "Combo1" holds it now: writes it as the
  // one line of "Combo1.cck"; the full form also appends an ID not yet
  // listed (exact comparison) and rewrites "Combo1Data.cck".
  void rememberUnitId(RememberForm form = RememberForm::Full);
  // The start-up's store steps (loadMainWindowStore): the folder, the
  // history file's entries appended to the list, the last unit ID into
  // "Combo1", the software ID into "Text19(20)" (drawn by softwareIdSource
  // when its file is missing), then the 305 stored fields into `main`.
  // Missing files are written first; the unit-ID box's list follows.
  // Returns the warning to show when the folder could not be made, or files
  // could not be looked up, read or written (empty when all went well).
  // A software ID drawn because its file could not be read is this run's
  // alone: saveSoftwareId does not write it.
  StoreMessage loadStore(const LoadSource& source = LoadSource::startUp());
  // "删除列表中所有ID": deletes both unit-ID files, empties the list and
  // UnitId; files that stay are told (warningReporter).
  void deleteAllUnitIds();
  // "连接网络" keeps SoftwareId: writes `id` as the one line of
  // "Text19(20).cck", unless it is the ID drawn for this run alone because
  // that file could not be read; a failed write is told (warningReporter).
  void saveSoftwareId(const QString& id);

  // The program is ending (the exit tab or the main window's close box):
  // waiting operations give up at once and run nothing more.
  bool exiting() const { return exiting_; }
  // Marks the program as ending and, the first time, emits programEnding().
  void beginExit();

 signals:
  // The program ends now: the link closes its socket and stops its timers.
  void programEnding();
  // The unit-ID list changed (the unit-ID box's list follows it).
  void historyChanged();
  // A main window is being made, before its pages are built and its start-up
  // load runs: values that every start of the window resets are set here,
  // whether their page is built now or later.
  void mainWindowStarting();

 private:
  std::map<QString, PageBuilder> pages_;
  std::map<QString, std::vector<PageBuilder>> extensions_;
  bool exiting_ = false;
  bool pagesBuiltWhenNeeded_ = false;
  QString thisRunsSoftwareId_;  // drawn for this run alone: never written
};

}  // namespace rtu
