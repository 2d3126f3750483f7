// Thousands of random user actions through the core with a fixed seed, checking after each one
// what must always hold: the play buffer is the sound, the "Overdriven" lamp agrees with it, the
// view has its points, a saved preset opens to the same parameter set, and no render allocates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "core/murmitron_core.h"
#include "core_probe.h"
#include "fakes.h"
#include "scratch_files.h"

namespace murmitron::test {

namespace {

constexpr int32_t kDefaultActions = 20000;
constexpr uint32_t kSeed = 0x5EED;
// Where the "Overdriven" lamp lights, either sign.
constexpr int32_t kPeakLevel = 32500;
// The curve editor's drawing area.
constexpr int32_t kAreaWidth = 545, kAreaHeight = 241;

// Lengths stay short so that thousands of renders take seconds: at most 2 K samples of custom
// length, a little appended silence, and sample files of a few thousand samples.
struct ShortRange {
  ParamId Control;
  int32_t Max;
};
constexpr ShortRange kShortRanges[] = {
    {ParamId::SilenceLengthScrollBar, 2},
    {ParamId::AdditionalSilenceScrollBar, 2},
};
// Files the sample commands choose from: short ones, an empty one, a missing one and a folder.
const std::string kSampleChoices[] = {"16tone3.smp", "16tone2.smp", "long.smp",
                                      "empty.smp",   "gone.smp",    "folder.smp"};
constexpr int32_t kTranspositions[] = {1, -1, 12, -12};

int32_t ActionCount() {
  const char* text = std::getenv("MURMITRON_SOAK_ACTIONS");
  return text != nullptr && *text != '\0' ? std::atoi(text) : kDefaultActions;
}

std::vector<uint8_t> SampleFile(int32_t samples, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(2 * samples);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

class SoakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes("16tone3.smp", SampleFile(1000, 1));
    WriteBytes("16tone2.smp", SampleFile(301, 2));
    WriteBytes("long.smp", SampleFile(4000, 3));
    WriteBytes("empty.smp", {});
    ASSERT_TRUE(std::filesystem::create_directory("folder.smp"));
    for (int32_t i = 0; i < kParamCount; ++i) {
      const auto id = static_cast<ParamId>(i);
      // Lamps show the program's state; nobody clicks them.
      if (RoleOf(id) == ParamRole::kStatus) continue;
      controls_[static_cast<size_t>(Info(id).Kind)].push_back(id);
    }
    // The render lights its lamp first and puts it out last: what lies between allocates nothing.
    core.ListenToStatus([this](ParamId id) {
      if (id != ParamId::RenderingRadioButton) return;
      if (CoreProbe::Status(core).Rendering) {
        counter_.emplace();
      } else if (counter_) {
        renderAllocations_ += counter_->Count();
        counter_.reset();
        ++renders_;
      }
    });
    core.Start();
  }

  int32_t Pick(int32_t n) { return static_cast<int32_t>(random_() % static_cast<uint32_t>(n)); }
  int32_t Between(int32_t lo, int32_t hi) { return lo + Pick(hi - lo + 1); }
  ParamId PickControl(ParamKind kind) {
    const std::vector<ParamId>& ids = controls_[static_cast<size_t>(kind)];
    return ids[Pick(static_cast<int32_t>(ids.size()))];
  }

  void MoveBar() {
    const ParamId bar = PickControl(ParamKind::kScrollBar);
    int32_t max = Info(bar).Max;
    for (const ShortRange& range : kShortRanges) {
      if (range.Control == bar) max = range.Max;
    }
    core.Store().UserSet(bar, Between(Info(bar).Min, max));
  }

  void Stroke() {
    DrawnCurve& curve = core.EditCurve(Pick(2) == 0 ? CurveId::kWaveForm : CurveId::kEnvelope);
    // A little beyond the area on every side, as a captured pointer goes.
    auto x = [&] { return Between(-20, kAreaWidth + 20); };
    auto y = [&] { return Between(-kAreaHeight, 2 * kAreaHeight); };
    curve.PressAt(x(), y(), kAreaWidth, kAreaHeight);
    for (int32_t n = Pick(4); n > 0; --n) curve.DragTo(x(), y(), kAreaWidth, kAreaHeight);
    curve.Release(kAreaHeight);
    CoreProbe::Render(core);  // what the editor's change does
  }

  void SaveAndReopen() {
    // A curve settles as it comes in (positions rescaled to end at 16384), so what is saved
    // opens to the same numbers.
    PresetRecord saved;
    saved = core.CapturePreset();
    ASSERT_FALSE(core.SavePreset("soak").has_value());
    ASSERT_EQ(ReadBytes("soak.mrp"), std::vector<uint8_t>(saved.Bytes.begin(), saved.Bytes.end()));
    ASSERT_FALSE(core.OpenPreset("soak").has_value());
    PresetRecord opened;
    opened = core.CapturePreset();
    const auto [s, o] = std::mismatch(saved.Bytes.begin(), saved.Bytes.end(), opened.Bytes.begin());
    ASSERT_TRUE(s == saved.Bytes.end()) << "byte " << (s - saved.Bytes.begin());
  }

  void LoadSample() {
    window.DialogAnswer = dir_ + "/" + kSampleChoices[Pick(std::size(kSampleChoices))];
    files.LoadSample(Pick(2) == 0 ? kSlot1 : kSlot2);
  }

  // One random action, as a user makes them.
  void Act() {
    const std::function<void()> actions[] = {
        [&] { MoveBar(); },
        [&] { MoveBar(); },
        [&] { MoveBar(); },
        [&] {
          const ParamId box = PickControl(ParamKind::kCheckBox);
          core.Store().UserSet(box, core.Store().Checked(box) ? 0 : 1);
        },
        [&] { core.Store().UserSet(PickControl(ParamKind::kRadioButton), 1); },
        [&] {
          const ParamId list = PickControl(ParamKind::kComboBox);
          core.Store().UserSet(list, Between(Info(list).Min, Info(list).Max));
        },
        [&] {
          const ParamId list = PickControl(ParamKind::kModList);
          core.Store().UserSet(list, Between(1, Info(list).Max));
        },
        [&] { core.Transpose(kTranspositions[Pick(std::size(kTranspositions))]); },
        [&] { core.CopySequenceToGraph(); },
        [&] { Stroke(); },
        [&] { SaveAndReopen(); },
        [&] { LoadSample(); },
        [&] { Pick(2) == 0 ? core.ByteSwapSample(kSlot1) : core.ByteSwapSample(kSlot2); },
        [&] { core.NewPreset(); },
        [&] { core.RenderAll(); },
    };
    actions[Pick(std::size(actions))]();
  }

  void CheckState() {
    const SampleBuffer& sound = core.Sound();
    ASSERT_EQ(core.Playback().PlayLength(), sound.Count);
    ASSERT_TRUE(sound.Count >= 0 && sound.Count <= kBufferCapacity);
    ASSERT_TRUE(
        std::equal(sound.Samples, sound.Samples + sound.Count, core.Playback().PlayBuffer()));
    const bool peak = std::any_of(sound.Samples, sound.Samples + sound.Count,
                                  [](int16_t s) { return s <= -kPeakLevel || s >= kPeakLevel; });
    ASSERT_EQ(CoreProbe::Status(core).Overdriven, peak);
    ASSERT_EQ(core.Waveform().Polyline().size(), size_t{kWaveViewWidth} + 1);
    ASSERT_EQ(core.Store().RenderSuppress(), 0);
    ASSERT_EQ(renderAllocations_, 0u);
  }

  const std::shared_ptr<const std::string> scratch_ = EnterScratchDir();
  const std::string dir_ = *scratch_;
  FakeWindow window;
  MurmitronCore core{{.Window = &window}};
  FileCommands files{core, window, window};
  std::mt19937 random_{kSeed};
  std::vector<ParamId> controls_[static_cast<size_t>(ParamKind::kProgressBar) + 1];
  std::optional<murmitron::testing::AllocationCounter> counter_;
  size_t renderAllocations_ = 0;
  int32_t renders_ = 0;
};

TEST_F(SoakTest, RandomUserActionsKeepTheProgramConsistent) {
  const int32_t actions = ActionCount();
  for (int32_t i = 0; i < actions; ++i) {
    SCOPED_TRACE(::testing::Message() << "action " << i);
    ASSERT_NO_FATAL_FAILURE(Act());
    ASSERT_NO_FATAL_FAILURE(CheckState());
  }
  EXPECT_GT(renders_, actions / 4) << "most actions render";
}

}  // namespace
}  // namespace murmitron::test
