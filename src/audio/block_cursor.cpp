// Resampling is linear interpolation between neighbouring samples of the block. The position
// is kept as a whole sample index plus an exact rational fraction, so a loop lasts the same
// number of device samples (within one) however long it plays, without drift.
#include "audio/block_cursor.h"

#include <algorithm>

#include "core/devices.h"
#include "engine/arith.h"

namespace murmitron {

void BlockCursor::SetRates(int32_t sourceRate, int32_t deviceRate) {
  sourceRate_ = std::max(sourceRate, 1);
  deviceRate_ = std::max(deviceRate, 1);
  position_ = 0;
  fraction_ = 0;
}

void BlockCursor::Start(const int16_t* data, int32_t frames, uint32_t repeatCount) {
  data_ = frames > 0 && repeatCount > 0 ? data : nullptr;
  frames_ = frames;
  playsLeft_ = repeatCount;
  position_ = 0;
  fraction_ = 0;
}

void BlockCursor::Clear() { data_ = nullptr; }

int16_t BlockCursor::Current() const { return data_[position_]; }

int16_t BlockCursor::Next() const {
  if (position_ + 1 < frames_) return data_[position_ + 1];
  return playsLeft_ == kEndlessRepeat || playsLeft_ > 1 ? data_[0] : int16_t{0};
}

void BlockCursor::Advance() {
  fraction_ += sourceRate_;
  while (fraction_ >= deviceRate_ && data_ != nullptr) {
    fraction_ -= deviceRate_;
    if (++position_ < frames_) continue;
    position_ = 0;
    if (playsLeft_ == kEndlessRepeat) continue;
    if (--playsLeft_ == 0) data_ = nullptr;
  }
}

void BlockCursor::Render(int16_t* out, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (data_ == nullptr) {
      std::fill(out + i, out + count, int16_t{0});
      return;
    }
    const int32_t from = Current();
    const double step = static_cast<double>(Next() - from) * static_cast<double>(fraction_) /
                        static_cast<double>(deviceRate_);
    out[i] = static_cast<int16_t>(from + RoundToInt(step));
    Advance();
  }
}

}  // namespace murmitron
