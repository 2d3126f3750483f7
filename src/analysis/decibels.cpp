/*
 * Converts between amplitude or power ratios and decibels, and finds where a parabola through
 * three points turns. It also builds a scaled float copy of a sound with a running sum of squared
 * samples, so that MeanSquare answers any window with one subtraction.
 */
#include "analysis/decibels.h"

#include <algorithm>
#include <cmath>

namespace murmitron::analysis {

std::optional<double> AmplitudeDb(double ratio) {
  // The negated test also sends NaN to nullopt, which a plain ratio <= 0 check would miss.
  if (!(ratio > 0.0)) return std::nullopt;
  return 20.0 * std::log10(ratio);
}

double PowerDb(double ratio, double floorDb) {
  if (!(ratio > 0.0)) return floorDb;
  return std::max(floorDb, 10.0 * std::log10(ratio));
}

double DbToAmplitude(double db) { return std::pow(10.0, db / 20.0); }

double VertexOffset(double left, double middle, double right) {
  const double bend = left - 2.0 * middle + right;
  // A zero bend means the three values lie on a line with no turn. Example: 1, 3, 2 gives bend -3
  // and offset 0.5 * (1 - 2) / -3, about 0.167, toward the right.
  if (bend == 0.0) return 0.0;
  return std::clamp(0.5 * (left - right) / bend, -0.5, 0.5);
}

ScaledSound::ScaledSound(std::span<const int16_t> sound)
    : Samples(sound.size()), EnergyBefore(sound.size() + 1, 0.0) {
  double energy = 0.0;
  for (size_t i = 0; i < sound.size(); ++i) {
    const double x = sound[i] / kFullScale;
    Samples[i] = static_cast<float>(x);
    energy += x * x;
    EnergyBefore[i + 1] = energy;
  }
}

double ScaledSound::MeanSquare(int64_t begin, int64_t end) const {
  begin = std::clamp<int64_t>(begin, 0, Count());
  end = std::clamp<int64_t>(end, 0, Count());
  if (end <= begin) return 0.0;
  // The max with 0 keeps rounding in the running sums from giving a tiny negative mean.
  return std::max(0.0, EnergyBefore[end] - EnergyBefore[begin]) / static_cast<double>(end - begin);
}

}  // namespace murmitron::analysis
