/*
 * Holds the program's shared state and page registry. Page builders are kept one per frame name
 * and extensions as a list per frame name. loadStore fills the main window's fields and unit IDs
 * from the store and records this run's software ID so an unchanged ID is not written again.
 * Unit-ID changes emit historyChanged, and failed writes go to warningReporter when one is set.
 */
#include "app/shell/app_context.h"

#include "app/shell/measurement_window.h"
#include "store/file_names.h"
#include "store/main_window_fields.h"

#include <QCoreApplication>

namespace rtu {

AppContext::AppContext(const QString& folder, QObject* parent) : AppContext(nativeName(folder), parent) {}

AppContext::AppContext(const QByteArray& folder, QObject* parent)
    : QObject(parent), store(folder),
      main(this),
      unitIds(store),
      groups(*this),
      quit([] { QCoreApplication::exit(0); }),
      warningReporter(warningBoxReporter()) {
  main.setObjectName(QStringLiteral("Form1"));
  // A unit's measurement report replaces what the measurement window shows;
  // with the window closed it is not shown at all.
  dispatcher.onMeasurementReport = [this](const QString& text) {
    if (MeasurementWindow* form2 = groups.measurementWindow()) form2->model().setText(QStringLiteral("Text1"), text);
  };
}

AppContext::~AppContext() = default;

void AppContext::registerPage(const QString& frameName, PageBuilder builder) { pages_[frameName] = std::move(builder); }

// An unregistered frame name yields an empty PageBuilder, which callers must test before calling.
PageBuilder AppContext::pageBuilder(const QString& frameName) const {
  auto it = pages_.find(frameName);
  return it == pages_.end() ? PageBuilder() : it->second;
}

void AppContext::registerPageExtension(const QString& frameName, PageBuilder extension) {
  // Extensions accumulate in registration order; registering the same one twice keeps both.
  extensions_[frameName].push_back(std::move(extension));
}

std::vector<PageBuilder> AppContext::pageExtensions(const QString& frameName) const {
  auto it = extensions_.find(frameName);
  return it == extensions_.end() ? std::vector<PageBuilder>() : it->second;
}

void AppContext::beginExit() {
  // The flag makes programEnding fire only on the first call.
  if (exiting_) return;
  exiting_ = true;
  emit programEnding();
}

StoreMessage AppContext::loadStore(const LoadSource& source) {
  MainWindowStart start;
  const StoreWrites writes =
      store.writesOf([&] { start = loadMainWindowStore(store, unitIds, main, softwareIdSource); });
  // A null string means no ID to skip; only an ID the load did not keep is recorded.
  thisRunsSoftwareId_ = start.softwareIdKept ? QString() : start.softwareId;
  emit historyChanged();
  // A folder that could not be made is reported instead of any per-file load warning.
  if (!start.folderReady) return {QString::fromUtf8(kStoreWarningTitle), folderNotMadeText(store.folder())};
  return loadWarning(store.folder(), source, writes);
}

void AppContext::saveSoftwareId(const QString& id) {
  // If the load recorded ID "A", saving "A" writes nothing, while saving "B" writes.
  if (!thisRunsSoftwareId_.isNull() && id == thisRunsSoftwareId_) return;
  if (const StoreWrites writes = store.writesOf([&] { SoftwareId::save(store, id); });
      writes.failed > 0 && warningReporter)
    warningReporter(QString::fromUtf8(kStoreWarningTitle), softwareIdNotSavedText(store.folder(), writes));
}

void AppContext::rememberUnitId(RememberForm form) {
  if (unitIds.remember(main.text(QStringLiteral("Combo1")), form)) emit historyChanged();
}

void AppContext::deleteAllUnitIds() {
  // forgetAll returns the IDs it could not delete; the combo is cleared and history refreshed
  // regardless.
  const QStringList stayed = unitIds.forgetAll();
  main.setText(QStringLiteral("Combo1"), QString());
  emit historyChanged();
  if (!stayed.isEmpty() && warningReporter)
    warningReporter(QString::fromUtf8(kUnitIdsNotDeletedTitle), unitIdsNotDeletedText(store.folder(), stayed));
}

}  // namespace rtu
