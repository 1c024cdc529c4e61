// Start-up of the main window on a full store folder (every field file
// present, as a second start finds it), beside a bare Qt window with the
// same caption, eleven tabs and 305 line edits:
//   - StartUpBesideBareWindow: both built, shown and painted once in this
//     process, in turn; the times and their ratio;
//   - StartUpInChildProcesses: both started as child processes of this
//     executable, in turn, timed from the exec to the first paint, with the
//     peak memory (getrusage) of each at that moment; medians and ratios;
//   - StartUpWithRememberedIds: the start-up with 10,000 unit IDs in the
//     history beside the start-up with 10, in turn; both times and their
//     ratio;
//   - FirstVisitBesideLaterVisit/<tab>: after the start-up, the page of one
//     tab shown by its tab and painted for the first time (it is built then)
//     beside the same page shown again after the first page; both times and
//     their ratio;
//   - EveryPageVisitedInChildProcesses: the program started as a child
//     process, every page shown once by its tab, and the peak memory then,
//     beside the bare window's peak after its first paint; medians and ratio;
// and the parts of the program's start-up: the window's construction, the
// load of the stored fields, a reload into the bound widgets, and every
// page shown once after the start. The program runs on the event loop its
// main() chooses; the bare window's child processes on Qt's default one.
//   QT_QPA_PLATFORM=offscreen ./startup_bench
#include "bench_child.h"

#include "app/form1/main_window.h"
#include "app/link/link_setup.h"
#include "app/link/messages.h"
#include "app/program_pages.h"
#include "store/main_window_fields.h"
#include "store/unit_ids.h"

#include <QApplication>
#include <QDir>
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
#include <string>
#include <utility>
#include <vector>

namespace {

// main() chooses Qt's own event loop before the application exists; this
// executable's application (made in the shared main) runs on it too, as the
// program does. The bare window's children run on Qt's default one.
const bool kProgramEventLoop = qputenv("QT_NO_GLIB", "1");

constexpr int kBareLineEdits = 305;
constexpr int kBareColumns = 20;

// The program as main() puts it together: the shared context, every page
// registered, the server link (its timers too slow to send anything while
// measured), then the main window.
struct Program {
  std::unique_ptr<rtu::AppContext> ctx;
  std::unique_ptr<rtu::InstalledLink> link;
  std::unique_ptr<rtu::MainWindow> form1;

  explicit Program(const QString& folder = rtu::FieldStore::defaultFolder()) {
    ctx = std::make_unique<rtu::AppContext>(folder);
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

// Paints anywhere in the application while it lives.
class PaintWatch : public QObject {
 public:
  PaintWatch() { QCoreApplication::instance()->installEventFilter(this); }
  ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// Selects tab `tab` as a click does and returns once the window has
// painted the page it shows.
void visitTab(rtu::MainWindow& window, int tab) {
  PaintWatch watch;
  window.tabStrip()->setCurrentIndex(tab);
  QElapsedTimer guard;
  guard.start();
  while (!watch.painted && guard.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  if (!watch.painted) {
    std::fprintf(stderr, "tab %d was never painted\n", tab);
    std::abort();
  }
}

// The tabs whose pages are built when first shown: all but the first page
// (built at the start) and the exit tab.
constexpr int kFirstLaterPageTab = 1;
constexpr int kLastPageTab = 9;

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

// Runs `once` per iteration, which returns two times in milliseconds, a
// baseline's and what is set beside it; reports their means as
// "<baseline>_ms" and "<beside>_ms", and the ratio beside / baseline.
template <typename Once>
void besideEachOther(benchmark::State& state, const std::string& baseline, const std::string& beside, Once once) {
  double baselineMs = 0;
  double besideMs = 0;
  for (auto _ : state) {
    const auto [first, second] = once();
    baselineMs += first;
    besideMs += second;
    state.SetIterationTime((first + second) / 1e3);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters[baseline + "_ms"] = baselineMs / n;
  state.counters[beside + "_ms"] = besideMs / n;
  state.counters["ratio"] = besideMs / baselineMs;
}

// The milliseconds to build, show and paint a window; its destruction is
// not counted.
double bareStartMs(QSize size) {
  QElapsedTimer t;
  t.start();
  auto bare = makeBareWindow(size);
  showAndPaint(*bare);
  return msSince(t);
}

double programStartMs(const QString& folder = rtu::FieldStore::defaultFolder()) {
  QElapsedTimer t;
  t.start();
  Program program(folder);
  showAndPaint(*program.form1);
  return msSince(t);
}

// Both windows built, shown and painted once, in turn, each destroyed
// before the other is made.
void StartUpBesideBareWindow(benchmark::State& state) {
  const QSize size = prepareFolder();
  besideEachOther(state, "bare", "main", [size] { return std::pair(bareStartMs(size), programStartMs()); });
}
BENCHMARK(StartUpBesideBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// A copy of the full store folder whose unit-ID history holds `count` IDs
// of eleven digits.
QString folderWithHistory(int count) {
  static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
  const QString source = rtu::FieldStore::defaultFolder();
  auto& dir = dirs.emplace_back(std::make_unique<QTemporaryDir>());
  const QString folder = QDir(dir->path()).filePath(QStringLiteral("RTU SET"));
  QDir().mkpath(folder);
  for (const QString& name : QDir(source).entryList(QDir::Files))
    QFile::copy(QDir(source).filePath(name), QDir(folder).filePath(name));
  QFile history(QDir(folder).filePath(rtu::kUnitIdHistoryFile));
  if (!history.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  for (int i = 0; i < count; ++i) history.write(QByteArray::number(13900000000LL + 7919LL * i) + "\r\n");
  return folder;
}

// The start-up with a history of 10 unit IDs and with one of 10,000, in turn.
void StartUpWithRememberedIds(benchmark::State& state) {
  prepareFolder();
  static const QString few = folderWithHistory(10);
  static const QString many = folderWithHistory(10000);
  besideEachOther(state, "ids10", "ids10000", [] { return std::pair(programStartMs(few), programStartMs(many)); });
}
BENCHMARK(StartUpWithRememberedIds)->UseManualTime()->Unit(benchmark::kMillisecond);

// The milliseconds from selecting tab `tab` to the paint of its page.
double visitMs(rtu::MainWindow& window, int tab) {
  QElapsedTimer t;
  t.start();
  visitTab(window, tab);
  return msSince(t);
}

// Arg: the tab. Each iteration starts the program (not counted), shows the
// tab's page for the first time, shows the first page (not counted), then
// the tab's page again.
void FirstVisitBesideLaterVisit(benchmark::State& state) {
  prepareFolder();
  const int tab = static_cast<int>(state.range(0));
  state.SetLabel(rtu::MainWindow::tabCaptions().value(tab).trimmed().toStdString());
  besideEachOther(state, "later", "first", [tab] {
    Program program;
    showAndPaint(*program.form1);
    const double first = visitMs(*program.form1, tab);
    visitTab(*program.form1, 0);
    return std::pair(visitMs(*program.form1, tab), first);
  });
}
BENCHMARK(FirstVisitBesideLaterVisit)
    ->DenseRange(kFirstLaterPageTab, kLastPageTab)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
// exec) to the first paint, or to the end of `afterPaint` when given, and
// the peak resident memory in KiB so far.
int childStartUp(int argc, char** argv, const std::function<QWidget*(QApplication&)>& build,
                 const std::function<void(QWidget&)>& afterPaint = {}) {
  const std::int64_t t0 = std::atoll(argument(argc, argv, "t0-ns").c_str());
  QApplication app(argc, argv);
  QWidget* window = build(app);
  showAndPaint(*window);
  if (afterPaint) afterPaint(*window);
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

// The program as main() starts it.
QWidget* startProgram(QApplication& app) {
  rtu::installChineseTranslation(app);
  QApplication::setQuitOnLastWindowClosed(false);
  return (new Program)->form1.get();  // kept until the child ends
}

const rtu::bench::ChildProgram kMainChild("main", [](int argc, char** argv) {
  return childStartUp(argc, argv, startProgram);
});

// The program, then every page shown once by its tab.
const rtu::bench::ChildProgram kEveryPageChild("every-page", [](int argc, char** argv) {
  return childStartUp(argc, argv, startProgram, [](QWidget& window) {
    for (int tab = kFirstLaterPageTab; tab <= kLastPageTab; ++tab) visitTab(static_cast<rtu::MainWindow&>(window), tab);
  });
});

struct ChildResult {
  double ms = 0;
  double peakKiB = 0;
};

ChildResult runChild(const char* name, QSize size) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  if (std::strcmp(name, "bare") == 0) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_NO_GLIB"));
    child.setProcessEnvironment(environment);
  }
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

// The median of one measure of the children's results.
double median(const std::vector<ChildResult>& results, double ChildResult::*measure) {
  std::vector<double> values;
  for (const ChildResult& r : results) values.push_back(r.*measure);
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Arg: the pairs of starts of the bare window's child and child `other`;
// the bare window first in one pair, second in the next. Their results,
// the bare window's first.
std::pair<std::vector<ChildResult>, std::vector<ChildResult>> childPairs(benchmark::State& state, const char* other) {
  const QSize size = prepareFolder();
  std::vector<ChildResult> bare, others;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    for (int pair = 0; pair < state.range(0); ++pair) {
      for (int k = 0; k < 2; ++k) {
        const bool isBare = (pair + k) % 2 == 0;
        (isBare ? bare : others).push_back(runChild(isBare ? "bare" : other, size));
      }
    }
    state.SetIterationTime(t.nsecsElapsed() / 1e9);
  }
  return {bare, others};
}

void StartUpInChildProcesses(benchmark::State& state) {
  const auto [bare, main] = childPairs(state, "main");
  state.counters["bare_ms"] = median(bare, &ChildResult::ms);
  state.counters["main_ms"] = median(main, &ChildResult::ms);
  state.counters["ratio"] = median(main, &ChildResult::ms) / median(bare, &ChildResult::ms);
  state.counters["bare_peak_MiB"] = median(bare, &ChildResult::peakKiB) / 1024;
  state.counters["main_peak_MiB"] = median(main, &ChildResult::peakKiB) / 1024;
  state.counters["peak_ratio"] = median(main, &ChildResult::peakKiB) / median(bare, &ChildResult::peakKiB);
}
BENCHMARK(StartUpInChildProcesses)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The program's child shows every page once before it measures.
void EveryPageVisitedInChildProcesses(benchmark::State& state) {
  const auto [bare, pages] = childPairs(state, "every-page");
  state.counters["bare_peak_MiB"] = median(bare, &ChildResult::peakKiB) / 1024;
  state.counters["pages_peak_MiB"] = median(pages, &ChildResult::peakKiB) / 1024;
  state.counters["peak_ratio"] = median(pages, &ChildResult::peakKiB) / median(bare, &ChildResult::peakKiB);
}
BENCHMARK(EveryPageVisitedInChildProcesses)->Arg(5)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
