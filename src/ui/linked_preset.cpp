#include "ui/linked_preset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUndoStack>
#include <filesystem>
#include <utility>

#include "core/murmitron_core.h"
#include "files/preset_file.h"
#include "files/sample_import.h"
#include "ui/edit_history.h"
#include "ui/main_window.h"

namespace murmitron {

LinkedPreset::LinkedPreset(MainWindow& window, std::string path)
    : QObject(&window), window_(window), path_(std::move(path)) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMilliseconds);
  connect(&settle_, &QTimer::timeout, this, &LinkedPreset::WriteWhenChanged);
  // Every change the window takes (a bar, a menu command, an undo) moves the history, also a
  // change that joins the step before it.
  connect(&window_.History().Stack(), &QUndoStack::indexChanged, &settle_,
          qOverload<>(&QTimer::start));
}

std::string LinkedPreset::Open() {
  if (!QFileInfo(QFile::decodeName(path_.c_str())).isFile()) {
    return "The linked preset \"" + path_ + "\" does not exist.";
  }
  // Whoever wrote the file put the samples it names beside it; the current directory is only
  // borrowed for the opening, so that the file dialogs still start where the user works.
  const QString before = QDir::currentPath();
  QDir::setCurrent(QFileInfo(QFile::decodeName(path_.c_str())).absolutePath());
  window_.OpenPreset(path_);
  QDir::setCurrent(before);
  // The window has told the user what went wrong.
  if (window_.PresetPath() != path_) return "The linked preset could not be opened.";
  written_ = window_.Core().CapturePreset();
  // The samples were read from beside the file: they are there already.
  for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
    besides_[slot] = SampleBytes(written_, slot);
  }
  // The file holds these settings: closing the window has nothing to ask.
  window_.History().Stack().setClean();
  return "";
}

void LinkedPreset::WriteWhenChanged() {
  const PresetRecord now = window_.Core().CapturePreset();
  if (now.Bytes == written_.Bytes) return;
  // The samples first: a follower reads them as soon as the preset changes. Each file is
  // written aside and renamed over the old one, so a reader never sees half of it.
  if (!CopySamplesBeside(now)) return;
  if (FileResult error = SavePresetFile(path_, now)) {
    window_.ShowFileError(error->Text, path_);
    return;
  }
  written_ = now;
  window_.History().Stack().setClean();
}

std::vector<uint8_t> LinkedPreset::SampleBytes(const PresetRecord& record, int32_t slot) const {
  const std::string stored = StoredSampleName(record, slot);
  if (stored.empty() || std::filesystem::path(stored).is_absolute()) return {};
  const SampleBuffer& samples = window_.Core().Slots().Samples(slot);
  return RawSampleBytes({samples.Samples, static_cast<size_t>(samples.Count)},
                        StoredByteSwap(record, slot));
}

bool LinkedPreset::CopySamplesBeside(const PresetRecord& record) {
  for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
    std::vector<uint8_t> bytes = SampleBytes(record, slot);
    if (bytes.empty() || bytes == besides_[slot]) continue;
    const std::string copy = SampleBesidePreset(path_, StoredSampleName(record, slot));
    if (FileResult error = ReplaceFile(copy, bytes)) {
      window_.ShowFileError(error->Text, copy);
      return false;
    }
    besides_[slot] = std::move(bytes);
  }
  return true;
}

}  // namespace murmitron
