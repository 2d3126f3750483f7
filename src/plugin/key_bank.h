// The rendered keys, handed from the worker to the audio thread without a lock: one atomic
// pointer per key. The audio thread takes a sound for a voice and gives it back; the worker
// publishes new sounds and frees the ones replaced only once no voice plays them and no process
// call that might still pick them up is running.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "plugin/key_renderer.h"

namespace murmitron::plugin {

struct KeySound {
  KeySoundData Data;
  int32_t Key = 0;
  uint32_t Version = 0;  // the settings version it was rendered for
  // The first pass converted to the host's rate (empty at the sound's own rate), so that a
  // voice of the key itself copies it instead of reading every frame through the kernel.
  std::vector<float> FirstPass;
  double FirstPassRate = 0.0;
  std::atomic<int32_t> Users{0};
  size_t Bytes() const {
    return Data.Samples.size() * sizeof(int16_t) + FirstPass.size() * sizeof(float);
  }
};

// A copy of `sound` with its first pass converted to `hostRate` (nothing converted at the
// sound's own rate), for the worker to publish in its place.
std::unique_ptr<KeySound> ConvertedForRate(const KeySound& sound, double hostRate);

// What the plugin lets its cached keys hold, converted first passes included; the oldest go
// beyond it.
inline constexpr size_t kKeyCacheCapBytes = size_t{256} << 20;

class KeyBank {
 public:
  explicit KeyBank(size_t capBytes);
  ~KeyBank();
  KeyBank(const KeyBank&) = delete;
  KeyBank& operator=(const KeyBank&) = delete;

  // ---- Audio thread ----
  // Brackets every process call, so the worker knows when a replaced sound is out of reach.
  void EnterProcess() { epoch_.fetch_add(1); }
  void LeaveProcess() { epoch_.fetch_add(1); }
  // The sound for a note of `key`: its own when rendered for the current settings, else the
  // nearest key that is, else its own older one, else the nearest of any. Null when nothing is
  // rendered yet. The sound is the caller's until Release.
  KeySound* Acquire(int32_t key);
  static void Release(KeySound* sound) { sound->Users.fetch_sub(1); }

  // ---- Either thread ----
  uint32_t Version() const { return version_.load(); }
  // The host's rate, which the worker converts new sounds to.
  void SetHostRate(double rate) { hostRate_.store(rate); }
  double HostRate() const { return hostRate_.load(); }
  bool IsCurrent(int32_t key) const;

  // ---- Worker ----
  // New settings are being made: no key counts as current until they are, so that a note
  // played meanwhile asks for its key (and has it rendered before the background's).
  void MarkChanging(bool changing) { changing_.store(changing); }
  // New settings: every key rendered so far is now old (still played until replaced).
  uint32_t BeginVersion() { return version_.fetch_add(1) + 1; }
  void Publish(std::unique_ptr<KeySound> sound);
  // Frees what is safe to free, and retires the oldest keys while over the cap.
  void Collect();
  size_t HeldBytes() const { return heldBytes_; }
  // The key's published sound, valid until the worker publishes or collects again.
  const KeySound* Published(int32_t key) const { return slots_[key].load(); }

 private:
  struct Retired {
    KeySound* Sound;
    uint64_t Epoch;
  };
  void Retire(KeySound* sound);

  std::array<std::atomic<KeySound*>, kKeyCount> slots_{};
  std::atomic<uint32_t> version_{1};
  std::atomic<bool> changing_{false};
  std::atomic<uint64_t> epoch_{0};
  std::atomic<double> hostRate_{44100.0};
  // Worker only.
  size_t capBytes_;
  size_t heldBytes_ = 0;
  uint64_t publishCount_ = 0;
  std::array<uint64_t, kKeyCount> publishedAt_{};
  std::vector<Retired> retired_;
};

}  // namespace murmitron::plugin
