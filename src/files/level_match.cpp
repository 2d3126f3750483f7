#include "files/level_match.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <utility>
#include <span>

#include "analysis/decibels.h"
#include "analysis/levels.h"

namespace murmitron {
namespace {

// The meter integrates blocks of 400 ms: a shorter sound is measured as it sounds looped.
constexpr double kLoudnessBlockSeconds = 0.4;
// Close enough to the target that another round is not worth it.
constexpr double kLoudnessToleranceLu = 0.02;
// Rounds of gain and limiting; a heavily limited sound needs five or six.
constexpr int32_t kLevelRounds = 12;
// A limiter that takes nearly all of a raise still lets this much through: the gain is never
// raised by more than twenty times what the loudness lacks.
constexpr double kLeastSlope = 0.05;
// The limiter looks this far ahead and behind, and its gain comes back with this time constant.
constexpr double kLookAheadSeconds = 0.0015;
constexpr double kReleaseSeconds = 0.05;
// The limiter works on sample peaks; what it leaves between samples is read by the meter and the
// threshold lowered by that much and this margin more.
constexpr double kCeilingMarginDb = 0.02;

analysis::Loudness Measure(const std::vector<float>& samples, int32_t rate) {
  const auto blockSamples = static_cast<size_t>(std::ceil(kLoudnessBlockSeconds * rate));
  if (samples.empty() || samples.size() >= blockSamples) {
    return analysis::MeasureLoudness(samples, rate);
  }
  std::vector<float> looped;
  while (looped.size() < blockSamples) looped.insert(looped.end(), samples.begin(), samples.end());
  return analysis::MeasureLoudness(looped, rate);
}

void Scale(std::vector<float>& samples, double gain) {
  for (float& s : samples) s = static_cast<float>(s * gain);
}

}  // namespace

void MatchPeak(std::vector<float>& samples, double dbfs) {
  float peak = 0.0f;
  for (const float s : samples) peak = std::max(peak, std::abs(s));
  if (peak > 0.0f) Scale(samples, analysis::DbToAmplitude(dbfs) / peak);
}

void LimitPeaks(std::vector<float>& samples, int32_t rate, double threshold) {
  const auto count = static_cast<int64_t>(samples.size());
  const auto reach = std::max<int64_t>(1, std::llround(kLookAheadSeconds * rate));
  std::vector<double> needed(samples.size());
  for (int64_t i = 0; i < count; ++i) {
    const double magnitude = std::abs(samples[i]);
    needed[i] = magnitude > threshold ? threshold / magnitude : 1.0;
  }
  // The least gain any sample within reach needs: every window averaged below contains i, so the
  // average never exceeds what sample i needs.
  std::vector<double> held(samples.size());
  std::deque<int64_t> window;  // indices of rising needs, the least in front
  for (int64_t i = 0; i < count + reach; ++i) {
    if (i < count) {
      while (!window.empty() && needed[window.back()] >= needed[i]) window.pop_back();
      window.push_back(i);
    }
    const int64_t centre = i - reach;
    if (centre < 0) continue;
    while (window.front() < centre - reach) window.pop_front();
    held[centre] = needed[window.front()];
  }
  std::vector<double> before(samples.size() + 1, 0.0);
  for (int64_t i = 0; i < count; ++i) before[i + 1] = before[i] + held[i];
  const double release = 1.0 - std::exp(-1.0 / (kReleaseSeconds * rate));
  double gain = 1.0;
  for (int64_t i = 0; i < count; ++i) {
    const int64_t begin = std::max<int64_t>(0, i - reach);
    const int64_t end = std::min<int64_t>(count, i + reach + 1);
    const double smooth = (before[end] - before[begin]) / static_cast<double>(end - begin);
    gain = std::min(smooth, gain + (1.0 - gain) * release);
    samples[i] = static_cast<float>(samples[i] * gain);
  }
}

void MatchLoudness(std::vector<float>& samples, int32_t rate, double lufs, double ceilingDbtp) {
  const analysis::Loudness start = Measure(samples, rate);
  if (!start.Lufs) return;
  double gainDb = lufs - *start.Lufs;
  // Loudness and true peak both move by the gain in dB: without the limiter one reading is enough.
  if (start.TruePeakDbtp.value_or(ceilingDbtp) + gainDb <= ceilingDbtp) {
    Scale(samples, analysis::DbToAmplitude(gainDb));
    return;
  }
  const std::vector<float> source = samples;
  double threshold = analysis::DbToAmplitude(ceilingDbtp);
  // How many LU the loudness moves for a dB of gain: one until the limiter takes part of it.
  double slope = 1.0;
  std::optional<std::pair<double, double>> previous;  // a gain and the loudness it gave
  for (int32_t round = 0; round < kLevelRounds; ++round) {
    samples = source;
    Scale(samples, analysis::DbToAmplitude(gainDb));
    analysis::Loudness now = Measure(samples, rate);
    if (now.TruePeakDbtp && *now.TruePeakDbtp > ceilingDbtp) {
      LimitPeaks(samples, rate, threshold);
      now = Measure(samples, rate);
    }
    if (!now.Lufs) return;
    const double overshoot = now.TruePeakDbtp.value_or(ceilingDbtp) - ceilingDbtp;
    if (overshoot > 0) {
      threshold *= analysis::DbToAmplitude(-overshoot - kCeilingMarginDb);
      continue;
    }
    const double error = lufs - *now.Lufs;
    if (std::abs(error) <= kLoudnessToleranceLu) return;
    if (previous && gainDb != previous->first) {
      slope = std::clamp((*now.Lufs - previous->second) / (gainDb - previous->first), kLeastSlope,
                         1.0);
    }
    previous = {gainDb, *now.Lufs};
    gainDb += error / slope;
  }
  // Out of rounds: the ceiling is the promise kept, at the cost of a little loudness.
  const analysis::Loudness last = Measure(samples, rate);
  if (last.TruePeakDbtp && *last.TruePeakDbtp > ceilingDbtp) {
    Scale(samples, analysis::DbToAmplitude(ceilingDbtp - *last.TruePeakDbtp - kCeilingMarginDb));
  }
}

}  // namespace murmitron
