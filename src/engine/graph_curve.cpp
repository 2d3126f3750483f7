#include "engine/graph_curve.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/arith.h"

namespace murmitron {
namespace {

// The value axis spans this many units over the drawing area's height, centred on the middle row.
constexpr int64_t kValueSpan = 65536;
constexpr int64_t kValueOffset = 32768;
// A press within this Manhattan distance in pixels of a point grabs it rather than inserting one.
constexpr int64_t kGrabReach = 8;
// An interior point dragged beyond this value, well outside the area, is taken away.
constexpr int64_t kDeleteValue = 50000;
// Released values within two pixel rows of the middle line snap to zero: 2 * kValueSpan / h.
constexpr int64_t kSnapSpan = 2 * kValueSpan;

int32_t ClampValue(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, -kGraphMaxValue, kGraphMaxValue));
}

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

int32_t GraphPixelColumn(int32_t x, int32_t w) {
  return Saturate(int64_t{w} * x / kGraphMaxPosition);
}

int32_t GraphPixelRow(int32_t y, int32_t h) {
  return Saturate(-int64_t{y} * h / kValueSpan + h / 2);
}

int64_t GraphPointerPosition(int32_t px, int32_t w) { return int64_t{px} * kGraphMaxPosition / w; }

int64_t GraphPointerValue(int32_t py, int32_t h) {
  return -int64_t{py} * kValueSpan / h + kValueOffset;
}

GraphCurve::GraphCurve() { SetFlatLine(); }

void GraphCurve::SetFlatLine() {
  Count = 2;
  Points[0] = {0, 0};
  Points[1] = {kGraphMaxPosition, 0};
  DragIndex = -1;
}

bool GraphCurve::IsUsable() const {
  return Count >= 2 && Count <= kGraphMaxPoints && Points[Count - 1].X > 0;
}

int32_t GraphCurve::UsedSlots() const { return std::clamp(Count, 0, kGraphMaxPoints); }

bool GraphCurve::HasStrokePoint() const { return DragIndex >= 0 && DragIndex < UsedSlots(); }

void GraphCurve::Normalize() {
  if (!IsUsable()) return;
  const int64_t last = Points[Count - 1].X;
  if (last == kGraphMaxPosition) return;
  for (int32_t k = 0; k < Count; ++k) {
    Points[k].X = Saturate(int64_t{Points[k].X} * kGraphMaxPosition / last);
  }
}

int32_t GraphCurve::GetValue(int32_t p) {
  if (!IsUsable()) Reset();
  Normalize();
  int32_t j = 1;
  while (j < Count && (Points[j].X < p || Points[j].X == Points[j - 1].X)) ++j;
  // Only reached past the end or with every later point stacked on one position.
  if (j == Count) return Points[Count - 1].Y;
  const GraphPoint& from = Points[j - 1];
  const GraphPoint& to = Points[j];
  const int32_t rise =
      MulDivSaturate(int64_t{to.Y} - from.Y, int64_t{p} - from.X, int64_t{to.X} - from.X);
  return Saturate(int64_t{from.Y} + rise);
}

void GraphCurve::Reset() {
  SetFlatLine();
  RequestRepaint();
  Notify();
}

void GraphCurve::Invert() {
  // Wrapping keeps a damaged -2^31 from overflowing and still makes Invert its own inverse.
  for (int32_t k = 0; k < UsedSlots(); ++k) Points[k].Y = WrapSub(0, Points[k].Y);
  RequestRepaint();
  Notify();
}

void GraphCurve::Reverse() {
  const int32_t used = UsedSlots();
  std::reverse(Points.begin(), Points.begin() + used);
  for (int32_t k = 0; k < used; ++k) Points[k].X = WrapSub(kGraphMaxPosition, Points[k].X);
  RequestRepaint();
  Notify();
}

void GraphCurve::PressAt(int32_t px, int32_t py, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return;
  for (int32_t k = 0; k < UsedSlots(); ++k) {
    const int64_t dx = int64_t{GraphPixelColumn(Points[k].X, w)} - px;
    const int64_t dy = int64_t{GraphPixelRow(Points[k].Y, h)} - py;
    if (std::abs(dx) + std::abs(dy) <= kGrabReach) {
      DragIndex = k;
      DragTo(px, py, w, h);
      return;
    }
  }
  if (Count < 0 || Count >= kGraphMaxPoints) return;
  const int64_t d = GraphPointerPosition(px, w);
  int32_t j = 0;
  while (j < Count && Points[j].X < d) ++j;
  std::copy_backward(Points.begin() + j, Points.begin() + Count, Points.begin() + Count + 1);
  Points[j] = {Saturate(d), ClampValue(GraphPointerValue(py, h))};
  DragIndex = j;
  ++Count;
  RequestRepaint();
}

void GraphCurve::DragTo(int32_t px, int32_t py, int32_t w, int32_t h) {
  if (DragIndex < 0 || w <= 0 || h <= 0) return;
  if (!HasStrokePoint()) {
    DragIndex = -1;
    return;
  }
  const int32_t i = DragIndex;
  // A damaged count beyond the slots must not lead the end points or a removal past them.
  const int32_t last = UsedSlots() - 1;
  int64_t d = GraphPointerPosition(px, w);
  const int64_t v = GraphPointerValue(py, h);
  if (i < last && Points[i + 1].X < d) d = Points[i + 1].X;
  if (i > 0 && Points[i - 1].X > d) d = Points[i - 1].X;
  if ((v > kDeleteValue || v < -kDeleteValue) && i != 0 && i != last) {
    std::copy(Points.begin() + i + 1, Points.begin() + last + 1, Points.begin() + i);
    Count = last;
    DragIndex = -1;
    RequestRepaint();
    return;
  }
  Points[i] = {Saturate(std::min<int64_t>(d, kGraphMaxPosition)), ClampValue(v)};
  // The end points stay pinned to the ends of the axis and move only up and down.
  Points[0].X = 0;
  Points[last].X = kGraphMaxPosition;
  RequestRepaint();
}

void GraphCurve::Release(int32_t h) {
  if (HasStrokePoint()) {
    int32_t& y = Points[DragIndex].Y;
    if (h > 0) {
      const int64_t reach = kSnapSpan / h;
      if (y > -reach && y < reach) y = 0;
    }
    RequestRepaint();
    Notify();
  }
  DragIndex = -1;
}

void GraphCurve::Clear() { Count = 0; }

void GraphCurve::AppendPoint(int32_t x, int32_t y) {
  if (Count < 0 || Count >= kGraphMaxPoints) return;
  Points[Count] = {x, y};
  ++Count;
}

void GraphCurve::RequestRepaint() {
  if (OnRepaint) OnRepaint();
}

void GraphCurve::Notify() {
  if (OnChange) OnChange();
}

}  // namespace murmitron
