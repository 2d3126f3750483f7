// Saves the two reference presets with the program's own preset writer, with the heavy one's
// sample files beside them:  murmitron-bench-presets FOLDER
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "render_presets.h"

int main(int argc, char** argv) {
  using namespace murmitron;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  ::mkdir(argv[1], 0755);
  // The heavy preset names its samples relative to the folder it lies in.
  if (::chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  MurmitronCore heavy;
  const std::string error = BuildHeavyPreset(heavy, ".");
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  MurmitronCore typical;
  BuildTypicalPreset(typical);
  for (const auto& [core, name] : {std::pair{&heavy, "heavy.mrp"}, {&typical, "typical.mrp"}}) {
    if (const FileResult result = core->SavePreset(name)) {
      std::fprintf(stderr, "%s: %s\n", name, result->Text.c_str());
      return 1;
    }
  }
  return 0;
}
