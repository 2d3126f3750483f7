/*
 * Runs "--describe": SoundSource turns each path into 16-bit samples, and the sound analysis of
 * those samples is printed as one JSON line per file. A file that cannot be read is reported and
 * the others are still described. A single SoundSource serves every path and keeps its core and
 * buffers between files, so the span it returns is good only until the next Read.
 */
#include "cli/describe_command.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <span>

#include "analysis/sound_description.h"
#include "cli/render_command.h"
#include "cli/report.h"
#include "cli/sound_description_json.h"
#include "core/murmitron_core.h"
#include "files/audio_codec.h"
#include "files/preset_file.h"
#include "files/sample_import.h"

namespace murmitron::cli {
namespace {

// A case-blind suffix test compared from the end. Only the path's letters are lowercased, so the
// extension constant must be written in lower case to match "KICK.MRP".
bool IsPresetName(const std::string& path) {
  const std::string extension = kPresetExtension;
  if (path.size() < extension.size()) return false;
  return std::equal(extension.rbegin(), extension.rend(), path.rbegin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

// One file's sound: a preset as the program renders it, then anything the audio library reads,
// and otherwise the program's own raw sample format, as a sample slot reads any file.
class SoundSource {
 public:
  FileResult Read(const RenderRequest& request, const std::string& path) {
    if (IsPresetName(path)) {
      if (core_ == nullptr) core_ = std::make_unique<MurmitronCore>();
      // Each preset starts from a fresh state even though the core is reused, as a render does.
      core_->Restart();
      if (FileResult error = core_->OpenPreset(path)) return error;
      // The actions from --set, --press and --actions run before the render, so the sound measured
      // is the changed preset.
      PerformActionsThenRender(*core_, request.Actions);
      const SampleBuffer& sound = core_->Sound();
      // sound_ points into the core's own buffer rather than holding a copy.
      sound_ = {sound.Samples, static_cast<size_t>(sound.Count)};
      return std::nullopt;
    }
    if (IsDecodableAudioFile(path)) {
      if (FileResult error = DecodeAudioFile(path, decoded_)) return error;
      sound_ = decoded_.Samples;
      return std::nullopt;
    }
    // A file that is neither a preset nor decodable audio is read as a raw sample file, and that
    // read's error becomes the file's error.
    if (FileResult error = LoadSampleFile(path, raw_.Buffer())) return error;
    sound_ = {raw_.Buffer().Samples, static_cast<size_t>(raw_.Buffer().Count)};
    return std::nullopt;
  }
  std::span<const int16_t> Sound() const { return sound_; }

 private:
  std::unique_ptr<MurmitronCore> core_;  // made for the first preset, kept for the next
  DecodedAudio decoded_;
  SampleStorage raw_;
  std::span<const int16_t> sound_;
};

}  // namespace

int DescribeFiles(const RenderRequest& request, std::ostream& out, std::ostream& err) {
  Report report(out, err);
  SoundSource source;
  int status = kExitOk;
  for (const std::string& path : request.Presets) {
    // The failure is remembered in status and the loop moves on, so one bad file does not stop the
    // rest.
    if (FileResult error = source.Read(request, path)) {
      report.FileProblem(path, *error);
      status = kExitFailure;
      continue;
    }
    report.Lines(DescriptionJson(path, analysis::DescribeSound(source.Sound())) + "\n");
  }
  return status;
}

}  // namespace murmitron::cli
