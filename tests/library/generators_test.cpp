// Every category's generator over many seeds: the sounds keep their category's bounds, none is
// silent, none is clipped unless the category is a distorted one, and a seed always makes the
// same sound.
#include "library/generators.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/murmitron_core.h"
#include "library/categories.h"

namespace murmitron::library {
namespace {

// The seeds tried per category; MURMITRON_GENERATOR_SEEDS takes fewer where the build is slow
// (the sanitizer builds).
int32_t SeedCount() {
  // The default when the variable is unset.
  constexpr int32_t kSeeds = 200;
  const char* asked = std::getenv("MURMITRON_GENERATOR_SEEDS");
  // atoi gives 0 for "0" or non-numeric text, and max raises that to one seed, which also keeps
  // the share's division below from dividing by zero.
  return asked != nullptr ? std::max(1, std::atoi(asked)) : kSeeds;
}
// With 200 seeds, at least 190 must keep every bound.
constexpr double kLeastShareWithin = 0.95;

std::vector<int16_t> SoundOf(const MurmitronCore& core) {
  const SampleBuffer& sound = core.Sound();
  return {sound.Samples, sound.Samples + sound.Count};
}

class GeneratorsTest : public ::testing::TestWithParam<std::string_view> {
 protected:
  // One started core serves every category and test in the suite; each Generate overwrites what
  // the last one set.
  static void SetUpTestSuite() {
    core_ = std::make_unique<MurmitronCore>();
    core_->Start();
  }
  static void TearDownTestSuite() { core_.reset(); }
  static std::unique_ptr<MurmitronCore> core_;
};
std::unique_ptr<MurmitronCore> GeneratorsTest::core_;

TEST_P(GeneratorsTest, SoundsKeepTheirBounds) {
  // The parameters come from Categories(), so the lookup finds each one.
  const Category& category = *FindCategory(GetParam());
  const int32_t seeds = SeedCount();
  int32_t within = 0;
  // Each bound left, counted; the first few seeds that left one, with the values read.
  std::map<std::string, int32_t> reasons;
  std::string examples;
  constexpr int32_t kExamples = 3;
  int32_t shown = 0;
  for (int32_t seed = 0; seed < seeds; ++seed) {
    Generate(*core_, category, seed);
    const std::vector<int16_t> sound = SoundOf(*core_);
    const Measured measured = MeasureSound(sound);
    // ASSERT ends the category's run at the first silent seed.
    ASSERT_TRUE(measured.Description.Level.PeakDbfs.has_value()) << "seed " << seed << " is silent";
    if (!category.Distorted) {
      EXPECT_EQ(core_->ControlValue(ParamId::PeakCheckButton), 0) << "seed " << seed << " clips";
    }
    const std::vector<std::string> left = BoundsLeft(category, measured);
    if (left.empty()) {
      ++within;
    } else {
      for (const std::string& reason : left) {
        // Reasons are grouped by their text up to the first digit or comma, so two reasons
        // differing only in the numbers they quote count under one key.
        ++reasons[reason.substr(0, reason.find_first_of("0123456789,"))];
        // Examples come from the first three seeds that leave a bound, with every reason of those
        // seeds.
        if (shown < kExamples) examples += "\n    seed " + std::to_string(seed) + ": " + reason;
      }
      ++shown;
    }
  }
  const double share = static_cast<double>(within) / seeds;
  std::string why;
  for (const auto& [reason, count] : reasons) {
    why += "\n  " + reason + "(" + std::to_string(count) + " seeds)";
  }
  why += examples;
  // The summary prints whether or not the share passes, showing how close each category is to the
  // threshold.
  std::printf("%-15s %3d of %3d within bounds (%.1f%%)%s\n", std::string(category.Name).c_str(),
              within, seeds, 100 * share, why.c_str());
  EXPECT_GE(share, kLeastShareWithin);
}

TEST_P(GeneratorsTest, ASeedAlwaysMakesTheSameSound) {
  const Category& category = *FindCategory(GetParam());
  Generate(*core_, category, 7);
  const std::vector<int16_t> first = SoundOf(*core_);
  const PresetRecord firstPreset = core_->CapturePreset();
  // Generating seed 8 between the two seed-7 runs means the repeat cannot pass just by leaving the
  // core as it was.
  Generate(*core_, category, 8);
  const std::vector<int16_t> other = SoundOf(*core_);
  Generate(*core_, category, 7);
  EXPECT_EQ(SoundOf(*core_), first);
  // The captured preset bytes must repeat as well as the samples.
  EXPECT_EQ(core_->CapturePreset().Bytes, firstPreset.Bytes);
  // Different seeds must make different sounds.
  EXPECT_NE(other, first);
}

std::vector<std::string_view> CategoryNames() {
  std::vector<std::string_view> names;
  for (const Category& category : Categories()) names.push_back(category.Name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Categories, GeneratorsTest, ::testing::ValuesIn(CategoryNames()),
                         [](const auto& info) {
                           std::string name(info.param);
                           // Test parameter names take no '-', so "Laser-Shoot" becomes
                           // "LaserShoot".
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace murmitron::library
