// The built murmitron-render where its writes cannot succeed: under a file size limit set by a
// shell (as `ulimit -f` leaves it for every program the shell starts) and on a full disk. Each
// run ends with status 1 and the program's message, and leaves the folder byte for byte as it
// was: no file cut, no temporary file left behind, every earlier file whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "files/sound_export.h"
#include "full_disk.h"
#include "scratch_files.h"

namespace murmitron::test {
namespace {

// In the shell's blocks of 1024 bytes: room for a preset, not for any of the sounds below.
constexpr int kSizeLimitBlocks = 3;
constexpr int kNotAllSaved = 1;
// The typical reference sound is 10240 samples, far past the limit in every format.
constexpr char kPreset[] = "typical.mrp";
// Past the limit as a raw sample, and small enough for the small disk.
constexpr int32_t kAudioSamples = 2000;

struct Outcome {
  int Status = -1;  // the exit status, or 128 + the signal that ended the program
  std::string Out, Err;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the renderer in `folder` through bash, which sets the file size limit first when
// limitBlocks > 0. The signal is left as the shell leaves it: the program has to take care.
Outcome RunRenderer(const std::string& folder, int limitBlocks,
                    const std::vector<std::string>& args) {
  const std::shared_ptr<const std::string> streams = MakeScratchDir();
  const std::string out = *streams + "/out", err = *streams + "/err";
  const std::string script =
      (limitBlocks > 0 ? "ulimit -f " + std::to_string(limitBlocks) + " && " : std::string()) +
      "exec \"$0\" \"$@\" >'" + out + "' 2>'" + err + "'";
  std::vector<std::string> words = {"bash", "-c", script, MURMITRON_RENDER};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) == 0) ::execv("/bin/bash", argv.data());
    ::_exit(127);
  }
  Outcome outcome;
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return outcome;
  outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.Out = ReadText(out);
  outcome.Err = ReadText(err);
  return outcome;
}

// One run that must fail: its arguments and the file its message names ("" for the folder).
struct Case {
  const char* Name;
  std::vector<std::string> Arguments;
  std::vector<std::string> Named;
};

const Case kCases[] = {
    {"NextFreeSoundName", {kPreset}, {""}},
    {"NewOutput", {kPreset, "--format", "wav", "--output", "new.wav"}, {"new.wav"}},
    {"ReplacedOutput", {kPreset, "--format", "wav", "--output", "old.wav", "--force"}, {"old.wav"}},
    {"Export", {kPreset, "--format", "flac", "--output", "new.flac"}, {"new.flac"}},
    {"SoundThenReplacedPreset",
     {kPreset, "--format", "raw-le", "--save-preset", "old", "--force"},
     {"", "old.mrp"}},
    {"SfzSet",
     {kPreset, "--notes", "60,72", "--format", "sfz", "--output", "set.wav"},
     {"set-60.wav"}},
    {"Import", {"--import", "audio.wav"}, {""}},
    {"ImportAtOutput", {"--import", "audio.wav", "--output", "old.smp", "--force"}, {"old.smp"}},
};

// The files a user had before: none of them may change, whatever fails.
void PutFolder(const std::string& folder) {
  std::filesystem::copy_file(MURMITRON_REFERENCE_DIR "/typical.mrp", folder + "/" + kPreset);
  WriteBytes(folder + "/Snd0.xi", {1, 2, 3});
  WriteBytes(folder + "/old.wav", {4, 5});
  WriteBytes(folder + "/old.smp", {6});
  WriteBytes(folder + "/old.mrp", std::vector<uint8_t>(100, 7));
  std::vector<int16_t> ramp(kAudioSamples);
  for (int32_t i = 0; i < kAudioSamples; ++i) ramp[i] = static_cast<int16_t>(i);
  WriteBytes(folder + "/audio.wav", EncodeSound(SaveFormat::Wav, {kAudioSamples, ramp.data()}));
}

// Every case in turn in folder, where each write fails with `text`.
void ExpectEveryWriteRefused(const std::string& folder, int limitBlocks, const std::string& text) {
  const FolderBytes before = FolderContents(folder);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Name);
    const Outcome run = RunRenderer(folder, limitBlocks, c.Arguments);
    std::string expected;
    for (const std::string& named : c.Named) {
      expected += "murmitron-render: " + (named.empty() ? folder : named) + ": " + text + ".\n";
    }
    EXPECT_EQ(run.Status, kNotAllSaved);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, expected);
    EXPECT_EQ(FolderContents(folder), before) << "a file was left, cut or changed";
  }
}

TEST(RendererProgramLimits, UnderAFileSizeLimitEveryWriteIsReportedAndNothingIsCut) {
  const std::shared_ptr<const std::string> folder = MakeScratchDir();
  PutFolder(*folder);
  ExpectEveryWriteRefused(*folder, kSizeLimitBlocks, "I/O error " + std::to_string(EFBIG));
  // The same runs without the limit write their files: the limit made the difference.
  const Outcome free = RunRenderer(*folder, 0, kCases[0].Arguments);
  EXPECT_EQ(free.Status, 0);
  EXPECT_EQ(free.Out, "Snd1.xi\n");
}

TEST(RendererProgramLimits, OnAFullDiskEveryWriteIsReportedAndNothingIsCut) {
  const std::shared_ptr<const std::string> scratch = MakeScratchDir();
  const std::string disk = *scratch + "/disk";
  ASSERT_TRUE(std::filesystem::create_directory(disk));
  RunInChildProcess([&] {
    if (!MountSmallDisk(disk)) GTEST_SKIP() << "cannot mount a small disk here";
    PutFolder(disk);
    FillDisk(disk + "/filler");
    ExpectEveryWriteRefused(disk, 0, "Disk full");
  });
}

}  // namespace
}  // namespace murmitron::test
