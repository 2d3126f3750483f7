// Curve data from anywhere (a damaged preset can hold any count, position and value): edited by
// strokes and whole-curve commands, evaluated, and prepared and mapped to pixels as the curve
// editor draws it. Evaluation must repair what it cannot work on, and a sorted curve must never
// give a value outside the values of its points.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "curve_input.h"
#include "fuzz_support.h"

namespace {

using murmitron::GraphCurve;
using murmitron::GraphPoint;
using murmitron::kGraphMaxPoints;
using murmitron::kGraphMaxPosition;
using murmitron::fuzz::CurveEdit;
using murmitron::fuzz::CurveInput;
using murmitron::fuzz::CurveStep;

// Positions 0..16384 sampled in this many steps, both ends included.
constexpr int32_t kEvaluationSteps = 64;

bool SortedFromZero(const GraphCurve& curve) {
  if (curve.Points[0].X != 0) return false;
  for (int32_t k = 1; k < curve.Count; ++k) {
    if (curve.Points[k].X < curve.Points[k - 1].X) return false;
  }
  return true;
}

// Evaluates across the axis; GetValue normalises and repairs the curve first.
void Evaluate(GraphCurve& curve) {
  curve.GetValue(0);
  MURMITRON_FUZZ_CHECK(curve.IsUsable());
  MURMITRON_FUZZ_CHECK(curve.Points[curve.Count - 1].X == kGraphMaxPosition);
  if (!SortedFromZero(curve)) return;
  int32_t low = std::numeric_limits<int32_t>::max();
  int32_t high = std::numeric_limits<int32_t>::min();
  for (int32_t k = 0; k < curve.Count; ++k) {
    low = std::min(low, curve.Points[k].Y);
    high = std::max(high, curve.Points[k].Y);
  }
  for (int32_t s = 0; s <= kEvaluationSteps; ++s) {
    const int32_t value = curve.GetValue(s * kGraphMaxPosition / kEvaluationSteps);
    MURMITRON_FUZZ_CHECK(value >= low && value <= high);
  }
}

// What the curve editor does before it draws, then the pixel of every point.
void Draw(GraphCurve& curve, int32_t w, int32_t h) {
  curve.Normalize();
  if (curve.Count > kGraphMaxPoints || !curve.IsUsable()) curve.Reset();
  MURMITRON_FUZZ_CHECK(curve.IsUsable());
  for (int32_t k = 0; k < curve.Count; ++k) {
    murmitron::GraphPixelColumn(curve.Points[k].X, w);
    murmitron::GraphPixelRow(curve.Points[k].Y, h);
  }
}

void Apply(GraphCurve& curve, const CurveStep& step, int32_t w, int32_t h) {
  switch (step.Edit) {
    case CurveEdit::kPress:
      curve.PressAt(step.A, step.B, w, h);
      break;
    case CurveEdit::kDrag:
      curve.DragTo(step.A, step.B, w, h);
      break;
    case CurveEdit::kRelease:
      curve.Release(h);
      break;
    case CurveEdit::kInvert:
      curve.Invert();
      break;
    case CurveEdit::kReverse:
      curve.Reverse();
      break;
    case CurveEdit::kNormalize:
      curve.Normalize();
      break;
    case CurveEdit::kEvaluate:
      Evaluate(curve);
      break;
    case CurveEdit::kAppend:
      curve.AppendPoint(step.A, step.B);
      break;
    case CurveEdit::kClear:
      curve.Clear();
      break;
  }
  if (step.Edit == CurveEdit::kRelease) MURMITRON_FUZZ_CHECK(curve.DragIndex == -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CurveInput input = murmitron::fuzz::DecodeCurveInput(data, size);
  GraphCurve curve;
  std::copy(input.Points.begin(), input.Points.end(), curve.Points.begin());
  curve.Count = input.Count;
  curve.DragIndex = input.DragIndex;

  for (const CurveStep& step : input.Steps) Apply(curve, step, input.Width, input.Height);
  GraphCurve drawn = curve;
  Draw(drawn, input.Width, input.Height);
  Evaluate(curve);
  return 0;
}
