// For the files that hold vector kernels: the registers of each vector level as GCC vector types,
// which the kernels work on with the ordinary operators, and the few operations that need the
// level's own instructions (the C library's vector math functions, 16-bit multiplies and sums).
// A kernel is generic code over Vec<L>; only the levels below are x86-64 code, so elsewhere no
// kernel is instantiated.
#pragma once

#include <cstdint>

#include "engine/sample_buffer.h"
#include "engine/vector_level.h"

#ifdef MURMITRON_VECTOR_LEVELS
// The kernels hand vectors by value to Vec<L>'s functions and to one another from functions of
// their own, which lack the level's instructions; that draws a warning that such a call would pass
// them differently. No such call is ever made: every kernel is inlined into the function built for
// its level, and the calls are made from there, with the level's registers.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace murmitron {

template <typename T, int32_t N>
struct VectorOf {
  typedef T Type __attribute__((vector_size(sizeof(T) * N)));
};

template <typename V, typename T>
MURMITRON_ALWAYS_INLINE inline V LoadVector(const T* p) {
  V v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

template <typename V, typename T>
MURMITRON_ALWAYS_INLINE inline void StoreVector(T* p, const V& v) {
  __builtin_memcpy(p, &v, sizeof v);
}

// For each vector level: how many doubles and 16-bit samples fill a register, their vector types,
// and the operations that need its own instructions.
template <VectorLevel L>
struct Vec;

}  // namespace murmitron

#ifdef MURMITRON_VECTOR_LEVELS

#include <immintrin.h>

// The C library's vector functions, by their vector ABI names: 4 doubles with AVX2, 8 with AVX-512.
extern "C" {
[[gnu::target(MURMITRON_AVX2_TARGET)]] __m256d _ZGVdN4v_exp(__m256d);
[[gnu::target(MURMITRON_AVX2_TARGET)]] __m256d _ZGVdN4v_log(__m256d);
[[gnu::target(MURMITRON_AVX2_TARGET)]] __m256d _ZGVdN4v_sin(__m256d);
[[gnu::target(MURMITRON_AVX2_TARGET)]] __m256d _ZGVdN4v_cos(__m256d);
[[gnu::target(MURMITRON_AVX512_TARGET)]] __m512d _ZGVeN8v_exp(__m512d);
[[gnu::target(MURMITRON_AVX512_TARGET)]] __m512d _ZGVeN8v_log(__m512d);
[[gnu::target(MURMITRON_AVX512_TARGET)]] __m512d _ZGVeN8v_sin(__m512d);
[[gnu::target(MURMITRON_AVX512_TARGET)]] __m512d _ZGVeN8v_cos(__m512d);
}

namespace murmitron {

template <>
struct Vec<VectorLevel::kAvx2> {
  static constexpr int32_t kDoubles = 4;
  static constexpr int32_t kShorts = 16;
  using Doubles = VectorOf<double, kDoubles>::Type;
  using Shorts = VectorOf<int16_t, kShorts>::Type;

  [[gnu::target(MURMITRON_AVX2_TARGET)]] static Doubles Exp(Doubles x) { return _ZGVdN4v_exp(x); }
  [[gnu::target(MURMITRON_AVX2_TARGET)]] static Doubles Log(Doubles x) { return _ZGVdN4v_log(x); }
  [[gnu::target(MURMITRON_AVX2_TARGET)]] static Doubles Sin(Doubles x) { return _ZGVdN4v_sin(x); }
  [[gnu::target(MURMITRON_AVX2_TARGET)]] static Doubles Cos(Doubles x) { return _ZGVdN4v_cos(x); }
  // x rounded toward zero.
  [[gnu::target(MURMITRON_AVX2_TARGET)]] static Doubles Trunc(Doubles x) {
    return (Doubles)_mm256_round_pd((__m256d)x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  }
  // table[i] for each i, the integer nearest to index (ties to even), which must lie in the table.
  [[gnu::target(MURMITRON_AVX2_TARGET)]] static Doubles Gather(const double* table, Doubles index) {
    // The masked form with every lane on: the plain one draws a false warning from GCC 12.
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    return (Doubles)_mm256_mask_i32gather_pd(
        _mm256_setzero_pd(), table, _mm256_cvtpd_epi32((__m256d)index), all, sizeof(double));
  }
  // The high 16 bits of each 32-bit product.
  [[gnu::target(MURMITRON_AVX2_TARGET)]] static Shorts MulHigh(Shorts a, Shorts b) {
    return (Shorts)_mm256_mulhi_epi16((__m256i)a, (__m256i)b);
  }
  // The same with both factors taken as unsigned.
  [[gnu::target(MURMITRON_AVX2_TARGET)]] static Shorts MulHighUnsigned(Shorts a, Shorts b) {
    return (Shorts)_mm256_mulhi_epu16((__m256i)a, (__m256i)b);
  }
  // |a|, with -32768 giving 32768 read as unsigned.
  [[gnu::target(MURMITRON_AVX2_TARGET)]] static Shorts Abs(Shorts a) {
    return (Shorts)_mm256_abs_epi16((__m256i)a);
  }
  // m where x is positive, -m where it is negative; 0 where x is 0 if m is 0 there.
  [[gnu::target(MURMITRON_AVX2_TARGET)]] static Shorts WithSignOf(Shorts m, Shorts x) {
    return (Shorts)_mm256_sign_epi16((__m256i)m, (__m256i)x);
  }
  // a + b held to -32767..32767, the range of a sample: added with saturation, -32768 lifted.
  [[gnu::target(MURMITRON_AVX2_TARGET)]] static Shorts AddToSample(Shorts a, Shorts b) {
    return (Shorts)_mm256_max_epi16(_mm256_adds_epi16((__m256i)a, (__m256i)b),
                                    _mm256_set1_epi16(-kSampleMax));
  }
};

template <>
struct Vec<VectorLevel::kAvx512> {
  static constexpr int32_t kDoubles = 8;
  static constexpr int32_t kShorts = 32;
  // Every lane on, for the masked forms of the instructions (whose plain forms draw a false
  // warning from GCC 12).
  static constexpr __mmask8 kAllLanes = 0xFF;
  using Doubles = VectorOf<double, kDoubles>::Type;
  using Shorts = VectorOf<int16_t, kShorts>::Type;

  [[gnu::target(MURMITRON_AVX512_TARGET)]] static Doubles Exp(Doubles x) { return _ZGVeN8v_exp(x); }
  [[gnu::target(MURMITRON_AVX512_TARGET)]] static Doubles Log(Doubles x) { return _ZGVeN8v_log(x); }
  [[gnu::target(MURMITRON_AVX512_TARGET)]] static Doubles Sin(Doubles x) { return _ZGVeN8v_sin(x); }
  [[gnu::target(MURMITRON_AVX512_TARGET)]] static Doubles Cos(Doubles x) { return _ZGVeN8v_cos(x); }
  [[gnu::target(MURMITRON_AVX512_TARGET)]] static Doubles Trunc(Doubles x) {
    return (Doubles)_mm512_maskz_roundscale_pd(kAllLanes, (__m512d)x,
                                               _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  }
  [[gnu::target(MURMITRON_AVX512_TARGET)]] static Doubles Gather(const double* table,
                                                                 Doubles index) {
    return (Doubles)_mm512_mask_i32gather_pd(_mm512_setzero_pd(), kAllLanes,
                                             _mm512_maskz_cvtpd_epi32(kAllLanes, (__m512d)index),
                                             table, sizeof(double));
  }
  [[gnu::target(MURMITRON_AVX512_TARGET)]] static Shorts MulHigh(Shorts a, Shorts b) {
    return (Shorts)_mm512_mulhi_epi16((__m512i)a, (__m512i)b);
  }
  [[gnu::target(MURMITRON_AVX512_TARGET)]] static Shorts MulHighUnsigned(Shorts a, Shorts b) {
    return (Shorts)_mm512_mulhi_epu16((__m512i)a, (__m512i)b);
  }
  [[gnu::target(MURMITRON_AVX512_TARGET)]] static Shorts Abs(Shorts a) {
    return (Shorts)_mm512_abs_epi16((__m512i)a);
  }
  [[gnu::target(MURMITRON_AVX512_TARGET)]] static Shorts WithSignOf(Shorts m, Shorts x) {
    const __m512i zero = _mm512_setzero_si512();
    return (Shorts)_mm512_mask_sub_epi16((__m512i)m, _mm512_cmplt_epi16_mask((__m512i)x, zero),
                                         zero, (__m512i)m);
  }
  [[gnu::target(MURMITRON_AVX512_TARGET)]] static Shorts AddToSample(Shorts a, Shorts b) {
    return (Shorts)_mm512_max_epi16(_mm512_adds_epi16((__m512i)a, (__m512i)b),
                                    _mm512_set1_epi16(-kSampleMax));
  }
};

}  // namespace murmitron

#endif
