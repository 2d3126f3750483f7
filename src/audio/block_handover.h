// Hands the block a device plays from the user-interface thread to the audio thread without a
// lock: three copies of the block, one the writer fills, one published, one the reader plays.
// The writer never waits and the reader never blocks or allocates. A block published twice
// before the reader looks is seen once, as the later one.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace murmitron {

class BlockHandover {
 public:
  struct Block {
    const int16_t* Samples = nullptr;
    int32_t Frames = 0;
    uint32_t Repeats = 0;
    // Play from the start; otherwise the new samples go on from the position reached.
    bool Restart = false;
    // The rate to play a restart at, in samples per second; 0 keeps the rate playing.
    int32_t Rate = 0;
  };

  // Makes the three copies, each as large as the largest block.
  BlockHandover();

  // Writer: copies frames samples (at most the largest block) and publishes them. A block that
  // does not restart still restarts when it replaces a restart the reader has not seen yet.
  // A restart carries the rate it plays at (0: the rate playing).
  void Publish(const int16_t* samples, int32_t frames, uint32_t repeats, bool restart,
               int32_t rate = 0);
  // Reader: the newest block published since the last call, if any.
  std::optional<Block> Take();
  // Forgets everything published; only while neither side runs.
  void Reset();

 private:
  static constexpr uint32_t kFresh = 4;  // set beside the index while the reader has not looked
  static constexpr uint32_t kIndexMask = 3;

  struct Copy {
    std::unique_ptr<int16_t[]> Samples;
    Block Shown;
  };
  std::array<Copy, 3> copies_;
  uint32_t back_ = 0;                // the writer's
  std::atomic<uint32_t> middle_{1};  // the published one, with kFresh
  uint32_t front_ = 2;               // the reader's
  bool restartUnseen_ = false;       // the writer's: its last restart may not have been taken
  int32_t unseenRate_ = 0;           // the writer's: that restart's rate
};

}  // namespace murmitron
