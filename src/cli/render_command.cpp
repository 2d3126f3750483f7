#include "cli/render_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

#include "cli/describe_command.h"
#include "cli/library_command.h"
#include "cli/preset_names.h"
#include "cli/preset_output.h"
#include "cli/preset_turns.h"
#include "cli/report.h"
#include "core/control_actions.h"
#include "core/control_listing.h"
#include "core/murmitron_core.h"
#include "files/audio_import.h"
#include "files/preset_file.h"

namespace murmitron::cli {
namespace {

int RenderPreset(MurmitronCore& core, const std::string& preset, const RenderRequest& request,
                 Report& report) {
  // Every preset starts from a fresh program, as just started in the current directory (the
  // default samples are read from there), so that no state of one leaks into the next.
  core.Restart();
  core.Store().Set(request.SaveFormatButton, 1);
  if (FileResult error = core.OpenPreset(preset)) {
    report.FileProblem(PresetFileName(preset), *error);
    return kExitFailure;
  }
  if (!core.PresetNote().empty()) {
    report.TakeTurn();
    report.Note(core.PresetNote());
  }
  // Only a request that names or tags files per preset needs a copy of its own.
  if (request.NameFromPreset || !request.Finishing.IsOff()) {
    return FinishPreset(core, RequestForPreset(request, preset), report);
  }
  return FinishPreset(core, request, report);
}

// Refuses existing files before anything is rendered, so that a refusal writes nothing at all.
bool TargetsAreFree(const RenderRequest& request, Report& report) {
  if (request.Force) return true;
  bool free = true;
  for (const std::string& path : AllNamedTargets(request)) {
    if (NameTaken(path)) {
      report.Existing(path);
      free = false;
    }
  }
  return free;
}

// The folders --output and --save-preset name are made before anything is rendered; one that
// cannot be made is named.
bool MakeOutputFolders(const RenderRequest& request, Report& report) {
  for (const std::string& path : AllNamedTargets(request)) {
    if (FileResult error = MakeFolderOf(path)) {
      report.FileProblem(std::filesystem::path(path).parent_path().string(), *error);
      return false;
    }
  }
  return true;
}

// The workers a run uses: as asked, or one per processor, and never more than presets.
size_t WorkerCount(const RenderRequest& request) {
  const size_t asked = request.Jobs > 0 ? static_cast<size_t>(request.Jobs)
                                        : std::max(1u, std::thread::hardware_concurrency());
  return std::min(asked, request.Presets.size());
}

// The presets on several workers, each with a core of its own that it restarts for every preset
// it takes; the presets write in their order (PresetTurns). Memory that runs out in a preset ends
// the run after the presets before it, as with one worker, and is thrown again here.
int RenderOnWorkers(const RenderRequest& request, size_t workers, std::ostream& out,
                    std::ostream& err) {
  // Made here, so that a core that cannot be made ends the run before anything is rendered.
  // A core is large: it lives on the heap.
  std::vector<std::unique_ptr<MurmitronCore>> cores;
  for (size_t w = 0; w < workers; ++w) cores.push_back(std::make_unique<MurmitronCore>());

  const size_t count = request.Presets.size();
  PresetTurns turns;
  std::atomic<size_t> next{0};
  std::vector<int> statuses(count, kExitOk);
  std::vector<std::exception_ptr> failures(count);
  auto work = [&](MurmitronCore& core) {
    for (size_t i = next++; i < count; i = next++) {
      Report report(out, err, turns, i);
      if (request.ControlsAsActions) report.PathsAsComments();
      try {
        statuses[i] = RenderPreset(core, request.Presets[i], request, report);
      } catch (const RunStopped&) {
        return;
      } catch (...) {
        failures[i] = std::current_exception();
        turns.StopAt(i);
        return;
      }
      turns.Finish(i);
    }
  };
  std::vector<std::thread> helpers;
  for (size_t w = 1; w < workers; ++w) {
    try {
      helpers.emplace_back(work, std::ref(*cores[w]));
    } catch (const std::system_error&) {
      break;  // the workers already started take the presets between them
    }
  }
  work(*cores[0]);
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure != nullptr) std::rethrow_exception(failure);
  }
  return *std::max_element(statuses.begin(), statuses.end());
}

// "--import": the audio file as a raw sample file, named after it or at --output.
int ImportAudio(const RenderRequest& request, Report& report) {
  const std::string& source = *request.Import;
  bool taken = false;
  const AudioImport result = request.Output
                                 ? ImportAudioFileAs(source, *request.Output, request.Force, taken)
                                 : ImportAudioFile(source, "");
  if (result.Error) {
    if (result.NoAudio) {
      report.Problem(result.Error->Text);
    } else if (!result.Decoded) {
      report.FileProblem(source, *result.Error);
    } else {
      report.WriteFailure(request.Output ? *request.Output : CurrentDirectoryName(), *result.Error,
                          taken);
    }
    return kExitFailure;
  }
  report.Written(request.Output ? *request.Output : result.Name);
  report.Note(ImportReport(source, result));
  return kExitOk;
}

// A usage error in the files the request names, found before anything is read or written: a file
// named twice (the second write would fail or destroy the first), or a target that is no file
// at all (a folder, a device). Empty when there is none.
std::string TargetProblem(const RenderRequest& request) {
  const std::vector<std::string> targets = AllNamedTargets(request);
  std::vector<std::string> named = targets;
  if (request.Import) named.push_back(*request.Import);
  std::vector<std::filesystem::path> seen;
  for (const std::string& path : named) {
    // Absolute first: a name that does not exist yet is compared by its whole path too.
    std::error_code unresolved;
    const std::filesystem::path absolute =
        std::filesystem::absolute(path, unresolved).lexically_normal();
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, unresolved);
    if (unresolved) resolved = absolute;
    if (std::find(seen.begin(), seen.end(), resolved) != seen.end()) {
      return "the file " + ShownInMessage(path) + " is named twice";
    }
    seen.push_back(resolved);
  }
  for (const std::string& path : targets) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) continue;
    return ShownInMessage(path) +
           (S_ISDIR(status.st_mode) ? " is a folder" : " is not a file that can be written");
  }
  return "";
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (IsLibraryCommand(args)) return RunLibraryCommand(args, out, err);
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
  if (const std::string problem = TargetProblem(parsed.Request); !problem.empty()) {
    report.UsageError(problem);
    return kExitUsage;
  }
  return RunRequest(parsed.Request, out, err);
}

int RunRequest(const RenderRequest& request, std::ostream& out, std::ostream& err) {
  Report report(out, err);
  if (request.ControlsAsActions) report.PathsAsComments();
  if (!MakeOutputFolders(request, report)) return kExitFailure;
  if (request.Import) return ImportAudio(request, report);
  if (request.Describe) return DescribeFiles(request, out, err);
  if (!TargetsAreFree(request, report)) return kExitFailure;
  const size_t workers = WorkerCount(request);
  if (workers > 1) return RenderOnWorkers(request, workers, out, err);
  // One core for the whole run: it keeps its memory and its helper thread from one preset to
  // the next.
  const auto core = std::make_unique<MurmitronCore>();
  int status = kExitOk;
  for (const std::string& preset : request.Presets) {
    status = std::max(status, RenderPreset(*core, preset, request, report));
  }
  return status;
}

int ReportOutOfMemory(std::ostream& err) {
  Report(err, err).OutOfMemory();
  return kExitFailure;
}

}  // namespace murmitron::cli
