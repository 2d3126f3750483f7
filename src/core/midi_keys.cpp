#include "core/midi_keys.h"

namespace murmitron {
namespace {

constexpr int32_t kMidiInputDevice = 0;
constexpr uint8_t kStatusKindMask = 0xF0;
constexpr uint8_t kNoteOn = 0x90;
// A data byte never has its top bit set; anything above this is not a key of the note table.
constexpr uint8_t kHighestKey = 127;

}  // namespace

void MidiKeys::Open() {
  if (device_ == nullptr || open_) return;
  if (!device_->Open(kMidiInputDevice, [this](uint8_t status, uint8_t data1, uint8_t data2) {
        Receive(status, data1, data2);
      })) {
    return;
  }
  // A device that opens but will not start stays open, silent, until it is closed at teardown.
  open_ = true;
  device_->Start();
}

void MidiKeys::Close() {
  if (!open_) return;
  device_->Close();
  open_ = false;
}

void MidiKeys::CloseLost() {
  if (!open_) return;
  device_->CloseLost();
  open_ = false;
}

void MidiKeys::Receive(uint8_t status, uint8_t data1, uint8_t /*data2*/) {
  // Velocity is not looked at: a note-on with velocity 0 retunes like any other.
  if ((status & kStatusKindMask) != kNoteOn || data1 > kHighestKey) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    keys_.push_back(data1);
  }
  if (wake_) wake_();
}

std::optional<uint8_t> MidiKeys::Next() {
  // The lock is never held while rendering, so the MIDI thread never waits for a render.
  std::lock_guard<std::mutex> lock(mutex_);
  if (keys_.empty()) return std::nullopt;
  const uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace murmitron
