/*
 * Parses the library arguments into one request and runs either generation or the factory export.
 * Generation starts one core per worker: at least one, at most the hardware thread count, and
 * never more than the number of sounds. Workers draw sound indices from a shared atomic counter.
 * Each writes a preset and a sound for its seed and records paths and problems in its own slot of
 * a shared vector. Reporting waits until every worker has joined and goes in index order, so the
 * output does not depend on scheduling. The factory export uses a single core and saves each
 * preset the builder hands back.
 */
#include "cli/library_command.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "cli/command_line.h"
#include "cli/render_command.h"
#include "cli/report.h"
#include "core/control_actions.h"
#include "core/murmitron_core.h"
#include "files/file_errors.h"
#include "files/preset_file.h"
#include "files/sound_export.h"
#include "library/categories.h"
#include "library/factory.h"
#include "library/generators.h"

namespace murmitron::cli {

const char kLibraryUsage[] =
    R"(
Sounds by category:
       murmitron-render --generate CATEGORY [--count N] [--seed S] [--output-dir DIR]
                        [--format FORMAT] [--force]
       murmitron-render --generate list
       murmitron-render --write-factory DIR [--force]

  --generate C        make N fresh sounds of category C (see "--generate list") from seeds S,
                      S + 1, ... (0 by default), each saved as a preset and a sound named after
                      the category and its seed ("Laser-Shoot-7.mrp", "Laser-Shoot-7.wav") in
                      DIR (the current directory by default); the format is wav unless named
  --write-factory DIR write the factory presets into DIR/CATEGORY/NAME.mrp; run it where the
                      default samples are, which the presets name
)";

namespace {

constexpr char kGenerate[] = "--generate";
constexpr char kWriteFactory[] = "--write-factory";
constexpr char kList[] = "list";
// Bounds --count, which also sizes the vector of results allocated before any work starts.
constexpr int32_t kMostSounds = 100000;

struct LibraryRequest {
  std::optional<std::string> Category;  // --generate
  std::optional<std::string> Factory;   // --write-factory
  int32_t Count = 1;
  uint64_t Seed = 0;
  std::string OutputDir = ".";
  SaveFormat Format = SaveFormat::Wav;
  bool Force = false;
};

// Accepts only text that from_chars consumes whole. An empty string, "12x", a leading "+" or a
// leading space fail, and so does a value out of the type's range.
template <typename T>
bool ReadWhole(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end;
}

std::optional<SaveFormat> FormatNamed(const std::string& name) {
  for (const SaveFormatInfo& format : kSaveFormats) {
    if (name == format.CliName) return format.Format;
  }
  return std::nullopt;
}

// The usage error, empty when the arguments are fine.
std::string Parse(const std::vector<std::string>& args, LibraryRequest& request) {
  // Every option but --force takes the next argument as its value whatever it looks like, and a
  // repeated option overrides the earlier one.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--force") {
      request.Force = true;
      continue;
    }
    if (i + 1 >= args.size()) return option + " needs a value";
    const std::string& value = args[++i];
    if (option == kGenerate) {
      request.Category = value;
    } else if (option == kWriteFactory) {
      request.Factory = value;
    } else if (option == "--count") {
      if (!ReadWhole(value, request.Count) || request.Count < 1 || request.Count > kMostSounds) {
        return "--count needs a number of sounds 1.." + std::to_string(kMostSounds) + ", not " +
               ShownInMessage(value);
      }
    } else if (option == "--seed") {
      if (!ReadWhole(value, request.Seed)) {
        return "--seed needs a whole number 0.." + std::to_string(UINT64_MAX) + ", not " +
               ShownInMessage(value);
      }
    } else if (option == "--output-dir") {
      request.OutputDir = value;
    } else if (option == "--format") {
      const std::optional<SaveFormat> format = FormatNamed(value);
      if (!format) return "unknown format " + ShownInMessage(value);
      request.Format = *format;
    } else {
      return "unknown option " + ShownInMessage(option) + " with " + kGenerate + " or " +
             kWriteFactory;
    }
  }
  // Exactly one of the two commands must be given; both or neither give this error.
  if (request.Category.has_value() == request.Factory.has_value()) {
    return std::string(kGenerate) + " and " + kWriteFactory + " go alone";
  }
  // "list" passes as a category here and is handled in Generate.
  if (request.Category && *request.Category != kList &&
      library::FindCategory(*request.Category) == nullptr) {
    return "unknown category " + ShownInMessage(*request.Category) + " (see --generate list)";
  }
  return "";
}

// The folder made, or its problem reported.
bool MakeFolder(const std::string& folder, Report& report) {
  // MakeFolderOf is given a path inside the folder, so the folder itself is what gets made.
  if (FileResult error = MakeFolderOf(folder + "/.")) {
    report.FileProblem(folder, *error);
    return false;
  }
  return true;
}

// Writes the preset as "Save preset..." does, the file refused if it exists and not forced.
bool SavePresetAt(MurmitronCore& core, const std::string& path, bool force, Report& report) {
  // Without --force an existing file stops the save and is reported; with it, the core's save
  // replaces the file.
  if (!force && NameTaken(path)) {
    report.Existing(path);
    return false;
  }
  if (FileResult error = core.SavePreset(path)) {
    report.FileProblem(path, *error);
    return false;
  }
  return true;
}

struct Made {
  std::vector<std::string> Written;
  std::vector<std::string> Problems;
};

// One worker's sounds: every index it takes, on a core of its own.
void GenerateOn(MurmitronCore& core, const library::Category& category,
                const LibraryRequest& request, std::atomic<int32_t>& next,
                std::vector<Made>& made) {
  const std::string extension = Info(request.Format).Extension;
  // Each next++ gives an index to exactly one worker, and a worker stops once it draws Count or
  // more. Only that worker touches made[i], so no lock guards the results.
  for (int32_t i = next++; i < request.Count; i = next++) {
    // Seeds run on from --seed: seed 5 with --count 3 gives 5, 6 and 7. The unsigned sum wraps
    // past UINT64_MAX.
    const uint64_t seed = request.Seed + static_cast<uint64_t>(i);
    const std::string stem =
        request.OutputDir + "/" + std::string(category.Name) + "-" + std::to_string(seed);
    library::Generate(core, category, seed);
    // Each sound reports into its own string streams, so messages from concurrent workers never
    // interleave; written paths are recorded separately.
    std::ostringstream out, err;
    Report report(out, err);
    if (SavePresetAt(core, stem + kPresetExtension, request.Force, report)) {
      made[i].Written.push_back(stem + kPresetExtension);
    }
    const std::string sound = stem + extension;
    if (FileResult error = core.ExportSoundAs(sound, request.Format, request.Force)) {
      // The name counts as taken when a file of that name exists and --force was not given.
      report.WriteFailure(sound, *error, NameTaken(sound) && !request.Force);
    } else {
      made[i].Written.push_back(sound);
    }
    if (!err.str().empty()) made[i].Problems.push_back(err.str());
  }
}

int Generate(const LibraryRequest& request, std::ostream& out, std::ostream& err) {
  Report report(out, err);
  if (*request.Category == kList) {
    for (const library::Category& category : library::Categories()) {
      out << category.Name << '\n';
    }
    return kExitOk;
  }
  if (!MakeFolder(request.OutputDir, report)) return kExitFailure;
  // Parse already rejected unknown names, so the lookup cannot come back null.
  const library::Category& category = *library::FindCategory(*request.Category);
  // hardware_concurrency may return 0, hence the max with 1. With --count 1 only the calling
  // thread works.
  const size_t workers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()),
                                          static_cast<size_t>(request.Count));
  std::vector<std::unique_ptr<MurmitronCore>> cores;
  for (size_t w = 0; w < workers; ++w) {
    cores.push_back(std::make_unique<MurmitronCore>());
    cores.back()->Start();
  }
  std::vector<Made> made(static_cast<size_t>(request.Count));
  std::atomic<int32_t> next{0};
  std::vector<std::thread> helpers;
  for (size_t w = 1; w < workers; ++w) {
    // Helpers take cores 1 and up and the calling thread uses core 0, so no core is shared between
    // threads.
    helpers.emplace_back([&, w] { GenerateOn(*cores[w], category, request, next, made); });
  }
  GenerateOn(*cores[0], category, request, next, made);
  for (std::thread& helper : helpers) helper.join();
  // A sound fails when anything reached its error stream. Every written path is still listed, and
  // any failure makes the exit status a failure.
  int status = kExitOk;
  for (const Made& sound : made) {
    for (const std::string& path : sound.Written) report.Written(path);
    for (const std::string& problem : sound.Problems) err << problem;
    if (!sound.Problems.empty()) status = kExitFailure;
  }
  return status;
}

int WriteFactory(const LibraryRequest& request, std::ostream& out, std::ostream& err) {
  Report report(out, err);
  MurmitronCore core;
  core.Start();
  // The presets name the default samples as the start-up sound has them: without them here the
  // names would be empty.
  for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
    if (core.Slots().StoredName(slot).empty()) {
      report.Problem(
          "the default samples \"16tone3.smp\" and \"16tone2.smp\" must be in the "
          "current directory, which the factory presets name");
      return kExitFailure;
    }
  }
  int status = kExitOk;
  // Returning from the callback skips only this preset's report; `status` keeps the failure.
  library::BuildFactory(core, [&](const library::FactoryPreset& preset) {
    const std::string path = *request.Factory + "/" + library::FactoryFile(preset);
    // The preset's subfolder is made before its file is saved.
    if (!MakeFolder(std::filesystem::path(path).parent_path().string(), report) ||
        !SavePresetAt(core, path, request.Force, report)) {
      status = kExitFailure;
      return;
    }
    report.Written(path);
  });
  return status;
}

}  // namespace

bool IsLibraryCommand(const std::vector<std::string>& args) {
  // Either option anywhere in the arguments makes this a library run, even when it is another
  // option's value.
  return std::ranges::any_of(
      args, [](const std::string& arg) { return arg == kGenerate || arg == kWriteFactory; });
}

int RunLibraryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  LibraryRequest request;
  if (const std::string problem = Parse(args, request); !problem.empty()) {
    Report(out, err).UsageError(problem);
    return kExitUsage;
  }
  // After Parse, exactly one of Category and Factory is set.
  return request.Category ? Generate(request, out, err) : WriteFactory(request, out, err);
}

}  // namespace murmitron::cli
