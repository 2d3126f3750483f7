/*
 * Restores the archived sound in a fresh renderer, then writes its named samples and the preset
 * file. It stops at the first failure and returns that failure's text, so the preset is written
 * only after every sample is.
 */
#include "plugin/linked_sound.h"

#include "files/file_errors.h"
#include "files/preset_file.h"
#include "files/sample_import.h"

namespace murmitron::plugin {

std::string WriteLinkedSound(const SoundArchive& archive, const std::string& path) {
  KeyRenderer renderer;
  if (std::string problem = renderer.Restore(archive); !problem.empty()) return problem;
  const PresetRecord record = renderer.CurrentRecord();
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    const std::string stored = murmitron::StoredSampleName(record, slot);
    // Slots whose stored name has no bare file part have no sample to write.
    if (BareFileName(stored).empty()) continue;
    const std::vector<uint8_t> bytes =
        RawSampleBytes(archive.Samples[slot], StoredByteSwap(record, slot));
    if (FileResult error = ReplaceFile(SampleBesidePreset(path, stored), bytes)) {
      return error->Text;
    }
  }
  if (FileResult error = SavePresetFile(path, record)) return error->Text;
  return "";
}

}  // namespace murmitron::plugin
