// Start-up of the main window on a full store folder (every field file
// present, as a second start finds it), beside a bare Qt window with the
// same caption, eleven tabs and 305 line edits:
//   - StartUpBesideBareWindow: both built, shown and painted once in this
//     process, in turn; the times and their ratio;
//   - StartUpInChildProcesses: both started as child processes of this
//     executable, in turn, timed from the exec to the first paint, with the
//     peak memory (getrusage) of each at that moment; medians and ratios;
// and the parts of the program's start-up: the window's construction, the
// load of the stored fields, a reload into the bound widgets, and every
// page shown once after the start.
//   QT_QPA_PLATFORM=offscreen ./startup_bench
#include "bench_child.h"

#include "app/form1/main_window.h"
#include "app/link/link_setup.h"
#include "app/link/messages.h"
#include "app/program_pages.h"
#include "store/main_window_fields.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kBareLineEdits = 305;
constexpr int kBareColumns = 20;

// The program as main() puts it together: the shared context, every page
// registered, the server link (its timers too slow to send anything while
// measured), then the main window.
struct Program {
  std::unique_ptr<rtu::AppContext> ctx;
  std::unique_ptr<rtu::InstalledLink> link;
  std::unique_ptr<rtu::MainWindow> form1;

  Program() {
    ctx = std::make_unique<rtu::AppContext>();
    ctx->quit = [] {};
    rtu::registerProgramPages(*ctx);
    link = std::make_unique<rtu::InstalledLink>(*ctx, rtu::LinkTimings{600000, 600000});
    form1 = std::make_unique<rtu::MainWindow>(*ctx);
  }
  ~Program() {
    ctx->groups.closeAll();
    form1.reset();
    link.reset();
    ctx.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// A bare Qt window: the program's caption, a tab strip with its eleven
// tabs, and under it one page of 305 line edits (as many as the stored
// fields), each with a short text; as large as the program's window.
std::unique_ptr<QMainWindow> makeBareWindow(QSize size) {
  auto window = std::make_unique<QMainWindow>();
  window->setWindowTitle(QString::fromUtf8("澜枢设置软件 V3.6  网络版"));
  auto* central = new QWidget(window.get());
  auto* layout = new QVBoxLayout(central);
  auto* tabs = new QTabBar(central);
  for (const QString& caption : rtu::MainWindow::tabCaptions()) tabs->addTab(caption);
  layout->addWidget(tabs);
  auto* page = new QWidget(central);
  auto* grid = new QGridLayout(page);
  for (int i = 0; i < kBareLineEdits; ++i) grid->addWidget(new QLineEdit(QString::number(i), page), i / kBareColumns, i % kBareColumns);
  layout->addWidget(page, 1);
  window->setCentralWidget(central);
  window->resize(size);
  return window;
}

// Shows `window` and returns once it has been painted.
void showAndPaint(QWidget& window) {
  struct FirstPaint : QObject {
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted = true;
      return false;
    }
  } watch;
  window.installEventFilter(&watch);
  window.show();
  QElapsedTimer guard;
  guard.start();
  while (!watch.painted && guard.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  window.removeEventFilter(&watch);
  if (!watch.painted) {
    std::fprintf(stderr, "the window was never painted\n");
    std::abort();
  }
}

// A store folder as a second start finds it (every file present), under
// RTU_SET_ROOT, which child processes inherit; and the size the program's
// window takes, which the bare window takes too.
QSize prepareFolder() {
  static QTemporaryDir dir;
  static const QSize windowSize = [] {
    qputenv("RTU_SET_ROOT", QFile::encodeName(dir.path()));
    Program first;  // the first start writes the 308 files
    return first.form1->size();
  }();
  return windowSize;
}

double msSince(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Both windows built, shown and painted once, in turn, each destroyed
// before the other is made; their destruction is not counted.
void StartUpBesideBareWindow(benchmark::State& state) {
  const QSize size = prepareFolder();
  double bareMs = 0;
  double mainMs = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    double bareOnce = 0;
    double mainOnce = 0;
    {
      t.start();
      auto bare = makeBareWindow(size);
      showAndPaint(*bare);
      bareOnce = msSince(t);
    }
    {
      t.start();
      Program program;
      showAndPaint(*program.form1);
      mainOnce = msSince(t);
    }
    bareMs += bareOnce;
    mainMs += mainOnce;
    state.SetIterationTime((bareOnce + mainOnce) / 1e3);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bare_ms"] = bareMs / n;
  state.counters["main_ms"] = mainMs / n;
  state.counters["ratio"] = mainMs / bareMs;
}
BENCHMARK(StartUpBesideBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- children

std::int64_t monotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The value of `--name=` among the arguments; "" when absent.
std::string argument(int argc, char** argv, const char* name) {
  const std::string prefix = std::string("--") + name + "=";
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) return argv[i] + prefix.size();
  return {};
}

// VmHWM of /proc/self/status: the peak resident memory of this process
// image (getrusage's would count the parent's, which the fork copied).
long peakResidentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

// A child's start-up: `build` makes the window once the application exists;
// prints the nanoseconds from the parent's --t0-ns (taken just before the
// exec) to the first paint, and the peak resident memory in KiB so far.
int childStartUp(int argc, char** argv, const std::function<QWidget*(QApplication&)>& build) {
  const std::int64_t t0 = std::atoll(argument(argc, argv, "t0-ns").c_str());
  QApplication app(argc, argv);
  QWidget* window = build(app);
  showAndPaint(*window);
  const std::int64_t elapsed = monotonicNs() - t0;
  std::printf("%lld %ld\n", static_cast<long long>(elapsed), peakResidentKiB());
  std::fflush(stdout);
  std::_Exit(0);  // the teardown is no part of the start-up
}

const rtu::bench::ChildProgram kBareChild("bare", [](int argc, char** argv) {
  const QStringList wh = QString::fromStdString(argument(argc, argv, "size")).split('x');
  const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
  return childStartUp(argc, argv, [size](QApplication&) { return makeBareWindow(size).release(); });
});

// As main() starts the program.
const rtu::bench::ChildProgram kMainChild("main", [](int argc, char** argv) {
  return childStartUp(argc, argv, [](QApplication& app) -> QWidget* {
    rtu::installChineseTranslation(app);
    QApplication::setQuitOnLastWindowClosed(false);
    return (new Program)->form1.get();  // kept until the child ends
  });
});

struct ChildResult {
  double ms = 0;
  double peakKiB = 0;
};

ChildResult runChild(const char* name, QSize size) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const QStringList args = {QString::fromStdString(rtu::bench::childArgument(name)),
                            QStringLiteral("--size=%1x%2").arg(size.width()).arg(size.height())};
  const std::int64_t t0 = monotonicNs();
  child.start(QCoreApplication::applicationFilePath(), args + QStringList{QStringLiteral("--t0-ns=%1").arg(t0)});
  if (!child.waitForFinished(60000) || child.exitCode() != 0) {
    std::fprintf(stderr, "child %s failed\n", name);
    std::abort();
  }
  const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
  if (fields.size() != 2) {
    std::fprintf(stderr, "child %s: no measure\n", name);
    std::abort();
  }
  return {fields[0].toDouble() / 1e6, fields[1].toDouble()};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Arg: the pairs of starts; the bare window first in one pair, second in
// the next.
void StartUpInChildProcesses(benchmark::State& state) {
  const QSize size = prepareFolder();
  std::vector<double> bareMs, mainMs, barePeak, mainPeak;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    for (int pair = 0; pair < state.range(0); ++pair) {
      for (int k = 0; k < 2; ++k) {
        const bool bare = (pair + k) % 2 == 0;
        const ChildResult r = runChild(bare ? "bare" : "main", size);
        (bare ? bareMs : mainMs).push_back(r.ms);
        (bare ? barePeak : mainPeak).push_back(r.peakKiB);
      }
    }
    state.SetIterationTime(t.nsecsElapsed() / 1e9);
  }
  state.counters["bare_ms"] = median(bareMs);
  state.counters["main_ms"] = median(mainMs);
  state.counters["ratio"] = median(mainMs) / median(bareMs);
  state.counters["bare_peak_MiB"] = median(barePeak) / 1024;
  state.counters["main_peak_MiB"] = median(mainPeak) / 1024;
  state.counters["peak_ratio"] = median(mainPeak) / median(barePeak);
}
BENCHMARK(StartUpInChildProcesses)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------ parts

// Only the window's construction (the pages it builds and the start-up load).
void ConstructAndLoad(benchmark::State& state) {
  prepareFolder();
  for (auto _ : state) {
    Program program;
    benchmark::DoNotOptimize(program.form1.get());
  }
}
BENCHMARK(ConstructAndLoad)->Unit(benchmark::kMillisecond);

// The 305 fields read from the folder into a model with no widgets.
void LoadFieldsOnly(benchmark::State& state) {
  prepareFolder();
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
  prepareFolder();
  Program program;
  for (auto _ : state) {
    // Change every value so the widgets have something to follow.
    for (const rtu::FieldSpec& fieldSpec : rtu::mainWindowFields())
      program.ctx->main.setText(fieldSpec.control, QStringLiteral("x"));
    program.form1->formLoad();
  }
}
BENCHMARK(ReloadIntoBoundWidgets)->Unit(benchmark::kMillisecond);

// After the start-up, each of the ten pages shown by its tab and painted,
// in turn: what a user who visits every page waits for in all.
void EveryPageShownOnce(benchmark::State& state) {
  prepareFolder();
  for (auto _ : state) {
    state.PauseTiming();
    {
      Program program;
      showAndPaint(*program.form1);
      state.ResumeTiming();
      QTabBar* tabs = program.form1->tabStrip();
      for (int tab = 1; tab < 10; ++tab) {
        tabs->setCurrentIndex(tab);
        program.form1->repaint();
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(EveryPageShownOnce)->Unit(benchmark::kMillisecond);

}  // namespace
