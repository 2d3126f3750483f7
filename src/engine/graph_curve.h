// A piecewise-linear curve the user draws with the mouse: up to 128 breakpoints over positions
// 0..16384 and values -32767..32767. Plain data and operations, no window: a view hooks itself
// in through OnRepaint, and OnChange tells a listener that an edit is complete.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace murmitron {

struct GraphPoint {
  int32_t X = 0;  // position, 0..16384 once normalised
  int32_t Y = 0;  // value; the sequencer's copy writes values beyond the 16-bit range

  bool operator==(const GraphPoint&) const = default;
};

inline constexpr int32_t kGraphMaxPoints = 128;
inline constexpr int32_t kGraphMaxPosition = 16384;
inline constexpr int32_t kGraphMaxValue = 32767;

// The mapping between curve coordinates and the pixels of a drawing area of w x h pixels. The
// value axis spans 65536 units over the height: +32768 on the top row, 0 in the middle.
int32_t GraphPixelColumn(int32_t x, int32_t w);
int32_t GraphPixelRow(int32_t y, int32_t h);
// Where a pointer at a pixel stands on the curve's axes; 64 bits because a captured pointer can
// wander far outside the area. w and h must be above 0.
int64_t GraphPointerPosition(int32_t px, int32_t w);
int64_t GraphPointerValue(int32_t py, int32_t h);

class GraphCurve {
 public:
  // Slots 0..Count-1 hold the breakpoints; slots from Count on keep whatever they last held.
  std::array<GraphPoint, kGraphMaxPoints> Points{};
  int32_t Count = 0;
  // The point under a mouse stroke, -1 when no stroke is in progress.
  int32_t DragIndex = -1;

  // Asked to redraw the curve at once; no notification.
  std::function<void()> OnRepaint;
  // Told after a whole-curve edit or at the end of a stroke.
  std::function<void()> OnChange;

  // Starts as the flat zero line.
  GraphCurve();

  // Normalises, then returns the interpolated value at position p (0..16384).
  int32_t GetValue(int32_t p);
  // Rescales the positions so that the last point sits at 16384. An unusable curve is left as
  // it is: it has no last position to scale by.
  void Normalize();
  // Whether evaluation can work on the curve as it stands: 2..128 points and a last position
  // above 0. GetValue resets a curve that fails this, as it does an empty one.
  bool IsUsable() const;

  void Reset();
  void Invert();
  void Reverse();

  // A mouse stroke over a drawing area of w x h pixels. An area without pixels is ignored.
  void PressAt(int32_t px, int32_t py, int32_t w, int32_t h);
  void DragTo(int32_t px, int32_t py, int32_t w, int32_t h);
  void Release(int32_t h);

  // Bulk writes: Clear, then AppendPoint in ascending position order on any scale, then
  // RequestRepaint. Neither normalises nor notifies. A full curve ignores further points.
  void Clear();
  void AppendPoint(int32_t x, int32_t y);
  void RequestRepaint();

 private:
  // Count 2: (0, 0) and (16384, 0), with no stroke in progress.
  void SetFlatLine();
  // The slots in use that exist, however damaged Count is.
  int32_t UsedSlots() const;
  // Whether a stroke is in progress on a point that still exists: a bulk write or a damaged
  // Count can take the grabbed point away.
  bool HasStrokePoint() const;
  void Notify();
};

}  // namespace murmitron
