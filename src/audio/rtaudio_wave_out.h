// The wave-out device through RtAudio: a 16-bit output stream that plays a copy of a mono block of
// the caller's memory, the same sample on every channel of the device. Where the device cannot
// run at the chosen rate (a JACK server runs at its own), the stream runs at the device's rate and
// the block is resampled on the fly, so the sound is still heard at the chosen rate.
#pragma once

#include <rtaudio/RtAudio.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "audio/block_cursor.h"
#include "audio/block_handover.h"
#include "core/devices.h"

namespace murmitron {

class RtAudioWaveOut : public WaveOutDevice {
 public:
  // RtAudio::UNSPECIFIED lets RtAudio pick the first system that has a device.
  explicit RtAudioWaveOut(RtAudio::Api api = RtAudio::UNSPECIFIED);
  ~RtAudioWaveOut() override;
  RtAudioWaveOut(const RtAudioWaveOut&) = delete;
  RtAudioWaveOut& operator=(const RtAudioWaveOut&) = delete;

  // Drivers do not differ in synchronous playing here, so allowSynchronous changes nothing.
  bool Open(int32_t device, int32_t rate, bool allowSynchronous) override;
  bool Submit(const int16_t* data, int32_t bytes, uint32_t repeatCount) override;
  void Stop() override;
  // The audio thread plays a copy of the block, so the rewrite needs no lock: when it is done,
  // the new samples are copied and handed over, and play on from the position reached.
  void UnlockBlock() override;
  // Where the last period the stream asked for ended in the block.
  std::optional<int32_t> PlayPosition() const override;

 private:
  static int OnAudio(void* output, void* input, unsigned int frames, double streamTime,
                     RtAudioStreamStatus status, void* self);

  RtAudio::Api api_;
  std::unique_ptr<RtAudio> audio_;
  BlockHandover handover_;
  // The caller's block, for the copies after a rewrite; user-interface thread only.
  const int16_t* source_ = nullptr;
  int32_t sourceFrames_ = 0;
  uint32_t repeats_ = 0;
  // Audio thread only while the stream runs.
  BlockCursor cursor_;
  // The mono samples of a period, before they are copied to each channel; audio thread only.
  static constexpr unsigned int kMonoScratchFrames = 512;
  std::array<int16_t, kMonoScratchFrames> mono_{};
  unsigned int channels_ = 1;  // set before the stream opens
  // Written by the audio thread after each period, -1 when nothing plays; read by any thread.
  std::atomic<int32_t> played_{-1};
};

}  // namespace murmitron
