/*
 * Reduces a scaled sound to an RMS envelope with one value every kEnvelopeStep samples.
 * MeasureShape then reads attack and decay times from that envelope, counting in steps and
 * converting back to samples and seconds.
 */
#include "analysis/envelope.h"

#include <algorithm>
#include <cmath>

#include "engine/sample_buffer.h"

namespace murmitron::analysis {

std::vector<double> RmsEnvelope(const ScaledSound& sound) {
  std::vector<double> envelope;
  const int64_t half = kEnvelopeWidth / 2;
  for (int64_t centre = 0; centre < sound.Count(); centre += kEnvelopeStep) {
    // MeanSquare clips windows at the ends: at centre 0 the window [-441, 441) becomes [0, 441).
    envelope.push_back(std::sqrt(sound.MeanSquare(centre - half, centre + half)));
  }
  return envelope;
}

Shape MeasureShape(const std::vector<double>& envelope, int32_t onset) {
  Shape shape;
  const auto loudest = std::max_element(envelope.begin(), envelope.end());
  // An empty or all-zero envelope returns both times as 0.
  if (loudest == envelope.end() || *loudest <= 0.0) return shape;
  const double attackLevel = *loudest * DbToAmplitude(kAttackEndDb);
  const double ringLevel = *loudest * DbToAmplitude(kRingEndDb);
  const auto attackEnd =
      std::find_if(envelope.begin(), envelope.end(), [&](double v) { return v >= attackLevel; });
  const auto ringEnd =
      std::find_if(envelope.rbegin(), envelope.rend(), [&](double v) { return v >= ringLevel; });
  const int64_t attackStep = attackEnd - envelope.begin();
  // Turns the reverse iterator into a forward index: the last value at or above the ring level.
  const int64_t ringStep = envelope.rend() - ringEnd - 1;
  const double attackSample = static_cast<double>(attackStep * kEnvelopeStep);
  // Example: attack reached at step 3 (sample 660) with onset 100 gives (660 - 100) / kSampleRate
  // seconds.
  shape.AttackSeconds = std::max(0.0, attackSample - onset) / kSampleRate;
  shape.DecaySeconds =
      static_cast<double>(std::max<int64_t>(0, ringStep - attackStep) * kEnvelopeStep) /
      kSampleRate;
  return shape;
}

}  // namespace murmitron::analysis
