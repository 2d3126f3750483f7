#include <benchmark/benchmark.h>

#include "engine/fast_oscillator.h"
#include "engine/oscillator.h"

namespace murmitron {
namespace {

// The longest sound the render makes.
constexpr int32_t kSoundLength = 262144;
constexpr int32_t kMasterVolume = 256;

// The buffers and tables one oscillator reads, set up as the render would.
struct Rig {
  SampleStorage sound;
  SampleStorage slot1;
  SampleStorage slot2;
  ModulatorParams modulators;
  CustomWaveTable custom{};
  RandomGenerator random;
  OscillatorInputs inputs{&slot1.Buffer(), &slot2.Buffer(), &modulators, &custom, &random};

  Rig() { sound.Buffer().Count = kSoundLength; }
};

// quick: through the render's OscillatorRenderer (two threads, vector arithmetic), each pass a
// new render that works its sources out again.
void Run(benchmark::State& state, Rig& rig, const OscillatorParams& params, bool quick = false) {
  WorkerPair workers;
  OscillatorRenderer renderer(workers);
  for (auto _ : state) {
    if (quick) {
      renderer.BeginRender();
      renderer.Render(rig.sound.Buffer(), kMasterVolume, params, rig.inputs, /*calm=*/true);
      renderer.Finish();
    } else {
      RenderOscillator(rig.sound.Buffer(), kMasterVolume, params, rig.inputs, /*calm=*/true);
    }
    benchmark::DoNotOptimize(rig.sound.Buffer().Samples);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSoundLength);
}

void BM_RenderOscillatorSine(benchmark::State& state) {
  OscillatorParams p;
  p.WaveType = kWaveSin;
  p.Frequency = 440;
  p.Volume = 16384;
  Rig rig;
  Run(state, rig, p);
}
BENCHMARK(BM_RenderOscillatorSine)->Unit(benchmark::kMillisecond);

// Sixteen harmonics at their start values, a bent shape, and a pitch envelope, a shape LFO and a
// volume envelope: the costly end of what a voice does.
void HarmonicModulated(benchmark::State& state, bool quick) {
  OscillatorParams p;
  p.WaveType = kWaveSin;
  p.HarmonicsActive = 1;
  for (int32_t m = 1; m <= kHarmonicCount; ++m) p.Harmonics[m - 1] = 256 - 256 / m;
  p.Frequency = 220;
  p.Volume = 16384;
  p.Shape = 1536;
  p.FrequencyModulation[kSourceEnv1] = 1;
  p.ShapeModulation[kSourceLfo1] = 1;
  p.VolumeModulation[kSourceEnv2] = 1;
  Rig rig;
  ModulatorParams& mod = rig.modulators;
  // A short upward pitch blip, a 5 Hz wobble of the shape, and a plucked volume.
  mod.Envelopes[1] = {.Attack = 8, .Sustain = 16, .FadeOut = 64, .Amplitude = 4096, .Shape = 256};
  mod.Lfos[1] = {.Frequency = 80, .Amplitude = 8192};
  mod.Envelopes[2] = {.Attack = 4, .Sustain = 64, .FadeOut = 180, .Amplitude = 32768};
  Run(state, rig, p, quick);
}

void BM_RenderOscillatorHarmonicModulated(benchmark::State& state) {
  HarmonicModulated(state, false);
}
BENCHMARK(BM_RenderOscillatorHarmonicModulated)->Unit(benchmark::kMillisecond);

void BM_QuickOscillatorHarmonicModulated(benchmark::State& state) {
  HarmonicModulated(state, true);
}
BENCHMARK(BM_QuickOscillatorHarmonicModulated)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace murmitron
