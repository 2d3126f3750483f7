/*
 * Prepares a run folder and starts the renderer as a child process for whole-process benchmarks.
 * RunFolder rebuilds the named folder under TMPDIR or /tmp, then copies into it the two default
 * samples and each entry of the listed source folders. RunRenderer spawns the program with output
 * and errors sent to /dev/null, waits for it and returns its exit code, or -1 if it could not
 * start or did not exit normally.
 */
#include "renderer_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace murmitron::bench {

namespace fs = std::filesystem;

fs::path RunFolder(const std::string& name, const std::vector<std::string>& sources) {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path folder = fs::path(tmp != nullptr ? tmp : "/tmp") / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path source = MURMITRON_SOURCE_DIR;
  for (const char* sample : {"16tone3.smp", "16tone2.smp"}) {
    fs::copy_file(source / "data" / sample, folder / sample);
  }
  for (const std::string& from : sources) {
    for (const auto& entry : fs::directory_iterator(source / from)) {
      fs::copy_file(entry.path(), folder / entry.path().filename());
    }
  }
  return folder;
}

int RunRenderer(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  const char* other = std::getenv("MURMITRON_RENDER");
  std::string program = other != nullptr ? other : MURMITRON_RENDER_PROGRAM;
  argv.push_back(program.data());
  // posix_spawn needs char*, which the const args cannot give; copies must outlive the call.
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace murmitron::bench
