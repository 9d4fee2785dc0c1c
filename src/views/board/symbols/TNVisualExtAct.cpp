/*
 * Builds the external-activity symbol from child items and keeps them in step with its row.
 * UpdateVisual gathers the view settings, style and context, obtains one look from them and passes
 * its pieces to the body, layers, label and connection points. Unlike the discrete risk, whose
 * diamond takes the mouse itself, this symbol lays a separate transparent click object over its
 * drawing. The label's vertical position is carried from one update to the next.
 */
#include "views/board/symbols/TNVisualExtAct.h"

#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/plan/NorvaneExtActDialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/symbols/NVisualExtActAppearance.h"
#include "views/board/symbols/NVisualSymbolContext.h"
#include "views/board/symbols/TNVisualClickObject.h"
#include "views/board/symbols/TNVisualConnectionPoint.h"
#include "views/board/symbols/TNVisualLabelItem.h"
#include "views/board/scene/TNVisualPlanModel.h"

namespace quillon {

// The children come first and UpdateVisual last, because it uses each of them without a null
// check.
TNVisualExtAct::TNVisualExtAct(TNVisualPlanModel* AOwner, std::shared_ptr<INorvanePTExtActivityNode> Node)
    : TNVisualCommon(AOwner), ExtActNode(std::move(Node)) {
  Body = new TNVisualShapeLayer(this);
  SymbolLayer2 = new TNVisualShapeLayer(this);
  SymbolLayer3 = new TNVisualShapeLayer(this);
  SymbolLayer4 = new TNVisualShapeLayer(this);
  ClickLayer = new TNVisualClickObject(this);
  // Over the body and layers, which keep the default Z of 0, but under the label at 5 and the
  // connection points at 10, so a visible point still gets its own press.
  ClickLayer->setZValue(4);
  Text = new TNVisualLabelItem(this);
  Text->setZValue(5);
  TopConnectionPoint = new TNVisualConnectionPoint(this, TNVisualPlanModel_ConnectionStartType::NVPMConnection_TARGET);
  BottomConnectionPoint = new TNVisualConnectionPoint(this, TNVisualPlanModel_ConnectionStartType::NVPMConnection_SOURCE);
  UpdateVisual();
}

std::shared_ptr<INorvanePTNode> TNVisualExtAct::GetNode() const { return ExtActNode; }
// Copes with a missing node by returning null; the accessors below dereference node and row
// without a test.
INorvaneDataItem* TNVisualExtAct::RowItem() const {
  return ExtActNode ? ExtActNode->GetExtActivityItem().get() : nullptr;
}
QPointF TNVisualExtAct::RowPosition() const { return PositionOf(*ExtActNode->GetExtActivityItem()); }
void TNVisualExtAct::SetRowPosition(QPointF Position) { PlaceRow(*ExtActNode->GetExtActivityItem(), Position); }
int32_t TNVisualExtAct::RowParentId() const { return ExtActNode->GetExtActivityItem()->GetParentId(); }

void TNVisualExtAct::OpenEditDialog() {
  NorvaneExtActDialog_ShowEditDialog(ExtActNode, VisualPlan->DataRegistry, GetCurrentUser(), VisualPlan->MayEdit());
}

void TNVisualExtAct::UpdateVisual() {
  // Leaves before the row is dereferenced below.
  if (HideIfDeleted()) return;
  const auto& row = *ExtActNode->GetExtActivityItem();
  const TNVisualViewSettings view = VisualPlan->ViewSettings();
  const TNVisualPlanModelStyle& style = VisualPlan->GetStyleSettings();
  const TNVisualSymbolContext context = MakeNVisualSymbolContext(*ExtActNode, *VisualPlan->DataRegistry, view);
  // The previous label position is an input to the new look, so the same row can give a different
  // result after a different history. The new value is stored straight away for the next call.
  const TNVisualExtActAppearance look = NVisualExtActAppearance(row, context, style, view, SelectionState(), lastLabelY_);
  lastLabelY_ = look.Label.Rect.Y;
  const QRectF rect(0, 0, look.Width, look.Height);
  CenterPosX = row.GetPositionX();
  CenterPosY = row.GetPositionY();
  Body->SetShapeLook(*VisualPlan, look.Shape, rect, look.Symbol);
  Body->SetGlow(look.Glow);
  const auto setLayer = [&](TNVisualShapeLayer* layer, const TNVisualLayerLook& layerLook) {
    layer->setVisible(layerLook.Visible);
    if (layerLook.Visible) layer->SetShapeLook(*VisualPlan, layerLook.Shape, rect, layerLook.Look);
  };
  setLayer(SymbolLayer2, look.Layer2);
  setLayer(SymbolLayer3, look.Layer3);
  setLayer(SymbolLayer4, look.Layer4);
  // Colour 0 has an alpha of 0, so the click object paints nothing visible. Its rectangle comes
  // from the look's ClickRect and may differ from the symbol's own.
  const TNVisualShapeLook transparent{TNVisualFill::Solid, 0, false, 0, 0, TNVisualDash::Solid};
  ClickLayer->SetShapeLook(*VisualPlan, TNVisualShapeKey::UnitSquare,
                           QRectF(look.ClickRect.X, look.ClickRect.Y, look.ClickRect.Width, look.ClickRect.Height),
                           transparent);
  Text->SetLook(look.Label);
  const double pointSize = style.ConnectionPointSize;
  TopConnectionPoint->Place(look.TopPoint.Visible, look.TopPoint.X, look.TopPoint.Y, pointSize, style.ConnectionPointColor);
  BottomConnectionPoint->Place(look.BottomPoint.Visible, look.BottomPoint.X, look.BottomPoint.Y, pointSize,
                               style.ConnectionPointColor);
  // The hint belongs on the click object, as that is the part under the mouse, not the body.
  SetHint(*ClickLayer, look.Description);
  // A selected symbol moves from 1 to 2 and so covers unselected ones that overlap it.
  setZValue(Selected ? 2 : 1);
  Place(look.Placement, look.Width, look.Height);
}

}  // namespace quillon
