// The spectrogram view's picture of the heavy reference sound, made on the window's thread when a
// new spectrogram arrives: at the start size's view and at 1000 x 700's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "analysis/spectrogram.h"
#include "reference_presets.h"
#include "ui/spectrogram_view.h"

namespace murmitron {
namespace {

void SpectrogramPictureOfHeavySound(benchmark::State& state) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = std::string(tmp != nullptr ? tmp : "/tmp") + "/murmitron-bench";
  auto core = std::make_unique<MurmitronCore>();
  if (!BuildHeavyPreset(*core, folder).empty()) {
    state.SkipWithError("the heavy preset's sample files could not be written");
    return;
  }
  core->RenderAll();
  const SampleBuffer& sound = core->Sound();
  const analysis::Spectrogram image =
      analysis::ComputeSpectrogram({sound.Samples, static_cast<size_t>(sound.Count)});
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(SpectrogramPicture(image, 0, sound.Count, width, height));
  }
}

BENCHMARK(SpectrogramPictureOfHeavySound)
    ->Args({558, 73})
    ->Args({907, 186})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murmitron
