#pragma once

// How long a test waits for what should come soon (a datagram, a window's
// activation, a timer's tick), in milliseconds. Every such wait ends as
// soon as its condition holds, so the bound only tells when the condition
// never comes: it is long enough for a machine busy with other programs.
// How long something takes is measured by a benchmark, not a test.

namespace rtu::test {

inline constexpr int kPatienceMs = 30000;

}  // namespace rtu::test
