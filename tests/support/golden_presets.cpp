#include "golden_presets.h"

#include <array>
#include <cstdint>
#include <utility>

#include "core_probe.h"
#include "preset_controls.h"

namespace murmitron {
namespace {

// Sound lengths in SilenceLengthScrollBar steps of 1024 samples: a few thousand samples each,
// more where a stage needs time to be heard.
constexpr int32_t kShort = 2;
constexpr int32_t kMedium = 3;
constexpr int32_t kSequenceLength = 8;

constexpr int32_t kSample1Length = 3000;
constexpr int32_t kSample2Length = 2000;
constexpr double kSample1Hz = 330.0;
constexpr double kSample2Hz = 523.0;

constexpr int32_t kUnshaped = 1024;
constexpr int32_t kNoList = 0;

void SetLength(MurmitronCore& core, int32_t steps) {
  SetControls(core, {{ParamId::SampleLengthComboBox, kCustomLengthItem},
                     {ParamId::SilenceLengthScrollBar, steps}});
}

// A plain single-mode oscillator with nothing modulated.
Voice Plain(int32_t hz, WaveType wave, int32_t shape = kUnshaped) {
  return {.Frequency = hz,
          .Wave = wave,
          .Harmonics = false,
          .Shape = shape,
          .VolumeList = kNoList,
          .FrequencyList = kNoList,
          .ShapeList = kNoList};
}

void DrawCustomWave(DrawnCurve& curve) {
  static constexpr std::pair<int32_t, int32_t> kPoints[] = {
      {0, 0},    {1500, 26000}, {3000, 9000},    {5000, 18000},
      {8192, 0}, {9000, -8000}, {12000, -30000}, {16384, 0}};
  DrawCurve(curve, kPoints);
}

// Every wave once, in single mode, some shaped, one started at another phase, one at a relative
// frequency, one played after the filters.
void BuildWaves(MurmitronCore& core) {
  DrawCustomWave(core.EditCurve(CurveId::kWaveForm));
  SetVoice(core, 0, Plain(220, kWaveSin));
  SetVoice(core, 1, Plain(330, kWaveAbsSin, 700));
  SetVoice(core, 2, Plain(110, kWaveSquare, 1300));
  SetVoice(core, 3, Plain(440, kWaveTriangle), {{ParamId::SineGeneratorPhaseBar, 64}});
  SetVoice(core, 4, Plain(165, kWaveSaw), {{ParamId::SineGeneratorRelativeFrequencyBar, 1500}});
  SetVoice(core, 5, Plain(2000, kWaveNoise), {{ParamId::SineGeneratorVolumeBar, 40}});
  SetVoice(core, 6, Plain(275, kWaveCustom, 900));
  SetVoice(core, 7, Plain(50, kWaveSample1));
  SetVoice(core, 8, Plain(80, kWaveSample2));
  SetVoice(core, 9, Plain(550, kWaveDoubleSaw), {{ParamId::OscillatorFilteredCheckBox, 0}});
  ShowOscillator(core, 0);
  SetControls(core, {{ParamId::OscillatorsVolumeScrollBar, 96}});
  SetLength(core, kShort);
}

// Every wave with a harmonic form, with harmonics and shaping, one shaped by an LFO, one with
// harmonics of its own; without the calming filter.
void BuildHarmonics(MurmitronCore& core) {
  DrawCustomWave(core.EditCurve(CurveId::kWaveForm));
  Voice sine = Plain(220, kWaveSin, 800);
  sine.Harmonics = true;
  sine.ShapeList = Bit(kSourceLfo1);
  static constexpr int32_t kOwnHarmonics[] = {0,   64,  200, 256, 32,  250, 128, 256,
                                              180, 256, 90,  256, 256, 40,  256, 220};
  Settings own;
  for (int32_t m = 0; m < static_cast<int32_t>(std::size(kOwnHarmonics)); ++m) {
    own.push_back({Offset(ParamId::Harmonic1Bar, m), kOwnHarmonics[m]});
  }
  SetVoice(core, 0, sine, own);
  static constexpr std::pair<WaveType, int32_t> kShaped[] = {{kWaveAbsSin, 1024},
                                                             {kWaveSquare, 1500},
                                                             {kWaveTriangle, 1200},
                                                             {kWaveSaw, 600},
                                                             {kWaveCustom, 1800}};
  for (int32_t k = 0; k < static_cast<int32_t>(std::size(kShaped)); ++k) {
    Voice voice = Plain(110 * (k + 2), kShaped[k].first, kShaped[k].second);
    voice.Harmonics = true;
    SetVoice(core, k + 1, voice, {{ParamId::SineGeneratorVolumeBar, 48}});
  }
  ShowOscillator(core, 0);
  SetControls(core, {{ParamId::OscillatorsCalmCheckBox, 0},
                     {ParamId::OscillatorsVolumeScrollBar, 128},
                     {ParamId::LFO1FrequencyBar, 90}});
  SetLength(core, kShort);
}

// The three envelopes on the three lists of an oscillator and on the volume stage.
void BuildEnvelopes(MurmitronCore& core) {
  Voice saw = Plain(220, kWaveSaw);
  saw.VolumeList = Bit(kSourceEnv1);
  SetVoice(core, 0, saw);
  Voice sine = Plain(330, kWaveSin);
  sine.FrequencyList = Bit(kSourceEnv2);
  SetVoice(core, 1, sine);
  Voice triangle = Plain(110, kWaveTriangle, 1400);
  triangle.ShapeList = Bit(kSourceEnv3);
  SetVoice(core, 2, triangle);
  ShowOscillator(core, 0);
  SetControls(core, {{ParamId::Env1AttackBar, 30},
                     {ParamId::Env1SustainBar, 60},
                     {ParamId::Env1FadeOutBar, 120},
                     {ParamId::Env1ShapeBar, 100},
                     {ParamId::Env1IterationsBar, 3},
                     {ParamId::Env2AttackBar, 80},
                     {ParamId::Env2AmplitudeBar, 40},
                     {ParamId::Env2BaseBar, -10},
                     {ParamId::Env2ShapeBar, 400},
                     {ParamId::Env2IterationsBar, 2},
                     {ParamId::Env3SustainBar, 200},
                     {ParamId::Env3FadeOutBar, 40},
                     {ParamId::Env3AmplitudeBar, 512},
                     {ParamId::Env3BaseBar, 128},
                     {ParamId::VolumeModulationBox, Bit(kSourceEnv1)}});
  SetLength(core, kMedium);
}

// LFO 1 as a sine on a frequency, LFO 2 random on a volume and on the cut-off.
void BuildLfoSineRandom(MurmitronCore& core) {
  Voice sine = Plain(440, kWaveSin);
  sine.FrequencyList = Bit(kSourceLfo1);
  SetVoice(core, 0, sine);
  Voice square = Plain(220, kWaveSquare);
  square.VolumeList = Bit(kSourceLfo2);
  SetVoice(core, 1, square);
  ShowOscillator(core, 0);
  SetControls(core, {{ParamId::LFO1FrequencyBar, 80},
                     {ParamId::LFO1AmplitudeBar, 400},
                     {ParamId::LFO2RandomRadioButton, 1},
                     {ParamId::LFO2FrequencyBar, 300},
                     {ParamId::LFO2AmplitudeBar, 2048},
                     {ParamId::LFO2BaseBar, 100},
                     {ParamId::CutOffActiveBox, 1},
                     {ParamId::CutOffBar, 140},
                     {ParamId::CutOffModulationBox, Bit(kSourceNone) | Bit(kSourceLfo2)}});
  SetLength(core, kShort);
}

// LFO 1 random on a frequency and a shape, LFO 2 as a sine on the volume stage.
void BuildLfoRandomSine(MurmitronCore& core) {
  Voice saw = Plain(330, kWaveSaw, 1200);
  saw.FrequencyList = Bit(kSourceLfo1);
  saw.ShapeList = Bit(kSourceLfo1);
  SetVoice(core, 0, saw);
  SetControls(core, {{ParamId::LFO1RandomRadioButton, 1},
                     {ParamId::LFO1FrequencyBar, 500},
                     {ParamId::LFO1AmplitudeBar, 600},
                     {ParamId::LFO2SineRadioButton, 1},
                     {ParamId::LFO2FrequencyBar, 120},
                     {ParamId::LFO2AmplitudeBar, 3000},
                     {ParamId::VolumeModulationBox, Bit(kSourceLfo2)}});
  SetLength(core, kShort);
}

// The noise modulator on a frequency, the drawn graphic envelope on a volume, and the noise
// itself under them.
void BuildNoiseAndGraph(MurmitronCore& core) {
  static constexpr std::pair<int32_t, int32_t> kEnvelope[] = {
      {0, 0}, {800, 30000}, {3000, 12000}, {9000, 20000}, {14000, 4000}, {16384, 0}};
  DrawCurve(core.EditCurve(CurveId::kEnvelope), kEnvelope);
  Voice triangle = Plain(300, kWaveTriangle);
  triangle.FrequencyList = Bit(kSourceNoise);
  triangle.VolumeList = Bit(kSourceGraph);
  SetVoice(core, 0, triangle);
  SetControls(core, {{ParamId::NoiseFrequencyScrollBar, 400},
                     {ParamId::NoiseAmplitudeScrollBar, 1000},
                     {ParamId::NoiseBaseScrollBar, 20},
                     {ParamId::NoiseVolumeBar, 30}});
  SetLength(core, kShort);
}

// Two patterns of eight steps with rests, glides and held envelopes: the sequencer's pitch on a
// frequency and its envelope on the volume.
void BuildSequence(MurmitronCore& core) {
  using Step = SequencerStep;
  static constexpr std::array<Step, kPatternSteps> kFirst = {
      Step{34, 0, 0}, Step{37, 1, 0}, Step{41, 0, 1}, Step{0, 0, 0},
      Step{46, 1, 0}, Step{44, 0, 1}, Step{41, 0, 0}, Step{39, 1, 1}};
  static constexpr std::array<Step, kPatternSteps> kSecond = {
      Step{29, 0, 0}, Step{29, 0, 1}, Step{32, 1, 0}, Step{36, 0, 0},
      Step{0, 0, 0},  Step{41, 1, 1}, Step{36, 0, 0}, Step{34, 0, 1}};
  Voice saw = Plain(0, kWaveSaw);
  saw.FrequencyList = Bit(kSourceSeq);
  saw.VolumeList = Bit(kSourceSEnv);
  SetVoice(core, 0, saw);
  SetPatternSteps(core, 1, kSecond);
  SetPatternSteps(core, 0, kFirst);
  SetControls(core, {{ParamId::PatternLengthComboBox, 7},
                     {ParamId::NumberOfPatternsComboBox, 1},
                     {ParamId::SequencerSustainScrollBar, 100},
                     {ParamId::SequencerDecayScrollBar, 60},
                     {ParamId::SequencerAmplitudeScrollBar, 200},
                     {ParamId::SequencerDecayStartScrollBar, 100},
                     {ParamId::SequencerAttackLengthScrollBar, 8}});
  SetLength(core, kSequenceLength);
}

// Both samples through the cross fader, their pitch moved by the base step, an envelope and an
// LFO, and the sound as long as the first sample.
void BuildSamples(MurmitronCore& core) {
  SetControls(core, {{ParamId::Sample1CheckBox, 1},
                     {ParamId::Sample2CheckBox, 1},
                     {ParamId::SamplesVolumeBar, 200},
                     {ParamId::CrossFaderBar, 96},
                     {ParamId::SampleFrequencyScrollBar, 300},
                     {ParamId::SampleFrequencyModulationBox,
                      Bit(kSourceNone) | Bit(kSourceEnv1) | Bit(kSourceLfo2)},
                     {ParamId::Env1AmplitudeBar, 20},
                     {ParamId::LFO2FrequencyBar, 200},
                     {ParamId::LFO2AmplitudeBar, 80},
                     {ParamId::SampleLengthComboBox, kSample1LengthItem}});
}

// Pre-overdrive, the average and window filters and a modulated cut-off over a bright mix.
void BuildFilters(MurmitronCore& core) {
  SetVoice(core, 0, Plain(220, kWaveSquare));
  SetVoice(core, 1, Plain(330, kWaveSaw));
  ShowOscillator(core, 0);
  SetControls(core, {{ParamId::NoiseVolumeBar, 40},
                     {ParamId::PreOverdriveScrollBar, 48},
                     {ParamId::AverageFilterCheckBox, 1},
                     {ParamId::AverageFilterWindowWidthBar, 12},
                     {ParamId::AverageFilterTrebleVolumeBar, 180},
                     {ParamId::AverageFilterBassVolumeBar, 230},
                     {ParamId::WindowFilterActiveBox, 1},
                     {ParamId::FW_WindowPosBar, 6},
                     {ParamId::FW_WindowWidthBar, 20},
                     {ParamId::CutOffActiveBox, 1},
                     {ParamId::CutOffBar, 150},
                     {ParamId::CutOffModulationBox, Bit(kSourceNone) | Bit(kSourceEnv2)},
                     {ParamId::Env2AmplitudeBar, 300}});
  SetLength(core, kShort);
}

// The resonator at a fixed frequency and following an envelope and an LFO.
void BuildResonance(MurmitronCore& core) {
  SetVoice(core, 0, Plain(110, kWaveSaw));
  SetVoice(core, 1, Plain(220, kWaveSquare));
  ShowOscillator(core, 0);
  SetControls(core, {{ParamId::ResonanceActiveBox, 1},
                     {ParamId::ResonanceVolumeBar, 200},
                     {ParamId::ResonanceFrequencyBar, 400},
                     {ParamId::ResonanceFrequencyModulationBox,
                      Bit(kSourceNone) | Bit(kSourceEnv3) | Bit(kSourceLfo1)},
                     {ParamId::ResonanceCalmingSpeedBar, 200},
                     {ParamId::ResonanceDependenceScrollBar, 180},
                     {ParamId::Env3AmplitudeBar, 300},
                     {ParamId::LFO1AmplitudeBar, 2000}});
  SetLength(core, kShort);
}

// The resonator over a filtered oscillator while an unfiltered one is added after it: the
// resonance rings on the filtered sound only.
void BuildResonanceUnfiltered(MurmitronCore& core) {
  SetVoice(core, 0, Plain(110, kWaveSaw));
  SetVoice(core, 1, Plain(330, kWaveSquare), {{ParamId::OscillatorFilteredCheckBox, 0}});
  ShowOscillator(core, 0);
  SetControls(core, {{ParamId::ResonanceActiveBox, 1},
                     {ParamId::ResonanceVolumeBar, 300},
                     {ParamId::ResonanceFrequencyBar, 600},
                     {ParamId::ResonanceCalmingSpeedBar, 220},
                     {ParamId::ResonanceDependenceScrollBar, 100}});
  SetLength(core, kShort);
}

// The first oscillator as a short tone that fades out on envelope 1, for the echoes to repeat.
void SetShortTone(MurmitronCore& core, int32_t hz, WaveType wave, int32_t fadeOut) {
  Voice tone = Plain(hz, wave);
  tone.VolumeList = Bit(kSourceEnv1);
  SetVoice(core, 0, tone);
  SetControls(core, {{ParamId::Env1FadeOutBar, fadeOut}});
}

// A short plucked saw, echoed into appended silence.
void BuildFeedBack(MurmitronCore& core) {
  SetShortTone(core, 196, kWaveSaw, 40);
  SetControls(core, {{ParamId::FeedBackActiveCheckBox, 1},
                     {ParamId::AdditionalSilenceScrollBar, 4},
                     {ParamId::FeedBackDelayScrollBar, 20},
                     {ParamId::FeedBackVolumeScrollBar, 180}});
  SetLength(core, kShort);
}

// A sine blip whose cyclic echoes wrap the sound's end into its beginning, then the reverb.
void BuildEchoes(MurmitronCore& core) {
  SetShortTone(core, 440, kWaveSin, 30);
  SetControls(core, {{ParamId::FeedBackActiveCheckBox, 1},
                     {ParamId::FeedBackCyclicCheckBox, 1},
                     {ParamId::AdditionalSilenceScrollBar, 2},
                     {ParamId::FeedBackDelayScrollBar, 40},
                     {ParamId::FeedBackVolumeScrollBar, 200},
                     {ParamId::ReverbActiveCheckBox, 1},
                     {ParamId::ReverbLengthScrollBar, 60},
                     {ParamId::ReverbAttackScrollBar, 10},
                     {ParamId::ReverbCutOffScrollBar, 160},
                     {ParamId::ReverbVolumeScrollBar, 2000}});
  SetLength(core, kMedium);
}

// The wrap overdrive between the pre- and post-overdrive gains and the main volume.
void BuildOverdrive(MurmitronCore& core) {
  SetVoice(core, 0, Plain(220, kWaveSin));
  SetVoice(core, 1, Plain(331, kWaveTriangle));
  ShowOscillator(core, 0);
  SetControls(core, {{ParamId::PreOverdriveScrollBar, 32},
                     {ParamId::WrapOverdriveCheckBox, 1},
                     {ParamId::WrapOverdriveScrollBar, 96},
                     {ParamId::PostOverdriveScrollBar, 64},
                     {ParamId::MainVolumeBar, 200}});
  SetLength(core, kShort);
}

constexpr GoldenPreset kPresets[] = {
    {"waves", BuildWaves},
    {"harmonics", BuildHarmonics},
    {"envelopes", BuildEnvelopes},
    {"lfo-sine-random", BuildLfoSineRandom},
    {"lfo-random-sine", BuildLfoRandomSine},
    {"noise-graph", BuildNoiseAndGraph},
    {"sequence", BuildSequence},
    {"samples", BuildSamples},
    {"filters", BuildFilters},
    {"resonance", BuildResonance},
    {"feedback", BuildFeedBack},
    {"echoes", BuildEchoes},
    {"overdrive", BuildOverdrive},
    {"resonance-unfiltered", BuildResonanceUnfiltered},
};

}  // namespace

std::span<const GoldenPreset> GoldenPresets() { return kPresets; }

std::string WriteGoldenSamples() {
  std::string error = WriteToneSample(kGoldenSample1, kSample1Hz, kSample1Length);
  if (error.empty()) error = WriteToneSample(kGoldenSample2, kSample2Hz, kSample2Length);
  return error;
}

void BuildGoldenPreset(MurmitronCore& core, const GoldenPreset& preset) {
  core.Start();
  {
    RenderSuppressor quiet(core.Store());
    CoreProbe::LoadSample(core, kSlot1, kGoldenSample1);
    CoreProbe::LoadSample(core, kSlot2, kGoldenSample2);
  }
  preset.Build(core);
}

}  // namespace murmitron
