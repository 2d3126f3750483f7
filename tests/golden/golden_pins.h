// The pins of the golden sounds: one line per preset in tests/data/golden/pins.txt,
//   name length sound-hash saved-hash
// the hashes 64-bit FNV-1a in hex, of the samples as little-endian bytes and of the file the
// Save button wrote; and each pinned sound itself, as raw little-endian samples in <name>.pcm.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace murmitron::test {

struct Pin {
  std::string Name;
  int64_t Length = 0;
  uint64_t SoundHash = 0;
  uint64_t SavedHash = 0;

  bool operator==(const Pin&) const = default;
};

uint64_t Fnv1a(const std::vector<uint8_t>& bytes);
// 16 hexadecimal digits.
std::string HexHash(uint64_t hash);
std::vector<uint8_t> LittleEndianBytes(const std::vector<int16_t>& samples);
std::vector<int16_t> SamplesOfLittleEndian(const std::vector<uint8_t>& bytes);

// A pin of these samples and saved file bytes.
Pin PinOf(const std::string& name, const std::vector<int16_t>& sound,
          const std::vector<uint8_t>& saved);
std::string PinLine(const Pin& pin);

// The pins in the file's order; lines starting with '#' are comments. A line that does not
// parse is returned as a pin without a length.
std::vector<Pin> ReadPins(const std::string& path);
std::optional<Pin> FindPin(const std::vector<Pin>& pins, const std::string& name);
// Writes the comment header and then the pins.
void WritePins(const std::string& path, const std::vector<Pin>& pins);

// Where two sounds first differ, and how: empty when they are equal.
std::string FirstDifference(const std::vector<int16_t>& expected,
                            const std::vector<int16_t>& actual);

}  // namespace murmitron::test
