/*
 * Builds a milestone symbol out of child items and refreshes them from the milestone's row.
 * UpdateVisual is the path from data to screen: row, view settings and style go into one
 * appearance, whose parts are then handed to the layers, the label and the connection points. The
 * constructor creates the children once and finishes with that same update. The remaining
 * overrides read or write the row behind MilestoneNode.
 */
#include "views/board/symbols/TNVisualMilestone.h"

#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/plan/NorvaneMilestoneDialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/symbols/NVisualMilestoneAppearance.h"
#include "views/board/symbols/NVisualSymbolContext.h"
#include "views/board/symbols/TNVisualClickObject.h"
#include "views/board/symbols/TNVisualConnectionPoint.h"
#include "views/board/symbols/TNVisualLabelItem.h"
#include "views/board/scene/TNVisualPlanModel.h"

namespace quillon {

TNVisualMilestone::TNVisualMilestone(TNVisualPlanModel* AOwner, std::shared_ptr<INorvanePTMilestoneNode> Node)
    : TNVisualCommon(AOwner), MilestoneNode(std::move(Node)) {
  // Siblings of equal Z value stack in the order they were added, so the body lies lowest and each
  // further layer covers the one before it.
  Body = new TNVisualShapeLayer(this);
  SymbolLayer2 = new TNVisualShapeLayer(this);
  SymbolLayer3 = new TNVisualShapeLayer(this);
  SymbolLayer4 = new TNVisualShapeLayer(this);
  // The look of this layer is optional, so it stays hidden until a look brings a visible one.
  SymbolLayer4->setVisible(false);
  ClickLayer = new TNVisualClickObject(this);
  // Above the layers, which keep the default Z of 0. The text lies higher still but accepts no
  // mouse buttons, so a press on the name reaches the click layer.
  ClickLayer->setZValue(4);
  Text = new TNVisualLabelItem(this);
  Text->setZValue(5);
  TopConnectionPoint = new TNVisualConnectionPoint(this, TNVisualPlanModel_ConnectionStartType::NVPMConnection_TARGET);
  BottomConnectionPoint = new TNVisualConnectionPoint(this, TNVisualPlanModel_ConnectionStartType::NVPMConnection_SOURCE);
  // Has to come last: it writes through the child pointers set above.
  UpdateVisual();
}

std::shared_ptr<INorvanePTNode> TNVisualMilestone::GetNode() const { return MilestoneNode; }
// A missing node gives null here, while the three methods below dereference the node and need one.
INorvaneDataItem* TNVisualMilestone::RowItem() const {
  return MilestoneNode ? MilestoneNode->GetMilestoneItem().get() : nullptr;
}
QPointF TNVisualMilestone::RowPosition() const { return PositionOf(*MilestoneNode->GetMilestoneItem()); }
void TNVisualMilestone::SetRowPosition(QPointF Position) { PlaceRow(*MilestoneNode->GetMilestoneItem(), Position); }
int32_t TNVisualMilestone::RowParentId() const { return MilestoneNode->GetMilestoneItem()->GetParentId(); }

void TNVisualMilestone::OpenEditDialog() {
  NorvaneMilestoneDialog_ShowEditDialog(MilestoneNode, VisualPlan->DataRegistry, GetCurrentUser(), VisualPlan->MayEdit());
}

void TNVisualMilestone::UpdateVisual() {
  // Comes before the row is dereferenced; on this return the children keep their last look.
  if (HideIfDeleted()) return;
  const auto& row = *MilestoneNode->GetMilestoneItem();
  const TNVisualViewSettings view = VisualPlan->ViewSettings();
  const TNVisualPlanModelStyle& style = VisualPlan->GetStyleSettings();
  const TNVisualSymbolContext context = MakeNVisualSymbolContext(*MilestoneNode, *VisualPlan->DataRegistry, view);
  const TNVisualMilestoneAppearance look = NVisualMilestoneAppearance(row, context, style, view, SelectionState());
  const QRectF rect(0, 0, look.Width, look.Height);
  CenterPosX = row.GetPositionX();
  CenterPosY = row.GetPositionY();
  Body->SetShapeLook(*VisualPlan, look.Shape, rect, look.Symbol);
  Body->SetGlow(look.Glow);
  // A hidden layer keeps its old outline, which saves fitting a path nobody sees. Visibility and
  // look are set in the same update, so a layer shown again is current.
  const auto setLayer = [&](TNVisualShapeLayer* layer, const TNVisualLayerLook& layerLook) {
    layer->setVisible(layerLook.Visible);
    if (layerLook.Visible) layer->SetShapeLook(*VisualPlan, layerLook.Shape, rect, layerLook.Look);
  };
  setLayer(SymbolLayer2, look.Layer2);
  setLayer(SymbolLayer3, look.Layer3);
  if (look.Layer4) setLayer(SymbolLayer4, *look.Layer4);
  // A fill colour with alpha 0 and no stroke leaves nothing to draw, yet the layer still has its
  // path for the hit test.
  const TNVisualShapeLook transparent{TNVisualFill::Solid, 0, false, 0, 0, TNVisualDash::Solid};
  ClickLayer->SetShapeLook(*VisualPlan, look.ClickShape,
                           QRectF(look.ClickRect.X, look.ClickRect.Y, look.ClickRect.Width, look.ClickRect.Height),
                           transparent);
  Text->SetLook(look.Label);
  const double pointSize = style.ConnectionPointSize;
  TopConnectionPoint->Place(look.TopPoint.Visible, look.TopPoint.X, look.TopPoint.Y, pointSize, style.ConnectionPointColor);
  BottomConnectionPoint->Place(look.BottomPoint.Visible, look.BottomPoint.X, look.BottomPoint.Y, pointSize,
                               style.ConnectionPointColor);
  SetHint(*ClickLayer, look.Description);
  // A selected symbol rises above unselected neighbours that overlap it.
  setZValue(Selected ? 2 : 1);
  Place(look.Placement, look.Width, look.Height);
}

}  // namespace quillon
