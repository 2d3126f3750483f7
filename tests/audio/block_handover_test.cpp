/*
 * Checks how BlockHandover passes sample blocks from a publisher to a reader. Publish copies the
 * caller's samples along with a repeat count, a restart flag and a rate. Take returns the newest
 * block once, then nothing until the next Publish. A second test runs a writer thread against a
 * polling reader to show that no taken block mixes two publications.
 */
#include "audio/block_handover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace murmitron {
namespace {

TEST(BlockHandoverTest, TheReaderGetsTheNewestCopyAndNoRestartIsLost) {
  BlockHandover handover;
  // Nothing has been published yet, so there is nothing to take.
  EXPECT_FALSE(handover.Take());

  std::vector<int16_t> source = {1, 2, 3};
  handover.Publish(source.data(), 3, 7, /*restart=*/true);
  source[0] = 9;  // the caller's block may change: the published copy does not
  std::optional<BlockHandover::Block> taken = handover.Take();
  ASSERT_TRUE(taken);
  EXPECT_EQ(std::vector<int16_t>(taken->Samples, taken->Samples + taken->Frames),
            (std::vector<int16_t>{1, 2, 3}));
  EXPECT_EQ(taken->Repeats, 7u);
  EXPECT_TRUE(taken->Restart);
  EXPECT_FALSE(handover.Take());

  // A refresh over a restart not taken yet still restarts, at that restart's rate; once taken,
  // refreshes do not.
  handover.Publish(source.data(), 3, 7, /*restart=*/true, /*rate=*/22050);
  source[1] = 8;
  // This refresh passes restart=false, yet the untaken restart stays pending with its rate, while
  // the samples are the refreshed copy (element 1 is now 8).
  handover.Publish(source.data(), 3, 7, /*restart=*/false);
  taken = handover.Take();
  ASSERT_TRUE(taken);
  EXPECT_TRUE(taken->Restart);
  EXPECT_EQ(taken->Rate, 22050);
  EXPECT_EQ(taken->Samples[1], 8);
  handover.Publish(source.data(), 3, 7, /*restart=*/false);
  taken = handover.Take();
  ASSERT_TRUE(taken);
  EXPECT_FALSE(taken->Restart);
}

TEST(BlockHandoverTest, AReaderOnAnotherThreadNeverSeesAHalfWrittenBlock) {
  BlockHandover handover;
  constexpr int32_t kFrames = 20000;
  constexpr int16_t kLast = 2000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    std::vector<int16_t> block(kFrames);
    for (int16_t k = 1; k <= kLast; ++k) {
      std::fill(block.begin(), block.end(), k);
      handover.Publish(block.data(), kFrames, 1, false);
    }
    done = true;
  });
  int16_t seen = 0;
  bool whole = true;
  // Polling goes on after the writer is done until kLast is seen, so the final publication is
  // always taken.
  while (!done || seen < kLast) {
    if (const std::optional<BlockHandover::Block> block = handover.Take()) {
      const int16_t k = block->Samples[0];
      // Every sample must hold one value, and that value must be above the last one seen: blocks
      // may be skipped but never repeated or taken out of order.
      whole =
          whole && k > seen &&
          std::all_of(block->Samples, block->Samples + kFrames, [k](int16_t s) { return s == k; });
      seen = k;
    }
  }
  writer.join();
  EXPECT_TRUE(whole);
  EXPECT_EQ(seen, kLast);
}

}  // namespace
}  // namespace murmitron
