// The shared random generator: one 32-bit state for the whole program, a linear congruential
// sequence whose exact values the modulation sources, the noise wave and the reverb depend on.
#pragma once

#include <cstdint>

namespace murmitron {

struct RandomGenerator {
  // Starts at 0 and is never seeded from the clock; callers may read and write it directly.
  uint32_t RandomSeed = 0;
};

// Advances the state, then yields an integer in 0..n-1 (0 when n is 0 or 1). n must be >= 0.
int32_t RandomInt(RandomGenerator& random, int32_t n);
// Advances the state, then yields the state / 2^32, a real in [0, 1).
double RandomReal(RandomGenerator& random);

}  // namespace murmitron
