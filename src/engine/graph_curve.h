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
};

inline constexpr int32_t kGraphMaxPoints = 128;
inline constexpr int32_t kGraphMaxPosition = 16384;
inline constexpr int32_t kGraphMaxValue = 32767;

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
  // Rescales the positions so that the last point sits at 16384.
  void Normalize();
  // Whether evaluation can work on the curve as it stands: 2..128 points and a last position
  // above 0. GetValue resets a curve that fails this, as it does an empty one.
  bool IsUsable() const;

  void Reset();
  void Invert();
  void Reverse();

  // A mouse stroke over a drawing area of w x h pixels.
  void PressAt(int32_t px, int32_t py, int32_t w, int32_t h);
  void DragTo(int32_t px, int32_t py, int32_t w, int32_t h);
  void Release(int32_t h);

  // Bulk writes: Clear, then AppendPoint in ascending position order on any scale, then
  // RequestRepaint. Neither normalises nor notifies.
  void Clear();
  void AppendPoint(int32_t x, int32_t y);
  void RequestRepaint();

 private:
  void Notify();
};

}  // namespace murmitron
