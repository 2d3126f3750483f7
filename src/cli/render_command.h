// murmitron-render's work: each preset rendered as if the program had just been started in the
// current directory and "Open preset..." had been given that preset with "Auto Render" on, and
// the sound then saved as the Save button saves it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace murmitron::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a preset unread, a file unwritten or refused
inline constexpr int kExitUsage = 2;

// The whole program after its name: reads the arguments, does what they ask, and returns the
// exit status. Written paths go to `out`, problems to `err`.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Renders and saves every preset of the request; the status is the worst of them.
int RunRequest(const RenderRequest& request, std::ostream& out, std::ostream& err);

// For memory that ran out anywhere in a run.
int ReportOutOfMemory(std::ostream& err);

}  // namespace murmitron::cli
