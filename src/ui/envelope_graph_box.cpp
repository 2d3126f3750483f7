/*
 * Builds a raised panel with a column of three buttons that reset, invert or reverse the shared
 * DrawnCurve, each emitting CurveEdited with its step's name. Beside the buttons sits a GraphArea
 * drawing the curve, whose finished strokes are passed on through CurveDrawn. While the panel
 * lives, the curve's OnRepaint hook repaints that area, and the destructor clears it. Each resize
 * refits the area to the space right of the buttons.
 */
#include "ui/envelope_graph_box.h"

#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "ui/graph_area.h"

namespace murmitron {
namespace {

// Where the buttons stand and how far the drawing area keeps from the panel's edges.
constexpr int kMargin = 8;
// Margin, button width and a gap, so the area clears the button column.
constexpr int kAreaLeft = 64;
constexpr int kButtonWidth = 48;
constexpr int kButtonHeight = 16;
constexpr int kButtonPitch = 24;

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int index) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  // Index 0 sits at y 8, index 1 at 32 and index 2 at 56, each 48 by 16 pixels.
  button->setGeometry(kMargin, kMargin + index * kButtonPitch, kButtonWidth, kButtonHeight);
  return button;
}

}  // namespace

EnvelopeGraphBox::EnvelopeGraphBox(DrawnCurve& curve, QWidget* parent)
    : QFrame(parent),
      curve_(curve),
      graphBox_(new GraphArea(curve, this)),
      resetButton_(MakeButton(this, "ResetButton", "Reset", 0)),
      invertButton_(MakeButton(this, "InvertButton", "Invert", 1)),
      reverseButton_(MakeButton(this, "ReverseButton", "Reverse", 2)) {
  connect(graphBox_, &GraphArea::StrokeFinished, this, &EnvelopeGraphBox::CurveDrawn);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  graphBox_->move(kAreaLeft, kMargin);
  connect(resetButton_, &QPushButton::clicked, this, [this] {
    curve_.Reset();
    emit CurveEdited(tr("Reset curve"));
  });
  connect(invertButton_, &QPushButton::clicked, this, [this] {
    curve_.Invert();
    emit CurveEdited(tr("Invert curve"));
  });
  connect(reverseButton_, &QPushButton::clicked, this, [this] {
    curve_.Reverse();
    emit CurveEdited(tr("Reverse curve"));
  });
  curve_.OnRepaint = [area = graphBox_] { area->RepaintNow(); };
  PlaceDrawingArea();
}

// Afterwards the curve no longer calls into the area destroyed with this panel.
EnvelopeGraphBox::~EnvelopeGraphBox() { curve_.OnRepaint = nullptr; }

QWidget* EnvelopeGraphBox::GraphBox() const { return graphBox_; }

void EnvelopeGraphBox::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  PlaceDrawingArea();
}

void EnvelopeGraphBox::PlaceDrawingArea() {
  // A 400 by 200 panel gives a 328 by 184 area; a panel under 72 pixels wide gives width 0 rather
  // than a negative size.
  graphBox_->resize(std::max(0, width() - kMargin - kAreaLeft),
                    std::max(0, height() - kMargin - kMargin));
}

}  // namespace murmitron
