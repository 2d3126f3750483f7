// The about box: the program's title picture and "OK".
#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QShowEvent;

namespace murmitron {

// The title art, drawn rather than stored so that the program needs no picture file.
QImage TitleArt();

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);

  QLabel* ProgramIcon() const { return programIcon_; }
  QPushButton* OKButton() const { return okButton_; }

 protected:
  // Each time it opens, the box stands in the middle of the screen.
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* programIcon_;
  QPushButton* okButton_;
};

}  // namespace murmitron
