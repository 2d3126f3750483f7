/*
 * Pins a rendered sound by its sample count and two 64-bit FNV-1a hashes: one of its samples as
 * little-endian bytes, one of the saved file's bytes. PinOf builds a pin through LittleEndianBytes
 * and Fnv1a, and PinLine formats it with HexHash. WritePins writes the header and one such line
 * per pin, and ReadPins parses those lines back in file order. SamplesOfLittleEndian undoes
 * LittleEndianBytes, so a stored sound can be compared sample by sample with FirstDifference.
 */
#include "golden_pins.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace murmitron::test {
namespace {

// The standard 64-bit FNV offset basis and prime.
constexpr uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr uint64_t kFnvPrime = 0x100000001b3ULL;
constexpr int kBitsPerByte = 8;
constexpr uint32_t kByteMask = 0xFF;

constexpr char kHeader[] =
    "# The golden sounds: name, length in samples, FNV-1a 64 of the samples as little-endian\n"
    "# bytes, FNV-1a 64 of the file the Save button writes (XI). Rewritten by\n"
    "#   murmitron_golden_tests --update-golden\n";

}  // namespace

std::string HexHash(uint64_t hash) {
  // 16 hex digits plus the terminating null; %016 zero-pads, so 0xff prints as 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof(text), "%016" PRIx64, hash);
  return text;
}

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t hash = kFnvOffsetBasis;
  // XOR before multiply is the FNV-1a order; an empty vector hashes to the offset basis.
  for (const uint8_t byte : bytes) hash = (hash ^ byte) * kFnvPrime;
  return hash;
}

std::vector<uint8_t> LittleEndianBytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes;
  bytes.reserve(2 * samples.size());
  for (const int16_t sample : samples) {
    // Going through uint16_t keeps the shift from sign-extending: -2 becomes 0xFFFE, pushed as FE
    // then FF.
    const auto u = static_cast<uint16_t>(sample);
    bytes.push_back(static_cast<uint8_t>(u & kByteMask));
    bytes.push_back(static_cast<uint8_t>(u >> kBitsPerByte));
  }
  return bytes;
}

std::vector<int16_t> SamplesOfLittleEndian(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> samples;
  // An odd trailing byte is dropped rather than read past the end.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // The bytes promote to int and combine to 0xFFFE; the cast back to int16_t restores -2.
    samples.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << kBitsPerByte));
  }
  return samples;
}

Pin PinOf(const std::string& name, const std::vector<int16_t>& sound,
          const std::vector<uint8_t>& saved) {
  return {name, static_cast<int64_t>(sound.size()), Fnv1a(LittleEndianBytes(sound)), Fnv1a(saved)};
}

std::string PinLine(const Pin& pin) {
  return pin.Name + " " + std::to_string(pin.Length) + " " + HexHash(pin.SoundHash) + " " +
         HexHash(pin.SavedHash);
}

std::vector<Pin> ReadPins(const std::string& path) {
  std::ifstream in(path);
  std::vector<Pin> pins;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Pin pin;
    // std::hex stays set on the stream, so both hashes read as hex while the length before them
    // reads as decimal.
    fields >> pin.Name >> pin.Length >> std::hex >> pin.SoundHash >> pin.SavedHash;
    // A bad line is kept with Length -1, not skipped, so a caller comparing pins against presets
    // still sees it.
    if (!fields) pin.Length = -1;
    pins.push_back(pin);
  }
  return pins;
}

std::optional<Pin> FindPin(const std::vector<Pin>& pins, const std::string& name) {
  const auto found =
      std::find_if(pins.begin(), pins.end(), [&](const Pin& pin) { return pin.Name == name; });
  return found == pins.end() ? std::nullopt : std::optional<Pin>(*found);
}

void WritePins(const std::string& path, const std::vector<Pin>& pins) {
  // trunc discards the old pins completely.
  std::ofstream out(path, std::ios::trunc);
  out << kHeader;
  for (const Pin& pin : pins) out << PinLine(pin) << "\n";
}

std::string FirstDifference(const std::vector<int16_t>& expected,
                            const std::vector<int16_t>& actual) {
  // The four-iterator mismatch stops at the shorter vector's end, so unequal lengths are never
  // read past.
  const auto [e, a] = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  std::ostringstream text;
  if (e != expected.end() && a != actual.end()) {
    text << "first differing sample " << (e - expected.begin()) << ": expected " << *e
         << ", actual " << *a;
  } else if (e != expected.end() || a != actual.end()) {
    text << "the sounds agree up to the shorter one's end, sample "
         << std::min(expected.size(), actual.size());
  }
  return text.str();
}

}  // namespace murmitron::test
