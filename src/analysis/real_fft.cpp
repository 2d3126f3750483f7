#include "analysis/real_fft.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "engine/sample_buffer.h"

namespace murmitron::analysis {

// The library's complex value is two floats, as std::complex<float> is by the standard's
// promise, so the arrays are handed over as they are.
static_assert(sizeof(kiss_fft_cpx) == sizeof(std::complex<float>));

struct RealFft::Plans {
  kiss_fftr_cfg forward = nullptr;
  kiss_fftr_cfg inverse = nullptr;
  ~Plans() {
    kiss_fftr_free(forward);
    kiss_fftr_free(inverse);
  }
};

RealFft::RealFft(int32_t size) : size_(size), plans_(std::make_unique<Plans>()) {
  plans_->forward = kiss_fftr_alloc(size, 0, nullptr, nullptr);
  plans_->inverse = kiss_fftr_alloc(size, 1, nullptr, nullptr);
  if (plans_->forward == nullptr || plans_->inverse == nullptr) throw std::bad_alloc();
}

RealFft::~RealFft() = default;

void RealFft::Forward(const float* time, std::complex<float>* frequency) {
  kiss_fftr(plans_->forward, time, reinterpret_cast<kiss_fft_cpx*>(frequency));
}

void RealFft::Inverse(const std::complex<float>* frequency, float* time) {
  kiss_fftri(plans_->inverse, reinterpret_cast<const kiss_fft_cpx*>(frequency), time);
}

WindowedSpectrum::WindowedSpectrum(int32_t size)
    : fft_(size), window_(size), frame_(size), bins_(fft_.Bins()) {
  double sum = 0.0;
  for (int32_t i = 0; i < size; ++i) {
    // The periodic Hann window: its frames overlapped by half sum to a constant.
    window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / size));
    sum += window_[i];
  }
  // A sine of amplitude 1 gives |X| = sum / 2 at its bin.
  const double amplitude = 2.0 / sum;
  scale_ = amplitude * amplitude;
}

double WindowedSpectrum::BinHz() const { return static_cast<double>(kSampleRate) / Size(); }

void WindowedSpectrum::Power(std::span<const float> sound, int64_t start, std::span<float> power) {
  const int64_t size = Size();
  const int64_t count = static_cast<int64_t>(sound.size());
  const int64_t from = std::clamp<int64_t>(start, 0, count);
  const int64_t to = std::clamp<int64_t>(start + size, 0, count);
  std::fill(frame_.begin(), frame_.end(), 0.0f);
  for (int64_t i = from; i < to; ++i) frame_[i - start] = sound[i] * window_[i - start];
  fft_.Forward(frame_.data(), bins_.data());
  for (int32_t k = 0; k < Bins(); ++k) power[k] = static_cast<float>(std::norm(bins_[k]) * scale_);
}

}  // namespace murmitron::analysis
