/*
 * Checks how GraphCurve evaluates its points. A default curve is flat at zero. Value interpolates
 * between points, truncating toward zero, and rescales positions by the last point's position.
 * Oversized products saturate, curves that IsUsable rejects read 0, and evaluating never changes
 * the curve. Each case builds its curve from a point list with CurveOf and compares Value at
 * chosen positions.
 */
#include "engine/graph_curve.h"

#include <gtest/gtest.h>

#include <vector>

#include "curve_points.h"

namespace murmitron {
namespace {

using test::CurveOf;
using test::kInt32Max;
using test::kInt32Min;

// The sequencer's copy writes its positions on this scale.
constexpr int32_t kSequencerScale = 1024;

TEST(GraphCurveTest, StartsFlatAndEvaluatesToZero) {
  const GraphCurve curve;
  ASSERT_EQ(curve.Count, 2);
  EXPECT_EQ(curve.Points[0], (GraphPoint{0, 0}));
  EXPECT_EQ(curve.Points[1], (GraphPoint{kGraphMaxPosition, 0}));
  EXPECT_TRUE(curve.IsUsable());
  // Stepping by 512 samples the whole axis, both ends included.
  for (int32_t p = 0; p <= kGraphMaxPosition; p += 512) EXPECT_EQ(curve.Value(p), 0) << p;
}

TEST(GraphCurveTest, InterpolatesSegmentsAndVerticalSteps) {
  struct Case {
    const char* what;
    std::vector<GraphPoint> points;
    int32_t position, value;
  };
  // Worked example for the first case: 8192 * 32767 / 16384 is 16383.5, truncated to 16383. The
  // falling ramp truncates toward zero, to -16383 rather than -16384.
  const Case cases[] = {
      {"ramp, truncating", {{0, 0}, {16384, 32767}}, 8192, 16383},
      {"ramp end", {{0, 0}, {16384, 32767}}, 16384, 32767},
      {"ramp start", {{0, 0}, {16384, 32767}}, 0, 0},
      {"step, at its position", {{0, 0}, {8192, 0}, {8192, 20000}, {16384, 20000}}, 8192, 0},
      {"step, just after", {{0, 0}, {8192, 0}, {8192, 20000}, {16384, 20000}}, 8193, 20000},
      {"falling, truncating toward zero", {{0, 0}, {16384, -32767}}, 8192, -16383},
      {"two points at 0: the second one counts", {{0, 500}, {0, -7}, {16384, -7}}, 0, -7},
      // The sequencer's glides: 425312 * 16000 needs more than 32 bits.
      {"steep sequencer glide", {{0, 0}, {16384, 425312}}, 16000, 415343},
      {"every point on one position", {{16384, 1}, {16384, 2}, {16384, 3}}, 0, 3},
      // Each position is scaled by the last point's own position, so the last lands on 16384
      // exactly: 5 + 4 * 10922 / 10923 just before it, where a position scaled by the rounded
      // factor 5461 would already give the last value.
      {"rescaled by the last position", {{0, 0}, {1, 5}, {3, 9}}, 16383, 8},
      {"rescaled, an inner point", {{0, 0}, {1, 5}, {3, 9}}, 5461, 5},
      // Positions scaled far beyond 32 bits saturate: (0, 0) to (2^31 - 1, 1) covers the axis.
      {"rescaled position saturates", {{0, 0}, {kInt32Max, 1}, {1, 2}}, 8192, 0},
      // A product beyond 64 bits saturates the rise: -2^31 + (2^31 - 1).
      {"rise beyond 64 bits", {{kInt32Min, kInt32Min}, {16384, kInt32Max}}, 16384, -1},
      {"before the start extrapolates", {{0, 0}, {16384, 16384}}, -100, -100},
      {"past the end gives the last value", {{0, 0}, {16384, 16384}}, kInt32Max, 16384},
  };
  // Each case builds a fresh curve, so the cases share no state.
  for (const Case& c : cases) EXPECT_EQ(CurveOf(c.points).Value(c.position), c.value) << c.what;
}

TEST(GraphCurveTest, PositionsOnTheSequencerScaleEvaluateAsIfMultipliedBy16) {
  const std::vector<GraphPoint> points = {{0, -3000}, {100, 32767},   {100, -20000},
                                          {513, 7},   {1000, 425312}, {1024, -1}};
  std::vector<GraphPoint> scaled = points;
  // With the last point at 1024, rescaling by the last position maps it onto kGraphMaxPosition, so
  // the unscaled and scaled lists must give identical values.
  for (GraphPoint& point : scaled) point.X *= kGraphMaxPosition / kSequencerScale;
  const GraphCurve curve = CurveOf(points);
  const GraphCurve expected = CurveOf(scaled);
  // Every position is compared, so an off-by-one in rounding anywhere on the axis fails here.
  for (int32_t p = 0; p <= kGraphMaxPosition; ++p) {
    ASSERT_EQ(curve.Value(p), expected.Value(p)) << p;
  }
  // The middle point 512 lands at 8192 after rescaling, so 4096 sits halfway up the first segment:
  // 1000 / 2 = 500.
  EXPECT_EQ(CurveOf({{0, 0}, {512, 1000}, {1024, 0}}).Value(4096), 500);
}

TEST(GraphCurveTest, UnusableCurvesReadZero) {
  for (const test::NamedCurve& c : test::UnusableCurves()) {
    EXPECT_FALSE(c.Curve.IsUsable()) << c.What;
    // The int32 extremes are checked together with positions on the axis, so an unusable curve
    // must read 0 even where overflow could occur.
    for (const int32_t p : {kInt32Min, 0, 8192, kGraphMaxPosition, kInt32Max}) {
      EXPECT_EQ(c.Curve.Value(p), 0) << c.What << " at " << p;
    }
  }
}

TEST(GraphCurveTest, EvaluationNeverChangesTheCurve) {
  std::vector<GraphPoint> full;
  // A curve filled to kGraphMaxPoints with values jumping between the int32 extremes drives every
  // segment through its saturating paths.
  for (int32_t k = 0; k < kGraphMaxPoints; ++k)
    full.push_back({k * 3, k % 2 ? kInt32Max : kInt32Min});
  std::vector<GraphCurve> cases = {
      GraphCurve(),
      CurveOf({{0, 0}, {512, 1000}, {1024, 0}}),
      CurveOf({{0, 0}, {1, 5}, {3, 9}}),
      CurveOf({{0, 0}, {kInt32Max, 1}, {1, 2}}),
      CurveOf({{kInt32Min, kInt32Min}, {16384, kInt32Max}}),
      CurveOf({{16384, 1}, {16384, 2}, {16384, 3}}),
      CurveOf(full),
  };
  for (const test::NamedCurve& c : test::UnusableCurves()) cases.push_back(c.Curve);
  for (const GraphCurve& before : cases) {
    GraphCurve curve = before;
    // The sweep runs 100 positions past each end of the axis, covering extrapolation and the
    // last-value case.
    for (int32_t p = -100; p <= kGraphMaxPosition + 100; p += 7) curve.Value(p);
    for (const int32_t p : {kInt32Min, kInt32Max}) curve.Value(p);
    // SameData compares the full stored data, not only Count, so any write during evaluation is
    // caught.
    EXPECT_TRUE(test::SameData(curve, before)) << "count " << before.Count;
  }
}

}  // namespace
}  // namespace murmitron
