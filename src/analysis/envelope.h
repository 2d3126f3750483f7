// The sound's shape in time: how fast it rises to its loudest and how long it then rings.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/decibels.h"

namespace murmitron::analysis {

// The RMS envelope: one value every kEnvelopeStep samples, each over the kEnvelopeWidth samples
// centred there. 20 ms holds a whole period of a 50 Hz kick, so its wave does not ripple the
// envelope; 5 ms steps time an attack closely enough.
inline constexpr int32_t kEnvelopeStep = 220;   // 5 ms
inline constexpr int32_t kEnvelopeWidth = 882;  // 20 ms
// The attack ends where the envelope first comes within this of its maximum.
inline constexpr double kAttackEndDb = -1.0;
// The ring ends where the envelope last stands above its maximum by this.
inline constexpr double kRingEndDb = -60.0;

std::vector<double> RmsEnvelope(const ScaledSound& sound);

struct Shape {
  // From the first audible sample (`onset`) to the attack's end; 0 when the sound starts loud.
  double AttackSeconds = 0.0;
  // From the attack's end to the last point within 60 dB of the maximum.
  double DecaySeconds = 0.0;
};

// `onset`: the first audible sample. A silent sound has neither.
Shape MeasureShape(const std::vector<double>& envelope, int32_t onset);

}  // namespace murmitron::analysis
