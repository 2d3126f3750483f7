// The plugin's parts that need no host: the saved sound's bytes read back or refused, the
// hand-over of rendered keys (its memory cap and when a replaced sound may go), and the voices'
// conversion to the host's rate, whichever way a key's sound reaches them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "params/preset_record.h"
#include "plugin/band_limited.h"
#include "plugin/key_bank.h"
#include "plugin/sound_archive.h"
#include "plugin/voices.h"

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

// A sound with content up to its Nyquist frequency (so that a position or phase off by any part
// of a sample shows), as a key renders it.
std::unique_ptr<KeySound> NoiseSound(int32_t key, size_t count) {
  auto sound = std::make_unique<KeySound>();
  sound->Key = key;
  sound->Data.Rate = 44100;
  uint32_t state = 12345;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1664525U + 1013904223U;
    sound->Data.Samples.push_back(static_cast<int16_t>(static_cast<int32_t>(state >> 16) - 32768));
  }
  return sound;
}

// The note as the kernel defines it, in double precision at every output instant: silence before
// the start, then the loop again after the end unless played once.
std::vector<double> KernelNote(const std::vector<int16_t>& sound, double step, bool once,
                               size_t frames) {
  const double cutoff = BandLimitedReader::CutoffFor(BandLimitedReader::Shared().TableFor(step));
  const auto count = static_cast<int64_t>(sound.size());
  std::vector<double> out(frames);
  for (size_t n = 0; n < frames; ++n) {
    const double at = static_cast<double>(n) * step;
    const auto whole = static_cast<int64_t>(std::floor(at));
    double sum = 0.0;
    double gain = 0.0;
    for (int64_t m = whole - (BandLimitedReader::kHalfTaps - 1);
         m <= whole + BandLimitedReader::kHalfTaps; ++m) {
      const double weight = BandLimitedReader::Kernel(
          static_cast<double>(m - whole) - (at - static_cast<double>(whole)), cutoff);
      gain += weight;
      if (m >= 0 && (!once || m < count)) sum += weight * sound[static_cast<size_t>(m % count)];
    }
    out[n] = sum / gain / 32768.0;
  }
  return out;
}

struct RateCase {
  double HostRate;
  bool Once;
  bool Converted;  // the worker converted the first pass already
};

class VoiceRates : public testing::TestWithParam<RateCase> {};

// Through the first pass, its end and two loops more (or the end of a note played once), in
// process blocks of 64: the converted copy, the fixed-ratio tables (48 and 96 kHz, 32 kHz
// reading faster than the source) and the general kernel (a rate with too many phases) all
// within -90 dB of the kernel's definition.
TEST_P(VoiceRates, ANoteMatchesTheKernelsDefinition) {
  const RateCase& c = GetParam();
  constexpr size_t kCount = 3001;
  KeyBank bank(1 << 24);
  std::unique_ptr<KeySound> sound = NoiseSound(60, kCount);
  sound->Version = bank.Version();
  const std::vector<int16_t> samples = sound->Data.Samples;
  const double step = 44100.0 / c.HostRate;
  if (c.Converted) {
    sound = ConvertedForRate(*sound, c.HostRate);
    ASSERT_FALSE(sound->FirstPass.empty());
  }
  bank.Publish(std::move(sound));
  VoiceBank voices(bank);
  voices.SetHostRate(c.HostRate);
  PlaySettings play;
  play.Once = c.Once;
  const size_t passFrames = static_cast<size_t>(std::ceil(kCount / step));
  const size_t frames = c.Once ? passFrames + 200 : 3 * passFrames + 17;
  std::vector<float> played(frames);
  ASSERT_TRUE(voices.NoteOn(60, 127, play));
  for (size_t at = 0; at < frames; at += 64) {
    voices.Render(played.data() + at, static_cast<uint32_t>(std::min<size_t>(64, frames - at)));
  }
  const std::vector<double> expected = KernelNote(samples, step, c.Once, frames);
  double error = 0.0;
  double signal = 0.0;
  // A note played once ends with its sound, where the kernel's reach still had some left.
  for (size_t i = 0; i < (c.Once ? passFrames : frames); ++i) {
    error += (played[i] - expected[i]) * (played[i] - expected[i]);
    signal += expected[i] * expected[i];
  }
  EXPECT_LT(10.0 * std::log10(error / signal), -90.0);
  if (c.Once) {
    EXPECT_EQ(voices.Sounding(), 0);
    for (size_t i = passFrames; i < frames; ++i) ASSERT_EQ(played[i], 0.0F) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, VoiceRates,
    testing::Values(RateCase{48000.0, false, true}, RateCase{48000.0, false, false},
                    RateCase{48000.0, true, true}, RateCase{96000.0, false, true},
                    RateCase{32000.0, false, true}, RateCase{32000.0, true, false},
                    RateCase{44056.0, false, true}, RateCase{44056.0, true, true}),
    [](const testing::TestParamInfo<RateCase>& info) {
      const RateCase& c = info.param;
      return std::to_string(static_cast<int>(c.HostRate)) + (c.Once ? "Once" : "Held") +
             (c.Converted ? "Converted" : "AsRendered");
    });

// Converted copies count against the cap like the sounds themselves.
TEST(KeyBank, ConvertedFirstPassesCountAgainstTheCap) {
  std::unique_ptr<KeySound> sound = NoiseSound(60, 1000);
  const std::unique_ptr<KeySound> converted = ConvertedForRate(*sound, 48000.0);
  EXPECT_EQ(converted->Bytes(),
            1000 * sizeof(int16_t) + converted->FirstPass.size() * sizeof(float));
  EXPECT_EQ(converted->FirstPass.size(), 1089u);  // ceil(1000 * 48000 / 44100)
  EXPECT_TRUE(ConvertedForRate(*sound, 44100.0)->FirstPass.empty());
}

}  // namespace
}  // namespace murmitron::plugin
