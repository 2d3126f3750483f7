// The instrument in a host of our own, as a DAW loads it from the built bundle: each key sounds
// exactly as the renderer renders it, at another rate it is converted cleanly, many notes play
// without the process call allocating or locking, the state carries the whole sound, automation
// reaches the next note, and a followed preset file is followed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "plugin/band_limited.h"
#include "plugin_fixture.h"
#include "real_time_counters.h"

namespace murmitron::plugin_test {
namespace {

constexpr float kFullScale = 32768.0F;
using murmitron::plugin::BandLimitedReader;

// The first loop of the held note, back in the renderer's 16-bit steps.
void ExpectExactLoop(const std::vector<float>& played, const std::vector<int16_t>& expected) {
  ASSERT_EQ(played.size(), expected.size());
  size_t mismatches = 0;
  size_t first = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (played[i] * kFullScale != static_cast<float>(expected[i])) {
      if (mismatches++ == 0) first = i;
    }
  }
  EXPECT_EQ(mismatches, 0u) << "first at sample " << first << " of " << expected.size() << ": "
                            << played[first] * kFullScale << " for " << expected[first];
}

struct KeyCase {
  const char* Preset;
  uint8_t Key;
  uint32_t Offset;  // frames into the block the note starts
};

class ExactKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ExactKeys, FirstLoopEqualsTheRenderersSoundOnBothChannels) {
  const KeyCase& c = GetParam();
  const std::string preset = GoldenPreset(c.Preset);
  const std::vector<int16_t> expected = PlayLoop(RenderedKey(preset, c.Key));
  ASSERT_FALSE(expected.empty());
  Lv2Host host(BundlePath(), kHostRate, kMaxBlock);
  LoadPresetFile(host, preset);
  // A key the background did not render yet is asked for by a first note.
  host.Run(64, {NoteOn(0, c.Key)});
  host.Run(64, {NoteOff(0, c.Key)});
  ASSERT_TRUE(host.WaitForRenders());
  const size_t before = host.Left.size();
  const std::vector<float> played = PlayHeld(host, c.Key, expected.size() + 100, c.Offset);
  for (size_t i = before; i < before + c.Offset; ++i) ASSERT_EQ(host.Left[i], 0.0F);
  ExpectExactLoop({played.begin(), played.begin() + static_cast<std::ptrdiff_t>(expected.size())},
                  expected);
  // The play loop starts over after the first.
  for (size_t i = 0; i < 100; ++i) {
    ASSERT_EQ(played[expected.size() + i] * kFullScale, static_cast<float>(expected[i]));
  }
  EXPECT_EQ(std::vector<float>(host.Left.begin() + static_cast<std::ptrdiff_t>(before),
                               host.Left.end()),
            std::vector<float>(host.Right.begin() + static_cast<std::ptrdiff_t>(before),
                               host.Right.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Golden, ExactKeys,
    testing::Values(KeyCase{"waves.mrp", 60, 0}, KeyCase{"samples.mrp", 69, 37},
                    KeyCase{"filters.mrp", 50, 63}, KeyCase{"sequence.mrp", 100, 5}),
    [](const testing::TestParamInfo<KeyCase>& info) {
      const std::string preset = info.param.Preset;
      return preset.substr(0, preset.find('.')) + "Key" + std::to_string(info.param.Key);
    });

// The sound converted from 44100 Hz with the plugin's band-limiting kernel, evaluated directly
// in double precision at every output instant: the tables, their interpolation and the float
// sums of the process call are measured against it. The held note repeats its loop.
std::vector<double> ConvertedLoop(const std::vector<int16_t>& sound, double ratio, size_t count) {
  const int32_t half = BandLimitedReader::kHalfTaps;
  std::vector<double> out(count);
  for (size_t n = 0; n < count; ++n) {
    const double at = static_cast<double>(n) / ratio;
    const auto whole = static_cast<int64_t>(std::floor(at));
    const double fraction = at - static_cast<double>(whole);
    double sum = 0.0;
    double gain = 0.0;
    for (int64_t m = whole - (half - 1); m <= whole + half; ++m) {
      const double weight =
          BandLimitedReader::Kernel(static_cast<double>(m - whole) - fraction,
                                    BandLimitedReader::kPassBand);
      gain += weight;
      if (m >= 0) sum += weight * sound[static_cast<size_t>(m) % sound.size()];
    }
    out[n] = sum / gain / kFullScale;
  }
  return out;
}

TEST(PluginRates, At48kHzTheNoteMatchesTheConvertedSound) {
  const std::string preset = GoldenPreset("waves.mrp");
  const std::vector<int16_t> sound = PlayLoop(RenderedKey(preset, 60));
  ASSERT_FALSE(sound.empty());
  const double ratio = 48000.0 / 44100.0;
  // Two loops and a little, so that the loop's seam is measured too.
  const size_t count = static_cast<size_t>(2.2 * sound.size() * ratio);
  const std::vector<double> converted = ConvertedLoop(sound, ratio, count);

  Lv2Host host(BundlePath(), 48000.0, kMaxBlock);
  LoadPresetFile(host, preset);
  const std::vector<float> played = PlayHeld(host, 60, count, 17);
  double error = 0.0;
  double signal = 0.0;
  for (size_t i = 0; i < count; ++i) {
    error += (played[i] - converted[i]) * (played[i] - converted[i]);
    signal += converted[i] * converted[i];
  }
  ASSERT_GT(signal, 0.0);
  const double decibels = 10.0 * std::log10(error / signal);
  EXPECT_LT(decibels, -90.0);
  RecordProperty("error_db", std::to_string(decibels));
}

TEST(PluginRealTime, ThirtyTwoOverlappingNotesNeitherAllocateNorLock) {
  if (!CountersAvailable()) GTEST_SKIP() << "the sanitizer owns the allocator here";
  Lv2Host host(BundlePath(), 48000.0, kMaxBlock);
  LoadPresetFile(host, GoldenPreset("samples.mrp"));
  ResetCounts();
  // 40 notes, one every 64-frame block, so that the oldest are stolen; half of them on keys the
  // background has not rendered, which the worker is asked for while they play transposed.
  for (uint8_t n = 0; n < 40; ++n) {
    host.Run(64, {NoteOn(n % 64, static_cast<uint8_t>(30 + n))});
  }
  for (int block = 0; block < 200; ++block) host.Run(64);
  for (uint8_t n = 0; n < 40; ++n) host.Run(64, {NoteOff(0, static_cast<uint8_t>(30 + n))});
  const RealTimeCounts counts = CountsDuringRuns();
  EXPECT_EQ(counts.Allocations, 0);
  EXPECT_EQ(counts.Locks, 0);
  double energy = 0.0;
  for (float v : host.Left) energy += v * v;
  EXPECT_GT(energy, 0.0);
}

TEST(PluginState, SavedSoundRestoresToIdenticalOutputInAnotherInstance) {
  Lv2Host first(BundlePath(), kHostRate, kMaxBlock);
  LoadPresetFile(first, GoldenPreset("samples.mrp"));
  first.SetControl("MainVolumeBar", 100);
  first.Run(64);
  ASSERT_TRUE(first.WaitForRenders());
  const std::vector<float> original = PlayHeld(first, 64, 30000);
  SavedState saved = first.Save();
  ASSERT_EQ(saved.Values.count(first.SoundKey()), 1u);
  // Only the sound itself: the preset file is not needed to bring it back.
  saved.Values.erase(first.PresetFileKey());

  Lv2Host second(BundlePath(), kHostRate, kMaxBlock);
  ASSERT_TRUE(second.WaitForRenders());
  ASSERT_TRUE(second.Restore(saved));
  ASSERT_TRUE(second.WaitForRenders());
  EXPECT_EQ(second.Control("state_refused"), 0.0F);
  EXPECT_EQ(PlayHeld(second, 64, 30000), original);
  // Saved again, the sound is the same bytes.
  EXPECT_EQ(second.Save().Values.at(second.SoundKey()), saved.Values.at(first.SoundKey()));
}

TEST(PluginState, DamagedSoundIsRefusedAndTheSoundStays) {
  Lv2Host host(BundlePath(), kHostRate, kMaxBlock);
  LoadPresetFile(host, GoldenPreset("waves.mrp"));
  const std::vector<float> before = PlayHeld(host, 60, 20000);
  const SavedState saved = host.Save();
  const auto& [type, good] = saved.Values.at(host.SoundKey());
  const std::string text(good.begin(), good.end() - 1);
  const std::vector<std::string> damaged = {
      text.substr(0, text.size() / 2),                       // cut short
      text.substr(0, 200) + (text[200] == 'A' ? "B" : "A") + text.substr(201),  // one letter
      "bm90IGEgc291bmQ=",                                    // another kind of data
      std::string(5000, '/'),                                // not even base64 of anything
  };
  for (const std::string& bad : damaged) {
    SavedState state;
    state.Values[host.SoundKey()] = {type, std::vector<uint8_t>(bad.c_str(), bad.c_str() + bad.size() + 1)};
    host.Restore(state);
    host.Run(64);
    EXPECT_EQ(host.Control("state_refused"), 1.0F) << bad.substr(0, 40);
    ASSERT_TRUE(host.WaitForRenders());
    EXPECT_EQ(PlayHeld(host, 60, 20000), before);
  }
}

TEST(PluginAutomation, ABarChangesTheNextNoteAndHeldNotesKeepTheirSound) {
  const std::string preset = GoldenPreset("waves.mrp");
  const std::vector<int16_t> old = PlayLoop(RenderedKey(preset, 60));
  const std::vector<int16_t> changed = PlayLoop(RenderedKey(preset, 60, {"MainVolumeBar=77"}));
  ASSERT_NE(old, changed);
  Lv2Host host(BundlePath(), kHostRate, kMaxBlock);
  LoadPresetFile(host, preset);
  // A note held across the change goes on with the sound it started with.
  const size_t start = host.Left.size();
  host.Run(256, {NoteOn(0, 60)});
  host.SetControl("MainVolumeBar", 77);
  host.Run(256);
  ASSERT_TRUE(host.WaitForRenders());
  while (host.Left.size() < start + old.size()) host.Run(512);
  host.Run(64, {NoteOff(0, 60)});
  host.Run(1024);  // its release ends
  ExpectExactLoop(std::vector<float>(host.Left.begin() + static_cast<std::ptrdiff_t>(start),
                                     host.Left.begin() + static_cast<std::ptrdiff_t>(start + old.size())),
                  old);
  ExpectExactLoop(PlayHeld(host, 60, changed.size()), changed);
}

// How a note is played: the velocity through its curve, the sustain pedal holding a released
// note, "Play once" ending it with the sound, the release time fading it.
TEST(PluginPlaying, VelocityCurvePedalPlayOnceAndRelease) {
  const std::string preset = GoldenPreset("waves.mrp");
  const std::vector<int16_t> loop = PlayLoop(RenderedKey(preset, 60));
  Lv2Host host(BundlePath(), kHostRate, kMaxBlock);
  LoadPresetFile(host, preset);
  const auto silentFrom = [&](size_t from) {
    for (size_t i = from; i < host.Left.size(); ++i) {
      if (host.Left[i] != 0.0F) return false;
    }
    return true;
  };

  host.SetControl("velocity_curve", 2.0F);
  size_t start = host.Left.size();
  host.Run(512, {NoteOn(0, 60, 64)});
  const float gain = std::pow(64.0F / 127.0F, 2.0F);
  for (size_t i = 0; i < 512; ++i) {
    ASSERT_EQ(host.Left[start + i], static_cast<float>(loop[i]) / kFullScale * gain) << i;
  }
  host.SetControl("velocity_curve", 1.0F);
  // Released with the default 10 ms: silent within 441 frames.
  host.Run(64, {NoteOff(0, 60)});
  const size_t released = host.Left.size() - 64;
  host.Run(1024);
  EXPECT_TRUE(silentFrom(released + 441));
  EXPECT_FALSE(silentFrom(released));

  // The pedal down, the key up: the note goes on until the pedal comes up.
  const std::vector<MidiAt> pedalDown = {{0, {0xB0, 64, 127}}, NoteOn(0, 60), NoteOff(100, 60)};
  host.Run(512, pedalDown);
  host.Run(1024);
  EXPECT_FALSE(silentFrom(host.Left.size() - 256));
  host.Run(64, {{0, {0xB0, 64, 0}}});
  const size_t lifted = host.Left.size() - 64;
  host.Run(1024);
  EXPECT_TRUE(silentFrom(lifted + 441));

  // "Play once": held, the note ends with its sound.
  host.SetControl("play_once", 1.0F);
  start = host.Left.size();
  host.Run(64, {NoteOn(0, 60)});
  while (host.Left.size() < start + loop.size() + 1024) host.Run(512);
  EXPECT_TRUE(silentFrom(start + loop.size()));
  EXPECT_FALSE(silentFrom(start));
}

TEST(PluginPresetFile, TheSoundFollowsTheFileWhenItIsSavedAgain) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("murmitron-follow-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const char* file : {"golden-sample1.smp", "golden-sample2.smp"}) {
    std::filesystem::copy_file(GoldenPreset(file), folder / file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  const std::filesystem::path followed = folder / "followed.mrp";
  std::filesystem::copy_file(GoldenPreset("waves.mrp"), followed);
  Lv2Host host(BundlePath(), kHostRate, kMaxBlock);
  LoadPresetFile(host, followed.string());
  const std::vector<int16_t> first = PlayLoop(RenderedKey(followed.string(), 60));
  ExpectExactLoop(PlayHeld(host, 60, first.size()), first);

  // Saved again from elsewhere: written beside it and renamed over it, as the program saves.
  std::filesystem::copy_file(GoldenPreset("filters.mrp"), folder / "next.mrp");
  std::filesystem::rename(folder / "next.mrp", followed);
  const std::vector<int16_t> expected = PlayLoop(RenderedKey(followed.string(), 60));
  std::vector<float> played;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(host.WaitForRenders());
    played = PlayHeld(host, 60, expected.size());
    if (played[expected.size() / 2] * kFullScale == expected[expected.size() / 2]) break;
  }
  ExpectExactLoop(played, expected);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace murmitron::plugin_test
