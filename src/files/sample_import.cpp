/*
 * LoadSampleFile reads raw bytes straight into a slot's storage and decodes them there.
 * RawSampleBytes writes samples back in either byte order. The name helpers shorten, strip or
 * relocate file names.
 */
#include "files/sample_import.h"

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "params/preset_record.h"

namespace murmitron {
namespace {

constexpr int kBitsPerByte = 8;

}  // namespace

FileResult LoadSampleFile(const std::string& name, SampleBuffer& slot) {
  // Count is cleared first, so every early return leaves the slot empty.
  slot.Count = 0;
  FileDescriptor file;
  if (FileResult error = OpenRegularFile(name, file)) return error;
  // The bytes land in the slot's own storage and are decoded in place, sample by sample, so
  // loading needs no second buffer and does not depend on the machine's byte order.
  auto* bytes = reinterpret_cast<unsigned char*>(slot.Samples);
  size_t got = 0;
  if (FileResult error = ReadUpTo(file.Get(), bytes, kBufferCapacity * kBytesPerSample, got)) {
    return error;
  }
  // Integer division drops an odd last byte, e.g. 7 bytes give 3 samples.
  const auto count = static_cast<int32_t>(got / kBytesPerSample);
  for (int32_t i = 0; i < count; ++i) {
    unsigned char pair[kBytesPerSample];
    // Sample i occupies exactly the two bytes it is decoded from, so writing it never disturbs
    // bytes not yet decoded.
    std::memcpy(pair, bytes + i * kBytesPerSample, kBytesPerSample);
    // The low byte comes first; going through uint16_t makes 0xFF 0xFF read as -1.
    slot.Samples[i] =
        static_cast<int16_t>(static_cast<uint16_t>(pair[0] | pair[1] << kBitsPerByte));
  }
  slot.Count = count;
  return std::nullopt;
}

std::string StoredSampleName(const std::string& name) { return name.substr(0, kStoredNameLength); }

std::string BareFileName(const std::string& name) {
  const size_t last = name.find_last_of("\\/");
  return last == std::string::npos ? name : name.substr(last + 1);
}

std::string SampleBesidePreset(const std::string& preset, const std::string& stored) {
  // For a preset given without a folder, parent_path is empty and the bare name stays relative to
  // the working folder.
  return (std::filesystem::path(preset).parent_path() / BareFileName(stored)).string();
}

std::vector<uint8_t> RawSampleBytes(std::span<const int16_t> samples, bool swapped) {
  std::vector<uint8_t> bytes(samples.size() * 2);
  // `low` picks which byte of each pair takes the low half: 0x1234 becomes 34 12, or 12 34 when
  // swapped.
  const size_t low = swapped ? 1 : 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const auto value = static_cast<uint16_t>(samples[i]);
    bytes[2 * i + low] = static_cast<uint8_t>(value & 0xFF);
    bytes[2 * i + 1 - low] = static_cast<uint8_t>(value >> 8);
  }
  return bytes;
}

}  // namespace murmitron
