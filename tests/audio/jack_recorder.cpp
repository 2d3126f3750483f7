#include "jack_recorder.h"

#include <algorithm>
#include <thread>

#include "jack_server.h"

namespace murmitron {

namespace {

constexpr char kClientName[] = "murmitron-test-recorder";
constexpr char kPortName[] = "in";
// The program's client is "Murmitron", with a number after it if the name was taken.
constexpr char kProgramPorts[] = "^Murmitron[^:]*:";
constexpr std::chrono::milliseconds kPollInterval{10};

}  // namespace

JackRecorder::JackRecorder(size_t capacity) : samples_(capacity) {
  client_ = jack_client_open(kClientName, JackNoStartServer, nullptr);
  if (client_ == nullptr) return;
  input_ = jack_port_register(client_, kPortName, JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
  if (input_ == nullptr || jack_set_process_callback(client_, &JackRecorder::Process, this) != 0 ||
      jack_activate(client_) != 0) {
    jack_client_close(client_);
    client_ = nullptr;
  }
}

JackRecorder::~JackRecorder() {
  if (client_ != nullptr) jack_client_close(client_);
}

bool JackRecorder::ListenToProgram() {
  if (client_ == nullptr) return false;
  return ConnectPorts(kProgramPorts, jack_port_name(input_), JACK_DEFAULT_AUDIO_TYPE);
}

bool JackRecorder::WaitFor(size_t count) const {
  const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
  while (Count() < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

std::vector<float> JackRecorder::Recording(size_t count) const {
  const size_t n = std::min(count, Count());
  return {samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(n)};
}

int JackRecorder::Process(jack_nframes_t frames, void* self) {
  auto* recorder = static_cast<JackRecorder*>(self);
  const auto* in = static_cast<const float*>(jack_port_get_buffer(recorder->input_, frames));
  size_t count = recorder->count_.load(std::memory_order_relaxed);
  for (jack_nframes_t i = 0; i < frames && count < recorder->samples_.size(); ++i) {
    // Until the program's port is connected the input is silence; that is not its sound.
    if (!recorder->heard_ && in[i] == 0.0f) continue;
    recorder->heard_ = true;
    recorder->samples_[count++] = in[i];
  }
  recorder->count_.store(count, std::memory_order_release);
  return 0;
}

}  // namespace murmitron
