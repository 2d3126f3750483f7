/*
 * Builds the row under the pages. The parameter controls are made through ParamWidgets and the
 * Render button by hand; then each control named in kRenderRow is found on the client by object
 * name, given a fixed size and added in the table's order, followed by the status line and the
 * about label. The line shows a message until the single-shot timer fires, then the text from the
 * standing_ callback.
 */
#include "ui/render_row.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "ui/value_label.h"

namespace murmitron {
namespace {

const QString kAboutText = QStringLiteral("Murmitron version 0.1");

// The sizes of the start size; a control whose caption needs more room gets it.
constexpr int kRowGap = 4;  // between the controls
// Each entry pairs a control's object name with the width it gets unless its caption needs more.
struct RowControl {
  const char* Name;
  int Width;
};
constexpr RowControl kRenderRow[] = {
    {"AutoRegenerateCheckBox", 81}, {"RegenerateButton", 49}, {"RenderingRadioButton", 73},
    {"RenderProgressBar", 63},      {"PeakCheckButton", 73},
};
// These are made through ParamWidgets; the one kRenderRow name missing here, RegenerateButton, is
// the Render button the constructor makes itself.
constexpr ParamId kRenderRowParams[] = {ParamId::AutoRegenerateCheckBox,
                                        ParamId::RenderingRadioButton, ParamId::RenderProgressBar,
                                        ParamId::PeakCheckButton};
constexpr int kRenderRowHeight = 17;
// How long a message stays in the row.
constexpr int kMessageMilliseconds = 8000;

}  // namespace

int CaptionWidth(const QWidget& widget) {
  constexpr int kPushButtonPadding = 12;
  if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
    // A push button is measured by its text plus padding, so a caption 40 px wide needs 52.
    return button->fontMetrics().horizontalAdvance(button->text()) + kPushButtonPadding;
  }
  // Other buttons, such as check and radio buttons, take their size hint.
  if (qobject_cast<const QAbstractButton*>(&widget) != nullptr) return widget.sizeHint().width();
  return 0;
}

RenderRow::RenderRow(ParamWidgets& widgets, QWidget* client, std::function<void()> renderAll,
                     std::function<QString()> standing)
    : QObject(client), row_(new QHBoxLayout), standing_(std::move(standing)) {
  row_->setSpacing(kRowGap);
  for (ParamId id : kRenderRowParams) widgets.Create(id, client);
  auto* render = new QPushButton(QStringLiteral("Render"), client);
  // Giving it this name lets the kRenderRow lookup below find it alongside the parameter controls.
  render->setObjectName(QStringLiteral("RegenerateButton"));
  connect(render, &QPushButton::clicked, this, [renderAll = std::move(renderAll)] { renderAll(); });
  for (const RowControl& control : kRenderRow) {
    auto* widget = client->findChild<QWidget*>(QString::fromLatin1(control.Name));
    // For example, a table width of 49 with a caption needing 52 gives 52; every control gets the
    // same fixed height of 17.
    widget->setFixedSize(std::max(control.Width, CaptionWidth(*widget)), kRenderRowHeight);
    row_->addWidget(widget);
  }
  line_ = new ElidedLabel(client);
  line_->setObjectName(QStringLiteral("StatusLabel"));
  // With stretch 1, the line takes all the row's spare width.
  row_->addWidget(line_, 1);
  auto* about = new QLabel(kAboutText, client);
  about->setObjectName(QStringLiteral("AboutLabel"));
  about->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row_->addWidget(about);
  // Being single-shot, the timer fires once per message, and that timeout brings the standing text
  // back.
  messageTimer_.setSingleShot(true);
  connect(&messageTimer_, &QTimer::timeout, this, [this] { ShowStanding(); });
}

void RenderRow::ShowMessage(const QString& text) {
  line_->SetWholeText(text);
  // start restarts a running timer, so each new message gets the full eight seconds.
  messageTimer_.start(kMessageMilliseconds);
}

void RenderRow::ShowStanding() { line_->SetWholeText(standing_()); }

void RenderRow::StandingChanged() {
  // While a message is up, the new standing text waits for the timer.
  if (!messageTimer_.isActive()) ShowStanding();
}

}  // namespace murmitron
