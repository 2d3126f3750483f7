#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/murmitron_core.h"
#include "core_probe.h"
#include "fakes.h"

namespace murmitron {
namespace {

constexpr int32_t kCentreRow = 36;

// The view over a sound of its own, with the sources as a core's parameter copy makes them from
// the controls (adjust may change them afterwards).
class WaveformViewTest : public ::testing::Test {
 protected:
  // Sets a control the way a bulk update does, so its handler neither renders nor redraws.
  void Set(ParamId id, int32_t value) {
    RenderSuppressor quiet(core.Store());
    core.Store().Set(id, value);
  }

  // Draws the view chosen by button and returns its rows, column by column.
  std::vector<int32_t> Rows(ParamId button) {
    Set(button, 1);
    CoreProbe::CopyParameters(core);
    ModulatorParams modulators = CoreProbe::Modulators(core);
    if (adjust) adjust(modulators);
    view.Update(core.Store(), sound.Buffer(), modulators, CoreProbe::Random(core));
    std::vector<int32_t> rows;
    for (const WavePoint& point : view.Polyline()) rows.push_back(point.Y);
    return rows;
  }

  void SetSound(int32_t count, int16_t fill = 0) {
    sound.Buffer().Count = count;
    std::fill_n(sound.Buffer().Samples, count, fill);
  }
  int16_t* Samples() { return sound.Buffer().Samples; }

  FakeWindow window;
  MurmitronCore core{CoreDevices{nullptr, nullptr, nullptr, &window}};
  SampleStorage sound;
  WaveformView view;
  std::function<void(ModulatorParams&)> adjust;
};

TEST_F(WaveformViewTest, PolylineHasAPointPerColumnAndOneMoreAndIsDrawn) {
  CoreProbe::RedrawWaveform(core);
  const std::vector<WavePoint>& line = core.Waveform().Polyline();
  ASSERT_EQ(line.size(), static_cast<size_t>(kWaveViewWidth + 1));
  for (int32_t i = 0; i <= kWaveViewWidth; ++i) EXPECT_EQ(line[i].X, i);
  EXPECT_EQ(window.Draws, 1);
}

// With as many samples as columns, "Full" shows sample i in column i.
TEST_F(WaveformViewTest, SampleValuesMapToRowsOverTheHeight) {
  struct Case {
    int16_t value;
    int32_t row;
  };
  const Case cases[] = {{32767, 1},         {-32767, 71}, {0, kCentreRow}, {255, kCentreRow},
                        {-255, kCentreRow}, {-32768, 72}, {16384, 18}};
  SetSound(kWaveViewWidth);
  for (size_t k = 0; k < std::size(cases); ++k) Samples()[k] = cases[k].value;
  const std::vector<int32_t> rows = Rows(ParamId::DrawFullWaveRadioButton);
  for (size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(rows[k], cases[k].row) << k;
  // The column after the last names no sample.
  EXPECT_EQ(rows[kWaveViewWidth], kCentreRow);
}

TEST_F(WaveformViewTest, ZoomWindowSpansTwiceTheWidthAndMovesWithTheTrackBar) {
  // 2W + 1 samples: the window can move by one sample only, at the track bar's end.
  SetSound(2 * kWaveViewWidth + 1);
  Samples()[1] = 32767;
  Samples()[2 * kWaveViewWidth] = -32767;
  struct Case {
    int32_t trackBar, firstRow, lastRow;
  };
  const Case cases[] = {{0, kCentreRow, 71}, {255, kCentreRow, 71}, {256, 1, kCentreRow}};
  for (const Case& c : cases) {
    Set(ParamId::ViewTrackBar, c.trackBar);
    const std::vector<int32_t> rows = Rows(ParamId::DrawWaveRadioButton);
    EXPECT_EQ(rows.front(), c.firstRow) << c.trackBar;
    EXPECT_EQ(rows.back(), c.lastRow) << c.trackBar;
  }
}

TEST_F(WaveformViewTest, SamplesOutsideTheSoundAreDrawnAsZero) {
  // Storage past the sound's end holds -32767 (row 71), which must never show.
  std::fill_n(Samples(), kBufferCapacity, int16_t{-32767});
  for (const int32_t count : {0, 1, 10}) {
    SCOPED_TRACE(count);
    SetSound(count, 32767);
    for (const int32_t trackBar : {0, 128, 256}) {
      Set(ParamId::ViewTrackBar, trackBar);
      const std::vector<int32_t> zoomed = Rows(ParamId::DrawWaveRadioButton);
      const auto shown = std::count(zoomed.begin(), zoomed.end(), 1);
      EXPECT_EQ(shown + std::count(zoomed.begin(), zoomed.end(), kCentreRow), std::ssize(zoomed));
      // At the track bar's start the window begins at sample 0: every second sample shows.
      if (trackBar == 0) {
        EXPECT_EQ(shown, (count + 1) / 2);
      }
    }
    const std::vector<int32_t> full = Rows(ParamId::DrawFullWaveRadioButton);
    EXPECT_EQ(std::count(full.begin(), full.end(), 1), count > 0 ? kWaveViewWidth : 0);
    EXPECT_EQ(full.back(), kCentreRow);
  }
}

TEST_F(WaveformViewTest, EnvelopesRunOverTheWidthAndLfosOverTheSound) {
  // The default envelope over 553 columns: a cycle of 554, fading out over 389 of them.
  const std::vector<int32_t> env = Rows(ParamId::DrawEnv1RadioButton);
  EXPECT_EQ(env[0], 1);
  EXPECT_LT(env[100], kCentreRow);
  EXPECT_EQ(env[389], kCentreRow);

  // A 2 Hz LFO at full amplitude over 25 samples per column: column 441 is sample 11025, a
  // quarter second, half a period.
  Set(ParamId::LFO1AmplitudeBar, 4096);
  SetSound(25 * kWaveViewWidth);
  const std::vector<int32_t> lfo = Rows(ParamId::DrawLFO1RadioButton);
  EXPECT_EQ(lfo[0], 1);
  EXPECT_EQ(lfo[441], 71);
}

TEST_F(WaveformViewTest, SequencerCurvesRunOverTheWidthAndMayLeaveTheBox) {
  // Two patterns of one step: 440 Hz (14080 in 1/32 Hz), then the table's top note, which only
  // a transposition of the hidden pattern reaches (13291 Hz: 425312).
  Set(ParamId::PatternLengthComboBox, 0);
  Set(ParamId::NumberOfPatternsComboBox, 1);
  Set(ParamId::Note1ComboBox, 70);
  adjust = [](ModulatorParams& m) { m.Steps[kPatternSteps].Note = 129; };
  const std::vector<int32_t> rows = Rows(ParamId::DrawSeqRadioButton);
  EXPECT_EQ(rows[0], 21);
  EXPECT_EQ(rows[276], 21);
  EXPECT_EQ(rows[277], 36 - (1661 * 72) / 256);

  // The sequencer envelope at its default amplitude, 32768.
  EXPECT_EQ(Rows(ParamId::DrawSeqEnvRadioButton)[0], 0);
}

TEST_F(WaveformViewTest, TrackBarRedrawsOnlyTheZoomedView) {
  int32_t position = 100;
  for (const ParamId button : {ParamId::DrawFullWaveRadioButton, ParamId::DrawEnv2RadioButton,
                               ParamId::DrawLFO1RadioButton, ParamId::DrawWaveRadioButton}) {
    Set(button, 1);
    const int32_t draws = window.Draws;
    core.Store().UserSet(ParamId::ViewTrackBar, ++position);
    EXPECT_EQ(window.Draws - draws, button == ParamId::DrawWaveRadioButton ? 1 : 0)
        << Info(button).Name;
  }
}

}  // namespace
}  // namespace murmitron
