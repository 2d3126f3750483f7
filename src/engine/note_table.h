// The note frequencies the sequencer reads, and the custom wave's one period.
#pragma once

#include <array>
#include <cstdint>

namespace murmitron {

// Entry k + 1 is MIDI key k in whole hertz; entry 0 (the rest "---") is 0.
inline constexpr int32_t kNoteTableSize = 130;
using NoteFrequencyTable = std::array<int16_t, kNoteTableSize>;

// Built on first use and never changed afterwards.
const NoteFrequencyTable& GetNoteFrequencyTable();

// The table entry for a note index, with any index outside the table (a transposition can push
// the hidden pattern's notes past the top) held to the nearest end of the table.
int32_t NoteFrequency(int32_t noteIndex);

// The pitch a sampler is told a sound has: a MIDI key and how far above it the sound lies.
struct RootNote {
  int32_t Key = 60;
  double Cents = 0;  // -50..50
  bool operator==(const RootNote&) const = default;
};
inline constexpr RootNote kNoPitch{};
// The MIDI key (0..127) nearest a frequency in equal temperament with A-4 (key 69) at 440 Hz; a
// frequency of 0 or less has no pitch.
RootNote RootNoteOf(double hertz);

// One period of the custom oscillator wave, sampled from the waveform curve at positions k * 16.
inline constexpr int32_t kCustomWaveSize = 1025;
using CustomWaveTable = std::array<int16_t, kCustomWaveSize>;

}  // namespace murmitron
