// Saves the golden presets with the program's own preset writer, with their sample files beside
// them:  murmitron-golden-presets FOLDER  (the committed ones are in tests/data/golden)
#include <string>
#include <vector>

#include "golden_presets.h"
#include "preset_controls.h"

int main(int argc, char** argv) {
  using namespace murmitron;
  std::vector<PresetBuild> builds;
  for (const GoldenPreset& preset : GoldenPresets()) {
    builds.push_back({std::string(preset.Name) + ".mrp", [&preset](MurmitronCore& core) {
                        // Beside the presets, which name them relative to their folder.
                        const std::string error = WriteGoldenSamples();
                        if (error.empty()) BuildGoldenPreset(core, preset);
                        return error;
                      }});
  }
  return SavePresetsMain(argc, argv, builds);
}
