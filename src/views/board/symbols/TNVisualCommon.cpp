/*
 * Supplies the behaviour shared by the node symbols: selection, moving, placement and the reading
 * of mouse gestures. A press records the button and the grip, a move turns into a drag once it has
 * gone far enough, and a release ends as a drag, a description or a click. Positions are changed
 * through the derived class's row accessors, while the plan model holds the selection, grip and
 * mode shared by all symbols. A drag offset is kept apart from the row's placement, so a symbol
 * can follow the pointer without its row changing.
 */
#include "views/board/symbols/TNVisualCommon.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPointer>

#include "core/data/INorvaneDataItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/scene/NVisualPlanRules.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/board/symbols/TNVisualDependency.h"
#include "views/overlay/DescriptionOverlayFormat.h"

namespace quillon {

// The symbol paints nothing and takes no mouse buttons itself; its child items do both.
TNVisualCommon::TNVisualCommon(TNVisualPlanModel* AOwner) : VisualPlan(AOwner) {
  setFlag(QGraphicsItem::ItemHasNoContents);
  setAcceptedMouseButtons(Qt::NoButton);
}

void TNVisualCommon::AdjustSpacing(float Factor) {
  if (!NVisualPlan_SpacingFactorApplies(Factor) || !VisualPlan->MayEdit()) return;
  const QPointF position = RowPosition();
  // Scales about the middle of the surface, where row positions are zero: (100, 50) with factor
  // 1.5 becomes (150, 75).
  SetRowPosition(position * Factor);
}

void TNVisualCommon::Select(bool Active) {
  if (Active && !Selected) {
    // The old symbol is deselected first, because its Select(false) clears SelectedNode; doing so
    // after the next assignment would be too late for its own check to match.
    if (VisualPlan->SelectedNode && VisualPlan->SelectedNode != this) VisualPlan->SelectedNode->Select(false);
    VisualPlan->SelectedNode = this;
    const auto node = GetNode();
    VisualPlan->SelectParent(node ? node->Parent() : nullptr);
    if (VisualPlan->OnSelectCallback) VisualPlan->OnSelectCallback(node);
  }
  // Clears the shared pointer only if it still names this symbol, so a late deselection can't drop
  // another symbol's selection.
  if (!Active && VisualPlan->SelectedNode == this) VisualPlan->SelectedNode = nullptr;
  Selected = Active;
  UpdateVisual();
}

void TNVisualCommon::SetCoSelect(bool Active) {
  if (CoSelected == Active) return;
  CoSelected = Active;
  UpdateVisual();
}

void TNVisualCommon::MoveTo(float X, float Y, bool Snap) {
  if (!VisualPlan->MayEdit()) return;
  const QPointF position = RowPosition();
  // Turns the pointer's surface point into a row position by removing the grip, adding half the
  // size and subtracting the surface centre. X = 620, CenterX = 500, width 40 and grip 10 give 620
  // - 500 + 20 - 10 = 130; a row at 100 then moves by 30.
  const double wantedX = X - VisualPlan->CenterX + size_.width() / 2 - VisualPlan->VisualObjectMouseDownX;
  const double wantedY = Y - VisualPlan->CenterY + size_.height() / 2 - VisualPlan->VisualObjectMouseDownY;
  const auto dx = static_cast<float>(wantedX - position.x());
  const auto dy = static_cast<float>(wantedY - position.y());
  if (Selected || CoSelected) {
    // The model receives the difference, not the target, so that selected symbols can move by the
    // same amount.
    VisualPlan->MoveAllSelectedAbs(dx, dy, Snap, false);
  } else {
    MoveAbs(dx, dy, Snap);
  }
  VisualPlan->Refresh();
}

void TNVisualCommon::MoveAbs(float X, float Y, bool Snap) {
  if (!VisualPlan->MayEdit()) return;
  QPointF position = RowPosition() + QPointF(X, Y);
  // Snaps the resulting position, not the step, so a symbol that was off the grid lands on it.
  if (Snap) position = {NVisualPlan_SnapToGrid(position.x()), NVisualPlan_SnapToGrid(position.y())};
  SetRowPosition(position);
  VisualPlan->Refresh();
  VisualPlan->StartDelayedSave(500);
}

QPointF TNVisualCommon::GetPos() const {
  const QPointF position = RowPosition();
  return {static_cast<float>(position.x()), static_cast<float>(position.y())};
}

// A missing row counts as deleted. The selection is cleared directly rather than through
// Select(false), which would start another UpdateVisual from within the running one.
bool TNVisualCommon::HideIfDeleted() {
  const INorvaneDataItem* row = RowItem();
  if (row && !row->GetIsDeleted()) return false;
  if (Selected && VisualPlan->SelectedNode == this) VisualPlan->SelectedNode = nullptr;
  Selected = false;
  hide();
  return true;
}

void TNVisualCommon::Place(const TNVisualRect& Placement, double Width, double Height) {
  size_ = QSizeF(Width, Height);
  placement_ = QPointF(Placement.X, Placement.Y);
  // Adding the offset keeps a symbol under the pointer when it is redrawn in the middle of a drag.
  const QPointF at = placement_ + dragOffset_;
  if (pos() != at) setPos(at);
  if (!isVisible()) show();
}

void TNVisualCommon::SetHint(QGraphicsItem& Part, const std::string& Description) {
  // The first line only, with the note that a right click shows the whole description.
  const QString hint = MakeDescriptionPreview(QString::fromStdString(Description), true);
  if (Part.toolTip() != hint) Part.setToolTip(hint);
}

void TNVisualCommon::SetDragOffset(QPointF Offset) {
  dragOffset_ = Offset;
  setPos(placement_ + dragOffset_);
}

void TNVisualCommon::HandleMousePress(QGraphicsSceneMouseEvent* Event) {
  leftPressed_ = Event->button() == Qt::LeftButton;
  rightPressed_ = Event->button() == Qt::RightButton;
  dragStarted_ = false;
  rightDragStarted_ = false;
  pressScenePos_ = Event->scenePos();
  // The point relative to the symbol's top-left corner; MoveTo later subtracts it, so the symbol
  // doesn't jump to put its corner under the pointer.
  const QPointF local = Event->scenePos() - pos();
  VisualPlan->VisualMouseDownHandler(this, Event->button(), Event->modifiers(), local);
  // The grip of a right-button drag, for MoveTo at its drop.
  if (rightPressed_ && !VisualPlan->ConnectionMode) {
    VisualPlan->VisualObjectMouseDownX = static_cast<float>(local.x());
    VisualPlan->VisualObjectMouseDownY = static_cast<float>(local.y());
  }
  // An accepted press makes the pressed item Qt's mouse grabber, so the following moves and the
  // release arrive here too.
  Event->accept();
}

void TNVisualCommon::HandleMouseMove(QGraphicsSceneMouseEvent* Event) {
  if (rightPressed_ && !rightDragStarted_ && (Event->buttons() & Qt::RightButton)) {
    // Scene distance times zoom gives the distance on screen: 30 units at scale 0.5 count as 15.
    // The lower bound keeps a scale of 0 from reducing every distance to nothing.
    const double zoom = std::max(VisualPlan->Scale, 0.01);
    if (!VisualPlan->ConnectionMode && VisualPlan->MayEdit() &&
        (Event->scenePos() - pressScenePos_).manhattanLength() * zoom >= QApplication::startDragDistance()) {
      // A right-button drag only changes the cursor here; the row isn't touched until the release.
      rightDragStarted_ = true;
      if (QGraphicsScene* surface = scene())
        for (QGraphicsView* view : surface->views()) view->viewport()->setCursor(Qt::DragMoveCursor);
    }
    return;
  }
  if (!leftPressed_ || dragStarted_ || !(Event->buttons() & Qt::LeftButton)) return;
  if (VisualPlan->ConnectionMode || VisualPlan->SelectBoxActive || !VisualPlan->MayEdit()) return;
  const double zoom = std::max(VisualPlan->Scale, 0.01);
  if ((Event->scenePos() - pressScenePos_).manhattanLength() * zoom < QApplication::startDragDistance()) return;
  // Set before the drag begins, so later moves return early and the release knows that this was no
  // click.
  dragStarted_ = true;
  const QPointer<TNVisualCommon> self(this);
  VisualPlan->BeginVisualDrag(this, pressScenePos_);
  // A plain drag (no key held) makes the dragged symbol the selected one.
  if (self && Event->modifiers() == Qt::NoModifier && !Selected) Select(true);
  VisualPlan->MoveVisualDrag(Event->scenePos());
}

void TNVisualCommon::HandleMouseRelease(QGraphicsSceneMouseEvent* Event) {
  // The flags are copied and reset before anything else runs, so every way out leaves the symbol
  // ready for the next press.
  const bool wasDrag = dragStarted_;
  const bool wasRightDrag = rightDragStarted_;
  leftPressed_ = false;
  dragStarted_ = false;
  rightPressed_ = false;
  rightDragStarted_ = false;
  // A left drag ends without a click, which leaves the selection as the drag made it.
  if (wasDrag) return;
  if (wasRightDrag) {
    if (QGraphicsScene* surface = scene())
      for (QGraphicsView* view : surface->views()) view->viewport()->unsetCursor();
    DropOnDependencyBar(Event->scenePos());
    return;
  }
  if (Event->button() == Qt::RightButton) {
    ShowDescription(Event->screenPos());
    return;
  }
  if (Event->button() != Qt::LeftButton) return;
  OnVisualClick(Event->modifiers());
}

void TNVisualCommon::DropOnDependencyBar(QPointF SurfacePoint) {
  QGraphicsScene* surface = scene();
  if (surface == nullptr || !VisualPlan->MayEdit()) return;
  // Only a dependency bar takes the symbol; anywhere else the drag ends without a move.
  for (QGraphicsItem* item : surface->items(SurfacePoint)) {
    // The item hit may be a part of a bar, so its parents are searched as well. The return after
    // the move ensures one move even where bars overlap.
    for (QGraphicsItem* part = item; part != nullptr; part = part->parentItem()) {
      if (dynamic_cast<TNVisualDependency*>(part) == nullptr) continue;
      MoveTo(static_cast<float>(SurfacePoint.x()), static_cast<float>(SurfacePoint.y()), false);
      return;
    }
  }
}

void TNVisualCommon::ShowDescription(QPoint GlobalPosition) {
  if (!VisualPlan->OnShowDescription || !GetNode()) return;
  // The overlay may outlive this symbol (a reload rebuilds the scene): the refresh holds it weakly.
  const QPointer<TNVisualCommon> self(this);
  TNVisualPlanModel* model = VisualPlan;
  // The refresh captures the model separately, because it can't be reached through a symbol that
  // may be gone.
  VisualPlan->OnShowDescription(GetNode(), GlobalPosition, [self, model] {
    if (!self) return;
    self->UpdateVisual();
    if (model->OnRefreshCallback) model->OnRefreshCallback();
  });
}

void TNVisualCommon::HandleDoubleClick(QGraphicsSceneMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) OnVisualDblClick(Event->modifiers());
}

void TNVisualCommon::HandleHover() { VisualPlan->VisualMouseHoverHandler(this); }

void TNVisualCommon::OnVisualClick(Qt::KeyboardModifiers Shift) {
  if (VisualPlan->ConnectionMode) return;
  // Ctrl with nothing selected acts as a plain click, since there is no main selection to add to.
  if (!(Shift & Qt::ControlModifier) || !VisualPlan->SelectedNode) {
    VisualPlan->SelectNode(GetNode(), false);
    return;
  }
  CoSelected = !CoSelected;
  UpdateVisual();
}

void TNVisualCommon::OnVisualDblClick(Qt::KeyboardModifiers Shift) {
  if (Shift & Qt::ControlModifier) return;
  // The dialog may delete the row, and RemoveDeletedItems then frees this symbol: everything used
  // afterwards is held here, and the symbol is touched only while it still lives.
  const QPointer<TNVisualCommon> self(this);
  TNVisualPlanModel* model = VisualPlan;
  const std::shared_ptr<INorvanePTNode> node = GetNode();
  // Read before the dialog opens, which may change it; the comparison below needs the old value.
  const int32_t parentId = RowParentId();
  OpenEditDialog();
  // Runs before the symbol is touched again, so that self is already null if this removal freed
  // it.
  model->RemoveDeletedItems();
  if (self && node && node->GetNodeItem() && !node->GetNodeItem()->GetIsDeleted()) {
    const int32_t newParentId = RowParentId();
    if (newParentId != parentId && model->OnStructuralChangeCallback) {
      // The node is moved first, so the callback receives it under its new parent.
      node->ChangeParent(newParentId);
      model->OnStructuralChangeCallback(node);
    }
  }
  // Both refreshes go through the local model pointer and also run when the symbol has been freed.
  if (model->OnRefreshCallback) model->OnRefreshCallback();
  model->Refresh();
}

}  // namespace quillon
