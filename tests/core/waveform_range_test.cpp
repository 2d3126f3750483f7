// The waveform view zoomed to a stretch of the sound: the drawing's own rules, applied to that
// stretch as if it were the whole sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/murmitron_core.h"
#include "core_probe.h"
#include "fakes.h"

namespace murmitron {
namespace {

// All nine view buttons, so the unzoomed check covers every view.
constexpr ParamId kViewButtons[] = {
    ParamId::DrawWaveRadioButton, ParamId::DrawFullWaveRadioButton, ParamId::DrawEnv1RadioButton,
    ParamId::DrawEnv2RadioButton, ParamId::DrawEnv3RadioButton,     ParamId::DrawLFO1RadioButton,
    ParamId::DrawLFO2RadioButton, ParamId::DrawSeqRadioButton,      ParamId::DrawSeqEnvRadioButton};

class WaveformRangeTest : public ::testing::Test {
 protected:
  WaveformRangeTest() {
    // A fixed seed gives the same full-range samples on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(-32768, 32767);
    sound.Buffer().Count = kSoundLength;
    for (int32_t i = 0; i < kSoundLength; ++i) sound.Buffer().Samples[i] = value(random);
  }

  // Selects the view and track bar under a RenderSuppressor, so these settings neither render nor
  // redraw.
  void Check(ParamId button, int32_t trackBar = 0) {
    RenderSuppressor quiet(core.Store());
    core.Store().Set(button, 1);
    core.Store().Set(ParamId::ViewTrackBar, trackBar);
  }

  // Copies the controls into the core's parameters, then draws the view over the stretch
  // begin..end.
  std::vector<WavePoint> Draw(int32_t begin, int32_t end) {
    CoreProbe::CopyParameters(core);
    view.SetVisibleRange(begin, end);
    view.Update(core.Store(), sound.Buffer(), CoreProbe::Modulators(core), CoreProbe::Random(core));
    return view.Polyline();
  }

  // The drawing's rules written out: the row of a value, and the sample a column shows in the
  // "Zoomed" and "Full" views of a sound of n samples starting at `first`.
  static int32_t Row(int64_t v) {
    // Division truncates toward zero, so every value from -255 to 255 lands on the centre row.
    return kWaveViewHeight / 2 - static_cast<int32_t>(((v / 256) * (kWaveViewHeight - 1)) / 256);
  }
  int64_t SampleOf(int64_t first, int64_t n, int64_t index) const {
    // Indices outside the stretch read as 0, as the view draws them.
    return index >= 0 && index < n ? sound.Buffer().Samples[first + index] : 0;
  }

  static constexpr int32_t kSoundLength = 20000;
  FakeWindow window;
  // Only the window is given; the other devices stay null.
  MurmitronCore core{CoreDevices{nullptr, nullptr, nullptr, &window}};
  SampleStorage sound;
  WaveformView view;
};

TEST_F(WaveformRangeTest, ZoomedAndFullDrawTheStretchAsTheWholeSound) {
  const int32_t w = kWaveViewWidth;
  struct Case {
    int32_t Begin, End;
  };
  // Longer and shorter than the zoomed window of 2W samples, at the start, inside, at the end.
  for (const Case c : {Case{0, kSoundLength}, Case{1000, 5000}, Case{7, 1200}, Case{19000, 20000},
                       Case{500, 500 + 2 * w + 1}}) {
    const int64_t n = c.End - c.Begin;
    // Track bar positions at the start, the middle and the end.
    for (const int32_t p : {0, 100, 256}) {
      Check(ParamId::DrawWaveRadioButton, p);
      const std::vector<WavePoint> zoomed = Draw(c.Begin, c.End);
      Check(ParamId::DrawFullWaveRadioButton, p);
      const std::vector<WavePoint> full = Draw(c.Begin, c.End);
      ASSERT_EQ(zoomed.size(), static_cast<size_t>(w + 1));
      ASSERT_EQ(full.size(), static_cast<size_t>(w + 1));
      // The 2W-sample window slides over n - 2W by p/256. For n = 2W + 1, p = 256 gives start 1
      // and p = 100 gives 0. A stretch shorter than 2W makes start negative, so the leading
      // columns read 0.
      const int64_t start = ((n - 2 * w) * p) / 256;
      for (int32_t i = 0; i <= w; ++i) {
        SCOPED_TRACE(testing::Message() << c.Begin << ".." << c.End << " p " << p << " i " << i);
        EXPECT_EQ(zoomed[i].X, i);
        EXPECT_EQ(zoomed[i].Y, Row(SampleOf(c.Begin, n, 2 * i + start)));
        // Column w reads index n, one past the stretch, so the last point is always the zero row.
        EXPECT_EQ(full[i].Y, Row(SampleOf(c.Begin, n, (i * n) / w)));
      }
    }
  }
}

TEST_F(WaveformRangeTest, TheWholeSoundOrNoStretchDrawsAsBefore) {
  for (const ParamId button : kViewButtons) {
    Check(button, 64);
    const std::vector<WavePoint> unzoomed = Draw(0, 0);
    // The whole sound, an empty stretch, one reaching past both ends, and one ending before it
    // begins must all draw as if no stretch were set.
    for (const auto& [begin, end] : {std::pair{0, kSoundLength}, std::pair{300, 300},
                                     std::pair{-5, kSoundLength + 9}, std::pair{900, 100}}) {
      const std::vector<WavePoint> line = Draw(begin, end);
      ASSERT_EQ(line.size(), unzoomed.size());
      for (size_t i = 0; i < line.size(); ++i) {
        EXPECT_EQ(line[i].Y, unzoomed[i].Y) << Index(button) << " " << begin << " " << i;
      }
    }
  }
}

TEST_F(WaveformRangeTest, TheCoreKeepsTheStretchUntilToldOtherwise) {
  Check(ParamId::DrawFullWaveRadioButton);
  // ShowRange must redraw through the window.
  core.Waveform().ShowRange(100, 200);
  EXPECT_GE(window.Draws, 1);
  const std::vector<WavePoint> zoomed = core.Waveform().Polyline();
  // A redraw keeps the stretch shown before it.
  CoreProbe::RedrawWaveform(core);
  EXPECT_EQ(core.Waveform().Polyline().size(), zoomed.size());
  // The range 0..0 returns to the whole sound.
  core.Waveform().ShowRange(0, 0);
  EXPECT_EQ(core.Waveform().Polyline().size(), static_cast<size_t>(kWaveViewWidth + 1));
}

}  // namespace
}  // namespace murmitron
