// Running the built murmitron-render as its users meet it, for the whole-process benchmarks: the
// program is the one built beside the benchmarks, or another build named by MURMITRON_RENDER in
// the environment (to compare builds).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace murmitron::bench {

// A fresh folder of this name under TMPDIR holding the default samples and every file of the
// given folders of the source tree (tests/data/reference, ...).
std::filesystem::path RunFolder(const std::string& name, const std::vector<std::string>& sources);

// Runs the program in the current folder, its output and errors thrown away; its exit status.
int RunRenderer(const std::vector<std::string>& args);

}  // namespace murmitron::bench
