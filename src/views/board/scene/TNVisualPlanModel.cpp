/*
 * Builds the symbols for one project's tree, and keeps them, the zoom and pan, and the selection
 * in step with that tree. ShowProject empties the surface and creates the symbols through
 * CreateAndShowAThing; later changes come in through CheckForNewNodesAndAddThem and go out through
 * RemoveDeletedItems. The surface owns the graphics items while visuals_ holds plain pointers to
 * the same objects, so a symbol must leave both together. BeginUpdate and EndUpdate hold redraws
 * back and merge them into one Refresh.
 */
#include "views/board/scene/TNVisualPlanModel.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/FormatSettings.h"
#include "core/GlobalStates.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "scheduling/NorvaneAnalysis.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "scheduling/NorvaneProjectActions.h"
#include "views/board/scene/NVisualPlanRules.h"
#include "views/board/symbols/TNVisualAct.h"
#include "views/board/symbols/TNVisualDependency.h"
#include "views/board/symbols/TNVisualDiscRisk.h"
#include "views/board/symbols/TNVisualExtAct.h"
#include "views/board/symbols/TNVisualMilestone.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanSurface.h"
#include "views/board/scene/TZephraPieMenu.h"
#include "widgets/MessageService.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {
namespace {

// The view's scene rectangle reaches this many surface sizes beyond the paper on every side, so
// that every pan the model asks for is a plain scroll position.
constexpr double kHostMarginFactor = 4.0;

// Groups are absent because they have no symbol and are walked through instead; dependencies have
// one but are handled apart from the nodes.
bool IsNodeSymbolType(TNorvanePTNodeType Type) {
  return Type == NPTNODE_ACT || Type == NPTNODE_MILESTONE || Type == NPTNODE_EXTACT || Type == NPTNODE_DISCRISK;
}

bool RowDeleted(const INorvanePTNode& Node) {
  // A node without a row counts as deleted.
  const auto& item = Node.GetNodeItem();
  return !item || item->GetIsDeleted();
}

int32_t RowProjectId(const INorvanePTNode& Node) {
  // The project id sits in two different row interfaces, so both are tried. A missing row fails
  // both casts and gives 0.
  const auto* item = dynamic_cast<const INorvaneProjectsSubItem*>(Node.GetNodeItem().get());
  if (item) return item->GetPrjId();
  const auto* dependency = dynamic_cast<const INorvaneDependenciesItem*>(Node.GetNodeItem().get());
  return dependency ? dependency->GetPrjId() : 0;
}

bool IsActiveOrOngoing(const std::shared_ptr<INorvaneProjectsItem>& Project) {
  return Project && (Project->GetPrjStatus() == PRJSTATUS_ACTIVE || Project->GetPrjStatus() == PRJSTATUS_ONGOING);
}

}  // namespace

TNVisualPlanModel::TNVisualPlanModel(TNVisualPlanHost* AHost, std::shared_ptr<INorvaneDataStore> ADataRegistry)
    : QObject(AHost), Host(AHost), DataRegistry(std::move(ADataRegistry)) {
  SurfaceParams = ReadNVisualPlanModelSurfaceParams();
  DarkTheme = SurfaceParams.DarkTheme;
  EditMode = false;
  CenterX = SurfaceParams.Width / 2;
  CenterY = SurfaceParams.Height / 2;
  Theme = ReadNVisualPlanModelTheme(DarkTheme, "Mind");
  Surface = new TNVisualPlanSurface(this, this);
  Surface->setSceneRect(0, 0, SurfaceParams.Width, SurfaceParams.Height);
  Surface->SetFillColour(Theme.SurfaceColour);

  stupidDelayTimer_ = new QTimer(this);
  stupidDelayTimer_->setSingleShot(true);
  stupidDelayTimer_->setInterval(10);
  connect(stupidDelayTimer_, &QTimer::timeout, this, [this] { Surface->update(); });

  delayedSaveTimer_ = new QTimer(this);
  delayedSaveTimer_->setSingleShot(true);
  connect(delayedSaveTimer_, &QTimer::timeout, this, [this] {
    if (!DataRegistry->SaveToStorageBlocking()) {
      LogPrint("VisualPlanModel: the delayed save of moved positions failed", LogPrintLevel_Error);
    }
  });

  // The longer side sets the margin on both axes: 4 x 7071 = 28284 units around the default
  // surface.
  const double margin = kHostMarginFactor * std::max(SurfaceParams.Width, SurfaceParams.Height);
  Host->setScene(Surface);
  Host->setSceneRect(-margin, -margin, SurfaceParams.Width + 2 * margin, SurfaceParams.Height + 2 * margin);
  // Comes after the surface and the timers are made, because from here on the host passes its
  // events to this object.
  Host->SetModel(this);
  HostSizeX = Host->viewport()->width();
  HostSizeY = Host->viewport()->height();
  Home();
}

// The host forgets the model through its QPointer; the host may already be half destroyed here (the
// model is its child), so it is not touched.
TNVisualPlanModel::~TNVisualPlanModel() { SelectedNode = nullptr; }

// --- Helpers ---

TNVisualViewSettings TNVisualPlanModel::ViewSettings() const {
  TNVisualViewSettings view;
  view.VisualMode = VisualMode;
  view.ColorMode = VisualColorMode;
  view.PersonToHighLight = PersonToHighLight;
  // Read at each call, like the reference size below, so the result is a snapshot and not
  // something to keep.
  view.Now = Now();
  view.EditMode = EditMode;
  view.CenterX = CenterX;
  view.CenterY = CenterY;
  view.ActivityReferenceSize = SystemConfigValue(NSCV_ActivityReferenceSize).ValueAsInt;
  return view;
}

// Pairs may nest. After two BeginUpdate calls a Refresh only sets refreshPending_; the first
// EndUpdate lowers the depth to 1 and does nothing more, and the second runs a single Refresh
// however many were asked for.
void TNVisualPlanModel::BeginUpdate() { ++updateDepth_; }

void TNVisualPlanModel::EndUpdate() {
  if (updateDepth_ > 0) --updateDepth_;
  if (updateDepth_ == 0 && refreshPending_) {
    refreshPending_ = false;
    Refresh();
  }
}

bool TNVisualPlanModel::MayEdit() const {
  if (!EditMode || !ActiveProject) return false;
  const auto user = GetCurrentUser();
  if (!user) return true;  // a service login
  const auto& project = ActiveProject->GetProjectItem();
  // An administrator passes even without a project row; anyone else needs the row and the right to
  // edit it.
  return user->GetAdmin() || (project && NorvanePersonDialog_MayEditProject(*user, *project));
}

INVisualPlanModelObject* TNVisualPlanModel::FindVisual(const INorvanePTNode* Node) const {
  if (!Node) return nullptr;
  for (INVisualPlanModelObject* visual : visuals_) {
    // Searches from the front and compares with IsSame rather than by address, so a different
    // object for the same node is found as well.
    const auto node = visual->GetNode();
    if (node && node->IsSame(Node)) return visual;
  }
  return nullptr;
}

QPointF TNVisualPlanModel::DragOffsetFor(const INorvanePTNode* Node) const {
  if (draggedNodes_.empty() || !Node) return {};
  for (const INorvanePTNode* dragged : draggedNodes_) {
    // Compared by address, unlike FindVisual. A node that is not being dragged gets (0, 0).
    if (dragged == Node) return dragOffset_;
  }
  return {};
}

void TNVisualPlanModel::AddVisual(INVisualPlanModelObject* Visual) {
  // addItem hands the item to the surface, which deletes it; the entry in visuals_ owns nothing.
  Surface->addItem(Visual->GraphicsObject());
  visuals_.push_back(Visual);
}

void TNVisualPlanModel::ClearScene() {
  // Items first (they may refer to the auxiliaries), then the auxiliaries.
  draggedNodes_.clear();
  DraggedObject = nullptr;
  ConnectFromObject = nullptr;
  SelectedNode = nullptr;
  // The scene deletes every item at once (one by one, each removal searches the scene's lists).
  visuals_.clear();
  pieMenu_ = nullptr;
  // The animations are not graphics items, so clearing the surface would not delete them.
  delete finderAni_;
  finderAni_ = nullptr;
  delete panXAni_;
  panXAni_ = nullptr;
  delete panYAni_;
  panYAni_ = nullptr;
  Surface->clear();
  // Clearing the surface has just deleted these items, so the pointers must not outlive them.
  finder_ = nullptr;
  lineIndicator_ = nullptr;
  selectBoxRect_ = nullptr;
}

// --- Population ---

void TNVisualPlanModel::ShowProject(const std::shared_ptr<INorvanePTProjectNode>& ProjectNode) {
  if (!ProjectNode) {
    // Runs before ActiveProject is dropped, so the callback still sees the old project.
    if (OnRefreshCallback) OnRefreshCallback();
    EditMode = false;
    ActiveProject = nullptr;
    return;
  }
  // Both callbacks are set aside while the board is built; otherwise CreateAndShowAThing would
  // report every node as a structural change. They have to be put back before the closing steps.
  const auto keptRefresh = std::move(OnRefreshCallback);
  const auto keptStructural = std::move(OnStructuralChangeCallback);
  OnRefreshCallback = nullptr;
  OnStructuralChangeCallback = nullptr;
  BeginUpdate();

  // Must be set before any symbol is made, since CreateAndShowAThing compares each row's project
  // id with it.
  ActiveProject = ProjectNode;
  SelectedNode = nullptr;
  SelectParent(nullptr);
  ClearScene();
  Home();

  // Replaces the zoom left by Home. The pan is worked out after the scale because it depends on
  // it.
  Scale = NVisualPlan_FitZoom(ProjectNode->GetBoundingRect(), HostSizeX, HostSizeY);
  const QPointF pan = NVisualPlan_CentredPan(SurfaceSize(), QSizeF(HostSizeX, HostSizeY), Scale);
  PanX = pan.x();
  PanY = pan.y();
  ApplyView();
  ColorCount = 0;

  CreateAuxiliaries();
  ConnectionMode = false;

  TNorvanePTDependencyList* dependencies = nullptr;
  if (ProjectNode->GetDependencies(dependencies) && dependencies) {
    // Bars are made before the nodes, so they come first in visuals_ and in each Refresh pass.
    for (const auto& dependency : *dependencies) {
      if (!RowDeleted(*dependency)) CreateAndShowAThing(dependency);
    }
  }
  AddChildrenDepthFirst(*ProjectNode);
  lineIndicator_->setZValue(100);

  OnRefreshCallback = keptRefresh;
  OnStructuralChangeCallback = keptStructural;
  // Every symbol drew itself when it was made, from the finished tree; only the bars may need the
  // risks' stems, which the risks set when they were drawn after the bars. So the closing refresh
  // redraws the bars and reports the modes twice (once for the refresh, once for the new project),
  // which is all a full refresh would change.
  refreshPending_ = false;
  EndUpdate();
  RefreshConnections();
  for (int report = 0; report < 2 && OnChangeViewTypeInfoText; ++report) OnChangeViewTypeInfoText(GetVisualModeInfoText());
  stupidDelayTimer_->start();
}

void TNVisualPlanModel::AddChildrenDepthFirst(INorvanePTNode& Parent) {
  TNorvanePTNodeList* children = nullptr;
  if (!Parent.GetChildren(children) || !children) return;
  for (const auto& child : *children) {
    // Skips everything below the deleted node as well.
    if (RowDeleted(*child)) continue;
    CreateAndShowAThing(child);
    if (child->GetNodeType() == NPTNODE_ACTGROUP) {
      const auto& group = static_cast<INorvanePTActGroupNode&>(*child).GetActGroupItem();
      // Colour 0 means that none has been given yet. The first such group takes index 0 and the
      // next index 1; groups that have a colour use up no index. This happens before the descent,
      // so the group's symbols are made with the colour in place.
      if (group && group->GetColour() == 0) {
        group->SetColour(ColorFromIndex(ColorCount, 0, 0.3, 0.5));
        ++ColorCount;
      }
    }
    AddChildrenDepthFirst(*child);
  }
}

void TNVisualPlanModel::CreateAndShowAThing(const std::shared_ptr<INorvanePTNode>& Node) {
  if (!ActiveProject || !Node) return;
  // A node or dependency of another project gets no symbol, but a node is still reported to the
  // callback below.
  if (RowProjectId(*Node) == ActiveProject->GetNodeId()) {
    INVisualPlanModelObject* visual = nullptr;
    // The static casts rely on GetNodeType matching the interface; a new node type needs its own
    // case here, or it gets no symbol.
    switch (Node->GetNodeType()) {
      case NPTNODE_ACT:
        visual = new TNVisualAct(this, std::static_pointer_cast<INorvanePTActNode>(Node));
        break;
      case NPTNODE_MILESTONE:
        visual = new TNVisualMilestone(this, std::static_pointer_cast<INorvanePTMilestoneNode>(Node));
        break;
      case NPTNODE_EXTACT:
        visual = new TNVisualExtAct(this, std::static_pointer_cast<INorvanePTExtActivityNode>(Node));
        break;
      case NPTNODE_DISCRISK:
        visual = new TNVisualDiscRisk(this, std::static_pointer_cast<INorvanePTDiscRiskNode>(Node));
        break;
      case NPTNODE_DEPENDENCY:
        visual = new TNVisualDependency(this, std::static_pointer_cast<INorvanePTDependencyNode>(Node));
        break;
      default: break;
    }
    if (visual) AddVisual(visual);
  }
  // Also runs for nodes without a symbol, such as groups; dependencies are not reported.
  if (OnStructuralChangeCallback && Node->GetNodeType() != NPTNODE_DEPENDENCY) OnStructuralChangeCallback(Node);
}

void TNVisualPlanModel::CheckForNewNodesAndAddThem(const std::shared_ptr<INorvanePTNode>& ParentNode) {
  if (!ParentNode) return;
  const auto type = ParentNode->GetNodeType();
  if (type != NPTNODE_PROJECT && type != NPTNODE_ACTGROUP) return;
  BeginUpdate();
  const auto keptRefresh = std::move(OnRefreshCallback);
  const auto keptStructural = std::move(OnStructuralChangeCallback);
  OnRefreshCallback = nullptr;
  OnStructuralChangeCallback = nullptr;
  // Moves are collected first and carried out after the walk, because changing a parent in the
  // middle could alter the child list being walked.
  std::vector<std::pair<std::shared_ptr<INorvanePTNode>, int32_t>> moves;
  CheckForNewNodes(ParentNode, moves);
  for (const auto& [node, parentId] : moves) node->ChangeParent(parentId);
  if (type == NPTNODE_PROJECT && !visuals_.empty()) {
    TNorvanePTDependencyList* dependencies = nullptr;
    auto& project = static_cast<INorvanePTProjectNode&>(*ParentNode);
    if (project.GetDependencies(dependencies) && dependencies) {
      for (const auto& dependency : *dependencies) {
        // The search keeps a bar that is already shown from being made a second time.
        if (!RowDeleted(*dependency) && !FindVisual(dependency.get())) CreateAndShowAThing(dependency);
      }
    }
  }
  OnRefreshCallback = keptRefresh;
  OnStructuralChangeCallback = keptStructural;
  EndUpdate();
  Refresh();
}

void TNVisualPlanModel::CheckForNewNodes(const std::shared_ptr<INorvanePTNode>& ParentNode,
                                         std::vector<std::pair<std::shared_ptr<INorvanePTNode>, int32_t>>& Moves) {
  TNorvanePTNodeList* children = nullptr;
  if (visuals_.empty() || !ParentNode->GetChildren(children) || !children) return;
  for (const auto& child : *children) {
    if (RowDeleted(*child)) continue;
    if (child->GetNodeType() == NPTNODE_ACTGROUP) {
      CheckForNewNodes(child, Moves);
      continue;
    }
    if (!IsNodeSymbolType(child->GetNodeType())) continue;
    if (!FindVisual(child.get())) {
      // The new symbol joins visuals_ at once, so a later search in this walk finds it.
      CreateAndShowAThing(child);
      continue;
    }
    const auto* row = dynamic_cast<const INorvaneProjectsSubItem*>(child->GetNodeItem().get());
    if (!row) continue;
    const int32_t parentId = row->GetParentId();
    // Directly under the project, a parent id of 0 or the project's own id both mean that the node
    // is in its place. Under group 7, a row with parent id 0 is noted as a move to 0.
    if (parentId != ParentNode->GetNodeId() &&
        !(ParentNode->GetNodeType() == NPTNODE_PROJECT && parentId == 0)) {
      Moves.emplace_back(child, parentId);
    }
  }
}

void TNVisualPlanModel::RemoveDeletedItems() {
  std::vector<INVisualPlanModelObject*> kept;
  std::vector<INVisualPlanModelObject*> removed;
  for (INVisualPlanModelObject* visual : visuals_) {
    const auto node = visual->GetNode();
    if (node && RowDeleted(*node)) {
      visual->UpdateVisual();  // lets a selected visual drop the selection
      removed.push_back(visual);
    } else {
      kept.push_back(visual);
    }
  }
  // The list is replaced before any item is deleted, so code that walks visuals_ in the meantime
  // meets no dead pointer.
  visuals_ = std::move(kept);
  for (INVisualPlanModelObject* visual : removed) {
    // The single pointers to the symbol are dropped, and connection mode is left, while the object
    // still exists.
    if (SelectedNode == visual) SelectedNode = nullptr;
    if (ConnectFromObject == visual) ExitConnectionMode();
    if (DraggedObject == visual) DraggedObject = nullptr;
    // Deleting a graphics item also takes it off its surface.
    delete visual->GraphicsObject();
  }
}

void TNVisualPlanModel::Refresh() {
  if (updateDepth_ > 0) {
    refreshPending_ = true;
    return;
  }
  // Raising the depth by hand makes a Refresh requested from within UpdateVisual set the pending
  // flag instead of recursing. The flag is then dropped because this pass has gone through all
  // symbols; EndUpdate would start another pass.
  ++updateDepth_;
  for (INVisualPlanModelObject* visual : visuals_) visual->UpdateVisual();
  --updateDepth_;
  refreshPending_ = false;
  if (OnChangeViewTypeInfoText) OnChangeViewTypeInfoText(GetVisualModeInfoText());
}

void TNVisualPlanModel::RefreshConnections() {
  // Does not look at the update depth, so the bars are redrawn even between BeginUpdate and
  // EndUpdate.
  for (INVisualPlanModelObject* visual : visuals_) {
    const auto node = visual->GetNode();
    if (node && node->GetNodeType() == NPTNODE_DEPENDENCY) visual->UpdateVisual();
  }
}

void TNVisualPlanModel::Spacing(float Factor) {
  if (!MayEdit()) return;
  // Keeps refresh requests made while the symbols move from redrawing the board each time.
  BeginUpdate();
  for (INVisualPlanModelObject* visual : visuals_) visual->AdjustSpacing(Factor);
  EndUpdate();
  Refresh();
  StartDelayedSave(500);
}

void TNVisualPlanModel::SetStyle(bool Dark, const std::string& StyleName, TNVisualSurfaceWhite White) {
  DarkTheme = Dark;
  Theme = ReadNVisualPlanModelTheme(Dark, StyleName, White);
  Surface->SetFillColour(Theme.SurfaceColour);
  ++styleGeneration_;
  if (ActiveProject) {
    // ShowProject fits the zoom anew, so the scale and the middle of the view are noted here and
    // put back afterwards.
    const double keptScale = Scale;
    const double centerX = VisualCenterX();
    const double centerY = VisualCenterY();
    ShowProject(ActiveProject);
    // The scale goes back before the centre, because a centre gives a pan only at a known scale:
    // 2000 in a host 800 wide means pan 1600 at scale 1 but 600 at scale 0.5.
    Scale = keptScale;
    ApplyView();
    SetVisualCenterX(centerX);
    SetVisualCenterY(centerY);
  }
  // Set only while this Refresh call runs.
  VisualStyleChanged = true;
  Refresh();
  VisualStyleChanged = false;
}

void TNVisualPlanModel::SetVisualMode(TNVisualPlanModelMode Mode) {
  if (Mode == VisualMode) return;
  VisualMode = Mode;
  Refresh();
  // Refresh reports the text itself unless it is held back; this call reports it in either case.
  if (OnChangeViewTypeInfoText) OnChangeViewTypeInfoText(GetVisualModeInfoText());
}

TNVisualPlanModelMode TNVisualPlanModel::GetVisualMode(bool& OutEditMode) const {
  OutEditMode = EditMode;
  return VisualMode;
}

void TNVisualPlanModel::SetColorMode(TNVisualPlanColorMode Mode) {
  // Unlike SetVisualMode, choosing the current mode again still redraws.
  VisualColorMode = Mode;
  Refresh();
  if (OnChangeViewTypeInfoText) OnChangeViewTypeInfoText(GetVisualModeInfoText());
}

void TNVisualPlanModel::SelectPersonToHighLight(int32_t PersonID) {
  PersonToHighLight = PersonID;
  Refresh();
}

QString TNVisualPlanModel::GetVisualModeInfoText() const {
  // Stays empty in the other colour modes, whose text does not use it.
  std::string caption;
  if (VisualColorMode == NVPCMode_CRITICALITY) caption = NorvaneAnalysis_GetCriticalityCaption();
  if (VisualColorMode == NVPCMode_BOTTLENECK) caption = NorvaneAnalysis_GetBottleneckCaption();
  return NVisualPlan_VisualModeInfoText(VisualMode, VisualColorMode, QString::fromStdString(caption));
}

std::shared_ptr<INorvanePTNode> TNVisualPlanModel::GetSelectedNode() const {
  return SelectedNode ? SelectedNode->GetNode() : nullptr;
}

std::vector<std::shared_ptr<INorvanePTNode>> TNVisualPlanModel::GetAllSelectedNodes() const {
  std::vector<std::shared_ptr<INorvanePTNode>> nodes;
  for (INVisualPlanModelObject* visual : visuals_) {
    // Co-selected symbols count too. Bars answer false, so a selected bar is missing here although
    // GetSelectedNode returns it.
    if (visual->GetSelectedStatus(true)) nodes.push_back(visual->GetNode());
  }
  return nodes;
}

void TNVisualPlanModel::StartDelayedSave(unsigned Ms) {
  // Each call starts the wait over: with 500 ms, changes at 0 and 300 ms lead to one save at 800
  // ms.
  delayedSaveTimer_->stop();
  delayedSaveTimer_->setInterval(static_cast<int>(Ms));
  delayedSaveTimer_->start();
}

// --- Delete ---

void TNVisualPlanModel::DeleteSelected() {
  if (!SelectedNode || !MayEdit()) return;
  // Only the primary selection is deleted, so the secondary one is dropped before the question
  // appears.
  ClearCoSelected();
  // This shared pointer keeps the node alive after its symbol has been deleted further down.
  const std::shared_ptr<INorvanePTNode> node = SelectedNode->GetNode();
  if (!node) return;
  const bool isActivity = node->GetNodeType() == NPTNODE_ACT;
  const double workDone = isActivity ? static_cast<INorvanePTActNode&>(*node).GetActItem()->GetWorkDone() : 0.0;
  const QString prompt = NVisualPlan_DeletePrompt(isActivity, workDone, IsScenarioMode(),
                                                  QString::fromStdString(GetFormatSettings()->decimalSeparator));
  if (ShowMessage(TQuillonMessageKind::Confirmation, prompt, {TQuillonMessageButton::Yes, TQuillonMessageButton::No},
                  TQuillonMessageButton::Yes, Host) != TQuillonMessageButton::Yes) {
    return;
  }

  std::shared_ptr<INorvanePTNode> project;
  std::shared_ptr<INorvanePTNode> riskEffectNode;
  std::shared_ptr<INorvanePTDependentNode> failureRisk;
  // What the later steps need from the tree is gathered before the delete, since the parent and
  // dependency links may be gone afterwards.
  if (IsNodeSymbolType(node->GetNodeType())) {
    // Climbs to the first ancestor whose type value is not above NPTNODE_PROJECT, which relies on
    // the order of the enum. The climb can end at null or at something other than a project, hence
    // the type test below.
    std::shared_ptr<INorvanePTNode> walk = node->Parent();
    while (walk && walk->GetNodeType() > NPTNODE_PROJECT) walk = walk->Parent();
    project = walk;
    auto* dependent = node->AsDependentNode();
    std::shared_ptr<INorvanePTDependentNode> prioPoint;
    // A recalculation is requested only when the project is active or ongoing and the node is
    // connected to a priority point.
    if (project && project->GetNodeType() == NPTNODE_PROJECT &&
        IsActiveOrOngoing(static_cast<INorvanePTProjectNode&>(*project).GetProjectItem()) && dependent &&
        dependent->IsConnectedToPrioPoint(prioPoint)) {
      SetGlobalState(NorvaneGlobalState_RECALC, true);
    }
    if (dependent && dependent->IsDependentOfFailure(failureRisk)) riskEffectNode = node;
  } else if (node->GetNodeType() == NPTNODE_DEPENDENCY) {
    const auto& dependency = static_cast<INorvanePTDependencyNode&>(*node);
    const auto target = dependency.GetTarget();
    auto* dependentTarget = target ? target->AsDependentNode() : nullptr;
    // The target is remembered rather than the bar, because it is the target that waits for the
    // risk's failure and it remains after the bar is gone.
    if (dependentTarget && dependentTarget->IsDependentOfFailure(failureRisk)) riskEffectNode = target;
    std::shared_ptr<INorvanePTDependentNode> prioPoint;
    if (dependentTarget && IsActiveOrOngoing(DataRegistry->GetProjectsItem(dependency.GetDependecyItem()->GetPrjId())) &&
        dependentTarget->IsConnectedToPrioPoint(prioPoint)) {
      SetGlobalState(NorvaneGlobalState_RECALC, true);
    }
  }

  try {
    // After a failure the steps below still run, so the board follows whatever state the rows are
    // in.
    node->Delete(*DataRegistry);
  } catch (const std::exception& error) {
    LogPrint(std::string("VisualPlanModel: deleting failed: ") + error.what(), LogPrintLevel_Error);
    ShowOkMessage(TQuillonMessageKind::Error,
                  QStringLiteral("The item could not be deleted:\n%1").arg(QString::fromUtf8(error.what())), Host);
  }
  // Comes before the closing Refresh, so that symbols of deleted rows are not redrawn with the
  // others.
  RemoveDeletedItems();
  // For a bar no project was looked up above, so the shown one is used.
  NorvaneCalcTimeDist_CalcProject(project ? project : std::static_pointer_cast<INorvanePTNode>(ActiveProject), DataRegistry);
  if (OnRefreshCallback) OnRefreshCallback();
  if (riskEffectNode) {
    // Climbs again from the affected node because the project variable is filled only when a node,
    // not a bar, is deleted.
    std::shared_ptr<INorvanePTNode> walk = riskEffectNode->Parent();
    while (walk && walk->GetNodeType() > NPTNODE_PROJECT) walk = walk->Parent();
    if (walk && walk->GetNodeType() == NPTNODE_PROJECT) {
      auto& projectNode = static_cast<INorvanePTProjectNode&>(*walk);
      // Projects that are still ideas get no update of their risk effects.
      if (projectNode.GetProjectItem() && projectNode.GetProjectItem()->GetPrjStatus() != PRJSTATUS_IDEA) {
        NorvaneProjectActions_UpdateRiskEffects(projectNode, *DataRegistry);
      }
    }
  }
  Refresh();
}

}  // namespace quillon
