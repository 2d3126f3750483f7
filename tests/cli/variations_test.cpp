// Variations: changes named on the command line and in an actions file, made after the preset is
// opened as the user makes them in the window, with the same sound, preset and controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "core/control_listing.h"
#include "core/murmitron_core.h"
#include "core/sound_setup.h"
#include "files/sound_export.h"
#include "renderer_fixture.h"
#include "scratch_files.h"

namespace murmitron::test {
namespace {

using P = ParamId;

class Variations : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeTonePreset());
  }
};

// The changes touch a bar, a second oscillator through its radio button, a wave button, a
// modulation list, the noise (so the random numbers' order counts), a curve editor's button, the
// sequencer's transposition, and the saving format.
TEST_F(Variations, ChangesGiveWhatTheSameChangesGiveInTheWindow) {
  {
    std::ofstream script("changes.txt");
    script << "# a second oscillator, square\n"
              "set Oscillator2RadioButton 1\n"
              "set Oscillator2CheckBox 1   # on\n"
              "set OscillatorSquareRadioButton 1\n"
              "set SineGeneratorFrequencyBar 220\n"
              "\n"
              "set VolumeModulationBox 1,4\n"
              "press WaveFormGraphBox.InvertButton\n";
  }
  const RunOutcome run = RunRenderer(
      {kTonePreset, "--set", "Env1AttackBar=40", "--actions", "changes.txt", "--set",
       "NoiseVolumeBar=30", "--press", "SequencerPlus12Button", "--set", "SaveTypeWAVRadioButton=1",
       "--output", "variation.wav", "--save-preset", "variation", "--print-controls"});
  ASSERT_EQ(run.Status, kAllSaved) << run.Err;

  MurmitronCore core;
  core.Start();
  ASSERT_FALSE(core.OpenPreset(kTonePreset));
  ParameterStore& store = core.Store();
  store.UserSet(P::AutoRegenerateCheckBox, 0);
  store.UserSet(P::Env1AttackBar, 40);
  store.UserSet(P::Oscillator2RadioButton, 1);
  store.UserSet(P::Oscillator2CheckBox, 1);
  store.UserSet(P::OscillatorSquareRadioButton, 1);
  store.UserSet(P::SineGeneratorFrequencyBar, 220);
  store.UserSet(P::VolumeModulationBox, SourceBit(kSourceEnv1) | SourceBit(kSourceLfo1));
  core.EditCurve(CurveId::kWaveForm).Invert();
  store.UserSet(P::NoiseVolumeBar, 30);
  core.Transpose(12);
  store.UserSet(P::SaveTypeWAVRadioButton, 1);
  store.UserSet(P::AutoRegenerateCheckBox, 1);
  bool taken = false;
  ASSERT_FALSE(
      WriteSoundFile("window.wav", CheckedSaveFormat(core.Store()), core.Sound(), false, taken));
  ASSERT_FALSE(core.SavePreset("window"));

  EXPECT_EQ(ReadBytes("variation.wav"), ReadBytes("window.wav"));
  EXPECT_EQ(ReadBytes("variation.mrp"), ReadBytes("window.mrp"));
  EXPECT_EQ(run.Out, "variation.wav\nvariation.mrp\n" + ControlValueLines(core));
  EXPECT_NE(run.Out.find("\nNoiseVolumeLabel=Volume: 11.7    \n"), std::string::npos);

  // The changes did change the sound.
  ASSERT_EQ(RunRenderer({kTonePreset, "--format", "wav", "--output", "plain.wav"}).Status,
            kAllSaved);
  EXPECT_NE(ReadBytes("plain.wav"), ReadBytes("variation.wav"));
}

TEST_F(Variations, ControlsArePrintedAfterEachPresetsFiles) {
  const RunOutcome run = RunRenderer({kTonePreset, kEmptyPreset, "--print-controls"});
  ASSERT_EQ(run.Status, kAllSaved) << run.Err;
  const size_t second = run.Out.find("Snd1.xi\n");
  ASSERT_NE(second, std::string::npos);
  EXPECT_TRUE(run.Out.starts_with("Snd0.xi\nSamplesVolumeBar=128\n"));
  EXPECT_NE(run.Out.find("Oscillator1CheckBox=1\n"), std::string::npos);
  EXPECT_NE(run.Out.find("Oscillator1CheckBox=0\n", second), std::string::npos);
  const std::string last = run.Out.substr(second + std::string("Snd1.xi\n").size());
  EXPECT_EQ(std::count(last.begin(), last.end(), '\n'), kParamCount + kLabelCount);
}

// The controls printed as actions, run on the start-up preset, set every control as printed;
// the written path is a comment, so the whole output is the script. A modulation list with
// nothing selected reads "set NAME", as "--set NAME=" sets it.
TEST_F(Variations, ControlsPrintedAsActionsSetTheSameControls) {
  const RunOutcome varied = RunRenderer({kTonePreset,
                                         "--set",
                                         "Oscillator3RadioButton=1",
                                         "--set",
                                         "Oscillator3CheckBox=1",
                                         "--set",
                                         "OscillatorSawRadioButton=1",
                                         "--set",
                                         "SineGeneratorFrequencyBar=300",
                                         "--set",
                                         "VolumeModulationBox=1,4",
                                         "--set",
                                         "Pattern2RadioButton=1",
                                         "--set",
                                         "Note3ComboBox=40",
                                         "--set",
                                         "LFO1RandomRadioButton=1",
                                         "--set",
                                         "SampleLengthComboBox=2",
                                         "--set",
                                         "Env2AttackBar=77",
                                         "--set",
                                         "SampleFrequencyModulationBox=",
                                         "--save-preset",
                                         "varied"});
  ASSERT_EQ(varied.Status, kAllSaved) << varied.Err;
  const auto controlsOf = [](const RunOutcome& run) {
    EXPECT_EQ(run.Status, kAllSaved) << run.Err;
    return run.Out.substr(run.Out.find('\n') + 1);  // after the written file's line
  };
  const std::string printed = controlsOf(RunRenderer({"varied.mrp", "--print-controls"}));
  ASSERT_NE(printed.find("VolumeModulationBox=18\n"), std::string::npos);

  const RunOutcome asActions =
      RunRenderer({"varied.mrp", "--print-controls", "--controls-as-actions"});
  ASSERT_EQ(asActions.Status, kAllSaved) << asActions.Err;
  // The choice of oscillator and pattern first (a preset opens on the first of each).
  EXPECT_TRUE(asActions.Out.starts_with(
      "# Snd2.xi\nset Oscillator1RadioButton 1\nset Pattern1RadioButton 1\n"))
      << asActions.Out.substr(0, 80);
  EXPECT_NE(asActions.Out.find("\nset VolumeModulationBox 1,4\n"), std::string::npos);
  EXPECT_NE(asActions.Out.find("\nset SampleFrequencyModulationBox\n"), std::string::npos);
  std::ofstream("state.txt") << asActions.Out;
  EXPECT_EQ(controlsOf(RunRenderer({kEmptyPreset, "--actions", "state.txt", "--print-controls"})),
            printed);

  const std::string emptied =
      controlsOf(RunRenderer({"varied.mrp", "--set", "VolumeModulationBox=", "--print-controls"}));
  EXPECT_NE(emptied.find("\nVolumeModulationBox=0\n"), std::string::npos);
}

// --mutate: K variations, each from the preset as opened, the same for the same seed and never
// drawn from the synthesizer's own generator (the unmutated sound stays the opened one).
TEST_F(Variations, MutateWritesTheSameVariationsForTheSameSeed) {
  const auto mutate = [](const std::string& seed, const std::string& output) {
    return RunRenderer({kTonePreset, "--format", "wav", "--mutate", "medium", "--seed", seed,
                        "--count", "3", "--output", output});
  };
  const RunOutcome first = mutate("3", "v.wav");
  ASSERT_EQ(first.Status, kAllSaved) << first.Err;
  EXPECT_EQ(first.Out, "v-0.wav\nv-1.wav\nv-2.wav\n");
  ASSERT_EQ(mutate("3", "w.wav").Status, kAllSaved);
  ASSERT_EQ(mutate("4", "x.wav").Status, kAllSaved);
  for (const char* k : {"0", "1", "2"}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(ReadBytes(std::string("v-") + k + ".wav"), ReadBytes(std::string("w-") + k + ".wav"));
  }
  EXPECT_NE(ReadBytes("v-0.wav"), ReadBytes("v-1.wav"));
  EXPECT_NE(ReadBytes("v-0.wav"), ReadBytes("x-0.wav"));
  // The files are refused before anything is written when one exists.
  const RunOutcome again = mutate("3", "v.wav");
  EXPECT_EQ(again.Status, kNotAllSaved);
  EXPECT_EQ(again.Out, "");
}

TEST_F(Variations, TheParameterListNeedsNoPreset) {
  const RunOutcome run = RunRenderer({"--list-params"});
  EXPECT_EQ(run.Status, kAllSaved);
  EXPECT_EQ(run.Out, ListControls());
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(SoundFilesHere(), std::vector<std::string>{});
}

}  // namespace
}  // namespace murmitron::test
