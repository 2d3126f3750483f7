/*
 * Shared helpers for the plugin tests: paths to the bundle and test data, the renderer run as a
 * shell command for a key's reference samples, MIDI note messages, and a held note played through
 * an Lv2Host in blocks of changing length. RenderedKey works in a per-process scratch folder and
 * deletes it afterwards. LoadPresetFile hands the plugin a preset path as its state and waits
 * until its renders are done.
 */
#include "plugin_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/sample_buffer.h"

namespace murmitron::plugin_test {
namespace {

// PlayHeld cycles through these lengths so that note starts and loop seams fall at varying places
// within blocks; 1024 is the largest and matches kMaxBlock.
constexpr std::array<uint32_t, 6> kBlockWalk = {64, 1024, 100, 512, 333, 777};
constexpr uint8_t kNoteOnStatus = 0x90;
constexpr uint8_t kNoteOffStatus = 0x80;

// Single quotes keep paths with spaces as one shell word.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

std::string BundlePath() { return MURMITRON_LV2_BUNDLE; }
std::string GoldenPreset(const std::string& name) {
  return std::string(MURMITRON_TEST_DATA) + "/golden/" + name;
}
std::string ReferencePreset(const std::string& name) {
  return std::string(MURMITRON_TEST_DATA) + "/reference/" + name;
}

std::vector<int16_t> RenderedKey(const std::string& preset, int32_t key,
                                 const std::vector<std::string>& sets) {
  // The process id in the name keeps concurrent test processes out of each other's folder.
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() /
      ("murmitron-plugin-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  const std::filesystem::path output = scratch / "key.smp";
  std::string command = "cd " + Quoted(std::filesystem::path(preset).parent_path().string()) +
                        " && " + Quoted(MURMITRON_RENDER) + " " + Quoted(preset);
  for (const std::string& set : sets) command += " --set " + Quoted(set);
  command += " --notes " + std::to_string(key) + " --format raw-le --force --output " +
             Quoted(output.string()) + " >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  // Samples are read from key-<key>.smp beside the given output; a missing file reads as no bytes,
  // so the result is empty.
  const std::filesystem::path written = scratch / ("key-" + std::to_string(key) + ".smp");
  std::ifstream in(written, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  std::filesystem::remove_all(scratch);
  std::vector<int16_t> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    // Little-endian: the low byte comes first, so bytes 0x01, 0x80 become 0x8001, which is -32767;
    // an odd trailing byte is dropped by the halving above.
    samples[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
  }
  return samples;
}

std::vector<int16_t> PlayLoop(const std::vector<int16_t>& sound) {
  const std::optional<murmitron::PlayLoop> loop = PlayLoopOf(static_cast<int32_t>(sound.size()));
  if (!loop) return {};
  // Keeps samples up to and including index Last.
  return std::vector<int16_t>(sound.begin(), sound.begin() + loop->Last + 1);
}

bool SameLoop(const std::vector<float>& played, const std::vector<int16_t>& expected) {
  constexpr float kFullScale = 32768.0F;
  if (played.size() < expected.size() || expected.empty()) return false;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (played[i] * kFullScale != static_cast<float>(expected[i])) return false;
  }
  return true;
}

MidiAt NoteOn(uint32_t frame, uint8_t key, uint8_t velocity) {
  return {frame, {kNoteOnStatus, key, velocity}};
}
MidiAt NoteOff(uint32_t frame, uint8_t key) { return {frame, {kNoteOffStatus, key, 0}}; }

std::vector<float> PlayHeld(Lv2Host& host, uint8_t key, size_t frames, uint32_t offset) {
  const size_t start = host.Left.size() + offset;
  size_t played = 0;
  // For example, with frames 2000 and offset 17 the blocks are 64, 1024, 100, 512 and 333,
  // totalling 2033 ≥ 2017.
  for (size_t block = 0; played < frames + offset; ++block) {
    const uint32_t length = kBlockWalk[block % kBlockWalk.size()];
    std::vector<MidiAt> events;
    if (block == 0) events.push_back(NoteOn(offset, key));
    host.Run(length, events);
    played += length;
  }
  // The note-off goes in an extra block past the returned slice, so the slice holds only the held
  // sound.
  host.Run(kBlockWalk[0], {NoteOff(0, key)});
  return std::vector<float>(host.Left.begin() + static_cast<std::ptrdiff_t>(start),
                            host.Left.begin() + static_cast<std::ptrdiff_t>(start + frames));
}

void LoadPresetFile(Lv2Host& host, const std::string& path) {
  SavedState state;
  // The path is stored with its terminating NUL.
  state.Values[host.PresetFileKey()] = {host.PathType(),
                                        std::vector<uint8_t>(path.c_str(), path.c_str() + path.size() + 1)};
  ASSERT_TRUE(host.Restore(state));
  ASSERT_TRUE(host.WaitForRenders());
}

}  // namespace murmitron::plugin_test
