#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "core/murmitron_core.h"
#include "core/sound_setup.h"
#include "fakes.h"
#include "render_counter.h"

namespace murmitron {
namespace {

// A started core whose oscillators hold frequencies no key gives, messages arriving through the
// handler the core gave the MIDI device. Renders are counted at the "Rendering" lamp.
class MidiTest : public ::testing::Test {
 protected:
  MidiTest() {
    core.Start();
    for (int32_t i = 0; i < kOscillatorCount; ++i) {
      SetOscillator(core, i, {{ParamId::SineGeneratorFrequencyBar, 1000 + i}});
    }
    test::CountRenders(core, renders);
  }

  void Send(uint8_t status, uint8_t data1, uint8_t data2) {
    ASSERT_TRUE(midi.Handler);
    midi.Handler(status, data1, data2);
  }

  void ExpectAllFrequencies(int32_t hz) {
    for (int32_t i = 0; i < kOscillatorCount; ++i) {
      EXPECT_EQ(core.Bank().Oscillators[i].Frequency, hz) << "oscillator " << i;
    }
  }

  void ExpectUntouched() {
    for (int32_t i = 0; i < kOscillatorCount; ++i) {
      EXPECT_EQ(core.Bank().Oscillators[i].Frequency, 1000 + i) << "oscillator " << i;
    }
    EXPECT_EQ(renders, 0);
  }

  FakeMidiIn midi;
  FakeWindow window;
  MurmitronCore core{{.MidiIn = &midi, .Window = &window}};
  int32_t renders = 0;
};

TEST_F(MidiTest, NoteOnRetunesAllTenOscillatorsOnTheInterfaceThread) {
  // A volume bar of 32 is a volume of 4096.
  SetOscillator(
      core, 3,
      {{ParamId::SineGeneratorVolumeBar, 32}, {ParamId::SineGeneratorRelativeFrequencyBar, 2000}});

  Send(0x99, 69, 100);
  EXPECT_EQ(window.Wakes, 1);
  ExpectUntouched();

  core.ProcessMidiKeys();
  ExpectAllFrequencies(440);
  EXPECT_EQ(core.Bank().Oscillators[3].Volume, 4096);
  EXPECT_EQ(core.Bank().Oscillators[3].RelativeFrequency, 2000);
  EXPECT_EQ(core.Store().Get(ParamId::SineGeneratorFrequencyBar), 440);
  EXPECT_EQ(renders, 1);
  EXPECT_FALSE(core.OscillatorsStale());

  core.ProcessMidiKeys();
  EXPECT_EQ(renders, 1);
}

TEST_F(MidiTest, EverythingButNoteOnIsIgnored) {
  const uint8_t kStatuses[] = {0x80, 0x8F, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0xF8, 0x69};
  for (uint8_t status : kStatuses) Send(status, 69, 100);
  EXPECT_EQ(window.Wakes, 0);
  core.ProcessMidiKeys();
  ExpectUntouched();
}

TEST_F(MidiTest, KeysOutsideTheMidiRangeAreIgnored) {
  for (uint8_t key : {uint8_t{128}, uint8_t{200}, uint8_t{255}}) Send(0x90, key, 100);
  EXPECT_EQ(window.Wakes, 0);
  core.ProcessMidiKeys();
  ExpectUntouched();

  // The highest key still counts. (The selected oscillator's frequency bar stops at 11000, so
  // only the others keep its 12545 Hz.)
  Send(0x90, 127, 100);
  EXPECT_EQ(window.Wakes, 1);
  core.ProcessMidiKeys();
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(core.Bank().Oscillators[kOscillatorCount - 1].Frequency, 12545);
}

TEST_F(MidiTest, NoteOnWithVelocityZeroCounts) {
  Send(0x90, 60, 0);
  core.ProcessMidiKeys();
  ExpectAllFrequencies(262);
}

TEST_F(MidiTest, KeysAreIgnoredWhileMidiResponseIsOff) {
  core.Store().Set(ParamId::SineGeneratorMidiThruCheckBox, 0);
  renders = 0;
  Send(0x90, 69, 100);
  core.ProcessMidiKeys();
  ExpectUntouched();
}

TEST_F(MidiTest, KeysAreHandledOneByOneInOrderOfArrival) {
  Send(0x90, 69, 100);
  Send(0x90, 60, 100);
  Send(0x90, 60, 100);
  core.ProcessMidiKeys();
  ExpectAllFrequencies(262);
  EXPECT_EQ(renders, 3);
}

TEST_F(MidiTest, TheMidiThreadOnlyQueuesKeys) {
  constexpr int32_t kNotes = 50;
  std::thread midiThread([this] {
    for (int32_t i = 0; i < kNotes; ++i) {
      Send(0x91, static_cast<uint8_t>(40 + i % 30), 64);
      Send(0xB1, 1, 64);
    }
    Send(0x91, 69, 64);
  });
  midiThread.join();

  EXPECT_EQ(window.Wakes, kNotes + 1);
  ExpectUntouched();
  core.ProcessMidiKeys();
  ExpectAllFrequencies(440);
  EXPECT_EQ(renders, kNotes + 1);
}

}  // namespace
}  // namespace murmitron
