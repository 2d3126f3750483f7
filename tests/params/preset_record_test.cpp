/*
 * Tests the fixed-size preset record, which is captured from and applied to a program's parameter
 * store, oscillator bank, sequencer patterns, two drawn curves and two sample names. Program
 * bundles those parts and adds Capture, Apply and a seeded Scramble, so a round trip can be
 * checked byte for byte with FirstDifference. Apply runs in a set order: the controls, then the
 * names and byte-swap flags, then the tail. Other tests write raw bytes at the offsets from
 * preset_offsets.h to check the layout, clamping, the fallbacks for stored values outside their
 * lists, and the order in which control handlers run.
 */
#include "params/preset_record.h"
#include "preset_offsets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murmitron {
namespace {

using test::kCrossFaderOffset;
using test::kLfo1KindOffset;
using test::kLfo2KindOffset;
using test::kOscillatorsOffset;
using test::kOscillatorBlockSize;
using test::kWaveTypeInBlock;
using test::kWaveCurveOffset;
using test::kEnvelopeCurveOffset;
using test::kCurveCountInBlock;
using test::kPatternsOffset;
using test::kStepSize;
using test::kPatternLengthOffset;
using test::kPatternCountOffset;
using test::kSample1NameOffset;
using test::kSample2NameOffset;
using test::kSample1MarkOffset;

// Writes value as four little-endian bytes starting at `at`; the cast to uint32_t keeps negative
// values in two's complement, e.g. 300 = 0x12C becomes 2C 01 00 00 and -2 becomes FE FF FF FF.
// There is no bounds check, so at + 3 must lie inside the record.
void PutInt32(PresetRecord& record, int32_t at, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int32_t i = 0; i < 4; ++i) record.Bytes[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

// Returns the index of the first byte that differs, or -1 when all kPresetRecordSize bytes match,
// so a failed round trip names the offset where it first went wrong.
int32_t FirstDifference(const PresetRecord& a, const PresetRecord& b) {
  for (int32_t i = 0; i < kPresetRecordSize; ++i) {
    if (a.Bytes[i] != b.Bytes[i]) return i;
  }
  return -1;
}

// A small fixed generator, so the scrambled programs are the same on every run.
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed) {}
  // Returns a value in the inclusive range [lo, hi] and needs hi >= lo; e.g. In(0, 1) yields
  // (state_ >> 8) % 2.
  int32_t In(int32_t lo, int32_t hi) {
    // One linear congruential step; the unsigned arithmetic wraps modulo 2^32.
    state_ = state_ * 1664525u + 1013904223u;
    // The low 8 bits of the state are dropped before the modulo by the range size hi - lo + 1.
    return lo + static_cast<int32_t>((state_ >> 8) % static_cast<uint32_t>(hi - lo + 1));
  }

 private:
  // The whole generator state; the seed is its first value, so equal seeds replay equal sequences.
  uint32_t state_;
};

// Everything a record is captured from and applied to, as the main window holds it.
struct Program {
  ParameterStore Store;
  OscillatorBank Bank;
  SequencerPatterns Patterns;
  DrawnCurve WaveForm;
  DrawnCurve Envelope;
  std::string Name1;
  std::string Name2;

  // GetPreset reads every part into a fresh record, taking the curves as they currently stand in
  // the two editors.
  PresetRecord Capture() {
    PresetRecord record;
    GetPreset({Store, Bank, Patterns, WaveForm.Curve(), Envelope.Curve(), Name1, Name2}, record);
    return record;
  }

  // The controls steps inside the program's own bracket, with the samples taken over by name
  // and mark as a successful reload and swap leave them.
  void ApplyControls(const PresetRecord& record) {
    RenderSuppressor suppress(Store);
    ApplyPresetControls(record, {Store, Bank, Patterns, WaveForm, Envelope});
  }
  // The names and byte-swap flags are set between the two bracketed phases, so ApplyPresetTail
  // runs after everything else (the order test further down checks this).
  void Apply(const PresetRecord& record) {
    ApplyControls(record);
    Name1 = StoredSampleName(record, 0);
    Name2 = StoredSampleName(record, 1);
    Store.Set(ParamId::Byteswapsample1, StoredByteSwap(record, 0));
    Store.Set(ParamId::Byteswapsample2, StoredByteSwap(record, 1));
    // A second suppressor covers only the tail and lasts until the end of Apply.
    RenderSuppressor suppress(Store);
    ApplyPresetTail(record, Store);
  }

  // Each parameter gets its table start value and every oscillator gets the start oscillator;
  // SetOscillatorParams then puts the selected oscillator into the store. The names match what the
  // start record is expected to hold.
  void StartValues() {
    for (int32_t i = 0; i < kParamCount; ++i) Store.Set(ParamId(i), kParamInfo[i].Start);
    Bank.Oscillators.fill(StartOscillatorParams());
    SetOscillatorParams(Store, Bank);
    Name1 = "16tone3.smp";
    Name2 = "16tone2.smp";
  }

  // Every stored value somewhere in its range, different for every seed.
  void Scramble(uint32_t seed) {
    Dice dice(seed);
    for (int32_t i = 0; i < kParamCount; ++i) {
      const ParamInfo& info = kParamInfo[i];
      if (info.Kind != ParamKind::kRadioButton) Store.Set(ParamId(i), dice.In(info.Min, info.Max));
    }
    Store.Set(dice.In(0, 1) ? ParamId::LFO1SineRadioButton : ParamId::LFO1RandomRadioButton, 1);
    Store.Set(dice.In(0, 1) ? ParamId::LFO2SineRadioButton : ParamId::LFO2RandomRadioButton, 1);
    for (OscillatorParams& p : Bank.Oscillators) {
      for (int32_t m = 0; m < kHarmonicCount; ++m) p.Harmonics[m] = dice.In(0, 256);
      // Volume takes multiples of 128, from 0 to 32768.
      p.Volume = dice.In(0, 256) * 128;
      p.Frequency = dice.In(0, 11000);
      p.RelativeFrequency = dice.In(0, 4000);
      p.Shape = dice.In(0, 2048);
      p.Phase = dice.In(0, 256);
      p.Active = static_cast<uint8_t>(dice.In(0, 1));
      p.HarmonicsActive = static_cast<uint8_t>(dice.In(0, 1));
      p.Filtered = static_cast<uint8_t>(dice.In(0, 1));
      for (ModulationSet* set : {&p.VolumeModulation, &p.FrequencyModulation, &p.ShapeModulation}) {
        for (uint8_t& b : *set) b = static_cast<uint8_t>(dice.In(0, 1));
      }
      p.WaveType = static_cast<uint8_t>(dice.In(0, kWaveTypeCount - 1));
    }
    for (Pattern& pattern : Patterns.Patterns) {
      for (SequencerStep& step : pattern) {
        step = {dice.In(0, kHighestNote), static_cast<uint8_t>(dice.In(0, 1)),
                static_cast<uint8_t>(dice.In(0, 1))};
      }
    }
    for (DrawnCurve* drawn : {&WaveForm, &Envelope}) {
      GraphCurve curve;
      curve.Count = dice.In(2, kGraphMaxPoints);
      for (int32_t k = 0; k < kGraphMaxPoints; ++k) {
        // Positions are spread evenly so that point Count - 1 lands on kGraphMaxPosition; e.g.
        // with Count 5, point k sits at k * kGraphMaxPosition / 4. Slots past the count are filled
        // too and run beyond the maximum.
        curve.Points[k] = {k * kGraphMaxPosition / (curve.Count - 1), dice.In(-32767, 32767)};
      }
      drawn->Load(curve);
    }
    // After the bank has been scrambled, this puts the selected oscillator back into the store, so
    // the store and the bank agree before a capture.
    SetOscillatorParams(Store, Bank);
    Name1 = "C:\\old\\bass" + std::to_string(seed) + ".smp";
    // From 0 to 100 characters, which covers an empty name and one that exactly fills the 100-byte
    // field.
    Name2 = std::string(dice.In(0, 100), 'n');
  }
};

// Applies a record to a program that held other values and shows another oscillator and the
// second pattern.
void OpenElsewhere(Program& opened, const PresetRecord& record, int32_t selected) {
  // A different seed means every field differs from the record, so a byte the apply fails to set
  // shows up as a difference. Selected and Current are set away from the saved program's choices.
  opened.Scramble(99);
  opened.Bank.Selected = selected;
  opened.Patterns.Current = 1;
  opened.Apply(record);
}

TEST(PresetRecordTest, TheStartRecordRoundTripsByteForByte) {
  Program start;
  start.StartValues();
  const PresetRecord record = start.Capture();

  Program other;
  OpenElsewhere(other, record, 3);
  // Applying the record to the scrambled program and capturing again must give back the same
  // record.
  EXPECT_EQ(FirstDifference(other.Capture(), record), -1);
  EXPECT_EQ(StoredSampleName(record, 0), "16tone3.smp");
  EXPECT_EQ(StoredSampleName(record, 1), "16tone2.smp");
}

TEST(PresetRecordTest, AnyRecordRoundTripsAndShowsTheSelectedOscillatorOfTheTarget) {
  Program saved;
  saved.Scramble(1);
  saved.Bank.Selected = 2;
  // Called again after Selected changes so that the store shows oscillator 2 before the capture.
  SetOscillatorParams(saved.Store, saved.Bank);
  const PresetRecord record = saved.Capture();

  Program opened;
  OpenElsewhere(opened, record, 6);
  EXPECT_EQ(FirstDifference(opened.Capture(), record), -1);

  EXPECT_EQ(opened.Bank.Selected, 6);
  // Index 6 is the seventh oscillator. The opened program keeps its own selection, so its store
  // must show the saved bank's oscillator 6.
  const OscillatorParams seventh = saved.Bank.Oscillators[6];
  EXPECT_EQ(opened.Store.Get(ParamId::SineGeneratorFrequencyBar), seventh.Frequency);
  EXPECT_EQ(opened.Store.Get(ParamId::Harmonic5Bar), seventh.Harmonics[4]);
  EXPECT_EQ(opened.Store.GetModulationSet(ParamId::SineGeneratorShapeModulationBox),
            seventh.ShapeModulation);
  // Patterns[1][15] is step 16 of the second pattern, the pattern the target had made current.
  EXPECT_EQ(opened.Store.Get(ParamId::Note16ComboBox), saved.Patterns.Patterns[1][15].Note)
      << "the target's current pattern is shown";
}

TEST(PresetRecordTest, ReservedBytesAndUnusedNameBytesAreZero) {
  Program program;
  program.Scramble(3);
  // A three-character name leaves the name field with a length byte, three characters, and zeros
  // from offset + 4 up to the second name.
  program.Name1 = "abc";
  const PresetRecord record = program.Capture();
  const struct {
    int32_t From;
    int32_t To;  // exclusive
  } kZero[] = {{0, 8}, {105, 108}, {121, 124}, {136, 140}, {kSample1NameOffset + 4, kSample2NameOffset}};
  for (const auto& range : kZero) {
    for (int32_t i = range.From; i < range.To; ++i) EXPECT_EQ(record.Bytes[i], 0) << "byte " << i;
  }
}

TEST(PresetRecordTest, FieldsSitAtTheirPublishedOffsetsLittleEndian) {
  Program program;
  program.StartValues();
  program.Store.Set(ParamId::Env1AttackBar, 0x12);
  program.Store.Set(ParamId::LFO1RandomRadioButton, 1);
  program.Store.Set(ParamId::SampleLengthComboBox, 3);  // no selection
  program.Store.Set(ParamId::Harmonic1Bar, 0xC8);       // the selected oscillator's controls
  program.Bank.Oscillators[1].Frequency = 0x0A0B;
  program.Store.Set(ParamId::OscillatorsVolumeScrollBar, 0x80);
  GraphCurve waveForm;
  waveForm.Points[0] = {5, -2};
  waveForm.Points[2] = {kGraphMaxPosition, 0};
  waveForm.Count = 3;
  program.WaveForm.Load(waveForm);
  program.Patterns.Patterns[0][0] = {0x49, 1, 0};
  program.Patterns.Patterns[1][15].Note = 0x33;
  // Length index 15 is stored as the length 16, and the count index from the start values is
  // stored as 1; the next test shows index = value - 1 for both.
  program.Store.Set(ParamId::PatternLengthComboBox, 15);
  program.Name1 = "ab";
  program.Store.Set(ParamId::Byteswapsample1, 1);
  program.Store.Set(ParamId::ReverbCutOffScrollBar, 0x100);
  const PresetRecord record = program.Capture();

  const struct {
    int32_t At;
    std::vector<uint8_t> Bytes;
  } kCases[] = {
      {8, {0x12, 0, 0, 0}},
      {kLfo1KindOffset, {5}},
      {186, {0xFF, 0xFF, 0xFF, 0xFF}},
      {kOscillatorsOffset, {0xC8, 0, 0, 0}},
      {kOscillatorsOffset + kOscillatorBlockSize + 68, {0x0B, 0x0A, 0, 0}},
      {1402, {0x80, 0, 0, 0}},
      {kWaveCurveOffset, {5, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
      {2430, {3, 0, 0, 0}},
      {kPatternsOffset, {0x49, 0, 0, 0, 1, 0}},
      {kPatternsOffset + 31 * kStepSize, {0x33, 0, 0, 0}},
      {kPatternLengthOffset, {16, 0, 0, 0, 1, 0, 0, 0}},
      {kSample1NameOffset, {2, 'a', 'b', 0}},
      {kSample1MarkOffset, {1, 0}},
      {3963, {0, 1, 0, 0}},
  };
  // Compares each expected byte at c.At + i and reports its offset.
  for (const auto& c : kCases) {
    for (size_t i = 0; i < c.Bytes.size(); ++i) {
      EXPECT_EQ(record.Bytes[c.At + i], c.Bytes[i]) << "offset " << c.At + i;
    }
  }
  EXPECT_TRUE(StoredByteSwap(record, 0));
  EXPECT_FALSE(StoredByteSwap(record, 1));
}

// Each value is set in a different order from the one the apply uses, so the captured list of
// handler calls shows the apply order itself.
TEST(PresetRecordTest, ControlsAreSetStepByStepWithTheTailLast) {
  Program saved;
  saved.StartValues();
  const struct {
    ParamId Id;
    int32_t Value;
  } kChanges[] = {
      {ParamId::FrequencyBar, 300},
      {ParamId::ReverbActiveCheckBox, 1},
      {ParamId::SequencerAttackLengthScrollBar, 1},
      {ParamId::SequencerAmplitudeScrollBar, 1},
      {ParamId::FeedBackVolumeScrollBar, 1},
      {ParamId::FeedBackCyclicCheckBox, 1},
      {ParamId::AverageFilterCheckBox, 1},
      {ParamId::SampleFrequencyScrollBar, 0},
      {ParamId::CrossFaderBar, 4},
      {ParamId::ResonanceDependenceScrollBar, 3},
      {ParamId::SineGeneratorFrequencyBar, 1000},
      {ParamId::OscillatorsCalmCheckBox, 0},
      {ParamId::OscillatorsVolumeScrollBar, 9},
      {ParamId::LFO2FrequencyBar, 7},
      {ParamId::Env1AttackBar, 5},
  };
  for (const auto& c : kChanges) saved.Store.Set(c.Id, c.Value);
  // Step 1 of pattern 0 is what the opened program's Note1PortamentoCheckBox shows, which is why
  // that box appears in the list.
  saved.Patterns.Patterns[0][0].Portamento = 1;
  const PresetRecord record = saved.Capture();

  Program opened;
  opened.StartValues();
  std::vector<ParamId> handled;
  // Records the id of each control whose handler runs; only the controls listed in kChanges, plus
  // the portamento box, are expected.
  opened.Store.SetHandler([&handled](ParamId id) { handled.push_back(id); });
  opened.ApplyControls(record);
  EXPECT_EQ(handled, (std::vector<ParamId>{
                         ParamId::Env1AttackBar,
                         ParamId::LFO2FrequencyBar,
                         ParamId::OscillatorsVolumeScrollBar,
                         ParamId::OscillatorsCalmCheckBox,
                         ParamId::SineGeneratorFrequencyBar,
                         ParamId::ResonanceDependenceScrollBar,
                         ParamId::CrossFaderBar,
                         ParamId::SampleFrequencyScrollBar,
                         ParamId::AverageFilterCheckBox,
                         ParamId::FeedBackCyclicCheckBox,
                         ParamId::FeedBackVolumeScrollBar,
                         ParamId::Note1PortamentoCheckBox,
                         ParamId::SequencerAmplitudeScrollBar,
                         ParamId::SequencerAttackLengthScrollBar,
                     }));
  handled.clear();
  // FrequencyBar and ReverbActiveCheckBox belong to the tail and are handled only here, never
  // during ApplyControls.
  ApplyPresetTail(record, opened.Store);
  EXPECT_EQ(handled, (std::vector<ParamId>{ParamId::FrequencyBar, ParamId::ReverbActiveCheckBox}));
}

TEST(PresetRecordTest, AStoredPositionIsClampedAndTheClampedValueIsSavedAgain) {
  Program program;
  program.StartValues();
  PresetRecord record = program.Capture();
  // 300 lies beyond the crossfader's range, so applying it clamps the value to 256 = 0x100.
  PutInt32(record, kCrossFaderOffset, 300);
  program.Apply(record);
  EXPECT_EQ(program.Store.Get(ParamId::CrossFaderBar), 256);
  // 256 is stored little-endian as 00 01 00 00, so byte + 1 is 1.
  EXPECT_EQ(program.Capture().Bytes[kCrossFaderOffset + 1], 1) << "256 is stored";
}

// A stored 0 checks sine and a stored 5 checks random; any other value, 3 here, leaves both
// buttons as they were.
TEST(PresetRecordTest, AnLfoTypeByteOtherThanSineOrRandomLeavesTheButtons) {
  const struct {
    uint8_t Stored;
    bool RandomBefore;
    bool RandomAfter;
  } kCases[] = {
      {3, true, true},
      {3, false, false},
      {0, true, false},
      {5, false, true},
  };
  for (const auto& c : kCases) {
    Program program;
    program.StartValues();
    PresetRecord record = program.Capture();
    record.Bytes[kLfo1KindOffset] = c.Stored;
    record.Bytes[kLfo2KindOffset] = c.Stored;
    for (const ParamId random : {ParamId::LFO1RandomRadioButton, ParamId::LFO2RandomRadioButton}) {
      program.Store.Set(c.RandomBefore ? random : Offset(random, -1), 1);
    }
    program.Apply(record);
    for (const ParamId random : {ParamId::LFO1RandomRadioButton, ParamId::LFO2RandomRadioButton}) {
      EXPECT_EQ(program.Store.Checked(random), c.RandomAfter)
          << Info(random).Name << ", byte " << int{c.Stored};
      EXPECT_NE(program.Store.Checked(Offset(random, -1)), c.RandomAfter);
    }
  }
}

TEST(PresetRecordTest, AnLfoWithNeitherButtonCheckedIsStoredAsSine) {
  // Capturing with neither button checked writes 0, and applying that 0 checks sine.
  Program program;  // as created: LFO 2 has neither button checked
  const PresetRecord record = program.Capture();
  EXPECT_EQ(record.Bytes[kLfo2KindOffset], 0);
  program.ApplyControls(record);
  EXPECT_TRUE(program.Store.Checked(ParamId::LFO2SineRadioButton));
}

// A stored length or count v inside its list selects index v - 1, e.g. length 16 gives index 15
// and count 2 gives index 1. Values outside the list (length 0, 17 or -1; count 3, 0 or -2) select
// index 0, which plays as one.
TEST(PresetRecordTest, PatternSizesOutsideTheListsPlayAsOne) {
  const struct {
    int32_t Length;
    int32_t Count;
    int32_t LengthIndex;
    int32_t CountIndex;
  } kCases[] = {
      {16, 2, 15, 1}, {1, 1, 0, 0}, {0, 1, 0, 0}, {17, 3, 0, 0}, {-1, 0, 0, 0}, {5, -2, 4, 0},
  };
  for (const auto& c : kCases) {
    Program program;
    program.StartValues();
    // Nonzero indexes are set first so that a fallback to index 0 can be seen.
    program.Store.Set(ParamId::PatternLengthComboBox, 7);
    program.Store.Set(ParamId::NumberOfPatternsComboBox, 1);
    PresetRecord record = program.Capture();
    PutInt32(record, kPatternLengthOffset, c.Length);
    PutInt32(record, kPatternCountOffset, c.Count);
    program.ApplyControls(record);
    EXPECT_EQ(program.Store.Get(ParamId::PatternLengthComboBox), c.LengthIndex) << c.Length;
    EXPECT_EQ(program.Store.Get(ParamId::NumberOfPatternsComboBox), c.CountIndex) << c.Count;
  }
}

TEST(PresetRecordTest, NamesAreCutToTheirField) {
  Program program;
  program.StartValues();
  // 120 characters go in, but only the length byte 100 and 100 characters are stored.
  program.Name1 = std::string(120, 'p');
  PresetRecord record = program.Capture();
  EXPECT_EQ(record.Bytes[kSample1NameOffset], 100);
  EXPECT_EQ(StoredSampleName(record, 0), std::string(100, 'p'));

  // A damaged length byte never reaches into the next field.
  record.Bytes[kSample1NameOffset] = 255;
  record.Bytes[kSample2NameOffset] = 101;
  // Fills all 100 character bytes of the second name, whose length byte says 101.
  for (int32_t i = 1; i <= 100; ++i) record.Bytes[kSample2NameOffset + i] = 'q';
  EXPECT_EQ(StoredSampleName(record, 0), std::string(100, 'p'));
  EXPECT_EQ(StoredSampleName(record, 1), std::string(100, 'q'));
  // An index past the second name yields an empty name.
  EXPECT_EQ(StoredSampleName(record, 2), "");
}

// Slot k of the stored curve holds (k, 1000 + k), the last point's position as the case says.
// A usable curve comes in rescaled so that its last point sits at 16384, the slots beyond its
// count taken as stored; any other becomes the flat zero line and tells its listener.
TEST(PresetRecordTest, CurvesSettleAsTheyAreApplied) {
  // A stroke is in progress on the last point of the flat line, in the editor's drawing area.
  constexpr int32_t kAreaWidth = 545;
  constexpr int32_t kAreaHeight = 241;
  const struct {
    int32_t Count;
    int32_t LastPosition;
    bool Usable;
  } kCases[] = {
      {5, 1024, true},    {128, 7, true},      {2, 16384, true},
      {1, 16384, false},  {129, 16384, false}, {0, 16384, false},
      {-4, 16384, false}, {5, 0, false},       {5, -9, false},
  };
  for (const int32_t at : {kWaveCurveOffset, kEnvelopeCurveOffset}) {
    for (const auto& c : kCases) {
      Program program;
      program.StartValues();
      PresetRecord record = program.Capture();
      for (int32_t k = 0; k < kGraphMaxPoints; ++k) {
        // Each slot takes 8 bytes: X at + 0 and Y at + 4.
        PutInt32(record, at + 8 * k, k);
        PutInt32(record, at + 8 * k + 4, 1000 + k);
      }
      // Only counts from 1 to kGraphMaxPoints have a last slot to overwrite; for example, count 5
      // with last position 1024 puts X = 1024 in slot 4.
      if (c.Count >= 1 && c.Count <= kGraphMaxPoints)
        PutInt32(record, at + 8 * (c.Count - 1), c.LastPosition);
      PutInt32(record, at + kCurveCountInBlock, c.Count);
      DrawnCurve& drawn = at == kWaveCurveOffset ? program.WaveForm : program.Envelope;
      drawn.PressAt(kAreaWidth, kAreaHeight / 2, kAreaWidth, kAreaHeight);
      ASSERT_EQ(drawn.DragIndex(), 1);
      int32_t repaints = 0;
      int32_t changes = 0;
      drawn.OnRepaint = [&repaints] { ++repaints; };
      drawn.OnChange = [&changes] { ++changes; };
      program.ApplyControls(record);

      const std::string what = "count " + std::to_string(c.Count) + " at " + std::to_string(at);
      const GraphCurve& curve = drawn.Curve();
      EXPECT_GE(repaints, 1) << what;
      EXPECT_EQ(changes, c.Usable ? 0 : 1) << what;
      if (c.Usable) {
        ASSERT_EQ(curve.Count, c.Count) << what;
        for (int32_t k = 0; k < c.Count; ++k) {
          // Worked example: count 5 with last position 1024 rescales slot k < 4 to 16 * k and slot
          // 4 to 16384; count 128 with last position 7 turns slot 1 into 16384 / 7 = 2340. The
          // arithmetic is done in 64-bit.
          const int64_t stored = k == c.Count - 1 ? c.LastPosition : k;
          EXPECT_EQ(curve.Points[k],
                    (GraphPoint{static_cast<int32_t>(stored * kGraphMaxPosition / c.LastPosition),
                                1000 + k}))
              << what << ", point " << k;
        }
        EXPECT_EQ(curve.Points[c.Count - 1].X, kGraphMaxPosition) << what;
        // Slots past the count keep their stored values, unscaled, e.g. slot 127 stays (127,
        // 1127).
        EXPECT_EQ(curve.Points[127].Y, 1127) << what << ": every slot is taken";
        if (c.Count < kGraphMaxPoints) {
          EXPECT_EQ(curve.Points[127].X, 127) << what;
        }
        EXPECT_EQ(drawn.DragIndex(), 1) << what << ": the stroke goes on";
      } else {
        // An unusable curve (count 0, 1, 129 or negative, or a last position of 0 or below)
        // becomes the flat line from (0, 0) to (kGraphMaxPosition, 0) and notifies OnChange
        // exactly once.
        EXPECT_EQ(curve.Count, 2) << what;
        EXPECT_EQ(curve.Points[0], (GraphPoint{0, 0})) << what;
        EXPECT_EQ(curve.Points[1], (GraphPoint{kGraphMaxPosition, 0})) << what;
      }
    }
  }
}

TEST(PresetRecordTest, AWaveTypeOutsideTheListIsKeptAsStored) {
  Program program;
  program.StartValues();
  PresetRecord record = program.Capture();
  record.Bytes[kOscillatorsOffset + kWaveTypeInBlock] = 12;                         // oscillator 1
  // Oscillator 5 is the block at index 4.
  record.Bytes[kOscillatorsOffset + 4 * kOscillatorBlockSize + kWaveTypeInBlock] = 12;  // oscillator 5
  program.Store.Set(ParamId::OscillatorSawRadioButton, 1);
  program.ApplyControls(record);
  EXPECT_EQ(program.Bank.Oscillators[0].WaveType, 12);
  EXPECT_EQ(program.Bank.Oscillators[4].WaveType, 12);
  // The unlisted type is kept in the bank, and the radio button checked beforehand stays checked.
  EXPECT_TRUE(program.Store.Checked(ParamId::OscillatorSawRadioButton));
}

TEST(PresetRecordTest, NotesOutsideTheListBecomeRests) {
  Program program;
  program.StartValues();
  PresetRecord record = program.Capture();
  const struct {
    int32_t Step;  // 0..31, pattern 1 first
    int32_t Stored;
    int32_t Applied;
  } kCases[] = {{0, 74, 0}, {1, -1, 0}, {2, 1000, 0}, {3, 73, 73}, {4, 1, 1}, {16, 200, 0}};
  for (const auto& c : kCases) PutInt32(record, kPatternsOffset + c.Step * kStepSize, c.Stored);
  record.Bytes[kPatternsOffset + 4] = 1;  // portamento of a step made a rest stays
  program.ApplyControls(record);
  for (const auto& c : kCases) {
    EXPECT_EQ(program.Patterns.Patterns[c.Step / 16][c.Step % 16].Note, c.Applied) << c.Stored;
  }
  EXPECT_EQ(program.Patterns.Patterns[0][0].Portamento, 1);
  // Step 1 of the shown pattern is now a rest, so its list shows item 0.
  EXPECT_EQ(program.Store.Get(ParamId::Note1ComboBox), 0) << "shown as \"---\"";
}

}  // namespace
}  // namespace murmitron
