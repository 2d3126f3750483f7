/*
 * Decodes a common audio file and writes it as a raw IntelPcm sample file: DecodeForImport decodes
 * it and fills the import's figures, ImportAudioFile writes under the first free
 * ImportedSampleName and ImportAudioFileAs at a chosen path, and neither writes anything when
 * decoding fails. ImportReport puts the result into a sentence.
 */
#include "files/audio_import.h"

#include "files/sample_import.h"
#include "files/sound_export.h"

namespace murmitron {

std::string ImportedSampleName(const std::string& source, int32_t n) {
  std::string base = BareFileName(source);
  const size_t dot = base.find_last_of('.');
  // Only the last extension goes, and only when something precedes it: "a.b.wav" gives "a.b",
  // while ".wav" stays whole rather than becoming empty.
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  if (base.empty()) base = "sample";
  // Attempt 0 carries no number: "kick.wav" gives "kick" plus the raw extension at 0, and "kick-2"
  // plus it at 2.
  return base + (n == 0 ? std::string() : "-" + std::to_string(n)) +
         SoundExtension(SaveFormat::IntelPcm);
}

namespace {

// Decodes `source` into the raw file's content and the import's figures.
FileResult DecodeForImport(const std::string& source, AudioImport& result,
                           std::vector<uint8_t>& content) {
  DecodedAudio audio;
  if (FileResult error = DecodeAudioFile(source, audio)) return error;
  if (audio.Samples.empty()) {
    // A file cut short or a header alone: an empty raw file would be worth nothing.
    result.NoAudio = true;
    return FileError{kInvalidFilename, "No audio in " + BareFileName(source)};
  }
  const SampleBuffer samples{static_cast<int32_t>(audio.Samples.size()), audio.Samples.data()};
  content = EncodeSound(SaveFormat::IntelPcm, samples);
  result.Count = samples.Count;
  result.ClippedSamples = audio.ClippedSamples;
  result.Cut = audio.Cut;
  result.Decoded = true;
  return std::nullopt;
}

}  // namespace

AudioImport ImportAudioFile(const std::string& source, const std::string& directory) {
  AudioImport result;
  std::vector<uint8_t> content;
  // The result goes in as well, so that NoAudio is set even when an error comes back.
  result.Error = DecodeForImport(source, result, content);
  if (result.Error) return result;
  result.Error = WriteFirstFreeFile(
      directory, [&source](int32_t n) { return ImportedSampleName(source, n); }, content,
      result.Name);
  return result;
}

AudioImport ImportAudioFileAs(const std::string& source, const std::string& path, bool replace,
                              bool& taken) {
  taken = false;
  AudioImport result;
  std::vector<uint8_t> content;
  result.Error = DecodeForImport(source, result, content);
  if (result.Error) return result;
  result.Error = WriteFileAt(path, content, replace, taken);
  // The name is set only once the write succeeded, so an empty Name means no file was written.
  if (!result.Error) result.Name = BareFileName(path);
  return result;
}

std::string ImportReport(const std::string& source, const AudioImport& result) {
  std::string text = BareFileName(source) + " imported as " + result.Name + " (" +
                     std::to_string(result.Count) + " samples at " + std::to_string(kSampleRate) +
                     " Hz)";
  if (result.Cut) {
    // When the file was cut, Count is the number of samples kept, which is also the number
    // written.
    text += "; it is longer than a sample slot holds, so only its first " +
            std::to_string(result.Count) + " samples were kept";
  }
  if (result.ClippedSamples > 0) {
    text += "; " + std::to_string(result.ClippedSamples) + " samples were clipped";
  }
  return text + ".";
}

}  // namespace murmitron
