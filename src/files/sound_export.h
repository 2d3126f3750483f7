// Saving the rendered sound as a new file: raw 16-bit PCM in either byte order, RIFF WAVE or an
// extended instrument with one delta-coded sample, written byte for byte here; sounds rendered at
// several keys as one extended instrument with a sample per key; and, through the audio library,
// the common formats musicians load elsewhere (FLAC, Ogg Vorbis, AIFF, a WAV that carries the play
// loop).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/note_table.h"
#include "engine/sample_buffer.h"
#include "files/file_errors.h"
#include "params/parameters.h"

namespace murmitron {

// The saving formats, in the order of the "Saving format" buttons, then the export formats that
// only "Export sound as..." and the renderer offer.
enum class SaveFormat : int32_t { MotorolaPcm, IntelPcm, Wav, Xi, Flac, Ogg, Aiff, WavLoop };

// Every format once: how the renderer's --format names it, the extension of its files, the
// "Saving format" button that selects it (none for the export formats) and its filter in the
// "Export sound as..." dialog. The rows are in the order of that dialog's filters.
struct SaveFormatInfo {
  SaveFormat Format;
  const char* CliName;
  // ".smp" for both raw orders, so that they share one sequence of names.
  const char* Extension;
  std::optional<ParamId> Button;
  const char* ExportFilter;
};
inline constexpr SaveFormatInfo kSaveFormats[] = {
    {SaveFormat::Flac, "flac", ".flac", std::nullopt, "FLAC (*.flac)"},
    {SaveFormat::Ogg, "ogg", ".ogg", std::nullopt, "Ogg Vorbis (*.ogg)"},
    {SaveFormat::Aiff, "aiff", ".aiff", std::nullopt, "AIFF (*.aiff *.aif)"},
    {SaveFormat::WavLoop, "wav-loop", ".wav", std::nullopt, "WAV with the play loop (*.wav)"},
    {SaveFormat::Wav, "wav", ".wav", ParamId::SaveTypeWAVRadioButton, "WAV (*.wav)"},
    {SaveFormat::Xi, "xi", ".xi", ParamId::SaveTypeXIRadioButton, "Extended instrument (*.xi)"},
    {SaveFormat::IntelPcm, "raw-le", ".smp", ParamId::SaveTypeIntelPCMRadioButton,
     "Raw PCM, Intel byte order (*.smp)"},
    {SaveFormat::MotorolaPcm, "raw-be", ".smp", ParamId::SaveTypeMotorolaPCMRadioButton,
     "Raw PCM, Motorola byte order (*.smp)"},
};
// The format checked at start, also taken if a program setting has left none checked.
inline constexpr SaveFormat kStartSaveFormat = SaveFormat::Xi;

const SaveFormatInfo& Info(SaveFormat format);
inline const char* SoundExtension(SaveFormat format) { return Info(format).Extension; }

inline constexpr int32_t kWavHeaderSize = 44;
inline constexpr int32_t kXiHeaderSize = 338;

// "Snd" + n + the format's extension: Snd0.xi, Snd1.xi, ...
std::string SoundFileName(int32_t n, SaveFormat format);

// The whole content of a file of one of the four saving formats for `sound`: the header, if the
// format has one, then the 2N bytes of sample data. The sound itself is not touched.
std::vector<uint8_t> EncodeSound(SaveFormat format, const SampleBuffer& sound);
// The content of a file of any format; only the common formats can fail (the library's text). A
// format that carries the pitch says `root`.
FileResult EncodeSoundFile(SaveFormat format, const SampleBuffer& sound,
                           std::vector<uint8_t>& content, const RootNote& root = kNoPitch);

// A sound rendered at a MIDI key (0..127).
struct KeyedSound {
  int32_t Key;
  SampleBuffer Sound;
};

inline constexpr int32_t kXiMaxSamples = 16;
inline constexpr int32_t kXiNoteCount = 96;

// Which of the rendered keys plays `key`: the nearest, the lower one on a tie. The result is an
// index into `keys`, which holds at least one.
int32_t NearestKey(std::span<const int32_t> keys, int32_t key);

// An extended instrument with one sample per sound (1 to kXiMaxSamples), in the given order. Each
// note plays the sample of the nearest key (with C-4 at key 60), and each sample is tuned so that
// its own key's note plays it at the speed it was rendered at: at its pitch.
std::vector<uint8_t> EncodeKeyedInstrument(std::span<const KeyedSound> sounds);

struct SoundExport {
  std::string Name;  // the name chosen, without the directory; empty when none was created
  FileResult Error;
};

// Writes `sound` into a new file under the first free name SoundFileName(0, format),
// SoundFileName(1, format), ... in `directory` (the current directory when empty). An existing
// file, whatever its access rights, is never opened for writing: its name is skipped, also when
// it appears between two attempts. When writing fails, the new file is removed again.
SoundExport ExportSound(const std::string& directory, SaveFormat format, const SampleBuffer& sound);

// Writes `sound` to the file `path` itself, for callers that name the file. Without `replace` an
// existing file, whatever it is, is refused ("File access denied", with `taken` set). With
// `replace` the content goes into a temporary file beside the target first and takes its place
// only when complete on disk, so a failure leaves an old file as it was; a write-protected file
// or a folder is not replaced, a symbolic link is written through, and the old file's access
// rights are kept.
FileResult WriteSoundFile(const std::string& path, SaveFormat format, const SampleBuffer& sound,
                          bool replace, bool& taken, const RootNote& root = kNoPitch);

// The two writes above for content made elsewhere: under the first free "Snd" + n + extension
// name in `directory`, or at `path`.
SoundExport ExportFile(const std::string& directory, const std::string& extension,
                       const std::vector<uint8_t>& content);
FileResult WriteFileAt(const std::string& path, const std::vector<uint8_t>& content, bool replace,
                       bool& taken);

}  // namespace murmitron
