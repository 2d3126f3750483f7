// MIDI input through RtMidi: one input port of the program, connected to the system's MIDI
// source with the given number, passing every short message to the core's handler. A source
// that goes away (a keyboard unplugged, its program closed) is connected again when a source of
// the same name comes back, without the user choosing it again.
#pragma once

#include <rtmidi/RtMidi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/devices.h"

namespace murmitron {

class RtMidiInput : public MidiInDevice {
 public:
  // RtMidi::UNSPECIFIED tries every compiled MIDI system in turn and keeps the first on which
  // the port opens; any other value uses that system only.
  explicit RtMidiInput(RtMidi::Api api = RtMidi::UNSPECIFIED);
  ~RtMidiInput() override;
  RtMidiInput(const RtMidiInput&) = delete;
  RtMidiInput& operator=(const RtMidiInput&) = delete;

  bool Open(int32_t device, MessageHandler handler) override;
  // Messages start reaching the handler from here on.
  bool Start() override;
  void Close() override;
  // The JACK library takes its client's state down with a lost server, and closing the port
  // of such a client crashes inside it: the client is kept aside, unused, instead.
  void CloseLost() override;

 private:
  static void OnMessage(double timeStamp, std::vector<unsigned char>* message, void* self);
  // The number of the source called name now, or -1.
  static int32_t SourceNumber(RtMidiIn& midi, const std::string& name);
  // Looks at the source list now and then until told to stop; reconnects a lost source.
  void WatchSource();
  void StopWatching();

  RtMidi::Api api_;
  std::unique_ptr<RtMidiIn> midi_;
  // The source connected at opening; empty when there was none (nothing is then watched).
  std::string source_;
  // Guards midi_ between the watcher and the thread that opens and closes the input.
  std::mutex clientMutex_;
  std::condition_variable stopWatching_;
  bool watching_ = false;
  std::thread watcher_;
  MessageHandler handler_;
  // Set once handler_ is in place; the MIDI thread reads handler_ only after seeing it.
  std::atomic<bool> started_{false};
};

}  // namespace murmitron
