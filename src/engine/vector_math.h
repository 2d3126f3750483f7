// The transcendental loops of the oscillators, over arrays: the plain C library path, and a path
// for each wider vector level, taken at the active level. The wide paths use the C library's
// vector functions, whose results differ from the scalar ones in the last bits at most.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/arith.h"
#include "engine/vector_level.h"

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

// sum[i] += weight * Shaped(u[i], b[i]) for i in 0..count-1.
void AccumulateShaped(const double* u, const double* b, double weight, double* sum, int32_t count);
// s[i] = sin(x[i]); c, when given, gets cos(x[i]).
void SinesAndCosines(const double* x, double* s, double* c, int32_t count);

// w[i] = table[k], k the entry nearest (ties to even) to Frac(multiple * x[i]) * span, or entry 0
// where that lies outside 0..span or is not a number: the custom wave read as CustomWave reads
// it. span + 1 entries at least.
void CustomWaveValues(const double* table, double span, double multiple, const double* x, double* w,
                      int32_t count);

// Quick estimates for stages that must give the C library's scalar results: at a vector level
// through the vector functions (within a few units in the last place of the exact value, as
// is the scalar function), at the plain level the scalar functions themselves. A caller keeps
// an estimate only where it cannot change its rounded result, and asks the scalar function
// elsewhere.
// c[i] = cos(x[i]).
void EstimateCosines(const double* x, double* c, int32_t count);
// p[i] = exp(d * log(x[i])), for x[i] > 0.
void EstimatePowers(const double* x, double d, double* p, int32_t count);

}  // namespace murmitron
