// MIDI input through RtMidi: one input port of the program, connected to the system's MIDI
// source with the given number, passing every short message to the core's handler.
#pragma once

#include <rtmidi/RtMidi.h>

#include <atomic>
#include <cstdint>
#include <memory>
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

  RtMidi::Api api_;
  std::unique_ptr<RtMidiIn> midi_;
  MessageHandler handler_;
  // Set once handler_ is in place; the MIDI thread reads handler_ only after seeing it.
  std::atomic<bool> started_{false};
};

}  // namespace murmitron
