// One widget per parameter, made from the parameter table: the factory for each kind of control,
// the user's changes sent to the store, and the store's values shown back with the widget's
// signals blocked, so that a value travels one way at a time and never echoes.
#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <optional>

#include "core/murmitron_core.h"

class QAction;
class QButtonGroup;
class QWidget;

namespace murmitron {

class ParamWidgets : public QObject {
  Q_OBJECT

 public:
  // Runs a call into the core and turns what it throws into the error box.
  using Guard = std::function<void(const std::function<void()>&)>;

  // guard runs a change as a command of its own; guardLater runs a bar's change, whose render
  // may wait for the changes that follow it (MurmitronCore::ChangeRenderingLater).
  ParamWidgets(MurmitronCore& core, Guard guard, Guard guardLater, QObject* parent);

  // The control of a parameter, named after it, showing the store's value. Menu marks are
  // actions, not widgets: bind those with BindAction.
  QWidget* Create(ParamId id, QWidget* parent);
  void BindAction(ParamId id, QAction* action);

  QObject* Find(ParamId id) const { return objects_[static_cast<size_t>(Index(id))]; }
  // Shows the store's value in the control, signals blocked.
  void Reflect(ParamId id);
  // The value the control shows, read from the widget itself; empty when it has none.
  std::optional<int32_t> Shown(ParamId id) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* CreateScrollBar(ParamId id, QWidget* parent);
  QWidget* CreateButton(ParamId id, QWidget* parent);
  QWidget* CreateComboBox(ParamId id, QWidget* parent);
  QWidget* CreateModulationList(ParamId id, QWidget* parent);
  QWidget* CreateProgressBar(ParamId id, QWidget* parent);
  QButtonGroup* RadioGroup(ParamGroup group);
  // A change made by the user: the store decides, and the control then shows what it kept.
  void UserChange(ParamId id, int32_t value);
  void ShowLampColour(QWidget* lamp, bool on);

  MurmitronCore& core_;
  Guard guard_;
  Guard guardLater_;
  std::array<QObject*, kParamCount> objects_{};
  static constexpr size_t kGroupCount = static_cast<size_t>(ParamGroup::kRadioView) + 1;
  std::array<QButtonGroup*, kGroupCount> radioGroups_{};
};

}  // namespace murmitron
