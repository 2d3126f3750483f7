// The spectrogram worker: results come back off the caller's thread, and a newer sound wins.
#include "analysis/spectrogram_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "synthetic_sounds.h"

namespace murmitron::analysis {
namespace {

struct Results {
  std::mutex Mutex;
  std::condition_variable Arrived;
  std::vector<std::pair<uint64_t, std::shared_ptr<const Spectrogram>>> List;

  // Waits until the result numbered `number` is in.
  bool WaitFor(uint64_t number) {
    std::unique_lock<std::mutex> lock(Mutex);
    return Arrived.wait_for(lock, std::chrono::seconds(30),
                            [&] { return !List.empty() && List.back().first == number; });
  }
};

TEST(SpectrogramWorker, TheNewestSoundsResultComesLast) {
  Results results;
  const std::thread::id caller = std::this_thread::get_id();
  SpectrogramWorker worker([&](uint64_t number, std::shared_ptr<const Spectrogram> image) {
    EXPECT_NE(std::this_thread::get_id(), caller);
    const std::lock_guard<std::mutex> lock(results.Mutex);
    results.List.emplace_back(number, std::move(image));
    results.Arrived.notify_all();
  });
  // Three sounds in a row: the first two may be stopped, the third always arrives, last.
  const std::vector<int16_t> longSweep = Sweep(100.0, 400.0, 5.0);
  EXPECT_EQ(worker.Submit(longSweep), 1u);
  EXPECT_EQ(worker.Submit(longSweep), 2u);
  const std::vector<int16_t> shortTone = Sine(440.0, 0.5);
  EXPECT_EQ(worker.Submit(shortTone), 3u);
  ASSERT_TRUE(results.WaitFor(3));
  const std::lock_guard<std::mutex> lock(results.Mutex);
  for (size_t i = 1; i < results.List.size(); ++i) {
    EXPECT_LT(results.List[i - 1].first, results.List[i].first);
  }
  const Spectrogram& image = *results.List.back().second;
  EXPECT_TRUE(image.Complete);
  EXPECT_EQ(image.Window, SpectrogramWindowFor(static_cast<int32_t>(shortTone.size())));
  EXPECT_EQ(image.Frames, (static_cast<int32_t>(shortTone.size()) - 1) / image.Hop + 1);
}

TEST(SpectrogramWorker, EndsWhileWorking) {
  SpectrogramWorker worker([](uint64_t, std::shared_ptr<const Spectrogram>) {});
  worker.Submit(Sweep(100.0, 400.0, 5.0));
}

}  // namespace
}  // namespace murmitron::analysis
