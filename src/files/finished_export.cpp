/*
 * Builds and writes export files: a finishing that is off falls back to the plain sound encoding,
 * and any other runs FinishSound over the samples and encodes the resulting floats in one of the
 * common formats.
 */
#include "files/finished_export.h"

#include <optional>

#include "files/audio_codec.h"

namespace murmitron {

FileResult EncodeExportFile(SaveFormat format, const SampleBuffer& sound, const RootNote& root,
                            const ExportFinishing& finishing, const std::string& title,
                            std::vector<uint8_t>& content) {
  // A finishing that is off keeps the bytes the same as the plain save gives, for every format.
  if (finishing.IsOff()) return EncodeSoundFile(format, sound, content, root);
  if (!IsCommonFormat(format)) {
    return FileError{kInvalidFilename, "The finishing options apply to the export formats only"};
  }
  // Only the looped WAV carries a loop, taken from the sound's length, so that trimming and the
  // crossfade keep it.
  const std::optional<PlayLoop> loop =
      format == SaveFormat::WavLoop ? PlayLoopOf(sound.Count) : std::nullopt;
  FinishedSound finished;
  if (FileResult error = FinishSound({sound.Samples, static_cast<size_t>(sound.Count)}, loop,
                                     finishing, finished)) {
    return error;
  }
  return EncodeFinishedSound(format, finished, finishing.Depth, root, title, content);
}

FileResult WriteExportFile(const std::string& path, SaveFormat format, const SampleBuffer& sound,
                           bool replace, bool& taken, const RootNote& root,
                           const ExportFinishing& finishing, const std::string& title) {
  taken = false;
  std::vector<uint8_t> content;
  if (FileResult error = EncodeExportFile(format, sound, root, finishing, title, content)) {
    return error;
  }
  return WriteFileAt(path, content, replace, taken);
}

}  // namespace murmitron
