// Common audio formats: what the export writes decodes to the sound's exact samples (Ogg within
// a tolerance), the looped WAV loops as the program plays, and imports of known sines arrive at
// the nominal rate with their pitch and level.
#include "files/audio_codec.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio_test_files.h"
#include "files/audio_import.h"
#include "files/sample_import.h"
#include "scratch_files.h"

namespace murmitron {
namespace {

using test::FolderEntries;
using test::ReadBytes;

// A sound with the extremes, a sine and a step in it.
std::vector<int16_t> TestSound() {
  // The sine is scaled by 12000 and the ripple added to it is at most 18, so the peaks stay near
  // ±12018, well inside the 16-bit range, before the two extremes are set.
  std::vector<int16_t> sound;
  for (int i = 0; i < 20000; ++i) {
    sound.push_back(static_cast<int16_t>(std::lround(12000 * std::sin(i * 0.0712) + (i % 7) * 3)));
  }
  // The two extremes sit side by side, making a full-scale jump of 65535 steps in one sample,
  // which a lossless format must carry unchanged.
  sound[100] = -32768;
  sound[101] = 32767;
  return sound;
}

// Returns the full path, so the decoder can open the file that was just written.
std::string Write(const std::string& dir, const std::string& name,
                  const std::vector<uint8_t>& bytes) {
  const std::string path = dir + "/" + name;
  test::WriteBytes(path, bytes);
  return path;
}

// std::system returns 0 only when the shell ran `sox --version` successfully; its output is thrown
// away.
bool SoxInstalled() { return std::system("sox --version > /dev/null 2>&1") == 0; }

// Each lossless export is checked twice: once decoded by libsndfile against the samples, and,
// where sox exists, decoded by sox to raw bytes.
TEST(AudioExportTest, LosslessFormatsDecodeToTheSoundsSamples) {
  const auto dir = test::MakeScratchDir();
  std::vector<int16_t> samples = TestSound();
  const SampleBuffer sound{static_cast<int32_t>(samples.size()), samples.data()};
  // The IntelPcm encoding is the reference for sox: sox's raw signed 16-bit little-endian output
  // must match these bytes exactly.
  const std::vector<uint8_t> raw = EncodeSound(SaveFormat::IntelPcm, sound);
  const bool sox = SoxInstalled();
  for (SaveFormat format : {SaveFormat::Flac, SaveFormat::Aiff, SaveFormat::WavLoop}) {
    SCOPED_TRACE(SoundExtension(format));
    std::vector<uint8_t> content;
    // A false result means the encoding succeeded; anything else ends this test.
    ASSERT_FALSE(EncodeSoundFile(format, sound, content));
    const std::string path = Write(*dir, std::string("sound") + SoundExtension(format), content);
    int32_t rate = 0, channels = 0;
    EXPECT_EQ(test::ReadAudioFile(path, rate, channels), samples);
    EXPECT_EQ(rate, kSampleRate);
    EXPECT_EQ(channels, 1);
    // Without sox, only the libsndfile decoding is checked for this format.
    if (!sox) continue;
    const std::string decoded = *dir + "/sox.raw";
    // The paths are quoted in single quotes, so the scratch folder's name reaches sox as a single
    // argument.
    const std::string command =
        "sox '" + path + "' -t raw -e signed-integer -b 16 -L '" + decoded + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadBytes(decoded), raw) << "as sox decodes it";
  }
}

// The tone is 1000 Hz at amplitude 10000, and the Ogg file must decode to exactly the same number
// of samples.
TEST(AudioExportTest, OggKeepsTheLengthTheLevelAndThePitch) {
  const auto dir = test::MakeScratchDir();
  std::vector<int16_t> samples(30000);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(std::lround(10000 * std::sin(2 * M_PI * 1000 * i / 44100.0)));
  }
  const SampleBuffer sound{static_cast<int32_t>(samples.size()), samples.data()};
  std::vector<uint8_t> content;
  ASSERT_FALSE(EncodeSoundFile(SaveFormat::Ogg, sound, content));
  int32_t rate = 0, channels = 0;
  const std::vector<int16_t> decoded =
      test::ReadAudioFile(Write(*dir, "sound.ogg", content), rate, channels);
  ASSERT_EQ(decoded.size(), samples.size());
  double amplitude = 0;
  // Within 0.2 dB of the level, and what is not the sine is 40 dB below it.
  EXPECT_LT(test::SineMismatch(decoded, 1000, kSampleRate, amplitude), 1e-4);
  // Allowing ±0.2 dB lets the fitted amplitude fall between about 9772 and 10233.
  EXPECT_NEAR(20 * std::log10(amplitude / 10000), 0.0, 0.2);
}

// The offsets follow the data layout of the smpl chunk: the loop count is at 28, and the first
// loop's type, start and end are at 40, 44 and 48.
TEST(AudioExportTest, TheLoopedWavLoopsFromTheFirstSampleToTheLastOneThePlayLoopReaches) {
  std::vector<int16_t> samples = TestSound();
  const SampleBuffer sound{static_cast<int32_t>(samples.size()), samples.data()};
  std::vector<uint8_t> content;
  ASSERT_FALSE(EncodeSoundFile(SaveFormat::WavLoop, sound, content));
  const uint8_t* smpl = test::RiffChunk(content, "smpl");
  ASSERT_NE(smpl, nullptr) << "no sampler chunk";
  EXPECT_EQ(test::Int32At(smpl + 28), 1);  // one loop
  EXPECT_EQ(test::Int32At(smpl + 40), 0);  // forward
  EXPECT_EQ(test::Int32At(smpl + 44), 0);  // from the first sample
  // The play loop hands the device all but the last two samples; the end is inclusive.
  EXPECT_EQ(test::Int32At(smpl + 48), sound.Count - 3);
}

// Each case describes one synthetic file to write. Format is a combination of libsndfile SF_FORMAT
// flags.
struct ImportCase {
  const char* Name;
  int Format;
  int32_t Rate;
  int32_t Channels;
  double Frequency;
  double Left, Right;  // the sine's level in each channel; their mean is heard
};

// Both files use rates other than the nominal one, yet each must import as exactly one second at
// kSampleRate, so the import converts the rate.
TEST(AudioImportTest, KnownSinesArriveAtTheNominalRateWithTheirPitchAndLevel) {
  const auto dir = test::EnterScratchDir();
  const ImportCase kCases[] = {
      {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 2, 1000, 0.6, 0.2},
      {"mono.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1, 440, 0.5, 0.5},
  };
  for (const ImportCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    const std::vector<float> left = test::Sine(c.Frequency, c.Left, c.Rate, 1.0);
    const std::vector<float> right = test::Sine(c.Frequency, c.Right, c.Rate, 1.0);
    std::vector<float> frames;
    // Frames are interleaved as left then right; mono files take only the left channel, whose
    // level matches the right in that case.
    for (size_t i = 0; i < left.size(); ++i) {
      frames.push_back(left[i]);
      if (c.Channels == 2) frames.push_back(right[i]);
    }
    test::WriteAudioFile(c.Name, c.Format, c.Rate, c.Channels, frames);

    const AudioImport result = ImportAudioFile(c.Name, "");
    ASSERT_FALSE(result.Error) << result.Error->Text;
    // The import reports the count after conversion to the nominal rate, not the count in the
    // file.
    EXPECT_EQ(result.Count, kSampleRate) << "one second at the nominal rate";
    EXPECT_EQ(result.ClippedSamples, 0);
    EXPECT_FALSE(result.Cut);

    SampleStorage slot;
    // The raw file the import wrote under result.Name is loaded into a slot; a false result means
    // success.
    ASSERT_FALSE(LoadSampleFile(result.Name, slot.Buffer()));
    ASSERT_EQ(slot.Buffer().Count, result.Count);
    // The converter's edges aside, a clean sine of the right pitch (an error of 1 Hz would leave
    // a mismatch of several percent) within 0.1 dB of the mean level.
    const std::vector<int16_t> middle(slot.Buffer().Samples + 2000,
                                      slot.Buffer().Samples + result.Count - 2000);
    // The fit uses the 2000-sample trimmed middle, so the converter's transients at the edges are
    // left out.
    double amplitude = 0;
    EXPECT_LT(test::SineMismatch(middle, c.Frequency, kSampleRate, amplitude), 1e-4);
    // For the stereo case, (0.6 + 0.2) / 2 × 32768 = 13107.2 is the expected peak, which fits a
    // mono mix that averages the channels.
    const double level = (c.Left + c.Right) / 2 * 32768;
    EXPECT_NEAR(20 * std::log10(amplitude / level), 0.0, 0.1);
  }
}

// The libsndfile build may lack an MP3 or Opus encoder; then WriteAudioFile throws, and that
// format is skipped rather than failed.
TEST(AudioImportTest, LossyFilesArriveAtTheirPitchWhereTheLibraryHasTheirCodec) {
  const auto dir = test::EnterScratchDir();
  const struct {
    const char* Name;
    int Format;
    int32_t Rate;
  } kCases[] = {
      {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100},
      {"tone.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Name);
    try {
      test::WriteAudioFile(c.Name, c.Format, c.Rate, 1, test::Sine(440, 0.5, c.Rate, 1.0));
    } catch (const std::runtime_error&) {
      continue;  // this library has no encoder for it
    }
    const AudioImport result = ImportAudioFile(c.Name, "");
    ASSERT_FALSE(result.Error) << result.Error->Text;
    // The codecs' own delay and padding aside, a second of a clean sine.
    EXPECT_NEAR(result.Count, kSampleRate, kSampleRate / 20);
    SampleStorage slot;
    ASSERT_FALSE(LoadSampleFile(result.Name, slot.Buffer()));
    // 5000 samples are cut from each end to skip the codecs' priming and padding before fitting.
    const std::vector<int16_t> middle(slot.Buffer().Samples + 5000,
                                      slot.Buffer().Samples + result.Count - 5000);
    double amplitude = 0;
    // The lossy limit is looser: the residual only has to be 20 dB below the sine, and the level
    // within 0.5 dB of 16384.
    EXPECT_LT(test::SineMismatch(middle, 440, kSampleRate, amplitude), 1e-2);
    EXPECT_NEAR(20 * std::log10(amplitude / (0.5 * 32768)), 0.0, 0.5);
  }
}

// kick.smp already exists, so the imports number their files from 1, and a second import of the
// same source takes the next free number.
TEST(AudioImportTest, TheRawFileTakesTheFirstFreeNameAfterTheSources) {
  const auto dir = test::EnterScratchDir();
  test::WriteAudioFile("kick.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kSampleRate, 1,
                       test::Sine(100, 0.5, kSampleRate, 0.1));
  test::WriteBytes("kick.smp", {1, 2, 3});
  const AudioImport first = ImportAudioFile("kick.wav", "");
  const AudioImport second = ImportAudioFile("kick.wav", "");
  EXPECT_EQ(first.Name, "kick-1.smp");
  EXPECT_EQ(second.Name, "kick-2.smp");
  // The existing file must keep its bytes: an import never overwrites a name it finds taken.
  EXPECT_EQ(ReadBytes("kick.smp"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ReadBytes("kick-1.smp"), ReadBytes("kick-2.smp"));
  // Both slash kinds end the folder part, and the dot in "a.b" is not taken as the extension; a
  // number of 0 adds no suffix.
  EXPECT_EQ(ImportedSampleName("/a.b/c\\loop.flac", 0), "loop.smp");
  EXPECT_EQ(ImportedSampleName("noext", 3), "noext-3.smp");
}

TEST(AudioImportTest, LoudOrLongFilesAreClippedOrCutAndSaySo) {
  const auto dir = test::EnterScratchDir();
  // Float data may go past full scale: 1.5 times it for a tenth of the samples.
  std::vector<float> loud = test::Sine(441, 0.5, kSampleRate, 0.1);
  // Every tenth sample, starting at 0, is set past full scale, so the clipped count is a tenth of
  // the samples.
  for (size_t i = 0; i < loud.size(); i += 10) loud[i] = 1.5f;
  test::WriteAudioFile("loud.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, kSampleRate, 1, loud);
  const AudioImport clipped = ImportAudioFile("loud.wav", "");
  ASSERT_FALSE(clipped.Error);
  EXPECT_EQ(clipped.ClippedSamples, static_cast<int64_t>(loud.size() / 10));
  // The report must give the count as text: 441 clipped samples.
  EXPECT_NE(ImportReport("loud.wav", clipped).find("441 samples were clipped"), std::string::npos);

  // Eight seconds at 8000 Hz are longer than a slot.
  test::WriteAudioFile("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1,
                       test::Sine(200, 0.3, 8000, 8.0));
  // The long file is cut to one slot's capacity rather than refused, and the cut is flagged.
  const AudioImport cut = ImportAudioFile("long.wav", "");
  ASSERT_FALSE(cut.Error);
  EXPECT_TRUE(cut.Cut);
  EXPECT_EQ(cut.Count, kBufferCapacity);
  // The raw file holds exactly one full slot, at kBytesPerSample bytes per sample.
  EXPECT_EQ(ReadBytes(cut.Name).size(), size_t(kBufferCapacity) * kBytesPerSample);
  EXPECT_NE(ImportReport("long.wav", cut).find("longer than a sample slot holds"),
            std::string::npos);
}

// A truncated FLAC, a text file, a missing name and a folder must all fail. Each failure must come
// with a message and no name, and must leave the folder exactly as it was, with no partial raw
// file.
TEST(AudioImportTest, AFileThatCannotBeDecodedWritesNothing) {
  const auto dir = test::EnterScratchDir();
  test::WriteAudioFile("whole.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, kSampleRate, 1,
                       test::Sine(100, 0.5, kSampleRate, 0.5));
  std::vector<uint8_t> bytes = ReadBytes("whole.flac");
  // Only the first 30 bytes are kept, so the file starts like a FLAC file but cannot be decoded.
  bytes.resize(30);
  test::WriteBytes("damaged.flac", bytes);
  test::WriteBytes("notes.txt", std::vector<uint8_t>(200, 'x'));
  const std::vector<std::string> before = FolderEntries(".");
  for (const char* name : {"damaged.flac", "notes.txt", "missing.wav", "."}) {
    SCOPED_TRACE(name);
    const AudioImport result = ImportAudioFile(name, "");
    ASSERT_TRUE(result.Error);
    EXPECT_FALSE(result.Error->Text.empty());
    EXPECT_TRUE(result.Name.empty());
  }
  EXPECT_EQ(FolderEntries("."), before);
}

}  // namespace
}  // namespace murmitron
