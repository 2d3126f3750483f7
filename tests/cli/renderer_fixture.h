// murmitron-render run in process, each test in a scratch folder of its own that holds the
// default samples, as a user's folder would.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "params/parameters.h"

namespace murmitron::test {

// The exit statuses the renderer documents.
inline constexpr int kAllSaved = 0;
inline constexpr int kNotAllSaved = 1;
inline constexpr int kUsageError = 2;

inline constexpr char kEmptyPreset[] = "empty.mrp";      // applies the start-up record
inline constexpr char kStartupPreset[] = "startup.mrp";  // the start-up record as saved
inline constexpr char kTonePreset[] = "tone.mrp";        // the same with oscillator 1 on

struct RunOutcome {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// The renderer on `args` (the arguments after the program's name) in the current directory.
RunOutcome RunRenderer(const std::vector<std::string>& args);

// The names of the "Snd" files in the current directory, sorted.
std::vector<std::string> SoundFilesHere();
bool IsSilent(const std::vector<uint8_t>& samples);

class RendererTest : public ::testing::Test {
 protected:
  // Enters the folder and puts the default samples and kEmptyPreset there.
  void SetUp() override;
  // Makes kStartupPreset with the renderer once, and from it `name` with `changes` set on the
  // controls, through the program's own preset code, so that no layout number is repeated here.
  void MakeStartupPresetWith(const std::string& name,
                             const std::vector<std::pair<ParamId, int32_t>>& changes);
  void MakeTonePreset() { MakeStartupPresetWith(kTonePreset, {{ParamId::Oscillator1CheckBox, 1}}); }

 private:
  std::shared_ptr<const std::string> folder_;
};

}  // namespace murmitron::test
