#include "files/sound_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/audio_codec.h"

namespace murmitron {
namespace {

constexpr char kSoundNamePrefix[] = "Snd";
constexpr int kBitsPerByte = 8;
constexpr uint32_t kByteMask = 0xFF;
constexpr int32_t kLengthFieldSize = 4;

// A number of `size` bytes, low byte first, at `offset`.
struct NumberField {
  int32_t Offset;
  int32_t Size;
  uint32_t Value;
};

// Text without a terminator at `offset`.
struct TextField {
  int32_t Offset;
  const char* Text;
};

void PutLittleEndian(std::vector<uint8_t>& out, int32_t offset, int32_t size, uint32_t value) {
  for (int32_t i = 0; i < size; ++i) {
    out[offset + i] = static_cast<uint8_t>((value >> (kBitsPerByte * i)) & kByteMask);
  }
}

template <size_t kTexts, size_t kNumbers>
void PutFields(std::vector<uint8_t>& out, const TextField (&texts)[kTexts],
               const NumberField (&numbers)[kNumbers]) {
  for (const TextField& field : texts) {
    std::memcpy(out.data() + field.Offset, field.Text, std::strlen(field.Text));
  }
  for (const NumberField& field : numbers) {
    PutLittleEndian(out, field.Offset, field.Size, field.Value);
  }
}

// RIFF WAVE: one format chunk for mono 16-bit PCM, then the data chunk.
constexpr int32_t kRiffPreamble = 8;  // "RIFF" and the size, which the size does not count
constexpr int32_t kWavRiffSizeOffset = 4;
constexpr int32_t kWavDataSizeOffset = 40;
constexpr uint32_t kWavFormatChunkSize = 16;
constexpr uint32_t kWavPcmFormat = 1;
constexpr uint32_t kWavChannels = 1;
constexpr uint32_t kWavBitsPerSample = 16;
// Every saved sound claims the nominal rate, whatever rate it is played at.
constexpr uint32_t kWavBytesPerSecond = kSampleRate * kBytesPerSample;

constexpr TextField kWavTexts[] = {{0, "RIFF"}, {8, "WAVE"}, {12, "fmt "}, {36, "data"}};
constexpr NumberField kWavNumbers[] = {
    {16, 4, kWavFormatChunkSize}, {20, 2, kWavPcmFormat},      {22, 2, kWavChannels},
    {24, 4, kSampleRate},         {28, 4, kWavBytesPerSecond}, {32, 2, kBytesPerSample},
    {34, 2, kWavBitsPerSample},
};

// Extended instrument: an instrument part, one header per sample, then the samples' data one
// after the other. Both envelopes are off. The saved sound is one sample that every note plays,
// raised by 5 - 28/128 semitones: the tracker's C-6 then plays it at the speed it was rendered
// at.
constexpr char kXiInstrumentName[] = "Murmitron instrument  ";
static_assert(sizeof(kXiInstrumentName) - 1 == 22, "the instrument name fills its 22 bytes");
constexpr char kXiSampleName[] = "GeneratedByMurmi!";
constexpr int32_t kXiInstrumentPartSize = 298;
constexpr int32_t kXiSampleHeaderSize = kXiHeaderSize - kXiInstrumentPartSize;
constexpr int32_t kXiNoteMapOffset = 66;
constexpr int32_t kXiSampleCountOffset = 296;
constexpr int32_t kXiVolumeEnvelopeOffset = 162;
constexpr int32_t kXiPanningEnvelopeOffset = 210;
constexpr int32_t kXiEnvelopePointsFilled = 11;  // the twelfth point stays zero
constexpr uint32_t kXiEnvelopeStep = 16;
constexpr uint32_t kXiVolumeLevel = 64;
constexpr uint32_t kXiPanningLevel = 32;
constexpr int32_t kXiEnvelopePointSize = 4;  // x and y, two bytes each
constexpr int32_t kXiWordSize = 2;
constexpr int32_t kXiSavedRelativeNote = 5;
constexpr int8_t kXiFinetune = -28;
// The key whose tracker note (C-6) plays the saved sound's tuning at rendered speed, and the key
// of the note map's first note (C-0), with C-4 at key 60.
constexpr int32_t kXiRenderedSpeedKey = 84;
constexpr int32_t kXiFirstMapKey = 12;

constexpr TextField kXiTexts[] = {
    {0, "Extended Instrument: "},
    {21, kXiInstrumentName},
    {44, "FastTracker v2.00   "},
};
constexpr NumberField kXiNumbers[] = {
    {43, 1, 0x1A},    // end of the title line
    {64, 2, 0x0102},  // version
    {258, 1, 2},      // volume envelope points
    {259, 1, 2},      // panning envelope points
    {270, 1, 0x80},   // vibrato depth
};

// The fields of a sample header, from the header's start.
constexpr int32_t kXiSampleLengthField = 0;
constexpr int32_t kXiRelativeNoteField = 16;
constexpr NumberField kXiSampleNumbers[] = {
    {12, 1, 0x40},                               // volume
    {13, 1, static_cast<uint8_t>(kXiFinetune)},  // finetune
    {14, 1, 0x10},                               // 16-bit data, no loop
    {15, 1, 0x80},                               // panning
    {17, 1, sizeof(kXiSampleName) - 1},          // sample name length
};
constexpr int32_t kXiSampleNameField = 18;

void PutXiEnvelope(std::vector<uint8_t>& out, int32_t offset, uint32_t level) {
  for (int32_t point = 0; point < kXiEnvelopePointsFilled; ++point) {
    const int32_t at = offset + point * kXiEnvelopePointSize;
    PutLittleEndian(out, at, kXiWordSize, kXiEnvelopeStep * static_cast<uint32_t>(point));
    PutLittleEndian(out, at + kXiWordSize, kXiWordSize, level);
  }
}

void PutSamples(std::vector<uint8_t>& out, int32_t at, const SampleBuffer& sound, bool big_endian) {
  for (int32_t i = 0; i < sound.Count; ++i) {
    const auto word = static_cast<uint16_t>(sound.Samples[i]);
    const int32_t byte = at + i * kBytesPerSample;
    out[byte + (big_endian ? 1 : 0)] = static_cast<uint8_t>(word & kByteMask);
    out[byte + (big_endian ? 0 : 1)] = static_cast<uint8_t>(word >> kBitsPerByte);
  }
}

// One sample of an extended instrument and its tuning.
struct XiSample {
  SampleBuffer Sound;
  int32_t RelativeNote;
};

// The instrument with its samples, each delta-coded, and the sample every note plays.
std::vector<uint8_t> EncodeXi(const std::vector<XiSample>& samples,
                              const std::array<uint8_t, kXiNoteCount>& noteMap) {
  const auto count = static_cast<int32_t>(samples.size());
  size_t size = kXiInstrumentPartSize + static_cast<size_t>(count) * kXiSampleHeaderSize;
  for (const XiSample& sample : samples) size += sample.Sound.Count * kBytesPerSample;
  std::vector<uint8_t> out(size, 0);
  PutFields(out, kXiTexts, kXiNumbers);
  PutXiEnvelope(out, kXiVolumeEnvelopeOffset, kXiVolumeLevel);
  PutXiEnvelope(out, kXiPanningEnvelopeOffset, kXiPanningLevel);
  std::copy(noteMap.begin(), noteMap.end(), out.begin() + kXiNoteMapOffset);
  PutLittleEndian(out, kXiSampleCountOffset, kXiWordSize, static_cast<uint32_t>(count));
  size_t data = kXiInstrumentPartSize + static_cast<size_t>(count) * kXiSampleHeaderSize;
  std::vector<int16_t> deltas;
  for (int32_t s = 0; s < count; ++s) {
    const XiSample& sample = samples[s];
    const int32_t header = kXiInstrumentPartSize + s * kXiSampleHeaderSize;
    for (NumberField field : kXiSampleNumbers) {
      PutLittleEndian(out, header + field.Offset, field.Size, field.Value);
    }
    const uint32_t bytes = static_cast<uint32_t>(sample.Sound.Count) * kBytesPerSample;
    PutLittleEndian(out, header + kXiSampleLengthField, kLengthFieldSize, bytes);
    out[header + kXiRelativeNoteField] = static_cast<uint8_t>(sample.RelativeNote);
    std::memcpy(out.data() + header + kXiSampleNameField, kXiSampleName, sizeof(kXiSampleName) - 1);
    // The delta coding runs on a copy: the sound in memory stays as it was rendered.
    deltas.assign(sample.Sound.Samples, sample.Sound.Samples + sample.Sound.Count);
    SampleBuffer copy{sample.Sound.Count, deltas.data()};
    Differentiate(copy);
    PutSamples(out, static_cast<int32_t>(data), copy, false);
    data += bytes;
  }
  return out;
}

}  // namespace

const SaveFormatInfo& Info(SaveFormat format) {
  return *std::ranges::find(kSaveFormats, format, &SaveFormatInfo::Format);
}

std::string SoundFileName(int32_t n, SaveFormat format) {
  return kSoundNamePrefix + std::to_string(n) + SoundExtension(format);
}

std::vector<uint8_t> EncodeSound(SaveFormat format, const SampleBuffer& sound) {
  if (format == SaveFormat::Xi) return EncodeXi({{sound, kXiSavedRelativeNote}}, {});
  const int32_t header = format == SaveFormat::Wav ? kWavHeaderSize : 0;
  const uint32_t data_size = static_cast<uint32_t>(sound.Count) * kBytesPerSample;
  std::vector<uint8_t> out(header + data_size, 0);
  if (format == SaveFormat::Wav) {
    PutFields(out, kWavTexts, kWavNumbers);
    PutLittleEndian(out, kWavRiffSizeOffset, kLengthFieldSize,
                    data_size + kWavHeaderSize - kRiffPreamble);
    PutLittleEndian(out, kWavDataSizeOffset, kLengthFieldSize, data_size);
  }
  PutSamples(out, header, sound, format == SaveFormat::MotorolaPcm);
  return out;
}

int32_t NearestKey(std::span<const int32_t> keys, int32_t key) {
  int32_t nearest = 0;
  for (int32_t i = 1; i < static_cast<int32_t>(keys.size()); ++i) {
    const int32_t distance = std::abs(keys[i] - key);
    const int32_t best = std::abs(keys[nearest] - key);
    if (distance < best || (distance == best && keys[i] < keys[nearest])) nearest = i;
  }
  return nearest;
}

std::vector<uint8_t> EncodeKeyedInstrument(std::span<const KeyedSound> sounds) {
  std::vector<XiSample> samples;
  std::vector<int32_t> keys;
  for (const KeyedSound& sound : sounds) {
    samples.push_back({sound.Sound, kXiSavedRelativeNote + kXiRenderedSpeedKey - sound.Key});
    keys.push_back(sound.Key);
  }
  std::array<uint8_t, kXiNoteCount> noteMap{};
  for (int32_t note = 0; note < kXiNoteCount; ++note) {
    noteMap[note] = static_cast<uint8_t>(NearestKey(keys, kXiFirstMapKey + note));
  }
  return EncodeXi(samples, noteMap);
}

FileResult EncodeSoundFile(SaveFormat format, const SampleBuffer& sound,
                           std::vector<uint8_t>& content, const RootNote& root) {
  if (IsCommonFormat(format)) return EncodeCommonFormat(format, sound, content, root);
  content = EncodeSound(format, sound);
  return std::nullopt;
}

SoundExport ExportSound(const std::string& directory, SaveFormat format,
                        const SampleBuffer& sound) {
  std::vector<uint8_t> content;
  if (FileResult error = EncodeSoundFile(format, sound, content)) return {"", error};
  return ExportFile(directory, SoundExtension(format), content);
}

SoundExport ExportFile(const std::string& directory, const std::string& extension,
                       const std::vector<uint8_t>& content) {
  SoundExport result;
  result.Error = WriteFirstFreeFile(
      directory,
      [&extension](int32_t n) { return kSoundNamePrefix + std::to_string(n) + extension; }, content,
      result.Name);
  return result;
}

FileResult WriteSoundFile(const std::string& path, SaveFormat format, const SampleBuffer& sound,
                          bool replace, bool& taken, const RootNote& root) {
  taken = false;
  std::vector<uint8_t> content;
  if (FileResult error = EncodeSoundFile(format, sound, content, root)) return error;
  return WriteFileAt(path, content, replace, taken);
}

FileResult WriteFileAt(const std::string& path, const std::vector<uint8_t>& content, bool replace,
                       bool& taken) {
  taken = false;
  if (replace) return ReplaceFile(path, content);
  return WriteNewFile(path, content, taken);
}

}  // namespace murmitron
