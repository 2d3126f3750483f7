// The transcendental loops at every vector level against the plain C library loops.
#include "engine/vector_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/oscillator_waves.h"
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

// The custom wave read at every level gives the entry CustomWave reads, to the bit: positions
// on both sides of every entry's rounding boundary (ties go to the even entry), periods below 0,
// at whole numbers, huge, infinite and not a number, in both spans.
TEST(CustomWaveValuesTest, ReadsTheEntryTheWaveReads) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  CustomWaveTable table{};
  for (int32_t k = 0; k < kCustomWaveSize; ++k) table[k] = static_cast<int16_t>(k * 7 - 20000);
  std::vector<double> entries(kCustomWaveSize);
  for (int32_t k = 0; k < kCustomWaveSize; ++k) entries[k] = -table[k] / 32768.0;
  std::vector<double> x;
  for (const double span : {kCustomWaveSize - 2.0, kCustomWaveSize - 1.0}) {
    for (int32_t k = 0; k <= 40; ++k) {
      const double tie = (k + 0.5) / span;
      for (const double p : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1.0), k / span}) {
        x.push_back(p);
        x.push_back(-p);
        x.push_back(p + 3.0);
      }
    }
  }
  for (const double p : {0.0, -0.0, 1.0, -7.0, 0.999999999, -0.999999999, 1e300, -1e300, kInfinity,
                         -kInfinity, std::numeric_limits<double>::quiet_NaN()}) {
    x.push_back(p);
  }
  for (const VectorLevel level : LevelsToTry()) {
    SetVectorLevel(level);
    for (const double span : {kCustomWaveSize - 2.0, kCustomWaveSize - 1.0}) {
      for (const double multiple : {1.0, 3.0}) {
        std::vector<double> w(x.size() + 1, kBeyond);
        CustomWaveValues(entries.data(), span, multiple, x.data(), w.data(),
                         static_cast<int32_t>(x.size()));
        for (size_t i = 0; i < x.size(); ++i) {
          ASSERT_EQ(w[i], oscillator_detail::CustomWave(&table, multiple * x[i], span))
              << "x " << x[i] << " span " << span << " at " << static_cast<int>(level);
        }
        EXPECT_EQ(w.back(), kBeyond);
      }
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
