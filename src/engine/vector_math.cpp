#include "engine/vector_math.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <atomic>

// The C library's vector functions (its vector ABI names: 4 doubles with AVX2, 8 with AVX-512).
extern "C" {
__attribute__((target("avx2"))) __m256d _ZGVdN4v_exp(__m256d);
__attribute__((target("avx2"))) __m256d _ZGVdN4v_log(__m256d);
__attribute__((target("avx2"))) __m256d _ZGVdN4v_sin(__m256d);
__attribute__((target("avx2"))) __m256d _ZGVdN4v_cos(__m256d);
__attribute__((target("avx512f"))) __m512d _ZGVeN8v_exp(__m512d);
__attribute__((target("avx512f"))) __m512d _ZGVeN8v_log(__m512d);
__attribute__((target("avx512f"))) __m512d _ZGVeN8v_sin(__m512d);
__attribute__((target("avx512f"))) __m512d _ZGVeN8v_cos(__m512d);
}

namespace murmitron {
namespace {

void AccumulateShapedPlain(const double* u, const double* b, double weight, double* sum,
                           int32_t from, int32_t count) {
  for (int32_t i = from; i < count; ++i) sum[i] += weight * Shaped(u[i], b[i]);
}

void SinesAndCosinesPlain(const double* x, double* s, double* c, int32_t from, int32_t count) {
  for (int32_t i = from; i < count; ++i) {
    s[i] = std::sin(x[i]);
    if (c != nullptr) c[i] = std::cos(x[i]);
  }
}

constexpr int32_t kLanes4 = 4;
constexpr int32_t kLanes8 = 8;

// Each lane does what Shaped does, except that u × |u|^b / |u| becomes |u|^b with the sign of
// u, which differs from it in the last bit at most and spares a division; a zero wave value
// takes a magnitude of 1 into the logarithm and gives 0 at the end. The work goes in three
// passes over a chunk (logarithms, exponentials, the rest), so that the calls of one pass do not
// wait on one another.
constexpr int32_t kChunk = 256;

__attribute__((target("avx2"))) void AccumulateShapedAvx2(const double* u, const double* b,
                                                          double weight, double* sum,
                                                          int32_t count) {
  const __m256d zero = _mm256_setzero_pd();
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d signBit = _mm256_set1_pd(-0.0);
  const __m256d limit = _mm256_set1_pd(kShapedLimit);
  const __m256d negativeLimit = _mm256_set1_pd(-kShapedLimit);
  const __m256d w = _mm256_set1_pd(weight);
  alignas(32) std::array<double, kChunk> power;
  int32_t start = 0;
  for (; start + kLanes4 <= count; start += kChunk) {
    const int32_t end = start + std::min(kChunk, (count - start) / kLanes4 * kLanes4);
    for (int32_t i = start; i < end; i += kLanes4) {
      const __m256d value = _mm256_loadu_pd(u + i);
      const __m256d isZero = _mm256_cmp_pd(value, zero, _CMP_EQ_OQ);
      const __m256d magnitude = _mm256_blendv_pd(_mm256_andnot_pd(signBit, value), one, isZero);
      _mm256_store_pd(&power[i - start],
                      _mm256_mul_pd(_mm256_loadu_pd(b + i), _ZGVdN4v_log(magnitude)));
    }
    for (int32_t i = start; i < end; i += kLanes4) {
      _mm256_store_pd(&power[i - start], _ZGVdN4v_exp(_mm256_load_pd(&power[i - start])));
    }
    for (int32_t i = start; i < end; i += kLanes4) {
      const __m256d value = _mm256_loadu_pd(u + i);
      const __m256d isZero = _mm256_cmp_pd(value, zero, _CMP_EQ_OQ);
      __m256d shaped =
          _mm256_or_pd(_mm256_load_pd(&power[i - start]), _mm256_and_pd(value, signBit));
      shaped =
          _mm256_blendv_pd(shaped, negativeLimit, _mm256_cmp_pd(shaped, negativeLimit, _CMP_LT_OQ));
      shaped = _mm256_blendv_pd(shaped, limit, _mm256_cmp_pd(shaped, limit, _CMP_GT_OQ));
      shaped = _mm256_blendv_pd(shaped, zero, isZero);
      _mm256_storeu_pd(sum + i, _mm256_add_pd(_mm256_loadu_pd(sum + i), _mm256_mul_pd(w, shaped)));
    }
    if (end < start + kChunk) {
      start = end;
      break;
    }
  }
  AccumulateShapedPlain(u, b, weight, sum, std::min(start, count), count);
}

__attribute__((target(MURMITRON_AVX512_TARGET))) void AccumulateShapedAvx512(
    const double* u, const double* b, double weight, double* sum, int32_t count) {
  const __m512d zero = _mm512_setzero_pd();
  const __m512d one = _mm512_set1_pd(1.0);
  const __m512d signBit = _mm512_set1_pd(-0.0);
  const __m512d limit = _mm512_set1_pd(kShapedLimit);
  const __m512d negativeLimit = _mm512_set1_pd(-kShapedLimit);
  const __m512d w = _mm512_set1_pd(weight);
  alignas(64) std::array<double, kChunk> power;
  int32_t start = 0;
  for (; start + kLanes8 <= count; start += kChunk) {
    const int32_t end = start + std::min(kChunk, (count - start) / kLanes8 * kLanes8);
    for (int32_t i = start; i < end; i += kLanes8) {
      const __m512d value = _mm512_loadu_pd(u + i);
      const __mmask8 isZero = _mm512_cmp_pd_mask(value, zero, _CMP_EQ_OQ);
      const __m512d magnitude = _mm512_mask_blend_pd(isZero, _mm512_abs_pd(value), one);
      _mm512_store_pd(&power[i - start],
                      _mm512_mul_pd(_mm512_loadu_pd(b + i), _ZGVeN8v_log(magnitude)));
    }
    for (int32_t i = start; i < end; i += kLanes8) {
      _mm512_store_pd(&power[i - start], _ZGVeN8v_exp(_mm512_load_pd(&power[i - start])));
    }
    for (int32_t i = start; i < end; i += kLanes8) {
      const __m512d value = _mm512_loadu_pd(u + i);
      const __mmask8 isZero = _mm512_cmp_pd_mask(value, zero, _CMP_EQ_OQ);
      __m512d shaped =
          _mm512_or_pd(_mm512_load_pd(&power[i - start]), _mm512_and_pd(value, signBit));
      shaped = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(shaped, negativeLimit, _CMP_LT_OQ), shaped,
                                    negativeLimit);
      shaped = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(shaped, limit, _CMP_GT_OQ), shaped, limit);
      shaped = _mm512_mask_blend_pd(isZero, shaped, zero);
      _mm512_storeu_pd(sum + i, _mm512_add_pd(_mm512_loadu_pd(sum + i), _mm512_mul_pd(w, shaped)));
    }
    if (end < start + kChunk) {
      start = end;
      break;
    }
  }
  AccumulateShapedPlain(u, b, weight, sum, std::min(start, count), count);
}

__attribute__((target("avx2"))) void SinesAndCosinesAvx2(const double* x, double* s, double* c,
                                                         int32_t count) {
  int32_t i = 0;
  for (; i + kLanes4 <= count; i += kLanes4) {
    const __m256d v = _mm256_loadu_pd(x + i);
    _mm256_storeu_pd(s + i, _ZGVdN4v_sin(v));
    if (c != nullptr) _mm256_storeu_pd(c + i, _ZGVdN4v_cos(v));
  }
  SinesAndCosinesPlain(x, s, c, i, count);
}

__attribute__((target(MURMITRON_AVX512_TARGET))) void SinesAndCosinesAvx512(const double* x,
                                                                            double* s, double* c,
                                                                            int32_t count) {
  int32_t i = 0;
  for (; i + kLanes8 <= count; i += kLanes8) {
    const __m512d v = _mm512_loadu_pd(x + i);
    _mm512_storeu_pd(s + i, _ZGVeN8v_sin(v));
    if (c != nullptr) _mm512_storeu_pd(c + i, _ZGVeN8v_cos(v));
  }
  SinesAndCosinesPlain(x, s, c, i, count);
}

VectorLevel DetectLevel() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl")) {
    return VectorLevel::kAvx512;
  }
  if (__builtin_cpu_supports("avx2")) return VectorLevel::kAvx2;
  return VectorLevel::kPlain;
}

std::atomic<VectorLevel>& Level() {
  static std::atomic<VectorLevel> level{SupportedVectorLevel()};
  return level;
}

}  // namespace

VectorLevel SupportedVectorLevel() {
  static const VectorLevel supported = DetectLevel();
  return supported;
}

VectorLevel ActiveVectorLevel() { return Level().load(std::memory_order_relaxed); }

void SetVectorLevel(VectorLevel level) {
  Level().store(std::min(level, SupportedVectorLevel()), std::memory_order_relaxed);
}

void AccumulateShaped(const double* u, const double* b, double weight, double* sum, int32_t count) {
  switch (ActiveVectorLevel()) {
    case VectorLevel::kAvx512:
      return AccumulateShapedAvx512(u, b, weight, sum, count);
    case VectorLevel::kAvx2:
      return AccumulateShapedAvx2(u, b, weight, sum, count);
    case VectorLevel::kPlain:
      return AccumulateShapedPlain(u, b, weight, sum, 0, count);
  }
}

void SinesAndCosines(const double* x, double* s, double* c, int32_t count) {
  switch (ActiveVectorLevel()) {
    case VectorLevel::kAvx512:
      return SinesAndCosinesAvx512(x, s, c, count);
    case VectorLevel::kAvx2:
      return SinesAndCosinesAvx2(x, s, c, count);
    case VectorLevel::kPlain:
      return SinesAndCosinesPlain(x, s, c, 0, count);
  }
}

}  // namespace murmitron
