/*
 * Matches a recording against a looped block: LoopedRun counts how long the recording follows the
 * loop from a phase, and LongestLoopedStart tries each phase and keeps the longest run.
 */
#include "loop_match.h"

namespace murmitron {

size_t LoopedRun(const std::vector<float>& recording, size_t from, const std::vector<int16_t>& loop,
                 size_t phase) {
  size_t i = from;
  while (i < recording.size() && recording[i] == AsRecorded(loop[(phase + i) % loop.size()])) ++i;
  return i - from;
}

LoopedStart LongestLoopedStart(const std::vector<float>& recording,
                               const std::vector<int16_t>& loop) {
  LoopedStart best;
  // Stops early once a run already covers the whole recording.
  for (size_t phase = 0; phase < loop.size() && best.Length < recording.size(); ++phase) {
    const size_t length = LoopedRun(recording, 0, loop, phase);
    if (length > best.Length) best = {phase, length};
  }
  return best;
}

}  // namespace murmitron
