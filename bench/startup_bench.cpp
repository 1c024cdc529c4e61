// Start-up of the main window with a full store folder: the window made with
// the pages the program registers, the 305 stored fields loaded, and its
// first paint.
//   QT_QPA_PLATFORM=offscreen ./startup_bench
#include "app/form1/main_window.h"
#include "app/program_pages.h"
#include "store/main_window_fields.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The shared context as main() prepares it before the main window, less the
// server link (the start-up sends nothing).
std::unique_ptr<rtu::AppContext> programContext() {
  auto ctx = std::make_unique<rtu::AppContext>();
  ctx->quit = [] {};
  rtu::registerProgramPages(*ctx);
  return ctx;
}

// A store folder as a second start finds it: every file present.
void fillFolderOnce() {
  static QTemporaryDir dir;
  static const bool filled = [] {
    qputenv("RTU_SET_ROOT", QFile::encodeName(dir.path()));
    auto ctx = programContext();
    rtu::MainWindow first(*ctx);  // the first start writes the 308 files
    return true;
  }();
  (void)filled;
}

// Window constructed (pages built, every field loaded) and painted once.
void StartUp(benchmark::State& state) {
  fillFolderOnce();
  for (auto _ : state) {
    auto ctx = programContext();
    rtu::MainWindow form1(*ctx);
    form1.show();
    QPixmap firstPaint = form1.grab();
    benchmark::DoNotOptimize(firstPaint);
    form1.hide();
  }
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond);

// Only the window's construction (its pages and the start-up load).
void ConstructAndLoad(benchmark::State& state) {
  fillFolderOnce();
  for (auto _ : state) {
    auto ctx = programContext();
    rtu::MainWindow form1(*ctx);
    benchmark::DoNotOptimize(&form1);
  }
}
BENCHMARK(ConstructAndLoad)->Unit(benchmark::kMillisecond);

// The 305 fields read from the folder into a model with no widgets.
void LoadFieldsOnly(benchmark::State& state) {
  fillFolderOnce();
  rtu::FieldStore store(rtu::FieldStore::defaultFolder());
  for (auto _ : state) {
    rtu::FieldModel model;
    store.loadFields(rtu::mainWindowFields(), model);
    benchmark::DoNotOptimize(&model);
  }
}
BENCHMARK(LoadFieldsOnly)->Unit(benchmark::kMillisecond);

// The start-up load run again on a window that exists (as the reset does,
// less the deletion): every bound widget follows its field.
void ReloadIntoBoundWidgets(benchmark::State& state) {
  fillFolderOnce();
  auto ctx = programContext();
  rtu::MainWindow form1(*ctx);
  for (auto _ : state) {
    // Change every value so the widgets have something to follow.
    for (const rtu::FieldSpec& fieldSpec : rtu::mainWindowFields()) ctx->main.setText(fieldSpec.control, QStringLiteral("x"));
    form1.formLoad();
  }
}
BENCHMARK(ReloadIntoBoundWidgets)->Unit(benchmark::kMillisecond);

}  // namespace
