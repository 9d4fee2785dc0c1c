/*
 * Keeps one colour and repaints a one-pixel frame with it, while the layout margin set in the
 * constructor keeps child widgets off that frame.
 */
#include "views/board/page/TZephraWorkArea.h"

#include <QPainter>
#include <QVBoxLayout>

namespace quillon {

TZephraWorkArea::TZephraWorkArea(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("WorkAreaLayout"));
  auto* layout = new QVBoxLayout(this);
  // The frame's one pixel stays free of the canvas.
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
}

void TZephraWorkArea::SetFrameColor(QColor Colour)
{
  if (Colour == frameColor_) return;
  frameColor_ = Colour;
  update();
}

void TZephraWorkArea::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setPen(QPen(frameColor_, 1));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel outline reaches one pixel past the rectangle's size, so the unshrunk rectangle
  // would lose its right and bottom sides.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace quillon
