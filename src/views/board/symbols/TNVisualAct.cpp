/*
 * Draws an activity by translating a computed appearance into changes on child items. Each update
 * reads the row, the view settings, the style and the looked-up context, asks the appearance rule
 * for a complete look, and then hands its parts to the ball, circle, marks, label and connection
 * points. The size from the previous update is fed back into the rule, so it is state carried
 * between updates. The mouse handling, selection and placement come from the base class, which
 * reaches the row through the small overrides here.
 */
#include "views/board/symbols/TNVisualAct.h"

#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/activity/NorvaneActivityDialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/symbols/NVisualActAppearance.h"
#include "views/board/symbols/NVisualSymbolContext.h"
#include "views/board/symbols/TNVisualCircleItem.h"
#include "views/board/symbols/TNVisualClickObject.h"
#include "views/board/symbols/TNVisualConnectionPoint.h"
#include "views/board/symbols/TNVisualLabelItem.h"
#include "views/board/scene/TNVisualPlanModel.h"

namespace quillon {

// All children have to exist before the closing UpdateVisual, which uses each of them. The marks
// are hidden first because an update of a deleted row returns before it reaches them.
TNVisualAct::TNVisualAct(TNVisualPlanModel* AOwner, std::shared_ptr<INorvanePTActNode> Node)
    : TNVisualCommon(AOwner), ActNode(std::move(Node)) {
  Circle = new TNVisualCircleItem(this);
  Body = new TNVisualClickObject(this);
  SymbolLayer2 = new TNVisualShapeLayer(this);
  SymbolLayer3 = new TNVisualShapeLayer(this);
  SymbolLayer4 = new TNVisualShapeLayer(this);
  Text = new TNVisualLabelItem(this);
  TopConnectionPoint = new TNVisualConnectionPoint(this, TNVisualPlanModel_ConnectionStartType::NVPMConnection_TARGET);
  BottomConnectionPoint = new TNVisualConnectionPoint(this, TNVisualPlanModel_ConnectionStartType::NVPMConnection_SOURCE);
  for (QGraphicsItem* layer : {static_cast<QGraphicsItem*>(SymbolLayer2), static_cast<QGraphicsItem*>(SymbolLayer3),
                               static_cast<QGraphicsItem*>(SymbolLayer4)}) {
    layer->setVisible(false);
  }
  UpdateVisual();
}

std::shared_ptr<INorvanePTNode> TNVisualAct::GetNode() const { return ActNode; }
// A null result is allowed and makes HideIfDeleted treat the row as gone. The position and parent
// overrides below dereference the item directly, so they need a node that still has one.
INorvaneDataItem* TNVisualAct::RowItem() const { return ActNode ? ActNode->GetActItem().get() : nullptr; }
QPointF TNVisualAct::RowPosition() const { return PositionOf(*ActNode->GetActItem()); }
void TNVisualAct::SetRowPosition(QPointF Position) { PlaceRow(*ActNode->GetActItem(), Position); }
int32_t TNVisualAct::RowParentId() const { return ActNode->GetActItem()->GetParentId(); }

void TNVisualAct::OpenEditDialog() {
  NorvaneActivityDialog_ShowEditDialog(ActNode, VisualPlan->DataRegistry, GetCurrentUser(), VisualPlan->MayEdit());
}

void TNVisualAct::UpdateVisual() {
  // Has to come first: past this point the row exists and may be dereferenced.
  if (HideIfDeleted()) return;
  const auto& row = *ActNode->GetActItem();
  const TNVisualViewSettings view = VisualPlan->ViewSettings();
  const TNVisualPlanModelStyle& style = VisualPlan->GetStyleSettings();
  const TNVisualSymbolContext context = MakeNVisualSymbolContext(*ActNode, *VisualPlan->DataRegistry, view);
  const TNVisualActAppearance look =
      NVisualActAppearance(row, context, style, view, SelectionState(), lastWidth_, lastHeight_);
  lastWidth_ = look.Width;
  lastHeight_ = look.Height;
  const QRectF rect(0, 0, look.Width, look.Height);
  CenterPosX = row.GetPositionX();
  CenterPosY = row.GetPositionY();

  // The marks sit on the ball, or on the circle so that they grow with it.
  QRectF markRect = rect;
  if (look.MarkHost == TNVisualMarkHost::Circle) {
    const double d = look.Circle.Diameter;
    // Converts centre and diameter to a corner rectangle: centre 20 and diameter 60 give a span
    // from -10 to 50.
    markRect = QRectF(look.Circle.CenterX - d / 2, look.Circle.CenterY - d / 2, d, d);
  }
  const auto setMark = [&](TNVisualShapeLayer* layer, const TNVisualLayerLook& mark, const QRectF& where) {
    layer->setVisible(mark.Visible);
    // A hidden mark keeps its old outline, since it gets a new look before it is next shown.
    if (mark.Visible) layer->SetShapeLook(*VisualPlan, mark.Shape, where, mark.Look);
  };
  setMark(SymbolLayer2, look.Cross, markRect);
  // Inset by 5 units on every side, so a 40 unit ball carries a 30 unit mark.
  setMark(SymbolLayer3, look.Ongoing, markRect.adjusted(5, 5, -5, -5));
  setMark(SymbolLayer4, look.Triangle, markRect);

  Body->SetGlow(look.Glow);
  // The action can run inside ChangeTo or after the animation, when these locals are gone; rect
  // and bodyLook are therefore captured by value.
  if (look.SymbolLookWhenCircleDone) {
    // The ball takes its look once the circle has shrunk onto it.
    const QPointer<TNVisualAct> self(this);
    const TNVisualShapeLook bodyLook = look.Symbol;
    Circle->ChangeTo(look.Circle, look.Pie, [this, self, rect, bodyLook] {
      if (self) Body->SetShapeLook(*VisualPlan, TNVisualShapeKey::ActShape, rect, bodyLook);
    });
  } else {
    Body->SetShapeLook(*VisualPlan, TNVisualShapeKey::ActShape, rect, look.Symbol);
    // Passing nullptr also discards an action still waiting from an earlier update, which would
    // otherwise put an outdated look on the ball.
    Circle->ChangeTo(look.Circle, look.Pie, nullptr);
  }
  Circle->setZValue(-1);

  Text->SetLook(look.Label);
  Text->setZValue(5);
  const double pointSize = style.ConnectionPointSize;
  TopConnectionPoint->Place(look.TopPoint.Visible, look.TopPoint.X, look.TopPoint.Y, pointSize, style.ConnectionPointColor);
  BottomConnectionPoint->Place(look.BottomPoint.Visible, look.BottomPoint.X, look.BottomPoint.Y, pointSize,
                               style.ConnectionPointColor);
  SetHint(*Body, look.Description);
  // A selected symbol is stacked above its unselected neighbours.
  setZValue(Selected ? 2 : 1);
  // Placement also shows the symbol again if an earlier update had hidden it.
  Place(look.Placement, look.Width, look.Height);
}

}  // namespace quillon
