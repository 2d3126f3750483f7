#include "audio/block_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/devices.h"
#include "tone_energy.h"

namespace murmitron {
namespace {

// A block on the heap of exactly its size, so that reading past it is caught.
std::unique_ptr<int16_t[]> Block(const std::vector<int16_t>& samples) {
  auto block = std::make_unique<int16_t[]>(samples.size());
  std::copy(samples.begin(), samples.end(), block.get());
  return block;
}

std::vector<int16_t> Render(BlockCursor& cursor, int32_t count) {
  std::vector<int16_t> out(static_cast<size_t>(count), -1);
  cursor.Render(out.data(), count);
  return out;
}

TEST(BlockCursorTest, AtTheSoundsRateTheBlockRepeatsWithoutAGapThenFallsSilent) {
  const auto block = Block({1, 2, 3});
  const struct {
    uint32_t Repeats;
    std::vector<int16_t> Heard;
  } kCases[] = {
      {kEndlessRepeat, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1}},
      {2, {1, 2, 3, 1, 2, 3, 0, 0, 0, 0}},
      {1, {1, 2, 3, 0, 0, 0, 0, 0, 0, 0}},
      {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : kCases) {
    BlockCursor cursor;
    cursor.SetRates(8000, 8000);
    cursor.Start(block.get(), 3, c.Repeats);
    // Device periods need not divide the block.
    std::vector<int16_t> heard = Render(cursor, 4);
    const std::vector<int16_t> rest = Render(cursor, 6);
    heard.insert(heard.end(), rest.begin(), rest.end());
    EXPECT_EQ(heard, c.Heard) << "repeats " << c.Repeats;
  }
}

// A block holding whole cycles of a sine, so that looping it is seamless.
std::vector<int16_t> SineBlock(int32_t frames, int32_t cycles, double level) {
  std::vector<int16_t> block(static_cast<size_t>(frames));
  for (int32_t i = 0; i < frames; ++i) {
    block[i] = static_cast<int16_t>(std::lround(level * std::sin(2 * M_PI * cycles * i / frames)));
  }
  return block;
}

// The looped block at another rate as the program played it before: linear interpolation.
std::vector<int16_t> LinearlyResampled(const std::vector<int16_t>& block, double ratio,
                                       size_t count) {
  std::vector<int16_t> out(count);
  for (size_t i = 0; i < count; ++i) {
    const double at = double(i) / ratio;
    const auto k = static_cast<size_t>(at);
    const double from = block[k % block.size()], to = block[(k + 1) % block.size()];
    out[i] = static_cast<int16_t>(std::lround(from + (to - from) * (at - double(k))));
  }
  return out;
}

std::vector<double> Doubles(std::vector<int16_t>::const_iterator from,
                            std::vector<int16_t>::const_iterator to) {
  return {from, to};
}

TEST(BlockCursorTest, AtAnotherRateTheLoopIsBandLimitedSeamIncluded) {
  // 5000 Hz at 22050 Hz on a 44100 Hz device: the images sit at 17050 Hz and beyond, above the
  // 11025 Hz the sound can hold. The block loops four times within the measured stretch.
  const std::vector<int16_t> samples = SineBlock(441, 100, 16000);
  const auto block = Block(samples);
  constexpr size_t kWarmUp = 1000, kMeasured = 4096;
  constexpr double kBandEdge = 11025 * 1.02;
  BlockCursor cursor;
  ASSERT_TRUE(cursor.SetRates(22050, 44100));
  cursor.Start(block.get(), 441, kEndlessRepeat);
  const std::vector<int16_t> heard = Render(cursor, kWarmUp + kMeasured);
  const std::vector<double> after = Doubles(heard.begin() + kWarmUp, heard.end());
  const std::vector<int16_t> linear = LinearlyResampled(samples, 2.0, kWarmUp + kMeasured);
  const std::vector<double> before = Doubles(linear.begin() + kWarmUp, linear.end());

  const double imagesBefore = PowerAboveDb(before, 44100, kBandEdge);
  const double imagesAfter = PowerAboveDb(after, 44100, kBandEdge);
  EXPECT_GT(imagesBefore, -30.0);
  EXPECT_LT(imagesAfter, -85.0);
  RecordProperty("ImagesBeforeDb", std::to_string(imagesBefore));
  RecordProperty("ImagesAfterDb", std::to_string(imagesAfter));
}

// Where the rendered samples rise through zero, to a fraction of a sample.
std::vector<double> RisingZeros(const std::vector<int16_t>& heard) {
  std::vector<double> crossings;
  for (size_t i = 1; i < heard.size(); ++i) {
    if (heard[i - 1] < 0 && heard[i] >= 0) {
      crossings.push_back(double(i - 1) + double(-heard[i - 1]) / (heard[i] - heard[i - 1]));
    }
  }
  return crossings;
}

TEST(BlockCursorTest, LoopsLastTheirExactShareOfDeviceSamples) {
  // One cycle of a sine in 70 samples at 7000 Hz lasts exactly 441 samples at 44100 Hz: the
  // rising zero crossings keep that spacing loop after loop, without drift. The rate is set
  // before the device starts, or changed while it plays at the device's own rate and then at
  // another (as a running stream is handed a new rate).
  const auto block = Block(SineBlock(70, 1, 20000));
  for (const std::vector<int32_t>& rates :
       {std::vector<int32_t>{7000}, std::vector<int32_t>{44100, 22050, 7000}}) {
    SCOPED_TRACE(rates.size());
    BlockCursor cursor;
    ASSERT_TRUE(cursor.SetRates(rates[0], 44100));
    for (const int32_t rate : rates) {
      ASSERT_TRUE(cursor.ChangeSourceRate(rate));
      EXPECT_EQ(cursor.SourceRate(), rate);
      cursor.Start(block.get(), 70, kEndlessRepeat);
      Render(cursor, 1000);
    }
    cursor.Start(block.get(), 70, kEndlessRepeat);
    const std::vector<double> crossings = RisingZeros(Render(cursor, 441 * 12));
    ASSERT_GE(crossings.size(), 10u);
    for (size_t k = 1; k < crossings.size(); ++k) {
      EXPECT_NEAR(crossings[k] - crossings[k - 1], 441.0, 0.05) << "loop " << k;
    }
  }
  // A ratio the converter cannot make leaves the rate playing.
  BlockCursor cursor;
  ASSERT_TRUE(cursor.SetRates(44100, 44100));
  EXPECT_FALSE(cursor.ChangeSourceRate(100));
  EXPECT_EQ(cursor.SourceRate(), 44100);
}

TEST(BlockCursorTest, PlayedOnceAtAnotherRateTheSoundEndsInSilence) {
  const auto block = Block(SineBlock(441, 10, 16000));
  BlockCursor cursor;
  ASSERT_TRUE(cursor.SetRates(22050, 48000));
  cursor.Start(block.get(), 441, 1);
  const std::vector<int16_t> heard = Render(cursor, 4000);
  EXPECT_TRUE(cursor.Finished());
  EXPECT_GT(*std::max_element(heard.begin(), heard.begin() + 900), 15000);
  EXPECT_TRUE(std::all_of(heard.begin() + 1500, heard.end(), [](int16_t s) { return s == 0; }));
}

TEST(BlockCursorTest, AClearedOrEmptyBlockIsSilence) {
  const auto block = Block({5, 6});
  BlockCursor cursor;
  cursor.SetRates(22050, 44100);
  cursor.Start(block.get(), 2, kEndlessRepeat);
  cursor.Clear();
  EXPECT_TRUE(cursor.Finished());
  EXPECT_EQ(Render(cursor, 3), (std::vector<int16_t>{0, 0, 0}));
  cursor.Start(block.get(), 0, kEndlessRepeat);
  EXPECT_EQ(Render(cursor, 2), (std::vector<int16_t>{0, 0}));
}

}  // namespace
}  // namespace murmitron
