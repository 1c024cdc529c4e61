// The main() of the benchmarks: a QApplication (on the offscreen platform
// unless QT_QPA_PLATFORM says otherwise), then every registered benchmark;
// or, given --bench-child=NAME, the child program NAME alone (bench_child.h).
#include "bench_child.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rtu::bench {
namespace {

constexpr const char kChildOption[] = "--bench-child=";

std::map<std::string, ChildMain>& registry() {
  static std::map<std::string, ChildMain> programs;
  return programs;
}

}  // namespace

ChildProgram::ChildProgram(const std::string& name, ChildMain run) { registry()[name] = std::move(run); }

const std::map<std::string, ChildMain>& childPrograms() { return registry(); }

std::string childArgument(const std::string& name) { return kChildOption + name; }

}  // namespace rtu::bench

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc > 1 && std::strncmp(argv[1], rtu::bench::kChildOption, std::strlen(rtu::bench::kChildOption)) == 0) {
    const std::string name = argv[1] + std::strlen(rtu::bench::kChildOption);
    const auto& programs = rtu::bench::childPrograms();
    const auto it = programs.find(name);
    if (it == programs.end()) {
      std::fprintf(stderr, "no child program %s\n", name.c_str());
      return 2;
    }
    return it->second(argc, argv);
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
