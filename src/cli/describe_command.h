// "--describe": each file (a preset, rendered; an audio file; or a raw sample file) measured and
// printed as one line of JSON.
#pragma once

#include <ostream>

#include "cli/command_line.h"

namespace murmitron::cli {

// The status is 1 when any file could not be read; the others are described all the same.
int DescribeFiles(const RenderRequest& request, std::ostream& out, std::ostream& err);

}  // namespace murmitron::cli
