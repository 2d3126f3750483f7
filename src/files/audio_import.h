// Importing a common audio file into the program's raw sample format: decoded, mixed to mono,
// brought to the nominal rate and 16 bits, and written as a new raw file that any sample slot
// (and every preset that names it) reads as it reads any other.
#pragma once

#include <cstdint>
#include <string>

#include "files/audio_codec.h"
#include "files/file_errors.h"

namespace murmitron {

struct AudioImport {
  std::string Name;  // the raw file written, without the folder; empty when none was
  FileResult Error;
  bool Decoded = false;  // the source was read: an error is about the file written
  bool NoAudio = false;  // the source held no samples at all: Error says "No audio in NAME"
  int32_t Count = 0;     // samples written
  int64_t ClippedSamples = 0;
  bool Cut = false;
};

// The raw file names tried for a source, without folders: "kick.wav" gives "kick.smp", then
// "kick-1.smp", "kick-2.smp", ...
std::string ImportedSampleName(const std::string& source, int32_t n);

// Decodes `source` and writes it in `directory` (the current one when empty) under the first free
// ImportedSampleName; an existing file is never overwritten. A file that cannot be decoded, or
// that yields no samples (a cut file, a header alone), writes nothing.
AudioImport ImportAudioFile(const std::string& source, const std::string& directory);
// The same into the file `path` itself; an existing file is refused (with `taken` set) unless
// `replace`, and then replaced only once the new content is complete.
AudioImport ImportAudioFileAs(const std::string& source, const std::string& path, bool replace,
                              bool& taken);

// What an import did, in a sentence for the user: the written name, and a cut or clipping.
std::string ImportReport(const std::string& source, const AudioImport& result);

}  // namespace murmitron
