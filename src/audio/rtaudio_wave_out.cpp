#include "audio/rtaudio_wave_out.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "audio/system_apis.h"
#include "engine/sample_buffer.h"

namespace murmitron {

namespace {

constexpr unsigned int kMonoChannels = 1;
// A few milliseconds at usual rates; systems with a period of their own (JACK) use that.
constexpr unsigned int kBufferFrames = 512;
constexpr int kKeepStreaming = 0;
// How long a lost stream's own closing may take, and how often it is looked at meanwhile.
constexpr std::chrono::seconds kLostStreamClosing{2};
constexpr std::chrono::milliseconds kLostStreamPoll{10};

bool SupportsRate(const RtAudio::DeviceInfo& info, int32_t rate) {
  return std::find(info.sampleRates.begin(), info.sampleRates.end(),
                   static_cast<unsigned int>(rate)) != info.sampleRates.end();
}

// The rate the device runs at by itself: its preferred one, else its highest.
int32_t NativeRate(const RtAudio::DeviceInfo& info) {
  if (info.preferredSampleRate > 0) return static_cast<int32_t>(info.preferredSampleRate);
  if (info.sampleRates.empty()) return 0;
  return static_cast<int32_t>(*std::max_element(info.sampleRates.begin(), info.sampleRates.end()));
}

}  // namespace

RtAudioWaveOut::RtAudioWaveOut(RtAudio::Api api) : api_(api) {}

RtAudioWaveOut::~RtAudioWaveOut() { Close(); }

void RtAudioWaveOut::OpenAhead(int32_t device, int32_t rate) {
  FinishOpeningAhead();
  if (device < kDefaultDevice || rate <= 0 || StreamAlive()) return;
  opening_ = std::thread([this, device, rate] {
    if (!OpenStream(device, rate)) DropStream();
  });
}

void RtAudioWaveOut::FinishOpeningAhead() const {
  if (opening_.joinable()) opening_.join();
}

bool RtAudioWaveOut::Lost() const {
  FinishOpeningAhead();
  return audio_ != nullptr && !StreamAlive();
}

bool RtAudioWaveOut::StreamAlive() const {
  // A server that went away closes the stream from a thread of RtAudio's own.
  try {
    return audio_ != nullptr && audio_->isStreamOpen() && audio_->isStreamRunning();
  } catch (...) {
    return false;
  }
}

bool RtAudioWaveOut::Open(int32_t device, int32_t rate, bool /*allowSynchronous*/) {
  FinishOpeningAhead();
  Stop();
  if (device < kDefaultDevice || rate <= 0) return false;
  if (!StreamAlive() || device != openDevice_) {
    Close();
    if (!OpenStream(device, rate)) {
      Close();
      return false;
    }
  }
  rate_ = rate;
  return true;
}

bool RtAudioWaveOut::OpenStream(int32_t device, int32_t rate) {
  try {
    auto audio = std::make_unique<RtAudio>(api_);
    audio->showWarnings(false);
    const unsigned int count = audio->getDeviceCount();
    if (count == 0) return false;
    const unsigned int index = device == kDefaultDevice ? audio->getDefaultOutputDevice()
                                                        : static_cast<unsigned int>(device);
    if (index >= count) return false;
    const RtAudio::DeviceInfo info = audio->getDeviceInfo(index);
    if (!info.probed || info.outputChannels < kMonoChannels) return false;
    const int32_t deviceRate = SupportsRate(info, rate) ? rate : NativeRate(info);
    if (deviceRate <= 0) return false;

    // The mono sound goes to every channel of the device, so that both ears hear it.
    RtAudio::StreamParameters output;
    output.deviceId = index;
    output.nChannels = info.outputChannels;
    channels_ = output.nChannels;
    RtAudio::StreamOptions options;
    options.streamName = kClientName;
    unsigned int frames = kBufferFrames;
    // Set before the stream exists, so its first period already finds the rates.
    cursor_.Clear();
    if (!cursor_.SetRates(rate, deviceRate)) return false;
    audio->openStream(&output, nullptr, RTAUDIO_SINT16, static_cast<unsigned int>(deviceRate),
                      &frames, &RtAudioWaveOut::OnAudio, this, &options);
    if (!audio->isStreamOpen()) return false;
    audio_ = std::move(audio);
    openDevice_ = device;
    // Running from here on, silent until a block arrives, so a start costs nothing but the copy.
    audio_->startStream();
    return audio_->isStreamRunning();
  } catch (...) {
    return false;
  }
}

bool RtAudioWaveOut::Submit(const int16_t* data, int32_t bytes, uint32_t repeatCount) {
  FinishOpeningAhead();
  if (!StreamAlive() || data == nullptr || bytes < kBytesPerSample) return false;
  source_ = data;
  sourceFrames_ = bytes / kBytesPerSample;
  repeats_ = repeatCount;
  handover_.Publish(source_, sourceFrames_, repeats_, /*restart=*/true, rate_);
  return true;
}

void RtAudioWaveOut::Stop() {
  FinishOpeningAhead();
  // An empty block: the stream plays silence and never reads the caller's block again.
  if (source_ != nullptr && audio_ != nullptr) {
    handover_.Publish(nullptr, 0, 0, /*restart=*/true, rate_);
  }
  source_ = nullptr;
}

void RtAudioWaveOut::Close() {
  FinishOpeningAhead();
  DropStream();
}

void RtAudioWaveOut::DropStream() {
  if (audio_ != nullptr) {
    try {
      if (audio_->isStreamRunning()) {
        audio_->abortStream();
      } else {
        // A stream that is open but no longer runs was lost with its server, and a thread of
        // RtAudio's own is closing it: the object must outlive that thread's work.
        const auto deadline = std::chrono::steady_clock::now() + kLostStreamClosing;
        while (audio_->isStreamOpen() && std::chrono::steady_clock::now() < deadline) {
          std::this_thread::sleep_for(kLostStreamPoll);
        }
      }
      if (audio_->isStreamOpen()) audio_->closeStream();
    } catch (...) {
    }
    audio_.reset();
  }
  // The stream is gone, so nothing reads the copies any more.
  cursor_.Clear();
  handover_.Reset();
  source_ = nullptr;
  played_.store(-1, std::memory_order_relaxed);
}

std::optional<int32_t> RtAudioWaveOut::PlayPosition() const {
  const int32_t position = played_.load(std::memory_order_relaxed);
  if (position < 0) return std::nullopt;
  return position;
}

void RtAudioWaveOut::UnlockBlock() {
  FinishOpeningAhead();
  if (source_ != nullptr) handover_.Publish(source_, sourceFrames_, repeats_, /*restart=*/false);
}

int RtAudioWaveOut::OnAudio(void* output, void* /*input*/, unsigned int frames,
                            double /*streamTime*/, RtAudioStreamStatus /*status*/, void* self) {
  auto* device = static_cast<RtAudioWaveOut*>(self);
  auto* out = static_cast<int16_t*>(output);
  const unsigned int channels = device->channels_;
  if (const std::optional<BlockHandover::Block> block = device->handover_.Take()) {
    if (block->Restart) {
      // A rate the converter cannot make leaves the one playing; the frequency bar's range
      // never asks for such a rate.
      if (block->Rate > 0 && block->Rate != device->cursor_.SourceRate()) {
        device->cursor_.ChangeSourceRate(block->Rate);
      }
      device->cursor_.Start(block->Samples, block->Frames, block->Repeats);
    } else {
      device->cursor_.Rebind(block->Samples);
    }
  }
  for (unsigned int done = 0; done < frames;) {
    const unsigned int part = std::min<unsigned int>(frames - done, kMonoScratchFrames);
    device->cursor_.Render(device->mono_.data(), static_cast<int32_t>(part));
    for (unsigned int frame = 0; frame < part; ++frame) {
      std::fill_n(out + static_cast<size_t>(done + frame) * channels, channels,
                  device->mono_[frame]);
    }
    done += part;
  }
  device->played_.store(device->cursor_.Position(), std::memory_order_relaxed);
  return kKeepStreaming;
}

}  // namespace murmitron
