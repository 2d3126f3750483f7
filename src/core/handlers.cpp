// The change and click handlers of the controls. Nearly all of them do the same few things in a
// fixed order (label, oscillator re-render flag, oscillator store, render, playback restart), so
// they are rows of one table; the handful with logic of their own are named functions below.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "core/murmitron_core.h"

namespace murmitron {
namespace {

enum Step : uint8_t {
  kRenderFirst = 1 << 0,  // render before the label, which then changes after the render
  kFlag = 1 << 1,         // the oscillator pre-render must be rebuilt
  kCopy = 1 << 2,         // store the editing controls into the selected oscillator
  kRender = 1 << 3,
  kRestart = 1 << 4,  // the sound's length may have changed: play it again from its start
  // As kRestart, but only while silence is appended: the feedback switch changes the length
  // only then.
  kRestartWithSilence = 1 << 5,
};

struct HandlerRow {
  ParamId Control;
  std::optional<LabelId> Label;
  LabelFormat Format;
  uint8_t Steps;
  int32_t Count = 1;  // a numbered family: Control and the Count - 1 ids after it
};

constexpr HandlerRow Row(ParamId control, LabelId label, LabelFormat format, uint8_t steps) {
  return {control, label, format, steps};
}
constexpr HandlerRow Row(ParamId control, uint8_t steps, int32_t count = 1) {
  return {control, std::nullopt, {}, steps, count};
}

constexpr int32_t kPercent = 100;
constexpr int32_t kSamplesPerK = 1000;
constexpr int32_t kFullTurn = 360;
constexpr int32_t kRightAngle = 90;
constexpr int32_t kOscillatorFamily = 10;
constexpr int32_t kHarmonicFamily = 16;
constexpr int32_t kWaveTypeFamily = 10;
constexpr int32_t kStepControlFamily = 48;  // 16 note lists, 16 "P" boxes, 16 "S" boxes
constexpr uint8_t kEditOscillator = kFlag | kCopy | kRender;

// The numbers most labels show: a bar of 256 (or 1024, 4096) steps as a percentage, a bar's
// position as it is, and an angle of up to 90 degrees over 256 steps.
constexpr NumberFormat kPercentOf256 = Fixed(kPercent, 256, 1);
constexpr NumberFormat kPercentOf1024 = Fixed(kPercent, 1024, 1);
constexpr NumberFormat kPercentOf4096 = Fixed(kPercent, 4096, 2);
constexpr NumberFormat kPosition = Whole(1, 1);
constexpr NumberFormat kRightAngleOf256 = Fixed(kRightAngle, 256, 1);

// clang-format off
#define MURMITRON_ENVELOPE_ROWS(N, BASE_STEPS) \
  Row(ParamId::Env##N##AttackBar, LabelId::Env##N##AttackLabel, \
      Text("Attack: ", kPercentOf256, "%"), kRender), \
  Row(ParamId::Env##N##SustainBar, LabelId::Env##N##SustainLabel, \
      Text("Sustain: ", kPercentOf256, "%"), kRender), \
  Row(ParamId::Env##N##FadeOutBar, LabelId::Env##N##FadeOutLabel, \
      Text("Fade Out: ", kPercentOf256, "%"), kRender), \
  Row(ParamId::Env##N##AmplitudeBar, LabelId::Env##N##AmplitudeLabel, \
      Text("Amplitude: ", kPercentOf1024, "  "), kRenderFirst), \
  Row(ParamId::Env##N##BaseBar, LabelId::Env##N##BaseLabel, \
      Text("Base: ", kPercentOf1024, "    "), BASE_STEPS), \
  Row(ParamId::Env##N##ShapeBar, LabelId::Env##N##ShapeLabel, \
      Text("Shape: ", Fixed(1, 256, 3), "    "), kRender), \
  Row(ParamId::Env##N##IterationsBar, LabelId::Env##N##IterationsLabel, \
      Text("Iterations: ", kPosition, "  "), kRender)

#define MURMITRON_LFO_ROWS(N, AMPLITUDE_STEPS) \
  Row(ParamId::LFO##N##FrequencyBar, LabelId::LFO##N##FrequencyLabel, \
      Text("Frequency: ", Fixed(1, 16, 1), "Hz"), kRender), \
  Row(ParamId::LFO##N##AmplitudeBar, LabelId::LFO##N##AmplitudeLabel, \
      Text("Amplitude: ", kPercentOf4096, ""), AMPLITUDE_STEPS), \
  Row(ParamId::LFO##N##BaseBar, LabelId::LFO##N##BaseLabel, \
      Text("Base: ", kPercentOf256, "   "), kRender)

constexpr HandlerRow kRows[] = {
  // Mixer page.
  Row(ParamId::SamplesVolumeBar, LabelId::VolumeLabel,
      Text("Volume: ", kPercentOf256, "   "), kRender),
  Row(ParamId::SampleFrequencyScrollBar, LabelId::SampleFrequencyLabel,
      Text("Frequency: ", kPercentOf256, "%    "), kRender),
  Row(ParamId::SilenceLengthScrollBar, LabelId::SilenceLengthLabel,
      Text("Length: ", Fixed(kMsPerSecond, kSampleRate, 3), "s, ", kPosition, "K    "),
      kFlag | kRender | kRestart),

  // Amplifiers page.
  Row(ParamId::PreOverdriveScrollBar, LabelId::PreOverdriveLabel,
      Text("PreOverdrive: ", Info(ParamUnit::kGainSixteenths).Number, "   "), kRender),
  Row(ParamId::PostOverdriveScrollBar, LabelId::PostOverdriveLabel,
      Text("PostOverdrive: ", Info(ParamUnit::kGainSixteenths).Number, "   "), kRender),
  Row(ParamId::WrapOverdriveScrollBar, LabelId::WrapOverdriveLabel,
      Text("WrapOverdrive: ", Info(ParamUnit::kGainThirtySeconds).Number, "   "), kRender),
  Row(ParamId::FeedBackDelayScrollBar, LabelId::FeedBackDelayLabel,
      Text("Delay: ", Info(ParamUnit::kDelaySteps).Number, "ms (",
           Fixed(kDelayStepSamples, kSamplesPerK, 3), "K)"),
      kRender),
  Row(ParamId::AdditionalSilenceScrollBar, LabelId::AdditionalSilenceLabel,
      Text("Additional Silence: ", Info(ParamUnit::kSecondsOf128).Number, "sec (", kPosition, "K)"),
      kRender | kRestart),
  Row(ParamId::FeedBackActiveCheckBox, kRender | kRestartWithSilence),

  // Oscillators page.
  Row(ParamId::NoiseVolumeBar, LabelId::NoiseVolumeLabel,
      Text("Volume: ", kPercentOf256, "    "), kFlag | kRender),
  Row(ParamId::SineGeneratorVolumeBar, LabelId::SineGeneratorVolumeLabel,
      Text("Volume: ", Whole(kPercent, 256), "  "), kEditOscillator),
  Row(ParamId::SineGeneratorRelativeFrequencyBar, LabelId::SineGeneratorRelativeFrequencyLabel,
      Text("Relative frequency: ", Fixed(1, 10, 1), "   "), kFlag | kRender),
  Row(ParamId::SineGeneratorShapeBar, LabelId::ShapeLabel,
      Text("Shape: ", Fixed(1, 1024, 3), "   "), kEditOscillator),
  Row(ParamId::SineGeneratorPhaseBar, LabelId::SineGeneratorPhaseLabel,
      Text("Phase: ", Fixed(kFullTurn, 256, 0), "\u00B0   "), kFlag | kRender),
  Row(ParamId::OscillatorsVolumeScrollBar, LabelId::OscillatorsVolumeLabel,
      Text("Volume: ", Whole(kPercent, 256), "    "), kFlag | kRender),
  Row(ParamId::SineGeneratorVolumeModulationBox, kEditOscillator),
  Row(ParamId::SineGeneratorFrequencyModulationBox, kEditOscillator),
  Row(ParamId::SineGeneratorShapeModulationBox, kEditOscillator),
  Row(ParamId::OscillatorsCalmCheckBox, kFlag | kRender),
  Row(ParamId::Oscillator1CheckBox, kEditOscillator, kOscillatorFamily),
  Row(ParamId::OscillatorSineRadioButton, kEditOscillator, kWaveTypeFamily),
  Row(ParamId::OscillatorFilteredCheckBox, kEditOscillator),
  Row(ParamId::Harmonic1Bar, kEditOscillator, kHarmonicFamily),
  Row(ParamId::HarmonicsActiveCheckBox, kEditOscillator),

  // Envelopers page; the first envelope's base renders before its label.
  MURMITRON_ENVELOPE_ROWS(1, kRenderFirst),
  MURMITRON_ENVELOPE_ROWS(2, kRender),
  MURMITRON_ENVELOPE_ROWS(3, kRender),

  // LFO page.
  MURMITRON_LFO_ROWS(1, kRenderFirst),
  MURMITRON_LFO_ROWS(2, kRender),
  Row(ParamId::NoiseFrequencyScrollBar, LabelId::NoiseFrequencyLabel,
      Text("Frequency: ", Whole(5, 1), "Hz "), kRender),
  Row(ParamId::NoiseAmplitudeScrollBar, LabelId::NoiseAmplitudeLabel,
      Text("Amplitude: ", kPercentOf4096, "   "), kRenderFirst),
  Row(ParamId::NoiseBaseScrollBar, LabelId::NoiseBaseLabel,
      Text("Base: ", kPercentOf256, "   "), kRender),

  // Filters page.
  Row(ParamId::ResonanceVolumeBar, LabelId::ResonanceVolumeLabel,
      Text("Volume: ", kPercentOf256, ""), kRender),
  Row(ParamId::ResonanceFrequencyBar, LabelId::ResonanceFrequencyLabel,
      Text("Frequency: ", Info(ParamUnit::kResonanceSteps).Number, "Hz     "), kRender),
  Row(ParamId::ResonanceCalmingSpeedBar, LabelId::ResonanceCalmingSpeedLabel,
      Text("Calming speed: ", Fixed(-1, 256, 3, 256), "   "), kRender),
  Row(ParamId::ResonanceDependenceScrollBar, LabelId::ResonanceCalmingDependenceLabel,
      Text("Calming dependence: ", kPercentOf256, "%   "), kRender),

  // Sequencer page. A step edit (a note list, "P" or "S" box) only renders: the render's
  // parameter copy stores the step controls into the current pattern.
  Row(ParamId::Note1ComboBox, kRender, kStepControlFamily),
  Row(ParamId::SequencerSustainScrollBar, LabelId::SequencerSustainAngleLabel,
      Text("Sustain Angle: ", kRightAngleOf256, "\u00B0  "), kRender),
  Row(ParamId::SequencerDecayScrollBar, LabelId::SequencerDecayAngleLabel,
      Text("Decay Angle: ", kRightAngleOf256, "\u00B0  "), kRender),
  Row(ParamId::SequencerAmplitudeScrollBar, LabelId::SequencerAmplitudeLabel,
      Text("Amplitude: ", kPercentOf256, "%   "), kRender),
  Row(ParamId::SequencerDecayStartScrollBar, LabelId::SequencerDecayLabel,
      Text("Decay start: ", kPercentOf256, "%   "), kRender),
  Row(ParamId::SequencerAttackLengthScrollBar, LabelId::SequencerAttackLengthLabel,
      Text("Attack length: ", kPercentOf256, "%   "), kRender),
};

// Controls without a label whose handler only renders: the render reads them itself. Mixing a
// sample slot in or out (Sample1CheckBox, Sample2CheckBox) leaves the oscillators' pre-render
// valid. The second LFO's wave buttons are here so that its wave is heard at once, as
// the first one's is.
constexpr ParamId kRenderOnly[] = {
  ParamId::Sample1CheckBox, ParamId::Sample2CheckBox, ParamId::SampleFrequencyModulationBox,
  ParamId::MainVolumeBar, ParamId::VolumeModulationBox, ParamId::WrapOverdriveCheckBox,
  ParamId::FeedBackVolumeScrollBar, ParamId::FeedBackCyclicCheckBox,
  ParamId::ReverbActiveCheckBox, ParamId::ReverbVolumeScrollBar, ParamId::ReverbLengthScrollBar,
  ParamId::ReverbAttackScrollBar, ParamId::ReverbCutOffScrollBar,
  ParamId::LFO1SineRadioButton, ParamId::LFO1RandomRadioButton,
  ParamId::LFO2SineRadioButton, ParamId::LFO2RandomRadioButton,
  ParamId::ResonanceActiveBox, ParamId::ResonanceFrequencyModulationBox,
  ParamId::AverageFilterCheckBox, ParamId::AverageFilterWindowWidthBar,
  ParamId::AverageFilterTrebleVolumeBar, ParamId::AverageFilterBassVolumeBar,
  ParamId::WindowFilterActiveBox, ParamId::FW_WindowPosBar, ParamId::FW_WindowWidthBar,
  ParamId::CutOffActiveBox, ParamId::CutOffBar, ParamId::CutOffModulationBox,
  ParamId::PatternLengthComboBox, ParamId::NumberOfPatternsComboBox,
};

// Controls whose handler is a named function of its own (MurmitronCore::HandleControl's switch),
// and the radio groups handled as one.
constexpr ParamId kOwnHandler[] = {
  ParamId::SineGeneratorFrequencyBar, ParamId::CrossFaderBar, ParamId::SampleLengthComboBox,
  ParamId::FrequencyBar, ParamId::AutoRegenerateCheckBox, ParamId::ViewTrackBar,
};
constexpr ParamGroup kOwnGroupHandler[] = {
  ParamGroup::kRadioOscillatorChoice, ParamGroup::kRadioPatternChoice, ParamGroup::kRadioView,
};
// Settable controls whose change acts on nothing at once: the saving format is read when a sound
// is saved, the response to MIDI when a key arrives, a byte-swap mark follows its menu command.
constexpr ParamId kActsOnNothing[] = {
  ParamId::SaveTypeMotorolaPCMRadioButton, ParamId::SaveTypeIntelPCMRadioButton,
  ParamId::SaveTypeWAVRadioButton, ParamId::SaveTypeXIRadioButton,
  ParamId::SineGeneratorMidiThruCheckBox, ParamId::Byteswapsample1, ParamId::Byteswapsample2,
};
// clang-format on
#undef MURMITRON_ENVELOPE_ROWS
#undef MURMITRON_LFO_ROWS

// The numbered families must stay contiguous in the parameter table for the rows above.
static_assert(Index(ParamId::Oscillator10CheckBox) - Index(ParamId::Oscillator1CheckBox) ==
              kOscillatorFamily - 1);
static_assert(Index(ParamId::OscillatorDoubleSawRadioButton) -
                  Index(ParamId::OscillatorSineRadioButton) ==
              kWaveTypeFamily - 1);
static_assert(Index(ParamId::Harmonic16Bar) - Index(ParamId::Harmonic1Bar) == kHarmonicFamily - 1);
static_assert(Index(ParamId::Note16SustainCheckBox) - Index(ParamId::Note1ComboBox) ==
              kStepControlFamily - 1);

constexpr int16_t kNoRow = -1;
constexpr int16_t kRenderOnlyRow = -2;
constexpr int16_t kOwnHandlerRow = -3;
constexpr int16_t kNothingRow = -4;

// The row of every control, or one of the marks above. A control named twice sets Duplicate.
struct RowLookup {
  std::array<int16_t, kParamCount> Rows{};
  bool Duplicate = false;
};

constexpr RowLookup BuildRowLookup() {
  RowLookup lookup;
  lookup.Rows.fill(kNoRow);
  auto claim = [&lookup](ParamId id, int16_t row) {
    int16_t& slot = lookup.Rows[static_cast<size_t>(Index(id))];
    if (slot != kNoRow) lookup.Duplicate = true;
    slot = row;
  };
  for (size_t r = 0; r < std::size(kRows); ++r) {
    for (int32_t k = 0; k < kRows[r].Count; ++k) {
      claim(Offset(kRows[r].Control, k), static_cast<int16_t>(r));
    }
  }
  for (ParamId id : kRenderOnly) claim(id, kRenderOnlyRow);
  for (ParamId id : kOwnHandler) claim(id, kOwnHandlerRow);
  for (int32_t i = 0; i < kParamCount; ++i) {
    if (std::ranges::find(kOwnGroupHandler, kParamInfo[i].Group) != std::end(kOwnGroupHandler)) {
      claim(static_cast<ParamId>(i), kOwnHandlerRow);
    }
  }
  for (ParamId id : kActsOnNothing) claim(id, kNothingRow);
  return lookup;
}

constexpr RowLookup kLookup = BuildRowLookup();
static_assert(!kLookup.Duplicate, "a control has one handler");

// Every control the user can set says what its change does; a status has no handler.
constexpr bool EveryControlHandled() {
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    const bool handled = kLookup.Rows[static_cast<size_t>(i)] != kNoRow;
    if (RoleOf(id) == ParamRole::kStatus ? handled : !handled && UserSettable(id)) return false;
  }
  return true;
}
static_assert(EveryControlHandled(), "each settable control has a handler row, no status has one");

constexpr LabelFormat kCrossFader =
    Text("Cross Fader: [", Whole(-kPercent, 256, 256 * kPercent), "/", Whole(kPercent, 256), "]  ");

int32_t FamilyMember(ParamId id, ParamId first) { return Index(id) - Index(first); }

}  // namespace

std::optional<ParamId> LabelControl(LabelId id) {
  if (id == LabelId::SineGeneratorFrequencyLabel) return ParamId::SineGeneratorFrequencyBar;
  if (id == LabelId::CrossFaderLabel) return ParamId::CrossFaderBar;
  for (const HandlerRow& row : kRows) {
    if (row.Label == id) return row.Control;
  }
  return std::nullopt;
}

std::string LabelTextAt(LabelId id, int32_t position) {
  if (id == LabelId::SineGeneratorFrequencyLabel) return SineGeneratorFrequencyText(position);
  if (id == LabelId::CrossFaderLabel) return FormatLabel(kCrossFader, position);
  for (const HandlerRow& row : kRows) {
    if (row.Label == id) return FormatLabel(row.Format, position);
  }
  return {};
}

void MurmitronCore::RunSteps(uint8_t steps) {
  if ((steps & kFlag) != 0) MarkOscillatorsStale();
  if ((steps & kCopy) != 0) StoreOscillatorControls();
  if ((steps & kRender) != 0) Render();
  bool restart = (steps & kRestart) != 0;
  if ((steps & kRestartWithSilence) != 0) {
    restart = store_.Get(ParamId::AdditionalSilenceScrollBar) != 0;
  }
  if (restart && transport_.Playing()) Play();
}

void MurmitronCore::HandleControl(ParamId id) {
  const int16_t rowIndex = kLookup.Rows[static_cast<size_t>(Index(id))];
  if (rowIndex == kRenderOnlyRow) {
    Render();
    return;
  }
  if (rowIndex >= 0) {
    const HandlerRow& row = kRows[rowIndex];
    if ((row.Steps & kRenderFirst) != 0) Render();
    if (row.Label) SetLabel(*row.Label, FormatLabel(row.Format, store_.Get(id)));
    RunSteps(row.Steps);
    return;
  }
  switch (Info(id).Group) {
    case ParamGroup::kRadioOscillatorChoice:
      SelectOscillator(FamilyMember(id, ParamId::Oscillator1RadioButton));
      return;
    case ParamGroup::kRadioPatternChoice:
      SelectPattern(FamilyMember(id, ParamId::Pattern1RadioButton));
      return;
    case ParamGroup::kRadioView:
      RedrawWaveform();
      return;
    default:
      break;
  }
  switch (id) {
    case ParamId::SineGeneratorFrequencyBar:
      RefreshOscillatorFrequency();
      return;
    case ParamId::CrossFaderBar:
      // The label is written after the render, so it changes only once the new mix is ready.
      Render();
      SetLabel(LabelId::CrossFaderLabel,
               FormatLabel(kCrossFader, store_.Get(ParamId::CrossFaderBar)));
      return;
    case ParamId::SampleLengthComboBox:
      ChooseLength();
      return;
    case ParamId::FrequencyBar:
      ApplyPlaybackRate();
      return;
    case ParamId::AutoRegenerateCheckBox:
      Render();
      return;
    case ParamId::ViewTrackBar:
      if (store_.Checked(ParamId::DrawWaveRadioButton)) RedrawWaveform();
      return;
    default:
      // The lamps, the saving format and "Response to MIDI keyboard" act on nothing.
      return;
  }
}

void MurmitronCore::RefreshOscillatorFrequency() {
  const int32_t p = store_.Get(ParamId::SineGeneratorFrequencyBar);
  SetLabel(LabelId::SineGeneratorFrequencyLabel, SineGeneratorFrequencyText(p));
  RunSteps(kFlag | kRender);
}

// The length choice decides whether the silence-length bar means anything; oscillators that play
// a slot depend on the length as well.
void MurmitronCore::ChooseLength() {
  constexpr int32_t kCustomLength = 2;
  session_.CustomLengthEnabled = store_.Get(ParamId::SampleLengthComboBox) == kCustomLength;
  if (outside_.Window != nullptr) outside_.Window->EnableCustomLength(session_.CustomLengthEnabled);
  RunSteps(kFlag | kRender | kRestart);
}

}  // namespace murmitron
