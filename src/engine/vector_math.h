// The transcendental loops of the oscillators, over arrays: the plain C library path, and paths
// for processors with wider vectors, chosen when first used. The wide paths use the C library's
// vector functions, whose results differ from the scalar ones in the last bits at most.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/arith.h"

namespace murmitron {

// A negative exponent turns tiny wave values into huge ones. Positive exponents give at most
// 1.2^1999 (about 1e158) and negative ones less than 1 / |u|; this bound sits far above both and
// far below overflow, so no infinity (nor inf - inf) can reach the integrator, and a value it
// clips would have saturated the output anyway.
inline constexpr double kShapedLimit = 1e200;

// The shaping of a wave value: sign(u) * |u|^b, kept finite.
inline double Shaped(double u, double b) {
  if (u == 0.0) return 0.0;
  const double magnitude = std::fabs(u);
  return Limit(u * std::exp(b * std::log(magnitude)) / magnitude, -kShapedLimit, kShapedLimit);
}

// kAvx512 stands for AVX-512 with its byte/word, double/quad and 128/256-bit forms, which every
// processor with AVX-512 for general use has; code built for it names this target.
enum class VectorLevel { kPlain, kAvx2, kAvx512 };
#define MURMITRON_AVX512_TARGET "avx512f,avx512bw,avx512dq,avx512vl"

// The widest level this processor runs.
VectorLevel SupportedVectorLevel();
// The level in use: the supported one, unless a test or benchmark chose a narrower one.
VectorLevel ActiveVectorLevel();
// Chooses the level (held to what the processor supports) for all later calls. Not for use
// while a render runs.
void SetVectorLevel(VectorLevel level);

// sum[i] += weight * Shaped(u[i], b[i]) for i in 0..count-1.
void AccumulateShaped(const double* u, const double* b, double weight, double* sum, int32_t count);
// s[i] = sin(x[i]); c, when given, gets cos(x[i]).
void SinesAndCosines(const double* x, double* s, double* c, int32_t count);

}  // namespace murmitron
