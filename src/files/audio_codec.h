// Common audio files through libsndfile and libsamplerate: any file the library reads becomes
// the program's mono 16-bit samples at the nominal rate, and the sound is written as FLAC, Ogg
// Vorbis, AIFF or a WAV whose sampler chunk carries the play loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/note_table.h"
#include "engine/sample_buffer.h"
#include "files/file_errors.h"
#include "files/finishing.h"
#include "files/sound_export.h"

namespace murmitron {

// Ogg Vorbis quality on the library's scale of 0 (smallest) to 1 (best): about Vorbis q6, near
// 100 kbit/s for a mono sound, where sustained tones and noise keep their colour.
inline constexpr double kOggQuality = 0.6;

// The sound as a slot takes it.
struct DecodedAudio {
  std::vector<int16_t> Samples;  // at most kBufferCapacity
  int64_t ClippedSamples = 0;    // samples beyond the 16-bit range, set to its limit
  bool Cut = false;              // the file was longer than a slot: its start was kept
  int32_t SourceRate = 0;
  int32_t SourceChannels = 0;
};

// Decodes the file at `path`, mixes its channels to mono (their mean), resamples to kSampleRate
// with the library's best converter and rounds to 16 bits. A file the library cannot read gives
// an error whose text says why.
FileResult DecodeAudioFile(const std::string& path, DecodedAudio& audio);
// The same for a file's bytes in memory.
FileResult DecodeAudioBytes(const uint8_t* data, size_t size, DecodedAudio& audio);
// Whether the library recognises the file as audio it can decode.
bool IsDecodableAudioFile(const std::string& path);

// Whether the format is written through the library.
bool IsCommonFormat(SaveFormat format);
// The whole content of a FLAC, Ogg Vorbis, AIFF or looped WAV file for `sound`, at kSampleRate.
// The looped WAV's sampler chunk carries the play loop (PlayLoopOf) and the root note: the key
// as unity note, the cents above it as pitch fraction (a sound below its key is its key's lower
// neighbour and a fraction).
FileResult EncodeCommonFormat(SaveFormat format, const SampleBuffer& sound,
                              std::vector<uint8_t>& content, const RootNote& root = kNoPitch);
// The same for a finished sound (finishing.h), at its rate and `depth` (Vorbis takes the floats
// as they are), its loop in the looped WAV's sampler chunk, tagged with `title` (when not empty)
// and the program's name as the software.
FileResult EncodeFinishedSound(SaveFormat format, const FinishedSound& sound, SampleDepth depth,
                               const RootNote& root, const std::string& title,
                               std::vector<uint8_t>& content);

}  // namespace murmitron
