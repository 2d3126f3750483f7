// What a change costs the thread that makes it while the loop plays through a real output, next
// to the same change with the loop stopped: the sound's length moves at every step (as an undo or
// a page randomized on the Mixer page moves it), so every step hands a sound of a new length to
// the running stream. The device is a JACK server of the benchmark's own on the dummy driver.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "audio/rtaudio_wave_out.h"
#include "core/murmitron_core.h"
#include "jack_server.h"
#include "reference_presets.h"

namespace murmitron {
namespace {

constexpr int kServerPeriod = 1024;

std::string ScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp != nullptr ? tmp : "/tmp") + "/murmitron-answer-bench";
}

// range(0): 1 for the heavy reference preset, 0 for the typical one; range(1): 1 while playing.
void BM_ChangeWhilePlaying(benchmark::State& state) {
  const bool heavy = state.range(0) != 0;
  const bool playing = state.range(1) != 0;
  JackServer server(kServerPeriod);
  if (!server.Ready()) {
    state.SkipWithError("jackd with the dummy driver did not start");
    return;
  }
  RtAudioWaveOut wave(RtAudio::UNIX_JACK);
  MurmitronCore core{{.WaveOut = &wave}};
  core.Start();
  if (heavy) {
    if (!BuildHeavyPreset(core, ScratchFolder()).empty()) {
      state.SkipWithError("the heavy preset's samples could not be written");
      return;
    }
  } else {
    BuildTypicalPreset(core);
  }
  ParameterStore& store = core.Store();
  store.UserSet(ParamId::SampleLengthComboBox, 2);  // the custom length
  const int32_t longer = store.Get(ParamId::SilenceLengthScrollBar);
  const int32_t shorter = longer > 1 ? longer - 1 : longer + 1;
  core.RenderAll();
  if (playing) {
    core.Play();
    if (!core.Playback().Playing()) {
      state.SkipWithError("the output did not start");
      return;
    }
  }
  int64_t step = 0;
  for (auto _ : state) {
    store.UserSet(ParamId::SilenceLengthScrollBar, (step++ % 2) == 0 ? shorter : longer);
    benchmark::DoNotOptimize(core.Playback().PlayLength());
  }
  state.counters["still_playing"] = core.Playback().Playing() ? 1 : 0;
  core.Shutdown();
}
BENCHMARK(BM_ChangeWhilePlaying)
    ->ArgNames({"heavy", "playing"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace
}  // namespace murmitron
