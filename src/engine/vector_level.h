// The vector instructions the render's loops may use, and the one place that picks the code built
// for them. A loop is written once, as a body that AtActiveLevel inlines into a function compiled
// with each level's instructions; the level in use decides which of those runs. Only x86-64 builds
// by GCC have levels beyond plain (CMake defines MURMITRON_SCALAR for any other, and for the
// scalar build), so elsewhere no x86 code is compiled at all.
#pragma once

#if defined(__x86_64__) && !defined(MURMITRON_SCALAR)
#define MURMITRON_VECTOR_LEVELS 1
#endif

namespace murmitron {

// kAvx512 stands for AVX-512 with its byte/word, double/quad and 128/256-bit forms, which every
// processor with AVX-512 for general use has.
enum class VectorLevel { kPlain, kAvx2, kAvx512 };

// The widest level this processor runs: plain where no vector level is built.
VectorLevel SupportedVectorLevel();
// The level in use: the supported one, unless a test or benchmark chose a narrower one.
VectorLevel ActiveVectorLevel();
// Chooses the level (held to what the processor supports) for all later calls. Not for use
// while a render runs.
void SetVectorLevel(VectorLevel level);

// Marks a level's body, and whatever it calls that passes vectors by value, to be inlined: the
// body must become part of the function built for its level, never a function of its own, which
// would have none of the level's instructions and pass vectors the way a plain processor does.
#define MURMITRON_ALWAYS_INLINE __attribute__((always_inline))

// Run calls body.operator()<L>() from a function compiled with level L's instructions.
template <VectorLevel L>
struct LevelCode {
  template <typename Body>
  static void Run(Body& body) {
    body.template operator()<L>();
  }
};

#ifdef MURMITRON_VECTOR_LEVELS
#define MURMITRON_AVX2_TARGET "avx2"
#define MURMITRON_AVX512_TARGET "avx512f,avx512bw,avx512dq,avx512vl"

template <>
struct LevelCode<VectorLevel::kAvx2> {
  template <typename Body>
  [[gnu::target(MURMITRON_AVX2_TARGET)]] static void Run(Body& body) {
    body.template operator()<VectorLevel::kAvx2>();
  }
};

template <>
struct LevelCode<VectorLevel::kAvx512> {
  template <typename Body>
  [[gnu::target(MURMITRON_AVX512_TARGET)]] static void Run(Body& body) {
    body.template operator()<VectorLevel::kAvx512>();
  }
};
#endif

// Runs body.operator()<L>() built for the active level L. The body is a generic lambda marked
// MURMITRON_ALWAYS_INLINE:
//   AtActiveLevel([&]<VectorLevel L>() MURMITRON_ALWAYS_INLINE { Kernel<L>(...); });
template <typename Body>
void AtActiveLevel(Body&& body) {
#ifdef MURMITRON_VECTOR_LEVELS
  switch (ActiveVectorLevel()) {
    case VectorLevel::kAvx512:
      return LevelCode<VectorLevel::kAvx512>::Run(body);
    case VectorLevel::kAvx2:
      return LevelCode<VectorLevel::kAvx2>::Run(body);
    case VectorLevel::kPlain:
      break;
  }
#endif
  LevelCode<VectorLevel::kPlain>::Run(body);
}

}  // namespace murmitron
