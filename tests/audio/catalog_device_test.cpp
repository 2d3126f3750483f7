// The device lists as the system reports them: empty without sound card or server, the JACK
// server's device and MIDI ports when one runs.
#include <gtest/gtest.h>
#include <rtaudio/RtAudio.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "audio/system_device_catalog.h"
#include "jack_server.h"

namespace murmitron {

bool operator==(const DeviceRow& a, const DeviceRow& b) {
  return a.Name == b.Name && a.Number == b.Number;
}

void PrintTo(const DeviceRow& row, std::ostream* out) {
  *out << '{' << row.Name << ", " << row.Number << '}';
}

namespace {

bool Lists(const std::vector<DeviceRow>& rows, const std::string& name) {
  return std::any_of(rows.begin(), rows.end(), [&](const DeviceRow& r) { return r.Name == name; });
}

TEST(CatalogTest, WithoutSoundCardOrServerEveryListIsEmpty) {
  if (access("/dev/snd", F_OK) == 0) GTEST_SKIP() << "this machine has a sound card";
  setenv("JACK_DEFAULT_SERVER", "murmitron-test-no-such-server", /*overwrite=*/1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  SystemDeviceCatalog catalog;
  EXPECT_TRUE(catalog.WaveOutDevices().empty());
  EXPECT_TRUE(catalog.WaveInDevices().empty());
  EXPECT_TRUE(catalog.MidiOutDevices().empty());
  EXPECT_TRUE(catalog.MidiInDevices().empty());
}

using CatalogDeviceTest = JackTest;

TEST_F(CatalogDeviceTest, AJackServersDeviceAndMidiPortsAreListed) {
  RtMidiOut keyboard(RtMidi::UNIX_JACK, "murmitron-test-keyboard");
  keyboard.openVirtualPort("keys");
  RtMidiIn monitor(RtMidi::UNIX_JACK, "murmitron-test-monitor");
  monitor.openVirtualPort("notes");
  const bool hasSoundCard = access("/dev/snd", F_OK) == 0;
  SystemDeviceCatalog catalog(hasSoundCard ? RtAudio::UNIX_JACK : RtAudio::UNSPECIFIED,
                              hasSoundCard ? RtMidi::UNIX_JACK : RtMidi::UNSPECIFIED);

  // The dummy driver has playback and capture channels on its one device, "system".
  const std::vector<DeviceRow> kSystem = {{"Default: system", -1}, {"system", 0}};
  EXPECT_EQ(catalog.WaveOutDevices(), kSystem);
  EXPECT_EQ(catalog.WaveInDevices(), kSystem);
  // MIDI in lists what sends, MIDI out what receives.
  EXPECT_TRUE(Lists(catalog.MidiInDevices(), "murmitron-test-keyboard:keys"));
  EXPECT_FALSE(Lists(catalog.MidiInDevices(), "murmitron-test-monitor:notes"));
  EXPECT_TRUE(Lists(catalog.MidiOutDevices(), "murmitron-test-monitor:notes"));
}

}  // namespace
}  // namespace murmitron
