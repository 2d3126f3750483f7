/*
 * Lays out the help dialog by hand: a read-only, word-wrapped text box and a centred "Close"
 * button, placed again on every resize. The text comes from ReadHelpText, one paragraph per line,
 * and any read error is kept for the caller.
 */
#include "ui/help_form.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStringList>
#include <algorithm>

namespace murmitron {
namespace {

constexpr int kStartWidth = 435;
constexpr int kStartHeight = 300;
constexpr int kMemoLeft = 8;
constexpr int kMemoTop = 8;
// Room under the text for the button and its margins.
constexpr int kButtonStrip = 40;
constexpr int kButtonWidth = 73;
constexpr int kButtonHeight = 23;
// The button's top, counted up from the window's bottom edge.
constexpr int kButtonFromBottom = 52;
constexpr int kTextPointSize = 10;

}  // namespace

HelpForm::HelpForm(QWidget* parent, const std::string& fileName)
    : QDialog(parent),
      memo_(new QPlainTextEdit(this)),
      closeButton_(new QPushButton("Close", this)) {
  setObjectName("HelpForm");
  setWindowTitle("Instructions");
  setSizeGripEnabled(true);

  QFont textFont = font();
  textFont.setPointSize(kTextPointSize);
  memo_->setObjectName("Memo");
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo_->setFont(textFont);
  memo_->move(kMemoLeft, kMemoTop);

  closeButton_->setObjectName("CloseButton");
  closeButton_->setFont(textFont);
  closeButton_->setDefault(true);
  closeButton_->resize(kButtonWidth, kButtonHeight);
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

  LoadText(fileName);
  // PlaceControls is called here as well as from resizeEvent, so the controls fit the starting
  // size at once.
  resize(kStartWidth, kStartHeight);
  PlaceControls();
}

void HelpForm::LoadText(const std::string& fileName) {
  HelpText text = ReadHelpText(fileName);
  readError_ = std::move(text.Error);
  QStringList lines;
  for (const std::string& paragraph : text.Paragraphs) lines << QString::fromStdString(paragraph);
  memo_->setPlainText(lines.join('\n'));
}

void HelpForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceControls();
}

void HelpForm::PlaceControls() {
  const int w = width();
  const int h = height();
  // The text box takes the width less 26 and the height less 64, never below zero. At the starting
  // 435 by 300 it is 409 by 236 and ends at y 244, and the button sits at x 181, y 248.
  memo_->resize(std::max(0, w - 3 * kMemoLeft - 2), std::max(0, h - 3 * kMemoTop - kButtonStrip));
  closeButton_->move(w / 2 - kButtonWidth / 2, h - kButtonFromBottom);
}

}  // namespace murmitron
