#include "audio/rtmidi_input.h"

#include <utility>

#include "audio/system_apis.h"

namespace murmitron {

namespace {

constexpr char kPortName[] = "MIDI in";
// Short messages only: a status byte and up to two data bytes.
constexpr size_t kShortMessageBytes = 3;
// How often the source list is looked at: often enough that a keyboard plugged back in plays
// within a second, seldom enough to cost nothing.
constexpr std::chrono::milliseconds kWatchInterval{400};

// A source's name without the "client:port" numbers the ALSA sequencer appends ("Keys:Keys MIDI
// 1 20:0"): a device plugged in again may get other numbers under the same name.
std::string SourceIdentity(const std::string& name) {
  const size_t space = name.rfind(' ');
  if (space == std::string::npos) return name;
  const std::string tail = name.substr(space + 1);
  const size_t colon = tail.find(':');
  const auto digits = [](const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  };
  if (colon == std::string::npos || !digits(tail.substr(0, colon)) ||
      !digits(tail.substr(colon + 1))) {
    return name;
  }
  return name.substr(0, space);
}

}  // namespace

RtMidiInput::RtMidiInput(RtMidi::Api api) : api_(api) {}

RtMidiInput::~RtMidiInput() { Close(); }

bool RtMidiInput::Open(int32_t device, MessageHandler handler) {
  Close();
  if (device < 0) return false;
  for (RtMidi::Api api : MidiApisToTry(api_)) {
    std::unique_ptr<RtMidiIn> midi = MakeQuietMidiClient<RtMidiIn>(api);
    if (midi == nullptr) continue;
    std::string source;
    try {
      if (static_cast<unsigned int>(device) < midi->getPortCount()) {
        source = midi->getPortName(static_cast<unsigned int>(device));
      }
      midi->openPort(static_cast<unsigned int>(device), kPortName);
      if (!midi->isPortOpen()) continue;
      // System exclusive, timing clock and active sensing never reach the handler.
      midi->ignoreTypes(/*midiSysex=*/true, /*midiTime=*/true, /*midiSense=*/true);
    } catch (...) {
      continue;
    }
    handler_ = std::move(handler);
    source_ = std::move(source);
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
  if (!source_.empty() && !watcher_.joinable()) {
    watching_ = true;
    watcher_ = std::thread([this] { WatchSource(); });
  }
  return true;
}

int32_t RtMidiInput::SourceNumber(RtMidiIn& midi, const std::string& name) {
  try {
    const unsigned int count = midi.getPortCount();
    for (unsigned int i = 0; i < count; ++i) {
      if (SourceIdentity(midi.getPortName(i)) == SourceIdentity(name)) {
        return static_cast<int32_t>(i);
      }
    }
  } catch (...) {
  }
  return -1;
}

void RtMidiInput::WatchSource() {
  bool connected = true;
  std::unique_lock<std::mutex> lock(clientMutex_);
  while (!stopWatching_.wait_for(lock, kWatchInterval, [this] { return !watching_; })) {
    const int32_t number = SourceNumber(*midi_, source_);
    if (number < 0) {
      // Gone: its connection went with it. Our own port stays, so nothing needs closing now.
      connected = false;
    } else if (!connected) {
      // Back: a port closed and opened again connects to the source under its new number; the
      // callback set on the client stays in place.
      try {
        midi_->closePort();
        midi_->openPort(static_cast<unsigned int>(number), kPortName);
        connected = midi_->isPortOpen();
      } catch (...) {
      }
    }
  }
}

void RtMidiInput::StopWatching() {
  if (!watcher_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(clientMutex_);
    watching_ = false;
  }
  stopWatching_.notify_all();
  watcher_.join();
}

void RtMidiInput::Close() {
  StopWatching();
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
  source_.clear();
}

void RtMidiInput::CloseLost() {
  StopWatching();
  if (midi_ == nullptr) return;
  started_.store(false, std::memory_order_release);
  // Never destroyed, and still reachable, so that no leak is reported for it: one small object
  // per lost server.
  static auto* const kLostClients = new std::vector<std::unique_ptr<RtMidiIn>>();
  kLostClients->push_back(std::move(midi_));
  handler_ = nullptr;
  source_.clear();
}

void RtMidiInput::OnMessage(double /*timeStamp*/, std::vector<unsigned char>* message, void* self) {
  auto* input = static_cast<RtMidiInput*>(self);
  if (message == nullptr || message->empty() || message->size() > kShortMessageBytes) return;
  if (!input->started_.load(std::memory_order_acquire)) return;
  const auto byte = [&](size_t i) { return i < message->size() ? (*message)[i] : uint8_t{0}; };
  input->handler_(byte(0), byte(1), byte(2));
}

}  // namespace murmitron
