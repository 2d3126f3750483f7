/*
 * Fills arrays of doubles with the render's per-sample math (shaped wave sums, sines and cosines,
 * powers and custom wave lookups) and keeps the vector level in use. Each public function goes
 * through AtActiveLevel. At a vector level, a lane kernel handles whole registers and returns how
 * many values it did, and a plain loop finishes from that index. At the plain level, the plain
 * loop does them all. The supported level is detected once, and an atomic holds the active level,
 * which SetVectorLevel can only narrow.
 */
#include "engine/vector_math.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>

#include "engine/vector_lanes.h"

namespace murmitron {
namespace {

// Handles indices from to count-1: the remainder after the lanes, or every value at the plain
// level.
void AccumulateShapedPlain(const double* u, const double* b, double weight, double* sum,
                           int32_t from, int32_t count) {
  for (int32_t i = from; i < count; ++i) sum[i] += weight * Shaped(u[i], b[i]);
}

void SinesAndCosinesPlain(const double* x, double* s, double* c, int32_t from, int32_t count) {
  for (int32_t i = from; i < count; ++i) {
    s[i] = std::sin(x[i]);
    // A null c asks for sines only.
    if (c != nullptr) c[i] = std::cos(x[i]);
  }
}

// Each lane does what Shaped does, except that u × |u|^b / |u| becomes |u|^b with the sign of
// u, which differs from it in the last bit at most and spares a division; a zero wave value
// takes a magnitude of 1 into the logarithm and gives 0 at the end. The work goes in three
// passes over a chunk (logarithms, exponentials, the rest), so that the calls of one pass do not
// wait on one another. Returns how many values it did: the plain loop does the rest.
constexpr int32_t kChunk = 256;

template <VectorLevel L>
MURMITRON_ALWAYS_INLINE inline int32_t AccumulateShapedLanes(const double* u, const double* b,
                                                             double weight, double* sum,
                                                             int32_t count) {
  constexpr int32_t kLanes = Vec<L>::kDoubles;
  using Doubles = typename Vec<L>::Doubles;
  using Bits = typename VectorOf<int64_t, kLanes>::Type;
  const Doubles zero{};
  const Doubles one = zero + 1.0;
  const Bits signBit = Bits{} + std::numeric_limits<int64_t>::min();
  const Doubles limit = zero + kShapedLimit;
  const Doubles negativeLimit = zero - kShapedLimit;
  // One chunk's intermediates, rewritten in place: first b × log|u|, then the exponentials of
  // those.
  alignas(sizeof(Doubles)) std::array<double, kChunk> power;
  int32_t start = 0;
  for (; start + kLanes <= count; start += kChunk) {
    // A chunk covers whole registers only. With count 1001 and 4 lanes, chunks start at 0, 256 and
    // 512, and the fourth, from 768, ends at 768 + 232 = 1000, leaving one value for the plain
    // loop.
    const int32_t end = start + std::min(kChunk, (count - start) / kLanes * kLanes);
    for (int32_t i = start; i < end; i += kLanes) {
      const auto value = LoadVector<Doubles>(u + i);
      // Clearing the sign bit gives |u| without a branch.
      const Doubles magnitude = value == zero ? one : (Doubles)((Bits)value & ~signBit);
      StoreVector(&power[i - start], LoadVector<Doubles>(b + i) * Vec<L>::Log(magnitude));
    }
    for (int32_t i = start; i < end; i += kLanes) {
      StoreVector(&power[i - start], Vec<L>::Exp(LoadVector<Doubles>(&power[i - start])));
    }
    for (int32_t i = start; i < end; i += kLanes) {
      const auto value = LoadVector<Doubles>(u + i);
      // ORing the sign bit of u into the positive power gives the signed result.
      auto shaped =
          (Doubles)((Bits)LoadVector<Doubles>(&power[i - start]) | ((Bits)value & signBit));
      shaped = shaped < negativeLimit ? negativeLimit : shaped;
      shaped = shaped > limit ? limit : shaped;
      // Applied after the clamp, so a zero wave value yields exactly 0 whatever the power came out
      // as.
      shaped = value == zero ? zero : shaped;
      StoreVector(sum + i, LoadVector<Doubles>(sum + i) + weight * shaped);
    }
    // A chunk shorter than kChunk is the last one, and everything before end is done.
    if (end < start + kChunk) return end;
  }
  // Reached when the chunks end exactly on a register boundary, for instance count 512 with 4
  // lanes leaves start at 512, or when fewer than one register's worth was given, which returns 0.
  return std::min(start, count);
}

template <VectorLevel L>
MURMITRON_ALWAYS_INLINE inline int32_t SinesAndCosinesLanes(const double* x, double* s, double* c,
                                                            int32_t count) {
  constexpr int32_t kLanes = Vec<L>::kDoubles;
  using Doubles = typename Vec<L>::Doubles;
  int32_t i = 0;
  // Whole registers only: count 10 with 4 lanes does 8 values and returns 8.
  for (; i + kLanes <= count; i += kLanes) {
    const auto v = LoadVector<Doubles>(x + i);
    StoreVector(s + i, Vec<L>::Sin(v));
    if (c != nullptr) StoreVector(c + i, Vec<L>::Cos(v));
  }
  return i;
}

template <VectorLevel L>
MURMITRON_ALWAYS_INLINE inline int32_t CosinesLanes(const double* x, double* c, int32_t count) {
  constexpr int32_t kLanes = Vec<L>::kDoubles;
  using Doubles = typename Vec<L>::Doubles;
  int32_t i = 0;
  for (; i + kLanes <= count; i += kLanes)
    StoreVector(c + i, Vec<L>::Cos(LoadVector<Doubles>(x + i)));
  return i;
}

template <VectorLevel L>
MURMITRON_ALWAYS_INLINE inline int32_t PowersLanes(const double* x, double d, double* p,
                                                   int32_t count) {
  constexpr int32_t kLanes = Vec<L>::kDoubles;
  using Doubles = typename Vec<L>::Doubles;
  // Every lane holds d, and x^d is formed as exp(d × log x), the same formula the plain remainder
  // loop uses.
  const Doubles exponent = Doubles{} + d;
  int32_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    StoreVector(p + i, Vec<L>::Exp(exponent * Vec<L>::Log(LoadVector<Doubles>(x + i))));
  }
  return i;
}

MURMITRON_ALWAYS_INLINE inline double CustomWaveValue(const double* table, double span,
                                                      double multiple, double x) {
  double position = Frac(multiple * x) * span;
  // A position outside 0..span, a NaN included, fails both tests and reads entry 0. Under the
  // default rounding mode, rint rounds ties to even, as the lanes' conversion does.
  position = position >= 0.0 && position <= span ? position : 0.0;
  return table[static_cast<int32_t>(std::rint(position))];
}

template <VectorLevel L>
MURMITRON_ALWAYS_INLINE inline int32_t CustomWaveLanes(const double* table, double span,
                                                       double multiple, const double* x, double* w,
                                                       int32_t count) {
  constexpr int32_t kLanes = Vec<L>::kDoubles;
  using Doubles = typename Vec<L>::Doubles;
  const Doubles zero{};
  const Doubles top = zero + span;
  int32_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    const Doubles periods = multiple * LoadVector<Doubles>(x + i);
    // The fraction is taken as periods minus its truncation, so a negative product stays negative:
    // -1.25 gives -0.25, which fails the range test and reads entry 0.
    Doubles position = (periods - Vec<L>::Trunc(periods)) * span;
    position = position >= zero && position <= top ? position : zero;
    StoreVector(w + i, Vec<L>::Gather(table, position));
  }
  return i;
}

#ifdef MURMITRON_VECTOR_LEVELS
VectorLevel DetectLevel() {
  // Makes the supports checks below valid however early the first call comes.
  __builtin_cpu_init();
  // All four AVX-512 parts that the level's target string names must be present. Otherwise AVX2,
  // otherwise plain.
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl")) {
    return VectorLevel::kAvx512;
  }
  if (__builtin_cpu_supports("avx2")) return VectorLevel::kAvx2;
  return VectorLevel::kPlain;
}
#endif

std::atomic<VectorLevel>& Level() {
  // A function-local static starts at the supported level on first use, so no ordering of static
  // initializers matters. Relaxed access is enough because the level is not changed while a render
  // runs.
  static std::atomic<VectorLevel> level{SupportedVectorLevel()};
  return level;
}

}  // namespace

VectorLevel SupportedVectorLevel() {
#ifdef MURMITRON_VECTOR_LEVELS
  // Detected once, on the first call, and reused after that.
  static const VectorLevel supported = DetectLevel();
  return supported;
#else
  return VectorLevel::kPlain;
#endif
}

VectorLevel ActiveVectorLevel() { return Level().load(std::memory_order_relaxed); }

void SetVectorLevel(VectorLevel level) {
  // Held to the processor: asking for AVX-512 on a processor with only AVX2 sets AVX2, since the
  // enum is ordered from narrow to wide.
  Level().store(std::min(level, SupportedVectorLevel()), std::memory_order_relaxed);
}

void AccumulateShaped(const double* u, const double* b, double weight, double* sum, int32_t count) {
  AtActiveLevel([&]<VectorLevel L>() MURMITRON_ALWAYS_INLINE {
    int32_t done = 0;
    if constexpr (L != VectorLevel::kPlain) {
      done = AccumulateShapedLanes<L>(u, b, weight, sum, count);
    }
    // Starts where the lanes stopped, so each index is written exactly once.
    AccumulateShapedPlain(u, b, weight, sum, done, count);
  });
}

void SinesAndCosines(const double* x, double* s, double* c, int32_t count) {
  AtActiveLevel([&]<VectorLevel L>() MURMITRON_ALWAYS_INLINE {
    int32_t done = 0;
    if constexpr (L != VectorLevel::kPlain) {
      done = SinesAndCosinesLanes<L>(x, s, c, count);
    }
    SinesAndCosinesPlain(x, s, c, done, count);
  });
}

void EstimateCosines(const double* x, double* c, int32_t count) {
  AtActiveLevel([&]<VectorLevel L>() MURMITRON_ALWAYS_INLINE {
    int32_t done = 0;
    if constexpr (L != VectorLevel::kPlain) done = CosinesLanes<L>(x, c, count);
    // The values the lanes left, with the scalar cosine.
    for (int32_t i = done; i < count; ++i) c[i] = std::cos(x[i]);
  });
}

void EstimatePowers(const double* x, double d, double* p, int32_t count) {
  AtActiveLevel([&]<VectorLevel L>() MURMITRON_ALWAYS_INLINE {
    int32_t done = 0;
    if constexpr (L != VectorLevel::kPlain) done = PowersLanes<L>(x, d, p, count);
    // The values the lanes left, by the same exp and log formula.
    for (int32_t i = done; i < count; ++i) p[i] = std::exp(d * std::log(x[i]));
  });
}

void CustomWaveValues(const double* table, double span, double multiple, const double* x, double* w,
                      int32_t count) {
  AtActiveLevel([&]<VectorLevel L>() MURMITRON_ALWAYS_INLINE {
    int32_t done = 0;
    if constexpr (L != VectorLevel::kPlain)
      done = CustomWaveLanes<L>(table, span, multiple, x, w, count);
    // The values the lanes left, by the scalar lookup with the same range test.
    for (int32_t i = done; i < count; ++i) w[i] = CustomWaveValue(table, span, multiple, x[i]);
  });
}

}  // namespace murmitron
