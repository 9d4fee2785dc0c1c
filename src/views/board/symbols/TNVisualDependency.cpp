/*
 * Draws a dependency as a straight bar and turns mouse input on it into selection or the edit
 * dialog. UpdateVisual finds both ends, picks the width and colours, compares them with what was
 * last drawn, and renews the outline, the raster and the pixels only where something differs.
 * paint then works from those stored values, the selection flag and the style. Selection goes
 * through Select, which settles the board's shared SelectedNode before it calls UpdateVisual.
 */
#include "views/board/symbols/TNVisualDependency.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/plan/NorvaneDependencyDialog.h"
#include "model/plan/TNorvaneDependencyType.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/symbols/NVisualShapePainter.h"
#include "views/board/symbols/NVisualNodeEnd.h"
#include "views/board/scene/TNVisualPlanModel.h"

namespace quillon {

TNVisualDependency::TNVisualDependency(TNVisualPlanModel* AOwner, std::shared_ptr<INorvanePTDependencyNode> Node)
    : VisualPlan(AOwner), DependencyNode(std::move(Node)) {
  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
  setCursor(Qt::PointingHandCursor);
  setZValue(0);
  UpdateVisual();
}

std::shared_ptr<INorvanePTNode> TNVisualDependency::GetNode() const { return DependencyNode; }

// The old selection is released before this bar takes SelectedNode, because deselecting another
// bar empties that slot. Deselecting clears the slot only if this bar still holds it, so a late
// call cannot drop a newer selection.
void TNVisualDependency::Select(bool Active) {
  if (Active && !Selected) {
    if (VisualPlan->SelectedNode && VisualPlan->SelectedNode != this) VisualPlan->SelectedNode->Select(false);
    VisualPlan->SelectedNode = this;
  }
  if (!Active && VisualPlan->SelectedNode == this) VisualPlan->SelectedNode = nullptr;
  Selected = Active;
  UpdateVisual();
}

void TNVisualDependency::UpdateVisual() {
  const auto& row = DependencyNode->GetDependecyItem();
  if (!row || row->GetIsDeleted()) {
    if (Selected && VisualPlan->SelectedNode == this) VisualPlan->SelectedNode = nullptr;
    Selected = false;
    hide();
    return;
  }
  const auto source = DependencyNode->GetSource();
  const auto target = DependencyNode->GetTarget();
  const TNVisualPlanModelStyle& style = VisualPlan->GetStyleSettings();
  using enum TNVisualPlanModel_ConnectionStartType;
  QPointF a;
  QPointF b;
  bool done = false;
  // The null tests come first because the calls after them dereference both nodes; a failure at
  // either end hides the bar.
  if (!source || !target ||
      !NVisualPlan_NodeEnd(*source, row->GetSourceType() == DEPENDENCY_RISKFAILED ? NVPMConnection_RISK : NVPMConnection_SOURCE,
                           style, a, done) ||
      !NVisualPlan_NodeEnd(*target,
                           row->GetTargetType() == DEPENDENCY_RISKRESOLVED ? NVPMConnection_RESOLVE : NVPMConnection_TARGET,
                           style, b, done)) {
    hide();
    return;
  }
  const QPointF centre(VisualPlan->CenterX, VisualPlan->CenterY);
  // The ends are relative to the board's centre, and each follows its own node's drag. An end at
  // (10, 20) with the centre at (500, 400) and a drag of (5, 0) lands at (515, 420).
  a += centre + VisualPlan->DragOffsetFor(source.get());
  b += centre + VisualPlan->DragOffsetFor(target.get());
  const double width = DependencyNode->IsMarkedAsLongestPath() ? 6 : 3;
  QColor startColour;
  QColor endColour;
  if (done) {
    // Takes the RGB of the font colour and the alpha of the resolved colour: 0xFF102030 with
    // 0x80AABBCC gives 0x80102030.
    startColour = endColour = QColor::fromRgba((style.FontColor & 0x00FFFFFFU) | (style.LineResolvedColor & 0xFF000000U));
  } else {
    startColour = QColor::fromRgba(row->GetSourceOffset() > 0 ? style.LineStartOffsetColor : style.LineNormalColor);
    endColour = QColor::fromRgba(row->GetTargetOffset() > 0 ? style.LineEndOffsetColor : style.LineNormalColor);
  }
  // A selected bar is drawn opaque, whatever alpha the style's colours carry.
  if (Selected) {
    startColour.setAlpha(255);
    endColour.setAlpha(255);
  }
  // The outline follows the ends and the width (the longest path's mark changes the width alone).
  const bool reshaped = a != a_ || b != b_ || width != width_ || outline_.isEmpty();
  // The glow's look is the style's, and a new style rebuilds the scene.
  const bool changed = reshaped || startColour != startColour_ || endColour != endColour_ || Selected != drawnSelected_;
  // The comparison has to precede the assignments below, which overwrite the values last drawn.
  if (changed) raster_.Invalidate();
  width_ = width;
  startColour_ = startColour;
  endColour_ = endColour;
  drawnSelected_ = Selected;
  if (reshaped) {
    // Qt requires this call before the bounding rectangle changes, or the scene's index keeps the
    // stale one.
    prepareGeometryChange();
    a_ = a;
    b_ = b;
    const QLineF line(b_, a_);
    // Half the width, at right angles to the bar. With the source at (0, 0), the target at (0,
    // 100) and a width of 3 this is (1.5, 0), so the outline runs from x -1.5 to 1.5. Coinciding
    // ends get a zero normal instead of a division by zero.
    const QPointF normal = line.length() > 0 ? QPointF(-line.dy(), line.dx()) / line.length() * (width_ / 2) : QPointF();
    outline_ = QPainterPath();
    outline_.addPolygon(QPolygonF({b_ + normal, a_ + normal, a_ - normal, b_ - normal}));
    outline_.closeSubpath();
    // Room for the glow of a selected bar.
    bounds_ = outline_.boundingRect().adjusted(-40, -40, 40, 40);
  }
  show();
  // A bar that did not change keeps its pixels: a refresh of the whole board repaints only what moved.
  if (changed) update();
}

void TNVisualDependency::paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget* Widget) {
  const TNVisualPlanModelStyle& style = VisualPlan->GetStyleSettings();
  const bool glow = Selected && style.UseGlow;
  const double zoom = std::max(Option->levelOfDetailFromTransform(Painter->worldTransform()), 0.05);
  // Dividing by the zoom keeps the glow's extra width at 10 pixels on screen: at zoom 0.5 it is 20
  // units, 23 with a bar of 3. The floor of 0.05 caps the extra at 200 units.
  const double glowWidth = width_ + 10 / zoom;
  const double margin = (glow ? glowWidth : width_) + 1;
  // The target may lie left of or above the source, so the rectangle is normalised; the margin
  // gives a purely vertical or horizontal bar an area to paint in.
  raster_.Paint(*Painter, Widget, QRectF(a_, b_).normalized().adjusted(-margin, -margin, margin, margin),
                [&](QPainter& Drawn) {
                  if (glow) {
                    QColor colour = QColor::fromRgba(style.GlowColor);
                    colour.setAlphaF(0.3);
                    Drawn.setPen(QPen(colour, glowWidth, Qt::SolidLine, Qt::RoundCap));
                    Drawn.drawLine(a_, b_);
                  }
                  // A wide line with flat ends is the bar: the raster engine strokes it far faster
                  // than it fills the same long, thin polygon.
                  QBrush brush;
                  if (startColour_ == endColour_) {
                    brush = startColour_;
                  } else {
                    QLinearGradient gradient(a_, b_);
                    gradient.setColorAt(0, startColour_);
                    gradient.setColorAt(1, endColour_);
                    brush = gradient;
                  }
                  Drawn.setPen(QPen(brush, width_, Qt::SolidLine, Qt::FlatCap));
                  NVisualPaintInBands(Drawn, QRectF(a_, b_).normalized().adjusted(-width_, -width_, width_, width_),
                                      [&] { Drawn.drawLine(a_, b_); }, kNVisualBarBandRows);
                },
                kNVisualBarRasterMaxPixels);
}

void TNVisualDependency::mousePressEvent(QGraphicsSceneMouseEvent* Event) {
  VisualPlan->VisualMouseDownHandler(this, Event->button(), Event->modifiers(), Event->pos());
  Event->accept();
}

void TNVisualDependency::mouseReleaseEvent(QGraphicsSceneMouseEvent* Event) {
  // In connection mode a click on the bar must not change the selection, so only the press handler
  // sees it.
  if (Event->button() != Qt::LeftButton || VisualPlan->ConnectionMode) return;
  VisualPlan->SelectNode(DependencyNode, false);
}

void TNVisualDependency::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || VisualPlan->ConnectionMode) return;
  // The dialog may delete the dependency, and RemoveDeletedItems then frees this bar.
  TNVisualPlanModel* model = VisualPlan;
  NorvaneDependencyDialog_ShowEditDialog(DependencyNode, model->DataRegistry, GetCurrentUser().get(), model->MayEdit());
  // From here on only the local model pointer is used, since this bar may be gone after the call.
  model->RemoveDeletedItems();
  if (model->OnRefreshCallback) model->OnRefreshCallback();
  model->Refresh();
}

}  // namespace quillon
