/*
 * Exercises the in-place sample-buffer operations: clamping to ±32767, scaling by gain / 256,
 * appending silence up to the storage's end, differencing and running sums that wrap at 16 bits,
 * byte swapping and noise. BufferFixture loads a vector into one SampleStorage and reads back only
 * the first Count samples, so anything written past Count is seen only where a test checks it
 * directly.
 */
#include "engine/sample_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace murmitron {
namespace {

// A buffer over a storage of full capacity holding the given samples.
class BufferFixture : public ::testing::Test {
 protected:
  SampleBuffer& Fill(const std::vector<int16_t>& values) {
    SampleBuffer& b = storage_.Buffer();
    b.Count = static_cast<int32_t>(values.size());
    for (size_t i = 0; i < values.size(); ++i) b.Samples[i] = values[i];
    return b;
  }
  std::vector<int16_t> Contents() const {
    const SampleBuffer& b = storage_.Buffer();
    return std::vector<int16_t>(b.Samples, b.Samples + b.Count);
  }
  SampleStorage storage_;
};

TEST(SampleBufferTest, ClampAndMin) {
  // The clamp is symmetric, so -32768 itself moves up by one.
  EXPECT_EQ(ClampSample(-32768), -32767);
  EXPECT_EQ(ClampSample(40000), 32767);
  EXPECT_EQ(ClampSample(-5), -5);
  EXPECT_EQ(MinInt(3967, 5000), 3967);
  EXPECT_EQ(MinInt(7, 7), 7);
}

TEST(SampleBufferTest, StorageIsZeroedAndStaysPutWhenMoved) {
  SampleStorage a;
  int16_t* where = a.Buffer().Samples;
  EXPECT_EQ(a.Buffer().Count, 0);
  EXPECT_EQ(where[0], 0);
  EXPECT_EQ(where[kBufferCapacity - 1], 0);
  // The move keeps the samples where they were: the buffer's pointer is unchanged.
  SampleStorage b = std::move(a);
  EXPECT_EQ(b.Buffer().Samples, where);
}

TEST_F(BufferFixture, ScaleVolumeTruncatesTowardZeroAndClamps) {
  struct Case {
    int32_t gain;
    std::vector<int16_t> in, out;
  };
  // Gain 4096 is sixteen times: 3000 becomes 48000 and clamps to 32767, while 1 becomes 16.
  const Case cases[] = {
      // -257 * 255 / 256 = -255.996 truncates to -255.
      {255, {-1, -257, 256, 1000}, {0, -255, 255, 996}},
      {4096, {3000, -3000, 1}, {32767, -32767, 16}},
      {256, {-32768, 5}, {-32768, 5}},  // unity leaves even -32768 alone
      {0, {1234, -1}, {0, 0}},
  };
  for (const Case& c : cases) {
    ScaleVolume(Fill(c.in), c.gain);
    EXPECT_EQ(Contents(), c.out) << "gain " << c.gain;
  }
}

TEST_F(BufferFixture, AppendSilenceStopsAtTheLongestSound) {
  struct Case {
    int32_t count, n, expected;
  };
  // 262000 + 1000 stops at 262144, a count already at 262144 gains nothing, and a negative n
  // leaves the count as it was.
  const Case cases[] = {{262000, 1000, 262144}, {262144, 10, 262144}, {10, -5, 10}, {10, 3, 13}};
  for (const Case& c : cases) {
    SampleBuffer& b = storage_.Buffer();
    b.Count = c.count;
    b.Samples[c.count] = 99;
    AppendSilence(b, c.n);
    EXPECT_EQ(b.Count, c.expected);
    if (c.expected > c.count) {
      EXPECT_EQ(b.Samples[c.count], 0);
      EXPECT_EQ(b.Samples[c.expected - 1], 0);
    }
  }
}

TEST_F(BufferFixture, DifferentiateWrapsAndIntegrateRestores) {
  SampleBuffer& b = Fill({0, 100, -100, 32767, -32767});
  Differentiate(b);
  // Each sample becomes itself minus the one before, with the first taken against 0. 32767 -
  // (-100) = 32867 wraps to -32669, and -32767 - 32767 = -65534 wraps to 2.
  EXPECT_EQ(Contents(), (std::vector<int16_t>{0, 100, -200, -32669, 2}));
  // Running sums with the same 16-bit wrap undo the differencing exactly.
  Integrate(b);
  EXPECT_EQ(Contents(), (std::vector<int16_t>{0, 100, -100, 32767, -32767}));
}

TEST_F(BufferFixture, ByteSwapExchangesBytesAndIsItsOwnInverse) {
  SampleBuffer& b = Fill({0x00FF, 0x1234, -1});
  ByteSwap(b);
  // 0x00FF becomes 0xFF00, read as -256, while -1 is 0xFFFF and stays as it is.
  EXPECT_EQ(Contents(), (std::vector<int16_t>{-256, 0x3412, -1}));
  ByteSwap(b);
  EXPECT_EQ(Contents(), (std::vector<int16_t>{0x00FF, 0x1234, -1}));
}

TEST_F(BufferFixture, AddNoiseDrawsOncePerSampleAndStaysInRange) {
  RandomGenerator random;
  SampleBuffer& b = Fill({0, 0, 32767, -32767});
  AddNoise(b, 0, random);
  EXPECT_EQ(random.RandomSeed, 0u) << "no draws without noise";
  EXPECT_EQ(Contents(), (std::vector<int16_t>{0, 0, 32767, -32767}));

  AddNoise(b, 32768, random);
  // Four draws: states 1, 134775814, ... The first draw is 1 / 2^32, so the noise is about -a.
  EXPECT_EQ(b.Samples[0], -32767);
  // Replaying four RandomReal draws on a fresh generator shows AddNoise took exactly one draw per
  // sample.
  RandomGenerator replay;
  for (int k = 0; k < 4; ++k) RandomReal(replay);
  EXPECT_EQ(random.RandomSeed, replay.RandomSeed);
  for (int32_t i = 0; i < b.Count; ++i) {
    EXPECT_GE(b.Samples[i], -32767);
    EXPECT_LE(b.Samples[i], 32767);
  }
}

TEST_F(BufferFixture, EmptyBufferIsLeftAlone) {
  RandomGenerator random;
  SampleBuffer& b = Fill({});
  // This marks the slot past an empty count, so the check below shows that no operation wrote
  // beyond Count.
  b.Samples[0] = 7;
  ScaleVolume(b, 100);
  Differentiate(b);
  Integrate(b);
  ByteSwap(b);
  AddNoise(b, 1000, random);
  EXPECT_EQ(b.Count, 0);
  EXPECT_EQ(b.Samples[0], 7);
  EXPECT_EQ(random.RandomSeed, 0u);
}

}  // namespace
}  // namespace murmitron
