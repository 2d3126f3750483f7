/*
 * Tests how MurmitronCore starts up and shuts down, with fake devices standing in for sound, MIDI,
 * the device catalog and the window. Start must set the controls to their start values and reset
 * every oscillator and the selection. It must render 10240 samples of silence without playing
 * them, and build the device lists from the catalog. It must also open MIDI input 0 without
 * reporting failures and write a start-up preset record. Shutdown, whether called or left to the
 * destructor, must stop playback and close MIDI exactly once. CoreProbe gives the tests access to
 * the core's internal state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/murmitron_core.h"
#include "core_probe.h"
#include "fakes.h"
#include "preset_offsets.h"
#include "render_counter.h"
#include "scratch_files.h"

namespace murmitron {
namespace {

using test::kPatternsOffset;
using test::kPatternsSize;
using test::kSample1NameOffset;
using test::kSample2NameOffset;

class StartupTest : public ::testing::Test {
 protected:
  FakeWaveOut wave;
  FakeMidiIn midi;
  FakeCatalog catalog;
  FakeWindow window;
  // The core is declared after the fakes it points to, so it is destroyed before them and its
  // teardown can still reach them.
  MurmitronCore core{{.WaveOut = &wave, .MidiIn = &midi, .Catalog = &catalog, .Window = &window}};
};

TEST_F(StartupTest, ControlsShowTheStartValues) {
  core.Start();

  const struct {
    ParamId Id;
    int32_t Value;
  } kCases[] = {
      {ParamId::Harmonic1Bar, 0},
      {ParamId::Harmonic2Bar, 128},
      {ParamId::Harmonic16Bar, 240},
      {ParamId::SineGeneratorFrequencyBar, 440},
      {ParamId::SineGeneratorVolumeBar, 128},
      {ParamId::OscillatorFilteredCheckBox, 1},
      {ParamId::PatternLengthComboBox, 0},
      {ParamId::NumberOfPatternsComboBox, 0},
      {ParamId::SampleLengthComboBox, 2},
  };
  // Streaming the parameter's name makes a failure say which control is wrong.
  for (const auto& c : kCases) EXPECT_EQ(core.Store().Get(c.Id), c.Value) << Info(c.Id).Name;

  // Every modulation-list parameter must hold the set whose only member is 1.
  for (int32_t i = 0; i < kParamCount; ++i) {
    if (kParamInfo[i].Kind != ParamKind::kModList) continue;
    const ModulationSet set = core.Store().GetModulationSet(ParamId(i));
    EXPECT_EQ(set, (ModulationSet{1})) << kParamInfo[i].Name << ": None alone";
  }
  // The label is compared with its trailing padding, so the padding width is part of what is
  // tested.
  EXPECT_EQ(core.Label(LabelId::SineGeneratorFrequencyLabel), "Frequency: 440Hz (A-5+0)        ");
  EXPECT_EQ(core.Label(LabelId::FrequencyLabel), "Frequency: 22050Hz");
  // Start must leave render suppression at 0, or later control changes would not render.
  EXPECT_EQ(core.Store().RenderSuppress(), 0);
}

TEST_F(StartupTest, EveryOscillatorGetsTheStartRecordAndTheFirstIsShown) {
  // The oscillator and pattern are selected before Start, so the checks below show that Start
  // resets them to 0.
  CoreProbe::SelectOscillator(core, 4);
  CoreProbe::SelectPattern(core, 1);
  core.Start();

  EXPECT_EQ(CoreProbe::Bank(core).Selected, 0);
  EXPECT_EQ(CoreProbe::Patterns(core).Current, 0);
  for (int32_t i = 0; i < kOscillatorCount; ++i) {
    const OscillatorParams& p = CoreProbe::Bank(core).Oscillators[i];
    EXPECT_EQ(p, StartOscillatorParams()) << "oscillator " << i;
    EXPECT_EQ(p.Active, 0) << "oscillator " << i;
  }
}

TEST_F(StartupTest, FirstSoundIsTenThousandTwoHundredFortySamplesOfSilence) {
  core.Start();
  int32_t renders = 0;
  test::CountRenders(core, renders);

  // The sound and the play buffer must both have the 10240 samples of the first render.
  EXPECT_EQ(core.Sound().Count, 10240);
  ASSERT_EQ(core.Playback().PlayLength(), 10240);
  for (int32_t i = 0; i < core.Playback().PlayLength(); ++i)
    ASSERT_EQ(core.Playback().PlayBuffer()[i], 0) << i;
  EXPECT_FALSE(CoreProbe::Status(core).Overdriven);
  EXPECT_FALSE(core.Playback().Playing());
  // Rendering must not open a wave device; only Play does.
  EXPECT_TRUE(wave.Opens.empty());
  // The first render is made whatever "Auto Render" says; later ones are not.
  core.Store().UserSet(ParamId::AutoRegenerateCheckBox, 0);
  CoreProbe::Render(core);
  EXPECT_EQ(renders, 0);
}

TEST_F(StartupTest, DeviceListsKeepTheCatalogsOrderWithNamesCutTo31Characters) {
  const std::string kLong = "A sound card with a rather long product name";
  // "é" is two bytes; the 31-byte cut falls between them.
  const std::string kAccented = std::string(30, 'a') + "\xC3\xA9" + "z";
  catalog.WaveOut = {{"Default out", -1}, {kLong, 0}, {"Out B", 1}};
  catalog.WaveIn = {{"Default in", -1}, {kAccented, 0}};
  catalog.MidiOut = {{"Synth out", 0}};
  catalog.MidiIn = {{"Keys", 0}, {"Pads", 1}};
  // Starting again forgets the device chosen before.
  core.Start();
  core.SelectWaveOutRow(2);
  core.Start();

  ASSERT_EQ(core.Devices().WaveOut.size(), 3u);
  EXPECT_EQ(core.Devices().WaveOut[0].Name, "Default out");
  EXPECT_EQ(core.Devices().WaveOut[0].Number, -1);
  EXPECT_EQ(core.Devices().WaveOut[1].Name, kLong.substr(0, 31));
  EXPECT_EQ(core.Devices().WaveOut[2].Number, 1);
  ASSERT_EQ(core.Devices().WaveIn.size(), 2u);
  EXPECT_EQ(core.Devices().WaveIn[0].Name, "Default in");
  // The 33-byte name cut to 31 bytes would end in the lead byte of "é", and that partial character
  // is dropped too, leaving the 30 'a's.
  EXPECT_EQ(core.Devices().WaveIn[1].Name, std::string(30, 'a'));
  ASSERT_EQ(core.Devices().MidiOut.size(), 1u);
  EXPECT_EQ(core.Devices().MidiOut[0].Name, "Synth out");
  ASSERT_EQ(core.Devices().MidiIn.size(), 2u);
  EXPECT_EQ(core.Devices().MidiIn[1].Name, "Pads");
  EXPECT_EQ(core.Devices().MidiIn[1].Number, 1);
  // Row 2 was chosen before the second Start, yet Play opens the default device and not device 1.
  core.Play();
  ASSERT_EQ(wave.Opens.size(), 1u);
  EXPECT_EQ(wave.Opens[0].Device, kDefaultDevice);
}

TEST_F(StartupTest, MidiInputOpensDeviceZeroAndFailsSilently) {
  const struct {
    bool OpenSucceeds, StartSucceeds;
    int32_t ClosesAtTeardown;
  } kCases[] = {{true, true, 1}, {true, false, 1}, {false, true, 0}};
  for (const auto& c : kCases) {
    FakeMidiIn device;
    device.OpenSucceeds = c.OpenSucceeds;
    device.StartSucceeds = c.StartSucceeds;
    FakeWindow shown;
    MurmitronCore fresh{{.MidiIn = &device, .Window = &shown}};
    fresh.Start();
    // Device 0 is opened in every case, whether or not it succeeds.
    EXPECT_EQ(device.OpenedDevice, 0);
    EXPECT_TRUE(shown.Messages.empty());
    EXPECT_TRUE(shown.Errors.empty());
    fresh.Shutdown();
    EXPECT_EQ(device.Closes, c.ClosesAtTeardown)
        << "open " << c.OpenSucceeds << ", start " << c.StartSucceeds;
  }
}

// Reads a length-prefixed name: the byte at offset is the length and the characters follow it, so
// "16tone3.smp" is stored as 11 followed by 11 bytes.
std::string RecordName(const PresetRecord& record, int32_t offset) {
  const auto* text = reinterpret_cast<const char*>(&record.Bytes[offset + 1]);
  return std::string(text, record.Bytes[offset]);
}

TEST_F(StartupTest, StartupRecordHoldsTheStartValuesAndTheDefaultSamplesThatExist) {
  const struct {
    int32_t Offset;
    int32_t Value;
    const char* What;
  } kStartFields[] = {
      {16, 180, "Env1FadeOutBar"},
      {186, 2, "SampleLengthComboBox: Custom"},
      {222 + 64, 16384, "oscillator 1 volume"},
      {222 + 9 * 118 + 68, 440, "oscillator 10 frequency"},
      {3704, 1, "pattern length"},
      {3708, 1, "number of patterns"},
      {3946, 4410, "FrequencyBar"},
  };
  // Each pass checks the record both with and without the default sample files present.
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present ? "default samples present" : "default samples missing");
    const auto scratch = test::EnterScratchDir();
    if (present) {
      // Four bytes make two 16-bit samples and two bytes make one, which are the slot counts
      // expected below.
      test::WriteBytes("16tone3.smp", {1, 0, 2, 0});
      test::WriteBytes("16tone2.smp", {3, 0});
    }
    MurmitronCore fresh;
    // A note in the step controls reaches pattern 1 at the first render; the start-up record
    // still holds cleared patterns.
    fresh.Store().Set(ParamId::Note1ComboBox, 5);
    fresh.Start();

    const PresetRecord& record = CoreProbe::StartupPreset(fresh);
    for (const auto& f : kStartFields) {
      EXPECT_EQ(test::Int32At(&record.Bytes[f.Offset]), f.Value) << f.What;
    }
    for (int32_t i = 0; i < kPatternsSize; ++i) {
      ASSERT_EQ(record.Bytes[kPatternsOffset + i], 0) << "pattern byte " << i;
    }
    // Start clears the step note set before it, so the record and the control agree.
    EXPECT_EQ(fresh.Store().Get(ParamId::Note1ComboBox), 0);
    EXPECT_EQ(RecordName(record, kSample1NameOffset), present ? "16tone3.smp" : "");
    EXPECT_EQ(RecordName(record, kSample2NameOffset), present ? "16tone2.smp" : "");
    EXPECT_EQ(fresh.Slots().Samples(kSlot1).Count, present ? 2 : 0);
    EXPECT_EQ(fresh.Slots().Samples(kSlot2).Count, present ? 1 : 0);
    EXPECT_EQ(fresh.Label(LabelId::Sample1Name), present ? "16tone3.smp" : "");
    EXPECT_EQ(fresh.Label(LabelId::Sample2Name), present ? "16tone2.smp" : "");
    EXPECT_EQ(fresh.Store().RenderSuppress(), 0);
  }
}

TEST_F(StartupTest, TeardownStopsPlaybackAndClosesMidiOnce) {
  core.Start();
  core.Play();
  ASSERT_TRUE(core.Playback().Playing());

  core.Shutdown();
  EXPECT_EQ(wave.Stops, 1);
  EXPECT_FALSE(core.Playback().Playing());
  EXPECT_EQ(midi.Closes, 1);

  // A second Shutdown must not stop or close anything again.
  core.Shutdown();
  EXPECT_EQ(wave.Stops, 1);
  EXPECT_EQ(midi.Closes, 1);
}

TEST(StartupDestructorTest, DestroyingTheCoreStopsAndCloses) {
  FakeWaveOut wave;
  FakeMidiIn midi;
  // Without Shutdown, destroying the core must still stop playback and close MIDI.
  auto core = std::make_unique<MurmitronCore>(CoreDevices{.WaveOut = &wave, .MidiIn = &midi});
  core->Start();
  core->Play();
  core.reset();
  EXPECT_EQ(wave.Stops, 1);
  EXPECT_EQ(midi.Closes, 1);
}

// With no devices at all, the lists stay empty, the first render still happens, and Play starts
// nothing.
TEST(StartupWithoutDevicesTest, StartsWithEmptyListsAndNothingOpen) {
  MurmitronCore core;
  core.Start();
  EXPECT_TRUE(core.Devices().WaveOut.empty());
  EXPECT_TRUE(core.Devices().MidiIn.empty());
  EXPECT_EQ(core.Playback().PlayLength(), 10240);
  core.Play();
  EXPECT_FALSE(core.Playback().Playing());
  core.Shutdown();
}

}  // namespace
}  // namespace murmitron
