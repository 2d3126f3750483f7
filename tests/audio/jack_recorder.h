// A JACK client of the test's own with two audio inputs, one for each of the program's first two
// output channels: it records what the program plays, from the first frame that is not silence
// on both on, into room reserved up front.
#pragma once

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace murmitron {

class JackRecorder {
 public:
  explicit JackRecorder(size_t capacity);
  ~JackRecorder();
  JackRecorder(const JackRecorder&) = delete;
  JackRecorder& operator=(const JackRecorder&) = delete;

  bool Active() const { return client_ != nullptr; }
  static constexpr size_t kChannels = 2;

  // Connects the program's first two audio outputs to the recorder's inputs.
  bool ListenToProgram();
  // Waits until at least count samples are recorded; false if that does not happen.
  bool WaitFor(size_t count) const;
  size_t Count() const { return count_.load(std::memory_order_acquire); }
  // The first count recorded samples of a channel (count at most Count()).
  std::vector<float> Recording(size_t count, size_t channel = 0) const;

 private:
  static int Process(jack_nframes_t frames, void* self);

  jack_client_t* client_ = nullptr;
  std::array<jack_port_t*, kChannels> inputs_{};
  std::array<std::vector<float>, kChannels> samples_;
  std::atomic<size_t> count_{0};
  bool heard_ = false;  // touched by the process thread only
};

}  // namespace murmitron
