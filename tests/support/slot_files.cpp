/*
 * Fills a core's slot from a raw file of 16-bit little-endian samples, written into a scratch
 * folder of its own. The folder is removed when LoadSlot returns, after the load. RenderSound
 * builds on LoadSlot: it puts the sound into slot 1, sets the sample controls so that only that
 * slot reaches the output, and renders.
 */
#include "slot_files.h"

#include <algorithm>

#include "core/sound_setup.h"
#include "core_probe.h"
#include "scratch_files.h"

namespace murmitron::test {

void LoadSlot(MurmitronCore& core, int32_t slot, const std::vector<int16_t>& samples) {
  const auto folder = MakeScratchDir();
  const std::string path = *folder + "/slot.smp";
  std::vector<uint8_t> bytes;
  bytes.reserve(2 * samples.size());
  for (const int16_t sample : samples) {
    // Each sample goes low byte first through its unsigned bits, so -2 (0xFFFE) becomes FE FF.
    const auto bits = static_cast<uint16_t>(sample);
    bytes.push_back(static_cast<uint8_t>(bits & 0xFF));
    bytes.push_back(static_cast<uint8_t>(bits >> 8));
  }
  WriteBytes(path, bytes);
  CoreProbe::LoadSample(core, slot, path);
}

void RenderSound(MurmitronCore& core, const std::vector<int16_t>& samples) {
  // The mix moves one sample ahead before it reads, so the slot holds the sound turned by one.
  std::vector<int16_t> slot = samples;
  // Rotating the reversed range moves the last sample to the front: {a, b, c} becomes {c, a, b}.
  if (!slot.empty()) std::rotate(slot.rbegin(), slot.rbegin() + 1, slot.rend());
  LoadSlot(core, kSlot1, slot);
  constexpr int32_t kGainUnchanged = 255;  // s * 255 / 255 is s
  constexpr int32_t kOneSamplePerSample = 256;
  SetControls(core, {{ParamId::SampleLengthComboBox, 0},
                     {ParamId::Sample1CheckBox, 1},
                     {ParamId::Sample2CheckBox, 0},
                     {ParamId::SamplesVolumeBar, kGainUnchanged},
                     {ParamId::CrossFaderBar, 0},
                     {ParamId::SampleFrequencyScrollBar, kOneSamplePerSample},
                     {ParamId::SampleFrequencyModulationBox, SourceBit(kSourceNone)},
                     {ParamId::VolumeModulationBox, 0}});
  core.RenderAll();
}

}  // namespace murmitron::test
