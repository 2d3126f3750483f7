// Reading the command line: every spelling the renderer accepts, "--help", and the usage errors,
// which print the problem and the usage and write nothing.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "renderer_fixture.h"

namespace murmitron::cli {

void PrintTo(const RenderRequest& request, std::ostream* os) {
  *os << "{presets:";
  for (const std::string& preset : request.Presets) *os << " '" << preset << "'";
  *os << ", format button " << static_cast<int>(request.SaveFormatButton)
      << ", output: " << request.Output.value_or("-")
      << ", save preset: " << request.SavePreset.value_or("-") << ", force " << request.Force
      << "}";
}

}  // namespace murmitron::cli

namespace murmitron::test {
namespace {

using cli::ParseCommandLine;
using cli::RenderRequest;
using Args = std::vector<std::string>;

TEST(CommandLine, ReadsEveryOptionAnywhereInEitherSpelling) {
  using enum ParamId;
  const struct {
    Args Arguments;
    RenderRequest Expected;
  } cases[] = {
      {{"a.mrp"}, {{"a.mrp"}, SaveTypeXIRadioButton, {}, {}, false, {}, {}}},
      {{"--format=wav", "a", "b"}, {{"a", "b"}, SaveTypeWAVRadioButton, {}, {}, false, {}, {}}},
      {{"a", "--format", "raw-le", "--force"},
       {{"a"}, SaveTypeIntelPCMRadioButton, {}, {}, true, {}, {}}},
      {{"a", "--format", "raw-be"}, {{"a"}, SaveTypeMotorolaPCMRadioButton, {}, {}, false, {}, {}}},
      {{"a", "--format", "wav", "--format=xi"},
       {{"a"}, SaveTypeXIRadioButton, {}, {}, false, {}, {}}},
      {{"--output", "o.xi", "a", "--save-preset=p"},
       {{"a"}, SaveTypeXIRadioButton, "o.xi", "p", false, {}, {}}},
      // A value may contain "=" and may look like an option when it is the next argument.
      {{"a", "--output=x=y.xi"}, {{"a"}, SaveTypeXIRadioButton, "x=y.xi", {}, false, {}, {}}},
      {{"a", "--output", "--force"}, {{"a"}, SaveTypeXIRadioButton, "--force", {}, false, {}, {}}},
      // A lone "-" is a name; after "--" everything is.
      {{"-", "--force"}, {{"-"}, SaveTypeXIRadioButton, {}, {}, true, {}, {}}},
      {{"a", "--", "--help", "-x"},
       {{"a", "--help", "-x"}, SaveTypeXIRadioButton, {}, {}, false, {}, {}}},
      {{"a", "--format", "flac"},
       {{"a"}, SaveTypeXIRadioButton, {}, {}, false, SaveFormat::Flac, {}}},
      {{"a", "--format=wav-loop"},
       {{"a"}, SaveTypeXIRadioButton, {}, {}, false, SaveFormat::WavLoop, {}}},
      {{"--import", "k.wav", "--output", "k.smp"},
       {{}, SaveTypeXIRadioButton, "k.smp", {}, false, {}, "k.wav"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Arguments));
    const cli::ParsedCommandLine parsed = ParseCommandLine(c.Arguments);
    EXPECT_EQ(parsed.UsageError, "");
    EXPECT_FALSE(parsed.Help);
    EXPECT_EQ(parsed.Request, c.Expected);
  }
}

TEST(CommandLine, HelpEndsTheReadingUnlessAnErrorCameFirst) {
  for (const Args& args : {Args{"--help"}, Args{"a", "--help", "--bogus"},
                           Args{"--help", "a", "b", "--output", "x"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const cli::ParsedCommandLine parsed = ParseCommandLine(args);
    EXPECT_TRUE(parsed.Help);
    EXPECT_EQ(parsed.UsageError, "");
  }
  const cli::ParsedCommandLine errorFirst = ParseCommandLine({"a", "--bogus", "--help"});
  EXPECT_FALSE(errorFirst.Help);
  EXPECT_EQ(errorFirst.UsageError, "unknown option --bogus");
}

class CommandLineRun : public RendererTest {};

TEST_F(CommandLineRun, HelpPrintsTheUsageOnly) {
  const RunOutcome help = RunRenderer({"--help"});
  EXPECT_EQ(help.Status, kAllSaved);
  EXPECT_TRUE(help.Out.starts_with("Usage: murmitron-render PRESET.mrp")) << help.Out;
  for (const char* option : {"--format", "--output", "--save-preset", "--force", "--help"}) {
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(help.Err, "");
  EXPECT_EQ(SoundFilesHere(), Args{});
}

TEST_F(CommandLineRun, UsageErrorsNameTheProblemAndWriteNothing) {
  const std::string usage = RunRenderer({"--help"}).Out;
  const std::string kOnePresetOnly = "--output and --save-preset take one preset only";
  const struct {
    Args Arguments;
    std::string Problem;
  } cases[] = {
      {{}, "no preset given"},
      {{"--force", "--"}, "no preset given"},
      {{"--bogus", kEmptyPreset}, "unknown option --bogus"},
      {{"--bogus=1", kEmptyPreset}, "unknown option --bogus"},
      {{"-x", kEmptyPreset}, "unknown option -x"},
      {{kEmptyPreset, "--bogus", "--help"}, "unknown option --bogus"},
      {{kEmptyPreset, "--format"}, "--format needs a value"},
      {{kEmptyPreset, "--format", "mp3"}, "unknown format mp3"},
      {{kEmptyPreset, "--format=XI"}, "unknown format XI"},
      {{kEmptyPreset, "--output"}, "--output needs a value"},
      {{kEmptyPreset, "--output="}, "--output needs a value"},
      {{kEmptyPreset, "--save-preset", ""}, "--save-preset needs a value"},
      {{kEmptyPreset, kEmptyPreset, "--output", "x.xi"}, kOnePresetOnly},
      {{kEmptyPreset, kEmptyPreset, "--save-preset", "x"}, kOnePresetOnly},
      {{"--import", "k.wav", kEmptyPreset}, "--import takes no preset, --format or --save-preset"},
      {{"--import", "k.wav", "--format", "flac"},
       "--import takes no preset, --format or --save-preset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Arguments));
    const RunOutcome run = RunRenderer(c.Arguments);
    EXPECT_EQ(run.Status, kUsageError);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "murmitron-render: " + c.Problem + "\n" + usage);
    EXPECT_EQ(SoundFilesHere(), Args{});
    EXPECT_FALSE(std::filesystem::exists("x.mrp"));
  }
}

}  // namespace
}  // namespace murmitron::test
