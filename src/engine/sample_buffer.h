// Sample buffers: a count over fixed storage of signed 16-bit mono samples, and the
// whole-buffer primitives the render, the file code and the preset reader use.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/random.h"
#include "engine/zeroed_pages.h"

namespace murmitron {

// The nominal rate of every sound, in samples per second.
inline constexpr int32_t kSampleRate = 44100;
// A sample takes two bytes in memory and in every file.
inline constexpr int32_t kBytesPerSample = 2;
// Every storage holds this many samples (526336 bytes), a little more than the longest sound.
inline constexpr int32_t kBufferCapacity = 263168;
// A looped or single play of the sound leaves out its last this many samples.
inline constexpr int32_t kUnplayedTailSamples = 2;
// A sound shorter than this is never played.
inline constexpr int32_t kShortestPlayedSound = 4;

// The stretch of a sound that "Play" repeats without end: every file that carries a loop says
// this one, so that a sampler loops what the window plays.
struct PlayLoop {
  int32_t First = 0;
  int32_t Last = 0;  // the last sample played, inclusive
  bool operator==(const PlayLoop&) const = default;
};
// The loop of a sound of `count` samples; none when the sound is too short to play.
constexpr std::optional<PlayLoop> PlayLoopOf(int32_t count) {
  if (count < kShortestPlayedSound) return std::nullopt;
  return PlayLoop{0, count - 1 - kUnplayedTailSamples};
}

// The longest sound the custom length or appended silence can make.
inline constexpr int32_t kMaxSoundLength = 262144;
// The engine's symmetric sample limit.
inline constexpr int32_t kSampleMax = 32767;
// Unity gain of ScaleVolume.
inline constexpr int32_t kUnityGain = 256;

// A count and a view of storage the buffer does not own. Samples from Count on keep whatever
// they last held.
struct SampleBuffer {
  int32_t Count = 0;
  int16_t* Samples = nullptr;
};

// One storage of kBufferCapacity zeroed samples, allocated once; its address never changes,
// even when the SampleStorage object itself is moved. It takes memory only as far as it has
// been written.
class SampleStorage {
 public:
  SampleStorage();
  SampleBuffer& Buffer() { return buffer_; }
  const SampleBuffer& Buffer() const { return buffer_; }
  // Empty and all zeros again, as when it was allocated.
  void Clear();
  // Makes the first count samples ready to be written in one request to the system, rather
  // than one fault for each page as they are first written; a long sound written into fresh
  // storage saves about half the time that costs. The samples keep their values.
  void Prepare(int32_t count);

 private:
  ZeroedArray<int16_t> storage_;
  SampleBuffer buffer_;
};

int32_t ClampSample(int32_t v);
int32_t MinInt(int32_t a, int32_t b);

// Multiplies every sample by g / 256, truncating and clamping; g = 256 leaves even -32768 alone.
void ScaleVolume(SampleBuffer& buffer, int32_t g);
// Appends up to n zero samples, never beyond a count of kMaxSoundLength.
void AppendSilence(SampleBuffer& buffer, int32_t n);
// Delta coding and its inverse, both wrapping at 16 bits.
void Differentiate(SampleBuffer& buffer);
void Integrate(SampleBuffer& buffer);
// Exchanges the two bytes of every sample.
void ByteSwap(SampleBuffer& buffer);
// Adds uniform white noise of amplitude a, one draw per sample in index order; none when a is 0.
void AddNoise(SampleBuffer& buffer, int32_t a, RandomGenerator& random);

}  // namespace murmitron
