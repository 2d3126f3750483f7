// Where a sound's energy sits in frequency: the averaged spectrum of a stretch of it, and the
// centroid and flatness of its frames over time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/decibels.h"

namespace murmitron::analysis {

// 8192 points: bins 5.4 Hz apart, fine enough to tell the low notes apart on a log axis.
inline constexpr int32_t kSpectrumSize = 8192;
// Levels below this are drawn and counted as this.
inline constexpr double kSpectrumFloorDb = -140.0;

struct Spectrum {
  double BinHz = 0.0;
  std::vector<float> Db;  // bin k at k * BinHz; a full-scale sine's bin reads 0 dB
  // The bin of the highest level between the two frequencies; nullopt when none lies there.
  std::optional<int32_t> PeakBin(double fromHz, double toHz) const;
  // The peak's frequency, refined between its neighbours (a parabola through the three levels).
  double PeakHz(int32_t bin) const;
};

// The mean power of Hann frames of kSpectrumSize, overlapped by half, over samples
// [begin, end) of the sound (a stretch shorter than a frame is one frame centred on it).
Spectrum AverageSpectrum(std::span<const float> sound, int64_t begin, int64_t end);

// The descriptors' frames: 2048 points (46 ms) every 512 samples (11.6 ms).
inline constexpr int32_t kShapeFrameSize = 2048;
inline constexpr int32_t kShapeHop = 512;

struct SpectralShapes {
  // One value per frame, the frame starting at i * kShapeHop; nullopt where the frame is below
  // the audible floor.
  std::vector<std::optional<double>> CentroidHz;  // the magnitude-weighted mean frequency
  std::vector<std::optional<double>> Flatness;    // geometric over arithmetic mean power, 0..1
  // Their means over the audible frames, each frame weighted by its energy.
  std::optional<double> MeanCentroidHz;
  std::optional<double> MeanFlatness;
};

SpectralShapes MeasureSpectralShapes(const ScaledSound& sound);

// The centroid and flatness of one power spectrum whose bins lie `binHz` apart; the DC bin is
// left out. nullopt for a spectrum without energy.
struct FrameShape {
  double CentroidHz = 0.0;
  double Flatness = 0.0;
};
std::optional<FrameShape> ShapeOfPower(std::span<const float> power, double binHz);

}  // namespace murmitron::analysis
