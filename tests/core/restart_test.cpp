// A restarted core is a fresh one: whatever a session changed, every part the window, the
// renderer or a preset can see is as a newly started core has it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/murmitron_core.h"
#include "core_probe.h"
#include "fakes.h"
#include "golden_presets.h"
#include "scratch_files.h"

namespace murmitron {
namespace {

using test::EnterScratchDir;

// A core with its window and the window's file commands, used as a user uses them.
struct WindowedCore {
  FakeWindow window;
  MurmitronCore core{{.Window = &window}};
  FileCommands files{core, window, window};
};

// Changes every part of the session a user reaches: controls of each page (through the golden
// presets, which set oscillators, patterns and curves), the oscillator and pattern shown, both
// curves, the slots (through the file commands), the random generator, a render left pending.
void UseForAWhile(WindowedCore& used) {
  MurmitronCore& core = used.core;
  for (const GoldenPreset& preset : GoldenPresets()) BuildGoldenPreset(core, preset);
  CoreProbe::SelectOscillator(core, 6);
  CoreProbe::SelectPattern(core, 1);
  core.Store().UserSet(ParamId::DrawEnv2RadioButton, 1);
  core.Store().UserSet(ParamId::SaveTypeWAVRadioButton, 1);
  for (CurveId id : {CurveId::kWaveForm, CurveId::kEnvelope}) {
    DrawnCurve& curve = core.EditCurve(id);
    curve.Clear();
    curve.AppendPoint(0, 3000);
    curve.AppendPoint(9000, -2000);
    curve.AppendPoint(kGraphMaxPosition, 1000);
    core.FinishCurveStroke();
  }
  core.ByteSwapSample(kSlot1);
  core.Waveform().Resize(300, 120);
  used.window.DialogAnswer = "remembered.mrp";
  used.files.SavePreset();
  used.files.OpenPreset();
  used.window.DialogAnswer = "remembered.wav";
  used.files.ExportSound();
  used.files.ImportAudio(kSlot2);
  used.window.DialogAnswer = "remembered.smp";
  used.files.LoadSample(kSlot2);
  used.window.DialogAnswer.clear();
  core.ChangeRenderingLater([&core] { core.Store().UserSet(ParamId::MainVolumeBar, 17); });
}

std::vector<int16_t> SamplesOf(const SampleBuffer& buffer) {
  return {buffer.Samples, buffer.Samples + buffer.Count};
}

void ExpectSameCurve(const GraphCurve& restarted, const GraphCurve& fresh, const char* which) {
  SCOPED_TRACE(which);
  ASSERT_EQ(restarted.Count, fresh.Count);
  for (int32_t i = 0; i < fresh.Count; ++i) EXPECT_EQ(restarted.Points[i], fresh.Points[i]) << i;
}

TEST(RestartTest, ARestartedCoreIsAFreshOne) {
  const auto scratch = EnterScratchDir();
  ASSERT_EQ(WriteGoldenSamples(), "");
  WindowedCore restarted, fresh;
  UseForAWhile(restarted);
  restarted.core.Restart();
  fresh.core.Start();
  const MurmitronCore& a = restarted.core;
  const MurmitronCore& b = fresh.core;

  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    EXPECT_EQ(a.ControlValue(id), b.ControlValue(id)) << Info(id).Name;
  }
  for (int32_t i = 0; i < kLabelCount; ++i) {
    EXPECT_EQ(a.Label(LabelId(i)), b.Label(LabelId(i))) << kLabelInfo[i].Name;
  }
  EXPECT_EQ(CoreProbe::Bank(a).Selected, CoreProbe::Bank(b).Selected);
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    EXPECT_EQ(std::memcmp(&CoreProbe::Bank(a).Oscillators[n], &CoreProbe::Bank(b).Oscillators[n],
                          sizeof(OscillatorParams)),
              0)
        << "oscillator " << n;
  }
  EXPECT_EQ(CoreProbe::Patterns(a).Current, CoreProbe::Patterns(b).Current);
  for (int32_t q = 0; q < kPatternCount; ++q) {
    for (int32_t k = 0; k < kPatternSteps; ++k) {
      const SequencerStep& x = CoreProbe::Patterns(a).Patterns[q][k];
      const SequencerStep& y = CoreProbe::Patterns(b).Patterns[q][k];
      EXPECT_TRUE(x.Note == y.Note && x.Portamento == y.Portamento && x.Sustain == y.Sustain)
          << "pattern " << q << " step " << k;
    }
  }
  ExpectSameCurve(CoreProbe::Curve(a, CurveId::kWaveForm), CoreProbe::Curve(b, CurveId::kWaveForm),
                  "waveform curve");
  ExpectSameCurve(CoreProbe::Curve(a, CurveId::kEnvelope), CoreProbe::Curve(b, CurveId::kEnvelope),
                  "envelope curve");
  for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
    EXPECT_EQ(SamplesOf(a.Slots().Samples(slot)), SamplesOf(b.Slots().Samples(slot))) << slot;
    EXPECT_EQ(a.Slots().StoredName(slot), b.Slots().StoredName(slot)) << slot;
  }
  EXPECT_EQ(CoreProbe::Random(a).RandomSeed, CoreProbe::Random(b).RandomSeed);
  EXPECT_EQ(SamplesOf(a.Sound()), SamplesOf(b.Sound()));
  EXPECT_EQ(a.Playback().PlayLength(), b.Playback().PlayLength());
  EXPECT_EQ(a.RenderIsPending(), b.RenderIsPending());
  EXPECT_EQ(CoreProbe::OscillatorsStale(a), CoreProbe::OscillatorsStale(b));
  EXPECT_EQ(CoreProbe::CustomLengthEnabled(a), CoreProbe::CustomLengthEnabled(b));
  EXPECT_EQ(CheckedSaveFormat(CoreProbe::Store(a)), CheckedSaveFormat(CoreProbe::Store(b)));
  EXPECT_EQ(CoreProbe::StartupPreset(a).Bytes, CoreProbe::StartupPreset(b).Bytes);
  const std::vector<WavePoint>& lineA = restarted.core.Waveform().Polyline();
  const std::vector<WavePoint>& lineB = fresh.core.Waveform().Polyline();
  ASSERT_EQ(lineA.size(), lineB.size());
  for (size_t i = 0; i < lineB.size(); ++i) {
    EXPECT_EQ(lineA[i].X, lineB[i].X) << i;
    EXPECT_EQ(lineA[i].Y, lineB[i].Y) << i;
  }
  // The next render of each draws the same numbers and makes the same sound.
  restarted.core.RenderAll();
  fresh.core.RenderAll();
  EXPECT_EQ(SamplesOf(a.Sound()), SamplesOf(b.Sound()));
  EXPECT_EQ(CoreProbe::Random(a).RandomSeed, CoreProbe::Random(b).RandomSeed);
}

}  // namespace
}  // namespace murmitron
