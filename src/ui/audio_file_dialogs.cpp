// The window's side of importing and exporting common audio files: the export dialog, the note
// that tells what an import wrote, and the drop targets on the Mixer page's sample slots.
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QStringList>
#include <QTabWidget>
#include <array>
#include <iterator>

#include "ui/export_options.h"
#include "ui/main_window.h"
#include "ui/slot_drop_target.h"

namespace murmitron {
namespace {

// Around a slot's check box and name, the area a drop lands on that slot.
constexpr int kSlotAreaMargin = 6;

constexpr std::array<ParamId, kSampleSlotCount> kSlotBoxes = {ParamId::Sample1CheckBox,
                                                              ParamId::Sample2CheckBox};
constexpr std::array<LabelId, kSampleSlotCount> kSlotNames = {LabelId::Sample1Name,
                                                              LabelId::Sample2Name};

}  // namespace

bool MainWindow::RunExportDialog(std::string& fileName, int32_t& filter) {
  QStringList filters;
  for (const SaveFormatInfo& entry : kSaveFormats)
    filters << QString::fromLatin1(entry.ExportFilter);
  // The command asks about replacing, for the name with the format's extension appended.
  QFileDialog dialog(this, tr("Export sound as"), QString::fromStdString(fileName));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.value(filter));
  ExportOptions* options = AddExportOptions(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = dialog.selectedFiles().constFirst().toStdString();
  filter = static_cast<int32_t>(std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0));
  options->Remember();
  // The files' tags call the sound after its preset; an untitled one has no title.
  const QString title = presetName_.empty() ? QString() : QFileInfo(ShownPresetName()).completeBaseName();
  files_.SetExportFinishing(options->Finishing(), title.toStdString());
  return true;
}

void MainWindow::ShowNote(const std::string& text) {
  if (bound_) ShowStatus(QString::fromStdString(text));
}

void MainWindow::InstallSlotDrops() {
  auto* firstBox = qobject_cast<QWidget*>(widgets_.Find(kSlotBoxes[kSlot1]));
  QWidget* page = nullptr;
  for (int i = 0; firstBox != nullptr && i < tabs_->count(); ++i) {
    if (tabs_->widget(i)->isAncestorOf(firstBox)) page = tabs_->widget(i);
  }
  // A page scrolls its content: the drops land on the content itself.
  if (auto* area = qobject_cast<QScrollArea*>(page); area != nullptr && area->widget() != nullptr) {
    page = area->widget();
  }
  if (page == nullptr) return;
  std::array<std::vector<QWidget*>, kSampleSlotCount> areas;
  for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
    auto* box = qobject_cast<QWidget*>(widgets_.Find(kSlotBoxes[slot]));
    QWidget* name = ValueLabel(kSlotNames[slot]);
    areas[slot] = {box, name};
  }
  new SlotDropTarget(page, areas, kSlotAreaMargin, [this](int32_t slot, const QString& path) {
    Guarded([this, slot, &path] { files_.DropFileOnSlot(slot, path.toStdString()); },
            {tr("Drop on sample %1").arg(slot + 1), StepName::Kind::kCommand});
  });
}

}  // namespace murmitron
