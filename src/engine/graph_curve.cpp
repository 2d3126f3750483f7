#include "engine/graph_curve.h"

#include <limits>

#include "engine/arith.h"

namespace murmitron {
namespace {

// (a * b) / c truncating, saturated into 32 bits. Steep glides the sequencer writes need the
// 64-bit product; a product beyond 64 bits (only damaged points make one) already means a
// quotient beyond 32 bits, since |c| < 2^32.
int32_t MulDivSaturate(int64_t a, int64_t b, int64_t c) {
  int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) {
    const bool negative = ((a < 0) != (b < 0)) != (c < 0);
    return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  }
  return Saturate(product / c);
}

}  // namespace

GraphCurve::GraphCurve() : Count(2) { Points[1] = {kGraphMaxPosition, 0}; }

bool GraphCurve::IsUsable() const {
  return Count >= 2 && Count <= kGraphMaxPoints && Points[Count - 1].X > 0;
}

int32_t GraphCurve::Value(int32_t p) const {
  if (!IsUsable()) return 0;
  // The positions as normalisation leaves them: each scaled by the same last position, which
  // itself lands on exactly 16384.
  const int64_t last = Points[Count - 1].X;
  const auto at = [&](int32_t k) {
    return last == kGraphMaxPosition ? Points[k].X
                                     : Saturate(int64_t{Points[k].X} * kGraphMaxPosition / last);
  };
  int32_t j = 1;
  int32_t previousX = at(0);
  int32_t x = at(1);
  while (j < Count && (x < p || x == previousX)) {
    ++j;
    previousX = x;
    if (j < Count) x = at(j);
  }
  // Only reached past the end or with every later point stacked on one position.
  if (j == Count) return Points[Count - 1].Y;
  const int32_t fromY = Points[j - 1].Y;
  const int32_t toY = Points[j].Y;
  const int32_t rise =
      MulDivSaturate(int64_t{toY} - fromY, int64_t{p} - previousX, int64_t{x} - previousX);
  return Saturate(int64_t{fromY} + rise);
}

}  // namespace murmitron
