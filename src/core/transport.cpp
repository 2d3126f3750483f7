#include "core/transport.h"

#include <algorithm>

namespace murmitron {
namespace {

// The frequency bar counts in steps of 5 samples per second.
constexpr int32_t kRatePerBarStep = 5;
constexpr uint32_t kPlayOnceRepeat = 1;

}  // namespace

Transport::Transport(const ParameterStore& store, WaveOutDevice* device, CoreWindow* window)
    : store_(store), device_(device), window_(window) {}

int32_t Transport::Rate() const { return kRatePerBarStep * store_.Get(ParamId::FrequencyBar); }

void Transport::Start(bool once) {
  Stop();
  const std::optional<PlayLoop> loop = PlayLoopOf(PlayLength());
  if (!loop || device_ == nullptr) return;
  const bool lost = device_->Lost();
  if (lost && lost_) lost_();
  const bool opened = device_->Open(deviceNumber_, Rate(), /*allowSynchronous=*/!once);
  if (lost && recovered_) recovered_();
  if (!opened) return;
  const bool submitted =
      device_->Submit(PlayBuffer() + loop->First, kBytesPerSample * (loop->Last - loop->First + 1),
                      once ? kPlayOnceRepeat : kEndlessRepeat);
  // The device is open whatever the submit said, so Stop must still close it. The flag is set
  // before the message box, whose event loop may run handlers that look at it.
  playing_ = true;
  if (once && !submitted && window_ != nullptr) window_->ShowMessage("MMSystem error!", "Error");
}

void Transport::Play() { Start(/*once=*/false); }

void Transport::PlayOnce() { Start(/*once=*/true); }

void Transport::Stop() {
  if (!playing_) return;
  device_->Stop();
  playing_ = false;
}

void Transport::Publish(const SampleBuffer& sound) {
  SampleBuffer& play = play_.Buffer();
  const bool lengthChanged = sound.Count != play.Count;
  bool restart = false;
  if (lengthChanged) {
    restart = playing_;
    Stop();
  }
  WaveOutDevice* reading = lengthChanged || !playing_ ? nullptr : device_;
  if (reading != nullptr) reading->LockBlock();
  play.Count = sound.Count;
  play_.Prepare(sound.Count);
  std::copy_n(sound.Samples, sound.Count, play.Samples);
  if (reading != nullptr) reading->UnlockBlock();
  if (restart) Play();
}

void Transport::Clear() { play_.Clear(); }

}  // namespace murmitron
