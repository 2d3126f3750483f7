// Playback of the rendered sound through the chosen wave-out device, looped or once.
#include <string>

#include "core/murmitron_core.h"

namespace murmitron {

namespace {

// The frequency bar counts in steps of 5 samples per second.
constexpr int32_t kRatePerBarStep = 5;
constexpr int32_t kBytesPerSample = 2;
// The last two samples of the sound are never handed to the device.
constexpr int32_t kUnplayedTailBytes = 2 * kBytesPerSample;
// Anything shorter would leave an empty or negative block.
constexpr int32_t kMinPlayLength = 4;
constexpr int32_t kDefaultWaveOutDevice = -1;
constexpr uint32_t kPlayOnceRepeat = 1;

int32_t PlaybackRate(const ParameterStore& store) {
  return kRatePerBarStep * store.Get(ParamId::FrequencyBar);
}

}  // namespace

int32_t MurmitronCore::SelectedWaveOutDevice() const {
  if (SelectedWaveOutRow < 0 || SelectedWaveOutRow >= static_cast<int32_t>(WaveOutRows.size())) {
    return kDefaultWaveOutDevice;
  }
  return WaveOutRows[SelectedWaveOutRow].Number;
}

void MurmitronCore::StartPlayback(bool once) {
  StopClick();
  WaveOutDevice* device = devices_.WaveOut;
  if (PlayLength < kMinPlayLength || device == nullptr) return;
  if (!device->Open(SelectedWaveOutDevice(), PlaybackRate(Store), /*allowSynchronous=*/!once)) {
    return;
  }
  const bool submitted =
      device->Submit(PlayBuffer(), kBytesPerSample * PlayLength - kUnplayedTailBytes,
                     once ? kPlayOnceRepeat : kEndlessRepeat);
  // The device is open whatever the submit said, so Stop must still close it. The flag is set
  // before the message box, whose event loop may run handlers that look at it.
  playing_ = true;
  if (once && !submitted && devices_.Window != nullptr) {
    devices_.Window->ShowMessage("MMSystem error!", "Error");
  }
}

void MurmitronCore::PlayClick() { StartPlayback(/*once=*/false); }

void MurmitronCore::PlayOnce1Click() { StartPlayback(/*once=*/true); }

void MurmitronCore::StopClick() {
  if (!playing_) return;
  devices_.WaveOut->Stop();
  playing_ = false;
}

void MurmitronCore::Exit1Click() { StopClick(); }

void MurmitronCore::FrequencyBarChange() {
  SetLabel(LabelId::FrequencyLabel, "Frequency: " + std::to_string(PlaybackRate(Store)) + "Hz   ");
  if (playing_) PlayClick();
}

}  // namespace murmitron
