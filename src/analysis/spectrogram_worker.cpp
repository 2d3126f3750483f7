/*
 * Runs ComputeSpectrogram on one thread fed through a single pending slot. Submit replaces
 * whatever waits and raises stop_, so the computation under way gives up. Run takes the newest
 * sound and clears stop_ under the lock. Only complete results reach done_, which is called
 * outside the lock.
 */
#include "analysis/spectrogram_worker.h"

#include <utility>

namespace murmitron::analysis {

SpectrogramWorker::SpectrogramWorker(Done done) : done_(std::move(done)) {
  thread_ = std::thread([this] { Run(); });
}

SpectrogramWorker::~SpectrogramWorker() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    // Also raising stop_ keeps the join from waiting out a long spectrogram.
    stop_.store(true);
  }
  wake_.notify_one();
  thread_.join();
}

uint64_t SpectrogramWorker::Submit(std::vector<int16_t> sound) {
  uint64_t number = 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_ = std::move(sound);
    number = ++submitted_;
    stop_.store(true);
  }
  wake_.notify_one();
  return number;
}

void SpectrogramWorker::Run() {
  for (;;) {
    std::vector<int16_t> sound;
    uint64_t number = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
      if (quit_) return;
      sound = std::move(*pending_);
      pending_.reset();
      // pending_ always holds the newest sound, so submitted_ is its number.
      number = submitted_;
      stop_.store(false);
    }
    auto result = std::make_shared<Spectrogram>(ComputeSpectrogram(sound, &stop_));
    // A result stopped by a newer Submit or by the destructor is dropped.
    if (result->Complete) done_(number, std::move(result));
  }
}

}  // namespace murmitron::analysis
