// Damaged input the fuzz targets found faults with, kept as regression cases of the normal suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/murmitron_core.h"
#include "fakes.h"
#include "scratch_files.h"

namespace murmitron::test {

namespace {

constexpr int32_t kSampleMarkOffsets[kSampleSlotCount] = {3936, 3937};
constexpr ParamId kMarks[kSampleSlotCount] = {ParamId::Byteswapsample1, ParamId::Byteswapsample2};

class RobustnessTest : public ::testing::Test {
 protected:
  void SetUp() override { core.FormCreate(); }

  std::vector<uint8_t> Capture() {
    PresetRecord record;
    core.GetPreset(record);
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
      core.Store.Set(kMarks[slot], c.MarkBefore ? 1 : 0);
      PresetRecord record = core.StartupPreset;  // no sample is found here
      record.Bytes[kSampleMarkOffsets[slot]] = c.Stored ? 1 : 0;
      WriteBytes("marked.mrp", {record.Bytes.begin(), record.Bytes.end()});

      ASSERT_FALSE(core.OpenPreset("marked").has_value());
      EXPECT_EQ(core.Store.Checked(kMarks[slot]), c.Stored);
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
  core.LoadSample2(stored);
  ASSERT_EQ(core.StoredSampleName2, stored);
  ASSERT_FALSE(core.SavePreset("quiet").has_value());
  const std::vector<uint8_t> saved = ReadBytes("quiet.mrp");

  for (const bool sameNameHere : {false, true}) {
    SCOPED_TRACE(sameNameHere ? "a file of the same name here" : "no file of the same name here");
    if (sameNameHere) WriteBytes("quiet.smp", {1, 0, 2, 0});
    ASSERT_FALSE(core.OpenPreset("quiet").has_value());
    EXPECT_EQ(core.Slot2().Count, 0);
    EXPECT_EQ(core.StoredSampleName2, stored);
    EXPECT_EQ(core.Label(LabelId::Sample2Name), "quiet.smp");
    EXPECT_EQ(Capture(), saved);
  }
}

// A curve whose count lies beyond its 128 slots (only data written past the program's own
// checks has one) used to have its end point pinned, and a removed point copied, past the slots.
TEST_F(RobustnessTest, AStrokeOnACurveWithADamagedCountStaysInsideTheSlots) {
  // One pixel per position, so that the points lie 128 pixels apart.
  constexpr int32_t kWidth = kGraphMaxPosition, kHeight = 241;
  constexpr int32_t kSpacing = 128;
  GraphCurve& curve = core.WaveFormCurve;
  for (int32_t k = 0; k < kGraphMaxPoints; ++k) curve.Points[k] = {k * kSpacing, 0};
  curve.Count = 200;

  // A press on point 10 grabs it; the stroke pins the ends, and the last slot is the end.
  curve.PressAt(10 * kSpacing, kHeight / 2, kWidth, kHeight);
  ASSERT_EQ(curve.DragIndex, 10);
  EXPECT_EQ(curve.Points[kGraphMaxPoints - 1].X, kGraphMaxPosition);
  // Far below the area the grabbed interior point goes.
  curve.DragTo(10 * kSpacing, 10 * kHeight, kWidth, kHeight);
  EXPECT_EQ(curve.Count, kGraphMaxPoints - 1);
  EXPECT_EQ(curve.Points[10].X, 11 * kSpacing);
  EXPECT_EQ(curve.Points[kGraphMaxPoints - 2].X, kGraphMaxPosition);
  EXPECT_EQ(curve.DragIndex, -1);
  EXPECT_EQ(curve.GetValue(kGraphMaxPosition / 2), 0);
}

}  // namespace
}  // namespace murmitron::test
