// Storage that reads as zeros until written: clearing it must bring back zeros everywhere it was
// written (pages in the middle, the last partial page), and preparing must keep what is there.
#include "engine/zeroed_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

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
