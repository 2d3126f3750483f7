/*
 * Runs part 1 of each posted job on a helper thread while the caller runs part 0. The posted and
 * finished counters, under one mutex, tell the helper when there is work and tell Run when the job
 * is done.
 */
#include "engine/worker_pair.h"

namespace murmitron {

WorkerPair::WorkerPair() : helper_([this] { HelperLoop(); }) {}

WorkerPair::~WorkerPair() { Stop(); }

void WorkerPair::Stop() {
  // After the first call the helper is joined, so a second Stop or the destructor returns here.
  if (!helper_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  helper_.join();
}

void WorkerPair::Run(Job job, void* context) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = job;
    context_ = context;
    ++posted_;
  }
  wake_.notify_one();
  job(context, 0);
  std::unique_lock<std::mutex> lock(mutex_);
  // Returns only once the helper has finished every posted job, so the caller may release the
  // context afterwards.
  done_.wait(lock, [this] { return finished_ == posted_; });
}

void WorkerPair::HelperLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || finished_ != posted_; });
    if (stopping_) return;
    const Job job = job_;
    void* const context = context_;
    // The lock is released while the job runs, so that Run can take it to wait.
    lock.unlock();
    job(context, 1);
    lock.lock();
    ++finished_;
    done_.notify_one();
  }
}

}  // namespace murmitron
