#include "audio/rtmidi_input.h"

#include <utility>

#include "audio/system_apis.h"

namespace murmitron {

namespace {

constexpr char kPortName[] = "MIDI in";
// Short messages only: a status byte and up to two data bytes.
constexpr size_t kShortMessageBytes = 3;

}  // namespace

RtMidiInput::RtMidiInput(RtMidi::Api api) : api_(api) {}

RtMidiInput::~RtMidiInput() { Close(); }

bool RtMidiInput::Open(int32_t device, MessageHandler handler) {
  Close();
  if (device < 0) return false;
  for (RtMidi::Api api : MidiApisToTry(api_)) {
    std::unique_ptr<RtMidiIn> midi = MakeQuietMidiClient<RtMidiIn>(api);
    if (midi == nullptr) continue;
    try {
      midi->openPort(static_cast<unsigned int>(device), kPortName);
      if (!midi->isPortOpen()) continue;
      // System exclusive, timing clock and active sensing never reach the handler.
      midi->ignoreTypes(/*midiSysex=*/true, /*midiTime=*/true, /*midiSense=*/true);
    } catch (...) {
      continue;
    }
    handler_ = std::move(handler);
    midi_ = std::move(midi);
    return true;
  }
  return false;
}

bool RtMidiInput::Start() {
  if (midi_ == nullptr || !handler_) return false;
  started_.store(true, std::memory_order_release);
  try {
    midi_->setCallback(&RtMidiInput::OnMessage, this);
  } catch (...) {
    started_.store(false, std::memory_order_release);
    return false;
  }
  return true;
}

void RtMidiInput::Close() {
  if (midi_ == nullptr) return;
  // Destroying the client closes its port and ends its thread, so no call of the handler is
  // still running when it is dropped.
  try {
    midi_->cancelCallback();
    midi_->closePort();
  } catch (...) {
  }
  midi_.reset();
  started_.store(false, std::memory_order_release);
  handler_ = nullptr;
}

void RtMidiInput::CloseLost() {
  if (midi_ == nullptr) return;
  started_.store(false, std::memory_order_release);
  // Never destroyed, and still reachable, so that no leak is reported for it: one small object
  // per lost server.
  static auto* const kLostClients = new std::vector<std::unique_ptr<RtMidiIn>>();
  kLostClients->push_back(std::move(midi_));
  handler_ = nullptr;
}

void RtMidiInput::OnMessage(double /*timeStamp*/, std::vector<unsigned char>* message, void* self) {
  auto* input = static_cast<RtMidiInput*>(self);
  if (message == nullptr || message->empty() || message->size() > kShortMessageBytes) return;
  if (!input->started_.load(std::memory_order_acquire)) return;
  const auto byte = [&](size_t i) { return i < message->size() ? (*message)[i] : uint8_t{0}; };
  input->handler_(byte(0), byte(1), byte(2));
}

}  // namespace murmitron
