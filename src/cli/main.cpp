// murmitron-render: the renderer's library run on the process's arguments and streams.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/render_command.h"
#include "files/file_errors.h"

int main(int argc, char** argv) {
  murmitron::ReportWritesPastTheSizeLimit();
  try {
    return murmitron::cli::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                          std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    return murmitron::cli::ReportOutOfMemory(std::cerr);
  }
}
