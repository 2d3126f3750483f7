// MIDI note input: note-ons from the first input device retune all ten oscillators.
#include "core/murmitron_core.h"

namespace murmitron {

namespace {

constexpr int32_t kMidiInputDevice = 0;
constexpr uint8_t kStatusKindMask = 0xF0;
constexpr uint8_t kNoteOn = 0x90;
// A data byte never has its top bit set; anything above this is not a key of the note table.
constexpr uint8_t kHighestKey = 127;

}  // namespace

void MurmitronCore::OpenMidi() {
  MidiInDevice* device = devices_.MidiIn;
  if (device == nullptr || midiOpen_) return;
  if (!device->Open(kMidiInputDevice, [this](uint8_t status, uint8_t data1, uint8_t data2) {
        MidiMessage(status, data1, data2);
      })) {
    return;
  }
  // A device that opens but will not start stays open, silent, until it is closed at teardown.
  midiOpen_ = true;
  device->Start();
}

void MurmitronCore::CloseMidi() {
  if (!midiOpen_) return;
  devices_.MidiIn->Close();
  midiOpen_ = false;
}

void MurmitronCore::MidiMessage(uint8_t status, uint8_t data1, uint8_t /*data2*/) {
  // Velocity is not looked at: a note-on with velocity 0 retunes like any other.
  if ((status & kStatusKindMask) != kNoteOn || data1 > kHighestKey) return;
  {
    std::lock_guard<std::mutex> lock(midiMutex_);
    midiKeys_.push_back(data1);
  }
  if (devices_.Window != nullptr) devices_.Window->WakeForMidi();
}

void MurmitronCore::ProcessMidiKeys() {
  for (;;) {
    uint8_t key = 0;
    {
      // The lock is not held while rendering, so the MIDI thread never waits for a render.
      std::lock_guard<std::mutex> lock(midiMutex_);
      if (midiKeys_.empty()) return;
      key = midiKeys_.front();
      midiKeys_.pop_front();
    }
    RetuneToKey(key);
  }
}

void MurmitronCore::RetuneToKey(uint8_t key) {
  if (!Store.Checked(ParamId::SineGeneratorMidiThruCheckBox)) return;
  // Entry 0 of the note table is the rest, so key k sits at entry k + 1.
  const int32_t frequency = NoteFrequency(key + 1);
  for (OscillatorParams& oscillator : Bank.Oscillators) oscillator.Frequency = frequency;
  SetOscillatorParams();
  OscillatorRerender = true;
  GenerateSoundBuf();
}

}  // namespace murmitron
