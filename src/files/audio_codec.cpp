#include "files/audio_codec.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "files/rate_conversion.h"

namespace murmitron {
namespace {

// A file in memory for the library's virtual I/O: reading from given bytes, or writing into a
// growing vector.
struct MemoryFile {
  const uint8_t* Data = nullptr;
  std::vector<uint8_t>* Output = nullptr;
  sf_count_t Size = 0;
  sf_count_t Position = 0;
};

sf_count_t MemoryLength(void* user) { return static_cast<MemoryFile*>(user)->Size; }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  sf_count_t base = 0;
  if (whence == SEEK_CUR) base = file->Position;
  if (whence == SEEK_END) base = file->Size;
  const sf_count_t target = base + offset;
  if (target < 0) return -1;
  file->Position = target;
  return target;
}

sf_count_t MemoryRead(void* destination, sf_count_t count, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const sf_count_t available = std::max<sf_count_t>(file->Size - file->Position, 0);
  const sf_count_t taken = std::clamp<sf_count_t>(count, 0, available);
  if (taken > 0) std::memcpy(destination, file->Data + file->Position, static_cast<size_t>(taken));
  file->Position += taken;
  return taken;
}

sf_count_t MemoryWrite(const void* source, sf_count_t count, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  if (file->Output == nullptr || count < 0) return 0;
  const auto end = static_cast<size_t>(file->Position + count);
  if (file->Output->size() < end) file->Output->resize(end);
  std::memcpy(file->Output->data() + file->Position, source, static_cast<size_t>(count));
  file->Position += count;
  file->Size = std::max<sf_count_t>(file->Size, file->Position);
  file->Data = file->Output->data();
  return count;
}

sf_count_t MemoryTell(void* user) { return static_cast<MemoryFile*>(user)->Position; }

SF_VIRTUAL_IO MemoryIo() { return {MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell}; }

struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, SndFileCloser>;

// Errors name the file's problem in the library's words after a short text of ours. The full
// stop the library may end with goes: every message gets its one full stop where it is shown.
FileError CodecError(const std::string& what, SNDFILE* file) {
  std::string words = sf_strerror(file);
  while (!words.empty() && (words.back() == '.' || words.back() == ' ')) words.pop_back();
  return {kInvalidFilename, what + ": " + words};
}

constexpr sf_count_t kReadBlockFrames = 4096;
// Converted samples beyond the slot's capacity tell that the file was cut; a few more frames
// than the capacity needs let the converter's filter see past the cut.
constexpr sf_count_t kExtraSourceFrames = 256;
constexpr float kFullScale = 32768.0f;

// Reads the file's frames, mixed to mono, up to `limit` frames; true when more were left.
bool ReadMono(SNDFILE* file, int32_t channels, sf_count_t limit, std::vector<float>& mono) {
  std::vector<float> block(static_cast<size_t>(kReadBlockFrames * channels));
  const float share = 1.0f / static_cast<float>(channels);
  while (static_cast<sf_count_t>(mono.size()) < limit) {
    const sf_count_t wanted =
        std::min<sf_count_t>(kReadBlockFrames, limit - static_cast<sf_count_t>(mono.size()));
    const sf_count_t got = sf_readf_float(file, block.data(), wanted);
    if (got <= 0) return false;
    for (sf_count_t frame = 0; frame < got; ++frame) {
      float sum = 0.0f;
      for (int32_t c = 0; c < channels; ++c)
        sum += block[static_cast<size_t>(frame * channels + c)];
      mono.push_back(sum * share);
    }
  }
  return sf_readf_float(file, block.data(), 1) > 0;
}

// Rounds to 16 bits; values past the range stop at its limits and are counted.
void ToSamples(const std::vector<float>& mono, DecodedAudio& audio) {
  const size_t count = std::min(mono.size(), static_cast<size_t>(kBufferCapacity));
  audio.Cut = audio.Cut || mono.size() > count;
  audio.Samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const float scaled = std::isfinite(mono[i]) ? mono[i] * kFullScale : 0.0f;
    const long rounded = std::lround(scaled);
    const long clipped = std::clamp<long>(rounded, std::numeric_limits<int16_t>::min(),
                                          std::numeric_limits<int16_t>::max());
    if (clipped != rounded) ++audio.ClippedSamples;
    audio.Samples[i] = static_cast<int16_t>(clipped);
  }
}

FileResult DecodeOpened(SNDFILE* file, const SF_INFO& info, DecodedAudio& audio) {
  audio = {};
  if (info.channels <= 0 || info.samplerate <= 0) return CodecError("No audio in the file", file);
  const double ratio = static_cast<double>(kSampleRate) / info.samplerate;
  if (ratio > kMaxRateRatio || ratio < 1.0 / kMaxRateRatio) {
    return FileError{kInvalidFilename,
                     "Sample rate " + std::to_string(info.samplerate) + " Hz is not supported"};
  }
  audio.SourceRate = info.samplerate;
  audio.SourceChannels = info.channels;
  // Whatever its sample format, a file reads as floats where 1.0 is full scale.
  const auto limit =
      static_cast<sf_count_t>(std::ceil(kBufferCapacity / ratio)) + kExtraSourceFrames;
  std::vector<float> mono;
  audio.Cut = ReadMono(file, info.channels, limit, mono);
  if (sf_error(file) != SF_ERR_NO_ERROR) return CodecError("The audio data is damaged", file);
  if (info.samplerate == kSampleRate) {
    ToSamples(mono, audio);
    return std::nullopt;
  }
  std::vector<float> converted;
  if (FileResult error = ConvertRate(mono, ratio, converted)) return error;
  ToSamples(converted, audio);
  return std::nullopt;
}

}  // namespace

FileResult DecodeAudioFile(const std::string& path, DecodedAudio& audio) {
  audio = {};
  // Refuses folders, devices and pipes the way every other file of the program is refused.
  FileDescriptor descriptor;
  if (FileResult error = OpenRegularFile(path, descriptor)) return error;
  SF_INFO info{};
  SndFile file(sf_open_fd(descriptor.Get(), SFM_READ, &info, SF_FALSE));
  if (file == nullptr) return CodecError("Not an audio file this program can read", nullptr);
  return DecodeOpened(file.get(), info, audio);
}

FileResult DecodeAudioBytes(const uint8_t* data, size_t size, DecodedAudio& audio) {
  audio = {};
  MemoryFile memory{data, nullptr, static_cast<sf_count_t>(size), 0};
  SF_VIRTUAL_IO io = MemoryIo();
  SF_INFO info{};
  SndFile file(sf_open_virtual(&io, SFM_READ, &info, &memory));
  if (file == nullptr) return CodecError("Not an audio file this program can read", nullptr);
  return DecodeOpened(file.get(), info, audio);
}

bool IsDecodableAudioFile(const std::string& path) {
  FileDescriptor descriptor;
  if (OpenRegularFile(path, descriptor)) return false;
  SF_INFO info{};
  SndFile file(sf_open_fd(descriptor.Get(), SFM_READ, &info, SF_FALSE));
  return file != nullptr;
}

bool IsCommonFormat(SaveFormat format) {
  switch (format) {
    case SaveFormat::Flac:
    case SaveFormat::Ogg:
    case SaveFormat::Aiff:
    case SaveFormat::WavLoop:
      return true;
    default:
      return false;
  }
}

namespace {

int LibraryFormat(SaveFormat format, SampleDepth depth) {
  const int encoding = depth == SampleDepth::k24       ? SF_FORMAT_PCM_24
                       : depth == SampleDepth::kFloat32 ? SF_FORMAT_FLOAT
                                                        : SF_FORMAT_PCM_16;
  switch (format) {
    case SaveFormat::Flac:
      return SF_FORMAT_FLAC | encoding;
    case SaveFormat::Ogg:
      return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case SaveFormat::Aiff:
      return SF_FORMAT_AIFF | encoding;
    default:
      return SF_FORMAT_WAV | encoding;
  }
}

constexpr char kSamplerChunkId[] = "smpl";
constexpr char kSoftwareTag[] = "Murmitron";
constexpr size_t kChunkHeaderSize = 8;
// In the sampler chunk's body: the unity note and its pitch fraction, the loop count, then each
// loop's id, type, start and end.
constexpr size_t kUnityNoteOffset = 12;
constexpr size_t kPitchFractionOffset = 16;
constexpr size_t kLoopCountOffset = 28;
constexpr size_t kFirstLoopEndOffset = 36 + 12;
constexpr int kBitsPerByte = 8;
constexpr double kCentsPerSemitone = 100.0;
constexpr double kWholeFraction = 4294967296.0;  // the pitch fraction's unit: one semitone

// What the sampler chunk says of the pitch.
struct SamplerPitch {
  uint32_t UnityNote;
  uint32_t Fraction;
};
SamplerPitch SamplerPitchOf(const RootNote& root) {
  double fraction = root.Cents / kCentsPerSemitone;
  int32_t key = root.Key;
  if (fraction < 0) {
    key = std::max(key - 1, 0);
    fraction = key == root.Key ? 0 : fraction + 1;
  }
  const double scaled = std::min(std::round(fraction * kWholeFraction), kWholeFraction - 1);
  return {static_cast<uint32_t>(key), static_cast<uint32_t>(scaled)};
}

void PutLittleEndian32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (kBitsPerByte * i));
}

uint32_t ReadLittleEndian32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// The library's versions differ on whether the loop end they are given is written as it is or
// as the sample before it, and the library writes no pitch fraction: the chunk says the last
// sample of the loop and the whole pitch, so they are set here.
bool SetSamplerChunk(std::vector<uint8_t>& content, const SamplerPitch& pitch,
                     uint32_t lastSample) {
  size_t at = 12;  // after "RIFF", the size and "WAVE"
  while (at + kChunkHeaderSize <= content.size()) {
    const uint32_t size = ReadLittleEndian32(content.data() + at + 4);
    const size_t body = at + kChunkHeaderSize;
    if (std::memcmp(content.data() + at, kSamplerChunkId, 4) == 0) {
      if (body + kFirstLoopEndOffset + 4 > content.size() || size < kFirstLoopEndOffset + 4 ||
          ReadLittleEndian32(content.data() + body + kLoopCountOffset) == 0) {
        return false;
      }
      PutLittleEndian32(content.data() + body + kUnityNoteOffset, pitch.UnityNote);
      PutLittleEndian32(content.data() + body + kPitchFractionOffset, pitch.Fraction);
      PutLittleEndian32(content.data() + body + kFirstLoopEndOffset, lastSample);
      return true;
    }
    at = body + size + (size & 1);
  }
  return false;
}

}  // namespace

namespace {

// What goes into a file besides its samples.
struct FileFacts {
  int32_t Rate = kSampleRate;
  SampleDepth Depth = SampleDepth::k16;
  std::optional<PlayLoop> Loop;  // for the looped WAV only
  RootNote Root;
  std::optional<std::string> Title;  // with the program's name; none: no tags at all
};

// Encodes through the library; `write` hands it the samples in the type it has them in.
template <typename WriteSamples>
FileResult Encode(SaveFormat format, const FileFacts& facts, std::vector<uint8_t>& content,
                  WriteSamples write) {
  content.clear();
  MemoryFile memory{nullptr, &content, 0, 0};
  SF_VIRTUAL_IO io = MemoryIo();
  SF_INFO info{};
  info.samplerate = facts.Rate;
  info.channels = 1;
  info.format = LibraryFormat(format, facts.Depth);
  SndFile file(sf_open_virtual(&io, SFM_WRITE, &info, &memory));
  if (file == nullptr) return CodecError("Cannot write this format", nullptr);
  if (format == SaveFormat::Ogg) {
    double quality = kOggQuality;
    sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
  }
  // Tags go in before the samples: the compressed formats write them in their first pages.
  if (facts.Title) {
    if (!facts.Title->empty()) sf_set_string(file.get(), SF_STR_TITLE, facts.Title->c_str());
    sf_set_string(file.get(), SF_STR_SOFTWARE, kSoftwareTag);
  }
  const std::optional<PlayLoop> loop = format == SaveFormat::WavLoop ? facts.Loop : std::nullopt;
  const SamplerPitch pitch = SamplerPitchOf(facts.Root);
  if (loop) {
    SF_INSTRUMENT instrument{};
    instrument.basenote = static_cast<char>(pitch.UnityNote);
    instrument.velocity_hi = 127;
    instrument.key_hi = 127;
    instrument.loop_count = 1;
    instrument.loops[0].mode = SF_LOOP_FORWARD;
    instrument.loops[0].start = static_cast<uint32_t>(loop->First);
    instrument.loops[0].end = static_cast<uint32_t>(loop->Last + 1);
    sf_command(file.get(), SFC_SET_INSTRUMENT, &instrument, sizeof(instrument));
  }
  if (!write(file.get())) return CodecError("Cannot encode the sound", file.get());
  file.reset();
  if (loop && !SetSamplerChunk(content, pitch, static_cast<uint32_t>(loop->Last))) {
    return FileError{kInvalidFilename, "Cannot write the loop"};
  }
  return std::nullopt;
}

}  // namespace

FileResult EncodeCommonFormat(SaveFormat format, const SampleBuffer& sound,
                              std::vector<uint8_t>& content, const RootNote& root) {
  const FileFacts facts{kSampleRate, SampleDepth::k16, PlayLoopOf(sound.Count), root, std::nullopt};
  return Encode(format, facts, content, [&sound](SNDFILE* file) {
    return sf_writef_short(file, sound.Samples, sound.Count) == sound.Count;
  });
}

FileResult EncodeFinishedSound(SaveFormat format, const FinishedSound& sound, SampleDepth depth,
                               const RootNote& root, const std::string& title,
                               std::vector<uint8_t>& content) {
  const FileFacts facts{sound.Rate, depth, sound.Loop, root, title};
  const auto count = static_cast<sf_count_t>(sound.Samples.size());
  // Vorbis codes the floats themselves: no depth, no dither.
  if (format == SaveFormat::Ogg || depth == SampleDepth::kFloat32) {
    return Encode(format, facts, content, [&](SNDFILE* file) {
      return sf_writef_float(file, sound.Samples.data(), count) == count;
    });
  }
  if (depth == SampleDepth::k24) {
    const std::vector<int32_t> words = ToTwentyFourBits(sound.Samples);
    return Encode(format, facts, content, [&](SNDFILE* file) {
      return sf_writef_int(file, words.data(), count) == count;
    });
  }
  const std::vector<int16_t> words = ToSixteenBits(sound.Samples);
  return Encode(format, facts, content, [&](SNDFILE* file) {
    return sf_writef_short(file, words.data(), count) == count;
  });
}

}  // namespace murmitron
