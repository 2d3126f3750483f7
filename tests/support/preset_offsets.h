// Places in a preset file (the record's published layout), for the tests that read or damage
// its bytes. Numbers are little-endian 32-bit unless said otherwise.
#pragma once

#include <cstdint>

namespace murmitron::test {

inline constexpr int32_t kEnv1AttackOffset = 8;
inline constexpr int32_t kLfo1FrequencyOffset = 92;
inline constexpr int32_t kLfo1KindOffset = 104;
inline constexpr int32_t kLfo2KindOffset = 120;
inline constexpr int32_t kCrossFaderOffset = 176;
inline constexpr int32_t kSilenceLengthOffset = 200;
// Ten oscillator blocks; the wave type is a block's last byte.
inline constexpr int32_t kOscillatorsOffset = 222;
inline constexpr int32_t kOscillatorBlockSize = 118;
inline constexpr int32_t kWaveTypeInBlock = 117;
// The two curves: a point count, then the points.
inline constexpr int32_t kWaveCurveOffset = 1406;
inline constexpr int32_t kEnvelopeCurveOffset = 2484;
inline constexpr int32_t kCurveCountInBlock = 1024;
// Both patterns' 32 steps of 6 bytes (note, portamento byte, sustain byte).
inline constexpr int32_t kPatternsOffset = 3512;
inline constexpr int32_t kStepSize = 6;
inline constexpr int32_t kPatternsSize = 192;
inline constexpr int32_t kPatternLengthOffset = 3704;
inline constexpr int32_t kPatternCountOffset = 3708;
// The sample file names: a length byte, then the characters.
inline constexpr int32_t kSample1NameOffset = 3728;
inline constexpr int32_t kSample2NameOffset = 3829;
// The two byte-swap marks, one byte each.
inline constexpr int32_t kSample1MarkOffset = 3936;
inline constexpr int32_t kSample2MarkOffset = 3937;

}  // namespace murmitron::test
