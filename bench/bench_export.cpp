// A sample pack finished in one call: the golden presets (tests/data/golden) rendered by the
// built murmitron-render, named after their presets into one folder, brought to -18 LUFS under
// the -1 dBTP ceiling, at 48 kHz in 24 bits; beside it the same batch as plain 16-bit files at
// 44.1 kHz, so that the finishing's own share shows. Each run replaces the files of the last.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "renderer_runs.h"

namespace murmitron {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> GoldenPresets(const fs::path& folder) {
  std::vector<std::string> presets;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".mrp") presets.push_back(entry.path().filename().string());
  }
  return presets;
}

void ExportBatch(benchmark::State& state, const std::vector<std::string>& finishing) {
  const fs::path folder = bench::RunFolder("murmitron-bench-export", {"tests/data/golden"});
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  std::vector<std::string> args = GoldenPresets(folder);
  const auto presets = static_cast<int64_t>(args.size());
  args.insert(args.end(), {"--name-from-preset", "--output-dir", "pack", "--format", "flac",
                           "--force"});
  args.insert(args.end(), finishing.begin(), finishing.end());
  for (auto _ : state) {
    if (bench::RunRenderer(args) != 0) {
      state.SkipWithError("murmitron-render failed");
      break;
    }
  }
  state.counters["presets"] = static_cast<double>(presets);
  fs::current_path(before);
}

void BM_ExportGoldenPlain(benchmark::State& state) { ExportBatch(state, {}); }
void BM_ExportGoldenFinished(benchmark::State& state) {
  ExportBatch(state, {"--normalize", "lufs:-18", "--rate", "48000", "--bits", "24"});
}

BENCHMARK(BM_ExportGoldenPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportGoldenFinished)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace murmitron
