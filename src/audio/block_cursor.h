// Walks one block of mono 16-bit samples the way a wave-out device plays it: looped without a
// gap or a number of times and then silence, at the sound's own rate, turned into samples at the
// rate the output device actually runs at.
#pragma once

#include <cstdint>

namespace murmitron {

class BlockCursor {
 public:
  // The sound's rate and the device's; both positive. Resets the position.
  void SetRates(int32_t sourceRate, int32_t deviceRate);
  // Plays frames samples from data, repeatCount times back to back (kEndlessRepeat: for ever).
  // The block is read in place; it must stay valid until Clear or the next Start.
  void Start(const int16_t* data, int32_t frames, uint32_t repeatCount);
  // Forgets the block: only silence follows.
  void Clear();
  bool Finished() const { return data_ == nullptr; }
  // Writes the next count device samples.
  void Render(int16_t* out, int32_t count);

 private:
  int16_t Current() const;
  // The sample the current one glides towards: the block's next, its first again when
  // another play follows, silence after the last play.
  int16_t Next() const;
  void Advance();

  const int16_t* data_ = nullptr;
  int32_t frames_ = 0;
  uint32_t playsLeft_ = 0;  // including the current one
  int32_t position_ = 0;
  // How far past position_ the cursor is, in units of 1 / deviceRate_ of a sound sample.
  int64_t fraction_ = 0;
  int32_t sourceRate_ = 1;
  int32_t deviceRate_ = 1;
};

}  // namespace murmitron
