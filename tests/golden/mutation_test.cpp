// Mutations a musician keeps, over every golden preset: 200 seeds of each strength through the
// variation the renderer's --mutate makes (every sound setting). Pitches move within their reach
// and never to 0, no sound clips that did not before, the output level comes back within 1 dB,
// subtle and medium mutations leave the oscillators on and off as they were, and a seed makes the
// same sound every time.
#include "core/mutation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core_probe.h"
#include "golden_presets.h"
#include "scratch_files.h"

namespace murmitron::test {
namespace {

const std::string kGoldenDir = std::string(MURMITRON_SOURCE_DIR) + "/tests/data/golden";
const std::string kDataDir = std::string(MURMITRON_SOURCE_DIR) + "/data";
constexpr int kSeeds = 200;
constexpr double kLevelToleranceDb = 1.0;

constexpr MutationStrength kAllStrengths[] = {MutationStrength::kSubtle, MutationStrength::kMedium,
                                              MutationStrength::kWild};

std::vector<int16_t> SoundOf(const MurmitronCore& core) {
  return {core.Sound().Samples, core.Sound().Samples + core.Sound().Count};
}

// Cents from one frequency to another.
double Cents(double from, double to) { return 1200 * std::log2(to / from); }

class MutationOfGoldenPresets : public ::testing::TestWithParam<MutationStrength> {
 protected:
  void SetUp() override {
    for (const char* name : {"16tone3.smp", "16tone2.smp"}) {
      std::filesystem::copy_file(kDataDir + "/" + name, name);
    }
    for (const char* name : {kGoldenSample1, kGoldenSample2}) {
      std::filesystem::copy_file(kGoldenDir + "/" + name, name);
    }
  }

  const std::shared_ptr<const std::string> scratch_ = EnterScratchDir();
};

TEST_P(MutationOfGoldenPresets, PitchLevelAndOscillatorsStayWhereAMusicianWantsThem) {
  const MutationStrength strength = GetParam();
  const double reach = kPitchReachCents[static_cast<size_t>(strength)];
  for (const GoldenPreset& preset : GoldenPresets()) {
    SCOPED_TRACE(preset.Name);
    MurmitronCore core;
    core.Start();
    ASSERT_FALSE(core.OpenPreset(kGoldenDir + "/" + preset.Name + ".mrp"));
    const SettingsSnapshot start = core.CaptureSettings();
    const OscillatorBank bank = CoreProbe::Bank(core);
    const SoundLevel before = MeasureLevel(core.Sound());
    int newlyClipped = 0, levelMoved = 0, pitchOut = 0, switched = 0;
    for (int seed = 0; seed < kSeeds; ++seed) {
      core.RestoreSettings(start);
      MutationDice dice(static_cast<uint64_t>(seed));
      MutatePage(core, AllSoundSettings(), strength, dice);
      const SoundLevel after = MeasureLevel(core.Sound());
      if (after.Clips() && !before.Clips()) ++newlyClipped;
      if (before.Peak > 0 && after.Peak > 0 &&
          std::abs(20 * std::log10(double(after.Peak) / before.Peak)) > kLevelToleranceDb) {
        ++levelMoved;
      }
      for (int32_t n = 0; n < kOscillatorCount; ++n) {
        const OscillatorParams& was = bank.Oscillators[n];
        const OscillatorParams& now = CoreProbe::Bank(core).Oscillators[n];
        for (const auto& [from, to] : {std::pair{was.Frequency, now.Frequency},
                                       std::pair{was.RelativeFrequency, now.RelativeFrequency}}) {
          if (from > 0 && (to <= 0 || std::abs(Cents(from, to)) > reach + 1e-9)) ++pitchOut;
        }
        if (strength != MutationStrength::kWild && now.Active != was.Active) ++switched;
      }
    }
    EXPECT_EQ(newlyClipped, 0);
    EXPECT_EQ(levelMoved, 0);
    EXPECT_EQ(pitchOut, 0);
    EXPECT_EQ(switched, 0);

    // The same seed makes the same sound.
    core.RestoreSettings(start);
    MutationDice first(7);
    MutatePage(core, AllSoundSettings(), strength, first);
    const std::vector<int16_t> once = SoundOf(core);
    core.RestoreSettings(start);
    MutationDice again(7);
    MutatePage(core, AllSoundSettings(), strength, again);
    EXPECT_EQ(SoundOf(core), once);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStrength, MutationOfGoldenPresets,
                         ::testing::ValuesIn(kAllStrengths));

}  // namespace
}  // namespace murmitron::test
