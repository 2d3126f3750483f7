#include "cli/render_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "cli/preset_output.h"
#include "cli/report.h"
#include "core/control_listing.h"
#include "core/murmitron_core.h"
#include "files/preset_file.h"

namespace murmitron::cli {
namespace {

bool Exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

int RenderPreset(const std::string& preset, const RenderRequest& request, Report& report) {
  // Every preset starts from a fresh program, as just started in the current directory (the
  // default samples are read from there), so that no state of one leaks into the next. The core
  // is large: it lives on the heap.
  const auto program = std::make_unique<MurmitronCore>();
  MurmitronCore& core = *program;
  core.Start();
  core.Store().Set(request.SaveFormatButton, 1);
  if (FileResult error = core.OpenPreset(preset)) {
    report.FileProblem(PresetFileName(preset), *error);
    return kExitFailure;
  }
  return FinishPreset(core, request, report);
}

// Refuses existing files before anything is rendered, so that a refusal writes nothing at all.
bool TargetsAreFree(const RenderRequest& request, Report& report) {
  if (request.Force) return true;
  bool free = true;
  for (const std::string& path : NamedTargets(request)) {
    if (Exists(path)) {
      report.Existing(path);
      free = false;
    }
  }
  return free;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  Report report(out, err);
  if (!parsed.UsageError.empty()) {
    report.UsageError(parsed.UsageError);
    return kExitUsage;
  }
  if (parsed.Help) {
    report.Usage();
    return kExitOk;
  }
  if (parsed.ListControls) {
    report.Lines(ListControls());
    return kExitOk;
  }
  return RunRequest(parsed.Request, out, err);
}

int RunRequest(const RenderRequest& request, std::ostream& out, std::ostream& err) {
  Report report(out, err);
  if (!TargetsAreFree(request, report)) return kExitFailure;
  int status = kExitOk;
  for (const std::string& preset : request.Presets) {
    status = std::max(status, RenderPreset(preset, request, report));
  }
  return status;
}

int ReportOutOfMemory(std::ostream& err) {
  Report(err, err).OutOfMemory();
  return kExitFailure;
}

}  // namespace murmitron::cli
