/*
 * Builds the finishing panel for Qt's export dialog and converts between its boxes and an
 * ExportFinishing. SetFinishing fills every box with the level box's signals held off, and
 * Finishing reads back only what is enabled. Restore and Remember carry the box contents through
 * ProgramSettings under one group. FitFormat, driven by the dialog's filter choice in
 * AddExportOptions, enables only what the chosen format can carry.
 */
#include "ui/export_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStandardItemModel>
#include <algorithm>
#include <iterator>

#include "files/audio_codec.h"
#include "ui/program_settings.h"

namespace murmitron {
namespace {

const QString kGroup = QStringLiteral("ExportFinishing");
constexpr double kLongestFadeMs = 10000.0;
constexpr double kLowestLevelDb = -70.0;
constexpr double kLowestTrimDbfs = -120.0;
// What the level box proposes when switched on: a peak for music samples, the loudness games
// commonly ask for.
constexpr double kStartPeakDbfs = -1.0;
constexpr double kStartLoudnessLufs = -16.0;
// Row of "32-bit float" in the depth box; the depth rows are cast straight to SampleDepth and
// back, so they follow its order.
constexpr int kFloatDepthIndex = 2;

// Every number box shows one decimal, and a value set outside lowest..highest is pulled to the
// nearer end, so -150 in the trim box reads -120.0.
QDoubleSpinBox* NumberBox(QWidget* parent, const QString& name, double lowest, double highest,
                          const QString& suffix) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(name);
  box->setRange(lowest, highest);
  box->setDecimals(1);
  box->setSuffix(suffix);
  return box;
}

// Two widgets on one row of the form.
QWidget* Row(QWidget* parent, QWidget* first, QWidget* second) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(first);
  layout->addWidget(second);
  return row;
}

}  // namespace

ExportOptions::ExportOptions(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ExportOptions"));
  level_ = new QComboBox(this);
  level_->setObjectName(QStringLiteral("ExportLevel"));
  level_->addItems({tr("As rendered"), tr("Peak"), tr("Loudness")});
  levelValue_ = NumberBox(this, QStringLiteral("ExportLevelValue"), kLowestLevelDb, 0, "");
  ceiling_ = NumberBox(this, QStringLiteral("ExportTruePeak"), kLowestLevelDb, 0, tr(" dBTP"));
  trim_ = new QCheckBox(tr("Trim silence below"), this);
  trim_->setObjectName(QStringLiteral("ExportTrim"));
  trimBelow_ = NumberBox(this, QStringLiteral("ExportTrimBelow"), kLowestTrimDbfs, 0, tr(" dBFS"));
  fadeIn_ = NumberBox(this, QStringLiteral("ExportFadeIn"), 0, kLongestFadeMs, tr(" ms"));
  fadeOut_ = NumberBox(this, QStringLiteral("ExportFadeOut"), 0, kLongestFadeMs, tr(" ms"));
  crossfade_ = NumberBox(this, QStringLiteral("ExportLoopCrossfade"), 0, kLongestFadeMs, tr(" ms"));
  rate_ = new QComboBox(this);
  rate_->setObjectName(QStringLiteral("ExportRate"));
  for (const int32_t rate : kExportRates) rate_->addItem(tr("%1 Hz").arg(rate), rate);
  depth_ = new QComboBox(this);
  depth_->setObjectName(QStringLiteral("ExportDepth"));
  depth_->addItems({tr("16-bit"), tr("24-bit"), tr("32-bit float")});

  auto* form = new QFormLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->addRow(tr("Level:"), Row(this, level_, levelValue_));
  form->addRow(tr("True-peak ceiling:"), ceiling_);
  form->addRow(Row(this, trim_, trimBelow_));
  form->addRow(tr("Fade in / out:"), Row(this, fadeIn_, fadeOut_));
  form->addRow(tr("Loop crossfade:"), crossfade_);
  form->addRow(tr("Rate / depth:"), Row(this, rate_, depth_));

  // Shared by the level box's signal and the constructor's last step: the value box is idle for
  // "As rendered", reads LUFS only for loudness, and the true-peak ceiling is enabled only for
  // loudness.
  const auto showLevel = [this](int index) {
    const auto target = static_cast<LevelTarget>(index);
    levelValue_->setEnabled(target != LevelTarget::kAsRendered);
    levelValue_->setSuffix(target == LevelTarget::kLoudnessLufs ? tr(" LUFS") : tr(" dBFS"));
    ceiling_->setEnabled(target == LevelTarget::kLoudnessLufs);
  };
  connect(level_, &QComboBox::currentIndexChanged, this, [this, showLevel](int index) {
    showLevel(index);
    const auto target = static_cast<LevelTarget>(index);
    // Switching the target puts the proposed start value in the box; for example, choosing Peak
    // shows -1.0 dBFS.
    if (target != LevelTarget::kAsRendered) {
      levelValue_->setValue(target == LevelTarget::kPeakDbfs ? kStartPeakDbfs : kStartLoudnessLufs);
    }
  });
  connect(trim_, &QCheckBox::toggled, trimBelow_, &QWidget::setEnabled);
  // The boxes start from a default ExportFinishing until Restore or SetFinishing brings other
  // values.
  SetFinishing({});
  showLevel(level_->currentIndex());
}

ExportFinishing ExportOptions::Finishing() const {
  ExportFinishing finishing;
  finishing.Level = static_cast<LevelTarget>(level_->currentIndex());
  // Fields that do not apply to the chosen level, to a switched-off trim or to a disabled box keep
  // the values ExportFinishing starts them with.
  if (finishing.Level != LevelTarget::kAsRendered) finishing.LevelValue = levelValue_->value();
  if (finishing.Level == LevelTarget::kLoudnessLufs) {
    finishing.TruePeakCeilingDbtp = ceiling_->value();
  }
  if (trim_->isChecked()) finishing.TrimBelowDbfs = trimBelow_->value();
  finishing.FadeInMs = fadeIn_->value();
  finishing.FadeOutMs = fadeOut_->value();
  // A box the format cannot carry is off, whatever it shows.
  if (crossfade_->isEnabled()) finishing.LoopCrossfadeMs = crossfade_->value();
  finishing.Rate = rate_->currentData().toInt();
  if (depth_->isEnabled()) finishing.Depth = static_cast<SampleDepth>(depth_->currentIndex());
  return finishing;
}

void ExportOptions::SetFinishing(const ExportFinishing& finishing) {
  // Without the blocker, changing the index would run the constructor's handler and replace
  // LevelValue with the start value for the new target.
  const QSignalBlocker blocker(level_);
  level_->setCurrentIndex(static_cast<int>(finishing.Level));
  levelValue_->setValue(finishing.LevelValue);
  levelValue_->setEnabled(finishing.Level != LevelTarget::kAsRendered);
  levelValue_->setSuffix(finishing.Level == LevelTarget::kLoudnessLufs ? tr(" LUFS") : tr(" dBFS"));
  ceiling_->setValue(finishing.TruePeakCeilingDbtp);
  ceiling_->setEnabled(finishing.Level == LevelTarget::kLoudnessLufs);
  trim_->setChecked(finishing.TrimBelowDbfs.has_value());
  trimBelow_->setValue(finishing.TrimBelowDbfs.value_or(kDefaultTrimDbfs));
  trimBelow_->setEnabled(trim_->isChecked());
  fadeIn_->setValue(finishing.FadeInMs);
  fadeOut_->setValue(finishing.FadeOutMs);
  crossfade_->setValue(finishing.LoopCrossfadeMs);
  // findData gives -1 for a rate not among kExportRates, and the first rate is then chosen; for
  // example, a stored 12345 selects row 0.
  rate_->setCurrentIndex(std::max(0, rate_->findData(finishing.Rate)));
  depth_->setCurrentIndex(static_cast<int>(finishing.Depth));
}

void ExportOptions::Restore() {
  ProgramSettings settings;
  settings.beginGroup(kGroup);
  // start holds ExportFinishing's own defaults and supplies each key's fallback when the file
  // lacks that key.
  const ExportFinishing start;
  ExportFinishing finishing;
  // The stored index is clamped to 0..kLoudnessLufs, so 7 becomes kLoudnessLufs and -3 becomes 0.
  finishing.Level = static_cast<LevelTarget>(std::clamp(
      settings.value("Level", static_cast<int>(start.Level)).toInt(), 0,
      static_cast<int>(LevelTarget::kLoudnessLufs)));
  finishing.LevelValue = settings.value("LevelValue", start.LevelValue).toDouble();
  finishing.TruePeakCeilingDbtp =
      settings.value("TruePeakCeiling", start.TruePeakCeilingDbtp).toDouble();
  // TrimBelow is read only when Trim was stored on; otherwise the trim stays unset, and
  // SetFinishing shows kDefaultTrimDbfs with the switch off.
  if (settings.value("Trim", false).toBool()) {
    finishing.TrimBelowDbfs = settings.value("TrimBelow", kDefaultTrimDbfs).toDouble();
  }
  finishing.FadeInMs = settings.value("FadeIn", start.FadeInMs).toDouble();
  finishing.FadeOutMs = settings.value("FadeOut", start.FadeOutMs).toDouble();
  finishing.LoopCrossfadeMs = settings.value("LoopCrossfade", start.LoopCrossfadeMs).toDouble();
  finishing.Rate = settings.value("Rate", start.Rate).toInt();
  finishing.Depth = static_cast<SampleDepth>(std::clamp(
      settings.value("Depth", static_cast<int>(start.Depth)).toInt(), 0, kFloatDepthIndex));
  // The boxes hold a damaged file's values to their ranges.
  SetFinishing(finishing);
}

void ExportOptions::Remember() const {
  ProgramSettings settings;
  settings.beginGroup(kGroup);
  // Unlike Finishing, every box is stored as it reads, enabled or not, so the level value and
  // ceiling come back even when the level was "As rendered".
  settings.setValue("Level", level_->currentIndex());
  settings.setValue("LevelValue", levelValue_->value());
  settings.setValue("TruePeakCeiling", ceiling_->value());
  settings.setValue("Trim", trim_->isChecked());
  settings.setValue("TrimBelow", trimBelow_->value());
  settings.setValue("FadeIn", fadeIn_->value());
  settings.setValue("FadeOut", fadeOut_->value());
  settings.setValue("LoopCrossfade", crossfade_->value());
  settings.setValue("Rate", rate_->currentData().toInt());
  settings.setValue("Depth", depth_->currentIndex());
}

void ExportOptions::FitFormat(SaveFormat format) {
  // Disabling the panel greys every child box at once; the per-box states set below still hold
  // once the panel is enabled again.
  setEnabled(IsCommonFormat(format));
  depth_->setEnabled(format != SaveFormat::Ogg);
  crossfade_->setEnabled(format == SaveFormat::WavLoop);
  // FLAC holds at most 24 bits.
  auto* model = qobject_cast<QStandardItemModel*>(depth_->model());
  if (model != nullptr) model->item(kFloatDepthIndex)->setEnabled(format != SaveFormat::Flac);
  // A float depth that is already chosen would stay current though it can no longer be selected,
  // so it drops to 24-bit.
  if (format == SaveFormat::Flac && depth_->currentIndex() == kFloatDepthIndex) {
    depth_->setCurrentIndex(static_cast<int>(SampleDepth::k24));
  }
}

ExportOptions* AddExportOptions(QFileDialog& dialog) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto* options = new ExportOptions(&dialog);
  options->Restore();
  // Qt's dialog lays itself out on a grid, the file type on its last row.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()); grid != nullptr) {
    // The panel goes on a new row below the last one and spans every column; for example, in a
    // 4-row, 3-column grid it lands at row 4, columns 0..2.
    grid->addWidget(options, grid->rowCount(), 0, 1, grid->columnCount());
  }
  const auto fit = [options](const QString& filter) {
    // The filter text is matched exactly against each format's export filter; a filter that is not
    // found leaves the panel as it is.
    const auto* format = std::find_if(std::begin(kSaveFormats), std::end(kSaveFormats),
                                      [&filter](const SaveFormatInfo& f) {
                                        return filter == QString::fromLatin1(f.ExportFilter);
                                      });
    if (format != std::end(kSaveFormats)) options->FitFormat(format->Format);
  };
  QObject::connect(&dialog, &QFileDialog::filterSelected, options, fit);
  // filterSelected covers later choices; this call fits the panel to the filter the dialog opens
  // with.
  fit(dialog.selectedNameFilter());
  return options;
}

}  // namespace murmitron
