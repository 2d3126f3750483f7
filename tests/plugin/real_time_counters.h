// Counts what the plugin's process call must never do, on the thread running it: allocate
// memory or lock a mutex. Unlike the operator new counter of tests/support, it counts on the
// process thread alone (the plugin's worker allocates freely meanwhile) and at the C library's
// level, where the plugin framework's C code allocates too. Sanitizer builds wrap these
// functions themselves, so there the counts are not available.
#pragma once

#include <cstdint>

namespace murmitron::plugin_test {

bool CountersAvailable();
struct RealTimeCounts {
  int64_t Allocations = 0;
  int64_t Locks = 0;
};
RealTimeCounts CountsDuringRuns();
void ResetCounts();

}  // namespace murmitron::plugin_test
