// Two threads for one job: the caller's and a helper started once, so a render can spread its
// costliest loops over two cores without starting a thread or allocating while it runs.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace murmitron {

class WorkerPair {
 public:
  // Part 0 runs on the calling thread, part 1 on the helper.
  using Job = void (*)(void* context, int32_t part);
  static constexpr int32_t kParts = 2;

  WorkerPair();
  // Stops the helper.
  ~WorkerPair();
  WorkerPair(const WorkerPair&) = delete;
  WorkerPair& operator=(const WorkerPair&) = delete;

  // Runs job(context, 0) here and job(context, 1) on the helper, and returns when both are done.
  // Not reentrant: one caller at a time, and a job must not call Run itself.
  void Run(Job job, void* context);

  // The same for any callable taking the part number.
  template <typename Body>
  void Run(Body& body) {
    Run([](void* context, int32_t part) { (*static_cast<Body*>(context))(part); }, &body);
  }

  // Ends the helper thread; no job may run afterwards. Memory given back to the system while
  // the helper lives costs an interruption of its processor for every block, so owners stop it
  // before they free their tables.
  void Stop();

 private:
  void HelperLoop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  Job job_ = nullptr;
  void* context_ = nullptr;
  uint64_t posted_ = 0;    // jobs handed to the helper
  uint64_t finished_ = 0;  // jobs the helper has finished
  bool stopping_ = false;
  std::thread helper_;
};

// Where part `part` of count items begins when the items are split in two.
inline int32_t PartBegin(int32_t count, int32_t part) { return part == 0 ? 0 : count / 2; }
inline int32_t PartEnd(int32_t count, int32_t part) { return part == 0 ? count / 2 : count; }

}  // namespace murmitron
