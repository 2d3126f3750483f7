// The audio thread's work per period when the device runs at a rate other than the sound's: the
// band-limited conversion of the looped block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/block_cursor.h"
#include "core/devices.h"

namespace murmitron {
namespace {

constexpr int32_t kBlockFrames = 4410;
constexpr int32_t kPeriodFrames = 1024;

void BM_PlaybackPeriod(benchmark::State& state) {
  const auto soundRate = static_cast<int32_t>(state.range(0));
  const auto deviceRate = static_cast<int32_t>(state.range(1));
  std::vector<int16_t> block(kBlockFrames);
  for (int32_t i = 0; i < kBlockFrames; ++i) {
    block[i] = static_cast<int16_t>(std::lround(20000 * std::sin(0.05 * i)));
  }
  BlockCursor cursor;
  cursor.SetRates(soundRate, deviceRate);
  cursor.Start(block.data(), kBlockFrames, kEndlessRepeat);
  std::vector<int16_t> period(kPeriodFrames);
  for (auto _ : state) {
    cursor.Render(period.data(), kPeriodFrames);
    benchmark::DoNotOptimize(period.data());
  }
  // How much of one core the audio thread spends on it at the device's rate.
  state.counters["core_share"] = benchmark::Counter(
      static_cast<double>(kPeriodFrames) / deviceRate,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlaybackPeriod)
    ->Args({44100, 44100})
    ->Args({44100, 48000})
    ->Args({22050, 44100})
    ->Args({1000, 48000});

}  // namespace
}  // namespace murmitron
