// MIDI note input: note-ons from the first input device arrive on the MIDI system's thread and
// wait in a queue for the user-interface thread, which retunes to each key in turn.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "core/devices.h"

namespace murmitron {

class MidiKeys {
 public:
  // device may be null: nothing then arrives. wake is called on the MIDI thread whenever a key
  // was queued.
  MidiKeys(MidiInDevice* device, std::function<void()> wake)
      : device_(device), wake_(std::move(wake)) {}

  // Opens and starts the first input device. A device that cannot be opened leaves MIDI input
  // off.
  void Open();
  void Close();
  // Closes an input lost with its sound server (MidiInDevice::CloseLost).
  void CloseLost();

  // On the MIDI thread: queues the key of a note-on; anything else is ignored.
  void Receive(uint8_t status, uint8_t data1, uint8_t data2);
  // On the user-interface thread: the oldest queued key, if any.
  std::optional<uint8_t> Next();

 private:
  MidiInDevice* device_;
  bool open_ = false;
  std::function<void()> wake_;
  std::mutex mutex_;
  std::deque<uint8_t> keys_;
};

}  // namespace murmitron
