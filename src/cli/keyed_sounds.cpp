/*
 * Renders the request's keys one after another on the caller's core, each as a full-velocity
 * note-on, and saves them in one of three layouts that LayoutOf chooses. Per-key sounds are
 * encoded and written as each key renders. SFZ samples are written as WAV files and gathered as
 * regions for an SFZ text written last. XI samples are copied and packed into one instrument at
 * the end. KeyedTargets lists the same paths in the order SaveKeyedSounds writes them, so both
 * must keep following LayoutOf.
 */
#include "cli/keyed_sounds.h"

#include <filesystem>

#include "cli/preset_output.h"
#include "cli/render_command.h"
#include "cli/variations.h"
#include "files/audio_codec.h"
#include "files/finished_export.h"
#include "files/sfz_instrument.h"
#include "files/sound_export.h"

namespace murmitron::cli {
namespace {

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kVelocity = 0x7F;
const std::string kWavExtension = ".wav";

enum class Layout { kSoundPerKey, kXiInstrument, kSfzInstrument };

// SFZ takes precedence over the other layouts. XI holds only when no export format is asked for,
// the final saving button is XI and there are two or more keys, so a single key with XI checked is
// saved as one XI sound per key.
Layout LayoutOf(const RenderRequest& request) {
  if (request.SfzInstrument) return Layout::kSfzInstrument;
  if (!request.ExportFormat && FinalSaveFormatButton(request) == ParamId::SaveTypeXIRadioButton &&
      request.Keys.size() > 1) {
    return Layout::kXiInstrument;
  }
  return Layout::kSoundPerKey;
}

// ProcessMidiKeys is called right after the note-on so that the note takes effect before the
// caller reads core.Sound().
void RenderAtKey(MurmitronCore& core, int32_t key) {
  core.ReceiveMidiMessage(kNoteOn, static_cast<uint8_t>(key), kVelocity);
  core.ProcessMidiKeys();
}

std::optional<std::string> KeyedOutput(const RenderRequest& request, int32_t key,
                                       const std::string* extension = nullptr) {
  // Without --output there is no path, and WriteOutput then picks a free name in the current
  // directory.
  if (!request.Output) return std::nullopt;
  return KeyedPath(*request.Output, key, extension);
}

// An SFZ instrument's sample: the plain WAV that "Save" writes, or finished as the request asks,
// then as a looped WAV at its depth and rate, `loop` moved where the finishing moved it.
FileResult EncodeSfzSample(const SampleBuffer& sound, int32_t key, const RenderRequest& request,
                           std::vector<uint8_t>& content, std::optional<PlayLoop>& loop) {
  // With finishing off, the sample is the plain WAV and `loop` stays as the caller derived it.
  if (request.Finishing.IsOff()) {
    content = EncodeSound(SaveFormat::Wav, sound);
    return std::nullopt;
  }
  FinishedSound finished;
  if (FileResult error = FinishSound({sound.Samples, static_cast<size_t>(sound.Count)}, loop,
                                     request.Finishing, finished)) {
    return error;
  }
  // Finishing can move the loop, so the region takes the finished sound's loop, not the raw one.
  loop = finished.Loop;
  return EncodeFinishedSound(SaveFormat::WavLoop, finished, request.Finishing.Depth,
                             RootNote{key, 0}, request.Title, content);
}

}  // namespace

// Only a dot inside the last path component counts as an extension. For "bass.wav" at key 60 the
// result is "bass-60.wav". For "out.d/bass" the dot lies before nameStart, which gives
// "out.d/bass-60". For ".wav" the dot equals nameStart, which gives ".wav-60".
std::string KeyedPath(const std::string& path, int32_t key, const std::string* extension) {
  const size_t folder = path.rfind('/');
  const size_t nameStart = folder == std::string::npos ? 0 : folder + 1;
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(key) +
         (extension != nullptr ? *extension : path.substr(dot));
}

std::vector<std::string> KeyedTargets(const RenderRequest& request) {
  if (!request.Output) return {};
  const Layout layout = LayoutOf(request);
  std::vector<std::string> targets;
  if (layout != Layout::kXiInstrument) {
    for (int32_t key : request.Keys) {
      targets.push_back(
          *KeyedOutput(request, key, layout == Layout::kSfzInstrument ? &kWavExtension : nullptr));
    }
  }
  // The instrument file comes after its samples for SFZ, and stands alone for XI.
  if (layout != Layout::kSoundPerKey) targets.push_back(*request.Output);
  return targets;
}

int SaveKeyedSounds(MurmitronCore& core, const RenderRequest& request, Report& report) {
  const Layout layout = LayoutOf(request);
  // Only the per-key layout uses this format; XI and SFZ write their own.
  const SaveFormat format = request.ExportFormat.value_or(CheckedSaveFormat(core.Store()));
  std::vector<std::vector<int16_t>> kept;  // the XI instrument's samples
  std::vector<SfzSample> regions;
  for (int32_t key : request.Keys) {
    RenderAtKey(core, key);
    const SampleBuffer& sound = core.Sound();
    switch (layout) {
      case Layout::kSoundPerKey: {
        std::vector<uint8_t> content;
        if (FileResult error = EncodeExportFile(format, sound, RootNote{key, 0},
                                                request.Finishing, request.Title, content)) {
          report.FileProblem(KeyedOutput(request, key).value_or(CurrentDirectoryName()), *error);
          // The first failure ends the run, so later keys are neither rendered nor written.
          return kExitFailure;
        }
        if (!WriteOutput(KeyedOutput(request, key), SoundExtension(format), content, request.Force,
                         report)) {
          return kExitFailure;
        }
        break;
      }
      case Layout::kSfzInstrument: {
        // The loop starts as the one derived from the sound's length, and EncodeSfzSample may move
        // it.
        std::optional<PlayLoop> loop = PlayLoopOf(sound.Count);
        std::vector<uint8_t> content;
        if (FileResult error = EncodeSfzSample(sound, key, request, content, loop)) {
          report.FileProblem(KeyedOutput(request, key, &kWavExtension).value_or(CurrentDirectoryName()),
                             *error);
          return kExitFailure;
        }
        const std::optional<std::string> written =
            WriteOutput(KeyedOutput(request, key, &kWavExtension), kWavExtension, content,
                        request.Force, report);
        if (!written) return kExitFailure;
        // The instrument lies beside its samples, so it names them without their folder.
        regions.push_back({std::filesystem::path(*written).filename().string(), key, loop});
        break;
      }
      case Layout::kXiInstrument:
        // The next key's render replaces the core's sound, so each key's samples are copied out
        // here.
        kept.emplace_back(sound.Samples, sound.Samples + sound.Count);
        break;
    }
  }
  if (layout == Layout::kSfzInstrument) {
    // The SFZ text is written only once every sample has been written, since any failure returns
    // early.
    const std::string text = EncodeSfzInstrument(regions);
    if (!WriteOutput(request.Output, kSfzExtension, std::vector<uint8_t>(text.begin(), text.end()),
                     request.Force, report)) {
      return kExitFailure;
    }
  } else if (layout == Layout::kXiInstrument) {
    std::vector<KeyedSound> sounds;
    // kept[i] matches request.Keys[i] because keys render in order and each adds one entry. Each
    // KeyedSound points into `kept`, which outlives the encode.
    for (size_t i = 0; i < kept.size(); ++i) {
      sounds.push_back({request.Keys[i], {static_cast<int32_t>(kept[i].size()), kept[i].data()}});
    }
    if (!WriteOutput(request.Output, SoundExtension(SaveFormat::Xi), EncodeKeyedInstrument(sounds),
                     request.Force, report)) {
      return kExitFailure;
    }
  }
  return kExitOk;
}

}  // namespace murmitron::cli
