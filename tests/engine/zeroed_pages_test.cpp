// Storage that reads as zeros until written: clearing it must bring back zeros everywhere it was
// written (pages in the middle, the last partial page), and preparing must keep what is there.
#include "engine/zeroed_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace murmitron {
namespace {

// Not a whole number of pages, so the last page is only partly the values'.
constexpr size_t kCount = 300007;

bool AllZero(const int32_t* values) {
  return std::all_of(values, values + kCount, [](int32_t v) { return v == 0; });
}

TEST(ZeroedPages, ReadsAsZerosAtFirstAndAgainAfterEveryClear) {
  ZeroedPages pages(kCount * sizeof(int32_t));
  ZeroedSpan<int32_t> values(pages, 0);
  EXPECT_TRUE(AllZero(values.data()));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (size_t i : {size_t{0}, size_t{1023}, size_t{1024}, kCount / 2, kCount - 1}) {
      values[i] = static_cast<int32_t>(i) + 1;
    }
    values.Prepare(kCount / 2 + 1);  // pages already written keep their values
    EXPECT_EQ(values[kCount / 2], static_cast<int32_t>(kCount / 2) + 1);
    EXPECT_EQ(values[kCount - 1], static_cast<int32_t>(kCount));
    std::fill_n(values.data() + 4096, 8192, -1);
    pages.Clear();
    EXPECT_TRUE(AllZero(values.data()));
  }
}

// Blocks around the size of a large page, prepared in steps that start and end inside large
// pages, across them and at their edges: every byte stays writable and keeps its value, the
// rest reads as zeros, before and after a clear.
TEST(ZeroedPages, BlocksAroundLargePagesKeepEveryByte) {
  constexpr size_t kLarge = kLargePageBytes;
  for (size_t bytes :
       {size_t{1}, size_t{4096}, kLarge - 1, kLarge, kLarge + 1, 2 * kLarge + kLarge / 2 + 3}) {
    SCOPED_TRACE(bytes);
    ZeroedPages pages(bytes);
    auto* data = static_cast<unsigned char*>(pages.Data());
    std::vector<unsigned char> expected(bytes, 0);
    size_t ready = 0;
    for (size_t to : {bytes / 3, kLarge / 2, kLarge, kLarge + kLarge / 2, bytes}) {
      to = std::min(to, bytes);
      if (to <= ready) continue;
      pages.Prepare(ready, to);
      data[ready] = expected[ready] = 1;
      data[to - 1] = expected[to - 1] = 2;
      ready = to;
    }
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), data));
    pages.Clear();
    EXPECT_TRUE(std::all_of(data, data + bytes, [](unsigned char v) { return v == 0; }));
  }
}

TEST(ZeroedPages, AnArrayKeepsItsAddressWhenMoved) {
  ZeroedArray<int32_t> values(kCount);
  values[kCount - 1] = 7;
  int32_t* const address = values.data();
  ZeroedArray<int32_t> moved(std::move(values));
  EXPECT_EQ(moved.data(), address);
  EXPECT_EQ(moved[kCount - 1], 7);
  moved.Clear();
  EXPECT_TRUE(AllZero(moved.data()));
}

}  // namespace
}  // namespace murmitron
