#include "params/drawn_curve.h"

#include <algorithm>
#include <cstdlib>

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

void DrawnCurve::SetFlatLine() {
  curve_.Count = 2;
  curve_.Points[0] = {0, 0};
  curve_.Points[1] = {kGraphMaxPosition, 0};
  dragIndex_ = -1;
}

int32_t DrawnCurve::UsedSlots() const { return std::clamp(curve_.Count, 0, kGraphMaxPoints); }

bool DrawnCurve::HasStrokePoint() const { return dragIndex_ >= 0 && dragIndex_ < UsedSlots(); }

void DrawnCurve::Rescale() {
  const int64_t last = curve_.Points[curve_.Count - 1].X;
  if (last == kGraphMaxPosition) return;
  for (int32_t k = 0; k < curve_.Count; ++k) {
    curve_.Points[k].X = Saturate(int64_t{curve_.Points[k].X} * kGraphMaxPosition / last);
  }
}

void DrawnCurve::Load(const GraphCurve& curve) {
  curve_ = curve;
  RequestRepaint();
}

void DrawnCurve::Reset() {
  SetFlatLine();
  RequestRepaint();
  Notify();
}

void DrawnCurve::Invert() {
  // Wrapping keeps a damaged -2^31 from overflowing and still makes Invert its own inverse.
  for (int32_t k = 0; k < UsedSlots(); ++k) curve_.Points[k].Y = WrapSub(0, curve_.Points[k].Y);
  RequestRepaint();
  Notify();
}

void DrawnCurve::Reverse() {
  const int32_t used = UsedSlots();
  std::reverse(curve_.Points.begin(), curve_.Points.begin() + used);
  for (int32_t k = 0; k < used; ++k) {
    curve_.Points[k].X = WrapSub(kGraphMaxPosition, curve_.Points[k].X);
  }
  RequestRepaint();
  Notify();
}

void DrawnCurve::PressAt(int32_t px, int32_t py, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return;
  auto& points = curve_.Points;
  for (int32_t k = 0; k < UsedSlots(); ++k) {
    const int64_t dx = int64_t{GraphPixelColumn(points[k].X, w)} - px;
    const int64_t dy = int64_t{GraphPixelRow(points[k].Y, h)} - py;
    if (std::abs(dx) + std::abs(dy) <= kGrabReach) {
      dragIndex_ = k;
      DragTo(px, py, w, h);
      return;
    }
  }
  const int32_t count = curve_.Count;
  if (count < 0 || count >= kGraphMaxPoints) return;
  const int64_t d = GraphPointerPosition(px, w);
  int32_t j = 0;
  while (j < count && points[j].X < d) ++j;
  std::copy_backward(points.begin() + j, points.begin() + count, points.begin() + count + 1);
  points[j] = {Saturate(d), ClampValue(GraphPointerValue(py, h))};
  dragIndex_ = j;
  ++curve_.Count;
  RequestRepaint();
}

void DrawnCurve::DragTo(int32_t px, int32_t py, int32_t w, int32_t h) {
  if (dragIndex_ < 0 || w <= 0 || h <= 0) return;
  if (!HasStrokePoint()) {
    dragIndex_ = -1;
    return;
  }
  auto& points = curve_.Points;
  const int32_t i = dragIndex_;
  // A damaged count beyond the slots must not lead the end points or a removal past them.
  const int32_t last = UsedSlots() - 1;
  int64_t d = GraphPointerPosition(px, w);
  const int64_t v = GraphPointerValue(py, h);
  if (i < last && points[i + 1].X < d) d = points[i + 1].X;
  if (i > 0 && points[i - 1].X > d) d = points[i - 1].X;
  if ((v > kDeleteValue || v < -kDeleteValue) && i != 0 && i != last) {
    std::copy(points.begin() + i + 1, points.begin() + last + 1, points.begin() + i);
    curve_.Count = last;
    dragIndex_ = -1;
    RequestRepaint();
    return;
  }
  points[i] = {Saturate(std::min<int64_t>(d, kGraphMaxPosition)), ClampValue(v)};
  // The end points stay pinned to the ends of the axis and move only up and down.
  points[0].X = 0;
  points[last].X = kGraphMaxPosition;
  RequestRepaint();
}

void DrawnCurve::Release(int32_t h) {
  if (HasStrokePoint()) {
    int32_t& y = curve_.Points[dragIndex_].Y;
    if (h > 0) {
      const int64_t reach = kSnapSpan / h;
      if (y > -reach && y < reach) y = 0;
    }
    RequestRepaint();
    Notify();
  }
  dragIndex_ = -1;
}

void DrawnCurve::Clear() { curve_.Count = 0; }

void DrawnCurve::AppendPoint(int32_t x, int32_t y) {
  if (curve_.Count < 0 || curve_.Count >= kGraphMaxPoints) return;
  curve_.Points[curve_.Count] = {x, y};
  ++curve_.Count;
}

void DrawnCurve::RequestRepaint() {
  if (!curve_.IsUsable()) {
    Reset();  // which repaints the flat line, and notifies
    return;
  }
  Rescale();
  if (OnRepaint) OnRepaint();
}

void DrawnCurve::Notify() {
  if (OnChange) OnChange();
}

}  // namespace murmitron
