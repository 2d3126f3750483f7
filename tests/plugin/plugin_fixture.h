// What the plugin's tests share: the built bundle, the renderer's own sound for a key as the
// reference, and the host's output compared with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lv2_host.h"

namespace murmitron::plugin_test {

// The host the tests play in unless they say otherwise: the program's own rate, and the longest
// block PlayHeld uses.
constexpr double kHostRate = 44100.0;
constexpr uint32_t kMaxBlock = 1024;

std::string BundlePath();
std::string GoldenPreset(const std::string& name);
std::string ReferencePreset(const std::string& name);

// `murmitron-render PRESET [--set NAME=VALUE]... --notes KEY --format raw-le`, run in the
// preset's folder; the samples it wrote.
std::vector<int16_t> RenderedKey(const std::string& preset, int32_t key,
                                 const std::vector<std::string>& sets = {});

// The part of a sound that a held note repeats: up to the end of its play loop.
std::vector<int16_t> PlayLoop(const std::vector<int16_t>& sound);

// Whether the played output starts with the expected sound, sample for sample in the renderer's
// 16-bit steps (false for an empty expectation).
bool SameLoop(const std::vector<float>& played, const std::vector<int16_t>& expected);

MidiAt NoteOn(uint32_t frame, uint8_t key, uint8_t velocity = 127);
MidiAt NoteOff(uint32_t frame, uint8_t key);

// Plays `key` held for `frames` frames in blocks whose lengths walk through 64..1024, the note
// starting `offset` frames into the first block; returns the left output from the note on.
std::vector<float> PlayHeld(Lv2Host& host, uint8_t key, size_t frames, uint32_t offset = 0);

// The preset file given to the plugin as its state, then every waiting render done.
void LoadPresetFile(Lv2Host& host, const std::string& path);

}  // namespace murmitron::plugin_test
