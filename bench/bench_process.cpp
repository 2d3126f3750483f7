// murmitron-render as its users meet it: the whole process, from its start to its exit, on the
// reference presets (tests/data/reference), in a folder holding the default samples. The program
// is the one built beside the benchmarks, or another build named by MURMITRON_RENDER in the
// environment (to compare builds). Peak memory is not taken here (a child's peak counts the
// parent's memory until it starts the program); docs/performance.md gives it from
// /usr/bin/time -v.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace murmitron {
namespace {

namespace fs = std::filesystem;

constexpr int kHundred = 100;

// A folder with the default samples and the reference presets with their samples.
fs::path RunFolder() {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path folder = fs::path(tmp != nullptr ? tmp : "/tmp") / "murmitron-bench-runs";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path source = MURMITRON_SOURCE_DIR;
  for (const char* sample : {"16tone3.smp", "16tone2.smp"}) {
    fs::copy_file(source / "data" / sample, folder / sample);
  }
  for (const auto& entry : fs::directory_iterator(source / "tests/data/reference")) {
    fs::copy_file(entry.path(), folder / entry.path().filename());
  }
  return folder;
}

// Runs the program in the current folder, its output and errors thrown away; its exit status.
int RunRenderer(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  const char* other = std::getenv("MURMITRON_RENDER");
  std::string program = other != nullptr ? other : MURMITRON_RENDER_PROGRAM;
  argv.push_back(program.data());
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

void RemoveSounds(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("Snd")) fs::remove(entry.path());
  }
}

// Every iteration writes the sounds under the names a first run gets.
void ProcessLoop(benchmark::State& state, const std::vector<std::string>& args) {
  const fs::path folder = RunFolder();
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  for (auto _ : state) {
    if (RunRenderer(args) != 0) {
      state.SkipWithError("murmitron-render failed");
      break;
    }
    state.PauseTiming();
    RemoveSounds(folder);
    state.ResumeTiming();
  }
  fs::current_path(before);
}

void BM_ProcessTypical(benchmark::State& state) { ProcessLoop(state, {"typical.mrp"}); }
void BM_ProcessHeavy(benchmark::State& state) { ProcessLoop(state, {"heavy.mrp"}); }
void BM_ProcessTypicalHundred(benchmark::State& state) {
  ProcessLoop(state, std::vector<std::string>(kHundred, "typical.mrp"));
}
// The same hundred on one worker.
void BM_ProcessTypicalHundredOneJob(benchmark::State& state) {
  std::vector<std::string> args(kHundred, "typical.mrp");
  args.insert(args.end(), {"--jobs", "1"});
  ProcessLoop(state, args);
}

BENCHMARK(BM_ProcessTypical)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProcessHeavy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProcessTypicalHundred)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProcessTypicalHundredOneJob)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace murmitron
