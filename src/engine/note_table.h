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

// One period of the custom oscillator wave, sampled from the waveform curve at positions k * 16.
inline constexpr int32_t kCustomWaveSize = 1025;
using CustomWaveTable = std::array<int16_t, kCustomWaveSize>;

}  // namespace murmitron
