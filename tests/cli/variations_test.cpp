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
  ASSERT_FALSE(WriteSoundFile("window.wav", core.CheckedSaveFormat(), core.Sound(), false, taken));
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

TEST_F(Variations, TheParameterListNeedsNoPreset) {
  const RunOutcome run = RunRenderer({"--list-params"});
  EXPECT_EQ(run.Status, kAllSaved);
  EXPECT_EQ(run.Out, ListControls());
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(SoundFilesHere(), std::vector<std::string>{});
}

}  // namespace
}  // namespace murmitron::test
