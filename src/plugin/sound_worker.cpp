#include "plugin/sound_worker.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "plugin/host_parameters.h"

namespace murmitron::plugin {
namespace {

// How often WaitUntilIdle looks again (the atomics it reads wake nobody).
constexpr auto kPollInterval = std::chrono::milliseconds(2);
// How often the worker looks at a followed preset file, between key renders as well as when idle,
// so that a change saved by the window reaches the next note within a tenth of a second; and how
// long an idle worker sleeps before it frees the sounds voices gave back.
constexpr auto kFileCheckInterval = std::chrono::milliseconds(20);
constexpr int64_t kNanosPerSecond = 1'000'000'000;
constexpr int32_t kMiddleKey = 60;
constexpr int32_t kMiddleSpan = 12;
constexpr int32_t kBackgroundSpacing = 3;

// The keys most likely played first: the middle octaves, then every third key outwards.
std::vector<int32_t> BackgroundOrder() {
  std::vector<int32_t> order{kMiddleKey};
  for (int32_t d = 1; d <= kMiddleSpan; ++d) {
    order.push_back(kMiddleKey - d);
    order.push_back(kMiddleKey + d);
  }
  for (int32_t d = kMiddleSpan + kBackgroundSpacing; d < kKeyCount; d += kBackgroundSpacing) {
    if (kMiddleKey - d >= 0) order.push_back(kMiddleKey - d);
    if (kMiddleKey + d < kKeyCount) order.push_back(kMiddleKey + d);
  }
  return order;
}

bool NeedsConversion(const KeySound* sound, double hostRate) {
  return sound != nullptr && sound->Data.Rate != hostRate && sound->FirstPassRate != hostRate;
}

std::optional<std::filesystem::file_time_type> StampOf(const std::string& path) {
  std::error_code error;
  const auto stamp = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return stamp;
}

}  // namespace

SoundWorker::SoundWorker(KeyBank& bank)
    : bank_(bank),
      settings_(SoundSettings().size()),
      applied_(SoundSettings().size()),
      backgroundOrder_(BackgroundOrder()) {
  for (std::atomic<bool>& wanted : wanted_) wanted.store(false);
  for (size_t i = 0; i < applied_.size(); ++i) {
    applied_[i] = Info(SoundSettings()[i]).Start;
    settings_[i].store(applied_[i]);
  }
  sem_init(&doorbell_, 0, 0);
  thread_ = std::thread([this] { Run(); });
}

SoundWorker::~SoundWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  Wake();
  thread_.join();
  sem_destroy(&doorbell_);
}

void SoundWorker::SetSetting(int32_t index, int32_t value) {
  if (settings_[index].exchange(value) == value) return;
  settingsChanged_.store(true);
  if (waiting_.load() == 0) waiting_.store(1);
  Wake();
}

void SoundWorker::Restore(SoundArchive archive) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pendingRestore_ = std::move(archive);
    busy_ = true;
    waiting_.store(std::max(waiting_.load(), 1));
  }
  Wake();
}

void SoundWorker::FollowPresetFile(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    presetFile_ = path;
    presetFileChanged_ = !path.empty();
    presetStamp_.reset();
    busy_ = busy_ || presetFileChanged_;
    if (presetFileChanged_) waiting_.store(std::max(waiting_.load(), 1));
  }
  Wake();
}

std::string SoundWorker::PresetFile() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return presetFile_;
}

std::string SoundWorker::LastProblem() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return problem_;
}

SoundArchive SoundWorker::Capture() {
  std::unique_lock<std::mutex> lock(mutex_);
  const uint64_t before = captures_;
  captureWanted_ = true;
  Wake();
  idle_.wait(lock, [&] { return captures_ != before || stopping_; });
  return captured_;
}

void SoundWorker::WaitUntilIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (busy_ || keysWanted_.load() || settingsChanged_.load()) {
    idle_.wait_for(lock, kPollInterval);
  }
}

void SoundWorker::Run() {
  renderer_ = std::make_unique<KeyRenderer>();
  auto lastFileCheck = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    busy_ = true;
    if (!presetFile_.empty() &&
        std::chrono::steady_clock::now() - lastFileCheck >= kFileCheckInterval) {
      lastFileCheck = std::chrono::steady_clock::now();
      if (StampOf(presetFile_) != presetStamp_) presetFileChanged_ = true;
    }
    if (presetFileChanged_ || pendingRestore_ || settingsChanged_.load()) bank_.MarkChanging(true);
    if (ApplyChanges(lock)) {
      bank_.BeginVersion();
      backgroundNext_ = 0;
    }
    bank_.MarkChanging(false);
    if (captureWanted_) {
      captureWanted_ = false;
      lock.unlock();
      SoundArchive archive = renderer_->Capture();
      lock.lock();
      captured_ = std::move(archive);
      ++captures_;
      idle_.notify_all();
    }
    const int32_t key = NextKey();
    if (key >= 0) {
      lock.unlock();
      RenderKey(key);
      lock.lock();
      continue;
    }
    lock.unlock();
    const bool converted = ConvertOne();
    lock.lock();
    if (converted) continue;
    bank_.Collect();
    busy_ = false;
    idle_.notify_all();
    lock.unlock();
    Sleep(kFileCheckInterval);
    lock.lock();
  }
  lock.unlock();
  renderer_.reset();
}

void SoundWorker::Sleep(std::chrono::milliseconds longest) {
  timespec until{};
  clock_gettime(CLOCK_MONOTONIC, &until);
  const int64_t nanos = until.tv_nsec + std::chrono::nanoseconds(longest).count();
  until.tv_sec += static_cast<time_t>(nanos / kNanosPerSecond);
  until.tv_nsec = static_cast<long>(nanos % kNanosPerSecond);
  while (sem_clockwait(&doorbell_, CLOCK_MONOTONIC, &until) != 0 && errno == EINTR) {
  }
  // Cleared before the worker looks at what it was woken for, so that a later request posts
  // again.
  rung_.store(false);
}

bool SoundWorker::ApplyChanges(std::unique_lock<std::mutex>& lock) {
  bool replaced = false;
  if (presetFileChanged_) {
    presetFileChanged_ = false;
    const std::string path = presetFile_;
    const auto stamp = StampOf(path);
    lock.unlock();
    const std::string problem = renderer_->OpenPresetFile(path);
    lock.lock();
    presetStamp_ = stamp;
    problem_ = problem;
    replaced = replaced || problem.empty();
  }
  if (pendingRestore_) {
    SoundArchive archive = std::move(*pendingRestore_);
    pendingRestore_.reset();
    lock.unlock();
    const std::string problem = renderer_->Restore(archive);
    lock.lock();
    problem_ = problem;
    replaced = true;
  }
  bool changed = replaced;
  if (settingsChanged_.exchange(false)) {
    std::vector<std::pair<ParamId, int32_t>> changes;
    for (size_t i = 0; i < applied_.size(); ++i) {
      const int32_t value = settings_[i].load();
      if (value == applied_[i]) continue;
      const ParamId id = SoundSettings()[i];
      // A radio button is switched off only by switching another one on.
      if (Info(id).Kind == ParamKind::kRadioButton && value == 0) continue;
      changes.emplace_back(id, value);
    }
    if (!changes.empty()) {
      lock.unlock();
      renderer_->ChangeControls(changes);
      lock.lock();
      changed = true;
    }
  }
  if (changed) {
    // Handlers move other controls too (a radio group, the selected oscillator's editors):
    // the host's values follow the core's.
    for (size_t i = 0; i < applied_.size(); ++i) {
      applied_[i] = renderer_->ControlValue(SoundSettings()[i]);
      if (replaced) settings_[i].store(applied_[i]);
    }
  }
  return changed;
}

int32_t SoundWorker::NextKey() {
  int32_t next = -1;
  int32_t waiting = 0;
  for (int32_t key = 0; key < kKeyCount; ++key) {
    if (!wanted_[key].load()) continue;
    if (bank_.IsCurrent(key)) {
      wanted_[key].store(false);
    } else {
      ++waiting;
      if (next < 0) next = key;
    }
  }
  if (next >= 0) wanted_[next].store(false);
  const bool wantedFirst = next >= 0;
  while (next < 0 && backgroundNext_ < backgroundOrder_.size()) {
    const int32_t key = backgroundOrder_[backgroundNext_++];
    if (!bank_.IsCurrent(key)) next = key;
  }
  // The key about to render waits too.
  if (next >= 0 && !wantedFirst) ++waiting;
  for (size_t i = backgroundNext_; i < backgroundOrder_.size(); ++i) {
    if (!bank_.IsCurrent(backgroundOrder_[i])) ++waiting;
  }
  // Changes not yet applied will render keys too.
  if (settingsChanged_.load() || pendingRestore_ || presetFileChanged_) ++waiting;
  // A key not yet converted to the host's rate is not ready to play straight either.
  for (int32_t key = 0; key < kKeyCount; ++key) {
    if (NeedsConversion(bank_.Published(key), bank_.HostRate())) ++waiting;
  }
  waiting_.store(waiting);
  // Cleared only now, so that a request is counted in one of the two until it is done.
  keysWanted_.store(false);
  return next;
}

void SoundWorker::RenderKey(int32_t key) {
  auto sound = std::make_unique<KeySound>();
  renderer_->RenderKey(key, sound->Data);
  sound->Key = key;
  sound->Version = bank_.Version();
  const bool convert = sound->Data.Rate != bank_.HostRate();
  bank_.Publish(std::move(sound));
  // Published first as rendered, so that a note waiting for it plays it through the kernel at
  // once; converted next unless another note waits for its key.
  if (convert && !keysWanted_.load()) {
    bank_.Publish(ConvertedForRate(*bank_.Published(key), bank_.HostRate()));
  }
}

bool SoundWorker::ConvertOne() {
  const double rate = bank_.HostRate();
  for (int32_t key = 0; key < kKeyCount; ++key) {
    const KeySound* sound = bank_.Published(key);
    if (!NeedsConversion(sound, rate)) continue;
    bank_.Publish(ConvertedForRate(*sound, rate));
    return true;
  }
  return false;
}

}  // namespace murmitron::plugin
