// --notes: one render per key, retuned as a MIDI note-on retunes, saved one file per key, as one
// extended instrument (read back by a tracker library) or as an SFZ instrument (its text parsed
// here and its WAV files read back by a sound file library).
#include <gtest/gtest.h>
#include <sndfile.h>
#include <xmp.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "renderer_fixture.h"
#include "scratch_files.h"

namespace murmitron::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;
using Samples = std::vector<int16_t>;

constexpr size_t kWavHeader = 44;
constexpr int kSampleRate = 44100;

Samples WavSamples(const std::string& path) {
  const Bytes bytes = ReadBytes(path);
  Samples samples;
  for (size_t i = kWavHeader; i + 1 < bytes.size(); i += 2) {
    samples.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
  }
  return samples;
}

// The keys' sounds rendered one per WAV file under key-N.wav.
std::map<int32_t, Samples> RenderedKeys(const std::vector<std::string>& extraArgs,
                                        const std::string& keys) {
  std::vector<std::string> args = {kTonePreset, "--format", "wav", "--output",
                                   "key.wav",   "--notes",  keys};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  const RunOutcome run = RunRenderer(args);
  EXPECT_EQ(run.Status, kAllSaved) << run.Err;
  std::map<int32_t, Samples> sounds;
  std::istringstream list(keys);
  for (std::string key; std::getline(list, key, ',');) {
    const std::string path = "key-" + key + ".wav";
    sounds[std::stoi(key)] = WavSamples(path);
    std::filesystem::remove(path);
  }
  return sounds;
}

class KeyedSounds : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeTonePreset());
  }
};

// The tone plays at 440 Hz, key 69's pitch: retuning to 69 changes nothing, and a note-on does
// nothing at all while "Response to MIDI keyboard" is off.
TEST_F(KeyedSounds, EachKeyRetunesAsANoteOnAndSavesOneSound) {
  ASSERT_EQ(RunRenderer({kTonePreset, "--format", "wav", "--output", "plain.wav"}).Status,
            kAllSaved);
  const Bytes plain = ReadBytes("plain.wav");

  const RunOutcome run =
      RunRenderer({kTonePreset, "--format", "wav", "--output", "bass.wav", "--notes", "69,57"});
  EXPECT_EQ(run.Status, kAllSaved) << run.Err;
  EXPECT_EQ(run.Out, "bass-69.wav\nbass-57.wav\n");
  EXPECT_EQ(ReadBytes("bass-69.wav"), plain);
  EXPECT_NE(ReadBytes("bass-57.wav"), plain);

  const RunOutcome deaf = RunRenderer({kTonePreset, "--format", "wav", "--notes", "57", "--set",
                                       "SineGeneratorMidiThruCheckBox=0"});
  EXPECT_EQ(deaf.Out, "Snd0.wav\n");
  EXPECT_EQ(ReadBytes("Snd0.wav"), plain);

  // Without --output each key takes the next free name; a name that exists is refused before
  // any render, and nothing is written then.
  const RunOutcome raw = RunRenderer({kTonePreset, "--format", "raw-le", "--notes", "57,69"});
  EXPECT_EQ(raw.Out, "Snd0.smp\nSnd1.smp\n");
  EXPECT_EQ(ReadBytes("Snd1.smp"), Bytes(plain.begin() + kWavHeader, plain.end()));
  const RunOutcome refused =
      RunRenderer({kTonePreset, "--format", "wav", "--output", "bass.wav", "--notes", "60,57"});
  EXPECT_EQ(refused.Status, kNotAllSaved);
  EXPECT_EQ(refused.Out, "");
  EXPECT_FALSE(FileExists("bass-60.wav"));
}

// A module of one empty pattern around the instrument: an extended instrument file is the
// instrument part of a module's instrument with a few header fields around it.
Bytes ModuleAround(const Bytes& xi) {
  constexpr size_t kXiMapOffset = 66, kXiSampleCountOffset = 296, kXiSamplesOffset = 298;
  Bytes m;
  auto text = [&m](const std::string& s, size_t size) {
    for (size_t i = 0; i < size; ++i) m.push_back(i < s.size() ? s[i] : 0);
  };
  auto number = [&m](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) m.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  text("Extended Module: ", 17);
  text("keyed", 20);
  number(0x1A, 1);
  text("test", 20);
  number(0x0104, 2);
  number(276, 4);  // header size, order table included
  for (uint32_t field : {1, 0, 2, 1, 1, 1, 6, 125}) number(field, 2);
  text("", 256);   // order table: pattern 0
  number(9, 4);    // pattern header size
  number(0, 1);    // packing
  number(64, 2);   // rows
  number(0, 2);    // no packed data: an empty pattern
  number(263, 4);  // instrument header size
  text("instrument", 22);
  number(0, 1);
  m.insert(m.end(), xi.begin() + kXiSampleCountOffset, xi.begin() + kXiSampleCountOffset + 2);
  number(40, 4);  // sample header size
  m.insert(m.end(), xi.begin() + kXiMapOffset, xi.begin() + kXiSampleCountOffset);
  m.insert(m.end(), xi.begin() + kXiSamplesOffset, xi.end());
  return m;
}

TEST_F(KeyedSounds, SeveralKeysMakeOneTrackerInstrument) {
  const std::map<int32_t, Samples> rendered = RenderedKeys({}, "60,48,72");
  const RunOutcome run = RunRenderer({kTonePreset, "--output", "keys.xi", "--notes", "60,48,72"});
  ASSERT_EQ(run.Status, kAllSaved) << run.Err;
  EXPECT_EQ(run.Out, "keys.xi\n");

  Bytes module = ModuleAround(ReadBytes("keys.xi"));
  xmp_context context = xmp_create_context();
  ASSERT_EQ(xmp_load_module_from_memory(context, module.data(), static_cast<long>(module.size())),
            0);
  xmp_module_info info;
  xmp_get_module_info(context, &info);
  const xmp_module& mod = *info.mod;
  ASSERT_EQ(mod.ins, 1);
  const xmp_instrument& instrument = mod.xxi[0];
  ASSERT_EQ(instrument.nsm, 3);

  const int32_t keys[] = {60, 48, 72};  // in the order of the samples
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(keys[s]);
    const xmp_subinstrument& sub = instrument.sub[s];
    const xmp_sample& sample = mod.xxs[sub.sid];
    ASSERT_TRUE(sample.flg & XMP_SAMPLE_16BIT);
    const auto* data = reinterpret_cast<const int16_t*>(sample.data);
    EXPECT_EQ(Samples(data, data + sample.len), rendered.at(keys[s]));
    // A tracker plays note n (C-4 = 48, key 60) at 8363 Hz * 2^((n - 48 + transpose) / 12): the
    // note of the sample's own key plays it at the rate it was rendered at.
    const double semitones = keys[s] - 60 + sub.xpo + sub.fin / 128.0;
    EXPECT_NEAR(8363.0 * std::pow(2.0, semitones / 12), kSampleRate, 10.0);
  }
  // The library keeps a module's first note (C-0, key 12) at its own key 12: each note plays
  // the sample of the nearest rendered key, the lower one on a tie (54: 48, 66: 60).
  constexpr int kLibraryKeyOfC0 = 12;
  for (int key = 12; key < 12 + 96; ++key) {
    const int expected = key <= 54 ? 1 : key <= 66 ? 0 : 2;
    EXPECT_EQ(instrument.map[key - 12 + kLibraryKeyOfC0].ins, expected) << key;
  }
  xmp_release_module(context);
  xmp_free_context(context);
}

// The opcodes of each region line of an .sfz file.
std::vector<std::map<std::string, std::string>> SfzRegions(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::map<std::string, std::string>> regions;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with("//") || line.empty()) continue;
    std::istringstream words(line);
    std::string word;
    words >> word;
    EXPECT_EQ(word, "<region>") << line;
    regions.emplace_back();
    while (words >> word) {
      const size_t equals = word.find('=');
      regions.back()[word.substr(0, equals)] = word.substr(equals + 1);
    }
  }
  return regions;
}

TEST_F(KeyedSounds, AnSfzInstrumentMapsEveryKeyToTheNearestRenderedOne) {
  const std::map<int32_t, Samples> rendered = RenderedKeys({}, "72,48,60");
  std::filesystem::create_directory("pack");
  const RunOutcome run = RunRenderer(
      {kTonePreset, "--format", "sfz", "--notes", "72,48,60", "--output", "pack/bass.sfz"});
  ASSERT_EQ(run.Status, kAllSaved) << run.Err;
  EXPECT_EQ(run.Out, "pack/bass-72.wav\npack/bass-48.wav\npack/bass-60.wav\npack/bass.sfz\n");

  const auto regions = SfzRegions("pack/bass.sfz");
  ASSERT_EQ(regions.size(), 3u);
  const struct { int Key, Low, High; } expected[] = {{72, 67, 127}, {48, 0, 54}, {60, 55, 66}};
  for (size_t r = 0; r < regions.size(); ++r) {
    auto region = regions[r];
    SCOPED_TRACE(region["sample"]);
    EXPECT_EQ(region["sample"], "bass-" + std::to_string(expected[r].Key) + ".wav");
    EXPECT_EQ(region["pitch_keycenter"], std::to_string(expected[r].Key));
    EXPECT_EQ(region["lokey"], std::to_string(expected[r].Low));
    EXPECT_EQ(region["hikey"], std::to_string(expected[r].High));

    SF_INFO format{};
    SNDFILE* wav = sf_open(("pack/" + region["sample"]).c_str(), SFM_READ, &format);
    ASSERT_NE(wav, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.samplerate, kSampleRate);
    EXPECT_EQ(format.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    Samples samples(static_cast<size_t>(format.frames));
    EXPECT_EQ(sf_read_short(wav, samples.data(), format.frames), format.frames);
    sf_close(wav);
    EXPECT_EQ(samples, rendered.at(expected[r].Key));
    // The sound loops as "Play" loops it, its last two samples never played.
    EXPECT_EQ(region["loop_mode"], "loop_continuous");
    EXPECT_EQ(region["loop_start"], "0");
    EXPECT_EQ(region["loop_end"], std::to_string(format.frames - 3));
  }

  // An instrument that exists is refused before its samples are rendered.
  const RunOutcome again =
      RunRenderer({kTonePreset, "--format", "sfz", "--notes", "61", "--output", "pack/bass.sfz"});
  EXPECT_EQ(again.Status, kNotAllSaved);
  EXPECT_FALSE(FileExists("pack/bass-61.wav"));

  // Without --output the files take the next free names, and the instrument names them.
  const RunOutcome free = RunRenderer({kTonePreset, "--format", "sfz", "--notes", "60"});
  EXPECT_EQ(free.Out, "Snd0.wav\nSnd0.sfz\n");
  const auto single = SfzRegions("Snd0.sfz");
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].at("sample"), "Snd0.wav");
  EXPECT_EQ(single[0].at("lokey"), "0");
  EXPECT_EQ(single[0].at("hikey"), "127");
}

}  // namespace
}  // namespace murmitron::test
