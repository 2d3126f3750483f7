/*
 * Measures a 16-bit sound's peak, RMS, integrated loudness, true peak and the span above the
 * audible floor, using libebur128 for the loudness figures. Each meter is owned by a unique_ptr
 * with a deleter that calls the library's destroy. The library's failures to initialize or to take
 * frames are turned into std::bad_alloc. Non-finite or zero-based results come back as nullopt.
 */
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
  // ebur128_destroy takes the pointer's address, so the deleter passes the address of its own
  // copy.
  void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using Meter = std::unique_ptr<ebur128_state, MeterFree>;

Meter NewMeter(int32_t rate, int mode) {
  Meter meter(ebur128_init(1, static_cast<unsigned long>(rate), mode));
  if (meter == nullptr) throw std::bad_alloc();
  // The one channel is weighted as dual mono.
  ebur128_set_channel(meter.get(), 0, EBUR128_DUAL_MONO);
  return meter;
}

// The library fails to take frames only when it cannot allocate.
void Take(int result) {
  if (result != EBUR128_SUCCESS) throw std::bad_alloc();
}

Meter MeterOver(std::span<const int16_t> sound, int mode) {
  Meter meter = NewMeter(kSampleRate, mode);
  Take(ebur128_add_frames_short(meter.get(), sound.data(), sound.size()));
  return meter;
}

std::optional<double> Finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

Loudness ReadLoudness(const Meter& meter) {
  Loudness loudness;
  double lufs = 0.0;
  // A non-finite global loudness becomes nullopt.
  if (ebur128_loudness_global(meter.get(), &lufs) == EBUR128_SUCCESS) loudness.Lufs = Finite(lufs);
  double truePeak = 0.0;
  if (ebur128_true_peak(meter.get(), 0, &truePeak) == EBUR128_SUCCESS) {
    // truePeak is a linear amplitude at full scale 1, so AmplitudeDb gives dBTP directly; a zero
    // peak gives nullopt.
    loudness.TruePeakDbtp = AmplitudeDb(truePeak);
  }
  return loudness;
}

}  // namespace

int32_t PeakMagnitude(std::span<const int16_t> sound) {
  int32_t peak = 0;
  // Widened before abs, since -32768 has no positive 16-bit counterpart; its magnitude counts as
  // 32768.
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

Loudness MeasureLoudness(std::span<const float> sound, int32_t rate) {
  if (sound.empty()) return {};
  const Meter meter = NewMeter(rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  Take(ebur128_add_frames_float(meter.get(), sound.data(), sound.size()));
  return ReadLoudness(meter);
}

Levels MeasureLevels(std::span<const int16_t> sound) {
  Levels levels;
  if (sound.empty()) return levels;
  // Example: a peak of 16384 gives 0.5, about -6.02 dBFS.
  levels.PeakDbfs = AmplitudeDb(PeakMagnitude(sound) / kFullScale);
  double energy = 0.0;
  for (const int16_t s : sound) energy += static_cast<double>(s) * s;
  levels.RmsDbfs = AmplitudeDb(std::sqrt(energy / static_cast<double>(sound.size())) / kFullScale);

  const Loudness loudness =
      ReadLoudness(MeterOver(sound, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
  levels.LoudnessLufs = loudness.Lufs;
  levels.TruePeakDbtp = loudness.TruePeakDbtp;

  // -60 dBFS is 1/1000 of full scale, about 32.8, so a sample of magnitude 33 or more counts as
  // audible.
  const double floor = DbToAmplitude(kAudibleDbfs) * kFullScale;
  int32_t first = -1;
  int32_t last = -1;
  for (size_t i = 0; i < sound.size(); ++i) {
    if (std::abs(static_cast<int32_t>(sound[i])) >= floor) {
      if (first < 0) first = static_cast<int32_t>(i);
      last = static_cast<int32_t>(i);
    }
  }
  // With no sample above the floor, AudibleBegin and AudibleSamples keep their defaults.
  if (first >= 0) {
    levels.AudibleBegin = first;
    levels.AudibleSamples = last - first + 1;
  }
  return levels;
}

}  // namespace murmitron::analysis
