// Reading sample files into a sample slot and writing them back, and the names a slot shows and
// stores for them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/sample_buffer.h"
#include "files/file_errors.h"

namespace murmitron {

// Reads the whole file as signed 16-bit little-endian mono samples into `slot`, whose storage
// holds kBufferCapacity samples. An odd last byte is ignored, and a file longer than the storage
// gives its first kBufferCapacity samples. A file that cannot be opened or read (missing, a
// folder, no access, an empty name) leaves the slot empty (Count 0) and returns the error; the
// caller decides whether anybody hears of it. An empty or one-byte file loads fine as 0 samples.
FileResult LoadSampleFile(const std::string& name, SampleBuffer& slot);

// What a slot keeps of the name it loaded: its first kStoredNameLength bytes.
std::string StoredSampleName(const std::string& name);

// The name without its folders: everything up to and including the last "\" or "/" goes.
// It is the text of a slot's label, and the name a preset's sample is looked for under in the
// current directory when its stored path no longer leads to a file.
std::string BareFileName(const std::string& name);

// Where the sample a preset names as `stored` lies beside the preset file `preset`: its bare name
// in the preset's folder. Whoever hands a preset to another program puts its samples there, and
// the reader looks there when the stored name leads nowhere from its own working folder.
std::string SampleBesidePreset(const std::string& preset, const std::string& stored);

// Samples as the program's raw sample files hold them: 16 bits little-endian, or big-endian for
// a slot its preset marks byte-swapped (opening such a file swaps it back).
std::vector<uint8_t> RawSampleBytes(std::span<const int16_t> samples, bool swapped = false);

}  // namespace murmitron
