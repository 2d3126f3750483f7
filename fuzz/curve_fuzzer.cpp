// Curve data from anywhere (a damaged preset can hold any count, position and value): evaluated
// as it stands, brought in as a preset brings it, edited by strokes, whole-curve commands and
// bulk writes, and mapped to pixels as the curve editor draws it. Evaluation must never change a
// curve and must read a curve as its settled form; whatever comes in must leave the curve
// settled; and a sorted curve must never give a value outside the values of its points.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "curve_input.h"
#include "curve_points.h"
#include "fuzz_support.h"
#include "params/drawn_curve.h"

namespace {

using murmitron::DrawnCurve;
using murmitron::GraphCurve;
using murmitron::GraphPoint;
using murmitron::kGraphMaxPosition;
using murmitron::fuzz::CurveEdit;
using murmitron::fuzz::CurveInput;
using murmitron::fuzz::CurveStep;
using murmitron::test::SameData;

// Positions 0..16384 sampled in this many steps, both ends included.
constexpr int32_t kEvaluationSteps = 64;
constexpr int32_t kFarPositions[] = {std::numeric_limits<int32_t>::min(), -1, kGraphMaxPosition + 1,
                                     std::numeric_limits<int32_t>::max()};

int32_t SamplePosition(int32_t s) { return s * kGraphMaxPosition / kEvaluationSteps; }

bool SortedFromZero(const GraphCurve& curve) {
  if (curve.Points[0].X != 0) return false;
  for (int32_t k = 1; k < curve.Count; ++k) {
    if (curve.Points[k].X < curve.Points[k - 1].X) return false;
  }
  return true;
}

// Evaluates across the axis and beyond its ends, on a copy that must come out as it went in.
void Evaluate(const GraphCurve& curve) {
  GraphCurve evaluated = curve;
  for (const int32_t p : kFarPositions) evaluated.Value(p);
  const bool bounded = evaluated.IsUsable() && SortedFromZero(evaluated);
  int32_t low = std::numeric_limits<int32_t>::max();
  int32_t high = std::numeric_limits<int32_t>::min();
  for (int32_t k = 0; bounded && k < evaluated.Count; ++k) {
    low = std::min(low, evaluated.Points[k].Y);
    high = std::max(high, evaluated.Points[k].Y);
  }
  for (int32_t s = 0; s <= kEvaluationSteps; ++s) {
    const int32_t value = evaluated.Value(SamplePosition(s));
    if (!evaluated.IsUsable()) MURMITRON_FUZZ_CHECK(value == 0);
    if (bounded) MURMITRON_FUZZ_CHECK(value >= low && value <= high);
  }
  MURMITRON_FUZZ_CHECK(SameData(evaluated, curve));
}

// Evaluation takes a curve as it would be once settled.
void CheckReadAsSettled(const GraphCurve& stored, const GraphCurve& settled) {
  for (int32_t s = 0; s <= kEvaluationSteps; ++s) {
    MURMITRON_FUZZ_CHECK(stored.Value(SamplePosition(s)) == settled.Value(SamplePosition(s)));
  }
  for (const int32_t p : kFarPositions) MURMITRON_FUZZ_CHECK(stored.Value(p) == settled.Value(p));
}

void CheckSettled(const GraphCurve& curve) {
  MURMITRON_FUZZ_CHECK(curve.IsUsable());
  MURMITRON_FUZZ_CHECK(curve.Points[curve.Count - 1].X == kGraphMaxPosition);
}

// The pixel of every point, as the curve editor draws it.
void Draw(const GraphCurve& curve, int32_t w, int32_t h) {
  for (int32_t k = 0; k < curve.Count; ++k) {
    murmitron::GraphPixelColumn(curve.Points[k].X, w);
    murmitron::GraphPixelRow(curve.Points[k].Y, h);
  }
}

// A curve the program holds, taking the fuzzer's steps. Runs of Clear and AppendPoint steps are
// bulk writes, which the program always ends by asking for a repaint before anything else
// happens to the curve; every other step starts and ends with the curve settled.
class Editor {
 public:
  Editor(const GraphCurve& stored, int32_t w, int32_t h) : stored_(stored), w_(w), h_(h) {
    drawn_.Load(stored_);
    CheckSettled(drawn_.Curve());
  }

  const GraphCurve& Curve() const { return drawn_.Curve(); }

  // A press on a point at its pixel, when the curve has that point.
  void PressOnPoint(int32_t k) {
    if (k < 0 || k >= Curve().Count) return;
    const GraphPoint& point = Curve().Points[k];
    drawn_.PressAt(murmitron::GraphPixelColumn(point.X, w_), murmitron::GraphPixelRow(point.Y, h_),
                   w_, h_);
    CheckSettled(Curve());
  }

  void Apply(const CurveStep& step) {
    if (step.Edit == CurveEdit::kClear || step.Edit == CurveEdit::kAppend) {
      if (step.Edit == CurveEdit::kClear) drawn_.Clear();
      if (step.Edit == CurveEdit::kAppend) drawn_.AppendPoint(step.A, step.B);
      writing_ = true;
      return;
    }
    EndWrite();
    ApplyEdit(step);
    CheckSettled(Curve());
  }

  void EndWrite() {
    if (!writing_) return;
    drawn_.RequestRepaint();
    writing_ = false;
    CheckSettled(Curve());
  }

 private:
  void ApplyEdit(const CurveStep& step) {
    switch (step.Edit) {
      case CurveEdit::kPress:
        drawn_.PressAt(step.A, step.B, w_, h_);
        break;
      case CurveEdit::kDrag:
        drawn_.DragTo(step.A, step.B, w_, h_);
        break;
      case CurveEdit::kRelease:
        drawn_.Release(h_);
        MURMITRON_FUZZ_CHECK(drawn_.DragIndex() == -1);
        break;
      case CurveEdit::kInvert:
        drawn_.Invert();
        break;
      case CurveEdit::kReverse:
        drawn_.Reverse();
        break;
      case CurveEdit::kRepaint: {
        const GraphCurve settled = Curve();
        drawn_.RequestRepaint();
        MURMITRON_FUZZ_CHECK(SameData(Curve(), settled));
        break;
      }
      case CurveEdit::kEvaluate:
        Evaluate(Curve());
        break;
      case CurveEdit::kLoad:
        drawn_.Load(stored_);
        break;
      case CurveEdit::kAppend:
      case CurveEdit::kClear:
        break;
    }
  }

  const GraphCurve& stored_;
  int32_t w_;
  int32_t h_;
  DrawnCurve drawn_;
  bool writing_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CurveInput input = murmitron::fuzz::DecodeCurveInput(data, size);
  const GraphCurve stored = murmitron::test::CurveOf(input.Points, input.Count);
  Evaluate(stored);

  Editor editor(stored, input.Width, input.Height);
  CheckReadAsSettled(stored, editor.Curve());
  editor.PressOnPoint(input.DragIndex);
  for (const CurveStep& step : input.Steps) editor.Apply(step);
  editor.EndWrite();
  Draw(editor.Curve(), input.Width, input.Height);
  Evaluate(editor.Curve());
  return 0;
}
