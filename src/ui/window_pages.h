// The window's ten tab pages, built from the page table, and the page parts the table does not
// describe: the two curve editors, the sequencer's steps and the device lists. The pages own the
// value labels and the device lists they show.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "core/murmitron_core.h"
#include "core/mutation.h"
#include "ui/edit_history.h"
#include "ui/page_layouts.h"
#include "ui/param_widgets.h"

class QLabel;
class QListWidget;
class QObject;
class QTabWidget;
class QWidget;

namespace murmitron {

class WindowPages {
 public:
  // Runs a command of the pages (a curve drawn, a sequencer button) as one step of the history.
  using StepGuard = std::function<void(const std::function<void()>&, const StepName&)>;
  // A file dropped on a sample slot's area (slot 0 or 1).
  using SlotDrop = std::function<void(int32_t slot, const QString& path)>;

  // The pages' commands run through guard; their signals are received in context's lifetime.
  WindowPages(MurmitronCore& core, ParamWidgets& widgets, StepGuard guard, QObject& context);

  // Fills tabs with a page per entry of the page table, the start page shown.
  void Build(QTabWidget* tabs);
  // Audio files dropped on a sample slot's area of the Mixer page go to drop.
  void InstallSlotDrops(SlotDrop drop);
  // The devices the core lists, none chosen.
  void FillDeviceLists();

  QLabel* ValueLabel(LabelId id) const { return labels_[static_cast<size_t>(id)]; }
  // The settings of the page shown, for "Mutate" and "Randomize page".
  PageSettings ShownPageSettings() const;

 private:
  QWidget* BuildPage(const PageSpec& entry);
  QWidget* BuildGroup(const GroupSpec& entry, QWidget* parent);
  QWidget* BuildItem(const PageItem& item, QWidget* parent);
  QWidget* BuildPageExtra(PageExtra extra, QWidget* parent);
  QWidget* BuildCurveEditor(CurveId curve, const QString& name, QWidget* parent);
  QWidget* BuildSequencerSteps(QWidget* parent);
  QWidget* BuildDeviceLists(QWidget* parent);
  QLabel* CreateLabel(LabelId id, QWidget* parent);

  static constexpr size_t kDeviceListCount = 4;

  MurmitronCore& core_;
  ParamWidgets& widgets_;
  StepGuard guard_;
  QObject& context_;
  QTabWidget* tabs_ = nullptr;
  std::array<QLabel*, kLabelCount> labels_{};
  std::array<QListWidget*, kDeviceListCount> deviceLists_{};
};

}  // namespace murmitron
