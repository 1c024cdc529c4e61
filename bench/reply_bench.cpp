// Replies applied per second by the data-arrival handler of the program's
// main window (shown, with the pages the program registers):
//   - an alarm-content reply of group 1, its page hidden or shown; two
//     replies in turn, so that every field changes every time;
//   - unit texts after 10, 10,000 and 20,000 earlier short ones, and after
//     10 and 1,000 earlier ones of 150 characters, the page with the send
//     log shown: a text must cost the same however many came before, also
//     once the status lines are full and every text cuts them;
//   - a unit text appended to the status lines and painted, with the relay
//     page's line and a relay-command window's line shown, the lines holding
//     a short text or a full line of kStatusLineChars characters: a text
//     must cost the same however long the line it runs on.
// The replies go to the data-arrival handler in batches as the socket's are
// (ServerLink::kDatagramsPerBatch, the widgets following once per batch),
// and pending events (layout, painting) run between two batches; all of it
// counts in the time.
//   QT_QPA_PLATFORM=offscreen ./reply_bench
#include "app/form1/main_window.h"
#include "app/program_pages.h"
#include "app/link/server_link.h"
#include "app/kit/status_line_view.h"
#include "app/shell/bindings.h"
#include "pages/alarm/alarm_codes.h"
#include "pages/alarm/alarm_record.h"
#include "pages/alarm/alarm_reply.h"
#include "pages/relay_commands/relay_test_send.h"
#include "pages/relay_commands/ui/relay_commands_ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTabBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kRepliesPerBatch = rtu::ServerLink::kDatagramsPerBatch;
// The six ID bytes of the unit every datagram comes from.
const rtu::Bytes kUnitIdBytes = {0x13, 0x91, 0x23, 0x45, 0x67, 0x8F};

// The main window as the program shows it, on a store folder of its own.
struct Program {
  QTemporaryDir root;
  std::unique_ptr<rtu::AppContext> ctx;
  std::unique_ptr<rtu::MainWindow> form1;
  std::optional<rtu::WidgetUpdateBatch> batch;

  Program() {
    qputenv("RTU_SET_ROOT", QFile::encodeName(root.path()));
    ctx = std::make_unique<rtu::AppContext>();
    ctx->quit = [] {};
    rtu::registerProgramPages(*ctx);
    form1 = std::make_unique<rtu::MainWindow>(*ctx);
    form1->show();
    QApplication::processEvents();
  }
  ~Program() {
    endBatch();
    form1.reset();
    ctx.reset();
    qunsetenv("RTU_SET_ROOT");
  }
  // The page of tab `index` (from 0), as a click selects it.
  void selectTab(int index) {
    form1->tabStrip()->setCurrentIndex(index);
    QApplication::processEvents();
  }
  void receive(const rtu::Bytes& datagram, std::int64_t count) {
    if (!batch) batch.emplace();
    ctx->dispatcher.receive(datagram);
    if (count % kRepliesPerBatch == kRepliesPerBatch - 1) endBatch();
  }
  // The widgets catch up, then input and painting run.
  void endBatch() {
    batch.reset();
    QApplication::processEvents();
  }
};

void putText(rtu::Bytes& out, std::size_t at, const QString& text, std::size_t slotBytes) {
  for (std::size_t i = 0; i < slotBytes / 2 && i < static_cast<std::size_t>(text.size()); ++i) {
    out[at + 2 * i] = static_cast<std::uint8_t>(text[static_cast<qsizetype>(i)].unicode() >> 8);
    out[at + 2 * i + 1] = static_cast<std::uint8_t>(text[static_cast<qsizetype>(i)].unicode());
  }
}

// An AlarmContentReply of group 1 whose every code and text depends on `variant`.
rtu::Bytes alarmReply(int variant) {
  using namespace rtu::alarm;
  rtu::Bytes d{0x76};
  d.insert(d.end(), kUnitIdBytes.begin(), kUnitIdBytes.end());
  d.push_back(kAlarmContentReplyKind);
  d.push_back('1');
  const std::size_t first = d.size();
  d.resize(first + kInputsPerGroup * kRecordSize + 2, 0xFF);
  const auto code = [variant](const CodeTable& table, int k) {
    return table.encode(table.entries()[(k + variant) % table.entries().size()]);
  };
  for (int k = 0; k < kInputsPerGroup; ++k) {
    const std::size_t s = first + static_cast<std::size_t>(k * kRecordSize);
    d[s] = 0x00;
    d[s + kArmingOffset] = code(armingCode(), k);
    d[s + kNumberGroupOffset] = code(numberGroupCode(), k);
    d[s + kTriggerEdgeOffset] = code(triggerEdgeCode(), k);
    d[s + kAlarmModeOffset] = code(alarmModeCode(), k);
    putText(d, s + kMessageOffset, QStringLiteral("第%1路报警（%2），请查看！").arg(k + 1).arg(variant), kMessageSlotBytes);
    putText(d, s + kApplianceOffset, QStringLiteral("电器%1-%2").arg(k + 1).arg(variant), kApplianceSlotBytes);
  }
  d[first + kInputsPerGroup * kRecordSize] = encodeInputUse(variant % 2 == 0);
  return d;
}

// A UnitText: 0x46, the ID bytes, the text as UTF-16 high byte first, FF FF, one more byte.
rtu::Bytes unitText(const QString& text) {
  rtu::Bytes d{0x46};
  d.insert(d.end(), kUnitIdBytes.begin(), kUnitIdBytes.end());
  for (QChar c : text) {
    d.push_back(static_cast<std::uint8_t>(c.unicode() >> 8));
    d.push_back(static_cast<std::uint8_t>(c.unicode()));
  }
  d.insert(d.end(), {0xFF, 0xFF, 0x00});
  return d;
}

// The timed loop: the two datagrams in turn, one per iteration.
void measure(benchmark::State& state, Program& program, const std::vector<rtu::Bytes>& twoDatagrams) {
  std::int64_t n = 0;
  for (auto _ : state) {
    program.receive(twoDatagrams[n % 2], n);
    ++n;
  }
  program.endBatch();
  state.counters["replies_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

// Arg 0: the alarm-content page hidden (the first page shown); 1: shown.
void AlarmContentReply(benchmark::State& state) {
  Program program;
  if (state.range(0) == 1) program.selectTab(7);  // "报警内容设置"
  measure(state, program, {alarmReply(0), alarmReply(1)});
}
BENCHMARK(AlarmContentReply)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Two unit texts of `length` characters (from 6), told apart by one character.
std::vector<rtu::Bytes> unitTexts(int length) {
  const QString filler = QStringLiteral("，请查看").repeated(length).left(length - 6);
  return {unitText(QStringLiteral("第3路已打开") + filler), unitText(QStringLiteral("第3路已关闭") + filler)};
}

// Args: the unit texts that came before, and the length of every text, with
// the send log's page shown. 20,000 short texts or 1,000 of 150 characters
// fill the status lines to their bound, so that every further text cuts
// them: it must cost what a text costs after 10 of the same length.
void UnitTextAfter(benchmark::State& state) {
  Program program;
  program.selectTab(5);  // " 空调遥控 ": Label1(80) and the send log
  const std::vector<rtu::Bytes> texts = unitTexts(static_cast<int>(state.range(1)));
  for (std::int64_t i = 0; i < state.range(0); ++i) program.receive(texts[i % 2], i);
  program.endBatch();
  measure(state, program, texts);
}
// A fixed number of texts, so that the log holds about as many as asked;
// repeated on a fresh window, as a few batches are a short measure.
BENCHMARK(UnitTextAfter)
    ->ArgNames({"before", "chars"})
    ->Args({10, 6})
    ->Args({10000, 6})
    ->Args({20000, 6})
    ->Args({10, 150})
    ->Args({1000, 150})
    ->Iterations(640)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
 public:
  std::int64_t paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Arg 0: the status lines hold a short text; 1: a full line of
// kStatusLineChars characters, which every text then cuts at its front.
// Each text is one batch, painted before the next.
void UnitTextOnStatusLines(benchmark::State& state) {
  using rtu::relay::kMainAirconStatusLine;
  using rtu::relay::kMainRelayStatusLine;
  using rtu::relay::kWindowStatusLine;
  Program program;
  program.selectTab(2);  // " 遥控设置 ": Label1(79)
  program.form1->findChild<QAbstractButton*>(QStringLiteral("Command4"))->click();  // Form4
  QApplication::processEvents();
  QWidget* form4 = program.ctx->groups.window(rtu::GroupFamily::RelayCommands, 2);
  rtu::FieldModel* form4Model = program.ctx->groups.loadedModel(rtu::GroupFamily::RelayCommands, 2);
  const QString start = state.range(0) == 0
                            ? QStringLiteral("已发送“打开第9路” ...... ")
                            : QStringLiteral("第9路已打开，").repeated(rtu::relay::kStatusLineChars / 6 + 1).left(rtu::relay::kStatusLineChars);
  program.ctx->main.setText(kMainRelayStatusLine, start);
  program.ctx->main.setText(kMainAirconStatusLine, start);
  form4Model->setText(kWindowStatusLine, start);
  QApplication::processEvents();

  PaintCounter counter;
  const std::vector<rtu::StatusLineView*> lines = {
      program.form1->findChild<rtu::StatusLineView*>(kMainRelayStatusLine),
      form4->findChild<rtu::StatusLineView*>(kWindowStatusLine)};
  for (rtu::StatusLineView* line : lines) line->viewport()->installEventFilter(&counter);
  const std::vector<rtu::Bytes> texts = unitTexts(30);
  std::int64_t n = 0;
  for (auto _ : state) {
    {
      rtu::WidgetUpdateBatch batch;
      program.ctx->dispatcher.receive(texts[n % 2]);
    }
    QApplication::processEvents();
    ++n;
  }
  for (rtu::StatusLineView* line : lines) line->viewport()->removeEventFilter(&counter);
  state.counters["texts_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
  state.counters["paints_per_text"] = static_cast<double>(counter.paints) / static_cast<double>(std::max<std::int64_t>(n, 1));
  state.counters["line_chars"] = static_cast<double>(form4Model->text(kWindowStatusLine).size());
}
// A fixed number of texts, so that the short line stays short (about 6,000
// characters at the end); repeated on a fresh window.
BENCHMARK(UnitTextOnStatusLines)
    ->ArgName("full")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
