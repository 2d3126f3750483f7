/*
 * Checks the linear congruential generator, which multiplies the state by 134775813 and adds 1
 * modulo 2^32, from seed 0 and from chosen seeds. Also covers the integer helpers' rounding,
 * truncation, saturation and wrapping.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include "engine/arith.h"

namespace murmitron {
namespace {

TEST(RandomTest, SequenceFromZero) {
  RandomGenerator random;
  EXPECT_DOUBLE_EQ(RandomReal(random), 1.0 / 4294967296.0);
  EXPECT_EQ(random.RandomSeed, 1u);
  RandomReal(random);
  // The second state is 1 * 134775813 + 1 = 134775814.
  EXPECT_EQ(random.RandomSeed, 134775814u);
  // The state wraps modulo 2^32: 134775814 * 134775813 + 1 reduced.
  const uint32_t expected = static_cast<uint32_t>(134775814ull * 134775813ull + 1ull);
  // RandomInt steps the state exactly as RandomReal does, once per call.
  RandomInt(random, 5);
  EXPECT_EQ(random.RandomSeed, expected);
}

TEST(RandomTest, IntIsTheHighHalfOfTheProduct) {
  struct Case {
    uint32_t seed;
    int32_t n;
  };
  const Case cases[] = {{0, 20}, {0xFFFFFFFFu, 2147483647}, {12345, 1}, {777, 0}, {42, 65537}};
  for (const Case& c : cases) {
    RandomGenerator random{c.seed};
    const uint32_t next = c.seed * 134775813u + 1u;
    // The result is the top 32 bits of next * n, which puts it in [0, n) for n >= 1 and makes both
    // n = 0 and n = 1 give 0.
    const int32_t expected = static_cast<int32_t>((uint64_t{next} * uint64_t(c.n)) >> 32);
    const int32_t got = RandomInt(random, c.n);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(random.RandomSeed, next);
    EXPECT_GE(got, 0);
    if (c.n > 1) {
      EXPECT_LT(got, c.n);
    } else {
      EXPECT_EQ(got, 0);
    }
  }
}

TEST(ArithTest, RoundingHalvesToEvenAndSaturates) {
  struct Case {
    double in;
    int32_t out;
  };
  const Case cases[] = {{2.5, 2},
                        {3.5, 4},
                        {-2.5, -2},
                        {-3.5, -4},
                        {0.49, 0},
                        {1e300, 2147483647},
                        {-1e300, -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
  EXPECT_EQ(RoundToInt(std::nan("")), 0);
  EXPECT_EQ(TruncToInt(-2.9), -2);
  // The result keeps the argument's sign: -1.25 minus its whole part -1 is -0.25.
  EXPECT_DOUBLE_EQ(Frac(-1.25), -0.25);
  EXPECT_EQ(WrapAdd(2147483647, 1), -2147483647 - 1);
  // 32867 - 65536 = -32669.
  EXPECT_EQ(Wrap16(32867), -32669);
}

}  // namespace
}  // namespace murmitron
