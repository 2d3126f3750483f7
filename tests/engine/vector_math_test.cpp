// The transcendental loops at every vector level against the plain C library loops.
#include "engine/vector_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "vector_levels.h"

namespace murmitron {
namespace {

// The vector functions differ from the scalar ones in the last bits; an exponent of up to 12
// magnifies the logarithm's error about that much.
constexpr double kRelativeTolerance = 1e-12;
// Marks the element after the range, which no loop may touch.
constexpr double kBeyond = 12345.0;

bool Close(double actual, double expected) {
  return std::fabs(actual - expected) <= kRelativeTolerance * std::max(1.0, std::fabs(expected));
}

// Wave values on both sides of zero and zero itself, exponents from below 0 to well above 1.
struct Inputs {
  explicit Inputs(int32_t count) : u(count), b(count), x(count) {
    for (int32_t i = 0; i < count; ++i) {
      u[i] = i % 11 == 0 ? 0.0 : std::sin(0.37 * i) * 1.5;
      b[i] = -0.5 + (i % 25) * 0.5;
      x[i] = (i - count / 2) * 0.71;
    }
  }
  std::vector<double> u, b, x;
};

// Lengths that end inside a register, at and around the shaping's chunk of 256, and past
// several chunks, so every tail and chunk boundary is crossed.
constexpr int32_t kCounts[] = {1, 3, 7, 8, 9, 31, 255, 256, 257, 263, 600, 1031};

TEST(VectorMathTest, EveryLevelGivesThePlainResultsOverEveryLength) {
  for (const int32_t count : kCounts) {
    const Inputs in(count);
    SetVectorLevel(VectorLevel::kPlain);
    std::vector<double> sum(count, 0.25), sines(count), cosines(count);
    AccumulateShaped(in.u.data(), in.b.data(), 0.5, sum.data(), count);
    SinesAndCosines(in.x.data(), sines.data(), cosines.data(), count);
    for (const VectorLevel level : LevelsToTry()) {
      SetVectorLevel(level);
      std::vector<double> s(count + 1, 0.25), sin(count + 1), cos(count + 1), onlySin(count + 1);
      s[count] = sin[count] = cos[count] = onlySin[count] = kBeyond;
      AccumulateShaped(in.u.data(), in.b.data(), 0.5, s.data(), count);
      SinesAndCosines(in.x.data(), sin.data(), cos.data(), count);
      SinesAndCosines(in.x.data(), onlySin.data(), nullptr, count);
      for (int32_t i = 0; i < count; ++i) {
        ASSERT_TRUE(Close(s[i], sum[i]) && Close(sin[i], sines[i]) && Close(cos[i], cosines[i]) &&
                    onlySin[i] == sin[i])
            << "index " << i << " of " << count << " at level " << static_cast<int>(level);
      }
      EXPECT_EQ(s[count], kBeyond);
      EXPECT_EQ(sin[count], kBeyond);
      EXPECT_EQ(cos[count], kBeyond);
      EXPECT_EQ(onlySin[count], kBeyond);
    }
  }
  SetVectorLevel(SupportedVectorLevel());
}

// Wave values whose shaping overflows or vanishes come out at the limit, with their sign, or 0.
TEST(VectorMathTest, EveryLevelLimitsTheShapingAsThePlainLoop) {
  constexpr int32_t kCount = 16;
  std::vector<double> u(kCount), b(kCount);
  for (int32_t i = 0; i < kCount; ++i) {
    u[i] = (i % 2 == 0 ? 1.0 : -1.0) * (i < kCount / 2 ? 1e-30 : 1e30);
    b[i] = i % 4 < 2 ? -40.0 : 40.0;
  }
  u[3] = -0.0;
  for (const VectorLevel level : LevelsToTry()) {
    SetVectorLevel(level);
    std::vector<double> sum(kCount, 0.0);
    AccumulateShaped(u.data(), b.data(), 1.0, sum.data(), kCount);
    for (int32_t i = 0; i < kCount; ++i) {
      EXPECT_EQ(sum[i], Shaped(u[i], b[i])) << "index " << i << " at " << static_cast<int>(level);
    }
  }
  SetVectorLevel(SupportedVectorLevel());
}

TEST(VectorLevelTest, AChosenLevelIsHeldToWhatThisBuildAndProcessorRun) {
#ifdef MURMITRON_SCALAR
  EXPECT_EQ(SupportedVectorLevel(), VectorLevel::kPlain);
#endif
  for (const VectorLevel level : {VectorLevel::kPlain, VectorLevel::kAvx2, VectorLevel::kAvx512}) {
    SetVectorLevel(level);
    EXPECT_EQ(ActiveVectorLevel(), std::min(level, SupportedVectorLevel()));
  }
  SetVectorLevel(SupportedVectorLevel());
}

}  // namespace
}  // namespace murmitron
