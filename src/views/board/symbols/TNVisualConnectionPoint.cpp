/*
 * Lets the user start a connection from a symbol: the symbol's UpdateVisual places the point, and
 * a left press hands the owner and the start type to the board.
 */
#include "views/board/symbols/TNVisualConnectionPoint.h"

#include <QBrush>
#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPen>

#include "views/board/symbols/TNVisualCommon.h"
#include "views/board/scene/TNVisualPlanModel.h"

namespace quillon {

TNVisualConnectionPoint::TNVisualConnectionPoint(TNVisualCommon* Owner, TNVisualPlanModel_ConnectionStartType StartType)
    : QGraphicsEllipseItem(Owner), owner_(Owner), startType_(StartType) {
  setPen(Qt::NoPen);
  setVisible(false);
  // Above the owner's labels at 5, so a press where they overlap reaches the point first.
  setZValue(10);
  setAcceptedMouseButtons(Qt::LeftButton);
  setCursor(Qt::CrossCursor);
}

void TNVisualConnectionPoint::Place(bool Visible, double X, double Y, double Size, uint32_t Colour) {
  setVisible(Visible);
  if (!Visible) return;
  const QRectF rect(X, Y, Size, Size);
  if (rect != this->rect()) setRect(rect);
  // Read as 0xAARRGGBB with its alpha: 0x80FF0000 is a half-transparent red.
  const QColor colour = QColor::fromRgba(Colour);
  if (brush().color() != colour) setBrush(colour);
}

void TNVisualConnectionPoint::mousePressEvent(QGraphicsSceneMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) {
    Event->ignore();
    return;
  }
  owner_->VisualPlan->EnterConnectionMode(owner_, startType_);
  Event->accept();
}

}  // namespace quillon
