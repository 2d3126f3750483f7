// Where the block walk reports itself, which the views' playing cursor shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/block_cursor.h"

namespace murmitron {
namespace {

TEST(PlayPositionTest, FollowsTheLoopAndEndsAfterTheLastPlay) {
  const std::vector<int16_t> block(1000, 7);
  std::vector<int16_t> out(2000);
  BlockCursor cursor;
  ASSERT_TRUE(cursor.SetRates(44100, 44100));
  EXPECT_EQ(cursor.Position(), -1);
  cursor.Start(block.data(), 1000, 2);
  EXPECT_EQ(cursor.Position(), 0);
  cursor.Render(out.data(), 300);
  EXPECT_EQ(cursor.Position(), 300);
  cursor.Render(out.data(), 800);  // into the second play
  EXPECT_EQ(cursor.Position(), 100);
  cursor.Render(out.data(), 900);
  EXPECT_EQ(cursor.Position(), -1);
}

TEST(PlayPositionTest, AtAnotherRateCountsTheSoundsSamples) {
  // The device runs twice as fast as the sound: 2000 device samples are 1000 of the sound's,
  // give or take what the converter holds back.
  const std::vector<int16_t> block(5000, 7);
  std::vector<int16_t> out(2000);
  BlockCursor cursor;
  ASSERT_TRUE(cursor.SetRates(22050, 44100));
  cursor.Start(block.data(), 5000, 1);
  cursor.Render(out.data(), 2000);
  EXPECT_NEAR(cursor.Position(), 1000, 64);
}

}  // namespace
}  // namespace murmitron
