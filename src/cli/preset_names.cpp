/*
 * Derives names for each preset: a slug from its file name, the title and output its render uses,
 * and the list of every target across all presets for a check made up front. With
 * --name-from-preset each output is the --output-dir folder joined with the slug and the extension
 * the request's format implies.
 */
#include "cli/preset_names.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "cli/preset_output.h"
#include "cli/variations.h"
#include "files/sample_import.h"
#include "files/sfz_instrument.h"

namespace murmitron::cli {
namespace {

constexpr char kEmptySlug[] = "sound";

// The extension of the file a preset's sound is written to.
std::string OutputExtension(const RenderRequest& request) {
  // An SFZ instrument comes first, then an export format, then the final saving button. The
  // start-up format's extension is used when no format matches the button.
  if (request.SfzInstrument) return kSfzExtension;
  if (request.ExportFormat) return SoundExtension(*request.ExportFormat);
  const ParamId button = FinalSaveFormatButton(request);
  const auto* format = std::find_if(std::begin(kSaveFormats), std::end(kSaveFormats),
                                    [button](const SaveFormatInfo& f) { return f.Button == button; });
  return format == std::end(kSaveFormats) ? SoundExtension(kStartSaveFormat) : format->Extension;
}

}  // namespace

std::string PresetSlug(const std::string& preset) {
  const std::string stem = std::filesystem::path(BareFileName(preset)).stem().string();
  std::string slug;
  bool gap = false;
  // Runs of other characters become one "-", with none at either end: "  Kick__Deep!.mrp" gives
  // "kick-deep", and a stem of punctuation alone gives "sound".
  for (const char c : stem) {
    const auto byte = static_cast<unsigned char>(c);
    // Letters beyond ASCII (UTF-8 sequences) stay as they are.
    if (std::isalnum(byte) != 0 || byte >= 0x80) {
      if (gap && !slug.empty()) slug += '-';
      slug += static_cast<char>(std::tolower(byte));
      gap = false;
    } else {
      gap = true;
    }
  }
  return slug.empty() ? kEmptySlug : slug;
}

RenderRequest RequestForPreset(const RenderRequest& request, const std::string& preset) {
  RenderRequest own = request;
  own.Title = std::filesystem::path(BareFileName(preset)).stem().string();
  if (request.NameFromPreset) {
    // Without --output-dir the folder is empty, so the path is the bare slug and extension.
    const std::filesystem::path folder = request.OutputDir.value_or("");
    own.Output = (folder / (PresetSlug(preset) + OutputExtension(request))).string();
  }
  return own;
}

std::vector<std::string> AllNamedTargets(const RenderRequest& request) {
  // Without --name-from-preset all presets share one output, so its targets are listed once.
  if (!request.NameFromPreset) return NamedTargets(request);
  std::vector<std::string> targets;
  for (const std::string& preset : request.Presets) {
    const std::vector<std::string> own = NamedTargets(RequestForPreset(request, preset));
    targets.insert(targets.end(), own.begin(), own.end());
  }
  return targets;
}

}  // namespace murmitron::cli
