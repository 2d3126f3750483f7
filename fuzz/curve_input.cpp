/*
 * Serializes a CurveInput to little-endian bytes and reads any byte string back into one.
 * EncodeCurveInput writes in this order: the count, the drag index, a one-byte point count with
 * its point pairs, the area's width and height, then each step as an edit byte and two integers.
 * DecodeCurveInput reads the same order, so the two must change together. Reads past the end yield
 * zeros, so any length of input decodes.
 */
#include "curve_input.h"

#include <algorithm>

namespace murmitron::fuzz {
namespace {

constexpr int32_t kBitsPerByte = 8;

class Writer {
 public:
  void Byte(uint8_t v) { bytes_.push_back(v); }
  void Int32(int32_t v) {
    for (int32_t i = 0; i < 4; ++i) {
      // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
      Byte(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (kBitsPerByte * i)));
    }
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  // Past the end each read gives 0, so a field cut short keeps the bytes it has and gets zeros for
  // the rest.
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Int32() {
    uint32_t u = 0;
    for (int32_t i = 0; i < 4; ++i) u |= uint32_t{Byte()} << (kBitsPerByte * i);
    return static_cast<int32_t>(u);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> EncodeCurveInput(const CurveInput& input) {
  Writer w;
  w.Int32(input.Count);
  w.Int32(input.DragIndex);
  // Points beyond kGraphMaxPoints are not written, and the count goes out as a single byte.
  const size_t points = std::min<size_t>(input.Points.size(), kGraphMaxPoints);
  w.Byte(static_cast<uint8_t>(points));
  for (size_t k = 0; k < points; ++k) {
    w.Int32(input.Points[k].X);
    w.Int32(input.Points[k].Y);
  }
  w.Int32(input.Width);
  w.Int32(input.Height);
  for (const CurveStep& step : input.Steps) {
    w.Byte(static_cast<uint8_t>(step.Edit));
    w.Int32(step.A);
    w.Int32(step.B);
  }
  return w.Take();
}

CurveInput DecodeCurveInput(const uint8_t* data, size_t size) {
  Reader r(data, size);
  CurveInput input;
  input.Count = r.Int32();
  input.DragIndex = r.Int32();
  // The count byte is held to kGraphMaxPoints, so a larger byte reads only that many pairs and the
  // following bytes become the later fields.
  const int32_t points = std::min<int32_t>(r.Byte(), kGraphMaxPoints);
  for (int32_t k = 0; k < points; ++k) {
    const int32_t x = r.Int32();
    input.Points.push_back({x, r.Int32()});
  }
  input.Width = r.Int32();
  input.Height = r.Int32();
  // Every remaining byte goes to steps of nine bytes each; a last partial step is padded with
  // zeros.
  while (!r.Done()) {
    CurveStep step;
    // The modulo maps any byte to an edit: 13 % 10 gives 3, kInvert.
    step.Edit = static_cast<CurveEdit>(r.Byte() % kCurveEditCount);
    step.A = r.Int32();
    step.B = r.Int32();
    input.Steps.push_back(step);
  }
  return input;
}

}  // namespace murmitron::fuzz
