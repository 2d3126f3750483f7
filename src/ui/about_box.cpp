/*
 * Builds a fixed-size about dialog laid out by absolute geometry: the title art in a label and a
 * default OK button that accepts it. showEvent recentres the frame on the available area of the
 * dialog's current screen before the base class shows it.
 */
#include "ui/about_box.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace murmitron {
namespace {

constexpr int kClientWidth = 277;
constexpr int kClientHeight = 251;
const QRect kPictureGeometry(9, 8, 260, 200);
const QRect kOkGeometry(103, 220, 75, 25);

}  // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent), programIcon_(new QLabel(this)), okButton_(new QPushButton("OK", this)) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  setFixedSize(kClientWidth, kClientHeight);

  programIcon_->setObjectName("ProgramIcon");
  programIcon_->setGeometry(kPictureGeometry);
  // The art is stretched to the label's 260 x 200 whatever its own size.
  programIcon_->setScaledContents(true);
  programIcon_->setPixmap(QPixmap::fromImage(TitleArt()));

  okButton_->setObjectName("OKButton");
  okButton_->setGeometry(kOkGeometry);
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::showEvent(QShowEvent* event) {
  if (const QScreen* shown = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(shown->availableGeometry().center());
    move(frame.topLeft());
  }
  QDialog::showEvent(event);
}

}  // namespace murmitron
