/*
 * Checks how MIDI messages from the fake device reach the oscillators. The device's handler only
 * queues note-on keys and wakes the window once per key; the queued keys are applied, one render
 * each, only when ProcessMidiKeys runs on the interface thread. A final test runs one burst of
 * keys and bar moves twice, once handled in order and once folded through ChangeRenderingLater and
 * CatchUp, and requires the same controls, labels, oscillators and samples from both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/murmitron_core.h"
#include "core/sound_setup.h"
#include "core_probe.h"
#include "fakes.h"
#include "render_counter.h"

namespace murmitron {
namespace {

// A started core whose oscillators hold frequencies no key gives, messages arriving through the
// handler the core gave the MIDI device. Renders are counted at the "Rendering" lamp.
class MidiTest : public ::testing::Test {
 protected:
  // Each oscillator gets its own frequency, 1000 + i, so any retuning shows up per oscillator.
  MidiTest() {
    core.Start();
    for (int32_t i = 0; i < kOscillatorCount; ++i) {
      SetOscillator(core, i, {{ParamId::SineGeneratorFrequencyBar, 1000 + i}});
    }
    // Counting starts only after the setup above, so renders caused by SetOscillator are not
    // counted.
    test::CountRenders(core, renders);
  }

  // ASSERT_TRUE in a void helper returns from Send alone; the calling test goes on, but the
  // failure is recorded.
  void Send(uint8_t status, uint8_t data1, uint8_t data2) {
    ASSERT_TRUE(midi.Handler);
    midi.Handler(status, data1, data2);
  }

  void ExpectAllFrequencies(int32_t hz) {
    for (int32_t i = 0; i < kOscillatorCount; ++i) {
      EXPECT_EQ(CoreProbe::Bank(core).Oscillators[i].Frequency, hz) << "oscillator " << i;
    }
  }

  // Untouched means every oscillator keeps its fixture frequency and nothing has rendered since
  // the fixture was built.
  void ExpectUntouched() {
    for (int32_t i = 0; i < kOscillatorCount; ++i) {
      EXPECT_EQ(CoreProbe::Bank(core).Oscillators[i].Frequency, 1000 + i) << "oscillator " << i;
    }
    EXPECT_EQ(renders, 0);
  }

  // midi and window are declared before core, so they are built before it and destroyed after it,
  // and the pointers given to the core stay valid for its whole life.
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

  // 0x99 is a note-on on a channel other than the first, so the channel bits do not matter. Key 69
  // is A at 440 Hz.
  Send(0x99, 69, 100);
  EXPECT_EQ(window.Wakes, 1);
  // Before ProcessMidiKeys the handler has only queued the key and woken the window.
  ExpectUntouched();

  core.ProcessMidiKeys();
  ExpectAllFrequencies(440);
  // Retuning changes only the frequency: oscillator 3's volume and relative frequency stay as set.
  EXPECT_EQ(CoreProbe::Bank(core).Oscillators[3].Volume, 4096);
  EXPECT_EQ(CoreProbe::Bank(core).Oscillators[3].RelativeFrequency, 2000);
  // The frequency bar follows the key as well, so the editing controls keep showing the selected
  // oscillator's frequency.
  EXPECT_EQ(core.Store().Get(ParamId::SineGeneratorFrequencyBar), 440);
  EXPECT_EQ(renders, 1);
  EXPECT_FALSE(CoreProbe::OscillatorsStale(core));

  // With the queue empty, a second call renders nothing.
  core.ProcessMidiKeys();
  EXPECT_EQ(renders, 1);
}

TEST_F(MidiTest, EverythingButNoteOnIsIgnored) {
  // The list holds note-off on two channels, the other channel message kinds, system messages, and
  // a byte below 0x80, which is not a status at all.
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
  EXPECT_EQ(CoreProbe::Bank(core).Oscillators[kOscillatorCount - 1].Frequency, 12545);
}

TEST_F(MidiTest, NoteOnWithVelocityZeroCounts) {
  // Velocity 0 is still handled as a note-on and retunes the oscillators; key 60 gives 262 Hz.
  Send(0x90, 60, 0);
  core.ProcessMidiKeys();
  ExpectAllFrequencies(262);
}

TEST_F(MidiTest, KeysAreIgnoredWhileMidiResponseIsOff) {
  core.Store().Set(ParamId::SineGeneratorMidiThruCheckBox, 0);
  // Unchecking the box may itself render, so the count is cleared before the key is sent.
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
  // Each key gets its own render and the last key's frequency is the one left.
  EXPECT_EQ(renders, 3);
}

TEST_F(MidiTest, TheMidiThreadOnlyQueuesKeys) {
  constexpr int32_t kNotes = 50;
  std::thread midiThread([this] {
    for (int32_t i = 0; i < kNotes; ++i) {
      // Each note is followed by a control change on the same channel, which must neither queue
      // nor wake.
      Send(0x91, static_cast<uint8_t>(40 + i % 30), 64);
      Send(0xB1, 1, 64);
    }
    Send(0x91, 69, 64);
  });
  midiThread.join();

  // One wake for each of the 51 note-ons and none for the control changes.
  EXPECT_EQ(window.Wakes, kNotes + 1);
  // Nothing changes until the interface thread runs ProcessMidiKeys, so the MIDI thread never
  // touches the oscillators.
  ExpectUntouched();
  core.ProcessMidiKeys();
  ExpectAllFrequencies(440);
  EXPECT_EQ(renders, kNotes + 1);
}

// Keys and bar changes that come faster than renders share one render; the state at the end is the
// state of handling each of them in order with a render after each. The sound has no noise in
// it, so its samples must match too.
TEST(FoldedRendersTest, ABurstOfKeysAndBarChangesEndsAsInOrderHandlingWithOneRender) {
  struct Event {
    // A negative key marks a bar event; Bar and Value are read only then.
    int32_t Key;  // a note-on, or -1
    ParamId Bar;  // the bar moved when there is no key
    int32_t Value;
  };
  const std::vector<Event> burst = {
      {60, {}, 0},
      {-1, ParamId::Env1AttackBar, 40},
      {72, {}, 0},
      {-1, ParamId::SineGeneratorShapeBar, 2000},
      {-1, ParamId::Env1AttackBar, 41},
      {45, {}, 0},
      {-1, ParamId::SineGeneratorPhaseBar, 64},
      {81, {}, 0},
  };
  // Oscillators 1 and 2 are switched on and envelope 1 drives the volume, so the rendered sound
  // depends on both keys and bar moves.
  auto started = [](MurmitronCore& core) {
    core.Start();
    SetOscillator(core, 0,
                  {{ParamId::Oscillator1CheckBox, 1}, {ParamId::SineGeneratorVolumeBar, 128}});
    SetOscillator(core, 1,
                  {{ParamId::Oscillator2CheckBox, 1}, {ParamId::OscillatorSawRadioButton, 1}});
    SetControls(core, {{ParamId::VolumeModulationBox, SourceBit(kSourceEnv1)}});
    // A full render here sets the starting sound before any counting.
    core.RenderAll();
  };
  // A key is handled at once, exactly as the interface thread would after a wake; a bar goes
  // through UserSet, so its handler runs as if a user had moved it.
  auto play = [](MurmitronCore& core, FakeMidiIn& midi, const Event& event) {
    if (event.Key >= 0) {
      midi.Handler(0x90, static_cast<uint8_t>(event.Key), 100);
      core.ProcessMidiKeys();
    } else {
      core.Store().UserSet(event.Bar, event.Value);
    }
  };
  auto countRenders = [](MurmitronCore& core, int32_t& renders) {
    // Only a change of the Rendering lamp to on counts, so one render counts once however many
    // status changes it makes.
    core.ListenToStatus([&core, &renders](ParamId id) {
      if (id == ParamId::RenderingRadioButton && CoreProbe::Status(core).Rendering) ++renders;
    });
  };

  FakeMidiIn inOrderMidi;
  // This core has no window, so nothing can be folded into a later render.
  MurmitronCore inOrder{{.MidiIn = &inOrderMidi}};
  started(inOrder);
  int32_t inOrderRenders = 0;
  countRenders(inOrder, inOrderRenders);
  for (const Event& event : burst) play(inOrder, inOrderMidi, event);

  FakeMidiIn foldedMidi;
  FakeWindow window;
  MurmitronCore folded{{.MidiIn = &foldedMidi, .Window = &window}};
  started(folded);
  int32_t foldedRenders = 0;
  countRenders(folded, foldedRenders);
  int32_t pendingCalls = 0;
  for (const Event& event : burst) {
    // Each event runs at once, but its render is held back; RenderIsPending after each call shows
    // the render still waits.
    folded.ChangeRenderingLater([&] { play(folded, foldedMidi, event); });
    pendingCalls += folded.RenderIsPending() ? 1 : 0;
  }
  EXPECT_EQ(foldedRenders, 0);
  EXPECT_TRUE(folded.RenderIsPending());
  // CatchUp performs the one pending render for the whole burst.
  folded.CatchUp();
  EXPECT_FALSE(folded.RenderIsPending());

  EXPECT_EQ(inOrderRenders, static_cast<int32_t>(burst.size()));
  EXPECT_EQ(foldedRenders, 1);
  EXPECT_EQ(pendingCalls, static_cast<int32_t>(burst.size()));
  // Every control, every label, every oscillator record and both sample buffers must match, not
  // just the last frequency.
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    EXPECT_EQ(folded.Store().Get(id), inOrder.Store().Get(id)) << Info(id).Name;
  }
  for (size_t i = 0; i < kLabelCount; ++i) {
    EXPECT_EQ(folded.Label(static_cast<LabelId>(i)), inOrder.Label(static_cast<LabelId>(i)));
  }
  EXPECT_EQ(CoreProbe::Bank(folded).Oscillators, CoreProbe::Bank(inOrder).Oscillators);
  const SampleBuffer& a = folded.Sound();
  const SampleBuffer& b = inOrder.Sound();
  // Equal counts are asserted first, so std::equal never reads past the end of b's samples.
  ASSERT_EQ(a.Count, b.Count);
  EXPECT_TRUE(std::equal(a.Samples, a.Samples + a.Count, b.Samples));
  EXPECT_EQ(
      std::vector<int16_t>(folded.Playback().PlayBuffer(),
                           folded.Playback().PlayBuffer() + folded.Playback().PlayLength()),
      std::vector<int16_t>(inOrder.Playback().PlayBuffer(),
                           inOrder.Playback().PlayBuffer() + inOrder.Playback().PlayLength()));
}

}  // namespace
}  // namespace murmitron
