// The curve fuzzer's input: a curve as a damaged preset or a stroke may leave it, the drawing
// area, and the edits to make on it. Little-endian throughout, like the preset file. The seed
// corpus writes it with EncodeCurveInput; the fuzzer reads any bytes with DecodeCurveInput.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graph_curve.h"

namespace murmitron::fuzz {

enum class CurveEdit : uint8_t {
  kPress,
  kDrag,
  kRelease,
  kInvert,
  kReverse,
  kRepaint,
  kEvaluate,
  kAppend,
  kClear,
  kLoad,  // the input's curve comes in again, as a preset applied in the middle of a stroke
};
inline constexpr int32_t kCurveEditCount = 10;

struct CurveStep {
  CurveEdit Edit = CurveEdit::kEvaluate;
  int32_t A = 0;  // pointer column, position or point position
  int32_t B = 0;  // pointer row or point value
};

struct CurveInput {
  int32_t Count = 0;
  int32_t DragIndex = -1;  // a stroke pressed on this point once the curve is in, if it has it
  std::vector<GraphPoint> Points;  // at most kGraphMaxPoints; the slots after them stay zero
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<CurveStep> Steps;
};

std::vector<uint8_t> EncodeCurveInput(const CurveInput& input);
// Reads as much as the bytes hold; whatever is missing keeps its default.
CurveInput DecodeCurveInput(const uint8_t* data, size_t size);

}  // namespace murmitron::fuzz
