// Reading the command line: every spelling the renderer accepts, "--help", and the usage errors,
// which print the problem and the usage and write nothing.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "renderer_fixture.h"

namespace murmitron::cli {

// gtest finds this printer through argument-dependent lookup in the cli namespace and uses it when
// a RenderRequest comparison fails. It prints only the presets, format button, output, save
// preset, force flag and jobs, so differences in other fields show as equal-looking output.
void PrintTo(const RenderRequest& request, std::ostream* os) {
  *os << "{presets:";
  for (const std::string& preset : request.Presets) *os << " '" << preset << "'";
  *os << ", format button " << static_cast<int>(request.SaveFormatButton)
      << ", output: " << request.Output.value_or("-")
      << ", save preset: " << request.SavePreset.value_or("-") << ", force " << request.Force
      << ", jobs " << request.Jobs << "}";
}

}  // namespace murmitron::cli

namespace murmitron::test {
namespace {

using cli::ParseCommandLine;
using cli::RenderRequest;
using Args = std::vector<std::string>;

// Builds the request that parsing is expected to produce. Jobs defaults to 0, which the cases use
// when no --jobs is given. Any field not set here keeps its default-constructed value.
RenderRequest Request(const Args& presets, ParamId button, std::optional<std::string> output,
                      std::optional<std::string> savePreset, bool force, int32_t jobs = 0) {
  RenderRequest request;
  request.Jobs = jobs;
  request.Presets = presets;
  request.SaveFormatButton = button;
  request.Output = std::move(output);
  request.SavePreset = std::move(savePreset);
  request.Force = force;
  return request;
}

// Takes the request by value and returns it with an export format added. The radio-button field
// stays as Request set it.
RenderRequest WithExport(RenderRequest request, SaveFormat format) {
  request.ExportFormat = format;
  return request;
}

// Same pattern as WithExport, adding the audio file that --import names.
RenderRequest WithImport(RenderRequest request, std::string audio) {
  request.Import = std::move(audio);
  return request;
}

// Each case lists arguments and the request they must give. Options may come before, between or
// after the preset names, either as "--name value" or as "--name=value".
TEST(CommandLine, ReadsEveryOptionAnywhereInEitherSpelling) {
  using enum ParamId;
  const struct {
    Args Arguments;
    RenderRequest Expected;
  } cases[] = {
      {{"a.mrp"}, Request({"a.mrp"}, SaveTypeXIRadioButton, {}, {}, false)},
      {{"--format=wav", "a", "b"}, Request({"a", "b"}, SaveTypeWAVRadioButton, {}, {}, false)},
      {{"a", "--format", "raw-le", "--force"},
       Request({"a"}, SaveTypeIntelPCMRadioButton, {}, {}, true)},
      {{"a", "--format", "raw-be"}, Request({"a"}, SaveTypeMotorolaPCMRadioButton, {}, {}, false)},
      {{"a", "--format", "wav", "--format=xi"},
       Request({"a"}, SaveTypeXIRadioButton, {}, {}, false)},
      {{"--output", "o.xi", "a", "--save-preset=p"},
       Request({"a"}, SaveTypeXIRadioButton, "o.xi", "p", false)},
      // A value may contain "=" and may look like an option when it is the next argument.
      {{"a", "--output=x=y.xi"}, Request({"a"}, SaveTypeXIRadioButton, "x=y.xi", {}, false)},
      {{"a", "--output", "--force"}, Request({"a"}, SaveTypeXIRadioButton, "--force", {}, false)},
      // A lone "-" is a name; after "--" everything is.
      {{"-", "--force"}, Request({"-"}, SaveTypeXIRadioButton, {}, {}, true)},
      {{"a", "--", "--help", "-x"},
       Request({"a", "--help", "-x"}, SaveTypeXIRadioButton, {}, {}, false)},
      {{"a", "--jobs", "3", "b"}, Request({"a", "b"}, SaveTypeXIRadioButton, {}, {}, false, 3)},
      {{"--jobs=1", "a"}, Request({"a"}, SaveTypeXIRadioButton, {}, {}, false, 1)},
      {{"a", "--format", "flac"},
       WithExport(Request({"a"}, SaveTypeXIRadioButton, {}, {}, false), SaveFormat::Flac)},
      {{"a", "--format=wav-loop"},
       WithExport(Request({"a"}, SaveTypeXIRadioButton, {}, {}, false), SaveFormat::WavLoop)},
      {{"--import", "k.wav", "--output", "k.smp"},
       WithImport(Request({}, SaveTypeXIRadioButton, "k.smp", {}, false), "k.wav")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Arguments));
    const cli::ParsedCommandLine parsed = ParseCommandLine(c.Arguments);
    // An empty UsageError means the arguments were accepted; every case here must parse cleanly
    // and not ask for help.
    EXPECT_EQ(parsed.UsageError, "");
    EXPECT_FALSE(parsed.Help);
    EXPECT_EQ(parsed.Request, c.Expected);
  }
}

// --help wins over anything after it, even an unknown option or a preset count that --output would
// refuse, because reading stops there.
TEST(CommandLine, HelpEndsTheReadingUnlessAnErrorCameFirst) {
  for (const Args& args : {Args{"--help"}, Args{"a", "--help", "--bogus"},
                           Args{"--help", "a", "b", "--output", "x"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const cli::ParsedCommandLine parsed = ParseCommandLine(args);
    EXPECT_TRUE(parsed.Help);
    EXPECT_EQ(parsed.UsageError, "");
  }
  // When the unknown option comes before --help, the error is reported and Help stays false.
  const cli::ParsedCommandLine errorFirst = ParseCommandLine({"a", "--bogus", "--help"});
  EXPECT_FALSE(errorFirst.Help);
  EXPECT_EQ(errorFirst.UsageError, "unknown option --bogus");
}

// These tests run the renderer program itself through RendererTest and look at its exit status,
// its output and the files it leaves.
class CommandLineRun : public RendererTest {};

TEST_F(CommandLineRun, HelpPrintsTheUsageOnly) {
  const RunOutcome help = RunRenderer({"--help"});
  // Help counts as a successful run: kAllSaved status, the usage on stdout, nothing on stderr, and
  // no sound file written.
  EXPECT_EQ(help.Status, kAllSaved);
  EXPECT_TRUE(help.Out.starts_with("Usage: murmitron-render PRESET.mrp")) << help.Out;
  for (const char* option :
       {"--format", "--output", "--save-preset", "--force", "--jobs", "--help"}) {
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(help.Err, "");
  EXPECT_EQ(SoundFilesHere(), Args{});
}

TEST_F(CommandLineRun, ActionsKeepTheirOrderAmongTheOptionsAndKeysTheirs) {
  // more.txt supplies two actions from a file; they must land at the place where --actions appears
  // among the other options.
  std::ofstream("more.txt") << "press ToGraphButton\nset Sample1CheckBox 1\n";
  const cli::ParsedCommandLine parsed =
      ParseCommandLine({"--set", "MainVolumeBar=9", "a", "--actions=more.txt", "--notes", "64,60",
                        "--press", "RegenerateButton", "--format", "sfz", "--print-controls"});
  ASSERT_EQ(parsed.UsageError, "");
  // Builds the expected actions with the same readers the parser uses, taking the parsed action
  // out of each result.
  const ControlActions expected = {
      *ReadSetAction("MainVolumeBar", "9").Action,
      *ReadPressAction("ToGraphButton").Action,
      *ReadSetAction("Sample1CheckBox", "1").Action,
      *ReadPressAction("RegenerateButton").Action,
  };
  EXPECT_EQ(parsed.Request.Actions, expected);
  // The keys keep the order given, 64 before 60, and are not sorted.
  EXPECT_EQ(parsed.Request.Keys, (std::vector<int32_t>{64, 60}));
  EXPECT_TRUE(parsed.Request.SfzInstrument);
  // --format sfz writes WAV files, so it both sets SfzInstrument and checks the WAV radio button.
  EXPECT_EQ(parsed.Request.SaveFormatButton, ParamId::SaveTypeWAVRadioButton);
  EXPECT_TRUE(parsed.Request.PrintControls);
}

TEST_F(CommandLineRun, UsageErrorsNameTheProblemAndWriteNothing) {
  // The usage text from a --help run is the expected tail of every error message below.
  const std::string usage = RunRenderer({"--help"}).Out;
  const std::string kOnePresetOnly = "--output and --save-preset take one preset only";
  // Seventeen keys, one more than the 16 an XI instrument can hold.
  const std::string kSeventeenKeys = "40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56";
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
      // Variations and keys: each problem found before the first render, whatever its place.
      {{kEmptyPreset, "--set", "Bogus=1"}, "unknown control Bogus"},
      {{kEmptyPreset, "--set=SamplesVolumeBar"}, "--set needs NAME=VALUE, not SamplesVolumeBar"},
      {{kEmptyPreset, "--set", "SamplesVolumeBar=300", "--set", "Bogus=1"},
       "value 300 of SamplesVolumeBar is outside 0..256"},
      {{kEmptyPreset, "--set", "Pattern2RadioButton=0"},
       "Pattern2RadioButton takes only 1, a click"},
      {{kEmptyPreset, "--set", "AutoRegenerateCheckBox=0"}, "AutoRegenerateCheckBox cannot be set"},
      {{kEmptyPreset, "--press", "PlayButton"}, "unknown button PlayButton"},
      {{kEmptyPreset, "--actions", "missing.txt"},
       "cannot read actions file missing.txt: File not found"},
      {{kEmptyPreset, "--actions", "."}, "cannot read actions file .: Invalid filename"},
      {{kEmptyPreset, "--actions", "bad.txt"}, "actions file bad.txt, line 2: unknown button Nope"},
      {{kEmptyPreset, "--notes", "60,128"}, "key 128 is not a MIDI key 0..127"},
      {{kEmptyPreset, "--notes", "60,x"}, "key x is not a MIDI key 0..127"},
      {{kEmptyPreset, "--notes", "60,60"}, "key 60 is given twice"},
      {{kEmptyPreset, "--notes", kSeventeenKeys}, "an XI instrument holds at most 16 keys, not 17"},
      {{kEmptyPreset, "--format", "sfz"}, "--format sfz needs --notes"},
      {{kEmptyPreset, "--format", "sfz", "--notes", "60", "--set", "SaveTypeXIRadioButton=1"},
       "--format sfz saves WAV files, but SaveTypeXIRadioButton checks another format"},
      {{kEmptyPreset, "--jobs"}, "--jobs needs a value"},
      {{kEmptyPreset, "--jobs", "0"}, "--jobs takes a whole number from 1 to 1024, not 0"},
      {{kEmptyPreset, "--jobs", "-2"}, "--jobs takes a whole number from 1 to 1024, not -2"},
      {{kEmptyPreset, "--jobs=2x"}, "--jobs takes a whole number from 1 to 1024, not 2x"},
      {{kEmptyPreset, "--jobs=99999999999"},
       "--jobs takes a whole number from 1 to 1024, not 99999999999"},
      {{"--import", "k.wav", kEmptyPreset},
       "--import takes no preset and none of the options that render"},
      {{"--import", "k.wav", "--format", "flac"},
       "--import takes no preset and none of the options that render"},
      {{"--import", "k.wav", "--notes", "60"},
       "--import takes no preset and none of the options that render"},
      {{"--import", "a.wav", "--import", "b.wav"}, "--import is given twice"},
      // Numbers past any control's range, and names that would not print or go on for ever.
      {{kEmptyPreset, "--set", "SamplesVolumeBar=2147483648"},
       "value 2147483648 of SamplesVolumeBar is outside 0..256"},
      {{kEmptyPreset, "--set", "SamplesVolumeBar=-99999999999"},
       "value -99999999999 of SamplesVolumeBar is outside 0..256"},
      {{kEmptyPreset, "--set", std::string("Bo\x01gus\x7f=1")}, "unknown control Bo\\x01gus\\x7f"},
      {{kEmptyPreset, "--press", std::string(100000, 'n')},
       "unknown button " + std::string(64, 'n') + "..."},
      // Files named twice, and targets that are no files, found before anything is written.
      {{kEmptyPreset, "--output", "x.mrp", "--save-preset", "x.mrp"},
       "the file x.mrp is named twice"},
      {{kEmptyPreset, "--output", "./x.mrp", "--save-preset", "x", "--force"},
       "the file x.mrp is named twice"},
      {{"--import", "k.wav", "--output", "k.wav", "--force"}, "the file k.wav is named twice"},
      {{kEmptyPreset, "--output", "."}, ". is a folder"},
      {{kEmptyPreset, "--output", "/dev/null", "--force"},
       "/dev/null is not a file that can be written"},
      {{kEmptyPreset, "--root-key", "128"}, "--root-key takes a MIDI key 0..127, not 128"},
      {{kEmptyPreset, "--mutate", "loud", "--seed", "1"},
       "--mutate takes subtle, medium or wild, not loud"},
      {{kEmptyPreset, "--mutate", "wild"}, "--mutate needs --seed"},
      {{kEmptyPreset, "--seed", "1"}, "--seed and --count go with --mutate"},
      {{kEmptyPreset, "--mutate", "wild", "--seed", "-1"},
       "--seed takes a whole number from 0 to 18446744073709551615, not -1"},
      {{kEmptyPreset, "--mutate", "wild", "--seed", "1", "--count", "0"},
       "--count takes a whole number from 1 to 10000, not 0"},
      {{kEmptyPreset, "--mutate", "wild", "--seed", "1", "--notes", "60"},
       "--mutate varies one sound; --notes renders it at several keys"},
      {{kEmptyPreset, "--controls-as-actions"}, "--controls-as-actions goes with --print-controls"},
      {{kEmptyPreset, "--root-key=C-5"}, "--root-key takes a MIDI key 0..127, not C-5"},
      {{kEmptyPreset, "--root-key", "60", "--notes", "60"},
       "--root-key names one sound's pitch; with --notes each key is its own"},
  };
  std::ofstream("bad.txt") << "set MainVolumeBar 9\npress Nope\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Arguments));
    const RunOutcome run = RunRenderer(c.Arguments);
    // Every usage error must give kUsageError, print nothing on stdout, and print one problem line
    // followed by the full usage on stderr.
    EXPECT_EQ(run.Status, kUsageError);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "murmitron-render: " + c.Problem + "\n" + usage);
    // Nothing may be written for any case. x.mrp is checked separately because several cases name
    // it as --output or --save-preset.
    EXPECT_EQ(SoundFilesHere(), Args{});
    EXPECT_FALSE(std::filesystem::exists("x.mrp"));
  }
}

}  // namespace
}  // namespace murmitron::test
