/*
 * Converts between a fixed-size little-endian byte record and the program's state: the parameter
 * store's controls plus the oscillator bank, the two drawn curves, the sequencer patterns and the
 * two sample names. GetPreset zeroes the record and captures every field and block at its fixed
 * offset. Loading is split. ApplyPresetControls sets controls in fixed steps between the block
 * reads, since handlers run as values change. ApplyPresetTail sets the last few controls, and the
 * caller reads the names and marks itself. Compile-time checks prove that each byte has exactly
 * one owner and that each field is applied once.
 */
#include "params/preset_record.h"

#include <algorithm>
#include <span>

namespace murmitron {
namespace {

// ---- Little-endian coding ----

constexpr int32_t kInt32Bytes = 4;
constexpr int32_t kBitsPerByte = 8;

class RecordWriter {
 public:
  // Writes from offset at onward, and the cursor advances one place for each byte. At tells where
  // writing ended, which CodesTo uses to measure a block.
  constexpr RecordWriter(PresetRecord& record, int32_t at) : bytes_(record.Bytes), at_(at) {}
  constexpr void Byte(uint8_t v) { bytes_[at_++] = v; }
  constexpr void Int32(int32_t v) {
    // Writes the low byte first from the unsigned value. For example, 0x01020304 is written as 04
    // 03 02 01, and -1 as FF FF FF FF.
    const auto u = static_cast<uint32_t>(v);
    for (int32_t i = 0; i < kInt32Bytes; ++i) Byte(static_cast<uint8_t>(u >> (kBitsPerByte * i)));
  }
  constexpr void Set(const ModulationSet& set) {
    // Writes one byte per modulation source, in source order.
    for (const uint8_t b : set) Byte(b);
  }
  constexpr int32_t At() const { return at_; }

 private:
  std::span<uint8_t> bytes_;
  int32_t at_;
};

class RecordReader {
 public:
  constexpr RecordReader(const PresetRecord& record, int32_t at) : bytes_(record.Bytes), at_(at) {}
  constexpr uint8_t Byte() { return bytes_[at_++]; }
  constexpr int32_t Int32() {
    uint32_t u = 0;
    for (int32_t i = 0; i < kInt32Bytes; ++i) u |= uint32_t{Byte()} << (kBitsPerByte * i);
    // Casting back from the unsigned sum restores negative values, so FF FF FF FF reads as -1.
    return static_cast<int32_t>(u);
  }
  constexpr ModulationSet Set() {
    ModulationSet set{};
    for (uint8_t& b : set) b = Byte();
    return set;
  }

 private:
  std::span<const uint8_t> bytes_;
  int32_t at_;
};

// ---- The blocks: data held outside the controls, taken and given back unchanged ----

constexpr int32_t kOscillatorBlocksOffset = 222;
constexpr int32_t kOscillatorBlockSize = kOscillatorRecordSize;
constexpr int32_t kWaveFormCurveOffset = 1406;
constexpr int32_t kEnvelopeCurveOffset = 2484;
// Each point is X and Y as two int32s, followed by the count, so 128 points take 1028 bytes. The
// waveform curve at 1406 therefore ends at 2434, where the feedback fields begin. The envelope
// curve at 2484 ends at 3512, where the patterns begin.
constexpr int32_t kCurveSize = kGraphMaxPoints * 2 * kInt32Bytes + kInt32Bytes;
constexpr int32_t kPatternsOffset = 3512;
constexpr int32_t kStepSize = 6;
// Each step takes six bytes: a 4-byte note and two flag bytes. The tiling check holds the whole
// block to the 192 bytes between 3512 and the first order list at 3704.
constexpr int32_t kPatternsSize = kPatternCount * kPatternSteps * kStepSize;
// Each name field is one length byte followed by kStoredNameLength text bytes. The first field
// starts at 3728 and is 101 bytes, so the second starts at 3829 and ends at 3930, where the filter
// flags begin.
constexpr std::array<int32_t, kSampleSlotCount> kNameOffsets = {3728, 3829};
constexpr int32_t kNameFieldSize = 1 + kStoredNameLength;

struct ByteRange {
  int32_t Offset;
  int32_t Size;
};
// These bytes belong to no control. GetPreset leaves them zero and nothing reads them. The ranges
// at 105 and 121 fill the space after the one-byte LFO kind fields at 104 and 120.
constexpr std::array<ByteRange, 4> kReserved = {{{0, 8}, {105, 3}, {121, 3}, {136, 4}}};

// The write order here and in ReadOscillator must match field for field. The static_assert below
// holds the written size to kOscillatorRecordSize.
constexpr void WriteOscillator(RecordWriter& w, const OscillatorParams& p) {
  for (int32_t m = 0; m < kHarmonicCount; ++m) w.Int32(p.Harmonics[m]);
  w.Int32(p.Volume);
  w.Int32(p.Frequency);
  w.Int32(p.RelativeFrequency);
  w.Int32(p.Shape);
  w.Int32(p.Phase);
  w.Byte(p.Active);
  w.Byte(p.HarmonicsActive);
  w.Byte(p.Filtered);
  w.Set(p.VolumeModulation);
  w.Set(p.FrequencyModulation);
  w.Set(p.ShapeModulation);
  w.Byte(p.WaveType);
}

// Reads the same sequence WriteOscillator writes. No value is range-checked here.
void ReadOscillator(RecordReader& r, OscillatorParams& p) {
  for (int32_t m = 0; m < kHarmonicCount; ++m) p.Harmonics[m] = r.Int32();
  p.Volume = r.Int32();
  p.Frequency = r.Int32();
  p.RelativeFrequency = r.Int32();
  p.Shape = r.Int32();
  p.Phase = r.Int32();
  p.Active = r.Byte();
  p.HarmonicsActive = r.Byte();
  p.Filtered = r.Byte();
  p.VolumeModulation = r.Set();
  p.FrequencyModulation = r.Set();
  p.ShapeModulation = r.Set();
  // Kept as stored even outside 0..9: the renderer plays such a wave as silence.
  p.WaveType = r.Byte();
}

// Writes a 4-byte note, then the portamento byte and the sustain byte; ReadStep reads them back in
// the same order.
constexpr void WriteStep(RecordWriter& w, const SequencerStep& step) {
  w.Int32(step.Note);
  w.Byte(step.Portamento);
  w.Byte(step.Sustain);
}

constexpr SequencerStep ReadStep(RecordReader& r) {
  SequencerStep step;
  step.Note = r.Int32();
  step.Portamento = r.Byte();
  step.Sustain = r.Byte();
  // Only notes of the list may reach the note table.
  if (step.Note < 0 || step.Note > kHighestNote) step.Note = 0;
  return step;
}

// Writes a default-built block into a scratch record during constant evaluation and compares the
// bytes written with the size the layout reserves. Adding or dropping a write therefore fails the
// build.
constexpr bool CodesTo(int32_t size, auto write) {
  PresetRecord record{};
  RecordWriter w(record, 0);
  write(w);
  return w.At() == size;
}
static_assert(CodesTo(kOscillatorBlockSize, [](RecordWriter& w) { WriteOscillator(w, {}); }));
static_assert(CodesTo(kStepSize, [](RecordWriter& w) { WriteStep(w, {}); }));

// All 128 slots, including those at and beyond the count, then the count.
void WriteCurve(PresetRecord& record, int32_t offset, const GraphCurve& curve) {
  RecordWriter w(record, offset);
  for (const GraphPoint& point : curve.Points) {
    w.Int32(point.X);
    w.Int32(point.Y);
  }
  w.Int32(curve.Count);
}

// The stroke in progress is left alone. The curve settles as it comes in: positions on another
// scale are rescaled, and a curve that evaluation could not work on (too few or too many points,
// no last position) becomes the flat zero line.
void ApplyCurve(const PresetRecord& record, int32_t offset, DrawnCurve& target) {
  RecordReader r(record, offset);
  GraphCurve curve;
  for (GraphPoint& point : curve.Points) {
    point.X = r.Int32();
    point.Y = r.Int32();
  }
  curve.Count = r.Int32();
  target.Load(curve);
}

void WriteName(PresetRecord& record, int32_t offset, const std::string& name) {
  // At most kStoredNameLength chars are written, so a longer name is cut. The length byte comes
  // first, and the bytes after the text stay as they were in the zeroed record.
  const auto length = static_cast<int32_t>(std::min<size_t>(name.size(), kStoredNameLength));
  RecordWriter w(record, offset);
  w.Byte(static_cast<uint8_t>(length));
  for (int32_t i = 0; i < length; ++i) w.Byte(static_cast<uint8_t>(name[i]));
}

// ---- The fields: one control each, in record order ----

enum class FieldType : uint8_t {
  kInt32,    // scroll bar position
  kFlag,     // check box, 0 or 1
  kSet,      // modulation list
  kIndex,    // drop-down list's selected index, -1 for none
  kCount,    // drop-down list of counts 1..n: selected index + 1
  kLfoKind,  // the LFO's radio pair (the row names the "Sine" button): 0 "Sine", 5 "Random"
  kMark,     // byte-swap mark; the caller applies it after reloading the sample
};

// kFlag, kLfoKind and kMark each take one byte, and the tiling check relies on these sizes.
constexpr int32_t FieldSize(FieldType type) {
  switch (type) {
    case FieldType::kInt32:
    case FieldType::kIndex:
    case FieldType::kCount:
      return kInt32Bytes;
    case FieldType::kSet:
      return kModulationSourceCount;
    default:
      return 1;
  }
}

// Records one control's place in the record and how its value is coded.
struct Field {
  int32_t Offset;
  FieldType Type;
  ParamId Id;
};

using enum FieldType;
using enum ParamId;

// clang-format off
constexpr Field kFields[] = {
    {8, kInt32, Env1AttackBar}, {12, kInt32, Env1SustainBar}, {16, kInt32, Env1FadeOutBar},
    {20, kInt32, Env1AmplitudeBar}, {24, kInt32, Env1BaseBar}, {28, kInt32, Env1ShapeBar},
    {32, kInt32, Env1IterationsBar},
    {36, kInt32, Env2AttackBar}, {40, kInt32, Env2SustainBar}, {44, kInt32, Env2FadeOutBar},
    {48, kInt32, Env2AmplitudeBar}, {52, kInt32, Env2BaseBar}, {56, kInt32, Env2ShapeBar},
    {60, kInt32, Env2IterationsBar},
    {64, kInt32, Env3AttackBar}, {68, kInt32, Env3SustainBar}, {72, kInt32, Env3FadeOutBar},
    {76, kInt32, Env3AmplitudeBar}, {80, kInt32, Env3BaseBar}, {84, kInt32, Env3ShapeBar},
    {88, kInt32, Env3IterationsBar},
    {92, kInt32, LFO1FrequencyBar}, {96, kInt32, LFO1BaseBar}, {100, kInt32, LFO1AmplitudeBar},
    {104, kLfoKind, LFO1SineRadioButton},
    {108, kInt32, LFO2FrequencyBar}, {112, kInt32, LFO2BaseBar}, {116, kInt32, LFO2AmplitudeBar},
    {120, kLfoKind, LFO2SineRadioButton},
    {124, kInt32, NoiseFrequencyScrollBar}, {128, kInt32, NoiseBaseScrollBar},
    {132, kInt32, NoiseAmplitudeScrollBar},
    {140, kSet, ResonanceFrequencyModulationBox}, {150, kSet, CutOffModulationBox},
    {160, kInt32, NoiseVolumeBar}, {164, kInt32, ResonanceFrequencyBar},
    {168, kInt32, ResonanceVolumeBar}, {172, kInt32, ResonanceCalmingSpeedBar},
    {176, kInt32, CrossFaderBar}, {180, kInt32, SamplesVolumeBar},
    {184, kFlag, Sample1CheckBox}, {185, kFlag, Sample2CheckBox},
    {186, kIndex, SampleLengthComboBox}, {190, kSet, SampleFrequencyModulationBox},
    {200, kInt32, SilenceLengthScrollBar}, {204, kFlag, ResonanceActiveBox},
    {205, kFlag, CutOffActiveBox}, {206, kInt32, CutOffBar},
    {210, kInt32, AverageFilterWindowWidthBar}, {214, kInt32, AverageFilterTrebleVolumeBar},
    {218, kInt32, AverageFilterBassVolumeBar},
    {1402, kInt32, OscillatorsVolumeScrollBar},
    {2434, kFlag, FeedBackActiveCheckBox}, {2435, kInt32, FeedBackVolumeScrollBar},
    {2439, kInt32, FeedBackDelayScrollBar}, {2443, kInt32, AdditionalSilenceScrollBar},
    {2447, kFlag, FeedBackCyclicCheckBox}, {2448, kInt32, MainVolumeBar},
    {2452, kInt32, PreOverdriveScrollBar}, {2456, kInt32, PostOverdriveScrollBar},
    {2460, kInt32, WrapOverdriveScrollBar}, {2464, kFlag, WrapOverdriveCheckBox},
    {2465, kSet, VolumeModulationBox}, {2475, kFlag, WindowFilterActiveBox},
    {2476, kInt32, FW_WindowPosBar}, {2480, kInt32, FW_WindowWidthBar},
    {3704, kCount, PatternLengthComboBox}, {3708, kCount, NumberOfPatternsComboBox},
    {3712, kInt32, SequencerAmplitudeScrollBar}, {3716, kInt32, SequencerSustainScrollBar},
    {3720, kInt32, SequencerDecayScrollBar}, {3724, kInt32, SequencerDecayStartScrollBar},
    {3930, kFlag, AverageFilterCheckBox}, {3931, kFlag, OscillatorsCalmCheckBox},
    {3932, kInt32, SampleFrequencyScrollBar},
    {3936, kMark, Byteswapsample1}, {3937, kMark, Byteswapsample2},
    {3938, kInt32, SequencerAttackLengthScrollBar}, {3942, kInt32, ResonanceDependenceScrollBar},
    {3946, kInt32, FrequencyBar}, {3950, kFlag, ReverbActiveCheckBox},
    {3951, kInt32, ReverbVolumeScrollBar}, {3955, kInt32, ReverbLengthScrollBar},
    {3959, kInt32, ReverbAttackScrollBar}, {3963, kInt32, ReverbCutOffScrollBar},
};

// The order in which the controls are set, step by step. The handlers run as each value
// changes, and some read other controls, so the order is kept as the program has always had it.
constexpr ParamId kModulatorControls[] = {
    Env1AttackBar, Env1SustainBar, Env1FadeOutBar, Env1AmplitudeBar, Env1BaseBar, Env1ShapeBar,
    Env1IterationsBar,
    Env2AttackBar, Env2SustainBar, Env2FadeOutBar, Env2AmplitudeBar, Env2BaseBar, Env2ShapeBar,
    Env2IterationsBar,
    Env3AttackBar, Env3SustainBar, Env3FadeOutBar, Env3AmplitudeBar, Env3BaseBar, Env3ShapeBar,
    Env3IterationsBar,
    LFO1FrequencyBar, LFO1BaseBar, LFO1AmplitudeBar, LFO1SineRadioButton,
    LFO2FrequencyBar, LFO2BaseBar, LFO2AmplitudeBar, LFO2SineRadioButton,
    NoiseFrequencyScrollBar, NoiseBaseScrollBar, NoiseAmplitudeScrollBar,
};
// Applied after the oscillator blocks are read into the bank, and before the waveform curve and
// SetOscillatorParams.
constexpr ParamId kBankControls[] = {OscillatorsVolumeScrollBar, OscillatorsCalmCheckBox};
// Applied only after SetOscillatorParams has run.
constexpr ParamId kModulationLists[] = {
    ResonanceFrequencyModulationBox, CutOffModulationBox, VolumeModulationBox,
    SampleFrequencyModulationBox,
};
constexpr ParamId kMixerAmplifierFilterControls[] = {
    NoiseVolumeBar, ResonanceFrequencyBar, ResonanceVolumeBar, ResonanceCalmingSpeedBar,
    ResonanceDependenceScrollBar, CrossFaderBar, SamplesVolumeBar, Sample1CheckBox,
    Sample2CheckBox, SampleLengthComboBox, SampleFrequencyScrollBar, SilenceLengthScrollBar,
    ResonanceActiveBox, CutOffActiveBox, CutOffBar,
    AverageFilterCheckBox, AverageFilterWindowWidthBar, AverageFilterTrebleVolumeBar,
    AverageFilterBassVolumeBar,
    FeedBackActiveCheckBox, FeedBackCyclicCheckBox, FeedBackVolumeScrollBar,
    FeedBackDelayScrollBar, AdditionalSilenceScrollBar,
    MainVolumeBar, PreOverdriveScrollBar, PostOverdriveScrollBar, WrapOverdriveScrollBar,
    WrapOverdriveCheckBox, WindowFilterActiveBox, FW_WindowPosBar, FW_WindowWidthBar,
};
// Set after the patterns and SetSequencerNotes. Each is coded as a count, index + 1.
constexpr ParamId kOrderLists[] = {PatternLengthComboBox, NumberOfPatternsComboBox};
constexpr ParamId kSequencerEnvelopeControls[] = {
    SequencerAmplitudeScrollBar, SequencerSustainScrollBar, SequencerDecayScrollBar,
    SequencerDecayStartScrollBar, SequencerAttackLengthScrollBar,
};
// Applied only by ApplyPresetTail, never by ApplyPresetControls.
constexpr ParamId kTailControls[] = {
    FrequencyBar, ReverbActiveCheckBox, ReverbVolumeScrollBar, ReverbLengthScrollBar,
    ReverbAttackScrollBar, ReverbCutOffScrollBar,
};
// clang-format on

consteval Field FieldOf(ParamId id) {
  for (const Field& field : kFields) {
    if (field.Id == id) return field;
  }
  // A throw reached during consteval evaluation is not a constant expression, so an id missing
  // from kFields stops compilation rather than failing at run time.
  throw "no field stores this control";  // fails the build
}

// A step's controls with their places in the record, looked up once at compile time.
template <size_t N>
consteval std::array<Field, N> FieldsOf(const ParamId (&ids)[N]) {
  std::array<Field, N> fields{};
  for (size_t i = 0; i < N; ++i) fields[i] = FieldOf(ids[i]);
  return fields;
}

// ---- Checks of the layout, at compile time ----

// Every byte of the record belongs to exactly one field, block or reserved range.
constexpr bool RecordIsTiled() {
  std::array<int32_t, kPresetRecordSize> uses{};
  auto cover = [&uses](int32_t offset, int32_t size) {
    // uses counts the owners of each byte. A gap leaves 0 and an overlap leaves 2, and either one
    // fails the check. For example, a 4-byte field at 104 would collide with the reserved range at
    // 105.
    for (int32_t i = offset; i < offset + size; ++i) ++uses[i];
  };
  for (const Field& field : kFields) cover(field.Offset, FieldSize(field.Type));
  for (const ByteRange& range : kReserved) cover(range.Offset, range.Size);
  cover(kOscillatorBlocksOffset, kOscillatorCount * kOscillatorBlockSize);
  cover(kWaveFormCurveOffset, kCurveSize);
  cover(kEnvelopeCurveOffset, kCurveSize);
  cover(kPatternsOffset, kPatternsSize);
  for (const int32_t offset : kNameOffsets) cover(offset, kNameFieldSize);
  return std::all_of(uses.begin(), uses.end(), [](int32_t n) { return n == 1; });
}
static_assert(RecordIsTiled());

// Every field the controls step applies is set exactly once, and the marks are left to the
// caller.
constexpr bool EveryFieldAppliedOnce() {
  const std::span<const ParamId> steps[] = {
      kModulatorControls, kBankControls,
      kModulationLists,   kMixerAmplifierFilterControls,
      kOrderLists,        kSequencerEnvelopeControls,
      kTailControls,
  };
  for (const Field& field : kFields) {
    int32_t applied = 0;
    for (const std::span<const ParamId> step : steps) {
      applied += static_cast<int32_t>(std::count(step.begin(), step.end(), field.Id));
    }
    // A mark must appear in no step, and every other field in exactly one. A control listed twice,
    // or left out, fails the build.
    if (applied != (field.Type == kMark ? 0 : 1)) return false;
  }
  return true;
}
static_assert(EveryFieldAppliedOnce());

static_assert(Offset(LFO1SineRadioButton, 1) == LFO1RandomRadioButton);
static_assert(Offset(LFO2SineRadioButton, 1) == LFO2RandomRadioButton);
// The asserts above guarantee that the Random button is the id right after its Sine button.
constexpr ParamId RandomButton(ParamId sineButton) { return Offset(sineButton, 1); }

constexpr auto kModulatorFields = FieldsOf(kModulatorControls);
constexpr auto kBankFields = FieldsOf(kBankControls);
constexpr auto kModulationListFields = FieldsOf(kModulationLists);
constexpr auto kMixerAmplifierFilterFields = FieldsOf(kMixerAmplifierFilterControls);
constexpr auto kOrderListFields = FieldsOf(kOrderLists);
constexpr auto kSequencerEnvelopeFields = FieldsOf(kSequencerEnvelopeControls);
constexpr auto kTailFields = FieldsOf(kTailControls);
// The mark offsets are 3936 and 3937, which StoredByteSwap reads straight from the record.
constexpr std::array<int32_t, kSampleSlotCount> kMarkOffsets = {FieldOf(Byteswapsample1).Offset,
                                                                FieldOf(Byteswapsample2).Offset};

// ---- Moving the fields ----

void CaptureField(const ParameterStore& store, const Field& field, PresetRecord& record) {
  RecordWriter w(record, field.Offset);
  switch (field.Type) {
    case kInt32:
    case kIndex:
      w.Int32(store.Get(field.Id));
      return;
    case kCount:
      // Stores the count, not the index. Index 15 is written as 16, and an unselected list (-1) is
      // written as 0, which ApplyField reads back as index 0.
      w.Int32(store.Get(field.Id) + 1);
      return;
    case kFlag:
    case kMark:
      // A flag or mark is one byte, 1 when the control is on and 0 otherwise.
      w.Byte(store.Checked(field.Id) ? 1 : 0);
      return;
    case kSet:
      w.Set(store.GetModulationSet(field.Id));
      return;
    case kLfoKind:
      // Before start-up the LFO 2 pair has neither button checked; its start record then
      // checks "Sine".
      w.Byte(store.Checked(RandomButton(field.Id)) ? kLfoRandom : kLfoSine);
      return;
  }
}

void ApplyField(const PresetRecord& record, const Field& field, ParameterStore& store) {
  RecordReader r(record, field.Offset);
  switch (field.Type) {
    case kInt32:
    case kIndex:
      // Set clamps a scroll bar into its range and turns an out-of-range drop-down index into -1.
      store.Set(field.Id, r.Int32());
      return;
    case kCount: {
      // A count outside the list would leave it without a selection and the sequencer with
      // no steps to divide by: such a count plays as 1.
      const int32_t count = r.Int32();
      // For a list whose Max is 15, counts 1 to 16 select index count - 1, while 0 or 17 select
      // index 0.
      const bool listed = count >= 1 && count <= Info(field.Id).Max + 1;
      store.Set(field.Id, listed ? count - 1 : 0);
      return;
    }
    case kFlag:
      // Any non-zero byte counts as on, following Set's check-box rule.
      store.Set(field.Id, r.Byte());
      return;
    case kSet:
      // A non-zero byte i sets bit i of the list's value.
      store.SetModulationSet(field.Id, r.Set());
      return;
    case kLfoKind: {
      const uint8_t kind = r.Byte();
      // Checking one button of the pair unchecks the other through Set's radio rule. Any other
      // byte leaves both buttons as they were.
      if (kind == kLfoSine) store.Set(field.Id, 1);
      if (kind == kLfoRandom) store.Set(RandomButton(field.Id), 1);
      return;
    }
    case kMark:
      return;
  }
}

void ApplyFields(const PresetRecord& record, std::span<const Field> fields, ParameterStore& store) {
  for (const Field& field : fields) ApplyField(record, field, store);
}

}  // namespace

void GetPreset(const PresetSources& sources, PresetRecord& record) {
  // Runs before the record is zeroed and captured, so the bank written below is the one this call
  // leaves behind.
  GetOscillatorParams(sources.Store, sources.Bank);
  // Zeroed first so that the reserved ranges and unused name bytes are written as zero.
  record = PresetRecord{};
  for (const Field& field : kFields) CaptureField(sources.Store, field, record);

  // The oscillator blocks lie back to back from 222, one for each bank entry in bank order.
  RecordWriter oscillators(record, kOscillatorBlocksOffset);
  for (const OscillatorParams& p : sources.Bank.Oscillators) WriteOscillator(oscillators, p);
  WriteCurve(record, kWaveFormCurveOffset, sources.WaveFormCurve);
  WriteCurve(record, kEnvelopeCurveOffset, sources.EnvelopeCurve);
  RecordWriter steps(record, kPatternsOffset);
  // Every step of every pattern is written, one pattern after another, six bytes per step.
  for (const Pattern& pattern : sources.Patterns.Patterns) {
    for (const SequencerStep& step : pattern) WriteStep(steps, step);
  }
  WriteName(record, kNameOffsets[0], sources.Sample1Name);
  WriteName(record, kNameOffsets[1], sources.Sample2Name);
}

void ApplyPresetControls(const PresetRecord& record, const PresetTargets& targets) {
  ParameterStore& store = targets.Store;
  // Each step runs its controls' handlers as their values change, so the order of the calls in
  // this function is part of the loading rules.
  ApplyFields(record, kModulatorFields, store);

  RecordReader oscillators(record, kOscillatorBlocksOffset);
  // The bank is filled from the blocks first. Its two controls and the waveform curve follow, and
  // SetOscillatorParams runs only once all of them are in place.
  for (OscillatorParams& p : targets.Bank.Oscillators) ReadOscillator(oscillators, p);
  ApplyFields(record, kBankFields, store);
  ApplyCurve(record, kWaveFormCurveOffset, targets.WaveFormCurve);
  SetOscillatorParams(store, targets.Bank);

  ApplyFields(record, kModulationListFields, store);
  ApplyFields(record, kMixerAmplifierFilterFields, store);
  // The envelope curve is loaded after the mixer, filter and amplifier controls.
  ApplyCurve(record, kEnvelopeCurveOffset, targets.EnvelopeCurve);

  RecordReader steps(record, kPatternsOffset);
  for (Pattern& pattern : targets.Patterns.Patterns) {
    // ReadStep replaces any note outside 0..kHighestNote with 0 as it reads.
    for (SequencerStep& step : pattern) step = ReadStep(steps);
  }
  // Runs with the patterns' current index once every step has been read, and before the order
  // lists and the sequencer envelope are set.
  SetSequencerNotes(store, targets.Patterns, targets.Patterns.Current);
  ApplyFields(record, kOrderListFields, store);
  ApplyFields(record, kSequencerEnvelopeFields, store);
}

void ApplyPresetTail(const PresetRecord& record, ParameterStore& store) {
  // The frequency and reverb controls are set only here.
  ApplyFields(record, kTailFields, store);
}

std::string StoredSampleName(const PresetRecord& record, int32_t slotIndex) {
  // A slot outside 0..kSampleSlotCount-1 gives an empty name.
  if (slotIndex < 0 || slotIndex >= kSampleSlotCount) return {};
  RecordReader r(record, kNameOffsets[slotIndex]);
  // A damaged length byte may claim more than the field holds.
  const int32_t length = std::min<int32_t>(r.Byte(), kStoredNameLength);
  std::string name;
  // Each stored byte becomes one char, with no conversion.
  for (int32_t i = 0; i < length; ++i) name.push_back(static_cast<char>(r.Byte()));
  return name;
}

bool StoredByteSwap(const PresetRecord& record, int32_t slotIndex) {
  if (slotIndex < 0 || slotIndex >= kSampleSlotCount) return false;
  // Any non-zero mark byte counts as set, and an out-of-range slot gives false.
  return record.Bytes[kMarkOffsets[slotIndex]] != 0;
}

}  // namespace murmitron
