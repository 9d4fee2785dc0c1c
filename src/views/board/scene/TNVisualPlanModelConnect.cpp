// The planning board's gestures that make things: connection mode and its rules, the live drag of
// symbols, drops from the project tree and the add menu's create dialogs.

#include <QGraphicsLineItem>
#include <QTimer>

#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/activity/NorvaneActivityDialog.h"
#include "dialogs/plan/NorvaneDependencyDialog.h"
#include "dialogs/plan/NorvaneDiscRiskDialog.h"
#include "dialogs/plan/NorvaneExtActDialog.h"
#include "dialogs/plan/NorvaneMilestoneDialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/scene/INVisualPlanModelObject.h"
#include "views/board/symbols/NVisualNodeEnd.h"
#include "views/board/scene/NVisualPlanRules.h"
#include "views/board/symbols/TNVisualCommon.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/board/scene/TZephraPieMenu.h"

namespace quillon {

// Turns the pointer's gestures into dependencies, moves and new rows. For a connection,
// EnterConnectionMode stores the start, hovering moves the free end of the indicator line, and a
// press on another visual leads to ConnectTo, which gathers facts from the tree, has them decided
// and opens the matching dialog. A drag runs Begin, Move, End: Begin collects the symbols and bars
// concerned, Move shifts them for display only, and End drops the preview before the real move.
// Tree drops and the add menu meet in OpenCreateDialog, which checks the right to edit again.
TNVisualPlanConnectFacts NVisualPlan_GatherConnectFacts(TNVisualPlanModel_ConnectionStartType StartType,
                                                        const INorvanePTDependentNode& S, const INorvanePTDependentNode& T,
                                                        std::shared_ptr<INorvanePTDependencyNode>* Existing) {
  TNVisualPlanConnectFacts facts;
  facts.StartType = StartType;
  facts.SIsDiscRisk = S.GetNodeType() == NPTNODE_DISCRISK;
  facts.TIsDiscRisk = T.GetNodeType() == NPTNODE_DISCRISK;
  facts.TIsStartPoint = T.GetNodeType() == NPTNODE_MILESTONE &&
                        static_cast<const INorvanePTMilestoneNode&>(T).GetMilestoneItem()->GetStartpoint();
  std::shared_ptr<INorvanePTDependentNode> sFailure;
  std::shared_ptr<INorvanePTDependentNode> tFailure;
  std::shared_ptr<INorvanePTDependentNode> sSuccess;
  std::shared_ptr<INorvanePTDependentNode> tSuccess;
  // Each of these queries also hands back the risk it found; the pointer can be empty, so it is
  // tested before it is compared.
  facts.SDependsOnFailure = S.IsDependentOfFailure(sFailure);
  facts.SFailureRiskIsT = sFailure && sFailure->IsSame(&T);
  facts.TDependsOnFailure = T.IsDependentOfFailure(tFailure);
  facts.TFailureRiskIsS = tFailure && tFailure->IsSame(&S);
  std::shared_ptr<INorvanePTDependentNode> prioPoint;
  facts.TConnectedToPrioPoint = T.IsConnectedToPrioPoint(prioPoint);
  std::shared_ptr<INorvanePTDependencyNode> existing;
  // Asked of T with S as the argument, which fixes the direction: a dependency running from T to S
  // is not the one reported here.
  facts.DependencyExists = T.DependencyExists(&S, existing);
  if (Existing) *Existing = existing;
  // Both directions are asked, because a connection from S to T closes a loop when S already
  // depends on T.
  facts.TDependentOfS = T.IsDependentOf(&S);
  facts.SDependentOfT = S.IsDependentOf(&T);
  facts.SDependentOfRiskResolvedT = S.IsDependentOfRiskResolved(&T);
  const bool sSucceeds = S.IsDependentOfSuccess(sSuccess);
  const bool tSucceeds = T.IsDependentOfSuccess(tSuccess);
  // True when one end hangs on the failure and the other on the success of the same risk,
  // whichever way round. If S depends on the failure of risk 7 and T on its success, the first
  // half holds; if T's success belongs to risk 9 instead, it does not.
  facts.FailureAndSuccessOfOneRisk = (facts.SDependsOnFailure && tSucceeds && sFailure && sFailure->IsSame(tSuccess)) ||
                                     (facts.TDependsOnFailure && sSucceeds && tFailure && tFailure->IsSame(sSuccess));
  return facts;
}

// Everything is checked before the first member changes, so a refused start leaves the previous
// state as it was. Start is kept as a plain pointer and belongs to the model's items.
void TNVisualPlanModel::EnterConnectionMode(INVisualPlanModelObject* Start, TNVisualPlanModel_ConnectionStartType StartType) {
  if (!Start || !Start->GetNode() || !lineIndicator_) {
    LogPrint("VisualPlanModel EnterConnectionMode Exception: no start visual", LogPrintLevel_Error);
    return;
  }
  if (!MayEdit()) return;
  ConnectFromObject = Start;
  ConnectionStartType = StartType;
  ConnectionMode = true;
  QPointF end;
  bool done = false;
  NVisualPlan_NodeEnd(*Start->GetNode(), StartType, Theme.Style, end, done);
  // The node's end is centre-relative while the line is drawn in surface coordinates: with CenterX
  // 5000, an end at x = 120 lands at 5120. Both ends of the line start there, so it has no length
  // until the pointer moves.
  const QPointF at = end + QPointF(CenterX, CenterY);
  lineIndicator_->setLine(QLineF(at, at));
  lineIndicator_->setVisible(true);
}

// May be called when no connection is under way, as the double-click handler does; it then changes
// nothing visible.
void TNVisualPlanModel::ExitConnectionMode() {
  ConnectionMode = false;
  ConnectFromObject = nullptr;
  if (lineIndicator_) lineIndicator_->setVisible(false);
}

void TNVisualPlanModel::UpdateLineIndicator(float X, float Y) {
  if (!ConnectionMode || !lineIndicator_) return;
  QLineF line = lineIndicator_->line();
  // Only the second point follows the pointer; the first stays on the connection point set by
  // EnterConnectionMode.
  line.setP2(QPointF(X, Y));
  lineIndicator_->setLine(line);
}

// Snaps the free end of the line to the point of the hovered symbol where the connection would
// attach. Nothing is written to the tree here.
void TNVisualPlanModel::VisualMouseHoverHandler(INVisualPlanModelObject* Sender) {
  if (!ConnectionMode || !ConnectFromObject || !Sender) return;
  const auto hovered = Sender->GetNode();
  const auto start = ConnectFromObject->GetNode();
  if (!hovered || !start) return;
  const auto* startDependent = start->AsDependentNode();
  bool isFailureRisk = false;
  bool resolutionWaits = false;
  // Only a risk has different ends to choose between by these two facts: whether the start already
  // depends on this risk's failure, and whether the risk itself waits for the start to resolve it.
  // For other symbols both stay false.
  if (hovered->GetNodeType() == NPTNODE_DISCRISK && startDependent) {
    std::shared_ptr<INorvanePTDependentNode> risk;
    isFailureRisk = startDependent->IsDependentOfFailure(risk) && risk && risk->IsSame(hovered);
    resolutionWaits = hovered->AsDependentNode()->IsDependentOfRiskResolved(start.get());
  }
  const auto end = NVisualPlan_HoverEnd(ConnectionStartType, isFailureRisk, resolutionWaits);
  QPointF point;
  bool done = false;
  // Without a usable end the line keeps its last position.
  if (NVisualPlan_NodeEnd(*hovered, end, Theme.Style, point, done)) {
    UpdateLineIndicator(static_cast<float>(point.x() + CenterX), static_cast<float>(point.y() + CenterY));
  }
}

void TNVisualPlanModel::VisualMouseDownHandler(INVisualPlanModelObject* Sender, Qt::MouseButton Button,
                                               Qt::KeyboardModifiers, QPointF Point) {
  // A right press leaves the stored press point, an open add menu and a running connection
  // untouched.
  if (Button == Qt::RightButton) return;
  VisualObjectMouseDownX = static_cast<float>(Point.x());
  VisualObjectMouseDownY = static_cast<float>(Point.y());
  if (pieMenu_ && pieMenu_->isVisible()) pieMenu_->Deactivate();
  // A press on the start symbol itself is passed over, so a node is never connected to itself this
  // way.
  if (ConnectionMode && Sender != ConnectFromObject) ConnectTo(Sender);
}

void TNVisualPlanModel::ConnectTo(INVisualPlanModelObject* Target) {
  if (!ConnectionMode || !Target || !ConnectFromObject) return;
  // The right to edit may have gone since the mode was entered, so it is checked again and the
  // mode is ended if it has.
  if (!MayEdit()) {
    ExitConnectionMode();
    return;
  }
  const auto startNode = ConnectFromObject->GetNode();
  const auto targetNode = Target->GetNode();
  // A bar gives no dependent node: the click is ignored and the mode stays on.
  if (!startNode || !targetNode || !startNode->AsDependentNode() || !targetNode->AsDependentNode()) return;
  using enum TNVisualPlanModel_ConnectionStartType;
  // The clicked start is the source only for these two start types; otherwise the roles swap.
  // Starting at A with another type and clicking B gives s = B and t = A.
  const bool forward = ConnectionStartType == NVPMConnection_SOURCE || ConnectionStartType == NVPMConnection_RISK;
  const std::shared_ptr<INorvanePTNode> s = forward ? startNode : targetNode;
  const std::shared_ptr<INorvanePTNode> t = forward ? targetNode : startNode;
  std::shared_ptr<INorvanePTDependencyNode> existing;
  const TNVisualPlanConnectFacts facts =
      NVisualPlan_GatherConnectFacts(ConnectionStartType, *s->AsDependentNode(), *t->AsDependentNode(), &existing);
  const TNVisualPlanConnectDecision decision = NVisualPlan_DecideConnection(facts);
  using enum TNVisualPlanConnectOutcome;
  // Held locally, so the start can still be updated below even if the member is cleared while a
  // dialog is open.
  INVisualPlanModelObject* start = ConnectFromObject;
  switch (decision.Outcome) {
    case RiskFailPrioPointError:
      NorvaneDependencyDialog_ShowRiskFailPrioPointError();
      ExitConnectionMode();
      return;
    // Keeps the start and the line, so the user can click another target at once.
    case StayInMode: return;
    case LoopError: NorvaneDependencyDialog_ShowLoopError(); break;
    case LeaveMode: break;
    case EditExisting:
      if (existing) {
        NorvaneDependencyDialog_ShowEditDialog(existing, DataRegistry, GetCurrentUser().get(), MayEdit());
        // The row may have been deleted in the dialog, so its item is taken off the board before
        // anything is redrawn.
        RemoveDeletedItems();
      }
      break;
    case Create:
      NorvaneDependencyDialog_ShowCreateDialog(
          s, t, DataRegistry, GetCurrentUser().get(),
          [this](const std::shared_ptr<INorvanePTNode>& Node) { CreateAndShowAThing(Node); }, decision.RiskFailed,
          decision.RiskFailureHandled, true);
      break;
  }
  if (decision.Outcome == EditExisting || decision.Outcome == Create) {
    // Either visual may be gone if its row was deleted meanwhile.
    for (INVisualPlanModelObject* visual : {Target, start}) {
      // The search compares addresses only; a visual is not dereferenced until it is found among
      // the live ones.
      if (std::find(Visuals().begin(), Visuals().end(), visual) != Visuals().end()) visual->UpdateVisual();
    }
  }
  // The mode ends before the page's callback and the refresh, so both see the board without a
  // pending connection.
  ExitConnectionMode();
  if (OnRefreshCallback) OnRefreshCallback();
  Refresh();
}

// --- Live drag ---

void TNVisualPlanModel::BeginVisualDrag(INVisualPlanModelObject* Sender, QPointF PressSurfacePoint) {
  if (!Sender || !MayEdit() || SelectBoxActive) return;
  const auto node = Sender->GetNode();
  // A bar has no position of its own to drag; it follows the nodes at its ends.
  if (!node || node->GetNodeType() == NPTNODE_DEPENDENCY) return;
  DraggedObject = Sender;
  dragStart_ = PressSurfacePoint;
  dragOffset_ = {};
  draggedVisuals_.clear();
  draggedNodes_.clear();
  draggedBars_.clear();
  // Dragging a selected symbol takes the whole selection along; dragging an unselected one moves
  // it alone, even while others are selected.
  if (Sender->GetSelectedStatus(true)) {
    for (INVisualPlanModelObject* visual : visuals_) {
      if (visual->GetSelectedStatus(true)) draggedVisuals_.push_back(visual);
    }
  } else {
    draggedVisuals_.push_back(Sender);
  }
  for (INVisualPlanModelObject* visual : draggedVisuals_) draggedNodes_.push_back(visual->GetNode().get());
  // Runs after draggedNodes_ is filled, since it searches that list. One dragged end is enough:
  // moving only A still collects the bar from A to B.
  for (INVisualPlanModelObject* visual : visuals_) {
    const auto barNode = visual->GetNode();
    if (!barNode || barNode->GetNodeType() != NPTNODE_DEPENDENCY) continue;
    const auto& bar = static_cast<INorvanePTDependencyNode&>(*barNode);
    const INorvanePTNode* source = bar.SourceNode();
    const INorvanePTNode* target = bar.TargetNode();
    if (std::find(draggedNodes_.begin(), draggedNodes_.end(), source) != draggedNodes_.end() ||
        std::find(draggedNodes_.begin(), draggedNodes_.end(), target) != draggedNodes_.end()) {
      draggedBars_.push_back(visual);
    }
  }
}

void TNVisualPlanModel::MoveVisualDrag(QPointF SurfacePoint) {
  if (!DraggedObject) return;
  LastKnownMousePosX = static_cast<float>(SurfacePoint.x());
  LastKnownMousePosY = static_cast<float>(SurfacePoint.y());
  // Measured from the press, not added up move by move: a press at (200, 100) and a pointer at
  // (260, 130) give (60, 30), and a later pointer at (250, 130) gives (50, 30).
  dragOffset_ = SurfacePoint - dragStart_;
  for (INVisualPlanModelObject* visual : draggedVisuals_) {
    if (auto* symbol = dynamic_cast<TNVisualCommon*>(visual)) symbol->SetDragOffset(dragOffset_);
  }
  // Bars come after the symbols, so they are redrawn with the offset of this move.
  for (INVisualPlanModelObject* bar : draggedBars_) bar->UpdateVisual();
}

void TNVisualPlanModel::EndVisualDrag(QPointF SurfacePoint, bool Snap) {
  INVisualPlanModelObject* dragged = DraggedObject;
  if (!dragged) return;
  // The preview offsets go first, while the list still exists; otherwise they would remain on top
  // of the positions MoveTo sets.
  for (INVisualPlanModelObject* visual : draggedVisuals_) {
    if (auto* symbol = dynamic_cast<TNVisualCommon*>(visual)) symbol->SetDragOffset({});
  }
  draggedVisuals_.clear();
  draggedNodes_.clear();
  draggedBars_.clear();
  dragOffset_ = {};
  // Cleared before MoveTo, so IsDragging already answers false while the final move runs; the
  // local pointer carries the symbol on.
  DraggedObject = nullptr;
  dragged->MoveTo(static_cast<float>(SurfacePoint.x()), static_cast<float>(SurfacePoint.y()), Snap);
  Refresh();
}

// --- Creating items ---

void TNVisualPlanModel::SurfaceDragDropTreeNode(const std::shared_ptr<INorvanePTNode>& Node, QPointF SurfacePoint) {
  if (!Node || !MayEdit()) return;
  TZephraPieMenuResult kind = TZephraPieMenuResult::ZephraPie_ABORT;
  switch (Node->GetNodeType()) {
    case NPTNODE_ACT: kind = TZephraPieMenuResult::ZephraPie_ACTIVITY; break;
    case NPTNODE_EXTACT: kind = TZephraPieMenuResult::ZephraPie_EXTACT; break;
    case NPTNODE_DISCRISK: kind = TZephraPieMenuResult::ZephraPie_DISKRISK; break;
    case NPTNODE_MILESTONE: {
      const auto& row = static_cast<INorvanePTMilestoneNode&>(*Node).GetMilestoneItem();
      // The start point flag wins: a row with both flags set opens as a start point, not as a
      // checkpoint.
      kind = row->GetStartpoint() ? TZephraPieMenuResult::ZephraPie_STARTPOINT
             : row->GetTollgate() ? TZephraPieMenuResult::ZephraPie_CHECKPOINT
                                  : TZephraPieMenuResult::ZephraPie_MILESTONE;
      break;
    }
    default: return;
  }
  const auto x = static_cast<float>(NVisualPlan_DropToGrid(SurfacePoint.x(), CenterX));
  // The lambda holds its own copy of the node pointer, which keeps the row alive until the call.
  // With the model as context, the call is dropped if the model is destroyed first.
  const auto y = static_cast<float>(NVisualPlan_DropToGrid(SurfacePoint.y(), CenterY));
  // After the drop event has returned, so the drag is over when the modal dialog opens.
  QTimer::singleShot(0, this, [this, kind, x, y, Node] { OpenCreateDialog(kind, x, y, Node); });
}

void TNVisualPlanModel::PieMenuClickHandler(TZephraPieMenuResult Result) {
  if (!pieMenu_) return;
  const QPointF centre = pieMenu_->Centre();
  // The menu closes even when the user may not edit; its centre is read beforehand.
  pieMenu_->Deactivate();
  if (!MayEdit()) return;
  const auto x = static_cast<float>(NVisualPlan_DropToGrid(centre.x(), CenterX));
  const auto y = static_cast<float>(NVisualPlan_DropToGrid(centre.y(), CenterY));
  OpenCreateDialog(Result, x, y, nullptr);
}

void TNVisualPlanModel::OpenCreateDialog(TZephraPieMenuResult Kind, float X, float Y,
                                         const std::shared_ptr<INorvanePTNode>& CopyFrom) {
  // Checked again because a queued drop arrives here later, when the project or the right to edit
  // may have changed.
  if (!ActiveProject || !MayEdit()) return;
  const auto user = GetCurrentUser();
  const TNorvanePTOnAddNewCallback added = [this](const std::shared_ptr<INorvanePTNode>& Node) { CreateAndShowAThing(Node); };
  // New rows go under the selected parent, or directly under the project when none is selected.
  const auto parent = SelectedParent ? SelectedParent : std::static_pointer_cast<INorvanePTNode>(ActiveProject);
  // Guards the casts below: a source row of another type is ignored and the dialog gets no row to
  // copy.
  const auto copyOf = [&CopyFrom](TNorvanePTNodeType Type) { return CopyFrom && CopyFrom->GetNodeType() == Type; };
  using enum TZephraPieMenuResult;
  switch (Kind) {
    case ZephraPie_STARTPOINT:
    case ZephraPie_CHECKPOINT:
    case ZephraPie_MILESTONE: {
      const TNorvaneMilestoneType type = Kind == ZephraPie_STARTPOINT   ? TNorvaneMilestone_STARTPOINT
                                         : Kind == ZephraPie_CHECKPOINT ? TNorvaneMilestone_CHECKPOINT
                                                                        : TNorvaneMilestone_MILESTONE;
      NorvaneMilestoneDialog_ShowCreateDialog(
          ActiveProject, parent, DataRegistry, user, type, added, X, Y,
          copyOf(NPTNODE_MILESTONE) ? static_cast<INorvanePTMilestoneNode&>(*CopyFrom).GetMilestoneItem() : nullptr);
      break;
    }
    case ZephraPie_ACTIVITY: {
      std::shared_ptr<INorvaneActItem> preset;
      const auto selected = GetSelectedNode();
      // A selected activity serves as preset only when nothing is being copied, so a dropped row
      // is not mixed with the selection.
      if (!CopyFrom && selected && selected->GetNodeType() == NPTNODE_ACT) {
        preset = static_cast<INorvanePTActNode&>(*selected).GetActItem();
      }
      NorvaneActivityDialog_ShowCreateDialog(
          ActiveProject, parent, DataRegistry, user, added, preset, X, Y,
          copyOf(NPTNODE_ACT) ? static_cast<INorvanePTActNode&>(*CopyFrom).GetActItem() : nullptr, Host);
      break;
    }
    case ZephraPie_EXTACT:
      NorvaneExtActDialog_ShowCreateDialog(
          ActiveProject, parent, DataRegistry, user, added,
          copyOf(NPTNODE_EXTACT) ? static_cast<INorvanePTExtActivityNode&>(*CopyFrom).GetExtActivityItem() : nullptr, X, Y);
      break;
    case ZephraPie_DISKRISK:
      NorvaneDiscRiskDialog_ShowCreateDialog(
          ActiveProject, parent, DataRegistry, user, added,
          copyOf(NPTNODE_DISCRISK) ? static_cast<INorvanePTDiscRiskNode&>(*CopyFrom).GetDiscRiskItem() : nullptr, X, Y);
      break;
    case ZephraPie_ABORT: break;
  }
}

}  // namespace quillon
