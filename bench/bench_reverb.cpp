/*
 * Times one 2000 ms reverb over a fixed tone, either through ApplyReverb or through
 * ReverbPlan::Apply, on the same input. Each iteration restores the sound from an untouched
 * source, so every pass reverberates the same tone rather than the previous pass's output. The
 * quick case reports real time, since CPU time counts only the benchmark's own thread.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/arith.h"
#include "engine/filters.h"
#include "engine/reverb_plan.h"
#include "engine/sample_buffer.h"

namespace murmitron {
namespace {

// 2^18 samples, about 5.9 s at the 44100 Hz rate FillTone uses.
constexpr int32_t kSoundLength = 262144;
constexpr int32_t kLongestReverbMs = 2000;
constexpr int32_t kVolume = 8000;
constexpr int32_t kAttackMs = 15;
constexpr int32_t kCutOff = 200;

// A decaying 440 Hz tone with a little noise: every reflection has something to add.
void FillTone(SampleBuffer& buffer) {
  constexpr double kFrequency = 440.0;
  constexpr double kRate = 44100.0;
  constexpr double kAmplitude = 20000.0;
  // Over the whole sound the level falls by exp(-262143/80000) ≈ 0.038, from 20000 to about 755 at
  // the last sample.
  constexpr double kDecayPerSample = 1.0 / 80000.0;
  buffer.Count = kSoundLength;
  for (int32_t i = 0; i < kSoundLength; ++i) {
    const double level = kAmplitude * std::exp(-i * kDecayPerSample);
    // A peak of 20000 stays inside int16_t's range, so the cast does not wrap.
    buffer.Samples[i] =
        static_cast<int16_t>(RoundToInt(level * std::sin(2.0 * kPi * kFrequency * i / kRate)));
  }
  RandomGenerator random;
  constexpr int32_t kNoise = 500;
  AddNoise(buffer, kNoise, random);
}

// quick: through the render's ReverbPlan (tiles, two threads, 16-bit vector lanes).
void ReverbLongest(benchmark::State& state, bool quick) {
  WorkerPair workers;
  ReverbPlan plan(workers);
  SampleStorage source;
  SampleStorage sound;
  SampleStorage scratch;
  FillTone(source.Buffer());
  RandomGenerator random;
  for (auto _ : state) {
    std::copy_n(source.Buffer().Samples, kSoundLength, sound.Buffer().Samples);
    sound.Buffer().Count = kSoundLength;
    scratch.Buffer().Count = kSoundLength;
    if (quick) {
      plan.Apply(sound.Buffer(), scratch.Buffer(), kVolume, kLongestReverbMs, kAttackMs, kCutOff,
                 random);
    } else {
      ApplyReverb(sound.Buffer(), scratch.Buffer(), kVolume, kLongestReverbMs, kAttackMs, kCutOff,
                  random);
    }
    // Keeps the written samples observable, so the reverb cannot be dropped as unused work.
    benchmark::DoNotOptimize(sound.Buffer().Samples);
    benchmark::ClobberMemory();
  }
  // Counted in samples, so the reported rate is samples per second.
  state.SetItemsProcessed(state.iterations() * int64_t{kSoundLength});
}

void BM_ReverbLongest(benchmark::State& state) { ReverbLongest(state, false); }
BENCHMARK(BM_ReverbLongest)->Unit(benchmark::kMillisecond);

void BM_QuickReverbLongest(benchmark::State& state) { ReverbLongest(state, true); }
BENCHMARK(BM_QuickReverbLongest)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace murmitron
