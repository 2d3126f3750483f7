/*
 * Hands out write turns in preset order: waiters sleep on one condition until next_ reaches their
 * preset or the run stops.
 */
#include "cli/preset_turns.h"

namespace murmitron::cli {

bool PresetTurns::WaitFor(size_t preset, std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [&] { return stopped_ || next_ == preset; });
  return !stopped_ && next_ == preset;
}

void PresetTurns::Await(size_t preset) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!WaitFor(preset, lock)) throw RunStopped{};
}

void PresetTurns::Finish(size_t preset) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (WaitFor(preset, lock)) ++next_;
  changed_.notify_all();
}

void PresetTurns::StopAt(size_t preset) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The result is ignored: it stops only after earlier presets finished, or at once if the run was
  // stopped already.
  WaitFor(preset, lock);
  stopped_ = true;
  changed_.notify_all();
}

}  // namespace murmitron::cli
