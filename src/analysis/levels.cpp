#include "analysis/levels.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "analysis/decibels.h"
#include "engine/sample_buffer.h"

namespace murmitron::analysis {
namespace {

struct MeterFree {
  void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using Meter = std::unique_ptr<ebur128_state, MeterFree>;

Meter MeterOver(std::span<const int16_t> sound, int mode) {
  Meter meter(ebur128_init(1, kSampleRate, mode));
  if (meter == nullptr) throw std::bad_alloc();
  ebur128_set_channel(meter.get(), 0, EBUR128_DUAL_MONO);
  if (ebur128_add_frames_short(meter.get(), sound.data(), sound.size()) != EBUR128_SUCCESS) {
    throw std::bad_alloc();  // the library fails here only when it cannot allocate
  }
  return meter;
}

std::optional<double> Finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

int32_t PeakMagnitude(std::span<const int16_t> sound) {
  int32_t peak = 0;
  for (const int16_t s : sound) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
  return peak;
}

std::optional<double> IntegratedLoudness(std::span<const int16_t> sound) {
  if (sound.empty()) return std::nullopt;
  const Meter meter = MeterOver(sound, EBUR128_MODE_I);
  double lufs = 0.0;
  if (ebur128_loudness_global(meter.get(), &lufs) != EBUR128_SUCCESS) return std::nullopt;
  return Finite(lufs);
}

Levels MeasureLevels(std::span<const int16_t> sound) {
  Levels levels;
  if (sound.empty()) return levels;
  levels.PeakDbfs = AmplitudeDb(PeakMagnitude(sound) / kFullScale);
  double energy = 0.0;
  for (const int16_t s : sound) energy += static_cast<double>(s) * s;
  levels.RmsDbfs = AmplitudeDb(std::sqrt(energy / static_cast<double>(sound.size())) / kFullScale);

  const Meter meter = MeterOver(sound, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  double lufs = 0.0;
  if (ebur128_loudness_global(meter.get(), &lufs) == EBUR128_SUCCESS) {
    levels.LoudnessLufs = Finite(lufs);
  }
  double truePeak = 0.0;
  if (ebur128_true_peak(meter.get(), 0, &truePeak) == EBUR128_SUCCESS) {
    levels.TruePeakDbtp = AmplitudeDb(truePeak);
  }

  const double floor = DbToAmplitude(kAudibleDbfs) * kFullScale;
  int32_t first = -1;
  int32_t last = -1;
  for (size_t i = 0; i < sound.size(); ++i) {
    if (std::abs(static_cast<int32_t>(sound[i])) >= floor) {
      if (first < 0) first = static_cast<int32_t>(i);
      last = static_cast<int32_t>(i);
    }
  }
  if (first >= 0) {
    levels.AudibleBegin = first;
    levels.AudibleSamples = last - first + 1;
  }
  return levels;
}

}  // namespace murmitron::analysis
