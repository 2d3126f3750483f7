// A piecewise-linear curve: up to 128 breakpoints over positions 0..16384 and values
// -32767..32767. Plain data read by a pure function: evaluating a curve never changes it. The
// editing (mouse strokes, whole-curve edits, repair of unusable data) lives with the parameters.
#pragma once

#include <array>
#include <cstdint>

namespace murmitron {

struct GraphPoint {
  int32_t X = 0;  // position, 0..16384 once normalised
  int32_t Y = 0;  // value; the sequencer's copy writes values beyond the 16-bit range

  bool operator==(const GraphPoint&) const = default;
};

inline constexpr int32_t kGraphMaxPoints = 128;
inline constexpr int32_t kGraphMaxPosition = 16384;
inline constexpr int32_t kGraphMaxValue = 32767;

struct GraphCurve {
  // Slots 0..Count-1 hold the breakpoints; slots from Count on keep whatever they last held.
  std::array<GraphPoint, kGraphMaxPoints> Points{};
  int32_t Count = 0;

  // Starts as the flat zero line: (0, 0) and (16384, 0).
  GraphCurve();

  // Whether the curve can be evaluated: 2..128 points and a last position above 0.
  bool IsUsable() const;
  // The interpolated value at position p (0..16384), with the positions taken as rescaled so
  // that the last point sits at 16384. An unusable curve reads as the flat zero line.
  int32_t Value(int32_t p) const;
};

}  // namespace murmitron
