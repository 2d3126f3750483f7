/*
 * Steps a 32-bit linear congruential state, wrapping modulo 2^32, and scales it to an integer
 * range or a real in [0, 1).
 */
#include "engine/random.h"

namespace murmitron {
namespace {

constexpr uint32_t kMultiplier = 134775813u;

uint32_t Advance(RandomGenerator& random) {
  random.RandomSeed = random.RandomSeed * kMultiplier + 1u;
  return random.RandomSeed;
}

}  // namespace

int32_t RandomInt(RandomGenerator& random, int32_t n) {
  const uint64_t state = Advance(random);
  const uint64_t range = n > 0 ? static_cast<uint64_t>(n) : 0u;
  // The high half of state × n lies in 0..n-1; for example, state 2^31 with n 10 gives 5.
  return static_cast<int32_t>((state * range) >> 32);
}

double RandomReal(RandomGenerator& random) { return Advance(random) / 4294967296.0; }

}  // namespace murmitron
