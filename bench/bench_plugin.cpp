// The instrument plugin's costs a musician feels: the process call with many voices (its share of
// one core at a host's usual rate and block), the wait from a project's state restored to the
// first note that plays its exact sound, and the wait from a change made in the editor's window
// to the next note that plays it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "plugin/key_bank.h"
#include "plugin/key_renderer.h"
#include "plugin/linked_sound.h"
#include "plugin/sound_worker.h"
#include "plugin/voices.h"

namespace {

using murmitron::plugin::KeyBank;
using murmitron::plugin::KeyRenderer;
using murmitron::plugin::KeySound;
using murmitron::plugin::PlaySettings;
using murmitron::plugin::SoundArchive;
using murmitron::plugin::SoundWorker;
using murmitron::plugin::VoiceBank;

constexpr double kHostRate = 48000.0;
constexpr uint32_t kBlock = 64;
constexpr int32_t kFirstKey = 40;
constexpr int32_t kMiddleKey = 60;
const std::string kTypical =
    std::string(MURMITRON_SOURCE_DIR) + "/tests/data/reference/typical.mrp";

// The CPU time of every thread of the process (the worker and the core's render threads), in
// seconds: on a machine shared with other work, wall times say more about the others.
double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// 32 notes of the typical preset held at 48 kHz, each converted from 44.1 kHz (the keys
// published as the worker publishes them, first pass converted); one process block per
// iteration, the notes mostly in their loops after the first pass (the sound is 0.23 s).
// "core_share" is the block's time over the block's duration.
void BM_PluginVoices32At48k(benchmark::State& state) {
  KeyBank bank(murmitron::plugin::kKeyCacheCapBytes);
  {
    KeyRenderer renderer;
    if (!renderer.OpenPresetFile(kTypical).empty()) {
      state.SkipWithError("typical preset not found");
      return;
    }
    for (int32_t key = kFirstKey; key < kFirstKey + VoiceBank::kPolyphony; ++key) {
      auto sound = std::make_unique<KeySound>();
      renderer.RenderKey(key, sound->Data);
      sound->Key = key;
      sound->Version = bank.Version();
      bank.Publish(murmitron::plugin::ConvertedForRate(*sound, kHostRate));
    }
  }
  VoiceBank voices(bank);
  voices.SetHostRate(kHostRate);
  const PlaySettings play;
  bank.EnterProcess();
  for (int32_t key = kFirstKey; key < kFirstKey + VoiceBank::kPolyphony; ++key) {
    voices.NoteOn(key, 100, play);
  }
  bank.LeaveProcess();
  std::vector<float> out(kBlock);
  for (auto _ : state) {
    bank.EnterProcess();
    voices.Render(out.data(), kBlock);
    bank.LeaveProcess();
    benchmark::DoNotOptimize(out.data());
  }
  const double blockSeconds = kBlock / kHostRate;
  state.counters["core_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * blockSeconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["voices"] = voices.Sounding();
}
BENCHMARK(BM_PluginVoices32At48k)->Unit(benchmark::kMicrosecond);

// From a saved sound handed to the worker to the middle key's exact sound ready for the audio
// thread, as after a project is opened and its first note played. Each restore replaces
// another sound (the start-up one), so that the preset is opened afresh every time.
void BM_PluginRestoreToFirstExactNote(benchmark::State& state) {
  SoundArchive archive;
  SoundArchive other;
  {
    KeyRenderer renderer;
    other = renderer.Capture();
    if (!renderer.OpenPresetFile(kTypical).empty()) {
      state.SkipWithError("typical preset not found");
      return;
    }
    archive = renderer.Capture();
  }
  KeyBank bank(murmitron::plugin::kKeyCacheCapBytes);
  SoundWorker worker(bank);
  worker.WaitUntilIdle();
  double cpu = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    worker.Restore(other);
    worker.WaitUntilIdle();
    state.ResumeTiming();
    const double start = ProcessSeconds();
    const uint32_t before = bank.Version();
    worker.Restore(archive);
    worker.WantKey(kMiddleKey);
    // Looked at as often as a host's process calls would, without taking a core from the
    // worker.
    while (bank.Version() == before || !bank.IsCurrent(kMiddleKey)) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    cpu += ProcessSeconds() - start;
  }
  state.counters["all_threads_cpu_ms"] = 1e3 * cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PluginRestoreToFirstExactNote)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same work without the hand-over, on the benchmark's own thread, so that its CPU column is
// the worker's work: the sound opened from the state (over another one), then the middle key
// rendered.
void BM_PluginRestoreAndRenderKey(benchmark::State& state) {
  KeyRenderer renderer;
  const SoundArchive other = renderer.Capture();
  if (!renderer.OpenPresetFile(kTypical).empty()) {
    state.SkipWithError("typical preset not found");
    return;
  }
  const SoundArchive archive = renderer.Capture();
  murmitron::plugin::KeySoundData sound;
  double cpu = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    renderer.Restore(other);
    state.ResumeTiming();
    const double start = ProcessSeconds();
    renderer.Restore(archive);
    renderer.RenderKey(kMiddleKey, sound);
    benchmark::DoNotOptimize(sound.Samples.data());
    cpu += ProcessSeconds() - start;
  }
  state.counters["all_threads_cpu_ms"] = 1e3 * cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PluginRestoreAndRenderKey)->Unit(benchmark::kMillisecond);

// From the editor's window saving a changed sound over the preset file the plugin follows (a
// whole file written aside and renamed over it, as the window saves) to the middle key's exact
// new sound ready for the audio thread. The changes alternate between two main volumes, so that
// every save is a new sound.
void BM_PluginEditorChangeToExactNote(benchmark::State& state) {
  std::vector<SoundArchive> sounds;
  {
    KeyRenderer renderer;
    if (!renderer.OpenPresetFile(kTypical).empty()) {
      state.SkipWithError("typical preset not found");
      return;
    }
    for (const int32_t volume : {180, 220}) {
      renderer.ChangeControls({{murmitron::ParamId::MainVolumeBar, volume}});
      sounds.push_back(renderer.Capture());
    }
  }
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("murmitron-bench-link-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path linked = folder / "linked.mrp";
  const fs::path aside = folder / "aside.mrp";
  if (!murmitron::plugin::WriteLinkedSound(sounds[0], linked.string()).empty()) {
    state.SkipWithError("the linked file could not be written");
    return;
  }
  KeyBank bank(murmitron::plugin::kKeyCacheCapBytes);
  {
    SoundWorker worker(bank);
    worker.FollowPresetFile(linked.string());
    worker.WaitUntilIdle();
    size_t next = 1;
    double cpu = 0.0;
    for (auto _ : state) {
      state.PauseTiming();
      murmitron::plugin::WriteLinkedSound(sounds[next], aside.string());
      next = 1 - next;
      state.ResumeTiming();
      const double start = ProcessSeconds();
      const uint32_t before = bank.Version();
      fs::rename(aside, linked);
      worker.WantKey(kMiddleKey);
      while (bank.Version() == before || !bank.IsCurrent(kMiddleKey)) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        worker.WantKey(kMiddleKey);
      }
      cpu += ProcessSeconds() - start;
      state.PauseTiming();
      worker.WaitUntilIdle();
      state.ResumeTiming();
    }
    state.counters["all_threads_cpu_ms"] = 1e3 * cpu / static_cast<double>(state.iterations());
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_PluginEditorChangeToExactNote)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
