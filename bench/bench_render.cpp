// Whole renders of the two reference presets, as a user's slider move causes them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core_probe.h"
#include "reference_presets.h"

namespace murmitron {
namespace {

// The heavy preset's sample files are written here once per run.
std::string ScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp != nullptr ? tmp : "/tmp") + "/murmitron-bench";
}

std::unique_ptr<MurmitronCore> MakeCore(bool heavy, bool straightforward) {
  auto core = std::make_unique<MurmitronCore>();
  CoreProbe::UseStraightforwardArithmetic(*core, straightforward);
  if (heavy) {
    const std::string error = BuildHeavyPreset(*core, ScratchFolder());
    if (!error.empty()) return nullptr;
  } else {
    BuildTypicalPreset(*core);
  }
  core->RenderAll();
  return core;
}

// full: the filtered oscillators render again, as after any oscillator change; otherwise only
// CutOffBar moves, the pre-render cache holds.
void RenderLoop(benchmark::State& state, bool heavy, bool full, bool straightforward = false) {
  const std::unique_ptr<MurmitronCore> core = MakeCore(heavy, straightforward);
  if (core == nullptr) {
    state.SkipWithError("the heavy preset's sample files could not be written");
    return;
  }
  int32_t cutOff = 200;
  for (auto _ : state) {
    if (full) {
      core->RenderAll();
    } else {
      cutOff = cutOff == 200 ? 201 : 200;
      core->Store().UserSet(ParamId::CutOffBar, cutOff);
    }
    benchmark::DoNotOptimize(core->Playback().PlayBuffer());
  }
  state.SetItemsProcessed(state.iterations() * core->Sound().Count);
}

void BM_RenderHeavyFull(benchmark::State& state) { RenderLoop(state, true, true); }
void BM_RenderHeavyCached(benchmark::State& state) { RenderLoop(state, true, false); }
void BM_RenderTypicalFull(benchmark::State& state) { RenderLoop(state, false, true); }
void BM_RenderTypicalCached(benchmark::State& state) { RenderLoop(state, false, false); }
// The same renders through the straightforward arithmetic: the figures before the quick paths.
void BM_RenderHeavyFullStraightforward(benchmark::State& state) {
  RenderLoop(state, true, true, true);
}
void BM_RenderHeavyCachedStraightforward(benchmark::State& state) {
  RenderLoop(state, true, false, true);
}
void BM_RenderTypicalFullStraightforward(benchmark::State& state) {
  RenderLoop(state, false, true, true);
}
void BM_RenderTypicalCachedStraightforward(benchmark::State& state) {
  RenderLoop(state, false, false, true);
}

BENCHMARK(BM_RenderHeavyFull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderHeavyCached)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderTypicalFull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderTypicalCached)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderHeavyFullStraightforward)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderHeavyCachedStraightforward)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderTypicalFullStraightforward)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderTypicalCachedStraightforward)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace murmitron
