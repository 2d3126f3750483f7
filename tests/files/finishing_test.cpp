// The export's finishing on known signals, each file read back through libsndfile and measured
// by libebur128 here, independently of the program's own reading: loudness and true peak, trim
// around a loop, monotone fades, a seam without a step, loop lengths at other rates, and deep
// files that hold exactly the finished samples.
#include "files/finishing.h"

#include <ebur128.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "files/audio_codec.h"
#include "files/finished_export.h"
#include "files/sound_export.h"
#include "scratch_files.h"

namespace murmitron {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The tone starts at phase zero, so its first sample is 0. Level is relative to 32767: at -6 dBFS
// the amplitude is about 16422.
std::vector<int16_t> Tone(double hertz, double dbfs, int32_t count, int32_t silentBefore = 0) {
  std::vector<int16_t> sound(static_cast<size_t>(silentBefore), 0);
  const double amplitude = 32767 * std::pow(10.0, dbfs / 20);
  for (int32_t i = 0; i < count; ++i) {
    sound.push_back(static_cast<int16_t>(std::lround(amplitude * std::sin(kTwoPi * hertz * i / kSampleRate))));
  }
  return sound;
}

// Thumps: a decaying 60 Hz sine every half second, whose peaks stand far above its loudness, so
// that a loud target needs the limiter.
std::vector<int16_t> Thumps(int32_t count) {
  std::vector<int16_t> sound;
  for (int32_t i = 0; i < count; ++i) {
    // t restarts every half second, and the envelope exp(-12t) falls to about 0.0025 by the end of
    // each half, leaving a short, peaky burst.
    const double t = static_cast<double>(i % (kSampleRate / 2)) / kSampleRate;
    sound.push_back(static_cast<int16_t>(std::lround(30000 * std::exp(-t * 12) * std::sin(kTwoPi * 60 * t))));
  }
  return sound;
}

// Holds the same file decoded both as floats and as 32-bit ints, plus its title and software tags.
struct ReadBack {
  int32_t Rate = 0;
  std::vector<float> Floats;
  std::vector<int32_t> Ints;
  std::string Title, Software;
};

// The file is opened twice: first to read floats and the tags, then to read ints. frames is used
// as the sample count, which holds for mono files.
ReadBack ReadContent(const std::vector<uint8_t>& content, const std::string& extension) {
  const auto dir = test::MakeScratchDir();
  const std::string path = *dir + "/sound" + extension;
  test::WriteBytes(path, content);
  ReadBack back;
  for (const bool asInts : {false, true}) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    // A failed open is recorded, and the partly filled ReadBack is returned, so later checks fail
    // instead of reading through a null file.
    if (file == nullptr) return back;
    back.Rate = info.samplerate;
    if (asInts) {
      back.Ints.resize(static_cast<size_t>(info.frames));
      sf_readf_int(file, back.Ints.data(), info.frames);
    } else {
      back.Floats.resize(static_cast<size_t>(info.frames));
      sf_readf_float(file, back.Floats.data(), info.frames);
      const char* title = sf_get_string(file, SF_STR_TITLE);
      const char* software = sf_get_string(file, SF_STR_SOFTWARE);
      back.Title = title != nullptr ? title : "";
      back.Software = software != nullptr ? software : "";
    }
    sf_close(file);
  }
  return back;
}

struct Measured {
  double Lufs = 0;
  double TruePeakDbtp = 0;
};

// The single channel is measured as dual mono, so a mono file counts as if played on both sides.
// Integrated loudness and true peak are taken over all frames.
Measured MeasureWithLibrary(const std::vector<float>& samples, int32_t rate) {
  ebur128_state* meter = ebur128_init(1, static_cast<unsigned long>(rate),
                                      EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  ebur128_set_channel(meter, 0, EBUR128_DUAL_MONO);
  ebur128_add_frames_float(meter, samples.data(), samples.size());
  Measured measured;
  double peak = 0;
  ebur128_loudness_global(meter, &measured.Lufs);
  ebur128_true_peak(meter, 0, &peak);
  measured.TruePeakDbtp = 20 * std::log10(peak);
  ebur128_destroy(&meter);
  return measured;
}

// SampleBuffer holds a non-const pointer, hence the cast; EncodeExportFile returns false on
// success.
std::vector<uint8_t> Exported(SaveFormat format, const std::vector<int16_t>& sound,
                              const ExportFinishing& finishing, const std::string& title = "") {
  std::vector<uint8_t> content;
  SampleBuffer buffer{static_cast<int32_t>(sound.size()), const_cast<int16_t*>(sound.data())};
  EXPECT_FALSE(EncodeExportFile(format, buffer, kNoPitch, finishing, title, content));
  return content;
}

FinishedSound Finished(const std::vector<int16_t>& sound, std::optional<PlayLoop> loop,
                       const ExportFinishing& finishing) {
  FinishedSound finished;
  EXPECT_FALSE(FinishSound(sound, loop, finishing, finished));
  return finished;
}

// A loudness target with the given rate and depth; everything else keeps its default.
ExportFinishing Loudness(double lufs, int32_t rate = kSampleRate, SampleDepth depth = SampleDepth::k16) {
  ExportFinishing finishing;
  finishing.Level = LevelTarget::kLoudnessLufs;
  finishing.LevelValue = lufs;
  finishing.Rate = rate;
  finishing.Depth = depth;
  return finishing;
}

// Covers raising a quiet tone, lowering a loud one, and thumps whose peaks force the limiter, at
// several rates and depths. Each must land within 0.1 LU of its target without passing the
// true-peak ceiling.
TEST(ExportFinishing, LoudnessReachesItsTargetUnderTheTruePeakCeiling) {
  struct Case {
    const char* What;
    std::vector<int16_t> Sound;
    ExportFinishing Finishing;
    SaveFormat Format;
  };
  const Case cases[] = {
      {"a quiet tone raised", Tone(997, -30, 3 * kSampleRate), Loudness(-16), SaveFormat::Flac},
      {"a loud tone lowered, 24-bit 48 kHz", Tone(440, -3, 2 * kSampleRate),
       Loudness(-23, 48000, SampleDepth::k24), SaveFormat::WavLoop},
      {"thumps that need the limiter", Thumps(3 * kSampleRate), Loudness(-9), SaveFormat::Flac},
      {"thumps in float at 96 kHz", Thumps(2 * kSampleRate),
       Loudness(-10, 96000, SampleDepth::kFloat32), SaveFormat::Aiff},
  };
  for (const Case& c : cases) {
    const ReadBack back = ReadContent(Exported(c.Format, c.Sound, c.Finishing), SoundExtension(c.Format));
    ASSERT_EQ(back.Rate, c.Finishing.Rate) << c.What;
    const Measured measured = MeasureWithLibrary(back.Floats, back.Rate);
    EXPECT_NEAR(measured.Lufs, c.Finishing.LevelValue, 0.1) << c.What;
    EXPECT_LE(measured.TruePeakDbtp, kDefaultTruePeakDbtp) << c.What;
  }
}

// -1 dBFS is a largest sample of about 0.891, whatever the tone's level before scaling.
TEST(ExportFinishing, PeakNormalisingSetsTheLargestSample) {
  ExportFinishing finishing;
  finishing.Level = LevelTarget::kPeakDbfs;
  finishing.LevelValue = -1;
  const FinishedSound finished = Finished(Tone(440, -20, 5000), std::nullopt, finishing);
  float peak = 0;
  for (const float s : finished.Samples) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(20 * std::log10(peak), -1.0, 1e-4);
}

TEST(ExportFinishing, TrimDropsTheQuietEndsAndKeepsTheLoop) {
  // 1000 silent samples, a tone, then a murmur at about -70 dBFS.
  std::vector<int16_t> sound = Tone(441, -6, 3000, 1000);
  // Samples 0 to 999 are silent, the tone fills 1000 to 3999, and 4000 to 4999 hold a steady 10
  // (about -70 dBFS), below the -60 dBFS threshold of about 0.001.
  sound.insert(sound.end(), 1000, 10);
  const float threshold = std::pow(10.0f, -60.0f / 20);
  struct Case {
    const char* What;
    std::optional<PlayLoop> Loop;
    int32_t CrossfadeMs;
    int32_t KeptFrom;  // the first sample of the sound that is kept
  };
  // Without a loop, the kept sound starts at 1001, because the tone's first sample is 0. A loop
  // that starts earlier keeps its start. A 10 ms crossfade keeps 441 samples before the loop.
  const Case cases[] = {
      {"no loop", std::nullopt, 0, 1001},  // the tone's first sample is 0
      {"a loop inside the tone", PlayLoop{1500, 3500}, 0, 1001},
      {"a loop that starts in the silence", PlayLoop{200, 3999}, 0, 200},
      {"a loop whose crossfade reaches into the silence", PlayLoop{1200, 3900}, 10, 1200 - 441},
      {"the play loop of the whole sound", PlayLoopOf(static_cast<int32_t>(sound.size())), 0, 0},
  };
  for (const Case& c : cases) {
    ExportFinishing finishing;
    finishing.TrimBelowDbfs = kDefaultTrimDbfs;
    finishing.LoopCrossfadeMs = c.CrossfadeMs;
    const FinishedSound finished = Finished(sound, c.Loop, finishing);
    ASSERT_FALSE(finished.Samples.empty()) << c.What;
    EXPECT_EQ(finished.Samples.front(), sound[c.KeptFrom] / 32768.0f) << c.What;
    if (!c.Loop) {
      EXPECT_GE(std::abs(finished.Samples.front()), threshold) << c.What;
      EXPECT_GE(std::abs(finished.Samples.back()), threshold) << c.What;
      continue;
    }
    ASSERT_TRUE(finished.Loop) << c.What;
    // The kept part starts KeptFrom samples in, so the loop moves back by that much and keeps its
    // length.
    EXPECT_EQ(finished.Loop->First, c.Loop->First - c.KeptFrom) << c.What;
    EXPECT_EQ(finished.Loop->Last - finished.Loop->First, c.Loop->Last - c.Loop->First) << c.What;
    if (c.CrossfadeMs > 0) continue;
    // Without a crossfade, every sample inside the loop must pass through unchanged.
    for (int32_t i = c.Loop->First; i <= c.Loop->Last; ++i) {
      ASSERT_EQ(finished.Samples[i - c.KeptFrom], sound[i] / 32768.0f) << c.What << " sample " << i;
    }
  }
  // Nothing but silence is trimmed to nothing.
  ExportFinishing finishing;
  finishing.TrimBelowDbfs = kDefaultTrimDbfs;
  // 500 samples of 3, about -81 dBFS, are all below the threshold.
  EXPECT_TRUE(Finished(std::vector<int16_t>(500, 3), std::nullopt, finishing).Samples.empty());
}

// 10 ms and 25 ms give 441 and 1103 samples; the checks use those counts.
TEST(ExportFinishing, FadesAreMonotoneAndEndInSilence) {
  const std::vector<int16_t> level(4410, 16000);
  ExportFinishing finishing;
  finishing.FadeInMs = 10;
  finishing.FadeOutMs = 25;
  const std::vector<float> faded = Finished(level, std::nullopt, finishing).Samples;
  const size_t in = 441, out = 1103;
  // Both fades reach zero at the outer samples; in between they rise or fall strictly.
  EXPECT_EQ(faded.front(), 0.0f);
  EXPECT_EQ(faded.back(), 0.0f);
  for (size_t i = 1; i < in; ++i) ASSERT_GT(faded[i], faded[i - 1]) << i;
  for (size_t i = faded.size() - out + 1; i < faded.size(); ++i) ASSERT_LT(faded[i], faded[i - 1]) << i;
  // The samples just past each fade keep the level of 16000.
  EXPECT_EQ(faded[in], 16000 / 32768.0f);
  EXPECT_EQ(faded[faded.size() - out - 1], 16000 / 32768.0f);
  // Equal power: half-way through, the gain is a quarter turn's sine at its middle.
  EXPECT_NEAR(faded[in / 2] / faded[in], std::sin(std::numbers::pi / 4), 0.01);
}

// At 441.7 Hz the period does not divide the loops, so each raw seam jumps by more than 0.1.
TEST(ExportFinishing, LoopCrossfadeMakesTheSeamNoStepAboveTheRest) {
  const std::vector<int16_t> tone = Tone(441.7, -6, 3 * kSampleRate);
  // 20 ms at kSampleRate is the crossfade window; the third loop is half a window long.
  const int32_t window = kSampleRate * 20 / 1000;
  const PlayLoop loops[] = {
      {22050, 100000},                                  // material before the loop
      {0, 3 * kSampleRate - 1 - kUnplayedTailSamples},  // the play loop: the start reflected
      {5000, 5000 + window / 2},                        // a loop shorter than the crossfade
  };
  for (const PlayLoop& loop : loops) {
    const auto step = [](const std::vector<float>& s, int32_t from, int32_t to) {
      return std::abs(s[to] - s[from]);
    };
    std::vector<float> raw(tone.begin(), tone.end());
    for (float& s : raw) s /= 32768.0f;
    ASSERT_GT(step(raw, loop.Last, loop.First), 0.1f) << "the raw seam clicks";
    ExportFinishing finishing;
    finishing.LoopCrossfadeMs = 20;
    const FinishedSound finished = Finished(tone, loop, finishing);
    ASSERT_EQ(finished.Loop, loop) << "the loop points stay";
    float largest = 0;
    // For the short loop the window start is clamped to First + 1, so it stays inside the loop.
    for (int32_t i = std::max(loop.First + 1, loop.Last - window + 1); i <= loop.Last; ++i) {
      largest = std::max(largest, step(finished.Samples, i - 1, i));
    }
    // The wrap from Last to First must be no bigger than the largest step within the loop's last
    // window.
    EXPECT_LE(step(finished.Samples, loop.Last, loop.First), largest)
        << "loop " << loop.First << ".." << loop.Last;
  }
}

TEST(ExportFinishing, OtherRatesKeepTheLoopsLengthInTime) {
  const std::vector<int16_t> tone = Tone(300, -6, 50000);
  for (const int32_t rate : {48000, 96000}) {
    // The three loops are the whole play loop, one in the middle, and one of only two samples.
    for (const PlayLoop loop : {PlayLoop{0, 49997}, PlayLoop{1234, 30001}, PlayLoop{77, 78}}) {
      ExportFinishing finishing;
      finishing.Rate = rate;
      const FinishedSound finished = Finished(tone, loop, finishing);
      ASSERT_TRUE(finished.Loop);
      const double seconds = (loop.Last - loop.First + 1) / static_cast<double>(kSampleRate);
      const int32_t length = finished.Loop->Last - finished.Loop->First + 1;
      // Converting the rate may move each loop point by up to one sample of the new rate.
      EXPECT_NEAR(length, seconds * rate, 1.0) << rate << " Hz, loop from " << loop.First;
      EXPECT_NEAR(finished.Loop->First, loop.First * rate / static_cast<double>(kSampleRate), 1.0);
      EXPECT_LT(finished.Loop->Last, static_cast<int32_t>(finished.Samples.size()));
      EXPECT_NEAR(finished.Samples.size(), tone.size() * rate / static_cast<double>(kSampleRate), 2.0);
    }
  }
}

// The sound is finished once. The 24-bit files must read back exactly its ToTwentyFourBits values,
// and the float files exactly its samples.
TEST(ExportFinishing, DeepFilesHoldTheFinishedSamplesAndTheirTags) {
  const std::vector<int16_t> tone = Thumps(20000);
  ExportFinishing finishing = Loudness(-18, 48000);
  finishing.FadeOutMs = 5;
  const FinishedSound finished = Finished(tone, std::nullopt, finishing);
  const std::vector<int32_t> deep = ToTwentyFourBits(finished.Samples);
  struct Case {
    SaveFormat Format;
    SampleDepth Depth;
  };
  for (const Case c : {Case{SaveFormat::Flac, SampleDepth::k24}, Case{SaveFormat::Aiff, SampleDepth::k24},
                       Case{SaveFormat::WavLoop, SampleDepth::k24},
                       Case{SaveFormat::Aiff, SampleDepth::kFloat32},
                       Case{SaveFormat::WavLoop, SampleDepth::kFloat32}}) {
    finishing.Depth = c.Depth;
    const ReadBack back = ReadContent(Exported(c.Format, tone, finishing, "Kick Deep"),
                                      SoundExtension(c.Format));
    const std::string what = std::string(SoundExtension(c.Format)) +
                             (c.Depth == SampleDepth::k24 ? " 24-bit" : " float");
    EXPECT_EQ(back.Rate, 48000) << what;
    if (c.Depth == SampleDepth::k24) {
      EXPECT_EQ(back.Ints, deep) << what;
    } else {
      EXPECT_EQ(back.Floats, finished.Samples) << what;
    }
    EXPECT_EQ(back.Title, "Kick Deep") << what;
    // The library adds its own name and version after the program's.
    EXPECT_EQ(back.Software.rfind("Murmitron", 0), 0u) << what << ": " << back.Software;
  }
}

// The tone's first sample is 0 after 500 silent samples, so trimming keeps everything from index
// 501.
TEST(ExportFinishing, SixteenBitsAreDitheredReproduciblyUnlessNothingChanged) {
  const std::vector<int16_t> tone = Tone(440, -12, 8000, 500);
  ExportFinishing trimOnly;
  trimOnly.TrimBelowDbfs = kDefaultTrimDbfs;
  const std::vector<int16_t> trimmed = ToSixteenBits(Finished(tone, std::nullopt, trimOnly).Samples);
  EXPECT_TRUE(std::equal(trimmed.begin(), trimmed.end(), tone.begin() + 501))
      << "untouched samples pass as they are";
  ExportFinishing quieter;
  quieter.Level = LevelTarget::kPeakDbfs;
  quieter.LevelValue = -20.5;
  const std::vector<float> scaled = Finished(tone, std::nullopt, quieter).Samples;
  const std::vector<int16_t> first = ToSixteenBits(scaled);
  // Dither changes each sample, yet two conversions of the same samples must agree, so the noise
  // is reproducible.
  EXPECT_EQ(first, ToSixteenBits(scaled)) << "the same export gives the same file";
  double error = 0, mean = 0;
  for (size_t i = 0; i < scaled.size(); ++i) {
    const double e = first[i] - scaled[i] * 32768.0;
    // The error is at most 1.5 steps: up to one step of dither plus half a step of rounding.
    ASSERT_LE(std::abs(e), 1.5) << i;
    error += e * e;
    mean += e;
  }
  // Triangular dither of two steps' width adds a quarter step's power to the rounding's twelfth.
  EXPECT_NEAR(error / scaled.size(), 0.25, 0.05);
  // The mean error must stay near zero, so dither and rounding add no offset.
  EXPECT_NEAR(mean / scaled.size(), 0.0, 0.02);
}

// A fade is finishing, which these formats cannot carry, so each encoding must report an error.
TEST(ExportFinishing, TheSavingFormatsRefuseIt) {
  ExportFinishing finishing;
  finishing.FadeInMs = 5;
  std::vector<int16_t> tone = Tone(440, -6, 1000);
  const SampleBuffer buffer{1000, tone.data()};
  std::vector<uint8_t> content;
  for (const SaveFormat format :
       {SaveFormat::Wav, SaveFormat::Xi, SaveFormat::IntelPcm, SaveFormat::MotorolaPcm}) {
    EXPECT_TRUE(EncodeExportFile(format, buffer, kNoPitch, finishing, "", content));
  }
}

// Trimming at the default threshold reads just "trim", while another threshold is named. Equal
// fades combine into "fades". The depth and rate are always named, even when only the rate differs
// from the defaults.
TEST(ExportFinishing, SummaryNamesWhatWasDone) {
  ExportFinishing game = Loudness(-16, 48000, SampleDepth::k24);
  game.TrimBelowDbfs = kDefaultTrimDbfs;
  game.FadeInMs = game.FadeOutMs = 5;
  ExportFinishing music;
  music.Level = LevelTarget::kPeakDbfs;
  music.LevelValue = -1;
  music.TrimBelowDbfs = -50;
  music.FadeOutMs = 12.5;
  music.LoopCrossfadeMs = 20;
  music.Depth = SampleDepth::kFloat32;
  ExportFinishing rateOnly;
  rateOnly.Rate = 96000;
  EXPECT_EQ(FinishingSummary(game), "-16 LUFS, trim, 5 ms fades, 24-bit 48 kHz");
  EXPECT_EQ(FinishingSummary(music),
            "-1 dBFS peak, trim below -50 dBFS, 12.5 ms fade-out, 20 ms loop crossfade, "
            "32-bit float 44.1 kHz");
  EXPECT_EQ(FinishingSummary(rateOnly), "16-bit 96 kHz");
}

}  // namespace
}  // namespace murmitron
