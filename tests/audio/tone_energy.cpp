/*
 * Measures how much of a recording's power lies above a frequency, using a direct bin-by-bin
 * Fourier transform of the Hann-windowed samples. The sum leaves out the DC bin and every bin from
 * half the sample count up.
 */
#include "tone_energy.h"

#include <cmath>
#include <numbers>

namespace murmitron {

double PowerAboveDb(const std::vector<double>& samples, double rate, double edge) {
  const size_t n = samples.size();
  std::vector<double> windowed(n);
  for (size_t i = 0; i < n; ++i) {
    windowed[i] = samples[i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n)));
  }
  double above = 0, total = 0;
  for (size_t bin = 1; bin < n / 2; ++bin) {
    double re = 0, im = 0;
    for (size_t i = 0; i < n; ++i) {
      // Taking bin*i modulo n keeps the angle within one turn, so large products cost no precision
      // in the cosine and sine.
      const double phase = 2 * std::numbers::pi * double(bin * i % n) / double(n);
      re += windowed[i] * std::cos(phase);
      im -= windowed[i] * std::sin(phase);
    }
    const double power = re * re + im * im;
    total += power;
    if (double(bin) * rate / double(n) > edge) above += power;
  }
  return 10 * std::log10(above / total);
}

}  // namespace murmitron
