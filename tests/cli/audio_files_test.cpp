// The renderer's export formats and its audio import.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/audio_codec.h"
#include "files/sound_export.h"
#include "renderer_fixture.h"
#include "scratch_files.h"

namespace murmitron::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Each test here starts from the tone preset that SetUp makes, and Decoded reads back the samples
// of any file the renderer wrote.
class RendererAudio : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    // ASSERT_NO_FATAL_FAILURE is needed because a failed assertion inside the helper only returns
    // from the helper; this makes SetUp stop too, so no test runs without its preset.
    ASSERT_NO_FATAL_FAILURE(MakeTonePreset());
  }

  std::vector<int16_t> Decoded(const std::string& path) {
    DecodedAudio audio;
    // DecodeAudioFile returns false on success. On failure the error is recorded, and whatever
    // samples were filled in are still returned, so the caller's comparison fails as well.
    EXPECT_FALSE(DecodeAudioFile(path, audio)) << path;
    return audio.Samples;
  }
};

// The raw little-endian export is the reference, and every lossless format must decode to exactly
// its samples.
TEST_F(RendererAudio, ExportFormatsHoldTheRawSoundsSamples) {
  ASSERT_EQ(RunRenderer({kTonePreset, "--format", "raw-le", "--output", "tone.raw"}).Status,
            kAllSaved);
  const Bytes raw = ReadBytes("tone.raw");
  std::vector<int16_t> samples(raw.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    // Low byte first, for example 0x34, 0x12 gives 0x1234; 0xFF, 0xFF gives 0xFFFF, which the cast
    // turns into -1.
    samples[i] = static_cast<int16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
  }
  const struct {
    const char* Format;
    const char* Written;
  } kCases[] = {{"flac", "Snd0.flac"}, {"aiff", "Snd0.aiff"}, {"wav-loop", "Snd0.wav"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Format);
    const RunOutcome run = RunRenderer({kTonePreset, "--format", c.Format});
    EXPECT_EQ(run.Status, kAllSaved) << run.Err;
    EXPECT_EQ(run.Out, std::string(c.Written) + "\n");
    EXPECT_EQ(Decoded(c.Written), samples);
  }
  // Ogg is lossy, so only the decoded length is checked, not the samples.
  const RunOutcome ogg = RunRenderer({kTonePreset, "--format=ogg", "--output", "tone.ogg"});
  EXPECT_EQ(ogg.Out, "tone.ogg\n");
  EXPECT_EQ(Decoded("tone.ogg").size(), samples.size());
}

TEST_F(RendererAudio, ImportWritesARawFileUnderAFreeNameOrAtOutput) {
  std::vector<int16_t> samples = {1, -2, 300, -32768, 32767};
  // The import is expected to write the samples as raw little-endian PCM, the same bytes that
  // EncodeSound gives for IntelPcm.
  const Bytes raw = EncodeSound(SaveFormat::IntelPcm, {5, samples.data()});
  WriteBytes("kick.wav", EncodeSound(SaveFormat::Wav, {5, samples.data()}));

  const RunOutcome first = RunRenderer({"--import", "kick.wav"});
  EXPECT_EQ(first.Status, kAllSaved);
  EXPECT_EQ(first.Out, "kick.smp\n");
  EXPECT_EQ(first.Err,
            "murmitron-render: kick.wav imported as kick.smp (5 samples at 44100 Hz).\n");
  EXPECT_EQ(ReadBytes("kick.smp"), raw);
  // kick.smp now exists, so the second import without --output takes the next free name,
  // kick-1.smp.
  EXPECT_EQ(RunRenderer({"--import=kick.wav"}).Out, "kick-1.smp\n");

  EXPECT_EQ(RunRenderer({"--import", "kick.wav", "--output", "k.raw"}).Out, "k.raw\n");
  EXPECT_EQ(ReadBytes("k.raw"), raw);
  // A one-byte file stands at k.raw, so the refused run can be shown to leave it untouched; only
  // --force replaces it.
  WriteBytes("k.raw", {7});
  const RunOutcome refused = RunRenderer({"--import", "kick.wav", "--output", "k.raw"});
  EXPECT_EQ(refused.Status, kNotAllSaved);
  EXPECT_EQ(refused.Err, "murmitron-render: k.raw: the file exists; --force replaces it.\n");
  EXPECT_EQ(ReadBytes("k.raw"), Bytes{7});
  EXPECT_EQ(RunRenderer({"--import", "kick.wav", "--output", "k.raw", "--force"}).Status,
            kAllSaved);
  EXPECT_EQ(ReadBytes("k.raw"), raw);
}

TEST_F(RendererAudio, AnUndecodableImportIsNamedAndWritesNothing) {
  // A RIFF tag followed by three bytes, too short to be a WAV header.
  WriteBytes("bad.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
  // The folder listing before and after proves the failed import left no file behind, not even a
  // partial one.
  const std::vector<std::string> before = FolderEntries(".");
  const RunOutcome run = RunRenderer({"--import", "bad.wav"});
  EXPECT_EQ(run.Status, kNotAllSaved);
  EXPECT_EQ(run.Out, "");
  EXPECT_TRUE(run.Err.starts_with("murmitron-render: bad.wav: ")) << run.Err;
  EXPECT_EQ(FolderEntries("."), before);
}

// Files that hold nothing to import: a FLAC file cut after its first 44 bytes, a WAV header
// alone that claims 4 GB of samples, an Ogg file cut in half.
TEST_F(RendererAudio, AnImportWithoutSamplesSaysNoAudioAndWritesNothing) {
  std::vector<int16_t> tone(20000);
  // A repeating ramp of 100 samples from -15000 up to 14700 in steps of 300, so the encoders have
  // sound to compress.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>((i % 100) * 300 - 15000);
  const SampleBuffer sound{static_cast<int32_t>(tone.size()), tone.data()};
  Bytes flac, ogg;
  ASSERT_FALSE(EncodeSoundFile(SaveFormat::Flac, sound, flac));
  ASSERT_FALSE(EncodeSoundFile(SaveFormat::Ogg, sound, ogg));
  // Keeps 44 bytes of the FLAC file, which the test describes as holding no audio to import.
  flac.resize(44);
  ogg.resize(ogg.size() / 2);
  Bytes header = EncodeSound(SaveFormat::Wav, {0, nullptr});
  for (const size_t size_at : {4, 40}) {
    // Bytes 4 and 40 of the header hold the RIFF chunk size and the data chunk size; setting both
    // to 0xFFFFFFFF makes the header claim about 4 GB that the file does not hold.
    for (size_t i = 0; i < 4; ++i) header[size_at + i] = 0xFF;
  }
  const std::pair<const char*, Bytes> kFiles[] = {
      {"cut.flac", flac}, {"header.wav", header}, {"half.ogg", ogg}};
  for (const auto& [name, bytes] : kFiles) WriteBytes(name, bytes);
  const std::vector<std::string> before = FolderEntries(".");
  for (const auto& [name, bytes] : kFiles) {
    SCOPED_TRACE(name);
    // Each file is tried both with an automatic name and with --output, and neither run may create
    // a file.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--import", name},
          std::vector<std::string>{"--import", name, "--output", "out.smp"}}) {
      const RunOutcome run = RunRenderer(args);
      EXPECT_EQ(run.Status, kNotAllSaved);
      EXPECT_EQ(run.Out, "");
      EXPECT_EQ(run.Err, "murmitron-render: No audio in " + std::string(name) + ".\n");
      EXPECT_EQ(FolderEntries("."), before);
    }
  }
}

}  // namespace
}  // namespace murmitron::test
