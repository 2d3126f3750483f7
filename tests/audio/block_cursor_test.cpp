#include "audio/block_cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/devices.h"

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

TEST(BlockCursorTest, ASlowerSoundIsInterpolatedAcrossTheLoopsSeam) {
  const auto block = Block({0, 300, 900});
  BlockCursor cursor;
  cursor.SetRates(4000, 12000);
  cursor.Start(block.get(), 3, kEndlessRepeat);
  EXPECT_EQ(Render(cursor, 13),
            (std::vector<int16_t>{0, 100, 200, 300, 500, 700, 900, 600, 300, 0, 100, 200, 300}));

  // Played once, the last sample glides into the silence that follows.
  cursor.Start(block.get(), 3, 1);
  EXPECT_EQ(Render(cursor, 13),
            (std::vector<int16_t>{0, 100, 200, 300, 500, 700, 900, 600, 300, 0, 0, 0, 0}));
}

TEST(BlockCursorTest, LoopsLastTheirExactShareOfDeviceSamples) {
  // 3 samples at 7000 Hz on a 44100 Hz device: 18.9 device samples a loop, so every tenth loop
  // starts exactly on a device sample, 189 after the one before, without drift.
  const auto block = Block({-100, 0, 100});
  BlockCursor cursor;
  cursor.SetRates(7000, 44100);
  cursor.Start(block.get(), 3, kEndlessRepeat);
  const std::vector<int16_t> heard = Render(cursor, 1891);
  std::vector<size_t> exactStarts;
  for (size_t i = 0; i < heard.size(); ++i) {
    if (heard[i] == -100) exactStarts.push_back(i);
  }
  std::vector<size_t> expected;
  for (size_t i = 0; i <= 1890; i += 189) expected.push_back(i);
  EXPECT_EQ(exactStarts, expected);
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
