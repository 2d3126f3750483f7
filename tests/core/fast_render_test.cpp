// Whole renders through the quick paths against the straightforward arithmetic, on the two
// reference presets and on a small patch where the shared generator is drawn by every stage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "allocation_counter.h"
#include "core/sound_setup.h"
#include "core_probe.h"
#include "reference_presets.h"
#include "scratch_files.h"

namespace murmitron {
namespace {

using Build = std::function<void(MurmitronCore&)>;

// The noise, a Noise wave, random sources on the oscillators and the reverb: every stage that
// draws from the generator, so the draw order between them is checked too.
void BuildRandomPatch(MurmitronCore& core) {
  BuildTypicalPreset(core);
  SetOscillator(core, 4,
                {{ParamId::Oscillator5CheckBox, 1},
                 {ParamId::OscillatorRandomRadioButton, 1},
                 {ParamId::SineGeneratorFrequencyBar, 3000},
                 {ParamId::SineGeneratorFrequencyModulationBox, SourceBit(kSourceNoise)},
                 {ParamId::OscillatorFilteredCheckBox, 0}});
  SetOscillator(core, 1,
                {{ParamId::SineGeneratorShapeModulationBox, SourceBit(kSourceLfo1)},
                 {ParamId::SineGeneratorVolumeModulationBox, SourceBit(kSourceNoise)}});
  SetControls(core, {{ParamId::LFO1RandomRadioButton, 1}, {ParamId::NoiseVolumeBar, 40}});
}

std::unique_ptr<MurmitronCore> Render(const Build& build, bool straightforward) {
  auto core = std::make_unique<MurmitronCore>();
  CoreProbe::UseStraightforwardArithmetic(*core, straightforward);
  build(*core);
  core->RenderAll();
  return core;
}

void ExpectSameSound(const Build& build) {
  const auto expected = Render(build, true);
  const auto actual = Render(build, false);
  ASSERT_EQ(actual->Playback().PlayLength(), expected->Playback().PlayLength());
  ASSERT_GT(expected->Playback().PlayLength(), 0);
  int32_t worst = 0;
  int32_t loud = 0;
  for (int32_t i = 0; i < expected->Playback().PlayLength(); ++i) {
    worst = std::max(
        worst, std::abs(actual->Playback().PlayBuffer()[i] - expected->Playback().PlayBuffer()[i]));
    if (std::abs(expected->Playback().PlayBuffer()[i]) > 1000) ++loud;
  }
  EXPECT_LE(worst, 1);
  EXPECT_GT(loud, expected->Playback().PlayLength() / 10) << "the patch should make a sound";
  EXPECT_EQ(CoreProbe::Random(*actual).RandomSeed, CoreProbe::Random(*expected).RandomSeed);
}

TEST(FastRenderTest, HeavyPresetSoundsAsTheStraightforwardRender) {
  const auto folder = test::MakeScratchDir();
  ExpectSameSound([&](MurmitronCore& core) { ASSERT_EQ(BuildHeavyPreset(core, *folder), ""); });
}

TEST(FastRenderTest, TypicalPresetSoundsAsTheStraightforwardRender) {
  ExpectSameSound(BuildTypicalPreset);
}

TEST(FastRenderTest, RandomStagesDrawInTheStraightforwardOrder) {
  ExpectSameSound(BuildRandomPatch);
}

// The preset files the benchmarks' presets were saved to still open to the same sound.
TEST(FastRenderTest, SavedReferencePresetsOpenToTheBuiltSound) {
  const auto folder = test::MakeScratchDir();
  const std::string presets = std::string(MURMITRON_SOURCE_DIR) + "/tests/data/reference";
  for (const bool heavy : {true, false}) {
    SCOPED_TRACE(heavy ? "heavy" : "typical");
    MurmitronCore built;
    if (heavy) {
      ASSERT_EQ(BuildHeavyPreset(built, *folder), "");
    } else {
      BuildTypicalPreset(built);
    }
    // The heavy preset finds its samples beside it, in the current directory.
    ASSERT_EQ(::chdir(presets.c_str()), 0);
    MurmitronCore opened;
    const FileResult result = opened.OpenPreset(heavy ? "heavy.mrp" : "typical.mrp");
    ASSERT_FALSE(result) << result->Text;
    // Both from the same generator state: the noise and the reverb draw from it.
    CoreProbe::ResetRandom(opened);
    CoreProbe::ResetRandom(built);
    built.RenderAll();
    opened.RenderAll();
    ASSERT_EQ(opened.Playback().PlayLength(), built.Playback().PlayLength());
    EXPECT_TRUE(std::equal(built.Playback().PlayBuffer(),
                           built.Playback().PlayBuffer() + built.Playback().PlayLength(),
                           opened.Playback().PlayBuffer()));
  }
}

// Every buffer and table was made with the core; a render, full or cached, allocates nothing.
TEST(FastRenderTest, RenderAllocatesNothing) {
  const auto folder = test::MakeScratchDir();
  MurmitronCore core;
  ASSERT_EQ(BuildHeavyPreset(core, *folder), "");
  SetControls(core, {{ParamId::SilenceLengthScrollBar, 8}});
  core.RenderAll();
  testing::AllocationCounter counter;
  core.RenderAll();
  core.Store().UserSet(ParamId::CutOffBar, 120);
  EXPECT_EQ(counter.Count(), 0u);
}

// The tables and buffers come untouched with the core and take memory only as a sound reaches
// into them, so even the first render of the longest sound allocates nothing.
TEST(FastRenderTest, FirstRenderOfTheLongestSoundAllocatesNothing) {
  MurmitronCore core;
  core.Start();
  BuildTypicalPreset(core);
  core.RenderAll();
  // The length's label may take memory; the render may not.
  const ParamId length = ParamId::SilenceLengthScrollBar;
  SetControls(core, {{ParamId::AutoRegenerateCheckBox, 0}, {length, Info(length).Max}});
  testing::AllocationCounter counter;
  core.RenderAll();
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(core.Sound().Count, kMaxSoundLength);
}

}  // namespace
}  // namespace murmitron
