// One-click sounds: a fresh sound of a category made on a started core (the window's "Generate"
// item, without the window), and the renderer's --generate writing a thousand of them, presets and
// WAV files, on as many workers as there are processors.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "cli/render_command.h"
#include "core/murmitron_core.h"
#include "library/categories.h"
#include "library/generators.h"

namespace murmitron {
namespace {

namespace fs = std::filesystem;

// One sound of each category in turn, each from a seed of its own.
void BM_GenerateEachCategory(benchmark::State& state) {
  MurmitronCore core;
  core.Start();
  uint64_t seed = 0;
  const auto categories = library::Categories();
  for (auto _ : state) {
    for (const library::Category& category : categories) library::Generate(core, category, seed++);
  }
  state.counters["sounds/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * categories.size()), benchmark::Counter::kIsRate);
}

// "--generate Kick --count 1000": kicks of 0.3 to 0.6 s, about the length of the typical
// reference sound and longer, with the files written.
void BM_GenerateThousandKicks(benchmark::State& state) {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path folder = fs::path(tmp != nullptr ? tmp : "/tmp") / "murmitron-bench-generate";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    state.ResumeTiming();
    std::ostringstream out, err;
    if (cli::RunCommandLine(
            {"--generate", "Kick", "--count", "1000", "--output-dir", folder.string()}, out, err) !=
        cli::kExitOk) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  fs::remove_all(folder);
}

BENCHMARK(BM_GenerateEachCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateThousandKicks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace murmitron
