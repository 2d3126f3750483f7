/*
 * Runs the window's file dialogs: AskForFile picks an open or save dialog and its filter by kind,
 * and AskForExport builds a save dialog whose filters follow kSaveFormats row by row, so a
 * filter's position is the format's row.
 */
#include "ui/audio_file_dialogs.h"

#include <QFileDialog>
#include <QStringList>
#include <algorithm>

#include "ui/export_options.h"

namespace murmitron {
namespace {

const QString kSampleFilter = QStringLiteral("Sample files (*.smp *.wav *.pcm);;All files (*)");
const QString kPresetFilter = QStringLiteral("Murmitron presets (*.mrp)");
const QString kAudioFilter = QStringLiteral(
    "Audio files (*.wav *.aif *.aiff *.flac *.ogg *.oga *.opus *.mp3 *.au *.caf *.w64);;"
    "All files (*)");

}  // namespace

bool AskForFile(QWidget* parent, FileDialogKind kind, std::string& fileName) {
  const QString start = QString::fromStdString(fileName);
  QString chosen;
  switch (kind) {
    case FileDialogKind::kOpenSample:
      chosen =
          QFileDialog::getOpenFileName(parent, QObject::tr("Open sample"), start, kSampleFilter);
      break;
    case FileDialogKind::kOpenPreset:
      chosen =
          QFileDialog::getOpenFileName(parent, QObject::tr("Open preset"), start, kPresetFilter);
      break;
    case FileDialogKind::kSavePreset:
      // The command asks about replacing, for the name with ".mrp" appended.
      chosen =
          QFileDialog::getSaveFileName(parent, QObject::tr("Save preset"), start, kPresetFilter,
                                       nullptr, QFileDialog::DontConfirmOverwrite);
      break;
    case FileDialogKind::kImportAudio:
      chosen =
          QFileDialog::getOpenFileName(parent, QObject::tr("Import audio"), start, kAudioFilter);
      break;
  }
  // An empty name means the dialog was cancelled; fileName keeps its start value.
  if (chosen.isEmpty()) return false;
  fileName = chosen.toStdString();
  return true;
}

bool AskForExport(QWidget* parent, MurmitronCore& core, const QString& title, std::string& fileName,
                  int32_t& filter) {
  QStringList filters;
  for (const SaveFormatInfo& entry : kSaveFormats)
    filters << QString::fromLatin1(entry.ExportFilter);
  // The command asks about replacing, for the name with the format's extension appended.
  QFileDialog dialog(parent, QObject::tr("Export sound as"), QString::fromStdString(fileName));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(filters);
  // value() gives an empty string for a row outside the list instead of failing.
  dialog.selectNameFilter(filters.value(filter));
  // The options widget lives in this dialog and is read only after it is accepted.
  ExportOptions* options = AddExportOptions(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = dialog.selectedFiles().constFirst().toStdString();
  // indexOf gives -1 for a filter not in the list; clamping sends that to row 0.
  filter =
      static_cast<int32_t>(std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0));
  // Options are remembered and handed to the core only after acceptance, so cancelling changes
  // neither.
  options->Remember();
  core.SetExportFinishing(options->Finishing(), title.toStdString());
  return true;
}

}  // namespace murmitron
