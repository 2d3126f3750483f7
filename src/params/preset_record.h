// The whole parameter set in one record of fixed layout, also the whole content of a preset file:
// capturing it from the controls, the bank, the patterns and the curves, and applying it back.
// Every integer is stored little-endian whatever the host.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/graph_curve.h"
#include "params/drawn_curve.h"
#include "params/oscillator_bank.h"
#include "params/parameter_store.h"
#include "params/sequencer_patterns.h"

namespace murmitron {

inline constexpr int32_t kPresetRecordSize = 3967;
// A stored sample file name holds at most this many characters after its length byte.
inline constexpr int32_t kStoredNameLength = 100;
inline constexpr int32_t kSampleSlotCount = 2;

struct PresetRecord {
  std::array<uint8_t, kPresetRecordSize> Bytes{};
};

// What a record is captured from. The byte-swap marks are the store's Byteswapsample1/2.
struct PresetSources {
  ParameterStore& Store;
  OscillatorBank& Bank;  // the selected oscillator is stored from the controls first
  const SequencerPatterns& Patterns;
  const GraphCurve& WaveFormCurve;
  const GraphCurve& EnvelopeCurve;
  const std::string& Sample1Name;
  const std::string& Sample2Name;
};

// What a record is applied to. The sample slots and their marks are the caller's: it reloads
// the samples by the stored names and swaps them as the stored marks say.
struct PresetTargets {
  ParameterStore& Store;
  OscillatorBank& Bank;
  SequencerPatterns& Patterns;
  DrawnCurve& WaveFormCurve;
  DrawnCurve& EnvelopeCurve;
};

// Stores the selected oscillator's controls into its record, then writes every field; reserved
// bytes and the unused tail of each name are zero.
void GetPreset(const PresetSources& sources, PresetRecord& record);

// Sets the controls, the bank, the curves and the patterns from the record, in the order the
// program has always used (the handlers of the controls run as their values change): the
// envelopes, LFOs and noise modulator; the bank, its common volume and "Calm", the waveform
// curve and the selected oscillator's controls; the four modulation lists; the mixer, amplifier
// and filter controls; the envelope curve; the patterns, the shown pattern's steps and the two
// order lists; the sequencer envelope. The caller holds rendering back around it.
// Damaged values are made harmless: a pattern length outside 1..16 or a pattern count outside
// 1..2 selects the first item, a note outside the note list becomes a rest, and a curve that
// cannot be evaluated becomes the flat zero line.
void ApplyPresetControls(const PresetRecord& record, const PresetTargets& targets);
// The controls applied after the samples are reloaded: FrequencyBar, then the reverb.
void ApplyPresetTail(const PresetRecord& record, ParameterStore& store);

// The stored file name of sample slot 1 (slotIndex 0) or 2 (slotIndex 1), at most 100
// characters however damaged its length byte is.
std::string StoredSampleName(const PresetRecord& record, int32_t slotIndex);
// The stored byte-swap mark of sample slot 1 (slotIndex 0) or 2 (slotIndex 1).
bool StoredByteSwap(const PresetRecord& record, int32_t slotIndex);

}  // namespace murmitron
