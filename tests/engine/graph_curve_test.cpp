#include "engine/graph_curve.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace murmitron {
namespace {

constexpr int32_t kWidth = 545;
constexpr int32_t kHeight = 241;

// A curve written through the bulk interface, with its repaints and notifications counted.
class GraphCurveTest : public ::testing::Test {
 protected:
  GraphCurveTest() {
    curve_.OnRepaint = [this] { ++repaints_; };
    curve_.OnChange = [this] { ++changes_; };
  }

  void Write(const std::vector<GraphPoint>& points) {
    curve_.Clear();
    for (const GraphPoint& p : points) curve_.AppendPoint(p.X, p.Y);
    repaints_ = 0;
    changes_ = 0;
  }

  std::vector<GraphPoint> Points() const {
    return {curve_.Points.begin(), curve_.Points.begin() + curve_.Count};
  }

  void ExpectFlatLine() const {
    ASSERT_EQ(curve_.Count, 2);
    EXPECT_EQ(curve_.Points[0].X, 0);
    EXPECT_EQ(curve_.Points[0].Y, 0);
    EXPECT_EQ(curve_.Points[1].X, kGraphMaxPosition);
    EXPECT_EQ(curve_.Points[1].Y, 0);
  }

  GraphCurve curve_;
  int repaints_ = 0;
  int changes_ = 0;
};

TEST_F(GraphCurveTest, StartsFlatAndEvaluatesToZero) {
  ExpectFlatLine();
  EXPECT_EQ(curve_.DragIndex, -1);
  for (int32_t p = 0; p <= kGraphMaxPosition; p += 512) EXPECT_EQ(curve_.GetValue(p), 0) << p;
}

TEST_F(GraphCurveTest, InterpolatesSegmentsAndVerticalSteps) {
  struct Case {
    const char* what;
    std::vector<GraphPoint> points;
    int32_t position, value;
  };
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
  };
  for (const Case& c : cases) {
    Write(c.points);
    EXPECT_EQ(curve_.GetValue(c.position), c.value) << c.what;
    EXPECT_EQ(changes_, 0) << c.what;
  }
}

TEST_F(GraphCurveTest, EvaluationRescalesPositionsOnAnyScale) {
  Write({{0, 0}, {512, 1000}, {1024, 0}});
  EXPECT_EQ(curve_.GetValue(4096), 500);
  EXPECT_EQ(Points(), (std::vector<GraphPoint>{{0, 0}, {8192, 1000}, {16384, 0}}));
  // Each position is scaled by the last point's original position, the last one included.
  Write({{0, 0}, {1, 5}, {3, 9}});
  curve_.Normalize();
  EXPECT_EQ(Points(), (std::vector<GraphPoint>{{0, 0}, {5461, 5}, {16384, 9}}));
}

TEST_F(GraphCurveTest, UnusableCurvesAreResetBeforeEvaluation) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    const char* what;
    std::vector<GraphPoint> points;
    int32_t count;  // forced after the write, as a damaged preset would leave it
  };
  const Case cases[] = {
      {"empty", {}, 0},
      {"one point", {{16384, 9}}, 1},
      {"count beyond the slots", {{0, 9}, {16384, 9}}, 129},
      {"huge count", {{0, 9}, {16384, 9}}, 1000000},
      {"negative count", {{0, 9}, {16384, 9}}, -3},
      {"last position 0", {{0, 9}, {0, 9}}, 2},
      {"last position negative", {{0, 9}, {kMin, 9}}, 2},
  };
  for (const Case& c : cases) {
    Write(c.points);
    curve_.Count = c.count;
    EXPECT_FALSE(curve_.IsUsable()) << c.what;
    EXPECT_EQ(curve_.GetValue(8192), 0) << c.what;
    ExpectFlatLine();
    EXPECT_EQ(repaints_, 1) << c.what;
    EXPECT_EQ(changes_, 1) << c.what;
  }
}

TEST_F(GraphCurveTest, DamagedPositionsAndValuesStayDefined) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Positions scaled far beyond 32 bits saturate instead of wrapping.
  Write({{0, 0}, {kMax, 1}, {1, 2}});
  curve_.Normalize();
  EXPECT_EQ(curve_.Points[1].X, kMax);
  // A product beyond 64 bits saturates the rise: -2^31 + (2^31 - 1).
  Write({{kMin, kMin}, {16384, kMax}});
  EXPECT_EQ(curve_.GetValue(16384), -1);
  // Positions outside the axis: before the start extrapolates, past the end gives the last value.
  Write({{0, 0}, {16384, 16384}});
  EXPECT_EQ(curve_.GetValue(-100), -100);
  EXPECT_EQ(curve_.GetValue(kMax), 16384);
}

TEST_F(GraphCurveTest, WholeCurveEditsNotifyAndUndoThemselves) {
  const std::vector<GraphPoint> original = {{0, 100}, {4000, 200}, {16384, 300}};
  Write(original);
  curve_.Reverse();
  EXPECT_EQ(Points(), (std::vector<GraphPoint>{{0, 300}, {12384, 200}, {16384, 100}}));
  curve_.Reverse();
  EXPECT_EQ(Points(), original);
  curve_.Invert();
  EXPECT_EQ(Points(), (std::vector<GraphPoint>{{0, -100}, {4000, -200}, {16384, -300}}));
  curve_.Invert();
  EXPECT_EQ(Points(), original);
  EXPECT_EQ(repaints_, 4);
  EXPECT_EQ(changes_, 4);

  Write({{0, 1}, {100, 2}, {16384, 3}, {16384, 4}});  // even count: every pair swaps
  curve_.Reverse();
  EXPECT_EQ(Points(), (std::vector<GraphPoint>{{0, 4}, {0, 3}, {16284, 2}, {16384, 1}}));
  curve_.Reset();
  ExpectFlatLine();
  EXPECT_EQ(changes_, 2);
  // Damaged counts edit only the slots that exist.
  curve_.Count = 500;
  curve_.Invert();
  curve_.Reverse();
  curve_.Count = -1;
  curve_.Invert();
  curve_.Reverse();
}

TEST_F(GraphCurveTest, PressInsertsOrGrabsTheLowestPointInReach) {
  curve_.PressAt(0, 0, kWidth, kHeight);
  EXPECT_EQ(Points(), (std::vector<GraphPoint>{{0, 32767}, {0, 0}, {16384, 0}}));
  EXPECT_EQ(curve_.DragIndex, 0);
  EXPECT_EQ(repaints_, 1);
  EXPECT_EQ(changes_, 0);
  EXPECT_EQ(curve_.GetValue(0), 0) << "the old first point, now slot 1, decides at 0";
  curve_.Release(kHeight);
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(curve_.DragIndex, -1);

  // The last point sits on column 545, row 120; 5 + 2 pixels away it is grabbed, and being the
  // last point it only follows the pointer up and down: -122 * 65536 / 241 + 32768 = -407.
  curve_.Reset();
  curve_.PressAt(540, 122, kWidth, kHeight);
  EXPECT_EQ(curve_.DragIndex, 1);
  EXPECT_EQ(Points(), (std::vector<GraphPoint>{{0, 0}, {16384, -407}}));
  // 9 pixels away a new point goes in before it: 536 * 16384 / 545 = 16113.
  curve_.Release(kHeight);
  curve_.PressAt(536, 120, kWidth, kHeight);
  EXPECT_EQ(curve_.DragIndex, 1);
  EXPECT_EQ(curve_.Count, 3);
  EXPECT_EQ(curve_.Points[1], (GraphPoint{16113, 136}));

  // Two points within reach: the lower slot wins even when the other one is nearer.
  Write({{0, 0}, {121, 0}, {16384, 0}});  // columns 0 and 4
  curve_.PressAt(4, 120, kWidth, kHeight);
  EXPECT_EQ(curve_.DragIndex, 0);
}

TEST_F(GraphCurveTest, DragStaysBetweenNeighboursAndPinsTheEnds) {
  Write({{0, 0}, {4000, 100}, {8000, 200}, {16384, 0}});
  curve_.DragIndex = 1;
  curve_.DragTo(544, 120, kWidth, kHeight);
  EXPECT_EQ(curve_.Points[1].X, 8000);
  curve_.DragTo(-50, 120, kWidth, kHeight);
  EXPECT_EQ(curve_.Points[1].X, 0);
  curve_.DragTo(100, -63, kWidth, kHeight);  // 49899: beyond the range, not far enough to delete
  EXPECT_EQ(curve_.Points[1], (GraphPoint{3006, 32767}));

  curve_.DragIndex = 3;
  curve_.DragTo(10, 304, kWidth, kHeight);
  EXPECT_EQ(curve_.Points[3], (GraphPoint{16384, -32767}));
  curve_.DragTo(10, -1000, kWidth, kHeight);  // an end point is never deleted
  EXPECT_EQ(curve_.Points[3], (GraphPoint{16384, 32767}));
  EXPECT_EQ(curve_.Count, 4);
  EXPECT_EQ(changes_, 0);

  curve_.DragIndex = -1;
  curve_.DragTo(10, 10, kWidth, kHeight);
  EXPECT_EQ(curve_.Count, 4);
  EXPECT_EQ(repaints_, 5);
}

TEST_F(GraphCurveTest, DraggingFarOutsideDeletesAnInteriorPoint) {
  for (int32_t row : {-64, 305}) {
    Write({{0, 0}, {4000, 100}, {8000, 200}, {16384, 0}});
    curve_.PressAt(133, 120, kWidth, kHeight);  // grabs (4000, 100) at column 133, row 120
    ASSERT_EQ(curve_.DragIndex, 1) << row;
    curve_.DragTo(133, row, kWidth, kHeight);
    EXPECT_EQ(Points(), (std::vector<GraphPoint>{{0, 0}, {8000, 200}, {16384, 0}})) << row;
    EXPECT_EQ(curve_.DragIndex, -1);
    curve_.Release(kHeight);
    EXPECT_EQ(changes_, 0) << "a deletion ends the stroke without a notification";
  }
}

TEST_F(GraphCurveTest, ReleaseSnapsValuesNearTheMiddle) {
  // 131072 / 241 = 543: values strictly inside -543..543 snap to zero.
  struct Case {
    int32_t value, after;
  };
  const Case cases[] = {{500, 0}, {-500, 0}, {542, 0}, {543, 543}, {-543, -543}, {9000, 9000}};
  for (const Case& c : cases) {
    Write({{0, 0}, {8000, c.value}, {16384, 0}});
    curve_.DragIndex = 1;
    curve_.Release(kHeight);
    EXPECT_EQ(curve_.Points[1].Y, c.after) << c.value;
    EXPECT_EQ(changes_, 1);
  }
  curve_.Release(kHeight);
  EXPECT_EQ(changes_, 1) << "no stroke, no notification";
}

TEST_F(GraphCurveTest, AFullCurveIgnoresPressesOnEmptySpace) {
  std::vector<GraphPoint> full;
  for (int32_t k = 0; k < kGraphMaxPoints; ++k) full.push_back({k * 129, 32767});
  Write(full);
  curve_.AppendPoint(16384, 0);  // no slot left
  EXPECT_EQ(Points(), full);
  curve_.PressAt(300, 200, kWidth, kHeight);
  EXPECT_EQ(Points(), full);
  EXPECT_EQ(curve_.DragIndex, -1);

  curve_.DragIndex = 5;
  curve_.DragTo(10, 400, kWidth, kHeight);
  ASSERT_EQ(curve_.Count, kGraphMaxPoints - 1);
  curve_.PressAt(300, 200, kWidth, kHeight);
  EXPECT_EQ(curve_.Count, kGraphMaxPoints);
  EXPECT_GE(curve_.DragIndex, 0);
}

TEST_F(GraphCurveTest, StaleStrokesAndEmptyAreasChangeNothing) {
  curve_.DragIndex = 1;
  Write({{0, 7}});  // a bulk write took the grabbed point away
  curve_.DragTo(10, 10, kWidth, kHeight);
  EXPECT_EQ(curve_.DragIndex, -1);
  curve_.PressAt(10, 10, 0, kHeight);
  curve_.PressAt(10, 10, kWidth, 0);
  EXPECT_EQ(Points(), (std::vector<GraphPoint>{{0, 7}}));
  EXPECT_EQ(repaints_ + changes_, 0);
  curve_.RequestRepaint();
  EXPECT_EQ(repaints_, 1);
  EXPECT_EQ(changes_, 0);
}

}  // namespace
}  // namespace murmitron
