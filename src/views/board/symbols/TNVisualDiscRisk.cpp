/*
 * Builds the discrete-risk symbol from child items and keeps them in step with its row.
 * UpdateVisual asks the appearance function for a complete look and spreads it over the border,
 * diamond, layers, labels, stem and connection points. The stem length is shared through the node:
 * it is calculated there, drawn here, stored back and then read by the dependency bars. That makes
 * the order inside UpdateVisual matter, with the refresh of the bars as its last step.
 */
#include "views/board/symbols/TNVisualDiscRisk.h"

#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/plan/NorvaneDiscRiskDialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/symbols/NVisualDiscRiskAppearance.h"
#include "views/board/symbols/NVisualSymbolContext.h"
#include "views/board/symbols/TNVisualClickObject.h"
#include "views/board/symbols/TNVisualConnectionPoint.h"
#include "views/board/symbols/TNVisualLabelItem.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"

namespace quillon {

// Siblings with equal Z values stack in the order they are created, so the stem lies lowest, then
// the border, the diamond and the three layers. UpdateVisual uses the children without null
// checks, so it may run only after the last of them exists.
TNVisualDiscRisk::TNVisualDiscRisk(TNVisualPlanModel* AOwner, std::shared_ptr<INorvanePTDiscRiskNode> Node)
    : TNVisualCommon(AOwner), DiscRiskNode(std::move(Node)) {
  Stem = new TNVisualShapeLayer(this);
  Stem->setVisible(false);
  SymbolBorder = new TNVisualShapeLayer(this);
  Body = new TNVisualClickObject(this);
  SymbolLayer2 = new TNVisualShapeLayer(this);
  SymbolLayer3 = new TNVisualShapeLayer(this);
  SymbolLayer4 = new TNVisualShapeLayer(this);
  Text = new TNVisualLabelItem(this);
  RiskText = new TNVisualLabelItem(this);
  Text->setZValue(5);
  RiskText->setZValue(5);
  using enum TNVisualPlanModel_ConnectionStartType;
  TopConnectionPoint = new TNVisualConnectionPoint(this, NVPMConnection_TARGET);
  BottomConnectionPoint = new TNVisualConnectionPoint(this, NVPMConnection_SOURCE);
  RiskConnectionPoint = new TNVisualConnectionPoint(this, NVPMConnection_RISK);
  ResolveConnectionPoint = new TNVisualConnectionPoint(this, NVPMConnection_RESOLVE);
  // Starting from zero makes the first UpdateVisual see any real stem as a change and refresh the
  // bars.
  if (DiscRiskNode) DiscRiskNode->SetStemLength(0);
  UpdateVisual();
}

std::shared_ptr<INorvanePTNode> TNVisualDiscRisk::GetNode() const { return DiscRiskNode; }
// Returns null without a node, while the position and parent accessors below dereference both node
// and row and need them present.
INorvaneDataItem* TNVisualDiscRisk::RowItem() const {
  return DiscRiskNode ? DiscRiskNode->GetDiscRiskItem().get() : nullptr;
}
QPointF TNVisualDiscRisk::RowPosition() const { return PositionOf(*DiscRiskNode->GetDiscRiskItem()); }
void TNVisualDiscRisk::SetRowPosition(QPointF Position) { PlaceRow(*DiscRiskNode->GetDiscRiskItem(), Position); }
int32_t TNVisualDiscRisk::RowParentId() const { return DiscRiskNode->GetDiscRiskItem()->GetParentId(); }

void TNVisualDiscRisk::OpenEditDialog() {
  NorvaneDiscRiskDialog_ShowEditDialog(DiscRiskNode, VisualPlan->DataRegistry, GetCurrentUser(), VisualPlan->MayEdit());
}

void TNVisualDiscRisk::UpdateVisual() {
  // Has to come before the row is dereferenced in the next step.
  if (HideIfDeleted()) return;
  const auto& row = *DiscRiskNode->GetDiscRiskItem();
  const TNVisualViewSettings view = VisualPlan->ViewSettings();
  const TNVisualPlanModelStyle& style = VisualPlan->GetStyleSettings();
  // The stem reaches down to the lowest source of the risk's risk-resolved dependencies; its length
  // lives on the node, where the dependency bars find the resolve end.
  const float oldStem = DiscRiskNode->GetStemLength();
  if (style.DiscRiskUseStem) NorvaneZephraSymbolHelper_CalcDiscRiskStemLength(*DiscRiskNode, style);
  const TNVisualSymbolContext context = MakeNVisualSymbolContext(*DiscRiskNode, *VisualPlan->DataRegistry, view);
  const TNVisualDiscRiskAppearance look = NVisualDiscRiskAppearance(row, context, style, view, SelectionState());
  const QRectF rect(0, 0, look.Width, look.Height);
  CenterPosX = row.GetPositionX();
  CenterPosY = row.GetPositionY();

  SymbolBorder->setVisible(look.Border.Visible);
  if (look.Border.Visible) SymbolBorder->SetShapeLook(*VisualPlan, look.Border.Shape, rect, look.Border.Look);
  Body->SetShapeLook(*VisualPlan, TNVisualShapeKey::DiscRiskDiamond, rect, look.Symbol);
  Body->SetGlow(look.Glow);
  const auto setLayer = [&](TNVisualShapeLayer* layer, const TNVisualLayerLook& layerLook) {
    // A hidden layer keeps its former shape; it receives a new one when it is next shown.
    layer->setVisible(layerLook.Visible);
    if (layerLook.Visible) layer->SetShapeLook(*VisualPlan, layerLook.Shape, rect, layerLook.Look);
  };
  setLayer(SymbolLayer2, look.Layer2);
  setLayer(SymbolLayer3, look.Layer3);
  setLayer(SymbolLayer4, look.Layer4);
  Text->SetLook(look.Label);
  RiskText->SetLook(look.RiskText);

  // A length of zero hides the stem even if the look allows one. Otherwise it is a bar 3 units
  // wide in the symbol's own coordinates, so a length of 40 gives a rectangle of 3 by 40.
  Stem->setVisible(look.StemVisible && look.StemLength > 0);
  if (Stem->isVisible()) {
    QPainterPath stem;
    stem.addRect(QRectF(look.StemX, look.StemY, 3, look.StemLength));
    Stem->SetLook(stem, TNVisualShapeLook{TNVisualFill::Solid, look.StemColour, false, 0, 0, TNVisualDash::Solid});
  }
  // Stored even when the style skips the calculation above, so the node holds the length the look
  // settled on.
  DiscRiskNode->SetStemLength(look.StemLength);

  const double pointSize = style.ConnectionPointSize;
  const uint32_t pointColour = style.ConnectionPointColor;
  TopConnectionPoint->Place(look.TopPoint.Visible, look.TopPoint.X, look.TopPoint.Y, pointSize, pointColour);
  BottomConnectionPoint->Place(look.BottomPoint.Visible, look.BottomPoint.X, look.BottomPoint.Y, pointSize, pointColour);
  RiskConnectionPoint->Place(look.RiskPoint.Visible, look.RiskPoint.X, look.RiskPoint.Y, pointSize, pointColour);
  ResolveConnectionPoint->Place(look.ResolvePoint.Visible, look.ResolvePoint.X, look.ResolvePoint.Y, pointSize,
                                pointColour);
  SetHint(*Body, look.Description);
  // Lifts a selected symbol above its unselected neighbours at 1 and the dependency bars at 0.
  setZValue(Selected ? 2 : 1);
  Place(look.Placement, look.Width, look.Height);
  // Runs after the new length is on the node, because the bars take their resolve end from there.
  // Going from 0 to 40 refreshes them once; the next update finds 40 on both sides and leaves them
  // alone.
  if (oldStem != look.StemLength) VisualPlan->RefreshConnections();
}

}  // namespace quillon
