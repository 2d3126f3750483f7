// Saves the two reference presets with the program's own preset writer, with the heavy one's
// sample files beside them:  murmitron-reference-presets FOLDER
#include "preset_controls.h"
#include "reference_presets.h"

int main(int argc, char** argv) {
  using namespace murmitron;
  return SavePresetsMain(
      argc, argv,
      {// The heavy preset names its samples relative to the folder it lies in.
       {"heavy.mrp", [](MurmitronCore& core) { return BuildHeavyPreset(core, "."); }},
       {"typical.mrp", [](MurmitronCore& core) {
          BuildTypicalPreset(core);
          return std::string();
        }}});
}
