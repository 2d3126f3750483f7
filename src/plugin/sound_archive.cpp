/*
 * Turns a SoundArchive into a flat little-endian byte stream and back. The encoder writes, in
 * order, the magic, the record, and each slot's name and 16-bit samples. It then writes the
 * control changes, each length or count as a 32-bit word, and closes with a hash of every byte
 * before it. The decoder checks the magic and the hash first, then reads the same fields in the
 * same order through Reader. Reader refuses any read longer than what remains, so each bound is
 * checked before bytes are taken.
 */
#include "plugin/sound_archive.h"

#include <cstring>

#include "files/sample_import.h"
#include "params/preset_record.h"

namespace murmitron::plugin {
namespace {

constexpr char kMagic[] = "MURMSND1";
// Without the terminating null, so the magic takes 8 bytes.
constexpr size_t kMagicSize = sizeof(kMagic) - 1;
constexpr uint32_t kLongestName = 4096;
// Far more than a slot holds; a count above it can only be damage.
constexpr uint32_t kMostSamples = 1u << 24;
// One change per control at most.
constexpr uint32_t kMostChanges = 4096;
// 32-bit FNV-1a parameters; Checksum xors each byte in before multiplying by the prime.
constexpr uint32_t kFnvOffset = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

uint32_t Checksum(const uint8_t* bytes, size_t count) {
  uint32_t hash = kFnvOffset;
  for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
  return hash;
}

void PutWord(std::vector<uint8_t>& out, uint32_t value) {
  // Least significant byte first: 0x01020304 goes out as 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

class Reader {
 public:
  Reader(const uint8_t* bytes, size_t count) : at_(bytes), left_(count) {}
  bool Word(uint32_t& value) {
    if (left_ < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(at_[i]) << (8 * i);
    Skip(4);
    return true;
  }
  bool Bytes(size_t count, const uint8_t*& start) {
    if (left_ < count) return false;
    start = at_;
    Skip(count);
    return true;
  }
  size_t Left() const { return left_; }

 private:
  void Skip(size_t count) {
    at_ += count;
    left_ -= count;
  }
  const uint8_t* at_;
  size_t left_;
};

}  // namespace

std::vector<uint8_t> EncodeSoundArchive(const SoundArchive& archive) {
  std::vector<uint8_t> out(kMagic, kMagic + kMagicSize);
  PutWord(out, static_cast<uint32_t>(archive.Record.size()));
  out.insert(out.end(), archive.Record.begin(), archive.Record.end());
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    const std::string& name = archive.SampleNames[slot];
    PutWord(out, static_cast<uint32_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    const std::vector<int16_t>& samples = archive.Samples[slot];
    PutWord(out, static_cast<uint32_t>(samples.size()));
    const std::vector<uint8_t> bytes = RawSampleBytes(samples);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  PutWord(out, static_cast<uint32_t>(archive.Changes.size()));
  for (const ControlChange& change : archive.Changes) {
    PutWord(out, static_cast<uint32_t>(change.Name.size()));
    out.insert(out.end(), change.Name.begin(), change.Name.end());
    // A negative value goes out as its two's-complement word and comes back through the int32_t
    // cast in decoding.
    PutWord(out, static_cast<uint32_t>(change.Value));
  }
  PutWord(out, Checksum(out.data(), out.size()));
  return out;
}

DecodedArchive DecodeSoundArchive(const std::vector<uint8_t>& bytes) {
  const auto refuse = [](std::string problem) { return DecodedArchive{std::nullopt, problem}; };
  if (bytes.size() < kMagicSize + 4 || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) {
    return refuse("not a Murmitron sound");
  }
  // The last four bytes hold the checksum, computed over everything before them, magic included.
  const size_t body = bytes.size() - 4;
  Reader tail(bytes.data() + body, 4);
  uint32_t stored = 0;
  tail.Word(stored);
  if (stored != Checksum(bytes.data(), body)) return refuse("the sound is damaged");

  Reader in(bytes.data() + kMagicSize, body - kMagicSize);
  SoundArchive archive;
  uint32_t size = 0;
  const uint8_t* start = nullptr;
  // The record must be exactly kPresetRecordSize bytes; any other length is refused rather than
  // padded or cut.
  if (!in.Word(size) || size != static_cast<uint32_t>(kPresetRecordSize) ||
      !in.Bytes(size, start)) {
    return refuse("the sound's record is incomplete");
  }
  archive.Record.assign(start, start + size);
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    uint32_t length = 0;
    if (!in.Word(length) || length > kLongestName || !in.Bytes(length, start)) {
      return refuse("a sample's name is damaged");
    }
    archive.SampleNames[slot].assign(reinterpret_cast<const char*>(start), length);
    uint32_t count = 0;
    // count is widened before doubling so the byte length cannot wrap; at most 2^24 samples, 32
    // MiB, per slot.
    if (!in.Word(count) || count > kMostSamples || !in.Bytes(size_t{count} * 2, start)) {
      return refuse("a sample's data is damaged");
    }
    std::vector<int16_t>& samples = archive.Samples[slot];
    samples.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      // Two bytes, low first, are joined as unsigned and then cast to signed: bytes 0xFF 0xFF give
      // -1.
      samples[i] =
          static_cast<int16_t>(static_cast<uint16_t>(start[2 * i] | start[2 * i + 1] << 8));
    }
  }
  uint32_t changes = 0;
  if (!in.Word(changes) || changes > kMostChanges) return refuse("the changes are damaged");
  for (uint32_t i = 0; i < changes; ++i) {
    uint32_t length = 0;
    uint32_t value = 0;
    if (!in.Word(length) || length > kLongestName || !in.Bytes(length, start) || !in.Word(value)) {
      return refuse("a change is damaged");
    }
    archive.Changes.push_back(
        {std::string(reinterpret_cast<const char*>(start), length), static_cast<int32_t>(value)});
  }
  // Every byte between the magic and the checksum must be consumed; anything left over means
  // another layout.
  if (in.Left() != 0) return refuse("the sound has bytes past its end");
  return {std::move(archive), ""};
}

}  // namespace murmitron::plugin
