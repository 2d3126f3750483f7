// The wave-out device through RtAudio: a 16-bit output stream that plays a copy of a mono block of
// the caller's memory, the same sample on every channel of the device. Where the device cannot
// run at the chosen rate (a JACK server runs at its own), the stream runs at the device's rate and
// the block is resampled on the fly, so the sound is still heard at the chosen rate.
//
// The stream, once open, stays open and running: a stop plays silence, and a new block, length
// or rate is handed to the running stream. Opening a stream costs a device scan and, on JACK, a
// new client with new connections, far too slow for every render of a playing loop; so a stream
// is only opened ahead of the first start (on a thread of its own, while the program starts up),
// for another device, or when the old one was lost (its server went away).
#pragma once

#include <rtaudio/RtAudio.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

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

  // Drivers do not differ in synchronous playing here, so allowSynchronous changes nothing. The
  // stream already open for this device is kept.
  bool Open(int32_t device, int32_t rate, bool allowSynchronous) override;
  // Opens the stream for device on a thread of its own, so that the first start finds it
  // running instead of waiting for it; every other call waits for that opening to end first.
  // A stream that does not open is left for Open to try again.
  void OpenAhead(int32_t device, int32_t rate);
  bool Submit(const int16_t* data, int32_t bytes, uint32_t repeatCount) override;
  // Silence at once; the stream stays open for the next start.
  void Stop() override;
  // Closes the stream: the next Open opens a new one.
  void Close();
  bool Lost() const override;
  // The audio thread plays a copy of the block, so the rewrite needs no lock: when it is done,
  // the new samples are copied and handed over, and play on from the position reached.
  void UnlockBlock() override;
  // Where the last period the stream asked for ended in the block.
  std::optional<int32_t> PlayPosition() const override;

 private:
  bool StreamAlive() const;
  // Waits for an opening ahead to end; the stream's members are this thread's again after it.
  void FinishOpeningAhead() const;
  bool OpenStream(int32_t device, int32_t rate);
  // Close without waiting for an opening ahead: for that opening itself when it fails.
  void DropStream();
  static int OnAudio(void* output, void* input, unsigned int frames, double streamTime,
                     RtAudioStreamStatus status, void* self);

  RtAudio::Api api_;
  std::unique_ptr<RtAudio> audio_;
  BlockHandover handover_;
  // The caller's block, for the copies after a rewrite; user-interface thread only.
  const int16_t* source_ = nullptr;
  int32_t sourceFrames_ = 0;
  uint32_t repeats_ = 0;
  // The open stream's device, and the rate the next block plays at; user-interface thread only.
  int32_t openDevice_ = 0;
  int32_t rate_ = 0;
  // Audio thread only while the stream runs.
  BlockCursor cursor_;
  // The mono samples of a period, before they are copied to each channel; audio thread only.
  static constexpr unsigned int kMonoScratchFrames = 512;
  std::array<int16_t, kMonoScratchFrames> mono_{};
  unsigned int channels_ = 1;  // set before the stream opens
  // Written by the audio thread after each period, -1 when nothing plays; read by any thread.
  std::atomic<int32_t> played_{-1};
  // The opening ahead, while it runs; every other member waits for it (FinishOpeningAhead).
  mutable std::thread opening_;
};

}  // namespace murmitron
