// Spectra, spectral shapes and the spectrogram of sounds whose energy is known to sit where it
// sits.
#include "analysis/spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "analysis/decibels.h"
#include "analysis/spectrogram.h"
#include "engine/sample_buffer.h"
#include "synthetic_sounds.h"

namespace murmitron::analysis {
namespace {

// Averages the spectrum over every sample of the scaled sound, from index 0 to Count().
Spectrum WholeSpectrum(const std::vector<int16_t>& sound) {
  const ScaledSound scaled(sound);
  return AverageSpectrum(scaled.Samples, 0, scaled.Count());
}

TEST(Spectrum, SinePeaksAtItsFrequencyWithinOneBin) {
  // A long and a very short sine; the short one leaves few samples for the average.
  for (const double seconds : {1.0, 0.05}) {
    const Spectrum spectrum = WholeSpectrum(Sine(440.0, seconds, 0.5));
    const std::optional<int32_t> peak = spectrum.PeakBin(20.0, 22050.0);
    ASSERT_TRUE(peak) << seconds;
    // The bin index alone must be within one bin of 440 Hz.
    EXPECT_NEAR(*peak * spectrum.BinHz, 440.0, spectrum.BinHz) << seconds;
    // PeakHz must land within a quarter of a bin, closer than the bin index alone can, so it has
    // to place the peak between bins.
    EXPECT_NEAR(spectrum.PeakHz(*peak), 440.0, spectrum.BinHz / 4) << seconds;
  }
  // Amplitude 0.5 is -6 dB; between two bins the window loses at most 1.42 dB.
  const Spectrum spectrum = WholeSpectrum(Sine(440.0, 1.0, 0.5));
  EXPECT_NEAR(spectrum.Db[*spectrum.PeakBin(20.0, 22050.0)], -6.02, 1.5);
}

TEST(Spectrum, AWindowAroundAPointSeesOnlyThatPart) {
  // Half a second at 440 Hz then half a second at 1000 Hz, so a quarter of the count is the middle
  // of the first tone and three quarters the middle of the second.
  std::vector<int16_t> sound = Sine(440.0, 0.5);
  const std::vector<int16_t> later = Sine(1000.0, 0.5);
  sound.insert(sound.end(), later.begin(), later.end());
  const ScaledSound scaled(sound);
  const int64_t quarter = scaled.Count() / 4;
  for (const auto& [centre, hz] : {std::pair{quarter, 440.0}, std::pair{3 * quarter, 1000.0}}) {
    // Only 200 samples around each centre are averaged, all from one tone, so the peak must be
    // that tone's frequency.
    const Spectrum spectrum = AverageSpectrum(scaled.Samples, centre - 100, centre + 100);
    EXPECT_NEAR(spectrum.PeakHz(*spectrum.PeakBin(20.0, 22050.0)), hz, spectrum.BinHz);
  }
}

TEST(Spectrum, SilenceHasTheFloorEverywhere) {
  // Every bin of all-zero input must be exactly the floor value, not a value close to it.
  const Spectrum spectrum = WholeSpectrum(std::vector<int16_t>(1000, 0));
  EXPECT_TRUE(std::all_of(spectrum.Db.begin(), spectrum.Db.end(),
                          [](float db) { return db == kSpectrumFloorDb; }));
  const Spectrum none = WholeSpectrum({});
  // Even with no samples the spectrum keeps kSpectrumSize / 2 + 1 bins, the count of a real
  // transform of kSpectrumSize points.
  EXPECT_EQ(none.Db.size(), static_cast<size_t>(kSpectrumSize / 2 + 1));
}

TEST(SpectralShapes, CentroidAndFlatnessOfToneAndNoise) {
  const SpectralShapes sine = MeasureSpectralShapes(ScaledSound(Sine(440.0, 1.0)));
  ASSERT_TRUE(sine.MeanCentroidHz && sine.MeanFlatness);
  EXPECT_NEAR(*sine.MeanCentroidHz, 440.0, 20.0);
  EXPECT_LT(*sine.MeanFlatness, 0.01);
  // White noise spreads evenly to half the rate; its frames' periodogram has a flatness of
  // exp(-Euler's constant), 0.56.
  const SpectralShapes noise = MeasureSpectralShapes(ScaledSound(WhiteNoise(1.0)));
  // Noise spread evenly up to half the rate has its centroid in the middle of that band, a quarter
  // of the rate.
  EXPECT_NEAR(*noise.MeanCentroidHz, kSampleRate / 4.0, 300.0);
  EXPECT_NEAR(*noise.MeanFlatness, 0.56, 0.05);
  // One value per hop: (n - 1) / hop + 1 is n / hop rounded up, so 100 samples at a hop of 10 give
  // 10 frames.
  EXPECT_EQ(noise.CentroidHz.size(), static_cast<size_t>((kSampleRate - 1) / kShapeHop + 1));
}

TEST(SpectralShapes, CentroidFollowsASweepUpwards) {
  const SpectralShapes sweep = MeasureSpectralShapes(ScaledSound(Sweep(220.0, 880.0, 1.0)));
  double previous = 0.0;
  int32_t frames = 0;
  for (const std::optional<double>& centroid : sweep.CentroidHz) {
    // Frames without a centroid are skipped and counted neither as frames nor as the previous
    // value.
    if (!centroid) continue;
    // Each centroid may dip at most 2 % below the one before, so small wobbles pass but a real
    // fall does not.
    EXPECT_GT(*centroid, previous * 0.98);
    previous = *centroid;
    ++frames;
  }
  EXPECT_GT(frames, 80);
  // The last centroid must be near the 880 Hz end of the sweep.
  EXPECT_GT(previous, 700.0);
}

TEST(Spectrogram, WindowGrowsWithTheSound) {
  // No samples and 4410 samples both get the smallest window, one second gets 512, and the longest
  // sound gets the largest.
  EXPECT_EQ(SpectrogramWindowFor(0), kSmallestSpectrogramWindow);
  EXPECT_EQ(SpectrogramWindowFor(4410), kSmallestSpectrogramWindow);
  EXPECT_EQ(SpectrogramWindowFor(kSampleRate), 512);
  EXPECT_EQ(SpectrogramWindowFor(kMaxSoundLength), kLargestSpectrogramWindow);
}

TEST(Spectrogram, SweepRidgeRisesMonotonically) {
  const Spectrogram image = ComputeSpectrogram(Sweep(220.0, 880.0, 1.0));
  ASSERT_TRUE(image.Complete);
  ASSERT_EQ(image.Db.size(), static_cast<size_t>(image.Frames) * image.Bins);
  int32_t previous = 0;
  // The frames wholly inside the sound.
  const int32_t inside = image.Window / 2 / image.Hop;
  for (int32_t f = inside; f < image.Frames - inside; ++f) {
    int32_t ridge = 0;
    for (int32_t k = 1; k < image.Bins; ++k) {
      // The strict comparison keeps the lowest bin when two bins tie.
      if (image.At(f, k) > image.At(f, ridge)) ridge = k;
    }
    EXPECT_GE(ridge, previous) << "frame " << f;
    previous = ridge;
  }
  // The final ridge must sit within two bins of 880 Hz, where the sweep ends.
  EXPECT_NEAR(previous * image.BinHz(), 880.0, 2 * image.BinHz());
}

TEST(Spectrogram, SilenceAndAStopBeforeTheStart) {
  const Spectrogram silent = ComputeSpectrogram(std::vector<int16_t>(5000, 0));
  EXPECT_TRUE(silent.Complete);
  EXPECT_TRUE(std::all_of(silent.Db.begin(), silent.Db.end(),
                          [](float db) { return db == kSpectrogramFloorDb; }));
  EXPECT_EQ(ComputeSpectrogram({}).Frames, 0);
  // A stop already set before the call must leave the result marked incomplete.
  const std::atomic<bool> stop{true};
  EXPECT_FALSE(ComputeSpectrogram(Sine(440.0, 1.0), &stop).Complete);
}

}  // namespace
}  // namespace murmitron::analysis
