// Playback of the rendered sound through the wave-out device, looped or once, from a play
// buffer of its own: the device reads that buffer while the next render is made.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/devices.h"
#include "engine/sample_buffer.h"
#include "params/parameter_store.h"

namespace murmitron {

class Transport {
 public:
  // The rate comes from the store's FrequencyBar at every start. device and window may be null.
  Transport(const ParameterStore& store, WaveOutDevice* device, CoreWindow* window);

  // Loops the play buffer from its start, stopping whatever played before.
  void Play();
  // Plays it once; a device that refuses the block is reported in a message box.
  void PlayOnce();
  void Stop();
  bool Playing() const { return playing_; }
  // Where the device is in the play buffer; nullopt while nothing plays.
  std::optional<int32_t> PlayPosition() const {
    if (!playing_ || device_ == nullptr) return std::nullopt;
    return device_->PlayPosition();
  }

  // The wave-out device a start opens; -1 for the system's default.
  void ChooseDevice(int32_t number) { deviceNumber_ = number; }
  // Called around a start that finds the device lost and makes it anew: `lost` before, so that
  // the MIDI input of the same sound server is closed first, `recovered` after, so that it
  // comes back with the audio.
  void OnDeviceLost(std::function<void()> lost, std::function<void()> recovered) {
    lost_ = std::move(lost);
    recovered_ = std::move(recovered);
  }

  // Copies the sound into the play buffer. When its length changed, a running loop stops and
  // starts again with the new length; when it did not, the device, still playing, never sees a
  // half-copied buffer.
  void Publish(const SampleBuffer& sound);
  const int16_t* PlayBuffer() const { return play_.Buffer().Samples; }
  int32_t PlayLength() const { return play_.Buffer().Count; }

  // The playback rate the frequency bar sets, in samples per second.
  int32_t Rate() const;
  // An empty, zeroed play buffer, as at start-up.
  void Clear();

 private:
  void Start(bool once);

  const ParameterStore& store_;
  WaveOutDevice* device_;
  CoreWindow* window_;
  SampleStorage play_;
  bool playing_ = false;
  int32_t deviceNumber_ = kDefaultDevice;
  std::function<void()> lost_, recovered_;
};

}  // namespace murmitron
