/*
 * Builds the device lists the user picks from by asking RtAudio and RtMidi afresh on each call,
 * through a client made and dropped within that call. Audio lists keep only devices that are
 * probed and have channels in the asked direction, and show the default device twice: first under
 * a prefixed name with kDefaultDevice as its number, then under its own. MIDI lists take the first
 * system from MidiApisToTry that reports any port.
 */
#include "audio/system_device_catalog.h"

#include <memory>
#include <optional>
#include <string>

#include "audio/system_apis.h"

namespace murmitron {

namespace {

constexpr char kDefaultRowPrefix[] = "Default: ";

template <typename Client>
std::vector<DeviceRow> MidiPorts(RtMidi::Api requested) {
  for (RtMidi::Api api : MidiApisToTry(requested)) {
    std::unique_ptr<Client> client = MakeQuietMidiClient<Client>(api);
    if (client == nullptr) continue;
    try {
      const unsigned int count = client->getPortCount();
      std::vector<DeviceRow> rows;
      for (unsigned int port = 0; port < count; ++port) {
        rows.push_back({DeviceRowName(client->getPortName(port)), static_cast<int32_t>(port)});
      }
      // A system that answers with no ports gives way to the next; if none has ports or each
      // throws, the list is empty.
      if (!rows.empty()) return rows;
    } catch (...) {
    }
  }
  return {};
}

std::optional<std::string> DeviceName(RtAudio& audio, unsigned int device,
                                      SystemDeviceCatalog::Direction direction) {
  try {
    const RtAudio::DeviceInfo info = audio.getDeviceInfo(device);
    const unsigned int channels = direction == SystemDeviceCatalog::Direction::kOutput
                                      ? info.outputChannels
                                      : info.inputChannels;
    if (info.probed && channels > 0) return info.name;
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace

SystemDeviceCatalog::SystemDeviceCatalog(RtAudio::Api audioApi, RtMidi::Api midiApi)
    : audioApi_(audioApi), midiApi_(midiApi) {}

std::vector<DeviceRow> SystemDeviceCatalog::WaveOutDevices() {
  return AudioDevices(Direction::kOutput);
}

std::vector<DeviceRow> SystemDeviceCatalog::WaveInDevices() {
  return AudioDevices(Direction::kInput);
}

std::vector<DeviceRow> SystemDeviceCatalog::MidiOutDevices() {
  return MidiPorts<RtMidiOut>(midiApi_);
}

std::vector<DeviceRow> SystemDeviceCatalog::MidiInDevices() {
  return MidiPorts<RtMidiIn>(midiApi_);
}

std::vector<DeviceRow> SystemDeviceCatalog::AudioDevices(Direction direction) {
  std::vector<DeviceRow> rows;
  try {
    RtAudio audio(audioApi_);
    audio.showWarnings(false);
    const unsigned int count = audio.getDeviceCount();
    const unsigned int defaultDevice = direction == Direction::kOutput
                                           ? audio.getDefaultOutputDevice()
                                           : audio.getDefaultInputDevice();
    for (unsigned int device = 0; device < count; ++device) {
      // A device that cannot be described, or has no channels this way, gets no row.
      std::optional<std::string> name = DeviceName(audio, device, direction);
      if (!name) continue;
      if (device == defaultDevice) {
        // Inserted at the front: with devices 0, 1 and 2 and default 2, the rows are Default: 2,
        // then 0, 1, 2.
        rows.insert(rows.begin(), {DeviceRowName(kDefaultRowPrefix + *name), kDefaultDevice});
      }
      rows.push_back({DeviceRowName(*name), static_cast<int32_t>(device)});
    }
  } catch (...) {
    // The system itself cannot be reached: what was found so far stands.
  }
  return rows;
}

}  // namespace murmitron
