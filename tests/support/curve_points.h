// Graph curves for tests, made from a list of points as a preset or a bulk write leaves them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/graph_curve.h"

namespace murmitron::test {

inline constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// The points in the first slots, the other slots as a new curve has them, and the count as
// given: a damaged preset can hold any count.
inline GraphCurve CurveOf(const std::vector<GraphPoint>& points, int32_t count) {
  GraphCurve curve;
  const auto stored = static_cast<std::ptrdiff_t>(std::min<size_t>(points.size(), kGraphMaxPoints));
  std::copy(points.begin(), points.begin() + stored, curve.Points.begin());
  curve.Count = count;
  return curve;
}

inline GraphCurve CurveOf(const std::vector<GraphPoint>& points) {
  return CurveOf(points, static_cast<int32_t>(points.size()));
}

struct NamedCurve {
  const char* What;
  GraphCurve Curve;
};

// Curves that evaluation cannot work on, as a damaged preset can hold them: too few or too many
// points, or no last position above 0.
inline std::vector<NamedCurve> UnusableCurves() {
  const std::vector<GraphPoint> ends = {{0, 9}, {kGraphMaxPosition, 9}};
  return {
      {"empty", CurveOf({}, 0)},
      {"one point", CurveOf({{kGraphMaxPosition, 9}}, 1)},
      {"count beyond the slots", CurveOf(ends, kGraphMaxPoints + 1)},
      {"huge count", CurveOf(ends, 1000000)},
      {"negative count", CurveOf(ends, -5)},
      {"last position 0", CurveOf({{0, 9}, {0, 9}})},
      {"last position negative", CurveOf({{0, 9}, {kInt32Min, 9}})},
  };
}

// Whether two curves hold the same data, the slots beyond the count included.
inline bool SameData(const GraphCurve& a, const GraphCurve& b) {
  return a.Count == b.Count && a.Points == b.Points;
}

}  // namespace murmitron::test
