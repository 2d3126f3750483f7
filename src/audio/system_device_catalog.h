// The system's audio and MIDI devices as the Options page lists them. Every call asks the
// system afresh; with no sound card and no server running every list is empty.
#pragma once

#include <rtaudio/RtAudio.h>
#include <rtmidi/RtMidi.h>

#include <vector>

#include "core/devices.h"

namespace murmitron {

class SystemDeviceCatalog : public DeviceCatalog {
 public:
  // The systems to ask; UNSPECIFIED picks as the wave-out device and the MIDI input do.
  explicit SystemDeviceCatalog(RtAudio::Api audioApi = RtAudio::UNSPECIFIED,
                               RtMidi::Api midiApi = RtMidi::UNSPECIFIED);

  // The default device's row (number -1) first, when there is one, then every device that
  // has channels of that direction, numbered as the wave-out device opens them.
  std::vector<DeviceRow> WaveOutDevices() override;
  std::vector<DeviceRow> WaveInDevices() override;
  // The ports of the first MIDI system that has any, numbered from 0. MIDI systems have no
  // default port, so these lists have no -1 row.
  std::vector<DeviceRow> MidiOutDevices() override;
  std::vector<DeviceRow> MidiInDevices() override;

  enum class Direction { kOutput, kInput };

 private:
  std::vector<DeviceRow> AudioDevices(Direction direction);

  RtAudio::Api audioApi_;
  RtMidi::Api midiApi_;
};

}  // namespace murmitron
