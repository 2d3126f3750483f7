// At the sound's own rate the block is copied sample for sample. At another rate it goes through
// a band-limited converter that is fed the block as the loop plays it, so the seam between the
// last sample and the first is filtered like any other pair of neighbours; the converter keeps
// its position as a fraction, so loops last their exact share of device samples without drift.
#include "audio/block_cursor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/devices.h"

namespace murmitron {
namespace {

// Band-limited with about 90% of the sound's band kept and images some 120 dB down.
constexpr int kConverterType = SRC_SINC_MEDIUM_QUALITY;
constexpr int kMonoChannels = 1;
constexpr float kFullScale = 32768.0f;

int16_t ToSample(float value) {
  const long rounded = std::lround(value * kFullScale);
  return static_cast<int16_t>(std::clamp<long>(rounded, std::numeric_limits<int16_t>::min(),
                                               std::numeric_limits<int16_t>::max()));
}

}  // namespace

BlockCursor::BlockCursor() = default;

BlockCursor::~BlockCursor() = default;

bool BlockCursor::SetRates(int32_t sourceRate, int32_t deviceRate) {
  deviceRate_ = std::max(deviceRate, 1);
  sourceRate_ = 0;
  if (converter_ == nullptr) {
    int error = 0;
    converter_.reset(src_new(kConverterType, kMonoChannels, &error));
  }
  return converter_ != nullptr && ChangeSourceRate(sourceRate);
}

bool BlockCursor::ChangeSourceRate(int32_t sourceRate) {
  sourceRate = std::max(sourceRate, 1);
  const double ratio = static_cast<double>(deviceRate_) / sourceRate;
  if (sourceRate != deviceRate_ && (converter_ == nullptr || !src_is_valid_ratio(ratio))) {
    return false;
  }
  sourceRate_ = sourceRate;
  ratio_ = ratio;
  converting_ = sourceRate != deviceRate_;
  position_ = 0;
  rendered_ = 0;
  inputStart_ = inputCount_ = 0;
  if (converter_ != nullptr) src_reset(converter_.get());
  return true;
}

void BlockCursor::Start(const int16_t* data, int32_t frames, uint32_t repeatCount) {
  data_ = frames > 0 && repeatCount > 0 ? data : nullptr;
  frames_ = frames;
  playsLeft_ = repeatCount;
  position_ = 0;
  rendered_ = 0;
  inputStart_ = inputCount_ = 0;
  if (converter_ != nullptr) src_reset(converter_.get());
}

void BlockCursor::Clear() { data_ = nullptr; }

int32_t BlockCursor::Position() const {
  if (data_ == nullptr || frames_ <= 0) return -1;
  // The converter reads ahead of what it has written by a chunk and its filter's length, so
  // the position comes from the samples written rather than those read.
  return static_cast<int32_t>(static_cast<int64_t>(static_cast<double>(rendered_) / ratio_) %
                              frames_);
}

int16_t BlockCursor::NextSample() {
  if (data_ == nullptr) return 0;
  const int16_t sample = data_[position_];
  if (++position_ == frames_) {
    position_ = 0;
    if (playsLeft_ != kEndlessRepeat && --playsLeft_ == 0) data_ = nullptr;
  }
  return sample;
}

void BlockCursor::Convert(int16_t* out, int32_t count) {
  int32_t done = 0;
  while (done < count) {
    if (inputCount_ == 0) {
      for (float& sample : input_) sample = static_cast<float>(NextSample()) / kFullScale;
      inputStart_ = 0;
      inputCount_ = kChunk;
    }
    SRC_DATA step{};
    step.data_in = input_.data() + inputStart_;
    step.input_frames = inputCount_;
    step.data_out = output_.data();
    step.output_frames = std::min(count - done, kChunk);
    step.src_ratio = ratio_;
    const bool failed = src_process(converter_.get(), &step) != 0;
    if (failed || (step.input_frames_used == 0 && step.output_frames_gen == 0)) {
      std::fill(out + done, out + count, int16_t{0});
      return;
    }
    inputStart_ += static_cast<int32_t>(step.input_frames_used);
    inputCount_ -= static_cast<int32_t>(step.input_frames_used);
    for (long i = 0; i < step.output_frames_gen; ++i) out[done + i] = ToSample(output_[i]);
    done += static_cast<int32_t>(step.output_frames_gen);
  }
}

void BlockCursor::Render(int16_t* out, int32_t count) {
  rendered_ += count;
  if (converting_) {
    Convert(out, count);
    return;
  }
  for (int32_t i = 0; i < count; ++i) out[i] = NextSample();
}

}  // namespace murmitron
