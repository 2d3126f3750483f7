// A graph curve as the user draws it: the curve's data with the edits behind the editor's
// buttons, the mouse stroke that inserts, moves and deletes points, the bulk writes of the
// sequencer's copy, and loading from a preset. Whatever comes in is settled at once (positions
// rescaled so the last point sits at 16384; an unusable curve becomes the flat zero line), so
// the curve the render reads is always one that evaluation takes as it is.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/graph_curve.h"

namespace murmitron {

// The mapping between curve coordinates and the pixels of a drawing area of w x h pixels. The
// value axis spans 65536 units over the height: +32768 on the top row, 0 in the middle.
int32_t GraphPixelColumn(int32_t x, int32_t w);
int32_t GraphPixelRow(int32_t y, int32_t h);
// Where a pointer at a pixel stands on the curve's axes; 64 bits because a captured pointer can
// wander far outside the area. w and h must be above 0.
int64_t GraphPointerPosition(int32_t px, int32_t w);
int64_t GraphPointerValue(int32_t py, int32_t h);

class DrawnCurve {
 public:
  const GraphCurve& Curve() const { return curve_; }
  // The point under a mouse stroke, -1 when no stroke is in progress.
  int32_t DragIndex() const { return dragIndex_; }

  // Asked to redraw the curve at once, after it has settled; no notification.
  std::function<void()> OnRepaint;
  // Told after a whole-curve edit or at the end of a stroke.
  std::function<void()> OnChange;

  // Takes a curve's points and count as they are, then settles it; the stroke state stays.
  void Load(const GraphCurve& curve);

  void Reset();
  void Invert();
  void Reverse();

  // A mouse stroke over a drawing area of w x h pixels. An area without pixels is ignored.
  void PressAt(int32_t px, int32_t py, int32_t w, int32_t h);
  void DragTo(int32_t px, int32_t py, int32_t w, int32_t h);
  void Release(int32_t h);

  // Bulk writes: Clear, then AppendPoint in ascending position order on any scale, then
  // RequestRepaint, which settles the positions. A full curve ignores further points.
  void Clear();
  void AppendPoint(int32_t x, int32_t y);
  // Settles the curve and has it redrawn.
  void RequestRepaint();

 private:
  // Count 2: (0, 0) and (16384, 0), with no stroke in progress.
  void SetFlatLine();
  // Rescales the positions of a usable curve so that the last point sits at 16384.
  void Rescale();
  // The slots in use that exist, however damaged Count is.
  int32_t UsedSlots() const;
  // Whether a stroke is in progress on a point that still exists: a bulk write can take the
  // grabbed point away.
  bool HasStrokePoint() const;
  void Notify();

  GraphCurve curve_;
  int32_t dragIndex_ = -1;
};

}  // namespace murmitron
