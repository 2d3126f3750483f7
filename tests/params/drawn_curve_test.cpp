#include "params/drawn_curve.h"

#include <gtest/gtest.h>

#include <vector>

#include "curve_points.h"

namespace murmitron {
namespace {

using test::CurveOf;
using test::kInt32Max;
using test::kInt32Min;

// The curve editor's drawing area.
constexpr int32_t kWidth = 545;
constexpr int32_t kHeight = 241;
// The pixel row of the value 0 in that area.
constexpr int32_t kMiddleRow = kHeight / 2;

// A drawn curve with its repaints and notifications counted.
class DrawnCurveTest : public ::testing::Test {
 protected:
  DrawnCurveTest() {
    curve_.OnRepaint = [this] { ++repaints_; };
    curve_.OnChange = [this] { ++changes_; };
  }

  // A whole bulk write, as the sequencer's copy makes it; the counts start afresh after it.
  void Write(const std::vector<GraphPoint>& points) {
    curve_.Clear();
    for (const GraphPoint& p : points) curve_.AppendPoint(p.X, p.Y);
    curve_.RequestRepaint();
    ForgetCounts();
  }

  void ForgetCounts() {
    repaints_ = 0;
    changes_ = 0;
  }

  std::vector<GraphPoint> Points() const {
    const GraphCurve& curve = curve_.Curve();
    return {curve.Points.begin(), curve.Points.begin() + curve.Count};
  }

  DrawnCurve curve_;
  int repaints_ = 0;
  int changes_ = 0;
};

const std::vector<GraphPoint> kFlatLine = {{0, 0}, {kGraphMaxPosition, 0}};

TEST_F(DrawnCurveTest, StartsAsTheFlatLineWithoutAStroke) {
  EXPECT_EQ(Points(), kFlatLine);
  EXPECT_EQ(curve_.DragIndex(), -1);
}

TEST_F(DrawnCurveTest, PositionsOnAnyScaleAreRescaledAsTheyComeIn) {
  struct Case {
    const char* what;
    std::vector<GraphPoint> points, settled;
  };
  const Case cases[] = {
      {"the sequencer's scale",
       {{0, 0}, {512, 1000}, {1024, 0}},
       {{0, 0}, {8192, 1000}, {16384, 0}}},
      // Each position is scaled by the last point's own position, the last one included.
      {"scaled by the last position", {{0, 0}, {1, 5}, {3, 9}}, {{0, 0}, {5461, 5}, {16384, 9}}},
      {"beyond 32 bits saturates",
       {{0, 0}, {kInt32Max, 1}, {1, 2}},
       {{0, 0}, {kInt32Max, 1}, {16384, 2}}},
      {"already settled", {{0, 7}, {16384, -7}}, {{0, 7}, {16384, -7}}},
  };
  for (const Case& c : cases) {
    curve_.Load(CurveOf(c.points));
    EXPECT_EQ(Points(), c.settled) << "load, " << c.what;

    curve_.Clear();
    for (const GraphPoint& p : c.points) curve_.AppendPoint(p.X, p.Y);
    EXPECT_EQ(Points(), c.points) << "a bulk write settles only when it asks for the repaint";
    ForgetCounts();
    curve_.RequestRepaint();
    EXPECT_EQ(Points(), c.settled) << "bulk write, " << c.what;
    EXPECT_EQ(repaints_, 1) << c.what;
    EXPECT_EQ(changes_, 0) << c.what;
  }
}

TEST_F(DrawnCurveTest, LoadTakesEverySlotAndKeepsTheStroke) {
  curve_.PressAt(kWidth, kMiddleRow, kWidth, kHeight);  // grabs the last point
  ASSERT_EQ(curve_.DragIndex(), 1);
  GraphCurve stored = CurveOf({{0, 1}, {8192, 2}, {16384, 3}});
  stored.Points[kGraphMaxPoints - 1] = {-4, 1127};
  ForgetCounts();
  curve_.Load(stored);
  EXPECT_TRUE(test::SameData(curve_.Curve(), stored));
  EXPECT_EQ(repaints_, 1);
  EXPECT_EQ(changes_, 0) << "loading is not an edit";
  EXPECT_EQ(curve_.DragIndex(), 1);
  // The stroke goes on with the point now in that slot.
  curve_.DragTo(0, 0, kWidth, kHeight);
  EXPECT_EQ(curve_.Curve().Points[1], (GraphPoint{0, kGraphMaxValue}));
}

TEST_F(DrawnCurveTest, DamagedCurvesComeInAsTheFlatLine) {
  for (const test::NamedCurve& c : test::UnusableCurves()) {
    curve_.PressAt(kWidth, kMiddleRow, kWidth, kHeight);
    ForgetCounts();
    curve_.Load(c.Curve);
    EXPECT_EQ(Points(), kFlatLine) << c.What;
    EXPECT_GE(repaints_, 1) << c.What;
    EXPECT_EQ(changes_, 1) << c.What;
    EXPECT_EQ(curve_.DragIndex(), -1) << c.What << ": the stroke's point is gone";
  }
  // A bulk write that leaves too few points.
  Write({{0, 1}, {16384, 2}, {16384, 3}});
  curve_.Clear();
  curve_.AppendPoint(16384, 9);
  curve_.RequestRepaint();
  EXPECT_EQ(Points(), kFlatLine);
  EXPECT_EQ(changes_, 1);
}

TEST_F(DrawnCurveTest, WholeCurveEditsNotifyAndUndoThemselves) {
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
  EXPECT_EQ(Points(), kFlatLine);
  EXPECT_EQ(changes_, 2);
  // Extreme values invert without overflow, and the wrap makes Invert its own inverse.
  const std::vector<GraphPoint> extremes = {{0, kInt32Min}, {16384, kInt32Max}};
  Write(extremes);
  curve_.Invert();
  EXPECT_EQ(Points(), (std::vector<GraphPoint>{{0, kInt32Min}, {16384, -kInt32Max}}));
  curve_.Invert();
  EXPECT_EQ(Points(), extremes);
}

TEST_F(DrawnCurveTest, PixelMappingHoldsFarOutsideTheArea) {
  EXPECT_EQ(GraphPixelColumn(kGraphMaxPosition, kWidth), kWidth);
  EXPECT_EQ(GraphPixelColumn(4000, kWidth), 133);
  // 32767 * 241 / 65536 = 120.49, truncated: the top and bottom rows.
  EXPECT_EQ(GraphPixelRow(kGraphMaxValue, kHeight), 0);
  EXPECT_EQ(GraphPixelRow(-kGraphMaxValue, kHeight), kHeight - 1);
  EXPECT_EQ(GraphPixelRow(0, kHeight), kMiddleRow);
  // A captured pointer far away: the products need 64 bits.
  EXPECT_EQ(GraphPointerPosition(kInt32Max, 1), int64_t{kInt32Max} * kGraphMaxPosition);
  EXPECT_EQ(GraphPointerValue(kInt32Min, 1), (int64_t{1} << 47) + 32768);
  EXPECT_EQ(GraphPointerValue(-1000, kHeight), 271933 + 32768);
}

TEST_F(DrawnCurveTest, PressInsertsOrGrabsTheLowestPointInReach) {
  curve_.PressAt(0, 0, kWidth, kHeight);
  EXPECT_EQ(Points(), (std::vector<GraphPoint>{{0, 32767}, {0, 0}, {16384, 0}}));
  EXPECT_EQ(curve_.DragIndex(), 0);
  EXPECT_EQ(repaints_, 1);
  EXPECT_EQ(changes_, 0);
  EXPECT_EQ(curve_.Curve().Value(0), 0) << "the old first point, now slot 1, decides at 0";
  curve_.Release(kHeight);
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(curve_.DragIndex(), -1);

  // The last point sits on column 545, row 120; 5 + 2 pixels away it is grabbed, and being the
  // last point it only follows the pointer up and down: -122 * 65536 / 241 + 32768 = -407.
  curve_.Reset();
  curve_.PressAt(540, 122, kWidth, kHeight);
  EXPECT_EQ(curve_.DragIndex(), 1);
  EXPECT_EQ(Points(), (std::vector<GraphPoint>{{0, 0}, {16384, -407}}));
  // 9 pixels away a new point goes in before it: 536 * 16384 / 545 = 16113.
  curve_.Release(kHeight);
  curve_.PressAt(536, 120, kWidth, kHeight);
  EXPECT_EQ(curve_.DragIndex(), 1);
  EXPECT_EQ(Points().size(), 3u);
  EXPECT_EQ(curve_.Curve().Points[1], (GraphPoint{16113, 136}));

  // Two points within reach: the lower slot wins even when the other one is nearer.
  Write({{0, 0}, {121, 0}, {16384, 0}});  // columns 0 and 4
  curve_.PressAt(4, kMiddleRow, kWidth, kHeight);
  EXPECT_EQ(curve_.DragIndex(), 0);
}

TEST_F(DrawnCurveTest, DragStaysBetweenNeighboursAndPinsTheEnds) {
  Write({{0, 0}, {4000, 100}, {8000, 200}, {16384, 0}});
  curve_.PressAt(133, kMiddleRow, kWidth, kHeight);  // (4000, 100) is on column 133, row 120
  ASSERT_EQ(curve_.DragIndex(), 1);
  curve_.DragTo(544, kMiddleRow, kWidth, kHeight);
  EXPECT_EQ(curve_.Curve().Points[1].X, 8000);
  curve_.DragTo(-50, kMiddleRow, kWidth, kHeight);
  EXPECT_EQ(curve_.Curve().Points[1].X, 0);
  curve_.DragTo(100, -63, kWidth, kHeight);  // 49899: beyond the range, not far enough to delete
  EXPECT_EQ(curve_.Curve().Points[1], (GraphPoint{3006, 32767}));
  curve_.Release(kHeight);

  curve_.PressAt(kWidth, kMiddleRow, kWidth, kHeight);
  ASSERT_EQ(curve_.DragIndex(), 3);
  curve_.DragTo(10, 304, kWidth, kHeight);
  EXPECT_EQ(curve_.Curve().Points[3], (GraphPoint{16384, -32767}));
  curve_.DragTo(10, -1000, kWidth, kHeight);  // an end point is never deleted
  EXPECT_EQ(curve_.Curve().Points[3], (GraphPoint{16384, 32767}));
  EXPECT_EQ(Points().size(), 4u);
  EXPECT_EQ(changes_, 1) << "only the first release";
  EXPECT_EQ(repaints_, 8);

  curve_.Release(kHeight);
  const std::vector<GraphPoint> released = Points();
  curve_.DragTo(10, 10, kWidth, kHeight);
  EXPECT_EQ(Points(), released) << "no stroke, no move";
  EXPECT_EQ(repaints_, 9);
}

TEST_F(DrawnCurveTest, DraggingFarOutsideDeletesAnInteriorPoint) {
  for (int32_t row : {-64, 305}) {
    Write({{0, 0}, {4000, 100}, {8000, 200}, {16384, 0}});
    curve_.PressAt(133, kMiddleRow, kWidth, kHeight);  // grabs (4000, 100)
    ASSERT_EQ(curve_.DragIndex(), 1) << row;
    curve_.DragTo(133, row, kWidth, kHeight);
    EXPECT_EQ(Points(), (std::vector<GraphPoint>{{0, 0}, {8000, 200}, {16384, 0}})) << row;
    EXPECT_EQ(curve_.DragIndex(), -1);
    curve_.Release(kHeight);
    EXPECT_EQ(changes_, 0) << "a deletion ends the stroke without a notification";
  }
}

TEST_F(DrawnCurveTest, ReleaseSnapsValuesNearTheMiddle) {
  // 131072 / 241 = 543: values strictly inside -543..543 snap to zero.
  struct Case {
    int32_t value, after;
  };
  const Case cases[] = {{500, 0}, {-500, 0}, {542, 0}, {543, 543}, {-543, -543}, {9000, 9000}};
  for (const Case& c : cases) {
    // A pointer reaches values only a pixel row apart: the grabbed point gets its exact value
    // from a curve loaded under the stroke.
    Write(kFlatLine);
    curve_.PressAt(kWidth, kMiddleRow, kWidth, kHeight);
    curve_.Load(CurveOf({{0, 0}, {16384, c.value}}));
    curve_.Release(kHeight);
    EXPECT_EQ(curve_.Curve().Points[1].Y, c.after) << c.value;
    EXPECT_EQ(changes_, 1);
  }
  curve_.Release(kHeight);
  EXPECT_EQ(changes_, 1) << "no stroke, no notification";
}

TEST_F(DrawnCurveTest, AFullCurveIgnoresPressesOnEmptySpace) {
  std::vector<GraphPoint> full;
  for (int32_t k = 0; k < kGraphMaxPoints; ++k) {
    full.push_back({k * kGraphMaxPosition / (kGraphMaxPoints - 1), kGraphMaxValue});
  }
  Write(full);
  curve_.AppendPoint(16384, 0);  // no slot left
  EXPECT_EQ(Points(), full);
  curve_.PressAt(300, 200, kWidth, kHeight);  // the points all sit on row 0
  EXPECT_EQ(Points(), full);
  EXPECT_EQ(curve_.DragIndex(), -1);

  curve_.PressAt(21, 0, kWidth, kHeight);  // grabs an inner point near the left end
  curve_.DragTo(10, 400, kWidth, kHeight);
  ASSERT_EQ(Points().size(), full.size() - 1);
  curve_.PressAt(300, 200, kWidth, kHeight);
  EXPECT_EQ(Points().size(), full.size());
  EXPECT_GE(curve_.DragIndex(), 0);
}

TEST_F(DrawnCurveTest, StaleStrokesAndEmptyAreasChangeNothing) {
  Write({{0, 0}, {4000, 100}, {8000, 200}, {16384, 0}});
  curve_.PressAt(kWidth, kMiddleRow, kWidth, kHeight);
  ASSERT_EQ(curve_.DragIndex(), 3);
  Write({{0, 7}, {1024, 7}});  // a bulk write took the grabbed point away
  const std::vector<GraphPoint> written = {{0, 7}, {16384, 7}};
  curve_.DragTo(10, 10, kWidth, kHeight);
  EXPECT_EQ(curve_.DragIndex(), -1);
  curve_.PressAt(10, 10, 0, kHeight);
  curve_.PressAt(10, 10, kWidth, 0);
  curve_.Release(kHeight);
  EXPECT_EQ(Points(), written);
  EXPECT_EQ(repaints_ + changes_, 0);
  curve_.RequestRepaint();
  EXPECT_EQ(repaints_, 1);
  EXPECT_EQ(changes_, 0);
}

}  // namespace
}  // namespace murmitron
