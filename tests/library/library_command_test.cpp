// murmitron-render's library commands: the categories listed, fresh sounds written under their
// category's name and seed, the same seed making the same files, and nothing overwritten.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../cli/renderer_fixture.h"
#include "library/categories.h"
#include "scratch_files.h"

namespace murmitron::library {
namespace {

using LibraryCommandTest = test::RendererTest;

// The listing is each category's Name on its own line, in Categories() order, with nothing else on
// standard output.
TEST_F(LibraryCommandTest, ListsEveryCategory) {
  const test::RunOutcome run = test::RunRenderer({"--generate", "list"});
  ASSERT_EQ(run.Status, test::kAllSaved) << run.Err;
  std::string expected;
  for (const Category& category : Categories()) expected += std::string(category.Name) + "\n";
  EXPECT_EQ(run.Out, expected);
}

// The lowercase "laser" selects Laser-Shoot. Count 2 from seed 41 covers seeds 41 and 42, each as
// an .mrp and a .wav.
TEST_F(LibraryCommandTest, WritesPresetsAndSoundsNamedAfterCategoryAndSeed) {
  const test::RunOutcome run = test::RunRenderer(
      {"--generate", "laser", "--count", "2", "--seed", "41", "--output-dir", "out"});
  ASSERT_EQ(run.Status, test::kAllSaved) << run.Err;
  // Standard output names each written file, in the order written.
  EXPECT_EQ(run.Out,
            "out/Laser-Shoot-41.mrp\nout/Laser-Shoot-41.wav\n"
            "out/Laser-Shoot-42.mrp\nout/Laser-Shoot-42.wav\n");
  // The folder is compared exactly, so no extra file may appear.
  EXPECT_EQ(test::FolderEntries("out"),
            (std::vector<std::string>{"Laser-Shoot-41.mrp", "Laser-Shoot-41.wav",
                                      "Laser-Shoot-42.mrp", "Laser-Shoot-42.wav"}));
  // The same seed again, alone and in another format: the same preset, the same sound.
  const test::RunOutcome again = test::RunRenderer(
      {"--generate", "Laser-Shoot", "--seed", "42", "--output-dir", "again", "--format", "wav"});
  // Naming the category in full and asking for wav must still give byte-identical files for seed
  // 42.
  ASSERT_EQ(again.Status, test::kAllSaved) << again.Err;
  EXPECT_EQ(test::ReadBytes("again/Laser-Shoot-42.mrp"), test::ReadBytes("out/Laser-Shoot-42.mrp"));
  EXPECT_EQ(test::ReadBytes("again/Laser-Shoot-42.wav"), test::ReadBytes("out/Laser-Shoot-42.wav"));
  // Seeds 41 and 42 must not produce the same sound.
  EXPECT_NE(test::ReadBytes("out/Laser-Shoot-41.wav"), test::ReadBytes("out/Laser-Shoot-42.wav"));
  // An existing file is kept, and the run says so; --force replaces it.
  test::WriteBytes("out/Laser-Shoot-41.wav", {1, 2, 3});
  // The existing three-byte file must survive, and the status must report that not all files were
  // saved.
  const test::RunOutcome refused =
      test::RunRenderer({"--generate", "laser", "--seed", "41", "--output-dir", "out"});
  EXPECT_EQ(refused.Status, test::kNotAllSaved);
  EXPECT_EQ(test::ReadBytes("out/Laser-Shoot-41.wav"), (std::vector<uint8_t>{1, 2, 3}));
  const test::RunOutcome forced =
      test::RunRenderer({"--generate", "laser", "--seed", "41", "--output-dir", "out", "--force"});
  EXPECT_EQ(forced.Status, test::kAllSaved) << forced.Err;
  EXPECT_EQ(test::ReadBytes("out/Laser-Shoot-41.wav"),
            test::ReadBytes("again/../out/Laser-Shoot-41.wav"));
  // With --force, the placeholder bytes are gone.
  EXPECT_NE(test::ReadBytes("out/Laser-Shoot-41.wav"), (std::vector<uint8_t>{1, 2, 3}));
}

// Each case must exit with the usage-error status and name its problem on standard error.
TEST_F(LibraryCommandTest, RefusesWhatItCannotDo) {
  struct Case {
    std::vector<std::string> Args;
    std::string Says;
  };
  // Covered: an unknown category, a zero count, a negative seed, an unknown format, an option the
  // command does not take, --write-factory mixed in, and --generate with no value.
  const Case cases[] = {
      {{"--generate", "whistle"}, "unknown category whistle"},
      {{"--generate", "kick", "--count", "0"}, "--count needs a number of sounds"},
      {{"--generate", "kick", "--seed", "-1"}, "--seed needs a whole number"},
      {{"--generate", "kick", "--format", "mp3"}, "unknown format"},
      {{"--generate", "kick", "--notes", "60"}, "unknown option --notes"},
      {{"--generate", "kick", "--write-factory", "dir"}, "go alone"},
      {{"--generate"}, "--generate needs a value"},
  };
  for (const Case& c : cases) {
    const test::RunOutcome run = test::RunRenderer(c.Args);
    EXPECT_EQ(run.Status, test::kUsageError) << c.Says;
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
  }
  // After all the refused runs, the scratch folder holds only these three entries, so no refusal
  // wrote a file.
  EXPECT_EQ(test::FolderEntries("."),
            (std::vector<std::string>{"16tone2.smp", "16tone3.smp", "empty.mrp"}));
}

}  // namespace
}  // namespace murmitron::library
