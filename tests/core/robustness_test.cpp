// Damaged input the fuzz targets found faults with, kept as regression cases of the normal suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/murmitron_core.h"
#include "core_probe.h"
#include "fakes.h"
#include "preset_offsets.h"
#include "scratch_files.h"

namespace murmitron::test {

namespace {

constexpr int32_t kSampleMarkOffsets[kSampleSlotCount] = {kSample1MarkOffset, kSample2MarkOffset};
constexpr ParamId kMarks[kSampleSlotCount] = {ParamId::Byteswapsample1, ParamId::Byteswapsample2};

class RobustnessTest : public ::testing::Test {
 protected:
  void SetUp() override { core.Start(); }

  std::vector<uint8_t> Capture() {
    PresetRecord record;
    record = core.CapturePreset();
    return {record.Bytes.begin(), record.Bytes.end()};
  }

  const std::shared_ptr<const std::string> scratch_ = EnterScratchDir();
  FakeWindow window;
  MurmitronCore core{{.Window = &window}};
};

// The mark of a slot whose sample is missing used to be toggled by the apply, so it flipped at
// every save and open: the mark in the file and the mark after opening it must agree.
TEST_F(RobustnessTest, AStoredByteSwapMarkOfAMissingSampleIsKeptAsStored) {
  const struct {
    bool MarkBefore;
    bool Stored;
  } kCases[] = {{false, true}, {true, true}, {true, false}, {false, false}};
  for (const auto& c : kCases) {
    for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
      SCOPED_TRACE(::testing::Message() << "slot " << slot + 1 << " mark before " << c.MarkBefore
                                        << " stored " << c.Stored);
      core.Store().Set(kMarks[slot], c.MarkBefore ? 1 : 0);
      PresetRecord record = CoreProbe::StartupPreset(core);  // no sample is found here
      record.Bytes[kSampleMarkOffsets[slot]] = c.Stored ? 1 : 0;
      WriteBytes("marked.mrp", {record.Bytes.begin(), record.Bytes.end()});

      ASSERT_FALSE(core.OpenPreset("marked").has_value());
      EXPECT_EQ(core.Store().Checked(kMarks[slot]), c.Stored);
      const std::vector<uint8_t> opened = Capture();
      ASSERT_FALSE(core.SavePreset("again").has_value());
      ASSERT_FALSE(core.OpenPreset("again").has_value());
      EXPECT_EQ(Capture(), opened);
      EXPECT_EQ(ReadBytes("again.mrp"), opened);
    }
  }
}

// An empty sample file loads as no samples, and used to be taken for a missing one: the apply
// then tried the bare name in the current directory, which replaced or lost the stored path.
TEST_F(RobustnessTest, AStoredEmptySampleFileIsLoadedWhereItIs) {
  ASSERT_TRUE(std::filesystem::create_directory("samples"));
  const std::string stored = std::filesystem::absolute("samples/quiet.smp").string();
  WriteBytes(stored, {});
  CoreProbe::LoadSample(core, kSlot2, stored);
  ASSERT_EQ(core.Slots().StoredName(kSlot2), stored);
  ASSERT_FALSE(core.SavePreset("quiet").has_value());
  const std::vector<uint8_t> saved = ReadBytes("quiet.mrp");

  for (const bool sameNameHere : {false, true}) {
    SCOPED_TRACE(sameNameHere ? "a file of the same name here" : "no file of the same name here");
    if (sameNameHere) WriteBytes("quiet.smp", {1, 0, 2, 0});
    ASSERT_FALSE(core.OpenPreset("quiet").has_value());
    EXPECT_EQ(core.Slots().Samples(kSlot2).Count, 0);
    EXPECT_EQ(core.Slots().StoredName(kSlot2), stored);
    EXPECT_EQ(core.Label(LabelId::Sample2Name), "quiet.smp");
    EXPECT_EQ(Capture(), saved);
  }
}

// A curve whose count lies beyond its 128 slots (only data written past the program's own
// checks has one) used to reach a stroke, which then pinned an end point and copied a removed
// point past the slots. Such a curve now becomes the flat zero line as it comes in, and strokes
// work on that.
TEST_F(RobustnessTest, ACurveWithADamagedCountComesInAsTheFlatLine) {
  constexpr int32_t kWidth = 545, kHeight = 241;
  constexpr int32_t kSpacing = 128;
  GraphCurve damaged;
  for (int32_t k = 0; k < kGraphMaxPoints; ++k) damaged.Points[k] = {k * kSpacing, 1000};
  damaged.Count = 200;
  DrawnCurve& curve = core.EditCurve(CurveId::kWaveForm);
  curve.Load(damaged);
  ASSERT_EQ(curve.Curve().Count, 2);
  EXPECT_EQ(curve.Curve().Points[1], (GraphPoint{kGraphMaxPosition, 0}));

  // A press in the middle inserts a point between the two ends, and the stroke stays inside.
  curve.PressAt(kWidth / 2, kHeight / 4, kWidth, kHeight);
  ASSERT_EQ(curve.DragIndex(), 1);
  curve.DragTo(kWidth / 2, 10 * kHeight, kWidth, kHeight);
  EXPECT_EQ(curve.Curve().Count, 2);
  EXPECT_EQ(curve.DragIndex(), -1);
  EXPECT_EQ(curve.Curve().Value(kGraphMaxPosition / 2), 0);
}

}  // namespace
}  // namespace murmitron::test
