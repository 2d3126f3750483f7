// The finishing options of "Export sound as...", shown in the export dialog beside the file type:
// level, trim, fades, loop crossfade, rate and depth, remembered between runs. Only the export
// formats take them; for the four saving formats the panel stands disabled.
#pragma once

#include <QWidget>

#include "files/finishing.h"
#include "files/sound_export.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFileDialog;

namespace murmitron {

class ExportOptions : public QWidget {
  Q_OBJECT

 public:
  explicit ExportOptions(QWidget* parent = nullptr);

  ExportFinishing Finishing() const;
  void SetFinishing(const ExportFinishing& finishing);
  // What the settings file holds (the start values when it holds nothing), and keeping it.
  void Restore();
  void Remember() const;
  // Enables what `format` can carry: nothing for the saving formats, no depth for Vorbis, no
  // float for FLAC, the loop crossfade for the looped WAV only.
  void FitFormat(SaveFormat format);

 private:
  QComboBox* level_;
  QDoubleSpinBox* levelValue_;
  QDoubleSpinBox* ceiling_;
  QCheckBox* trim_;
  QDoubleSpinBox* trimBelow_;
  QDoubleSpinBox* fadeIn_;
  QDoubleSpinBox* fadeOut_;
  QDoubleSpinBox* crossfade_;
  QComboBox* rate_;
  QComboBox* depth_;
};

// Puts the options, as last remembered, under the file type of Qt's own file dialog (a native
// one has no room for them), following the file type chosen; the filters are kSaveFormats's.
ExportOptions* AddExportOptions(QFileDialog& dialog);

}  // namespace murmitron
