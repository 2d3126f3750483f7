// What the wave-out device, the MIDI input and the device lists share about the sound and MIDI
// systems: the name users find the program under, and how a MIDI system is picked.
#pragma once

#include <rtmidi/RtMidi.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices.h"

namespace murmitron {

// The client name in patchbays and mixers.
inline constexpr char kClientName[] = "Murmitron";

// The MIDI systems to try, in order: the one asked for, or every compiled one when unspecified.
// Constructing a client for a system that is absent may throw (the ALSA sequencer without its
// device does), so each is tried in turn.
std::vector<RtMidi::Api> MidiApisToTry(RtMidi::Api api);

// A MIDI client on the given system whose errors never throw and are never printed (the
// caller looks at the result instead), or null when the system cannot be reached.
template <typename Client>
std::unique_ptr<Client> MakeQuietMidiClient(RtMidi::Api api) {
  try {
    auto client = std::make_unique<Client>(api, kClientName);
    client->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {});
    return client;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace murmitron
