// The renderer's library commands: "--generate CATEGORY" writes fresh sounds of a category (and
// "--generate list" lists the categories), "--write-factory DIR" writes the factory presets.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace murmitron::cli {

// Whether the arguments ask for a library command rather than a render.
bool IsLibraryCommand(const std::vector<std::string>& args);

// Runs it; the exit status.
int RunLibraryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage lines of the library commands, for the renderer's "--help".
extern const char kLibraryUsage[];

}  // namespace murmitron::cli
