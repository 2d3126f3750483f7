// Every file that carries a loop loops what the window's player loops, and names the sound's
// pitch: the looped WAV's sampler chunk and the SFZ region, with and without --notes, against the
// block a headless core hands its wave-out device when "Play" is pressed.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/murmitron_core.h"
#include "fakes.h"
#include "renderer_fixture.h"
#include "scratch_files.h"

namespace murmitron::test {
namespace {

constexpr double kCentsPerSemitone = 100.0;
constexpr double kWholeFraction = 4294967296.0;
constexpr uint8_t kNoteOn = 0x90;

// The last sample the window's player loops for the tone preset, its oscillator at `frequency`
// when given, retuned to `key` when given.
int32_t PlayerLoopLast(std::optional<int32_t> frequency, std::optional<uint8_t> key) {
  FakeWaveOut wave;
  MurmitronCore core{{.WaveOut = &wave}};
  core.Start();
  EXPECT_FALSE(core.OpenPreset(kTonePreset));
  if (frequency) core.Store().UserSet(ParamId::SineGeneratorFrequencyBar, *frequency);
  if (key) {
    core.ReceiveMidiMessage(kNoteOn, *key, 1);
    core.ProcessMidiKeys();
  }
  core.Play();
  EXPECT_EQ(wave.Submits.size(), 1u);
  return wave.Submits.back().Bytes / kBytesPerSample - 1;
}

// What a looped file says: the root key, the cents above it, the loop's first and last sample.
struct Said {
  int32_t Key = -1;
  double Cents = -1;
  int32_t First = -1, Last = -1;
};

Said FromSamplerChunk(const std::string& path) {
  const std::vector<uint8_t> content = ReadBytes(path);
  const uint8_t* smpl = RiffChunk(content, "smpl");
  EXPECT_NE(smpl, nullptr) << path;
  if (smpl == nullptr) return {};
  EXPECT_EQ(Int32At(smpl + 28), 1) << "one loop";
  const auto fraction = static_cast<uint32_t>(Int32At(smpl + 16));
  return {Int32At(smpl + 12), fraction / kWholeFraction * kCentsPerSemitone, Int32At(smpl + 44),
          Int32At(smpl + 48)};
}

Said FromSfzRegion(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  const std::string text(bytes.begin(), bytes.end());
  const auto number = [&text](const char* opcode) -> std::optional<int32_t> {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(std::string(" ") + opcode + "=(-?\\d+)"))) {
      return std::nullopt;
    }
    return std::stoi(match[1]);
  };
  // "tune" takes the cents back: the sound lies that far above its key.
  return {number("pitch_keycenter").value_or(-1), -static_cast<double>(number("tune").value_or(0)),
          number("loop_start").value_or(-1), number("loop_end").value_or(-1)};
}

// Cents of a frequency above the key below or at it, as a sampler chunk spells a pitch.
double CentsAbove(double hertz, int32_t key) {
  return 1200 * std::log2(hertz / (440 * std::exp2((key - 69) / 12.0)));
}

class LoopAndRoot : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeTonePreset());
  }
};

TEST_F(LoopAndRoot, EveryLoopedFileLoopsWhatThePlayerLoopsAtTheSoundsPitch) {
  const struct Case {
    std::vector<std::string> Args;
    std::string File;
    bool Sfz;
    std::optional<int32_t> Frequency;  // what --set gives the oscillator
    std::optional<uint8_t> Key;        // the --notes key the file holds
    int32_t RootKey;
    double Cents;
  } kCases[] = {
      {{"--format", "wav-loop", "--output", "a.wav"}, "a.wav", false, {}, {}, 69, 0},
      {{"--format", "wav-loop", "--output", "up.wav", "--set", "SineGeneratorFrequencyBar=445"},
       "up.wav",
       false,
       445,
       {},
       69,
       CentsAbove(445, 69)},
      // Below its key: the key below and the cents above that one.
      {{"--format", "wav-loop", "--output", "down.wav", "--set", "SineGeneratorFrequencyBar=435"},
       "down.wav",
       false,
       435,
       {},
       68,
       CentsAbove(435, 68)},
      {{"--format", "wav-loop", "--output", "r.wav", "--root-key", "48"},
       "r.wav",
       false,
       {},
       {},
       48,
       0},
      {{"--format", "wav-loop", "--output", "n.wav", "--notes", "57,72"},
       "n-57.wav",
       false,
       {},
       57,
       57,
       0},
      {{"--format", "wav-loop", "--output", "m.wav", "--notes", "57,72"},
       "m-72.wav",
       false,
       {},
       72,
       72,
       0},
      {{"--format", "sfz", "--output", "s.sfz", "--notes", "60"}, "s.sfz", true, {}, 60, 60, 0},
      {{"--format", "sfz", "--output", "t.sfz", "--notes", "60", "--set",
        "SineGeneratorFrequencyBar=445"},
       "t.sfz",
       true,
       445,
       60,
       60,
       0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.File);
    std::vector<std::string> args = {kTonePreset};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const RunOutcome run = RunRenderer(args);
    ASSERT_EQ(run.Status, kAllSaved) << run.Err;
    const Said said = c.Sfz ? FromSfzRegion(c.File) : FromSamplerChunk(c.File);
    EXPECT_EQ(said.Key, c.RootKey);
    EXPECT_NEAR(said.Cents, c.Cents, c.Sfz ? 0.5 : 1e-6);
    EXPECT_EQ(said.First, 0);
    EXPECT_EQ(said.Last, PlayerLoopLast(c.Frequency, c.Key));
  }
}

// No oscillator on: no pitch to name, so the middle C a sampler assumes.
TEST_F(LoopAndRoot, ASoundWithoutAnOscillatorIsMiddleC) {
  ASSERT_EQ(RunRenderer({kEmptyPreset, "--format", "wav-loop", "--output", "e.wav"}).Status,
            kAllSaved);
  EXPECT_EQ(FromSamplerChunk("e.wav").Key, 60);
}

// --notes takes every export format: one file per key, each decodable.
TEST_F(LoopAndRoot, NotesWriteEveryExportFormatOneFilePerKey) {
  for (const char* format : {"flac", "ogg", "aiff"}) {
    SCOPED_TRACE(format);
    const std::string output = std::string("k.") + format;
    const RunOutcome run =
        RunRenderer({kTonePreset, "--format", format, "--output", output, "--notes", "48,50"});
    ASSERT_EQ(run.Status, kAllSaved) << run.Err;
    EXPECT_EQ(run.Out, "k-48." + std::string(format) + "\nk-50." + format + "\n");
  }
}

}  // namespace
}  // namespace murmitron::test
