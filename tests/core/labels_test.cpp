/*
 * Checks the text each value label shows at chosen control positions, the captions that controls
 * write at their start positions, fixed-point rounding, and the wording of playback-rate notes.
 * Every case in the table is applied through the store, so the control's own handler writes the
 * label, and the label is read back from the core. Each test builds a fresh core and holds
 * rendering back with a RenderSuppressor for the whole test, so only label writing is under test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "core/murmitron_core.h"

namespace murmitron::test {
namespace {

// Moves a bar to p so that its handler runs even when the bar already stands at p.
void MoveTo(MurmitronCore& core, ParamId id, int32_t p) {
  // The handler may only fire when the stored value changes, so the bar first goes to an end it is
  // not meant to stop at. Example: with Max 256, moving to 256 goes to Min first and then 256;
  // moving to 10 goes to 256 first and then 10.
  const ParamInfo& info = Info(id);
  core.Store().Set(id, p == info.Max ? info.Min : info.Max);
  core.Store().Set(id, p);
}

// If the text is empty or all blanks, find_last_not_of gives npos, npos + 1 wraps to 0, and the
// whole string is erased.
std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// One row of the table: the control moved, the position it is moved to, the label that must
// change, and the exact text expected, trailing blanks included.
struct LabelCase {
  ParamId Control;
  int32_t Position;
  LabelId Label;
  std::string_view Text;
};

using P = ParamId;
using L = LabelId;

// clang-format off
constexpr LabelCase kCases[] = {
  {P::SamplesVolumeBar, 128, L::VolumeLabel, "Volume: 50.0   "},
  {P::SamplesVolumeBar, 1, L::VolumeLabel, "Volume: 0.4   "},
  {P::CrossFaderBar, 0, L::CrossFaderLabel, "Cross Fader: [100/0]  "},
  {P::CrossFaderBar, 1, L::CrossFaderLabel, "Cross Fader: [99/0]  "},
  {P::CrossFaderBar, 128, L::CrossFaderLabel, "Cross Fader: [50/50]  "},
  {P::CrossFaderBar, 256, L::CrossFaderLabel, "Cross Fader: [0/100]  "},
  {P::SampleFrequencyScrollBar, -512, L::SampleFrequencyLabel, "Frequency: -200.0%    "},
  {P::SilenceLengthScrollBar, 10, L::SilenceLengthLabel, "Length: 0.227s, 10K    "},
  {P::SilenceLengthScrollBar, 256, L::SilenceLengthLabel, "Length: 5.805s, 256K    "},

  {P::PreOverdriveScrollBar, 24, L::PreOverdriveLabel, "PreOverdrive: 1.5   "},
  {P::PostOverdriveScrollBar, 256, L::PostOverdriveLabel, "PostOverdrive: 16.0   "},
  {P::WrapOverdriveScrollBar, 48, L::WrapOverdriveLabel, "WrapOverdrive: 1.5   "},
  {P::FeedBackDelayScrollBar, 220, L::FeedBackDelayLabel, "Delay: 79.819ms (3.520K)"},
  {P::FeedBackDelayScrollBar, 0, L::FeedBackDelayLabel, "Delay: 0.000ms (0.000K)"},
  {P::FeedBackDelayScrollBar, 4096, L::FeedBackDelayLabel, "Delay: 1486.077ms (65.536K)"},
  {P::AdditionalSilenceScrollBar, 1, L::AdditionalSilenceLabel,
   "Additional Silence: 0.01sec (1K)"},
  {P::AdditionalSilenceScrollBar, 16, L::AdditionalSilenceLabel,
   "Additional Silence: 0.13sec (16K)"},

  {P::NoiseVolumeBar, 256, L::NoiseVolumeLabel, "Volume: 100.0    "},
  {P::SineGeneratorVolumeBar, 255, L::SineGeneratorVolumeLabel, "Volume: 99  "},
  {P::SineGeneratorFrequencyBar, 440, L::SineGeneratorFrequencyLabel,
   "Frequency: 440Hz (A-5+0)        "},
  // 9 Hz stands in the note table twice; the lower note wins.
  {P::SineGeneratorFrequencyBar, 9, L::SineGeneratorFrequencyLabel,
   "Frequency: 9Hz (C#0+0)        "},
  {P::SineGeneratorFrequencyBar, 0, L::SineGeneratorFrequencyLabel,
   "Frequency: 0Hz (C-0-8)        "},
  {P::SineGeneratorFrequencyBar, 11000, L::SineGeneratorFrequencyLabel,
   "Frequency: 11000Hz (F-10-176)        "},
  {P::SineGeneratorRelativeFrequencyBar, 1005, L::SineGeneratorRelativeFrequencyLabel,
   "Relative frequency: 100.5   "},
  {P::SineGeneratorShapeBar, 500, L::ShapeLabel, "Shape: 0.488   "},
  {P::SineGeneratorPhaseBar, 255, L::SineGeneratorPhaseLabel, "Phase: 359\u00B0   "},
  {P::SineGeneratorPhaseBar, 128, L::SineGeneratorPhaseLabel, "Phase: 180\u00B0   "},
  {P::SineGeneratorPhaseBar, 1, L::SineGeneratorPhaseLabel, "Phase: 1\u00B0   "},
  {P::OscillatorsVolumeScrollBar, 255, L::OscillatorsVolumeLabel, "Volume: 99    "},

  {P::Env1AttackBar, 1, L::Env1AttackLabel, "Attack: 0.4%"},
  {P::Env2SustainBar, 256, L::Env2SustainLabel, "Sustain: 100.0%"},
  {P::Env1FadeOutBar, 180, L::Env1FadeOutLabel, "Fade Out: 70.3%"},
  {P::Env3FadeOutBar, 16, L::Env3FadeOutLabel, "Fade Out: 6.3%"},
  {P::Env2AmplitudeBar, 512, L::Env2AmplitudeLabel, "Amplitude: 50.0  "},
  {P::Env1BaseBar, -1, L::Env1BaseLabel, "Base: -0.1    "},
  {P::Env3BaseBar, -1024, L::Env3BaseLabel, "Base: -100.0    "},
  {P::Env2ShapeBar, 1, L::Env2ShapeLabel, "Shape: 0.004    "},
  {P::Env3IterationsBar, 32, L::Env3IterationsLabel, "Iterations: 32  "},
  // The other envelopes' rows, one position each.
  {P::Env2AttackBar, 256, L::Env2AttackLabel, "Attack: 100.0%"},
  {P::Env3AttackBar, 0, L::Env3AttackLabel, "Attack: 0.0%"},
  {P::Env1SustainBar, 128, L::Env1SustainLabel, "Sustain: 50.0%"},
  {P::Env3SustainBar, 0, L::Env3SustainLabel, "Sustain: 0.0%"},
  {P::Env2FadeOutBar, 0, L::Env2FadeOutLabel, "Fade Out: 0.0%"},
  {P::Env1AmplitudeBar, 0, L::Env1AmplitudeLabel, "Amplitude: 0.0  "},
  {P::Env3AmplitudeBar, 1024, L::Env3AmplitudeLabel, "Amplitude: 100.0  "},
  {P::Env2BaseBar, 1024, L::Env2BaseLabel, "Base: 100.0    "},
  {P::Env1ShapeBar, 512, L::Env1ShapeLabel, "Shape: 2.000    "},
  {P::Env3ShapeBar, 0, L::Env3ShapeLabel, "Shape: 0.000    "},
  {P::Env1IterationsBar, 2, L::Env1IterationsLabel, "Iterations: 2  "},
  {P::Env2IterationsBar, 1, L::Env2IterationsLabel, "Iterations: 1  "},

  {P::LFO1FrequencyBar, 1, L::LFO1FrequencyLabel, "Frequency: 0.1Hz"},
  {P::LFO2FrequencyBar, 1600, L::LFO2FrequencyLabel, "Frequency: 100.0Hz"},
  {P::LFO1AmplitudeBar, 128, L::LFO1AmplitudeLabel, "Amplitude: 3.13"},
  {P::LFO2AmplitudeBar, 1, L::LFO2AmplitudeLabel, "Amplitude: 0.02"},
  {P::LFO1BaseBar, -16, L::LFO1BaseLabel, "Base: -6.3   "},
  {P::LFO2BaseBar, 256, L::LFO2BaseLabel, "Base: 100.0   "},
  {P::NoiseFrequencyScrollBar, 8820, L::NoiseFrequencyLabel, "Frequency: 44100Hz "},
  {P::NoiseAmplitudeScrollBar, 128, L::NoiseAmplitudeLabel, "Amplitude: 3.13   "},
  {P::NoiseBaseScrollBar, 256, L::NoiseBaseLabel, "Base: 100.0   "},

  {P::ResonanceVolumeBar, 512, L::ResonanceVolumeLabel, "Volume: 200.0"},
  {P::ResonanceFrequencyBar, 100, L::ResonanceFrequencyLabel, "Frequency: 620.4Hz     "},
  {P::ResonanceFrequencyBar, 2048, L::ResonanceFrequencyLabel, "Frequency: 12705.3Hz     "},
  {P::ResonanceCalmingSpeedBar, 240, L::ResonanceCalmingSpeedLabel, "Calming speed: 0.063   "},
  {P::ResonanceCalmingSpeedBar, 0, L::ResonanceCalmingSpeedLabel, "Calming speed: 1.000   "},
  {P::ResonanceDependenceScrollBar, 128, L::ResonanceCalmingDependenceLabel,
   "Calming dependence: 50.0%   "},

  {P::SequencerSustainScrollBar, 256, L::SequencerSustainAngleLabel,
   "Sustain Angle: 90.0\u00B0  "},
  {P::SequencerDecayScrollBar, 1, L::SequencerDecayAngleLabel, "Decay Angle: 0.4\u00B0  "},
  {P::SequencerAmplitudeScrollBar, 0, L::SequencerAmplitudeLabel, "Amplitude: 0.0%   "},
  {P::SequencerDecayStartScrollBar, 128, L::SequencerDecayLabel, "Decay start: 50.0%   "},
  {P::SequencerAttackLengthScrollBar, 0, L::SequencerAttackLengthLabel,
   "Attack length: 0.0%   "},
};
// clang-format on

// Labels are written while rendering is held back, so this needs no render; that also shows
// that a bulk update (a preset load) keeps the labels in step.
TEST(LabelsTest, EveryLabelledControlWritesItsText) {
  // The core is not started, so what is checked is how the store's handlers write labels.
  MurmitronCore core;
  RenderSuppressor quiet(core.Store());
  std::set<LabelId> covered;
  // The rows run in order on one core, so a row may follow another row for the same control;
  // MoveTo's detour makes each row fire its handler anyway.
  for (const LabelCase& c : kCases) {
    MoveTo(core, c.Control, c.Position);
    EXPECT_EQ(core.Label(c.Label), c.Text) << Info(c.Control).Name << " at " << c.Position;
    // The set counts distinct labels, so a label tested at several positions counts once toward
    // the coverage check below.
    covered.insert(c.Label);
  }
  // Every value label but the playback rate's (written by the frequency bar's own handler); the
  // two sample name labels show file names, not values.
  EXPECT_EQ(static_cast<int32_t>(covered.size()), kLabelCount - 3);
  // These three checks name the labels the count above leaves out, so a table row added for any of
  // them breaks the count and points here.
  EXPECT_EQ(covered.count(LabelId::FrequencyLabel), 0u);
  EXPECT_EQ(covered.count(LabelId::Sample1Name), 0u);
  EXPECT_EQ(covered.count(LabelId::Sample2Name), 0u);
}

// Each label's caption from kLabelInfo is compared with what its control writes at its Start
// position, trailing blanks aside. The labels in olderWording are the ones whose start-up caption
// is worded differently from what the handler writes, so for them the two texts must differ.
TEST(LabelsTest, InitialCaptionsAreTheStartTextsApartFromAFewOlderWordings) {
  const std::set<LabelId> olderWording = {L::NoiseVolumeLabel,
                                          L::NoiseFrequencyLabel,
                                          L::AdditionalSilenceLabel,
                                          L::ResonanceFrequencyLabel,
                                          L::ResonanceCalmingDependenceLabel,
                                          L::SequencerSustainAngleLabel,
                                          L::SequencerDecayAngleLabel,
                                          L::SequencerAttackLengthLabel};
  MurmitronCore core;
  RenderSuppressor quiet(core.Store());
  // These five checks run before any control is moved, so they read the captions as construction
  // leaves them.
  EXPECT_EQ(core.Label(L::AdditionalSilenceLabel), "Additional Silence : 0.0sec (0K)");
  EXPECT_EQ(core.Label(L::ResonanceFrequencyLabel), "Frequency: 0Hz");
  EXPECT_EQ(core.Label(L::SineGeneratorPhaseLabel), "Phase: 0\u00B0");
  EXPECT_EQ(core.Label(L::SequencerSustainAngleLabel), "Sustain Angle: 0\u00B0");
  EXPECT_EQ(core.Label(L::NoiseFrequencyLabel), "Frequency: 2.0Hz");
  // The signal generator's label starts as start-up leaves it, showing 440 Hz.
  EXPECT_EQ(core.Label(L::SineGeneratorFrequencyLabel), "Frequency: 440Hz (A-5+0)        ");

  std::set<LabelId> seen;
  for (const LabelCase& c : kCases) {
    // The table can name a label several times; only its first row is used, since all that matters
    // here is the control and the label.
    if (!seen.insert(c.Label).second) continue;
    const std::string initial =
        TrimRight(std::string(kLabelInfo[static_cast<size_t>(c.Label)].InitialCaption));
    MoveTo(core, c.Control, Info(c.Control).Start);
    const std::string startText = TrimRight(core.Label(c.Label));
    if (olderWording.count(c.Label) != 0) {
      // Streaming the initial caption makes a failure show the old wording that was expected to
      // differ.
      EXPECT_NE(startText, initial) << initial;
    } else {
      EXPECT_EQ(startText, initial);
    }
  }
}

// Both the integer form (value, divisor, digits) and the double form (value, digits) round halves
// away from zero. Example: 1 / 16 is 0.0625; at three digits that is a tie and gives 0.063, not
// 0.062.
TEST(LabelsTest, FixedNotationRoundsTiesAwayFromZero) {
  EXPECT_EQ(FixedText(625, 100, 1), "6.3");
  EXPECT_EQ(FixedText(-625, 100, 1), "-6.3");
  // -6.24 is not a tie, so it rounds toward zero to -6.2, unlike -6.25 above.
  EXPECT_EQ(FixedText(-624, 100, 1), "-6.2");
  EXPECT_EQ(FixedText(1, 16, 3), "0.063");
  EXPECT_EQ(FixedText(359, 1, 0), "359");
  EXPECT_EQ(FixedText(6.25, 1), "6.3");
  EXPECT_EQ(FixedText(-6.25, 1), "-6.3");
  // A value below half of the last digit still prints every digit.
  EXPECT_EQ(FixedText(0.001, 2), "0.00");
}

// The rates the frequency bar reaches (1000..44100 in steps of 5), in words.
TEST(LabelsTest, APlaybackRateOtherThanTheSoundsOwnIsSaidInWords) {
  // An empty Note means that rate needs no note: 44100 is the rate the note treats as the sound's
  // own.
  const struct {
    int32_t Rate;
    const char* Note;
  } kCases[] = {
      {44100, ""},
      {22050, "Playing at 22050 Hz: an octave below the saved sound"},
      {11025, "Playing at 11025 Hz: two octaves below the saved sound"},
      {1380, "Playing at 1380 Hz: five octaves below the saved sound"},  // 2 cents off
      {33075, "Playing at 33075 Hz: 5.0 semitones below the saved sound"},
      {44095, "Playing at 44095 Hz: less than a tenth of a semitone below the saved sound"},
      {1000, "Playing at 1000 Hz: 65.6 semitones below the saved sound"},
  };
  // Each rate is streamed on failure, since the row alone would not say which case failed.
  for (const auto& c : kCases) EXPECT_EQ(PlaybackRateNote(c.Rate), c.Note) << c.Rate;
}

}  // namespace
}  // namespace murmitron::test
