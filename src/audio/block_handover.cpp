#include "audio/block_handover.h"

#include <algorithm>

#include "engine/sample_buffer.h"

namespace murmitron {

BlockHandover::BlockHandover() {
  for (Copy& copy : copies_) copy.Samples = std::make_unique<int16_t[]>(kBufferCapacity);
}

void BlockHandover::Publish(const int16_t* samples, int32_t frames, uint32_t repeats, bool restart,
                            int32_t rate) {
  frames = std::clamp(frames, 0, kBufferCapacity);
  // A restart the reader has not taken yet must not be lost under a mere refresh; should the
  // reader take it meanwhile, the sound restarts once more, one period later.
  const bool unseen = (middle_.load(std::memory_order_acquire) & kFresh) != 0;
  const bool restarts = restart || (restartUnseen_ && unseen);
  // A refresh that stands in for an unseen restart plays at that restart's rate.
  if (!restart && restarts) rate = unseenRate_;
  Copy& copy = copies_[back_];
  std::copy_n(samples, frames, copy.Samples.get());
  copy.Shown = {copy.Samples.get(), frames, repeats, restarts, restarts ? rate : 0};
  restartUnseen_ = restarts;
  unseenRate_ = restarts ? rate : 0;
  back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kIndexMask;
}

std::optional<BlockHandover::Block> BlockHandover::Take() {
  if ((middle_.load(std::memory_order_relaxed) & kFresh) == 0) return std::nullopt;
  front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kIndexMask;
  return copies_[front_].Shown;
}

void BlockHandover::Reset() {
  back_ = 0;
  middle_.store(1, std::memory_order_relaxed);
  front_ = 2;
  restartUnseen_ = false;
  unseenRate_ = 0;
}

}  // namespace murmitron
