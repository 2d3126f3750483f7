/*
 * Describes the ten pages of the main window as data: each page has a title, a PageExtra kind, a
 * list of top groups and a list of columns of groups, and each group holds rows of items.
 * BuildPages assembles them once, and Pages keeps that result in a function-local static. GroupsOf
 * flattens one page's groups into a single list, and LabelBeside searches every row for a label
 * that sits directly to the left of a given control.
 */
#include "ui/page_layouts.h"

#include <utility>

#include "engine/oscillator.h"
#include "params/oscillator_bank.h"

namespace murmitron {
namespace {

// The wave type choices of the signal generator fill rows of five.
constexpr int32_t kWaveTypesPerRow = 5;

// The label comes first and the control second, which is the order LabelBeside looks for.
PageRow Pair(LabelId label, ParamId control) { return {L(label), P(control)}; }

// A numbered family of controls laid out perItem at a time across rows.
std::vector<PageRow> FamilyRows(ParamId first, int32_t count, int32_t perRow) {
  // A new row starts whenever n is a multiple of perRow, so perRow must be above zero; count 7
  // with perRow 5 gives rows of 5 and 2, and count 0 gives no rows.
  std::vector<PageRow> rows;
  for (int32_t n = 0; n < count; ++n) {
    if (n % perRow == 0) rows.emplace_back();
    rows.back().push_back(P(Offset(first, n)));
  }
  return rows;
}

std::vector<PageRow> OscillatorRows() {
  std::vector<PageRow> rows;
  // Two oscillators share a row, each as its radio button followed by its check box; at n 0 the
  // row holds oscillators 1 and 2.
  for (int32_t n = 0; n < kOscillatorCount; n += 2) {
    rows.push_back({P(Offset(ParamId::Oscillator1RadioButton, n)),
                    P(Offset(ParamId::Oscillator1CheckBox, n)),
                    P(Offset(ParamId::Oscillator1RadioButton, n + 1)),
                    P(Offset(ParamId::Oscillator1CheckBox, n + 1))});
  }
  // The oscillators' volume, with its label and the calm box, follows as the last row under all
  // the oscillators.
  rows.push_back({L(LabelId::OscillatorsVolumeLabel), P(ParamId::OscillatorsVolumeScrollBar),
                  P(ParamId::OscillatorsCalmCheckBox)});
  return rows;
}

std::vector<PageRow> SignalGeneratorRows() {
  std::vector<PageRow> rows = {
      Pair(LabelId::SineGeneratorVolumeLabel, ParamId::SineGeneratorVolumeBar),
      {P(ParamId::SineGeneratorVolumeModulationBox)},
      Pair(LabelId::SineGeneratorFrequencyLabel, ParamId::SineGeneratorFrequencyBar),
      {P(ParamId::SineGeneratorFrequencyModulationBox)},
      Pair(LabelId::SineGeneratorRelativeFrequencyLabel,
           ParamId::SineGeneratorRelativeFrequencyBar),
      Pair(LabelId::SineGeneratorPhaseLabel, ParamId::SineGeneratorPhaseBar),
      Pair(LabelId::ShapeLabel, ParamId::SineGeneratorShapeBar),
      {P(ParamId::SineGeneratorShapeModulationBox)},
  };
  // The wave type rows come after the sine generator's bars and before the row with the filtered
  // and MIDI thru boxes.
  for (PageRow& row :
       FamilyRows(ParamId::OscillatorSineRadioButton, kWaveTypeCount, kWaveTypesPerRow)) {
    rows.push_back(std::move(row));
  }
  rows.push_back(
      {P(ParamId::OscillatorFilteredCheckBox), P(ParamId::SineGeneratorMidiThruCheckBox)});
  return rows;
}

std::vector<PageRow> HarmonicRows() {
  std::vector<PageRow> rows = {{P(ParamId::HarmonicsActiveCheckBox)}};
  // With perRow equal to count, FamilyRows gives exactly one row that holds every harmonic bar,
  // and front takes that row.
  rows.push_back(FamilyRows(ParamId::Harmonic1Bar, kHarmonicCount, kHarmonicCount).front());
  return rows;
}

// The seven bars of an envelope, each under its label.
GroupSpec Envelope(std::string_view title, int32_t envelope) {
  constexpr int32_t kBars = 7;
  // Envelope k's n-th bar lies k strides past envelope 1's n-th bar; for envelope 2 and n 3 that
  // is Env1AttackBar offset by 2 times stride plus 3. The labels step the same way by labelStride.
  const int32_t stride = Index(ParamId::Env2AttackBar) - Index(ParamId::Env1AttackBar);
  const int32_t labelStride = static_cast<int32_t>(LabelId::Env2AttackLabel) -
                              static_cast<int32_t>(LabelId::Env1AttackLabel);
  // The true flag is the same value that BuildPages calls kAbove.
  GroupSpec group{title, {}, true};
  for (int32_t n = 0; n < kBars; ++n) {
    const auto label = static_cast<LabelId>(static_cast<int32_t>(LabelId::Env1AttackLabel) +
                                            envelope * labelStride + n);
    group.Rows.push_back(Pair(label, Offset(ParamId::Env1AttackBar, envelope * stride + n)));
  }
  return group;
}

GroupSpec Lfo(std::string_view title, int32_t lfo) {
  const int32_t stride = Index(ParamId::LFO2FrequencyBar) - Index(ParamId::LFO1FrequencyBar);
  const int32_t labelStride = static_cast<int32_t>(LabelId::LFO2FrequencyLabel) -
                              static_cast<int32_t>(LabelId::LFO1FrequencyLabel);
  // Both helpers shift an LFO 1 id by lfo strides, so lfo 0 gives LFO 1's own labels and controls.
  auto label = [&](LabelId first) {
    return static_cast<LabelId>(static_cast<int32_t>(first) + lfo * labelStride);
  };
  auto control = [&](ParamId first) { return Offset(first, lfo * stride); };
  // The first row holds the waveform choice, sine or random, with the frequency, amplitude and
  // base bars below it.
  return {title,
          {{P(control(ParamId::LFO1SineRadioButton)), P(control(ParamId::LFO1RandomRadioButton))},
           Pair(label(LabelId::LFO1FrequencyLabel), control(ParamId::LFO1FrequencyBar)),
           Pair(label(LabelId::LFO1AmplitudeLabel), control(ParamId::LFO1AmplitudeBar)),
           Pair(label(LabelId::LFO1BaseLabel), control(ParamId::LFO1BaseBar))},
          true};
}

std::vector<PageSpec> BuildPages() {
  // Names the group flag that Envelope and Lfo also set to true.
  constexpr bool kAbove = true;
  std::vector<PageSpec> pages;
  // A page's fields are its title, its PageExtra kind, its top groups and its columns. In the
  // Mixer rows, an empty text T("") takes the first place of the row, where the other rows have
  // their label.
  pages.push_back({"Mixer",
                   PageExtra::kNone,
                   {},
                   {{{" Samples ",
                      {{P(ParamId::Sample1CheckBox), P(ParamId::Sample2CheckBox)},
                       Pair(LabelId::VolumeLabel, ParamId::SamplesVolumeBar),
                       {T(""), L(LabelId::Sample1Name, PageItem::Place::kLeftEnd),
                        L(LabelId::Sample2Name, PageItem::Place::kRightEnd)},
                       Pair(LabelId::CrossFaderLabel, ParamId::CrossFaderBar),
                       Pair(LabelId::SampleFrequencyLabel, ParamId::SampleFrequencyScrollBar),
                       {T(""), P(ParamId::SampleFrequencyModulationBox)},
                       {T("Length: ", "LengthLabel"), P(ParamId::SampleLengthComboBox)},
                       Pair(LabelId::SilenceLengthLabel, ParamId::SilenceLengthScrollBar)}},
                     {" Frequency ", {Pair(LabelId::FrequencyLabel, ParamId::FrequencyBar)}}}}});
  // Main is a top group, read before the columns by GroupsOf; the three groups below it each have
  // a column of their own.
  pages.push_back({"Amplifiers",
                   PageExtra::kNone,
                   {{"Main",
                     {{T("Volume", "MainVolumeLabel"), P(ParamId::MainVolumeBar)},
                      {T(""), P(ParamId::VolumeModulationBox)}}}},
                   {{{" Amplifier ",
                      {Pair(LabelId::PreOverdriveLabel, ParamId::PreOverdriveScrollBar),
                       Pair(LabelId::PostOverdriveLabel, ParamId::PostOverdriveScrollBar),
                       {P(ParamId::WrapOverdriveCheckBox)},
                       Pair(LabelId::WrapOverdriveLabel, ParamId::WrapOverdriveScrollBar)},
                      kAbove}},
                    {{"FeedBack",
                      {{P(ParamId::FeedBackActiveCheckBox), P(ParamId::FeedBackCyclicCheckBox)},
                       {T("Volume", "FeedBackVolumeLabel"), P(ParamId::FeedBackVolumeScrollBar)},
                       Pair(LabelId::FeedBackDelayLabel, ParamId::FeedBackDelayScrollBar),
                       Pair(LabelId::AdditionalSilenceLabel, ParamId::AdditionalSilenceScrollBar)},
                      kAbove}},
                    {{"Reverb",
                      {{P(ParamId::ReverbActiveCheckBox)},
                       {T("Volume", "ReverbVolume"), P(ParamId::ReverbVolumeScrollBar)},
                       {T("Length", "ReverbLengthLabel"), P(ParamId::ReverbLengthScrollBar)},
                       {T("Attack length", "ReverbAttackLabel"), P(ParamId::ReverbAttackScrollBar)},
                       {T("Cut off", "ReverbCutOffLabel"), P(ParamId::ReverbCutOffScrollBar)}},
                      kAbove}}}});
  // Two columns: the oscillators and the harmonics on the left, the signal generator and the noise
  // on the right.
  pages.push_back({"Oscillators",
                   PageExtra::kNone,
                   {},
                   {{{"Oscillators", OscillatorRows()}, {"Harmonics", HarmonicRows()}},
                    {{"Signal generator", SignalGeneratorRows()},
                     {"Noise", {Pair(LabelId::NoiseVolumeLabel, ParamId::NoiseVolumeBar)}}}}});
  // Has no groups at all; only its PageExtra kind sets it apart from an empty page.
  pages.push_back({"Waveform", PageExtra::kWaveformEditor, {}, {}});
  // Each envelope stands in its own column; the numbers 0 to 2 pick envelopes 1 to 3.
  pages.push_back(
      {"Envelopers",
       PageExtra::kNone,
       {},
       {{Envelope("Enveloper 1", 0)}, {Envelope("Envelope 2", 1)}, {Envelope("Envelope 3", 2)}}});
  // Like the Waveform page, this page has no groups; only its PageExtra kind gives it content.
  pages.push_back({"Graphic Env", PageExtra::kEnvelopeEditor, {}, {}});
  // Three columns: the two LFO groups, then the noise group.
  pages.push_back({"LFO",
                   PageExtra::kNone,
                   {},
                   {{Lfo("LFO 1", 0)},
                    {Lfo("LFO 2", 1)},
                    {{"Noise 1",
                      {Pair(LabelId::NoiseFrequencyLabel, ParamId::NoiseFrequencyScrollBar),
                       Pair(LabelId::NoiseAmplitudeLabel, ParamId::NoiseAmplitudeScrollBar),
                       Pair(LabelId::NoiseBaseLabel, ParamId::NoiseBaseScrollBar)},
                      kAbove}}}});
  // The two groups with a modulation list share the wide column.
  pages.push_back(
      {"Filters",
       PageExtra::kNone,
       {},
       {{{" Resonance ",
          {{P(ParamId::ResonanceActiveBox)},
           Pair(LabelId::ResonanceVolumeLabel, ParamId::ResonanceVolumeBar),
           Pair(LabelId::ResonanceFrequencyLabel, ParamId::ResonanceFrequencyBar),
           {P(ParamId::ResonanceFrequencyModulationBox)},
           Pair(LabelId::ResonanceCalmingSpeedLabel, ParamId::ResonanceCalmingSpeedBar),
           Pair(LabelId::ResonanceCalmingDependenceLabel, ParamId::ResonanceDependenceScrollBar)}},
         {" Cut Off ",
          {{P(ParamId::CutOffActiveBox)},
           {T("Frequency", "CutOffLabel"), P(ParamId::CutOffBar)},
           {P(ParamId::CutOffModulationBox)}}}},
        {{" Average Filter ",
          {{P(ParamId::AverageFilterCheckBox)},
           {T("Window size"), P(ParamId::AverageFilterWindowWidthBar)},
           {T("TrebleVolume"), P(ParamId::AverageFilterTrebleVolumeBar)},
           {T("BassVolume"), P(ParamId::AverageFilterBassVolumeBar)}}},
         {" Avg ResonanceFilter ",
          {{P(ParamId::WindowFilterActiveBox)},
           {T("Window position"), P(ParamId::FW_WindowPosBar)},
           {T("Window width"), P(ParamId::FW_WindowWidthBar)}}}}}});
  // One column that holds both the order group and the sequencer envelope, on a page whose kind is
  // kSequencerSteps.
  pages.push_back(
      {"Sequencer",
       PageExtra::kSequencerSteps,
       {},
       {{{"Order",
          {{T("Pattern length"), P(ParamId::PatternLengthComboBox)},
           {T("Number of patterns"), P(ParamId::NumberOfPatternsComboBox)}}},
         {"SequencerEnvelope",
          {Pair(LabelId::SequencerSustainAngleLabel, ParamId::SequencerSustainScrollBar),
           Pair(LabelId::SequencerDecayAngleLabel, ParamId::SequencerDecayScrollBar),
           Pair(LabelId::SequencerAmplitudeLabel, ParamId::SequencerAmplitudeScrollBar),
           Pair(LabelId::SequencerDecayLabel, ParamId::SequencerDecayStartScrollBar),
           Pair(LabelId::SequencerAttackLengthLabel, ParamId::SequencerAttackLengthScrollBar)}}}}});
  // The four saving formats are radio buttons, two to a row.
  pages.push_back(
      {"Options",
       PageExtra::kDeviceLists,
       {},
       {{{"Saving format",
          {{P(ParamId::SaveTypeMotorolaPCMRadioButton), P(ParamId::SaveTypeIntelPCMRadioButton)},
           {P(ParamId::SaveTypeWAVRadioButton), P(ParamId::SaveTypeXIRadioButton)}}}}}});
  return pages;
}

}  // namespace

// The pages are built on the first call only; the reference, and the group pointers that GroupsOf
// takes from it, stay valid until the program ends.
const std::vector<PageSpec>& Pages() {
  static const std::vector<PageSpec> pages = BuildPages();
  return pages;
}

// The top groups come first, then each column from left to right, each one from top to bottom. The
// pointers point into page and are valid only as long as it lives.
std::vector<const GroupSpec*> GroupsOf(const PageSpec& page) {
  std::vector<const GroupSpec*> groups;
  for (const GroupSpec& group : page.Top) groups.push_back(&group);
  for (const GroupColumn& column : page.Columns) {
    for (const GroupSpec& group : column) groups.push_back(&group);
  }
  return groups;
}

// The first match in page order wins. A control counts only when a label item stands directly to
// its left, so one that is first in its row, such as ResonanceActiveBox, gives nullopt, while
// FrequencyBar gives FrequencyLabel.
std::optional<LabelId> LabelBeside(ParamId id) {
  for (const PageSpec& page : Pages()) {
    for (const GroupSpec* group : GroupsOf(page)) {
      for (const PageRow& row : group->Rows) {
        // The search starts at 1 because the first item of a row has nothing to its left.
        for (size_t i = 1; i < row.size(); ++i) {
          if (row[i].Kind == PageItem::Type::kParam && row[i].Id == Index(id) &&
              row[i - 1].Kind == PageItem::Type::kLabel) {
            return static_cast<LabelId>(row[i - 1].Id);
          }
        }
      }
    }
  }
  // Reached when no row pairs the control with a label in front of it.
  return std::nullopt;
}

}  // namespace murmitron
