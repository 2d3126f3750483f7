// The spectrogram of the heavy reference sound (262144 samples), as the views make it after each
// render: computed alone, and from the worker's hand-over to its answer on another thread.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "analysis/spectrogram_worker.h"
#include "reference_presets.h"

namespace murmitron {
namespace {

std::vector<int16_t> HeavySound() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = std::string(tmp != nullptr ? tmp : "/tmp") + "/murmitron-bench";
  auto core = std::make_unique<MurmitronCore>();
  if (!BuildHeavyPreset(*core, folder).empty()) return {};
  core->RenderAll();
  const SampleBuffer& sound = core->Sound();
  return {sound.Samples, sound.Samples + sound.Count};
}

void BM_SpectrogramHeavy(benchmark::State& state) {
  const std::vector<int16_t> sound = HeavySound();
  if (sound.empty()) {
    state.SkipWithError("the heavy preset's sample files could not be written");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(analysis::ComputeSpectrogram(sound));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sound.size()));
}

// What the window waits for after a render: the sound handed to the worker (a copy, as the views
// hand it), until the finished spectrogram is back.
void BM_SpectrogramHeavyThroughTheWorker(benchmark::State& state) {
  const std::vector<int16_t> sound = HeavySound();
  if (sound.empty()) {
    state.SkipWithError("the heavy preset's sample files could not be written");
    return;
  }
  std::mutex mutex;
  std::condition_variable arrived;
  uint64_t done = 0;
  analysis::SpectrogramWorker worker(
      [&](uint64_t number, std::shared_ptr<const analysis::Spectrogram>) {
        const std::lock_guard<std::mutex> lock(mutex);
        done = number;
        arrived.notify_one();
      });
  for (auto _ : state) {
    const uint64_t number = worker.Submit(sound);
    std::unique_lock<std::mutex> lock(mutex);
    arrived.wait(lock, [&] { return done == number; });
  }
}

BENCHMARK(BM_SpectrogramHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpectrogramHeavyThroughTheWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace murmitron
