// A JACK client of the test's own with one audio input: it records what the program plays,
// from the first sample that is not silence on, into room reserved up front.
#pragma once

#include <jack/jack.h>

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
  // Connects the program's audio output to the recorder's input.
  bool ListenToProgram();
  // Waits until at least count samples are recorded; false if that does not happen.
  bool WaitFor(size_t count) const;
  size_t Count() const { return count_.load(std::memory_order_acquire); }
  // The first count recorded samples (count at most Count()).
  std::vector<float> Recording(size_t count) const;

 private:
  static int Process(jack_nframes_t frames, void* self);

  jack_client_t* client_ = nullptr;
  jack_port_t* input_ = nullptr;
  std::vector<float> samples_;
  std::atomic<size_t> count_{0};
  bool heard_ = false;  // touched by the process thread only
};

}  // namespace murmitron
