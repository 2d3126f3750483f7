// "--describe": a preset, an audio file and a raw sample file measured, one JSON line each.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/sample_buffer.h"
#include "files/sound_export.h"
#include "renderer_fixture.h"
#include "scratch_files.h"

namespace murmitron::test {
namespace {

using Args = std::vector<std::string>;

// A half-scale sine, 16384 out of 32768, at the given frequency and the renderer's sample rate.
// Its peak is therefore -6.02 dBFS, which the describe test expects.
std::vector<int16_t> SineSamples(double hz, int32_t count) {
  std::vector<int16_t> samples(count);
  for (int32_t i = 0; i < count; ++i) {
    samples[i] = static_cast<int16_t>(
        std::lround(16384.0 * std::sin(2.0 * std::numbers::pi * hz * i / kSampleRate)));
  }
  return samples;
}

// Splits text at newlines. Any text after the last newline is dropped, so each JSON line counts
// only once it is terminated.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Before each test, writes one second of A 440 Hz twice: as a WAV file and as a raw little-endian
// sample file. Together with the tone preset, that gives three kinds of input to describe.
class RendererDescribe : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeTonePreset());
    std::vector<int16_t> sine = SineSamples(440.0, kSampleRate);
    SampleBuffer buffer{static_cast<int32_t>(sine.size()), sine.data()};
    std::vector<uint8_t> wav, raw;
    ASSERT_FALSE(EncodeSoundFile(SaveFormat::Wav, buffer, wav));
    // EncodeSoundFile returns false on success, as with the decoder, so ASSERT_FALSE stops the
    // setup on any failure.
    ASSERT_FALSE(EncodeSoundFile(SaveFormat::IntelPcm, buffer, raw));
    WriteBytes("a440.wav", wav);
    WriteBytes("a440.smp", raw);
  }
};

TEST_F(RendererDescribe, EachFileIsOneLineOfItsMeasures) {
  const RunOutcome run = RunRenderer({"--describe", "a440.wav", kTonePreset, "a440.smp"});
  EXPECT_EQ(run.Status, kAllSaved) << run.Err;
  EXPECT_EQ(run.Err, "");
  const std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 3u) << run.Out;
  for (const size_t sine : {0u, 2u}) {
    const std::string& line = lines[sine];
    EXPECT_EQ(line.front(), '{');
    EXPECT_EQ(line.back(), '}');
    // A half-scale sine: -6.02 dBFS peak, its RMS 3 dB lower; A 440 Hz is "A-5" as the signal
    // generator's label spells it.
    for (const char* part :
         {"\"samples\":44100,", "\"seconds\":1.0000,", "\"peak_dbfs\":-6.02,",
          "\"rms_dbfs\":-9.03,", "\"pitched\":true,", "\"fundamental_hz\":440.0,",
          "\"note\":\"A-5\",", "\"glide\":\"steady\"", "\"audible_seconds\":1.0000,"}) {
      // Each field is searched for with its following comma, so a value such as 440.0 cannot match
      // as the prefix of a longer number.
      EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    }
  }
  EXPECT_NE(lines[0].find("{\"file\":\"a440.wav\","), std::string::npos);
  EXPECT_NE(lines[1].find("{\"file\":\"tone.mrp\","), std::string::npos);
  // The preset's line must carry a real peak, not null, so the tone preset renders something
  // audible.
  EXPECT_EQ(lines[1].find("\"peak_dbfs\":null"), std::string::npos) << lines[1];
  // Nothing was written beside the files that were read.
  EXPECT_TRUE(SoundFilesHere().empty());
}

TEST_F(RendererDescribe, AnUnreadableFileIsNamedAndTheOthersStillDescribed) {
  // A missing file gets one line on stderr, in argument order, and makes the status kNotAllSaved.
  // The WAV file between the two missing files is still described on stdout.
  const RunOutcome run = RunRenderer({"--describe", "missing.mrp", "a440.wav", "gone.wav"});
  EXPECT_EQ(run.Status, kNotAllSaved);
  EXPECT_EQ(run.Err,
            "murmitron-render: missing.mrp: File not found.\n"
            "murmitron-render: gone.wav: File not found.\n");
  ASSERT_EQ(Lines(run.Out).size(), 1u);
  // A silent file has no level to speak of: null, never minus infinity.
  WriteBytes("silence.smp", std::vector<uint8_t>(2000, 0));
  const RunOutcome silent = RunRenderer({"--describe", "silence.smp"});
  EXPECT_EQ(silent.Status, kAllSaved);
  for (const char* part : {"\"peak_dbfs\":null", "\"loudness_lufs\":null", "\"pitched\":false",
                           "\"centroid_hz\":null", "\"centroid_hz_frames\":[null,null"}) {
    EXPECT_NE(silent.Out.find(part), std::string::npos) << part << " in " << silent.Out;
  }
}

TEST_F(RendererDescribe, OptionsThatSaveAreUsageErrors) {
  // --describe only reads files, so any option that would write output is refused.
  const std::string kOnlyChanges =
      "--describe takes files and the options that change a preset only";
  const struct {
    Args Arguments;
    std::string Problem;
  } cases[] = {
      {{"--describe"}, "no preset given"},
      {{"--describe", "a440.wav", "--format", "wav"}, kOnlyChanges},
      {{"--describe", "a440.wav", "--output", "x.wav"}, kOnlyChanges},
      {{"--describe", "a440.wav", "--force"}, kOnlyChanges},
      {{"--describe", "--import", "a440.wav"},
       "--import takes no preset and none of the options that render"},
  };
  for (const auto& c : cases) {
    const RunOutcome run = RunRenderer(c.Arguments);
    EXPECT_EQ(run.Status, kUsageError) << c.Problem;
    // Only the first line of stderr is compared; the usage text follows it.
    EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')), "murmitron-render: " + c.Problem);
    EXPECT_EQ(run.Out, "");
  }
}

}  // namespace
}  // namespace murmitron::test
