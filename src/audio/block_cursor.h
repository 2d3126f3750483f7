// Walks one block of mono 16-bit samples the way a wave-out device plays it: looped without a
// gap or a number of times and then silence, at the sound's own rate, turned into samples at the
// rate the output device actually runs at.
#pragma once

#include <samplerate.h>

#include <array>
#include <cstdint>
#include <memory>

namespace murmitron {

class BlockCursor {
 public:
  BlockCursor();
  ~BlockCursor();
  BlockCursor(const BlockCursor&) = delete;
  BlockCursor& operator=(const BlockCursor&) = delete;

  // The sound's rate and the device's; both positive. Resets the position. The converter is made
  // here, also when the rates agree, so that nothing is allocated while the device plays, not
  // even for a later change of the sound's rate: call it before the stream starts, never on the
  // audio thread. False when no converter could be made.
  bool SetRates(int32_t sourceRate, int32_t deviceRate);
  // Another rate for the sound at the device's rate set above, from the start of the next block.
  // Allocates nothing and takes no lock, so the audio thread may call it. False (and nothing
  // changes) for a ratio the converter cannot make.
  bool ChangeSourceRate(int32_t sourceRate);
  // Plays frames samples from data, repeatCount times back to back (kEndlessRepeat: for ever).
  // The block is read in place; it must stay valid until Clear or the next Start.
  void Start(const int16_t* data, int32_t frames, uint32_t repeatCount);
  // Goes on in another copy of the same block, from the position reached; after the last play
  // it stays silent.
  void Rebind(const int16_t* data) {
    if (data_ != nullptr) data_ = data;
  }
  // Forgets the block: only silence follows.
  void Clear();
  bool Finished() const { return data_ == nullptr; }
  int32_t SourceRate() const { return sourceRate_; }
  // The block's sample the device samples written so far have reached, counted at the
  // sound's rate (the converter's short delay aside); -1 once the last play is over.
  int32_t Position() const;
  // Writes the next count device samples. Allocates nothing and takes no lock.
  void Render(int16_t* out, int32_t count);

 private:
  struct ConverterDeleter {
    void operator()(SRC_STATE* state) const { src_delete(state); }
  };
  // Source samples handed to the converter at a time, and device samples it makes at a time.
  static constexpr int32_t kChunk = 256;

  // The block's next sample as the loop plays it, silence once the last play is over.
  int16_t NextSample();
  // Through the converter, for rates that differ.
  void Convert(int16_t* out, int32_t count);

  const int16_t* data_ = nullptr;
  int32_t frames_ = 0;
  uint32_t playsLeft_ = 0;  // including the current one
  int32_t position_ = 0;
  double ratio_ = 1.0;  // device samples per sound sample
  int32_t sourceRate_ = 0, deviceRate_ = 0;
  bool converting_ = false;  // the rates differ
  int64_t rendered_ = 0;  // device samples written since the start
  std::unique_ptr<SRC_STATE, ConverterDeleter> converter_;
  std::array<float, kChunk> input_{};
  int32_t inputStart_ = 0, inputCount_ = 0;  // what the converter has not taken yet
  std::array<float, kChunk> output_{};
};

}  // namespace murmitron
