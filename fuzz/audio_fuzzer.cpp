// Audio file bytes from anywhere, imported into a sample slot: decoded by the audio library from
// a file and from memory (the two must agree), mixed down, converted to the nominal rate and 16
// bits, written as a raw file and loaded into the slot. An input the library refuses must leave
// the slot and the folder as they were.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "files/audio_codec.h"
#include "fuzz_support.h"

namespace {

constexpr char kAudioName[] = "input.audio";

size_t FilesHere() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  murmitron::fuzz::EnterScratchFolder();
  murmitron::fuzz::WriteFile(kAudioName, data, size);
  murmitron::MurmitronCore& core = murmitron::fuzz::RestartedCore();
  const size_t filesBefore = FilesHere();
  const int32_t countBefore = core.Slots().Samples(murmitron::kSlot1).Count;

  murmitron::DecodedAudio fromMemory;
  const bool memoryDecoded = !murmitron::DecodeAudioBytes(data, size, fromMemory);
  const murmitron::AudioImport result = core.ImportAudio(murmitron::kSlot1, kAudioName);
  if (result.Error) {
    MURMITRON_FUZZ_CHECK(FilesHere() == filesBefore);
    MURMITRON_FUZZ_CHECK(core.Slots().Samples(murmitron::kSlot1).Count == countBefore);
    return 0;
  }
  const murmitron::SampleBuffer& slot = core.Slots().Samples(murmitron::kSlot1);
  MURMITRON_FUZZ_CHECK(slot.Count == result.Count);
  MURMITRON_FUZZ_CHECK(slot.Count <= murmitron::kBufferCapacity);
  MURMITRON_FUZZ_CHECK(std::filesystem::file_size(result.Name) ==
                       static_cast<uintmax_t>(slot.Count) * murmitron::kBytesPerSample);
  if (memoryDecoded) {
    MURMITRON_FUZZ_CHECK(fromMemory.Samples.size() == static_cast<size_t>(slot.Count));
    MURMITRON_FUZZ_CHECK(
        std::equal(fromMemory.Samples.begin(), fromMemory.Samples.end(), slot.Samples));
  }
  murmitron::fuzz::RenderNow(core);
  murmitron::fuzz::CheckRendered(core);
  // Every input writes a new raw file: it goes again, so the folder stays small.
  ::unlink(result.Name.c_str());
  return 0;
}
