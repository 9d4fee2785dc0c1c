/*
 * Wraps one control and paints a border around it. The error flag and the normal colour feed
 * CurrentColor, where the error wins. Painting draws what that returns, or nothing for an invalid
 * colour.
 */
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"

#include <QHBoxLayout>
#include <QPainter>

#include "dialogs/framework/TNorvaneObjectDialogStyle.h"

namespace quillon {

TNorvaneObjectDialogErrorFrame::TNorvaneObjectDialogErrorFrame(QWidget* Content, QWidget* Parent)
    : QWidget(Parent) {
  setObjectName(QStringLiteral("ErrorFrame"));
  auto* layout = new QHBoxLayout(this);
  // The border shows in this one-pixel margin; without it the control would cover the line.
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  layout->addWidget(Content);
  setFocusProxy(Content);
}

void TNorvaneObjectDialogErrorFrame::SetErrorShown(bool Shown) {
  if (errorShown_ == Shown) return;
  errorShown_ = Shown;
  update();
}

void TNorvaneObjectDialogErrorFrame::SetNormalColor(std::optional<QColor> Color) {
  normalColor_ = Color;
  update();
}

QColor TNorvaneObjectDialogErrorFrame::CurrentColor() const {
  if (errorShown_) return QColor::fromRgba(NorvaneObjectDialogStyle().ErrorFrameColor);
  return normalColor_.value_or(QColor());
}

void TNorvaneObjectDialogErrorFrame::paintEvent(QPaintEvent*) {
  const QColor color = CurrentColor();
  if (!color.isValid()) return;
  QPainter painter(this);
  painter.setPen(QPen(color, 1));
  painter.setBrush(Qt::NoBrush);
  // With a one-pixel pen drawRect reaches one pixel past the given size, so a 100 by 30 frame
  // passes 99 by 29.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace quillon
