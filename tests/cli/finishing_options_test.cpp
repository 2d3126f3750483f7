// The renderer's finishing and naming options on the tone preset, every file read back through
// libsndfile and measured by libebur128 here: loudness and ceiling, the looped files' seams with
// and without --notes, the loop at 48 kHz, files named after their presets, and the combinations
// that cannot apply refused before anything is written.
#include <ebur128.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "renderer_fixture.h"
#include "scratch_files.h"

namespace murmitron::test {
namespace {

// Checks the renderer's finishing and naming options on the tone preset by running it, then
// reading the written files back. ReadSound and SamplerLoop supply the samples, rate, title and
// loop points. SmoothSeam judges whether jumping from a loop's last sample back to its first is no
// steeper than the sound's own steps near the seam. Every test goes through the RendererFinishing
// fixture, whose SetUp writes the tone preset and whose Render puts that preset first and requires
// a full save. The last test runs each refused combination against a copied preset and checks that
// no sound file is left behind.
struct SoundFile {
  int32_t Rate = 0;
  std::vector<float> Samples;
  std::string Title;
};

// Reads every frame as float, and takes the title from the file's title string, or an empty string
// when there is none. If the file cannot be opened, it records a non-fatal failure and returns
// rate 0 with no samples, so the caller's checks fail instead of crashing.
SoundFile ReadSound(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(file, nullptr) << path;
  SoundFile sound;
  if (file == nullptr) return sound;
  sound.Rate = info.samplerate;
  sound.Samples.resize(static_cast<size_t>(info.frames));
  sf_readf_float(file, sound.Samples.data(), info.frames);
  const char* title = sf_get_string(file, SF_STR_TITLE);
  sound.Title = title != nullptr ? title : "";
  sf_close(file);
  return sound;
}

// The first loop of a WAV's sampler chunk: its first and last sample.
std::pair<int32_t, int32_t> SamplerLoop(const std::string& path) {
  const std::vector<uint8_t> content = ReadBytes(path);
  const uint8_t* smpl = RiffChunk(content, "smpl");
  EXPECT_NE(smpl, nullptr) << path;
  if (smpl == nullptr) return {-1, -1};
  // Counted from the start of the chunk's data, bytes 44 and 48 are the start and end fields of
  // the first loop record. When no chunk is found, the result is {-1, -1}.
  return {Int32At(smpl + 44), Int32At(smpl + 48)};
}

// The seam's step is no larger than the largest step heard within `ms` of it: in the loop's last
// `ms` or its first. A loop that starts at the sound's first sample starts with the sound's
// attack, whose steps the seam continues and which can be steeper than the loop's end.
bool SmoothSeam(const std::vector<float>& samples, int32_t first, int32_t last, int32_t rate,
                double ms) {
  EXPECT_LT(last, static_cast<int32_t>(samples.size()));
  // Stops before any index past the end is read.
  if (last >= static_cast<int32_t>(samples.size())) return false;
  // The window is in samples: 20 ms at 44100 Hz gives 882.
  const auto window = static_cast<int32_t>(ms * rate / 1000);
  float largest = 0;
  // Starting at first + 1 keeps the tail window inside the loop, so a short loop never reads
  // before its first sample.
  for (int32_t i = std::max(first + 1, last - window + 1); i <= last; ++i) {
    largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
  }
  // The head window is clamped at last, so a loop shorter than the window is scanned only up to
  // its end.
  for (int32_t i = first + 1; i <= std::min(last, first + window); ++i) {
    largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
  }
  // This difference is the step a player makes when it wraps from last back to first.
  return std::abs(samples[first] - samples[last]) <= largest;
}

class RendererFinishing : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    // Stops the test here if the preset could not be written, before anything is rendered from it.
    ASSERT_NO_FATAL_FAILURE(MakeTonePreset());
  }

  // Callers wrap this in ASSERT_NO_FATAL_FAILURE, because the ASSERT inside only leaves this
  // method.
  void Render(std::vector<std::string> args) {
    args.insert(args.begin(), kTonePreset);
    const RunOutcome run = RunRenderer(args);
    ASSERT_EQ(run.Status, kAllSaved) << run.Err;
  }
};

TEST_F(RendererFinishing, LoudnessMeasuresItsTargetAndThePeakStaysUnderTheCeiling) {
  // Runs the same checks for three containers, each one read back through libsndfile.
  for (const char* format : {"flac", "wav-loop", "aiff"}) {
    SCOPED_TRACE(format);
    const std::string output = std::string("loud.") + format;
    // 1.4 s: the meter integrates blocks of 400 ms.
    ASSERT_NO_FATAL_FAILURE(Render({"--format", format, "--output", output, "--normalize",
                                    "lufs:-16", "--true-peak", "-1", "--bits", "24", "--set",
                                    "SilenceLengthScrollBar=60"}));
    const SoundFile sound = ReadSound(output);
    ebur128_state* meter = ebur128_init(1, static_cast<unsigned long>(sound.Rate),
                                        EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    // DUAL_MONO weights the single channel as if it played on both sides of a stereo pair.
    ebur128_set_channel(meter, 0, EBUR128_DUAL_MONO);
    ebur128_add_frames_float(meter, sound.Samples.data(), sound.Samples.size());
    double lufs = 0, peak = 0;
    // Integrated loudness needs at least one full 400 ms block, which is why the render is made
    // 1.4 s long.
    ASSERT_EQ(ebur128_loudness_global(meter, &lufs), EBUR128_SUCCESS);
    ebur128_true_peak(meter, 0, &peak);
    ebur128_destroy(&meter);
    EXPECT_NEAR(lufs, -16.0, 0.1);
    // The true peak comes back as a linear value, and 20·log10 turns it into dB: 0.89 gives about
    // -1.01 dB.
    EXPECT_LE(20 * std::log10(peak), -1.0);
  }
}

TEST_F(RendererFinishing, LoopCrossfadeSmoothsTheSeamOfLoopedWavAndSfzAlike) {
  ASSERT_NO_FATAL_FAILURE(Render({"--format", "wav-loop", "--output", "plain.wav"}));
  ASSERT_NO_FATAL_FAILURE(
      Render({"--format", "wav-loop", "--output", "smooth.wav", "--loop-crossfade", "20"}));
  ASSERT_NO_FATAL_FAILURE(Render({"--format", "sfz", "--output", "inst.sfz", "--notes", "48,60",
                                  "--loop-crossfade", "20", "--bits", "24"}));
  // The loop points stay those of the play loop.
  EXPECT_EQ(SamplerLoop("smooth.wav"), SamplerLoop("plain.wav"));
  const auto [first, last] = SamplerLoop("smooth.wav");
  // The window used here matches the 20 ms crossfade at the default 44100 Hz rate.
  EXPECT_FALSE(SmoothSeam(ReadSound("plain.wav").Samples, first, last, 44100, 20)) << "it clicks";
  EXPECT_TRUE(SmoothSeam(ReadSound("smooth.wav").Samples, first, last, 44100, 20));

  const std::vector<uint8_t> text = ReadBytes("inst.sfz");
  const std::string sfz(text.begin(), text.end());
  // --notes 48,60 with --output inst.sfz writes its samples as inst-48.wav and inst-60.wav.
  for (const char* key : {"48", "60"}) {
    SCOPED_TRACE(key);
    const std::string wav = std::string("inst-") + key + ".wav";
    const auto loop = SamplerLoop(wav);
    // The instrument loops where its sample's own chunk does.
    EXPECT_NE(sfz.find("pitch_keycenter=" + std::string(key) + " loop_mode=loop_continuous loop_start=" +
                       std::to_string(loop.first) + " loop_end=" + std::to_string(loop.second) +
                       " sample=" + wav),
              std::string::npos)
        << sfz;
    EXPECT_TRUE(SmoothSeam(ReadSound(wav).Samples, loop.first, loop.second, 44100, 20));
  }
}

TEST_F(RendererFinishing, At48kHzTheLoopKeepsItsLengthInTime) {
  ASSERT_NO_FATAL_FAILURE(Render({"--format", "wav-loop", "--output", "at44.wav"}));
  ASSERT_NO_FATAL_FAILURE(Render({"--format", "wav-loop", "--output", "at48.wav", "--rate",
                                  "48000", "--bits", "24"}));
  const auto [first44, last44] = SamplerLoop("at44.wav");
  const auto [first48, last48] = SamplerLoop("at48.wav");
  EXPECT_EQ(ReadSound("at48.wav").Rate, 48000);
  // The loop starts at the first sample at either rate.
  EXPECT_EQ(first48, 0);
  // The loop length scales with the rate, so 44100 samples at 44.1 kHz become 48000. The tolerance
  // of one sample allows for rounding.
  EXPECT_NEAR(last48 - first48 + 1, (last44 - first44 + 1) * 48000.0 / 44100.0, 1.0);
}

TEST_F(RendererFinishing, FilesAreNamedAfterTheirPresetsInTheOutputFolder) {
  std::filesystem::copy_file(kTonePreset, "Kick Deep.mrp");
  std::filesystem::copy_file(kTonePreset, "snare_01.mrp");
  // Spaces and underscores in preset names become hyphens, and the names are lowercased: "Kick
  // Deep" becomes kick-deep and "snare_01" becomes snare-01.
  RunOutcome run = RunRenderer({"Kick Deep.mrp", "snare_01.mrp", "--name-from-preset",
                                "--output-dir", "pack/drums", "--format", "flac", "--normalize",
                                "peak:-1"});
  ASSERT_EQ(run.Status, kAllSaved) << run.Err;
  EXPECT_EQ(run.Out, "pack/drums/kick-deep.flac\npack/drums/snare-01.flac\n");
  // The title tag keeps the preset's name as it was written, with its space and capitals.
  EXPECT_EQ(ReadSound("pack/drums/kick-deep.flac").Title, "Kick Deep");

  // Without --output-dir the files go to the current folder, with the key appended to each name.
  run = RunRenderer({"Kick Deep.mrp", "--name-from-preset", "--notes", "60,72", "--format", "wav-loop"});
  ASSERT_EQ(run.Status, kAllSaved) << run.Err;
  EXPECT_EQ(run.Out, "kick-deep-60.wav\nkick-deep-72.wav\n");
  // An existing file is refused before anything is rendered, as --output's is.
  run = RunRenderer({"Kick Deep.mrp", "--name-from-preset", "--notes", "60,72", "--format", "wav-loop"});
  EXPECT_EQ(run.Status, kNotAllSaved);
  EXPECT_EQ(run.Out, "");
}

TEST_F(RendererFinishing, CombinationsThatCannotApplyAreUsageErrors) {
  std::filesystem::copy_file(kTonePreset, "a.mrp");
  std::filesystem::create_directory("b");
  // b/A.mrp lowercases to the same output name as a.mrp, which is what makes the "named twice"
  // case collide.
  std::filesystem::copy_file(kTonePreset, "b/A.mrp");
  const struct Case {
    std::vector<std::string> Args;
    const char* Says;
  } kCases[] = {
      {{"--bits", "24", "--format", "ogg"}, "--bits does not apply to ogg"},
      {{"--bits", "32f", "--format", "flac"}, "at most 24 bits"},
      {{"--trim"}, "apply to the export formats"},
      {{"--format", "wav", "--fade-in", "5"}, "apply to the export formats"},
      {{"--format", "raw-le", "--rate", "48000"}, "apply to the export formats"},
      {{"--format", "flac", "--loop-crossfade", "20"}, "wav-loop and sfz"},
      {{"--format", "flac", "--true-peak", "-1"}, "goes with --normalize lufs"},
      {{"--format", "flac", "--normalize", "loud:-3"}, "--normalize takes peak:DBFS or lufs:LUFS"},
      {{"--format", "flac", "--normalize", "lufs:+3"}, "--normalize takes"},
      {{"--format", "flac", "--rate", "22050"}, "--rate takes 44100, 48000 or 96000"},
      {{"--format", "flac", "--bits", "8"}, "--bits takes 16, 24 or 32f"},
      {{"--format", "flac", "--fade-out", "-5"}, "--fade-out takes milliseconds"},
      {{"--format", "flac", "--trim=loud"}, "--trim takes dBFS"},
      {{"--format", "flac", "--output-dir", "x"}, "--output-dir goes with --name-from-preset"},
      {{"--format", "flac", "--name-from-preset", "--output", "x.flac"}, "--output names one"},
      {{"--format", "flac", "--name-from-preset", "b/A.mrp"}, "is named twice"},
      {{"--describe", "--normalize", "peak:-1"}, "not with --import or --describe"},
  };
  for (const Case& c : kCases) {
    // Every case runs against a.mrp, so the only thing refused is the option combination itself.
    std::vector<std::string> args = {"a.mrp"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const RunOutcome run = RunRenderer(args);
    EXPECT_EQ(run.Status, kUsageError) << c.Says;
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
    // A refusal lists nothing on the standard output.
    EXPECT_EQ(run.Out, "");
  }
  // No sound file was written by any of the refused runs.
  EXPECT_TRUE(SoundFilesHere().empty());
}

}  // namespace
}  // namespace murmitron::test
