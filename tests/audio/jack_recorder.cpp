/*
 * Records the program's sound on two JACK inputs into room reserved up front. The constructor
 * opens a client, registers the inputs and activates the process callback, and ListenToProgram
 * wires the program's first two outputs to them. Process, on JACK's thread, appends frames and
 * publishes the count with a release store that Count reads with acquire. WaitFor polls that count
 * against a deadline, and Recording copies out the recorded prefix of a channel.
 */
#include "jack_recorder.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include "jack_server.h"

namespace murmitron {

namespace {

constexpr char kClientName[] = "murmitron-test-recorder";
constexpr const char* kPortNames[JackRecorder::kChannels] = {"in_1", "in_2"};
// The program's client is "Murmitron", with a number after it if the name was taken.
constexpr char kProgramPorts[] = "^Murmitron[^:]*:";
constexpr std::chrono::milliseconds kPollInterval{10};

}  // namespace

JackRecorder::JackRecorder(size_t capacity) {
  // Sized before the client activates, so Process never allocates and stops recording at capacity
  // frames.
  for (std::vector<float>& channel : samples_) channel.resize(capacity);
  client_ = jack_client_open(kClientName, JackNoStartServer, nullptr);
  if (client_ == nullptr) return;
  bool registered = true;
  for (size_t c = 0; c < kChannels; ++c) {
    inputs_[c] =
        jack_port_register(client_, kPortNames[c], JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    registered = registered && inputs_[c] != nullptr;
  }
  // Any failure closes the client and leaves client_ null, so Active() is false and
  // ListenToProgram returns false.
  if (!registered || jack_set_process_callback(client_, &JackRecorder::Process, this) != 0 ||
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
  const char** outputs =
      jack_get_ports(client_, kProgramPorts, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
  // jack_get_ports gives null when no port matches, and a list shorter than two also fails the
  // loop below.
  bool connected = outputs != nullptr;
  for (size_t c = 0; connected && c < kChannels; ++c) {
    if (outputs[c] == nullptr) {
      connected = false;
      break;
    }
    const int result = jack_connect(client_, outputs[c], jack_port_name(inputs_[c]));
    // EEXIST, a connection that already exists, counts as made.
    connected = result == 0 || result == EEXIST;
  }
  jack_free(outputs);
  return connected;
}

bool JackRecorder::WaitFor(size_t count) const {
  const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
  while (Count() < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

std::vector<float> JackRecorder::Recording(size_t count, size_t channel) const {
  const size_t n = std::min(count, Count());
  const std::vector<float>& samples = samples_[channel];
  return {samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(n)};
}

int JackRecorder::Process(jack_nframes_t frames, void* self) {
  auto* recorder = static_cast<JackRecorder*>(self);
  std::array<const float*, kChannels> in{};
  for (size_t c = 0; c < kChannels; ++c) {
    in[c] = static_cast<const float*>(jack_port_get_buffer(recorder->inputs_[c], frames));
  }
  // Only this callback writes count_, so a relaxed load is enough here.
  size_t count = recorder->count_.load(std::memory_order_relaxed);
  for (jack_nframes_t i = 0; i < frames && count < recorder->samples_[0].size(); ++i) {
    // Until the program's ports are connected the inputs are silence; that is not its sound.
    if (!recorder->heard_ && (in[0][i] == 0.0f || in[1][i] == 0.0f)) continue;
    // After the first frame that is nonzero on both channels, later zeros are recorded as they
    // are.
    recorder->heard_ = true;
    for (size_t c = 0; c < kChannels; ++c) recorder->samples_[c][count] = in[c][i];
    ++count;
  }
  // Released after the samples are written, so a reader that acquires this count sees them.
  recorder->count_.store(count, std::memory_order_release);
  return 0;
}

}  // namespace murmitron
