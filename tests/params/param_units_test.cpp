#include "params/param_units.h"

#include <gtest/gtest.h>

#include <string>

#include "params/parameters.h"

namespace murmitron {
namespace {

// A value as people read it, in the control's own unit; the numbers agree with the value labels
// where a label shows the same unit ("Delay: 79.819ms", "PreOverdrive: 1.5").
TEST(ParamUnitsTest, ValuesReadInTheirControlsUnits) {
  const struct {
    ParamId Id;
    int32_t Value;
    const char* Text;
  } kCases[] = {
      {ParamId::PreOverdriveScrollBar, 24, "1.5x"},
      {ParamId::WrapOverdriveScrollBar, 48, "1.5x"},
      {ParamId::FeedBackDelayScrollBar, 220, "79.819ms"},
      {ParamId::Env1AttackBar, 128, "50.0%"},
      {ParamId::Env2AmplitudeBar, 512, "50.0%"},
      {ParamId::LFO1AmplitudeBar, 256, "6.25%"},
      {ParamId::LFO2FrequencyBar, 40, "2.5Hz"},
      {ParamId::FrequencyBar, 4410, "22050Hz"},
      {ParamId::SineGeneratorRelativeFrequencyBar, 1000, "100.0%"},
      {ParamId::SineGeneratorPhaseBar, 64, "90\u00B0"},
      {ParamId::ResonanceCalmingSpeedBar, 240, "0.063"},
      {ParamId::AdditionalSilenceScrollBar, 64, "0.50s"},
      {ParamId::Oscillator3CheckBox, 1, "on"},
      {ParamId::DrawEnv1RadioButton, 0, "off"},
      {ParamId::SampleLengthComboBox, 2, "Custom"},
      {ParamId::Note1ComboBox, 0, "---"},
      {ParamId::Note1ComboBox, -1, "none"},
      {ParamId::VolumeModulationBox, 1 | 1 << 4 | 1 << 9, "None+LFO1+SeqEnv"},
      {ParamId::CutOffModulationBox, 1 << 8, "Seq"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FormatValue(c.Id, c.Value), c.Text) << Info(c.Id).Name << " at " << c.Value;
  }
}

TEST(ParamUnitsTest, TitlesAndRolesComeFromTheTable) {
  EXPECT_EQ(TitleOf(ParamId::Env1AttackBar), "Env1 Attack");
  EXPECT_EQ(TitleOf(ParamId::LFO2RandomRadioButton), "LFO2 Random");
  EXPECT_EQ(TitleOf(ParamId::Note16PortamentoCheckBox), "Note16 Portamento");
  EXPECT_EQ(TitleOf(ParamId::FW_WindowPosBar), "FW Window Pos");
  // The user sets sound settings, view and device choices; the program alone sets the rest.
  EXPECT_TRUE(UserSettable(ParamId::Env1AttackBar));
  EXPECT_TRUE(UserSettable(ParamId::DrawFullWaveRadioButton));
  EXPECT_TRUE(UserSettable(ParamId::SineGeneratorMidiThruCheckBox));
  EXPECT_FALSE(UserSettable(ParamId::AutoRegenerateCheckBox));
  EXPECT_FALSE(UserSettable(ParamId::PeakCheckButton));
  EXPECT_FALSE(UserSettable(ParamId::RenderProgressBar));
  // Levels are what the mutation keeps near their start.
  EXPECT_TRUE(Info(UnitOf(ParamId::Harmonic7Bar)).Level);
  EXPECT_TRUE(Info(UnitOf(ParamId::PostOverdriveScrollBar)).Level);
  EXPECT_FALSE(Info(UnitOf(ParamId::Env3BaseBar)).Level);
}

}  // namespace
}  // namespace murmitron
