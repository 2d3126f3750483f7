/*
 * Implements the whole-buffer primitives, each walking a buffer's Count samples in index order and
 * rewriting them in place, and ties each SampleStorage's fixed storage to the buffer view that
 * points into it.
 */
#include "engine/sample_buffer.h"

#include "engine/arith.h"

namespace murmitron {

// storage_ is declared before buffer_, so it is built first and its data pointer is ready for the
// view.
SampleStorage::SampleStorage() : storage_(kBufferCapacity) { buffer_.Samples = storage_.data(); }

void SampleStorage::Prepare(int32_t count) {
  // Counts of zero or less prepare nothing, and larger ones are capped at the capacity:
  // Prepare(300000) prepares 263168 samples.
  if (count > 0) storage_.Prepare(static_cast<size_t>(MinInt(count, kBufferCapacity)));
}

void SampleStorage::Clear() {
  storage_.Clear();
  // Count goes to 0 as well, so the view matches storage that is all zeros again.
  buffer_.Count = 0;
}

int32_t ClampSample(int32_t v) { return Limit(v, -kSampleMax, kSampleMax); }

int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }

void ScaleVolume(SampleBuffer& buffer, int32_t g) {
  if (g == kUnityGain) return;
  for (int32_t i = 0; i < buffer.Count; ++i) {
    // The product is taken in 64 bits and the division truncates toward zero: -3 at g = 128 gives
    // -384 / 256 = -1, and 1000 gives 500.
    const int64_t scaled = static_cast<int64_t>(buffer.Samples[i]) * g / kUnityGain;
    buffer.Samples[i] = static_cast<int16_t>(
        scaled > kSampleMax ? kSampleMax : (scaled < -kSampleMax ? -kSampleMax : scaled));
  }
}

void AppendSilence(SampleBuffer& buffer, int32_t n) {
  // Computing the room as a difference never forms Count + n; with Count 262140 and n = 10, n
  // becomes 4.
  if (n > kMaxSoundLength - buffer.Count) n = kMaxSoundLength - buffer.Count;
  for (; n > 0; --n) buffer.Samples[buffer.Count++] = 0;
}

void Differentiate(SampleBuffer& buffer) {
  int32_t previous = 0;
  for (int32_t i = 0; i < buffer.Count; ++i) {
    const int32_t x = buffer.Samples[i];
    // Each output is the difference from the previous input, and the first from 0: 5, 8, 3 becomes
    // 5, 3, -5, which Integrate sums back to 5, 8, 3.
    buffer.Samples[i] = Wrap16(x - previous);
    previous = x;
  }
}

void Integrate(SampleBuffer& buffer) {
  int32_t sum = 0;
  for (int32_t i = 0; i < buffer.Count; ++i) {
    sum = Wrap16(sum + buffer.Samples[i]);
    buffer.Samples[i] = static_cast<int16_t>(sum);
  }
}

void ByteSwap(SampleBuffer& buffer) {
  for (int32_t i = 0; i < buffer.Count; ++i) {
    const auto u = static_cast<uint16_t>(buffer.Samples[i]);
    // Working on the unsigned value makes the right shift bring in zeros: 0x1234 becomes 0x3412.
    buffer.Samples[i] = static_cast<int16_t>(static_cast<uint16_t>((u << 8) | (u >> 8)));
  }
}

void AddNoise(SampleBuffer& buffer, int32_t a, RandomGenerator& random) {
  if (a == 0) return;
  for (int32_t i = 0; i < buffer.Count; ++i) {
    const double r = RandomReal(random);
    // The draw is centred and scaled by 2a: with a = 100, a draw of 0.75 gives 0.25 × 200 = 50.
    const int32_t noise = RoundToInt((r - 0.5) * a * 2);
    buffer.Samples[i] = static_cast<int16_t>(ClampSample(buffer.Samples[i] + noise));
  }
}

}  // namespace murmitron
