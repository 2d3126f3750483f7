// Makes widgets take preset files (".mrp") dropped on them, ahead of whatever else they take: a
// preset dropped anywhere on the window opens, also over a sample slot's area.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace murmitron {

class PresetDropTarget : public QObject {
  Q_OBJECT

 public:
  using OpenHandler = std::function<void(const QString& path)>;

  // The handler runs once the drop is over, so that its error box, if any, does not hold up the
  // program the file was dragged from.
  PresetDropTarget(QObject* parent, OpenHandler open);

  // Takes drops on widget from now on. A widget that takes other drops through an event filter
  // must have that filter installed first: this one then looks at each drag before it.
  void Watch(QWidget* widget);

  static bool IsPresetFile(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  OpenHandler open_;
};

}  // namespace murmitron
