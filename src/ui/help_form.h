// The help window: the manual as word-wrapped paragraphs, read once when the window is made,
// and a "Close" button. The main window shows it modally.
#pragma once

#include <QDialog>
#include <string>

#include "files/file_errors.h"
#include "ui/help_text.h"

class QPlainTextEdit;
class QPushButton;
class QResizeEvent;

namespace murmitron {

class HelpForm : public QDialog {
  Q_OBJECT

 public:
  // Reads the manual from fileName, relative to the current directory.
  explicit HelpForm(QWidget* parent = nullptr, const std::string& fileName = kHelpFileName);

  // Why the manual could not be read, for the error box at start-up ("File not found"); empty
  // when it was read. The window works either way and shows what was read.
  std::string ReadErrorText() const { return readError_ ? readError_->Text : std::string(); }

  QPlainTextEdit* Memo() const { return memo_; }
  QPushButton* CloseButton() const { return closeButton_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Shows the help text read from fileName; a read error is kept for the error box.
  void LoadText(const std::string& fileName);
  // The text keeps its margins and the button stays centred under it at any window size.
  void PlaceControls();

  QPlainTextEdit* memo_;
  QPushButton* closeButton_;
  FileResult readError_;
};

}  // namespace murmitron
