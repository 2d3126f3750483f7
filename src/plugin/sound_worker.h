// The plugin's one worker thread: it owns the headless core and renders keys, so the audio
// thread never renders, reads a file or waits for either. The audio thread asks for keys and
// changes sound settings through atomics and wakes the worker with a semaphore post (a futex
// wake, no lock). Restores and preset files come from the host's other threads under a lock the
// audio thread never takes.
#pragma once

#include <semaphore.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "plugin/key_bank.h"
#include "plugin/key_renderer.h"

namespace murmitron::plugin {

class SoundWorker {
 public:
  explicit SoundWorker(KeyBank& bank);
  ~SoundWorker();
  SoundWorker(const SoundWorker&) = delete;
  SoundWorker& operator=(const SoundWorker&) = delete;

  // ---- Audio thread (atomics only) ----
  // A note wants this key's own sound for the current settings.
  void WantKey(int32_t key) {
    wanted_[key].store(true);
    keysWanted_.store(true);
    Wake();
  }
  // A sound setting's host value (the index into SoundSettings()).
  void SetSetting(int32_t index, int32_t value);
  int32_t Setting(int32_t index) const { return settings_[index].load(); }
  // Key renders still waiting, counting requests the worker has not looked at yet.
  int32_t Waiting() const {
    return waiting_.load() + (keysWanted_.load() ? 1 : 0) + (settingsChanged_.load() ? 1 : 0);
  }

  // ---- Host's other threads ----
  void Restore(SoundArchive archive);
  // Loads the preset file now and again whenever it changes on disk; empty stops following.
  void FollowPresetFile(const std::string& path);
  std::string PresetFile() const;
  // The sound as it stands, for the host to save; waits for changes already given.
  SoundArchive Capture();
  // The problem with the last preset file, or empty.
  std::string LastProblem() const;
  // Blocks until nothing waits to be rendered or applied (for tests and benchmarks).
  void WaitUntilIdle();

 private:
  void Run();
  // Wakes the worker at once; safe on the audio thread.
  void Wake() {
    if (!rung_.exchange(true)) sem_post(&doorbell_);
  }
  // Sleeps until woken, or at most `longest`; called without the lock.
  void Sleep(std::chrono::milliseconds longest);
  // Applies the pending restore, preset file and setting changes; true when the sound changed.
  // Called and returning with the lock held; the core's work runs without it.
  bool ApplyChanges(std::unique_lock<std::mutex>& lock);
  // The next key to render, or -1; called with the lock held.
  int32_t NextKey();
  void RenderKey(int32_t key);
  // Converts one published key whose first pass is not at the host's rate; false when none is.
  bool ConvertOne();

  KeyBank& bank_;
  std::unique_ptr<KeyRenderer> renderer_;  // worker thread only, once started
  std::array<std::atomic<bool>, kKeyCount> wanted_{};
  std::atomic<bool> keysWanted_{false};
  std::vector<std::atomic<int32_t>> settings_;
  std::vector<int32_t> applied_;
  std::atomic<bool> settingsChanged_{false};
  std::atomic<int32_t> waiting_{0};
  std::vector<int32_t> backgroundOrder_;
  size_t backgroundNext_ = 0;

  sem_t doorbell_;
  std::atomic<bool> rung_{false};  // a post is pending that the worker has not taken yet

  mutable std::mutex mutex_;
  std::condition_variable idle_;
  bool stopping_ = false;
  bool busy_ = true;
  std::optional<SoundArchive> pendingRestore_;
  bool captureWanted_ = false;
  uint64_t captures_ = 0;
  SoundArchive captured_;
  std::string presetFile_;
  bool presetFileChanged_ = false;
  std::optional<std::filesystem::file_time_type> presetStamp_;
  std::string problem_;
  std::thread thread_;
};

}  // namespace murmitron::plugin
