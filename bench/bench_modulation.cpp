// Throughput of the modulation sources over a full-length sound, in samples per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/graph_curve.h"
#include "engine/modulation.h"

namespace murmitron {
namespace {

// The longest sound the render evaluates a source over.
constexpr int32_t kSoundLength = 262144;

// A hand-drawn curve of a dozen points, rising and falling across the value range.
GraphCurve DrawnCurve() {
  constexpr GraphPoint kPoints[] = {
      {0, 0},    {1200, 18000}, {2500, -9000},   {4096, 32767}, {5000, 32767},  {6500, -20000},
      {8192, 0}, {8192, 12000}, {10400, -32767}, {12000, 4000}, {14500, 25000}, {16384, -1000},
  };
  GraphCurve curve;
  curve.Count = 0;
  for (const GraphPoint& p : kPoints) curve.Points[curve.Count++] = p;
  return curve;
}

// Evaluates one source at every index of the sound, the render's extra sample included.
void RunSource(benchmark::State& state, ModulatorFunc source, const ModulatorParams& params) {
  RandomGenerator random;
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t i = 0; i <= kSoundLength; ++i) sum += source(params, random, i, kSoundLength);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * (int64_t{kSoundLength} + 1));
}

void BM_GraphValue(benchmark::State& state) {
  GraphCurve curve = DrawnCurve();
  ModulatorParams params;
  params.Graph = &curve;
  RunSource(state, GraphValue, params);
}
BENCHMARK(BM_GraphValue)->Unit(benchmark::kMillisecond);

void BM_EnvelopeValue(benchmark::State& state) {
  ModulatorParams params;
  params.Envelopes[1] = {40, 60, 120, 32768, -2000, 300, 3};
  RunSource(state, Env1Value, params);
}
BENCHMARK(BM_EnvelopeValue)->Unit(benchmark::kMillisecond);

// The same envelope as the render fills its table: the cycle worked out once.
void BM_EnvelopeFill(benchmark::State& state) {
  ModulatorParams params;
  params.Envelopes[1] = {40, 60, 120, 32768, -2000, 300, 3};
  RandomGenerator random;
  std::vector<int32_t> values(kSoundLength + 1);
  for (auto _ : state) {
    FillModulatorValues(kSourceEnv1, params, random, 0, kSoundLength + 1, kSoundLength,
                        values.data());
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * (int64_t{kSoundLength} + 1));
}
BENCHMARK(BM_EnvelopeFill)->Unit(benchmark::kMillisecond);

void BM_SEnvValue(benchmark::State& state) {
  ModulatorParams params;
  params.PatternLength = 16;
  params.PatternCount = 2;
  params.SustainAngle = 40;
  params.DecayAngle = 100;
  params.AttackLength = 4096;
  // Long held notes make the walk back over sustained steps as long as it gets.
  for (int32_t k = 1; k < kPatternSteps * kPatternCount; ++k) params.Steps[k].Sustain = 1;
  RunSource(state, SEnvValue, params);
}
BENCHMARK(BM_SEnvValue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murmitron
