#include "files/sound_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/audio_codec.h"

namespace murmitron {
namespace {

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

// Extended instrument: every note plays the one sample, both envelopes are off, and the sample
// is raised by 5 - 28/128 semitones so that it sounds at the pitch it was rendered at.
constexpr char kXiInstrumentName[] = "Murmitron instrument  ";
static_assert(sizeof(kXiInstrumentName) - 1 == 22, "the instrument name fills its 22 bytes");
constexpr char kXiSampleName[] = "GeneratedByMurmi!";
constexpr int32_t kXiSampleLengthOffset = 298;
constexpr int32_t kXiVolumeEnvelopeOffset = 162;
constexpr int32_t kXiPanningEnvelopeOffset = 210;
constexpr int32_t kXiEnvelopePointsFilled = 11;  // the twelfth point stays zero
constexpr uint32_t kXiEnvelopeStep = 16;
constexpr uint32_t kXiVolumeLevel = 64;
constexpr uint32_t kXiPanningLevel = 32;
constexpr int32_t kXiEnvelopePointSize = 4;  // x and y, two bytes each
constexpr int32_t kXiWordSize = 2;

constexpr TextField kXiTexts[] = {
    {0, "Extended Instrument: "},
    {21, kXiInstrumentName},
    {44, "FastTracker v2.00   "},
    {316, kXiSampleName},
};
constexpr NumberField kXiNumbers[] = {
    {43, 1, 0x1A},                        // end of the title line
    {64, 2, 0x0102},                      // version
    {258, 1, 2},                          // volume envelope points
    {259, 1, 2},                          // panning envelope points
    {270, 1, 0x80},                       // vibrato depth
    {296, 2, 1},                          // number of samples
    {310, 1, 0x40},                       // sample volume
    {311, 1, 0xE4},                       // finetune -28
    {312, 1, 0x10},                       // 16-bit data, no loop
    {313, 1, 0x80},                       // panning
    {314, 1, 5},                          // relative note
    {315, 1, sizeof(kXiSampleName) - 1},  // sample name length
};

void PutXiEnvelope(std::vector<uint8_t>& out, int32_t offset, uint32_t level) {
  for (int32_t point = 0; point < kXiEnvelopePointsFilled; ++point) {
    const int32_t at = offset + point * kXiEnvelopePointSize;
    PutLittleEndian(out, at, kXiWordSize, kXiEnvelopeStep * static_cast<uint32_t>(point));
    PutLittleEndian(out, at + kXiWordSize, kXiWordSize, level);
  }
}

int32_t HeaderSize(SaveFormat format) {
  switch (format) {
    case SaveFormat::Wav:
      return kWavHeaderSize;
    case SaveFormat::Xi:
      return kXiHeaderSize;
    default:
      return 0;
  }
}

}  // namespace

const char* SoundExtension(SaveFormat format) {
  switch (format) {
    case SaveFormat::Wav:
    case SaveFormat::WavLoop:
      return ".wav";
    case SaveFormat::Flac:
      return ".flac";
    case SaveFormat::Ogg:
      return ".ogg";
    case SaveFormat::Aiff:
      return ".aiff";
    case SaveFormat::Xi:
      return ".xi";
    default:
      return ".smp";
  }
}

std::string SoundFileName(int32_t n, SaveFormat format) {
  return "Snd" + std::to_string(n) + SoundExtension(format);
}

std::vector<uint8_t> EncodeSound(SaveFormat format, const SampleBuffer& sound) {
  const int32_t header = HeaderSize(format);
  const uint32_t data_size = static_cast<uint32_t>(sound.Count) * kBytesPerSample;
  std::vector<uint8_t> out(header + data_size, 0);
  if (format == SaveFormat::Wav) {
    PutFields(out, kWavTexts, kWavNumbers);
    PutLittleEndian(out, kWavRiffSizeOffset, kLengthFieldSize,
                    data_size + kWavHeaderSize - kRiffPreamble);
    PutLittleEndian(out, kWavDataSizeOffset, kLengthFieldSize, data_size);
  }
  std::vector<int16_t> deltas;
  const int16_t* samples = sound.Samples;
  if (format == SaveFormat::Xi) {
    PutFields(out, kXiTexts, kXiNumbers);
    PutXiEnvelope(out, kXiVolumeEnvelopeOffset, kXiVolumeLevel);
    PutXiEnvelope(out, kXiPanningEnvelopeOffset, kXiPanningLevel);
    PutLittleEndian(out, kXiSampleLengthOffset, kLengthFieldSize, data_size);
    // The delta coding runs on a copy: the sound in memory stays as it was rendered.
    deltas.assign(sound.Samples, sound.Samples + sound.Count);
    SampleBuffer copy{sound.Count, deltas.data()};
    Differentiate(copy);
    samples = deltas.data();
  }
  const bool big_endian = format == SaveFormat::MotorolaPcm;
  for (int32_t i = 0; i < sound.Count; ++i) {
    const auto word = static_cast<uint16_t>(samples[i]);
    const int32_t at = header + i * kBytesPerSample;
    out[at + (big_endian ? 1 : 0)] = static_cast<uint8_t>(word & kByteMask);
    out[at + (big_endian ? 0 : 1)] = static_cast<uint8_t>(word >> kBitsPerByte);
  }
  return out;
}

FileResult EncodeSoundFile(SaveFormat format, const SampleBuffer& sound,
                           std::vector<uint8_t>& content) {
  if (IsCommonFormat(format)) return EncodeCommonFormat(format, sound, content);
  content = EncodeSound(format, sound);
  return std::nullopt;
}

SoundExport ExportSound(const std::string& directory, SaveFormat format,
                        const SampleBuffer& sound) {
  std::vector<uint8_t> content;
  if (FileResult error = EncodeSoundFile(format, sound, content)) return {"", error};
  SoundExport result;
  result.Error = WriteFirstFreeFile(
      directory, [format](int32_t n) { return SoundFileName(n, format); }, content, result.Name);
  return result;
}

FileResult WriteSoundFile(const std::string& path, SaveFormat format, const SampleBuffer& sound,
                          bool replace, bool& taken) {
  taken = false;
  std::vector<uint8_t> content;
  if (FileResult error = EncodeSoundFile(format, sound, content)) return error;
  if (replace) return ReplaceFile(path, content);
  FileDescriptor file;
  if (FileResult error = CreateNewFile(path, file, taken)) return error;
  return FillNewFile(path, file, content);
}

}  // namespace murmitron
