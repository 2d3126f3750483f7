// The main window for tests: its error boxes are recorded instead of waiting for a click, and its
// file dialogs answer with a name set beforehand, or are cancelled.
#pragma once

#include <QFile>
#include <QString>
#include <string>
#include <vector>

#include "ui/main_window.h"

namespace murmitron {

struct ErrorBox {
  QString Text, Caption;
};

class RecordingWindow : public MainWindow {
 public:
  using MainWindow::MainWindow;
  std::vector<ErrorBox> Boxes;
  QString DialogAnswer;

  bool RunFileDialog(FileDialogKind /*kind*/, std::string& fileName) override {
    if (DialogAnswer.isEmpty()) return false;
    fileName = QFile::encodeName(DialogAnswer).toStdString();
    return true;
  }

 protected:
  void ShowErrorBox(const QString& text, const QString& caption) override {
    Boxes.push_back({text, caption});
  }
};

}  // namespace murmitron
