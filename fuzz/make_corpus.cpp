// Writes the fuzz targets' seed corpus with the program's own writers:
//   murmitron_fuzz_corpus FOLDER
// fills FOLDER/preset, FOLDER/sample, FOLDER/curve and FOLDER/audio. It works in a scratch folder
// without the default samples, as the fuzz targets do, so the start-up record names no sample.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core_probe.h"
#include "curve_input.h"
#include "files/sound_export.h"
#include "fuzz_support.h"

namespace {

using murmitron::CoreProbe;
using murmitron::CurveId;
using murmitron::kSlot1;
using murmitron::MurmitronCore;
using murmitron::ParamId;
using murmitron::PresetRecord;
using murmitron::SaveFormat;
using murmitron::fuzz::CurveEdit;
using murmitron::fuzz::CurveInput;

// The curve editor's drawing area.
constexpr int32_t kAreaWidth = 545;
constexpr int32_t kAreaHeight = 241;

// Places in a preset file that the damaged seed spoils.
constexpr int32_t kFirstWaveTypeOffset = 339;
constexpr int32_t kWaveFormCurveCountOffset = 2430;
constexpr int32_t kEnvelopeCurveCountOffset = 3508;
constexpr int32_t kFirstNoteOffset = 3512;
constexpr int32_t kPatternLengthOffset = 3704;
constexpr int32_t kSample1NameOffset = 3728;
constexpr int32_t kSample1MarkOffset = 3936;
// A preset file this short reaches only the envelopes and LFO 1.
constexpr size_t kShortPresetSize = 104;

using Bytes = std::vector<uint8_t>;

// Prints each written path with its size, so a run lists what the corpus holds.
void Write(const std::string& path, const Bytes& bytes) {
  murmitron::fuzz::WriteFile(path, bytes.data(), bytes.size());
  std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
}

Bytes RecordBytes(const PresetRecord& record) { return {record.Bytes.begin(), record.Bytes.end()}; }

// Writes value into four bytes starting at `at`, lowest first; at + 3 must be inside bytes.
void PutInt32(Bytes& bytes, size_t at, int32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(uint32_t(value) >> (8 * i));
}

// Controls moved away from their start values for the busy preset, by the user's route.
struct Move {
  ParamId Control;
  int32_t Value;
};
// Applied in order through UserSet. Note1ComboBox is set twice, and the second value comes after
// Pattern2RadioButton is selected.
constexpr Move kBusyMoves[] = {
    {ParamId::Oscillator1CheckBox, 1},      {ParamId::Oscillator2CheckBox, 1},
    {ParamId::Oscillator3CheckBox, 1},      {ParamId::SineGeneratorFrequencyBar, 220},
    {ParamId::HarmonicsActiveCheckBox, 1},  {ParamId::Oscillator2RadioButton, 1},
    {ParamId::OscillatorSawRadioButton, 1}, {ParamId::OscillatorFilteredCheckBox, 0},
    {ParamId::Oscillator3RadioButton, 1},   {ParamId::OscillatorCustomRadioButton, 1},
    {ParamId::NoiseVolumeBar, 20},          {ParamId::LFO1RandomRadioButton, 1},
    {ParamId::CutOffActiveBox, 1},          {ParamId::CutOffModulationBox, 1 << 1},
    {ParamId::ResonanceActiveBox, 1},       {ParamId::AverageFilterCheckBox, 1},
    {ParamId::WindowFilterActiveBox, 1},    {ParamId::WrapOverdriveCheckBox, 1},
    {ParamId::FeedBackActiveCheckBox, 1},   {ParamId::AdditionalSilenceScrollBar, 2},
    {ParamId::ReverbActiveCheckBox, 1},     {ParamId::VolumeModulationBox, 1 << 4},
    {ParamId::Note1ComboBox, 12},           {ParamId::Note2ComboBox, 24},
    {ParamId::Note2PortamentoCheckBox, 1},  {ParamId::PatternLengthComboBox, 3},
    {ParamId::NumberOfPatternsComboBox, 1}, {ParamId::Pattern2RadioButton, 1},
    {ParamId::Note1ComboBox, 36},           {ParamId::Note3SustainCheckBox, 1},
    {ParamId::Sample1CheckBox, 1},          {ParamId::CrossFaderBar, 64},
};

// Applies kBusyMoves and copies the sequence into the graph. It then draws one stroke on the
// wave-form curve, writes an eight-sample PCM file into folder, loads that file into slot 1 and
// byte-swaps it.
void MakeBusy(MurmitronCore& core, const std::string& folder) {
  for (const Move& move : kBusyMoves) core.Store().UserSet(move.Control, move.Value);
  core.CopySequenceToGraph();
  // One stroke in the 545 by 241 area: press at (100, 40), drag to (140, 30), release.
  core.EditCurve(CurveId::kWaveForm).PressAt(100, 40, kAreaWidth, kAreaHeight);
  core.EditCurve(CurveId::kWaveForm).DragTo(140, 30, kAreaWidth, kAreaHeight);
  core.EditCurve(CurveId::kWaveForm).Release(kAreaHeight);
  const std::vector<int16_t> sine = {0, 12000, 20000, 12000, 0, -12000, -20000, -12000};
  // The buffer passed is a count of 8 and a pointer to the sine values.
  Write(folder + "/bass.smp",
        murmitron::EncodeSound(SaveFormat::IntelPcm, {8, const_cast<int16_t*>(sine.data())}));
  CoreProbe::LoadSample(core, kSlot1, folder + "/bass.smp");
  core.ByteSwapSample(kSlot1);
}

void MakePresets(const std::string& folder) {
  // Each Make function starts its own core, so state from one seed set does not carry into the
  // next.
  murmitron::fuzz::StartedCore started;
  MurmitronCore& core = started.Core;
  // A zero-byte file.
  Write(folder + "/empty.mrp", {});
  Write(folder + "/startup.mrp", RecordBytes(murmitron::CoreProbe::StartupPreset(core)));

  MakeBusy(core, folder);
  // After this only preset files remain in the folder.
  std::filesystem::remove(folder + "/bass.smp");
  PresetRecord busy;
  busy = core.CapturePreset();
  Bytes bytes = RecordBytes(busy);
  Write(folder + "/busy.mrp", bytes);
  // The first kShortPresetSize (104) bytes of the busy record; the record must be at least that
  // long.
  Write(folder + "/short.mrp", Bytes(bytes.begin(), bytes.begin() + kShortPresetSize));

  // What a damaged file may hold where the program has to repair or refuse.
  bytes[kFirstWaveTypeOffset] = 12;
  PutInt32(bytes, kWaveFormCurveCountOffset, 1);
  PutInt32(bytes, kEnvelopeCurveCountOffset, 200);
  PutInt32(bytes, kFirstNoteOffset, 99);
  PutInt32(bytes, kPatternLengthOffset, 40);
  bytes[kSample1NameOffset] = 255;
  bytes[kSample1MarkOffset] = 1;
  Write(folder + "/damaged.mrp", bytes);
}

// A short piece of the busy sound: it keeps the seeds small.
constexpr int32_t kSeedSamples = 600;
// Applies the busy controls, picks the short length and renders. The result points into the core's
// sound, so it is only valid while that core lives and does not render again. The render must give
// at least kSeedSamples samples.
murmitron::SampleBuffer BusyPiece(MurmitronCore& core) {
  for (const Move& move : kBusyMoves) core.Store().UserSet(move.Control, move.Value);
  murmitron::fuzz::ChooseShortLength(core);
  murmitron::fuzz::RenderNow(core);
  return {kSeedSamples, core.Sound().Samples};
}

// Writes the same short piece in four formats, plus a seven-byte file.
void MakeSamples(const std::string& folder) {
  murmitron::fuzz::StartedCore started;
  // started outlives piece in this function, as piece reads that core's sound.
  const murmitron::SampleBuffer piece = BusyPiece(started.Core);
  Write(folder + "/intel.smp", murmitron::EncodeSound(SaveFormat::IntelPcm, piece));
  Write(folder + "/motorola.smp", murmitron::EncodeSound(SaveFormat::MotorolaPcm, piece));
  Write(folder + "/sound.wav", murmitron::EncodeSound(SaveFormat::Wav, piece));
  Write(folder + "/sound.xi", murmitron::EncodeSound(SaveFormat::Xi, piece));
  // Seven bytes, an odd length that leaves half a sample.
  Write(folder + "/odd.smp", {1, 2, 3, 4, 5, 6, 7});
}

// The common audio formats the import reads, from the program's own export of a short piece.
void MakeAudio(const std::string& folder) {
  murmitron::fuzz::StartedCore started;
  const murmitron::SampleBuffer piece = BusyPiece(started.Core);
  Write(folder + "/sound.wav", murmitron::EncodeSound(SaveFormat::Wav, piece));
  for (const SaveFormat format :
       {SaveFormat::Flac, SaveFormat::Ogg, SaveFormat::Aiff, SaveFormat::WavLoop}) {
    Bytes bytes;
    // A truthy result skips the format without writing a file.
    if (murmitron::EncodeSoundFile(format, piece, bytes)) continue;
    // The -loop suffix keeps the WavLoop seed's name apart from the plain one.
    Write(folder + "/sound" + (format == SaveFormat::WavLoop ? "-loop" : "") +
              murmitron::SoundExtension(format),
          bytes);
  }
}

void MakeCurves(const std::string& folder) {
  // A flat two-point curve spanning the whole position range, edited by two strokes.
  CurveInput flat;
  flat.Count = 2;
  flat.Points = {{0, 0}, {murmitron::kGraphMaxPosition, 0}};
  flat.Width = kAreaWidth;
  flat.Height = kAreaHeight;
  // The second drag goes to row -100000, far outside the 241-row area.
  flat.Steps = {
      {CurveEdit::kPress, 0, 0},     {CurveEdit::kDrag, 200, 60},      {CurveEdit::kRelease, 0, 0},
      {CurveEdit::kPress, 300, 200}, {CurveEdit::kDrag, 300, -100000}, {CurveEdit::kRelease, 0, 0},
      {CurveEdit::kEvaluate, 0, 0},  {CurveEdit::kReverse, 0, 0},      {CurveEdit::kInvert, 0, 0}};
  Write(folder + "/strokes.curve", murmitron::fuzz::EncodeCurveInput(flat));

  // The sequencer's copy: vertical steps and values beyond 16 bits.
  murmitron::fuzz::StartedCore started;
  MurmitronCore& core = started.Core;
  // Same controls and sequence copy as MakeBusy, in a fresh core without the stroke or the sample.
  for (const Move& move : kBusyMoves) core.Store().UserSet(move.Control, move.Value);
  core.CopySequenceToGraph();
  const murmitron::GraphCurve& copied = CoreProbe::Curve(core, CurveId::kEnvelope);
  CurveInput sequencer;
  sequencer.Count = copied.Count;
  // Copies only the first Count points, the slots the curve uses.
  sequencer.Points.assign(copied.Points.begin(), copied.Points.begin() + copied.Count);
  sequencer.Width = kAreaWidth;
  sequencer.Height = kAreaHeight;
  sequencer.Steps = {{CurveEdit::kEvaluate, 0, 0}, {CurveEdit::kPress, 270, 120}};
  Write(folder + "/sequencer.curve", murmitron::fuzz::EncodeCurveInput(sequencer));

  CurveInput damaged = flat;
  // Count 200 and DragIndex 150 both exceed the two points the list holds.
  damaged.Count = 200;
  damaged.DragIndex = 150;
  // A drag with no press before it, then an append, then an evaluation.
  damaged.Steps = {
      {CurveEdit::kDrag, 10, 10}, {CurveEdit::kAppend, 5, 5}, {CurveEdit::kEvaluate, 0, 0}};
  Write(folder + "/damaged.curve", murmitron::fuzz::EncodeCurveInput(damaged));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  // Made absolute before EnterScratchFolder changes the current directory; a relative FOLDER would
  // otherwise resolve inside the scratch folder.
  const std::string root = std::filesystem::absolute(argv[1]).string();
  murmitron::fuzz::EnterScratchFolder();
  // The four subfolder names match the folders the Make functions below write into.
  for (const char* target : {"preset", "sample", "curve", "audio"}) {
    std::filesystem::create_directories(root + "/" + target);
  }
  MakePresets(root + "/preset");
  MakeSamples(root + "/sample");
  MakeCurves(root + "/curve");
  MakeAudio(root + "/audio");
  return 0;
}
