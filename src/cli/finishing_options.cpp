/*
 * Reads the export finishing and naming options in the same two steps as the other options.
 * ReadFinishingOption keeps each value as spelled in SpelledFinishing, and a repeated option
 * replaces the earlier value. CompleteFinishing runs after the rest of the request is complete: it
 * converts and range-checks the values into request.Finishing, checks that the chosen format can
 * carry them, and checks that the naming options fit together. ParseCommandLine uses
 * IsFinishingOption to decide which arguments come here.
 */
#include "cli/finishing_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "core/control_actions.h"

namespace murmitron::cli {
namespace {

// Named constants, because these two options are handled apart from the table: --trim may come
// without a value, and --name-from-preset takes none.
constexpr char kTrim[] = "--trim";
constexpr char kNameFromPreset[] = "--name-from-preset";

struct FinishingOption {
  const char* Name;
  std::optional<std::string> SpelledFinishing::*Field;
};
// ReadFinishingOption stores any listed option's text through the row's member pointer;
// --name-from-preset is missing here because it has no value to store.
constexpr FinishingOption kOptions[] = {
    {"--normalize", &SpelledFinishing::Normalize},
    {"--true-peak", &SpelledFinishing::TruePeak},
    {kTrim, &SpelledFinishing::Trim},
    {"--fade-in", &SpelledFinishing::FadeIn},
    {"--fade-out", &SpelledFinishing::FadeOut},
    {"--loop-crossfade", &SpelledFinishing::LoopCrossfade},
    {"--rate", &SpelledFinishing::Rate},
    {"--bits", &SpelledFinishing::Bits},
    {"--output-dir", &SpelledFinishing::OutputDir},
};

// Beyond these a value is a slip of the keyboard rather than a wish: a fade of ten seconds, a
// level below the meter's floor.
constexpr double kLongestFadeMs = 10000.0;
constexpr double kLowestLevelDb = -70.0;
constexpr double kLowestTrimDbfs = -120.0;

// from_chars must use up the whole string. It accepts "inf" and "nan", which isfinite then
// rejects. For example, "-1.5" checked against -70..0 passes, while "1e1" is above 0 and fails.
std::optional<double> DecimalIn(const std::string& spelled, double lowest, double highest) {
  double value = 0;
  const char* end = spelled.data() + spelled.size();
  const auto [stop, error] = std::from_chars(spelled.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value) || value < lowest ||
      value > highest) {
    return std::nullopt;
  }
  return value;
}

// Truncates the limits to whole numbers for the message: -70 and 0 read "-70 to 0".
std::string Range(double lowest, double highest) {
  return std::to_string(static_cast<int>(lowest)) + " to " + std::to_string(static_cast<int>(highest));
}

// "peak:-1" or "lufs:-16" into the finishing; the result is the usage error.
std::string ReadLevel(const std::string& spelled, ExportFinishing& finishing) {
  // "lufs:-16" splits into the kind "lufs" and the value -16. Without a colon the value is
  // nullopt, and the line below reports it.
  const size_t colon = spelled.find(':');
  const std::string kind = spelled.substr(0, colon);
  const std::optional<double> value =
      colon == std::string::npos ? std::nullopt
                                 : DecimalIn(spelled.substr(colon + 1), kLowestLevelDb, 0);
  // "peak:-80" lies below kLowestLevelDb and fails, as does any kind other than the two named.
  if ((kind != "peak" && kind != "lufs") || !value) {
    return "--normalize takes peak:DBFS or lufs:LUFS (" + Range(kLowestLevelDb, 0) +
           "), not " + ShownInMessage(spelled);
  }
  finishing.Level = kind == "peak" ? LevelTarget::kPeakDbfs : LevelTarget::kLoudnessLufs;
  finishing.LevelValue = *value;
  return "";
}

std::string ReadDepth(const std::string& spelled, ExportFinishing& finishing) {
  // Only these exact spellings are accepted; "32" without the "f" is an error.
  if (spelled == "16") {
    finishing.Depth = SampleDepth::k16;
  } else if (spelled == "24") {
    finishing.Depth = SampleDepth::k24;
  } else if (spelled == "32f") {
    finishing.Depth = SampleDepth::kFloat32;
  } else {
    return "--bits takes 16, 24 or 32f, not " + ShownInMessage(spelled);
  }
  return "";
}

std::string ReadRate(const std::string& spelled, ExportFinishing& finishing) {
  for (const int32_t rate : kExportRates) {
    // Compares the text with each allowed rate printed back, so "48000.0" and "048000" do not
    // match.
    if (spelled == std::to_string(rate)) {
      finishing.Rate = rate;
      return "";
    }
  }
  return "--rate takes 44100, 48000 or 96000, not " + ShownInMessage(spelled);
}

// The milliseconds of a fade option, when given; the result is the usage error.
std::string ReadMs(const char* name, const std::optional<std::string>& spelled, double& ms) {
  // When the option is absent, the field keeps the value it already had.
  if (!spelled) return "";
  const std::optional<double> value = DecimalIn(*spelled, 0, kLongestFadeMs);
  if (!value) {
    return std::string(name) + " takes milliseconds from " + Range(0, kLongestFadeMs) + ", not " +
           ShownInMessage(*spelled);
  }
  ms = *value;
  return "";
}

// The values into the finishing, each checked on its own.
std::string ReadValues(const SpelledFinishing& spelled, ExportFinishing& finishing) {
  std::string problem;
  // The steps run in order and stop at the first problem. The true-peak and trim errors are
  // returned at once rather than through problem.
  if (spelled.Normalize) problem = ReadLevel(*spelled.Normalize, finishing);
  if (problem.empty() && spelled.TruePeak) {
    const std::optional<double> ceiling = DecimalIn(*spelled.TruePeak, kLowestLevelDb, 0);
    if (!ceiling) {
      return "--true-peak takes dBTP from " + Range(kLowestLevelDb, 0) + ", not " +
             ShownInMessage(*spelled.TruePeak);
    }
    finishing.TruePeakCeilingDbtp = *ceiling;
  }
  if (problem.empty() && spelled.Trim) {
    const std::optional<double> threshold =
        spelled.Trim->empty() ? kDefaultTrimDbfs : DecimalIn(*spelled.Trim, kLowestTrimDbfs, 0);
    if (!threshold) {
      return "--trim takes dBFS from " + Range(kLowestTrimDbfs, 0) + ", not " +
             ShownInMessage(*spelled.Trim);
    }
    finishing.TrimBelowDbfs = threshold;
  }
  if (problem.empty()) problem = ReadMs("--fade-in", spelled.FadeIn, finishing.FadeInMs);
  if (problem.empty()) problem = ReadMs("--fade-out", spelled.FadeOut, finishing.FadeOutMs);
  if (problem.empty()) {
    problem = ReadMs("--loop-crossfade", spelled.LoopCrossfade, finishing.LoopCrossfadeMs);
  }
  if (problem.empty() && spelled.Rate) problem = ReadRate(*spelled.Rate, finishing);
  if (problem.empty() && spelled.Bits) problem = ReadDepth(*spelled.Bits, finishing);
  return problem;
}

// The options that change the sound's samples, as the user gave them.
bool ChangesSamples(const SpelledFinishing& spelled) {
  // --output-dir and --name-from-preset are left out because they change only where and under what
  // name the files go.
  return spelled.Normalize || spelled.TruePeak || spelled.Trim || spelled.FadeIn ||
         spelled.FadeOut || spelled.LoopCrossfade || spelled.Rate || spelled.Bits;
}

// Which of the finishing combinations the format cannot carry; empty when it can.
std::string FormatProblem(const SpelledFinishing& spelled, const RenderRequest& request) {
  // sfz is checked as wav-loop, since its WAV files carry the loop.
  const std::optional<SaveFormat> format =
      request.SfzInstrument ? std::optional(SaveFormat::WavLoop) : request.ExportFormat;
  if (!format) {
    return "the finishing options apply to the export formats (flac, ogg, aiff, wav-loop, sfz); "
           "the saving formats are written as \"Save\" writes them";
  }
  const ExportFinishing& finishing = request.Finishing;
  if (spelled.Bits && *format == SaveFormat::Ogg) {
    return "--bits does not apply to ogg: Vorbis keeps no bit depth";
  }
  // Checks the converted depth, which ReadValues has already set.
  if (finishing.Depth == SampleDepth::kFloat32 && *format == SaveFormat::Flac) {
    return "--bits 32f does not apply to flac, which holds at most 24 bits";
  }
  if (spelled.LoopCrossfade && *format != SaveFormat::WavLoop) {
    return "--loop-crossfade applies to the formats that carry a loop: wav-loop and sfz";
  }
  // The ceiling only limits a loudness normalisation, so it needs "--normalize lufs:...".
  if (spelled.TruePeak && finishing.Level != LevelTarget::kLoudnessLufs) {
    return "--true-peak goes with --normalize lufs:LUFS";
  }
  return "";
}

constexpr char kUsage[] =
    R"(  --normalize peak:DBFS|lufs:LUFS
                      export formats only, as every option down to --bits: bring the sample
                      peak to DBFS, or the integrated loudness to LUFS (-16 for game sounds)
  --true-peak DBTP    with lufs: the ceiling of the true peak (-1 by default); a limiter holds
                      the peaks only where the gain would pass it
  --trim[=DBFS]       drop the silence at both ends, below -60 dBFS or DBFS (a loop is kept)
  --fade-in MS        fade in and out over MS milliseconds (equal power)
  --fade-out MS
  --loop-crossfade MS wav-loop and sfz: blend the loop's last MS milliseconds into what comes
                      before its first sample, so that the seam does not click
  --rate HZ           44100 (the sound's own), 48000 or 96000 (the loop keeps its length)
  --bits 16|24|32f    sample depth of flac (up to 24), aiff and wav-loop; 16 is dithered
  --name-from-preset  name the files after their presets (kick-deep.wav, kick-deep-60.wav with
                      --notes), tagged with the preset's name as title
  --output-dir DIR    with --name-from-preset: the folder for the files (made when missing)
)";

}  // namespace

const char* FinishingUsage() { return kUsage; }

// Also true for the naming options alone, so CompleteFinishing still checks those options when no
// sample changes are given.
bool SpelledFinishing::Any() const { return ChangesSamples(*this) || OutputDir || NameFromPreset; }

bool IsFinishingOption(const std::string& arg) {
  // Only the part before '=' is compared, so "--trim=-40" is matched as "--trim".
  const std::string name = arg.substr(0, arg.find('='));
  if (name == kNameFromPreset) return true;
  return std::any_of(std::begin(kOptions), std::end(kOptions),
                     [&name](const FinishingOption& option) { return name == option.Name; });
}

std::string ReadFinishingOption(const std::vector<std::string>& args, size_t& i,
                                SpelledFinishing& spelled) {
  const std::string& arg = args[i];
  const size_t equals = arg.find('=');
  const std::string name = arg.substr(0, equals);
  if (name == kNameFromPreset) {
    // "--name-from-preset=yes" is refused rather than ignored.
    if (equals != std::string::npos) return std::string(kNameFromPreset) + " takes no value";
    spelled.NameFromPreset = true;
    return "";
  }
  const auto option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                   [&name](const FinishingOption& o) { return name == o.Name; });
  std::string value;
  if (equals != std::string::npos) {
    value = arg.substr(equals + 1);
  } else if (name == kTrim) {
    // The threshold is optional: only a number next to it is taken as one.
    if (i + 1 < args.size() && DecimalIn(args[i + 1], kLowestTrimDbfs, 0)) value = args[++i];
    // An empty string marks --trim as given without a threshold.
    spelled.Trim = value;
    return "";
  } else if (i + 1 < args.size()) {
    value = args[++i];
  }
  // A value option given last with nothing after it, or given as "--rate=", ends here.
  if (value.empty()) return name + " needs a value";
  // ParseCommandLine calls this only for names that IsFinishingOption accepts, and
  // --name-from-preset has already returned, so option points at a row of kOptions.
  spelled.*(option->Field) = value;
  return "";
}

std::string CompleteFinishing(const SpelledFinishing& spelled, RenderRequest& request) {
  // When no finishing or naming option was given, the request is left exactly as CompleteRequest
  // made it.
  if (!spelled.Any()) return "";
  if (request.Import || request.Describe) {
    return "the finishing and naming options go with a render, not with --import or --describe";
  }
  if (std::string problem = ReadValues(spelled, request.Finishing); !problem.empty()) {
    return problem;
  }
  // Format checks apply only to options that change samples, so the naming options work with the
  // saving formats too.
  if (ChangesSamples(spelled)) {
    if (std::string problem = FormatProblem(spelled, request); !problem.empty()) return problem;
  }
  if (spelled.OutputDir && !spelled.NameFromPreset) {
    return "--output-dir goes with --name-from-preset";
  }
  if (spelled.NameFromPreset && request.Output) {
    return "--name-from-preset names the files; --output names one itself";
  }
  // Copied only after every check has passed, so a refused line leaves these fields unset.
  request.NameFromPreset = spelled.NameFromPreset;
  request.OutputDir = spelled.OutputDir;
  return "";
}

}  // namespace murmitron::cli
