// Reading a recording of the program's output back as the block it played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace murmitron {

// The output carries 16-bit samples as floats, s / 32768, exactly.
inline float AsRecorded(int16_t sample) { return static_cast<float>(sample) / 32768.0f; }

// How many samples of the recording, from index from on, play loop without a gap starting at
// loop position phase (where the sample at index 0 would have been).
size_t LoopedRun(const std::vector<float>& recording, size_t from, const std::vector<int16_t>& loop,
                 size_t phase);

// The loop position the recording starts at that plays the loop longest, and for how long.
struct LoopedStart {
  size_t Phase = 0;
  size_t Length = 0;
};
LoopedStart LongestLoopedStart(const std::vector<float>& recording,
                               const std::vector<int16_t>& loop);

}  // namespace murmitron
