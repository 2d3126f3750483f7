/*
 * Implements the lock-free handoff. The worker publishes by swapping a key's pointer and retiring
 * the sound it replaces, and the audio thread acquires by loading pointers and counting itself as
 * a user. A retired sound is freed in Collect only once its user count is zero and the epoch shows
 * that any process call that might have loaded it has ended. Collect also drops the
 * longest-published keys while the held bytes exceed the cap.
 */
#include "plugin/key_bank.h"

#include <cstdlib>

#include "plugin/band_limited.h"

namespace murmitron::plugin {

std::unique_ptr<KeySound> ConvertedForRate(const KeySound& sound, double hostRate) {
  auto converted = std::make_unique<KeySound>();
  converted->Data = sound.Data;
  converted->Key = sound.Key;
  converted->Version = sound.Version;
  converted->FirstPassRate = hostRate;
  // The step is source samples per output sample: 48000 Hz heard at 44100 Hz reads about 1.088
  // source samples per output sample.
  if (sound.Data.Rate != hostRate) {
    converted->FirstPass =
        BandLimitedReader::Shared().FirstPass(sound.Data.Samples, sound.Data.Rate / hostRate);
  }
  return converted;
}

KeyBank::KeyBank(size_t capBytes) : capBytes_(capBytes) {
  for (std::atomic<KeySound*>& slot : slots_) slot.store(nullptr);
}

KeyBank::~KeyBank() {
  for (std::atomic<KeySound*>& slot : slots_) delete slot.load();
  for (const Retired& retired : retired_) delete retired.Sound;
}

KeySound* KeyBank::Acquire(int32_t key) {
  const uint32_t version = version_.load();
  KeySound* own = slots_[key].load();
  KeySound* chosen = nullptr;
  if (own != nullptr && own->Version == version) {
    chosen = own;
  } else {
    KeySound* anyNearest = nullptr;
    // Searches outward from the key, checking the lower neighbour before the higher one at each
    // distance (key 60 checks 59, 61, 58, 62 and so on). It stops at the first sound of the
    // current version and remembers the first sound of any version it passes.
    for (int32_t distance = 1; distance < kKeyCount && chosen == nullptr; ++distance) {
      for (int32_t other : {key - distance, key + distance}) {
        if (other < 0 || other >= kKeyCount) continue;
        KeySound* sound = slots_[other].load();
        if (sound == nullptr) continue;
        if (sound->Version == version) {
          chosen = sound;
          break;
        }
        if (anyNearest == nullptr) anyNearest = sound;
      }
    }
    if (chosen == nullptr) chosen = own != nullptr ? own : anyNearest;
  }
  // The count is raised inside the process call's epoch bracket, which covers the gap between the
  // load and this increment.
  if (chosen != nullptr) chosen->Users.fetch_add(1);
  return chosen;
}

bool KeyBank::IsCurrent(int32_t key) const {
  if (changing_.load()) return false;
  const KeySound* sound = slots_[key].load();
  return sound != nullptr && sound->Version == version_.load();
}

void KeyBank::Retire(KeySound* sound) {
  if (sound == nullptr) return;
  // Held bytes count only published sounds, so a retired sound stops counting toward the cap at
  // once.
  heldBytes_ -= sound->Bytes();
  retired_.push_back({sound, epoch_.load()});
}

void KeyBank::Publish(std::unique_ptr<KeySound> sound) {
  const int32_t key = sound->Key;
  heldBytes_ += sound->Bytes();
  // A rising publish number per key lets Collect find the oldest published key.
  publishedAt_[key] = ++publishCount_;
  Retire(slots_[key].exchange(sound.release()));
  Collect();
}

void KeyBank::Collect() {
  while (heldBytes_ > capBytes_) {
    int32_t oldest = -1;
    for (int32_t key = 0; key < kKeyCount; ++key) {
      if (slots_[key].load() == nullptr) continue;
      if (oldest < 0 || publishedAt_[key] < publishedAt_[oldest]) oldest = key;
    }
    // All slots are empty, so nothing more can be dropped.
    if (oldest < 0) break;
    Retire(slots_[oldest].exchange(nullptr));
  }
  const uint64_t now = epoch_.load();
  for (size_t i = 0; i < retired_.size();) {
    const Retired& retired = retired_[i];
    // An odd epoch was a process call under way, which may have taken the sound after all.
    const bool outOfReach = retired.Epoch % 2 == 0 || now > retired.Epoch;
    // A sound still in a voice's hands stays retired until that voice releases it.
    if (outOfReach && retired.Sound->Users.load() == 0) {
      delete retired.Sound;
      // Removal moves the last entry into this place without advancing i, so the moved entry is
      // checked next.
      retired_[i] = retired_.back();
      retired_.pop_back();
    } else {
      ++i;
    }
  }
}

}  // namespace murmitron::plugin
