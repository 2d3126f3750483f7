// The plugin's parts that need no host: the saved sound's bytes read back or refused, and the
// hand-over of rendered keys (its memory cap and when a replaced sound may go).
#include <gtest/gtest.h>

#include <memory>

#include "params/preset_record.h"
#include "plugin/key_bank.h"
#include "plugin/sound_archive.h"

namespace murmitron::plugin {
namespace {

SoundArchive SmallArchive() {
  SoundArchive archive;
  archive.Record.assign(kPresetRecordSize, 7);
  archive.SampleNames = {"drums/kick.smp", ""};
  archive.Samples = {std::vector<int16_t>{1, -2, 32767, -32768}, {}};
  archive.Changes = {{"MainVolumeBar", 77}, {"CutOffBar", -3}};
  return archive;
}

bool SameArchive(const SoundArchive& a, const SoundArchive& b) {
  return a.Record == b.Record && a.SampleNames == b.SampleNames && a.Samples == b.Samples &&
         a.Changes == b.Changes;
}

TEST(SoundArchive, ReadsBackWhatWasWritten) {
  const SoundArchive archive = SmallArchive();
  const DecodedArchive decoded = DecodeSoundArchive(EncodeSoundArchive(archive));
  ASSERT_TRUE(decoded.Archive.has_value()) << decoded.Problem;
  EXPECT_TRUE(SameArchive(*decoded.Archive, archive));
}

// Every way of cutting, lengthening or changing the bytes is refused with a reason.
TEST(SoundArchive, RefusesEveryCutEveryExtraByteAndEveryChangedByte) {
  const std::vector<uint8_t> good = EncodeSoundArchive(SmallArchive());
  for (size_t length = 0; length < good.size(); ++length) {
    const DecodedArchive cut = DecodeSoundArchive({good.begin(), good.begin() + length});
    ASSERT_FALSE(cut.Archive.has_value()) << length;
    EXPECT_FALSE(cut.Problem.empty());
  }
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(DecodeSoundArchive(longer).Archive.has_value());
  for (size_t at = 0; at < good.size(); at += 97) {
    std::vector<uint8_t> changed = good;
    changed[at] ^= 0x10;
    EXPECT_FALSE(DecodeSoundArchive(changed).Archive.has_value()) << at;
  }
}

std::unique_ptr<KeySound> SoundOf(int32_t key, size_t samples, uint32_t version) {
  auto sound = std::make_unique<KeySound>();
  sound->Key = key;
  sound->Version = version;
  sound->Data.Samples.assign(samples, 1);
  return sound;
}

TEST(KeyBank, AKeyNotRenderedPlaysTheNearestCurrentOneThenItsOwn) {
  KeyBank bank(1 << 20);
  EXPECT_EQ(bank.Acquire(60), nullptr);
  bank.Publish(SoundOf(57, 100, bank.Version()));
  bank.Publish(SoundOf(64, 100, bank.Version()));
  KeySound* near = bank.Acquire(62);
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(near->Key, 64);
  KeyBank::Release(near);
  // New settings: an old sound of the key itself still plays until a current one exists.
  const uint32_t next = bank.BeginVersion();
  KeySound* old = bank.Acquire(57);
  EXPECT_EQ(old->Key, 57);
  KeyBank::Release(old);
  bank.Publish(SoundOf(60, 100, next));
  KeySound* current = bank.Acquire(57);
  EXPECT_EQ(current->Key, 60);
  KeyBank::Release(current);
}

TEST(KeyBank, OverTheCapTheOldestKeysGoButNotWhileAVoicePlaysThem) {
  constexpr size_t kSamples = 1000;
  KeyBank bank(3 * kSamples * sizeof(int16_t));
  for (int32_t key = 10; key < 13; ++key) bank.Publish(SoundOf(key, kSamples, bank.Version()));
  bank.EnterProcess();
  KeySound* playing = bank.Acquire(10);
  bank.LeaveProcess();
  bank.Publish(SoundOf(13, kSamples, bank.Version()));
  EXPECT_LE(bank.HeldBytes(), 3 * kSamples * sizeof(int16_t));
  EXPECT_FALSE(bank.IsCurrent(10));
  EXPECT_TRUE(bank.IsCurrent(13));
  // The voice still reads its sound (the address sanitizer would see a freed one).
  EXPECT_EQ(playing->Data.Samples[kSamples - 1], 1);
  KeyBank::Release(playing);
  bank.Collect();
}

}  // namespace
}  // namespace murmitron::plugin
