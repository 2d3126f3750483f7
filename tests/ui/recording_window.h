// The main window for tests: its error boxes are recorded instead of waiting for a click, and its
// file dialogs answer with a name set beforehand, or are cancelled.
#pragma once

#include <QFile>
#include <QMessageBox>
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
  // The questions asked, and the answers given in turn. Once they run out, unsaved changes are
  // discarded and files replaced, as the window did before it asked.
  std::vector<QString> Questions;
  std::vector<QMessageBox::StandardButton> Answers;

  bool RunFileDialog(FileDialogKind /*kind*/, std::string& fileName) override {
    if (DialogAnswer.isEmpty()) return false;
    fileName = QFile::encodeName(DialogAnswer).toStdString();
    return true;
  }

 protected:
  void ShowErrorBox(const QString& text, const QString& caption) override {
    Boxes.push_back({text, caption});
  }
  QMessageBox::StandardButton AskQuestion(const QString& text, QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton /*byDefault*/) override {
    Questions.push_back(text);
    if (Answers.empty()) {
      return buttons.testFlag(QMessageBox::Discard) ? QMessageBox::Discard : QMessageBox::Yes;
    }
    const QMessageBox::StandardButton answer = Answers.front();
    Answers.erase(Answers.begin());
    return answer;
  }
};

}  // namespace murmitron
