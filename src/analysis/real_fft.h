// A real-input FFT of one even size, and the Hann-windowed power spectrum built on it. An object
// holds scratch space: one per thread.
#pragma once

#include <complex>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace murmitron::analysis {

class RealFft {
 public:
  explicit RealFft(int32_t size);  // size even, at least 2
  ~RealFft();
  RealFft(const RealFft&) = delete;
  RealFft& operator=(const RealFft&) = delete;

  int32_t Size() const { return size_; }
  int32_t Bins() const { return size_ / 2 + 1; }
  // `time` holds Size() values, `frequency` Bins().
  void Forward(const float* time, std::complex<float>* frequency);
  // Unnormalised: Inverse(Forward(x)) is Size() times x.
  void Inverse(const std::complex<float>* frequency, float* time);

 private:
  struct Plans;
  int32_t size_;
  std::unique_ptr<Plans> plans_;
};

// Power spectra of Hann-windowed frames of a sound, scaled so that a full-scale sine's bin
// reads 1 (0 dB).
class WindowedSpectrum {
 public:
  explicit WindowedSpectrum(int32_t size);
  int32_t Size() const { return fft_.Size(); }
  int32_t Bins() const { return fft_.Bins(); }
  double BinHz() const;
  // The power of the frame starting at `start` (samples outside the sound count as silence)
  // into `power`, Bins() values.
  void Power(std::span<const float> sound, int64_t start, std::span<float> power);

 private:
  RealFft fft_;
  std::vector<float> window_;
  std::vector<float> frame_;
  std::vector<std::complex<float>> bins_;
  double scale_ = 1.0;
};

}  // namespace murmitron::analysis
