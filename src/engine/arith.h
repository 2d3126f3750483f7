// The arithmetic conventions every stage of the engine keeps:
// - integers are signed 32-bit and C++'s "/" already truncates toward zero;
// - reals round to the nearest integer with halves going to the even neighbour;
// - where a step says so, sums wrap at 32 bits and values are reduced to 16 bits.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace murmitron {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). std::round would send
// halves away from zero; nearbyint follows the default rounding mode, which is to-nearest-even.
inline double RoundEven(double x) { return std::nearbyint(x); }

// RoundEven as a 32-bit integer. Values beyond the 32-bit range saturate and NaN gives 0, so a
// runaway real can never turn into undefined behaviour on its way to a sample.
inline int32_t RoundToInt(double x) {
  const double r = std::nearbyint(x);
  if (!(r == r)) return 0;
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// Drops the fraction (toward zero), saturating like RoundToInt.
inline int32_t TruncToInt(double x) {
  if (!(x == x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

// A 64-bit intermediate held to the 32-bit range.
inline int32_t Saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// x minus x truncated: negative for negative x.
inline double Frac(double x) { return x - std::trunc(x); }

// Sums and differences that wrap at 32 bits in two's complement.
inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The low 16 bits of v taken as a signed value.
inline int16_t Wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// v limited to lo..hi.
inline int32_t Limit(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline double Limit(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

inline constexpr double kPi = 3.14159265358979323846;

}  // namespace murmitron
