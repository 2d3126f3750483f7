/*
 * Spectral measures on samples at full scale 1.0. AverageSpectrum averages Hann power frames into
 * a dB spectrum, in which PeakBin and PeakHz find a peak. MeasureSpectralShapes passes each
 * audible frame's power through ShapeOfPower for a centroid and flatness, and forms
 * energy-weighted means over those frames.
 */
#include "analysis/spectrum.h"

#include <algorithm>
#include <cmath>

#include "analysis/real_fft.h"

namespace murmitron::analysis {
namespace {

// Keeps the logarithm of the flatness finite for bins of exact zeros.
constexpr double kTinyPower = 1e-30;

}  // namespace

std::optional<int32_t> Spectrum::PeakBin(double fromHz, double toHz) const {
  // ceil here and truncation for `to` keep only bins inside the range: with BinHz 10, 95..120 Hz
  // gives bins 10..12.
  const int32_t from = std::max<int32_t>(0, static_cast<int32_t>(std::ceil(fromHz / BinHz)));
  const int32_t to =
      std::min<int32_t>(static_cast<int32_t>(Db.size()) - 1, static_cast<int32_t>(toHz / BinHz));
  if (BinHz <= 0.0 || from > to) return std::nullopt;
  return static_cast<int32_t>(std::max_element(Db.begin() + from, Db.begin() + to + 1) -
                              Db.begin());
}

double Spectrum::PeakHz(int32_t bin) const {
  // A bin without a neighbour on both sides is returned unrefined.
  if (bin <= 0 || bin + 1 >= static_cast<int32_t>(Db.size())) return bin * BinHz;
  return (bin + VertexOffset(Db[bin - 1], Db[bin], Db[bin + 1])) * BinHz;
}

Spectrum AverageSpectrum(std::span<const float> sound, int64_t begin, int64_t end) {
  WindowedSpectrum analyser(kSpectrumSize);
  const int64_t hop = kSpectrumSize / 2;
  std::vector<double> sum(analyser.Bins(), 0.0);
  std::vector<float> power(analyser.Bins());
  int64_t frames = 0;
  if (end - begin <= kSpectrumSize) {
    // A stretch from 0 to 1000 gives a frame starting at (1000 - 8192) / 2 = -3596. The part
    // before the sound reads as silence.
    analyser.Power(sound, (begin + end - kSpectrumSize) / 2, power);
    std::copy(power.begin(), power.end(), sum.begin());
    frames = 1;
  } else {
    // Frames continue while they end no more than half a frame past `end`, so the tail is covered.
    // For begin 0, end 10000 and hop 4096, frames start at 0 and 4096.
    for (int64_t start = begin; start + kSpectrumSize <= end + hop; start += hop) {
      analyser.Power(sound, start, power);
      for (size_t k = 0; k < sum.size(); ++k) sum[k] += power[k];
      ++frames;
    }
  }
  Spectrum spectrum;
  spectrum.BinHz = analyser.BinHz();
  spectrum.Db.resize(sum.size());
  for (size_t k = 0; k < sum.size(); ++k) {
    spectrum.Db[k] = static_cast<float>(PowerDb(sum[k] / frames, kSpectrumFloorDb));
  }
  return spectrum;
}

std::optional<FrameShape> ShapeOfPower(std::span<const float> power, double binHz) {
  double magnitudes = 0.0;
  double weighted = 0.0;
  double powers = 0.0;
  double logs = 0.0;
  // The DC bin is excluded from the count and from the sums below.
  const size_t bins = power.size() - 1;
  for (size_t k = 1; k < power.size(); ++k) {
    const double p = power[k];
    const double magnitude = std::sqrt(p);
    magnitudes += magnitude;
    weighted += magnitude * k * binHz;
    powers += p;
    logs += std::log(std::max(p, kTinyPower));
  }
  // Also nullopt when power holds only the DC bin.
  if (!(powers > 0.0) || bins == 0) return std::nullopt;
  const double arithmetic = powers / bins;
  const double geometric = std::exp(logs / bins);
  // The centroid is the magnitude-weighted mean of k * binHz. For flatness, two equal bins give 1,
  // while powers 1 and 0 give about 2e-15 through kTinyPower. The clamp absorbs rounding.
  return FrameShape{weighted / magnitudes, std::clamp(geometric / arithmetic, 0.0, 1.0)};
}

SpectralShapes MeasureSpectralShapes(const ScaledSound& sound) {
  SpectralShapes shapes;
  WindowedSpectrum analyser(kShapeFrameSize);
  std::vector<float> power(analyser.Bins());
  const double floor = DbToAmplitude(kAudibleDbfs) * DbToAmplitude(kAudibleDbfs);
  double energies = 0.0;
  double centroids = 0.0;
  double flatnesses = 0.0;
  for (int64_t start = 0; start < sound.Count(); start += kShapeHop) {
    const double energy = sound.MeanSquare(start, start + kShapeFrameSize);
    std::optional<FrameShape> shape;
    if (energy >= floor) {
      analyser.Power(sound.Samples, start, power);
      shape = ShapeOfPower(power, analyser.BinHz());
    }
    // Every frame pushes an entry, audible or not, so index i stays the frame at i * kShapeHop.
    shapes.CentroidHz.push_back(shape ? std::optional(shape->CentroidHz) : std::nullopt);
    shapes.Flatness.push_back(shape ? std::optional(shape->Flatness) : std::nullopt);
    if (shape) {
      energies += energy;
      // Louder frames count more: mean squares 0.01 at 1000 Hz and 0.03 at 2000 Hz average to 1750
      // Hz.
      centroids += energy * shape->CentroidHz;
      flatnesses += energy * shape->Flatness;
    }
  }
  // With no audible frames, both means stay nullopt.
  if (energies > 0.0) {
    shapes.MeanCentroidHz = centroids / energies;
    shapes.MeanFlatness = flatnesses / energies;
  }
  return shapes;
}

}  // namespace murmitron::analysis
