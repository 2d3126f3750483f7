// The order in which the presets of one run write: preset i writes its files and lines only once
// presets 0..i-1 have finished, so several workers choose the same "Snd" names and print the same
// lines, in the same order, as one worker does.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace murmitron::cli {

// Thrown to a preset that waits for its turn when the run has been stopped.
struct RunStopped {};

class PresetTurns {
 public:
  // Returns once every preset before `preset` has finished; throws RunStopped when the run was
  // stopped before that.
  void Await(size_t preset);
  // Preset `preset` is done: once its turn has come, the next preset's turn comes.
  void Finish(size_t preset);
  // Preset `preset` failed in a way that ends the run (memory ran out): once its turn has come,
  // so that the presets before it end as with one worker, no later turn comes.
  void StopAt(size_t preset);

 private:
  // Waits until it is `preset`'s turn or the run was stopped; gives whether it is its turn.
  bool WaitFor(size_t preset, std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable changed_;
  size_t next_ = 0;  // the preset whose turn it is
  bool stopped_ = false;
};

}  // namespace murmitron::cli
