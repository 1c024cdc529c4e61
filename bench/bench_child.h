#pragma once

// Programs a benchmark starts as child processes of its own executable, to
// measure what only a whole process shows (the start-up from exec, the peak
// memory). A benchmark file registers one at namespace scope:
//
//   const rtu::bench::ChildProgram kChild("bare", [](int argc, char** argv) { ... return 0; });
//
// and starts it as `<executable> --bench-child=bare <args>`: the shared
// main() then runs that program instead of the benchmarks, before any
// QApplication exists (the child makes its own).
#include <functional>
#include <map>
#include <string>

namespace rtu::bench {

using ChildMain = std::function<int(int argc, char** argv)>;

class ChildProgram {
 public:
  ChildProgram(const std::string& name, ChildMain run);
};

// The registered programs by name.
const std::map<std::string, ChildMain>& childPrograms();

// The argument that makes the executable run child program `name`.
std::string childArgument(const std::string& name);

}  // namespace rtu::bench
