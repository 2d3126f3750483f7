// The row under the pages: "Auto Render", the "Render" button, the rendering lamp, the progress
// bar and the "Overdriven" lamp, then a line of text and the program's version. The line shows a
// message for a few seconds (a file saved, what an import did), and between messages a standing
// text.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "ui/param_widgets.h"

class QHBoxLayout;
class QWidget;

namespace murmitron {

class ElidedLabel;

// The width a control needs to show its caption whole; 0 for one without a caption.
int CaptionWidth(const QWidget& widget);

class RenderRow : public QObject {
 public:
  // Makes the row's controls on client (the parameter controls through widgets); renderAll is
  // the "Render" button's command, standing the text the line shows between messages.
  RenderRow(ParamWidgets& widgets, QWidget* client, std::function<void()> renderAll,
            std::function<QString()> standing);

  QHBoxLayout* Layout() const { return row_; }
  // A short message, shown for a few seconds.
  void ShowMessage(const QString& text);
  // The standing text now, over any message.
  void ShowStanding();
  // The standing text changed: shown at once unless a message is up.
  void StandingChanged();

 private:
  QHBoxLayout* row_ = nullptr;
  ElidedLabel* line_ = nullptr;
  QTimer messageTimer_;
  std::function<QString()> standing_;
};

}  // namespace murmitron
