// The golden sounds: each preset under tests/data/golden, opened as the program opens a preset
// after starting in a folder with the default samples, must render to the very sound pinned in
// tests/data/golden/pins.txt (its length and a hash of its samples, with the sound itself in
// <name>.pcm to show where a changed one first differs), and the Save button must write the
// pinned file. The quick render at every vector level this processor runs and the straightforward
// render must all give the pinned sound.
//
// After a change that is meant to change a sound, rewrite the pins and the reference sounds in
// the source tree, look at what changed, and commit them with the change:
//   build/tests/golden/murmitron_golden_tests --update-golden
// After a change of the presets themselves (tests/support/golden_presets.cpp), save them first:
//   build/tests/support/murmitron-golden-presets tests/data/golden
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core_probe.h"
#include "engine/vector_math.h"
#include "golden_pins.h"
#include "golden_presets.h"
#include "scratch_files.h"

namespace murmitron::test {
namespace {

constexpr char kUpdateOption[] = "--update-golden";
bool updating = false;

const std::string kGoldenDir = std::string(MURMITRON_SOURCE_DIR) + "/tests/data/golden";
const std::string kDataDir = std::string(MURMITRON_SOURCE_DIR) + "/data";
const std::string kPinsFile = kGoldenDir + "/pins.txt";
constexpr const char* kDefaultSamples[] = {"16tone3.smp", "16tone2.smp"};
const std::string kUpdateHint =
    std::string("if the change is meant, run murmitron_golden_tests ") + kUpdateOption;

// A sound whose loudest sample stays below this pins nothing worth pinning.
constexpr int32_t kAudible = 1000;

struct Rendered {
  std::vector<int16_t> Sound;
  std::vector<uint8_t> Saved;  // the file the Save button wrote
};

std::string PresetFile(const GoldenPreset& preset) { return std::string(preset.Name) + ".mrp"; }
std::string ReferenceSoundFile(const std::string& name) { return kGoldenDir + "/" + name + ".pcm"; }

void CopyInto(const std::string& from, const std::string& name) {
  std::filesystem::copy_file(from + "/" + name, name);
}

std::vector<int16_t> SoundOf(MurmitronCore& core) {
  const SampleBuffer& sound = core.Sound();
  return {sound.Samples, sound.Samples + sound.Count};
}

// The program started in a fresh folder holding the default samples and the preset with its
// samples, the preset opened as "Open preset..." does.
class OpenedPreset {
 public:
  explicit OpenedPreset(const GoldenPreset& preset) {
    for (const char* name : kDefaultSamples) CopyInto(kDataDir, name);
    for (const std::string& name :
         {std::string(kGoldenSample1), std::string(kGoldenSample2), PresetFile(preset)}) {
      CopyInto(kGoldenDir, name);
    }
    core_.Start();
    // The opening render and every render again start from the generator's start-up state.
    CoreProbe::ResetRandom(core_);
    const FileResult opened = core_.OpenPreset(PresetFile(preset));
    EXPECT_FALSE(opened.has_value()) << opened->Text;
  }

  // The sound as opened, and the file the Save button writes for it.
  Rendered Opened() {
    Rendered rendered{SoundOf(core_), {}};
    const SoundExport saved = CoreProbe::WriteSound(core_);
    EXPECT_FALSE(saved.Error.has_value()) << saved.Error->Text;
    rendered.Saved = ReadBytes(saved.Name);
    return rendered;
  }

  // The same render again, as "Render" renders it, from the generator state the opening render
  // started from.
  Rendered RenderedAgain(bool straightforward) {
    CoreProbe::UseStraightforwardArithmetic(core_, straightforward);
    CoreProbe::ResetRandom(core_);
    core_.RenderAll();
    return {SoundOf(core_), {}};
  }

 private:
  const std::shared_ptr<const std::string> scratch_ = EnterScratchDir();
  MurmitronCore core_;
};

// Replaces the preset's pin and reference sound in the source tree, keeping the presets' order.
void UpdatePin(const Pin& pin, const std::vector<int16_t>& sound) {
  const std::vector<Pin> old = ReadPins(kPinsFile);
  std::vector<Pin> pins;
  for (const GoldenPreset& preset : GoldenPresets()) {
    const std::optional<Pin> kept =
        preset.Name == pin.Name ? std::optional<Pin>(pin) : FindPin(old, preset.Name);
    if (kept) pins.push_back(*kept);
  }
  WritePins(kPinsFile, pins);
  WriteBytes(ReferenceSoundFile(pin.Name), LittleEndianBytes(sound));
  std::printf("pinned %s\n", PinLine(pin).c_str());
}

std::string LengthAndHash(const Pin& pin) {
  return "length " + std::to_string(pin.Length) + ", hash " + HexHash(pin.SoundHash);
}

// What a sound that misses its pin looks like against the pinned one.
std::string DescribeMismatch(const Pin& pinned, const Pin& actual,
                             const std::vector<int16_t>& sound) {
  std::string text = "preset " + pinned.Name + ": expected " + LengthAndHash(pinned) + "; actual " +
                     LengthAndHash(actual) + "; ";
  const std::vector<int16_t> reference =
      SamplesOfLittleEndian(ReadBytes(ReferenceSoundFile(pinned.Name)));
  const Pin referencePin = PinOf(pinned.Name, reference, {});
  if (referencePin.Length != pinned.Length || referencePin.SoundHash != pinned.SoundHash) {
    return text + "no reference sound matching the pin to compare samples with; " + kUpdateHint;
  }
  return text + FirstDifference(reference, sound) + "; " + kUpdateHint;
}

// Expects the rendered sound to be the pinned one, and with withSavedFile the saved file too.
void ExpectPinned(const std::string& name, const Rendered& rendered, bool withSavedFile) {
  const std::optional<Pin> pinned = FindPin(ReadPins(kPinsFile), name);
  ASSERT_TRUE(pinned.has_value()) << "no pin for " << name << " in " << kPinsFile << "; "
                                  << kUpdateHint;
  const Pin actual = PinOf(name, rendered.Sound, rendered.Saved);
  if (actual.Length != pinned->Length || actual.SoundHash != pinned->SoundHash) {
    ADD_FAILURE() << DescribeMismatch(*pinned, actual, rendered.Sound);
  } else if (withSavedFile) {
    EXPECT_EQ(HexHash(actual.SavedHash), HexHash(pinned->SavedHash))
        << "preset " << name << ": the same sound saved to another file; " << kUpdateHint;
  }
}

class GoldenSoundTest : public ::testing::TestWithParam<GoldenPreset> {
 protected:
  void SetUp() override { SetVectorLevel(SupportedVectorLevel()); }
  void TearDown() override { SetVectorLevel(SupportedVectorLevel()); }
};

// The program renders at the widest vector level; the narrower ones differ from it in the last
// bits of a few values at most, which must not reach a sample of these sounds, and the
// straightforward render must agree as well: so a change that moves the quick and the
// straightforward render alike is caught.
TEST_P(GoldenSoundTest, OpensToItsPinnedSoundAtEveryVectorLevel) {
  const std::string name = GetParam().Name;
  OpenedPreset program(GetParam());
  const Rendered opened = program.Opened();
  const int32_t loudest =
      std::accumulate(opened.Sound.begin(), opened.Sound.end(), 0,
                      [](int32_t m, int16_t s) { return std::max(m, std::abs(int32_t{s})); });
  EXPECT_GE(loudest, kAudible) << "the preset should make a sound";
  if (updating) {
    UpdatePin(PinOf(name, opened.Sound, opened.Saved), opened.Sound);
    return;
  }
  ExpectPinned(name, opened, true);

  for (const VectorLevel level : {VectorLevel::kPlain, VectorLevel::kAvx2, VectorLevel::kAvx512}) {
    if (level >= SupportedVectorLevel()) continue;
    SCOPED_TRACE("vector level " + std::to_string(static_cast<int>(level)));
    SetVectorLevel(level);
    ExpectPinned(name, program.RenderedAgain(false), false);
  }
  SetVectorLevel(SupportedVectorLevel());
  SCOPED_TRACE("straightforward render");
  ExpectPinned(name, program.RenderedAgain(true), false);
}

// The committed presets are what the generator saves today, so the pins follow its presets.
TEST_P(GoldenSoundTest, CommittedPresetIsWhatTheGeneratorSaves) {
  const auto scratch = EnterScratchDir();
  ASSERT_EQ(WriteGoldenSamples(), "");
  MurmitronCore core;
  BuildGoldenPreset(core, GetParam());
  ASSERT_FALSE(core.SavePreset("built").has_value());
  EXPECT_EQ(ReadBytes("built.mrp"), ReadBytes(kGoldenDir + "/" + PresetFile(GetParam())))
      << "run murmitron-golden-presets tests/data/golden, then murmitron_golden_tests "
      << kUpdateOption;
  for (const char* sample : {kGoldenSample1, kGoldenSample2}) {
    EXPECT_EQ(ReadBytes(sample), ReadBytes(kGoldenDir + "/" + sample)) << sample;
  }
}

std::string TestName(const ::testing::TestParamInfo<GoldenPreset>& info) {
  std::string name = info.param.Name;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Presets, GoldenSoundTest, ::testing::ValuesIn(GoldenPresets()), TestName);

TEST(GoldenPinsTest, EveryPresetIsPinnedOnceAndNothingElse) {
  if (updating) GTEST_SKIP() << "the pins are being rewritten";
  std::vector<std::string> pinned;
  for (const Pin& pin : ReadPins(kPinsFile)) pinned.push_back(pin.Name);
  std::vector<std::string> presets;
  for (const GoldenPreset& preset : GoldenPresets()) presets.push_back(preset.Name);
  EXPECT_EQ(pinned, presets) << kUpdateHint;
}

}  // namespace
}  // namespace murmitron::test

namespace murmitron {
// Test names and failures show the preset by its name.
void PrintTo(const GoldenPreset& preset, std::ostream* out) { *out << preset.Name; }
}  // namespace murmitron

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != murmitron::test::kUpdateOption) {
      std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[i]);
      return 2;
    }
    murmitron::test::updating = true;
  }
  return RUN_ALL_TESTS();
}
