#include "plugin/linked_sound.h"

#include <filesystem>

#include "files/file_errors.h"
#include "files/preset_file.h"
#include "files/sample_import.h"

namespace murmitron::plugin {

std::string WriteLinkedSound(const SoundArchive& archive, const std::string& path) {
  KeyRenderer renderer;
  if (std::string problem = renderer.Restore(archive); !problem.empty()) return problem;
  const PresetRecord record = renderer.CurrentRecord();
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    const std::string bare = BareFileName(murmitron::StoredSampleName(record, slot));
    if (bare.empty()) continue;
    const std::vector<uint8_t> bytes =
        RawSampleBytes(archive.Samples[slot], StoredByteSwap(record, slot));
    if (FileResult error = ReplaceFile((folder / bare).string(), bytes)) return error->Text;
  }
  if (FileResult error = SavePresetFile(path, record)) return error->Text;
  return "";
}

}  // namespace murmitron::plugin
