// The spectrogram of each new sound made on a thread of its own, so whoever asks never waits: a
// newer sound stops the one under way, and only the newest one's result is handed back.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "analysis/spectrogram.h"

namespace murmitron::analysis {

class SpectrogramWorker {
 public:
  // Called on the worker's thread with the number Submit gave and the finished spectrogram.
  using Done = std::function<void(uint64_t, std::shared_ptr<const Spectrogram>)>;
  explicit SpectrogramWorker(Done done);
  // Stops the work under way and waits for the thread.
  ~SpectrogramWorker();
  SpectrogramWorker(const SpectrogramWorker&) = delete;
  SpectrogramWorker& operator=(const SpectrogramWorker&) = delete;

  // Takes the sound and returns at once; the result comes through Done unless a later Submit
  // supersedes it first. The numbers rise from 1.
  uint64_t Submit(std::vector<int16_t> sound);

 private:
  void Run();

  Done done_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::vector<int16_t>> pending_;
  uint64_t submitted_ = 0;
  bool quit_ = false;
  std::atomic<bool> stop_{false};  // the work under way is stale
  std::thread thread_;
};

}  // namespace murmitron::analysis
