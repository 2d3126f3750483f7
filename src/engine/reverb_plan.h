// The reverb made quick: its reflections drawn first, in the straightforward order, then added
// over the sound tile by tile, so each tile stays in the cache while thousands of reflections
// pass over it, the two halves of the sound on two threads. Every sample receives the same
// reflections in the same order as in ApplyReverb, so the result is the same to the bit.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/random.h"
#include "engine/sample_buffer.h"
#include "engine/worker_pair.h"

namespace murmitron {

class ReverbPlan {
 public:
  // Room for the reflections of the longest reverb the controls offer.
  static constexpr int32_t kMaxLengthMs = 2000;

  explicit ReverbPlan(WorkerPair& workers);

  // As ApplyReverb. A longer reverb than the room allows takes ApplyReverb itself.
  void Apply(SampleBuffer& sound, SampleBuffer& scratch, int32_t volume, int32_t lengthMs,
             int32_t attackMs, int32_t cutOff, RandomGenerator& random);

  struct Reflection {
    int32_t Delay = 0;
    int32_t Gain = 0;
  };

 private:
  // Adds every reflection to the samples tile..end-1.
  void AddTile(SampleBuffer& sound, const SampleBuffer& scratch, int32_t count, int32_t tile,
               int32_t end) const;

  WorkerPair& workers_;
  std::vector<Reflection> reflections_;
  std::atomic<int32_t> nextTile_{0};
};

}  // namespace murmitron
