/*
 * Turns each kind of setup into a sequence of control actions appended to the Patch in call order,
 * so replaying them sets controls in the order the methods were called. Envelope and LFO controls
 * for unit n are found by stepping from unit 1's control by a fixed stride. Oscillator first
 * selects oscillator n and then writes the shared editing controls, so those values land on that
 * oscillator.
 */
#include "library/patch.h"

#include "core/sound_setup.h"

namespace murmitron::library {
namespace {

// The distance in ParamId between envelope 1's and envelope 2's controls; it relies on every
// envelope's controls lying in the same order at this one stride. kLfoControls is the same for the
// LFOs.
constexpr int32_t kEnvelopeControls = Index(ParamId::Env2AttackBar) - Index(ParamId::Env1AttackBar);
constexpr int32_t kLfoControls =
    Index(ParamId::LFO2FrequencyBar) - Index(ParamId::LFO1FrequencyBar);
constexpr int32_t kCustomLengthItem = 2;  // SampleLengthComboBox: "Custom"

ParamId EnvelopeControl(ParamId first, int32_t n) {
  // Envelope 3's control is envelope 1's moved by twice the stride; envelope 1's is unmoved.
  return Offset(first, (n - 1) * kEnvelopeControls);
}
ParamId LfoControl(ParamId first, int32_t n) { return Offset(first, (n - 1) * kLfoControls); }

}  // namespace

void Patch::Set(ParamId id, int32_t value) {
  actions_.push_back(
      ControlAction{.What = ControlAction::Kind::kSet, .Control = id, .Value = value});
}

void Patch::Oscillator(int32_t n, const OscillatorSetup& s) {
  // The radio button comes first: the SineGenerator controls that follow edit whichever oscillator
  // it selects.
  Set(Offset(ParamId::Oscillator1RadioButton, n), 1);
  Set(Offset(ParamId::Oscillator1CheckBox, n), 1);
  // The wave's value is its radio button's distance from the sine button.
  Set(Offset(ParamId::OscillatorSineRadioButton, s.Wave), 1);
  Set(ParamId::SineGeneratorFrequencyBar, s.Frequency);
  Set(ParamId::SineGeneratorRelativeFrequencyBar, s.Relative);
  Set(ParamId::SineGeneratorVolumeBar, s.Volume);
  Set(ParamId::SineGeneratorShapeBar, s.Shape);
  Set(ParamId::SineGeneratorPhaseBar, s.Phase);
  Set(ParamId::OscillatorFilteredCheckBox, s.Filtered ? 1 : 0);
  Set(ParamId::HarmonicsActiveCheckBox, s.Harmonics ? 1 : 0);
  Set(ParamId::SineGeneratorVolumeModulationBox, s.VolumeSources);
  Set(ParamId::SineGeneratorFrequencyModulationBox, s.FrequencySources);
  Set(ParamId::SineGeneratorShapeModulationBox, s.ShapeSources);
}

void Patch::Envelope(int32_t n, const EnvelopeSetup& s) {
  Set(EnvelopeControl(ParamId::Env1AttackBar, n), s.Attack);
  Set(EnvelopeControl(ParamId::Env1SustainBar, n), s.Sustain);
  Set(EnvelopeControl(ParamId::Env1FadeOutBar, n), s.FadeOut);
  Set(EnvelopeControl(ParamId::Env1AmplitudeBar, n), s.Amplitude);
  Set(EnvelopeControl(ParamId::Env1BaseBar, n), s.Base);
  Set(EnvelopeControl(ParamId::Env1ShapeBar, n), s.Shape);
  Set(EnvelopeControl(ParamId::Env1IterationsBar, n), s.Iterations);
}

void Patch::Lfo(int32_t n, const LfoSetup& s) {
  Set(LfoControl(ParamId::LFO1FrequencyBar, n), s.Frequency);
  Set(LfoControl(ParamId::LFO1AmplitudeBar, n), s.Amplitude);
  Set(LfoControl(ParamId::LFO1BaseBar, n), s.Base);
  Set(LfoControl(s.Random ? ParamId::LFO1RandomRadioButton : ParamId::LFO1SineRadioButton, n), 1);
}

void Patch::Length(int32_t steps) {
  // The length combo goes to its Custom item before the step count is set.
  Set(ParamId::SampleLengthComboBox, kCustomLengthItem);
  Set(ParamId::SilenceLengthScrollBar, steps);
}

void Patch::LowPass(int32_t cutOff) {
  Set(ParamId::CutOffActiveBox, 1);
  Set(ParamId::CutOffBar, cutOff);
  // No source in the cutoff's modulation list, so the cutoff stays where it is set.
  Set(ParamId::CutOffModulationBox, SourceBit(kSourceNone));
}

void Patch::HighPass(int32_t window) {
  Set(ParamId::AverageFilterCheckBox, 1);
  Set(ParamId::AverageFilterWindowWidthBar, window);
  // Treble at full and bass at zero keep only the part that differs from the average.
  Set(ParamId::AverageFilterTrebleVolumeBar, 256);
  Set(ParamId::AverageFilterBassVolumeBar, 0);
}

void Patch::Reverb(int32_t volume, int32_t lengthMs) {
  Set(ParamId::ReverbActiveCheckBox, 1);
  Set(ParamId::ReverbVolumeScrollBar, volume);
  Set(ParamId::ReverbLengthScrollBar, lengthMs);
}

void Patch::WrapOverdrive(int32_t gain) {
  Set(ParamId::WrapOverdriveCheckBox, 1);
  Set(ParamId::WrapOverdriveScrollBar, gain);
}

void Patch::Steps(std::span<const int32_t> notes) {
  Set(ParamId::Pattern1RadioButton, 1);
  for (size_t k = 0; k < notes.size(); ++k) {
    Set(Offset(ParamId::Note1ComboBox, static_cast<int32_t>(k)), notes[k]);
  }
  // The combo item is the count less one: two notes select item 1.
  Set(ParamId::PatternLengthComboBox, static_cast<int32_t>(notes.size()) - 1);
  Set(ParamId::NumberOfPatternsComboBox, 0);
}

}  // namespace murmitron::library
