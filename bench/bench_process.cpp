// murmitron-render as its users meet it: the whole process, from its start to its exit, on the
// reference presets (tests/data/reference), in a folder holding the default samples (see
// renderer_runs.h for which program runs). Peak memory is not taken here (a child's peak counts the
// parent's memory until it starts the program); docs/performance.md gives it from
// /usr/bin/time -v.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "renderer_runs.h"

namespace murmitron {
namespace {

namespace fs = std::filesystem;

constexpr int kHundred = 100;

fs::path RunFolder() { return bench::RunFolder("murmitron-bench-runs", {"tests/data/reference"}); }

using bench::RunRenderer;

void RemoveSounds(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("Snd")) fs::remove(entry.path());
  }
}

// Every iteration writes the sounds under the names a first run gets.
void ProcessLoop(benchmark::State& state, const std::vector<std::string>& args) {
  const fs::path folder = RunFolder();
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  for (auto _ : state) {
    if (RunRenderer(args) != 0) {
      state.SkipWithError("murmitron-render failed");
      break;
    }
    state.PauseTiming();
    RemoveSounds(folder);
    state.ResumeTiming();
  }
  fs::current_path(before);
}

void BM_ProcessTypical(benchmark::State& state) { ProcessLoop(state, {"typical.mrp"}); }
void BM_ProcessHeavy(benchmark::State& state) { ProcessLoop(state, {"heavy.mrp"}); }
void BM_ProcessTypicalHundred(benchmark::State& state) {
  ProcessLoop(state, std::vector<std::string>(kHundred, "typical.mrp"));
}
// The same hundred on one worker.
void BM_ProcessTypicalHundredOneJob(benchmark::State& state) {
  std::vector<std::string> args(kHundred, "typical.mrp");
  args.insert(args.end(), {"--jobs", "1"});
  ProcessLoop(state, args);
}

BENCHMARK(BM_ProcessTypical)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProcessHeavy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProcessTypicalHundred)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProcessTypicalHundredOneJob)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace murmitron
