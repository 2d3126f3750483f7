// One oscillator voice: its 118-byte parameter record and the renderer that adds it into a buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/modulation.h"
#include "engine/note_table.h"
#include "engine/random.h"
#include "engine/sample_buffer.h"

namespace murmitron {

enum WaveType : uint8_t {
  kWaveSin = 0,
  kWaveAbsSin = 1,
  kWaveSquare = 2,
  kWaveTriangle = 3,
  kWaveSaw = 4,
  kWaveNoise = 5,
  kWaveCustom = 6,
  kWaveSample1 = 7,
  kWaveSample2 = 8,
  kWaveDoubleSaw = 9,
};
inline constexpr int32_t kWaveTypeCount = 10;
inline constexpr int32_t kHarmonicCount = 16;

// Presets store the fields in this order, 118 bytes without gaps (the preset code writes them
// one by one, little-endian); in memory the record keeps its natural alignment.
inline constexpr int32_t kOscillatorRecordSize = 118;
struct OscillatorParams {
  std::array<int32_t, kHarmonicCount> Harmonics{};  // attenuation 0..256; weight is 256 - value
  int32_t Volume = 0;                               // 0..32768
  int32_t Frequency = 0;                            // Hz, 0..11000
  int32_t RelativeFrequency = 1000;                 // 1/1000, 1000 leaves the frequency alone
  int32_t Shape = 1024;                             // 1/1024, 1024 is a straight wave
  int32_t Phase = 0;                                // start phase in 1/256 of a period
  uint8_t Active = 0;
  uint8_t HarmonicsActive = 0;
  uint8_t Filtered = 0;
  ModulationSet VolumeModulation{};
  ModulationSet FrequencyModulation{};
  ModulationSet ShapeModulation{};
  uint8_t WaveType = kWaveSin;  // 0..9

  bool operator==(const OscillatorParams&) const = default;
};
static_assert(offsetof(OscillatorParams, WaveType) + 1 == kOscillatorRecordSize,
              "the fields follow one another without gaps, as presets store them");

// What an oscillator reads besides its own record. Modulators and Random must be set whenever a
// modulation source is selected or the wave is Noise; a missing slot or custom table reads as
// empty (silence).
struct OscillatorInputs {
  const SampleBuffer* Slot1 = nullptr;  // read by the Sample1 wave
  const SampleBuffer* Slot2 = nullptr;  // read by the Sample2 wave
  const ModulatorParams* Modulators = nullptr;
  const CustomWaveTable* CustomWave = nullptr;
  RandomGenerator* Random = nullptr;  // drawn by the Noise wave and the random sources
};

// Adds the oscillator into buffer[0..Count-1], each sum limited to -32767..32767. masterVolume is
// 0..256; calm switches on the high-pass that removes the wave's offset. Every call starts afresh
// (phase, integrator, noise); nothing is allocated. A wave type outside 0..9 renders silence.
void RenderOscillator(SampleBuffer& buffer, int32_t masterVolume, const OscillatorParams& params,
                      const OscillatorInputs& inputs, bool calm);

}  // namespace murmitron
