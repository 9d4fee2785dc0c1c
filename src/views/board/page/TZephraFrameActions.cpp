/*
 * Carries out what the planning-board page does once it is built: it turns tree clicks, drops, top
 * buttons, scheduler values and refresh requests into changes of the board, the tree rows and the
 * header. Selections by id go through UpdateTreeAndSelectThing, which ends in the same click or
 * double-click handling a person triggers. The row selected in the tree and the project held by
 * the board's model are read anew at each step, so a row has to be selected before its handler
 * runs. Where new data comes in, the project tree is updated first, then the rows, then the
 * selection. The asynchronous refresh splits this: a thread updates the tree, and a queued
 * completion adds symbols and rows.
 */
#include "views/board/page/TZephraFrame.h"

// The operations of the planning-board page: tree clicks, showing and selecting, the refreshes,
// the top buttons, the scheduler's progress and the reload.

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QGraphicsOpacityEffect>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QTreeView>
#include <QVariantAnimation>

#include <thread>

#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvaneDataItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "dialogs/activity/NorvaneActivityDialog.h"
#include "dialogs/plan/NorvaneActGroupDialog.h"
#include "dialogs/plan/NorvaneDiscRiskDialog.h"
#include "dialogs/plan/NorvaneExtActDialog.h"
#include "dialogs/plan/NorvaneMilestoneDialog.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneAnalysis.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/page/TZephraPageController.h"
#include "views/board/page/TZephraWorkArea.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "widgets/MessageService.h"
#include "widgets/NorvanePrint.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/TQZK_ProgressIndicator.h"

namespace quillon {

namespace {

// A null node, or a node without an item, counts as not deleted.
bool ItemDeleted(const std::shared_ptr<INorvanePTNode>& Node)
{
  return Node != nullptr && Node->GetNodeItem() != nullptr && Node->GetNodeItem()->GetIsDeleted();
}

// The group a plan item or group hangs under (0: the project).
int32_t ItemParentId(const INorvanePTNode& Node)
{
  // Items that are not plan sub-items fail the cast and give 0, the same value as hanging directly
  // under the project.
  const auto* item = dynamic_cast<const INorvaneProjectsSubItem*>(Node.GetNodeItem().get());
  return item != nullptr ? item->GetParentId() : 0;
}

// Gives an empty string for a null project or one without an item, so callers can pass the result
// straight to the header.
QString ProjectName(const std::shared_ptr<INorvanePTProjectNode>& Project)
{
  const auto& item = Project != nullptr ? Project->GetProjectItem() : nullptr;
  return item != nullptr ? QString::fromStdString(item->GetPrjName()) : QString();
}

}  // namespace

std::shared_ptr<INorvanePTProjectNode> TZephraFrame::ActiveProject() const
{
  // The board's model is the one place that knows the shown project; the page keeps no copy that
  // could go stale.
  if (canvas_ == nullptr || canvas_->VisualPlanModel() == nullptr) return nullptr;
  return canvas_->VisualPlanModel()->GetActiveProject();
}

std::shared_ptr<INorvanePTNode> TZephraFrame::SelectedTreeNode() const
{
  // Yields null without a controller or a selected row, so callers test the node before using it.
  if (treeCtrl_ == nullptr) return nullptr;
  const auto* row = treeCtrl_->SelectedRow();
  return row != nullptr ? row->Node() : nullptr;
}

// --- Buttons and their state ---

void TZephraFrame::OnStateChangeHandler()
{
  // Called after every step here that changes the selection or the shown project by click, since
  // both feed the button rule.
  if (controller_ == nullptr || canvas_ == nullptr || canvas_->VisualPlanModel() == nullptr) return;
  const bool editMode = canvas_->VisualPlanModel()->GetEditMode();
  // Tree rows are moved by drag and drop only in edit mode.
  tvProjects_->setProperty("AllowDrag", editMode);
  // The opacity written below is also the button's state: MayAct reads it back, so a button must
  // get exactly one of the two constants.
  const TZephraButtonSet on = controller_->EnabledButtons(ActiveProject(), editMode, SelectedTreeNode());
  for (int i = 0; i < kZephraTopButtonCount; ++i)
    topButtons_[i]->SetOpacity(on[i] ? kZephraButtonEnabledOpacity : kZephraButtonDisabledOpacity);
  GlobalStyleConfig().CheckInit();
  // The frame colour tells edit mode from view mode at a glance; it is set again on each call
  // because the mode is read fresh.
  workAreaLayout_->SetFrameColor(editMode ? QColor::fromRgba(GlobalStyleConfig().ColorQZK_Pink)
                                          : QColor::fromRgba(0xFF76767E));
  canvas_->RefreshCriticalPath();
}

bool TZephraFrame::MayAct(TZephraTopButtons Button) const
{
  // The comparison is exact: any opacity other than the enabled constant, for instance one halfway
  // through a fade, counts as dimmed.
  if (controller_ == nullptr || topButtons_[Button]->Opacity() != kZephraButtonEnabledOpacity) return false;
  // The rule that dims the button decides again: rights may have changed since the last state change.
  const bool editMode = canvas_ != nullptr && canvas_->VisualPlanModel() != nullptr &&
                        canvas_->VisualPlanModel()->GetEditMode();
  // Uses the same three inputs as OnStateChangeHandler, so the drawn state and this answer differ
  // only if something changed in between.
  return controller_->EnabledButtons(ActiveProject(), editMode, SelectedTreeNode())[Button];
}

void TZephraFrame::TopButtonClick(TZephraTopButtons Button)
{
  // The one gate for all buttons, also for the double click in TreeDblClick that asks for
  // EDITPROJECT; the Run methods below rely on it for the rights.
  if (!MayAct(Button)) return;
  switch (Button) {
    case ZephraTopButtons_NEWPROJECT: RunNewProject(); break;
    case ZephraTopButtons_CLONEPROJECT: RunCloneProject(); break;
    case ZephraTopButtons_NEWGROUP: RunNewGroup(); break;
    case ZephraTopButtons_EDITPROJECT: RunEditProject(); break;
    case ZephraTopButtons_PRINT: PrintControl(canvas_->Screenshot(), this); break;
    case ZephraTopButtons_COPYIMAGE:
      canvas_->CopyImageToClipBoard();
      // The effect has to be enabled before the flash starts, or the animated opacity would not be
      // drawn.
      workAreaOpacity_->setEnabled(true);
      opacityFlashAnimation_->start();
      break;
    case ZephraTopButtons_RECALC:
      // The progress callback may come after the page is gone, so it holds a QPointer and does
      // nothing once that is null.
      controller_->StartSchedulerRun([self = QPointer<TZephraFrame>(this)](float Value) {
        if (self) self->OnSchedulerUpdate(Value);
      });
      break;
    case ZephraTopButtons_RELOAD: RunReload(); break;
    case ZephraTopButtons_SCENARIO: RunScenario(); break;
  }
}

void TZephraFrame::CoOpViewClick()
{
  // Does not pass through MayAct, so it makes its own checks: no demo edition, a shown project and
  // a set event hook.
  if (controller_ == nullptr || controller_->Services().DemoEdition) return;
  const auto project = ActiveProject();
  if (project == nullptr || !controller_->Services().FireNamedEvent) return;
  controller_->Services().FireNamedEvent("OpenCoOpWindow", project->GetNodeId());
}

void TZephraFrame::AddStatusToFilter(int32_t PrjId)
{
  if (dr_ == nullptr || treeCtrl_ == nullptr) return;
  // Adds the project's status to those the tree shows and leaves the others as they are; a project
  // with status 2 sets bit 2. Without it the filter could hide the new row.
  if (const auto item = dr_->GetProjectsItem(PrjId)) treeCtrl_->FilterCondition.set(size_t(item->GetPrjStatus()));
}

void TZephraFrame::AfterProjectMade(int32_t NewId)
{
  // The order matters: the registry reads the stored project, the tree makes nodes from it, the
  // filter lets its status through, and only then are rows refreshed and the project sought by id.
  dr_->UpdateFromStorage(false);
  apTree_->UpdateFrom(*dr_, [this](const std::shared_ptr<INorvanePTNode>& Node) {
    canvas_->VisualPlanModel()->CreateAndShowAThing(Node);
  });
  AddStatusToFilter(NewId);
  RefreshAll(false, false);
  // The new project is not yet on the board, so when its row is found this ends in a double click,
  // which shows it.
  UpdateTreeAndSelectThing(NPTNODE_PROJECT, NewId);
}

void TZephraFrame::RunNewProject()
{
  // The new project is placed in the category found by climbing up from the selected row; without
  // one there is nowhere to put it and nothing opens.
  const auto category = TZephraPageController::ClimbToCategory(SelectedTreeNode());
  if (category == nullptr) return;
  const auto& services = controller_->Services();
  // Only a positive id counts as a project made; 0 or less leaves tree and board untouched.
  const int32_t newId = services.CreateProjectDialog(category, services.ImportTemplate);
  if (newId > 0) AfterProjectMade(newId);
}

void TZephraFrame::RunCloneProject()
{
  const auto source = ActiveProject();
  // The shown node must be a real project node, since its plan is the source of the copy.
  if (source == nullptr || source->GetNodeType() != NPTNODE_PROJECT) return;
  const auto& services = controller_->Services();
  const int32_t newId = services.CloneProjectDialog(source, services.ExportTemplate);
  const auto addSymbol = [this](const std::shared_ptr<INorvanePTNode>& Node) {
    canvas_->VisualPlanModel()->CreateAndShowAThing(Node);
  };
  // Runs before the id is checked, because the copy needs the target's node and a freshly created
  // project has none until the tree is updated.
  apTree_->UpdateFrom(*dr_, addSymbol);
  std::shared_ptr<INorvanePTNode> target;
  if (newId <= 0 || !apTree_->FindChild(newId, NPTNODE_PROJECT, target)) return;
  // A failed copy is reported but does not end the method: the new project is still refreshed and
  // selected below, with whatever was copied.
  if (!services.CloneProject(source, std::static_pointer_cast<INorvanePTProjectNode>(target)))
    ShowMessage(TQuillonMessageKind::Error,
                QStringLiteral("The project could not be copied completely. What was copied is kept; see the log for the "
                               "items that are missing."),
                {TQuillonMessageButton::Ok}, TQuillonMessageButton::Ok, this);
  AfterProjectMade(newId);
}

void TZephraFrame::RunNewGroup()
{
  const auto project = ActiveProject();
  auto node = SelectedTreeNode();
  if (project == nullptr || node == nullptr) return;
  // From a plan item the search steps up to what it hangs under: with an activity of group 12
  // selected, node becomes group 12; with one directly under the project it becomes the project,
  // and parentGroup stays null.
  if (node->GetNodeType() >= NPTNODE_ACT) node = node->Parent();
  std::shared_ptr<INorvanePTNode> parentGroup;
  if (node != nullptr && node->GetNodeType() == NPTNODE_ACTGROUP) {
    // The selected row may belong to a project other than the shown one. Its group is then not
    // used, so the new group cannot end up below a foreign parent.
    const auto* item = dynamic_cast<const INorvaneProjectsSubItem*>(node->GetNodeItem().get());
    if (item != nullptr && item->GetPrjId() == project->GetNodeId()) parentGroup = node;
  }
  // The dialog reports the new node through a callback, which may run after the page has been
  // destroyed; the QPointer covers that.
  QPointer<TZephraFrame> self(this);
  controller_->Services().CreateGroupDialog(project, parentGroup, [self](const std::shared_ptr<INorvanePTNode>& Node) {
    if (self) self->UpdateTreeAndSelectNode(Node);
  });
}

void TZephraFrame::RunEditProject()
{
  const auto project = ActiveProject();
  if (project == nullptr || project->GetNodeType() != NPTNODE_PROJECT) return;
  const auto& item = project->GetProjectItem();
  // Read before the dialog opens, because the dialog edits the same item; comparing afterwards
  // shows whether the project changed its category.
  const int32_t category = item != nullptr ? item->GetCategory() : 0;
  controller_->Services().EditProjectDialog(project, canvas_->VisualPlanModel()->GetEditMode());
  // Another category means another place in the tree, so the row is brought up to date and
  // selected again: category 3 before and 5 after does this, 3 and 3 does not.
  if (item != nullptr && item->GetCategory() != category) UpdateTreeAndSelectNode(project);
  // The dialog can also delete the project. The board must then let go of it before RefreshAll,
  // which would otherwise look for new nodes of a deleted project.
  if (ItemDeleted(project)) {
    bool changed = false;
    canvas_->ShowProject(nullptr, changed);
    SetHeaderText(QStringLiteral("No project selected"));
  } else {
    SetHeaderText(ProjectName(project));
  }
  RefreshAll(false, false);
}

void TZephraFrame::SetLoading(bool Loading)
{
  // The flag is global, so other parts of the program see it too; each path that sets it has to
  // clear it again in its completion.
  SetGlobalState(NorvaneGlobalState_LOADING, Loading);
}

void TZephraFrame::RunReload()
{
  // A second reload while one is running is ignored, so the completion below runs for one load at
  // a time.
  if (IsReloading()) return;
  // A running scheduler run writes plan rows on the main thread: it ends before the load replaces
  // them.
  controller_->AbortSchedulerRun();
  // The refresh thread reads the registry while updating the tree, so it must end before the load
  // replaces the registry's rows.
  WaitForAsyncRefresh();
  // Selection and shown project are kept as kind and id, not as nodes or rows: the rows are built
  // anew in the completion and are found again by id. With nothing selected this is NPTNODE_EMPTY
  // and 0.
  const auto remembered = SelectedTreeNode();
  const TNorvanePTNodeType rememberedType = remembered ? remembered->GetNodeType() : NPTNODE_EMPTY;
  const int32_t rememberedId = remembered ? remembered->GetNodeId() : 0;
  const auto shown = ActiveProject();
  const int32_t shownProjectId = shown ? shown->GetNodeId() : 0;
  // A loop count of -1 turns the icon without end; the completion sets it to 1, which lets the
  // animation run out.
  reloadRotateAnimation_->setLoopCount(-1);
  reloadRotateAnimation_->start();
  SetLoading(true);
  // Tree and board take no input until the completion enables them, so nothing is edited on rows
  // about to be replaced. The recalculation button is disabled separately.
  leftLayout_->setEnabled(false);
  workAreaLayout_->setEnabled(false);
  topButtons_[ZephraTopButtons_RECALC]->setEnabled(false);
  StartReloadStopwatch();
  ReloadFromStorage(*dr_, [this, rememberedType, rememberedId, shownProjectId](bool) {
        TZephraFrame& page = *this;
        page.SetLoading(false);
        page.leftLayout_->setEnabled(true);
        page.workAreaLayout_->setEnabled(true);
        page.topButtons_[ZephraTopButtons_RECALC]->setEnabled(true);
        // The read brought new row objects: the tree's nodes take them (UpdateFrom rebinds every
        // node by id, the registry's reload rule), so the board's symbols and the nodes other pages
        // hold stay live; rows new to the tree get their symbols.
        page.apTree_->UpdateFrom(*page.dr_, [&page](const std::shared_ptr<INorvanePTNode>& Node) {
          // Called for nodes the update adds; nodes that already existed keep their symbols.
          page.canvas_->VisualPlanModel()->CreateAndShowAThing(Node);
        });
        // Sorted before the rows are built, since RebuildTreeRows fills the view from this tree.
        NorvaneProjectTree_SortTree(page.apTree_.get());
        if (page.treeCtrl_ != nullptr) {
          page.treeCtrl_->ReadFutureFromDB();
          page.RebuildTreeRows();
        }
        // The shown project is looked up again by its id. If there was none (id 0), or the load no
        // longer has it, the board is emptied.
        std::shared_ptr<INorvanePTNode> project;
        bool changed = false;
        if (shownProjectId != 0 && page.apTree_->FindChild(shownProjectId, NPTNODE_PROJECT, project))
          page.canvas_->ShowProject(std::static_pointer_cast<INorvanePTProjectNode>(project), changed);
        else
          page.canvas_->ShowProject(nullptr, changed);
        // The header names the project as the fresh rows do (a scenario left or entered, a rename
        // on another workstation).
        page.ShowShownProjectHeader();
        // The settings are read from the fresh rows before RefreshAll, so that the refresh already
        // works with them.
        LoadSystemConfig(*page.dr_);
        // Neither flag is needed here: the future data was read above, and the remembered row is
        // selected by the next call.
        page.RefreshAll(false, false);
        page.UpdateTreeAndSelectThing(rememberedType, rememberedId);
        page.reloadRotateAnimation_->setLoopCount(1);
        SetGlobalState(NorvaneGlobalState_PERSONCHANGED, true);
        StopReloadStopwatch();
        // The scenario's changes make the calculated dates outdated, so a new calculation is
        // requested through the global state, after everything shows the loaded rows.
        if (page.dr_->ActiveScenarioAffectsSchedule()) SetGlobalState(NorvaneGlobalState_RECALC, true);
      });
}

void TZephraFrame::RunScenario()
{
  if (controller_->Services().DemoEdition) return;
  const auto& services = controller_->Services();
  if (controller_->IsScenarioMode()) {
    // Leaving needs a confirmation. The stored criticality results belong to the scenario and go
    // first, then level 0 is set, and the reload comes last so that it runs with the new level.
    if (!AskYesNo(TQuillonMessageKind::Confirmation, QStringLiteral("Do you want to exit scenario mode?"), this)) return;
    NorvaneAnalysis_ClearCriticalityResults();
    services.SetScenarioLevel(0);
    RunReload();
    return;
  }
  bool anyScenario = false;
  // Deleted entries stay in the list but do not count: with only deleted scenarios the method goes
  // on to the dialog for a new one.
  for (const auto& scenario : dr_->GetTempScenarioList())
    if (scenario != nullptr && !scenario->GetIsDeleted()) anyScenario = true;
  if (anyScenario) {
    if (!services.OpenScenarioModeFrame) return;
    services.OpenScenarioModeFrame(this);
    // The frame may be closed without choosing a scenario, so the mode is asked again and a reload
    // happens only if one was entered.
    if (controller_->IsScenarioMode()) {
      NorvaneAnalysis_ClearCriticalityResults();
      RunReload();
    }
  } else {
    if (!services.NewScenarioDialog) return;
    const int32_t id = services.NewScenarioDialog(this);
    // An id of 0 means no scenario came out of the dialog; level and results then stay as they
    // are.
    if (id != 0) {
      NorvaneAnalysis_ClearCriticalityResults();
      services.SetScenarioLevel(id);
    }
  }
}

// --- The scheduler's progress ---

void TZephraFrame::OnSchedulerUpdate(float Value)
{
  if (controller_ == nullptr) return;
  // The run changes plan data while it goes on, so the symbols are redrawn with each progress
  // value before the indicator is updated.
  canvas_->VisualPlanModel()->Refresh();
  const TZephraProgressView view = controller_->OnSchedulerUpdate(Value);
  if (progressIndicator_ != nullptr) {
    progressIndicator_->SetActive(view.Active);
    // The value may lie outside the range the indicator can draw: 1.2 is shown as 1 and -1 as 0.
    progressIndicator_->SetValue(std::clamp(view.Value, 0.0f, 1.0f));
    progressIndicator_->setToolTip(view.Active ? view.Hint : QString());
    progressIndicator_->SetBGColor(QColor::fromRgba(ScenarioBackgroundColor()));
  }
  // The indicator takes the sub-header's place while the run goes on; a run that ends (or fails)
  // before the indicator ever showed leaves the sub-header as it is.
  if (view.Active) {
    // Both fades are stopped, since one still running from an earlier run would overwrite the
    // opacities set here.
    subHeaderOpacity_->setOpacity(0);
    progressHideAnimation_->stop();
    textOpacityAnimation_->stop();
    progressOpacity_->setOpacity(1);
  } else if (progressOpacity_->opacity() >= 1 && progressHideAnimation_->state() != QAbstractAnimation::Running) {
    // Starts the swap back once. A further inactive update while the indicator is still fading
    // finds the animation running and does not restart it.
    progressHideAnimation_->start();
    textOpacityAnimation_->start();
  }
}

// --- Tree clicks ---

void TZephraFrame::TreeClick()
{
  // Works on the selected row, not on an argument; whoever simulates a click selects the row
  // first, as ClickRow does.
  rFilterSelection_->hide();
  const auto node = SelectedTreeNode();
  if (node == nullptr) return;
  // Plan items have a symbol of their own to select on the board, whereas projects and groups are
  // handed over as parents. Other kinds, such as categories, leave the board alone.
  switch (node->GetNodeType()) {
    case NPTNODE_ACT:
    case NPTNODE_MILESTONE:
    case NPTNODE_EXTACT:
    case NPTNODE_DISCRISK: canvas_->SelectNode(node, true); break;
    case NPTNODE_PROJECT:
    case NPTNODE_ACTGROUP: canvas_->SelectParent(node); break;
    default: break;
  }
  // The selected row is one of the inputs of the button rule, so the buttons are worked out again
  // even if the board did not change.
  OnStateChangeHandler();
}

void TZephraFrame::TreeDblClick()
{
  rFilterSelection_->hide();
  const auto node = SelectedTreeNode();
  if (node == nullptr) return;
  const auto parent = node->Parent();
  // Noted before the dialog opens, as the edit can put the item into another group; 0 stands for
  // hanging directly under the project.
  const int32_t oldGroup = parent != nullptr && parent->GetNodeType() == NPTNODE_ACTGROUP ? parent->GetNodeId() : 0;
  const auto rights = controller_->Rights();
  const auto& user = rights.User;
  const bool editMode = canvas_->VisualPlanModel()->GetEditMode();
  bool moved = false;
  const auto type = node->GetNodeType();
  if (type == NPTNODE_PROJECT) {
    const auto project = std::static_pointer_cast<INorvanePTProjectNode>(node);
    // Decides between showing and editing: a double click on a project not on the board shows it
    // and sets this flag, while one on the project already shown leaves it false and opens the
    // edit dialog.
    bool changed = false;
    ShowProjectOnBoard(project, changed);
    treeCtrl_->Plot.SelectedProjectId = project->GetNodeId();
    // Has to come before the click below, because MayAct reads the button's opacity, which is set
    // here for the project just shown.
    OnStateChangeHandler();
    if (!changed) TopButtonClick(ZephraTopButtons_EDITPROJECT);
    // Set after the dialog, so a rename or deletion made there is already reflected.
    SetHeaderText(ItemDeleted(project) ? QStringLiteral("No Project Selected") : ProjectName(project));
    return;
  }
  switch (type) {
    case NPTNODE_ACTGROUP: NorvaneActGroupDialog_ShowEditDialog(node, dr_, user, editMode); break;
    case NPTNODE_ACT:
      NorvaneActivityDialog_ShowEditDialog(std::static_pointer_cast<INorvanePTActNode>(node), dr_, user, editMode, this);
      break;
    case NPTNODE_MILESTONE:
      NorvaneMilestoneDialog_ShowEditDialog(std::static_pointer_cast<INorvanePTMilestoneNode>(node), dr_, user, editMode);
      break;
    case NPTNODE_EXTACT:
      NorvaneExtActDialog_ShowEditDialog(std::static_pointer_cast<INorvanePTExtActivityNode>(node), dr_, user, editMode);
      break;
    case NPTNODE_DISCRISK:
      NorvaneDiscRiskDialog_ShowEditDialog(std::static_pointer_cast<INorvanePTDiscRiskNode>(node), dr_, user, editMode);
      break;
    default: return;
  }
  // The dialog writes the new parent into the item only; the tree node is moved here to match. An
  // item going from group 4 to directly under the project gives oldGroup 4 and newGroup 0, so
  // ChangeParent(0) is called.
  const int32_t newGroup = ItemParentId(*node);
  if (newGroup != oldGroup) {
    node->ChangeParent(newGroup);
    moved = true;
  }
  // A group's edit can affect the symbols drawn for it, so the scene is refreshed even when the
  // group itself did not move.
  if (type == NPTNODE_ACTGROUP) canvas_->VisualPlanModel()->Refresh();
  if (moved) {
    UpdateTreeAndSelectNode(node);
  } else {
    // Without a move the row keeps its place, so refreshing it is enough and the heavier search
    // for the node is skipped.
    RefreshTree();
    canvas_->SelectNode(node, false);
    canvas_->VisualPlanModel()->Refresh();
  }
}

void TZephraFrame::ClickRow(TQuillon_ProjectTreeViewItem* Row)
{
  // The selection has to come first, as TreeClick asks the tree which node is meant.
  treeCtrl_->SelectRow(Row);
  TreeClick();
}

void TZephraFrame::DblClickRow(TQuillon_ProjectTreeViewItem* Row)
{
  // As in ClickRow, TreeDblClick reads the node from the selection, so the row is selected before
  // the call.
  treeCtrl_->SelectRow(Row);
  TreeDblClick();
}

// --- Tree drag and drop ---

namespace {
// The private format by which both drop handlers recognise a row of this tree; drags from
// elsewhere lack it and are left to the normal handling.
const char kTreeRowMime[] = "application/x-quillon-board-tree-row";
}

TQuillon_ProjectTreeViewItem* TZephraFrame::RowOfNode(const std::shared_ptr<INorvanePTNode>& Node) const
{
  if (Node == nullptr || treeCtrl_ == nullptr) return nullptr;
  // Each top row is compared itself before the rows below it are searched by kind and id. The
  // pointer returned belongs to the tree model and should not be kept across a rebuild of the
  // rows.
  for (const auto& top : treeCtrl_->Model()->TopLevel()) {
    if (top->Node() != nullptr && top->Node()->IsSame(Node)) return top.get();
    if (auto* row = treeCtrl_->LookForItem(top.get(), Node->GetNodeType(), Node->GetNodeId())) return row;
  }
  return nullptr;
}

// A drop on itself or on empty space does nothing. For the later move the nodes are captured, not
// the rows, because the rows may be rebuilt before the timer fires while the shared nodes stay
// alive.
void TZephraFrame::TreeDragChange(TQuillon_ProjectTreeViewItem* Source, TQuillon_ProjectTreeViewItem* Target)
{
  if (Source == nullptr || Target == nullptr || Source == Target) return;
  if (!canvas_->VisualPlanModel()->GetEditMode()) return;
  // The view's own move never happens: the rows are moved by the controller after the drop returned.
  QTimer::singleShot(0, this, [this, source = Source->Node(), target = Target->Node()] { TreeDropNodes(source, target); });
}

void TZephraFrame::TreeDropNodes(const std::shared_ptr<INorvanePTNode>& Source, const std::shared_ptr<INorvanePTNode>& Target)
{
  // The rows are looked up again at this point, as they may differ from those at the time of the
  // drop. If either is gone, or the controller refuses the move, nothing is saved.
  auto* sourceRow = RowOfNode(Source);
  auto* targetRow = RowOfNode(Target);
  if (sourceRow == nullptr || targetRow == nullptr || !treeCtrl_->DragDropRequest(sourceRow, targetRow)) return;
  dr_->SaveToStorage();
  // The target's id is the new parent when a project is dragged or the target is a group;
  // otherwise 0 is passed. An activity dropped on group 7 gets 7, and one dropped on a project row
  // gets 0.
  const bool intoTarget = Source->GetNodeType() == NPTNODE_PROJECT || Target->GetNodeType() == NPTNODE_ACTGROUP;
  Source->ChangeParent(intoTarget ? Target->GetNodeId() : 0);
  // Brings the rows in line with the node's new parent and selects it there; the scene is redrawn
  // afterwards from the same changed tree.
  UpdateTreeAndSelectNode(Source);
  canvas_->VisualPlanModel()->Refresh();
}

bool TZephraFrame::TreeDragEvent(QEvent* Event)
{
  switch (Event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* press = static_cast<QMouseEvent*>(Event);
      // Any node left from an earlier press is forgotten first, so a press outside edit mode or
      // with another button cannot lead to a drag.
      dragNode_.reset();
      if (press->button() != Qt::LeftButton || !canvas_->VisualPlanModel()->GetEditMode()) return false;
      if (auto* row = treeCtrl_->Model()->RowOf(tvProjects_->indexAt(press->position().toPoint()))) {
        dragNode_ = row->Node();
        dragStartPos_ = press->position().toPoint();
      }
      // The press is only observed: false lets the view go on and select the row as usual.
      return false;
    }
    case QEvent::MouseMove: {
      const auto* move = static_cast<QMouseEvent*>(Event);
      // A drag starts once the pointer has moved far enough, counted as horizontal plus vertical
      // distance: 3 right and 4 down is 7, which does not yet start one at a distance of 10.
      // Smaller moves stay clicks.
      if (dragNode_ == nullptr || !(move->buttons() & Qt::LeftButton) ||
          (move->position().toPoint() - dragStartPos_).manhattanLength() < QApplication::startDragDistance())
        return false;
      auto* mime = TreeRowMimeData(*dragNode_);
      // Cleared before exec, which runs its own event loop: a further mouse move handled there
      // would otherwise start a second drag. The mime data is already made, and the QDrag takes
      // ownership of it.
      dragNode_.reset();
      auto* drag = new QDrag(tvProjects_);
      drag->setMimeData(mime);
      // A move within the tree, a copy onto the board.
      drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Enter and move can share this cast because QDragEnterEvent derives from QDragMoveEvent.
      auto* drag = static_cast<QDragMoveEvent*>(Event);
      if (!drag->mimeData()->hasFormat(QLatin1String(kTreeRowMime))) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(Event);
      if (!drop->mimeData()->hasFormat(QLatin1String(kTreeRowMime))) return false;
      const QList<QByteArray> parts = drop->mimeData()->data(QLatin1String(kTreeRowMime)).split(':');
      // A payload that does not split into two parts is consumed without any effect.
      if (parts.size() != 2) return true;
      std::shared_ptr<INorvanePTNode> source;
      // The payload holds kind first and id second, whereas FindChild takes the id first. If
      // nothing is found, source stays null and TreeDragChange ignores the drop.
      apTree_->FindChild(parts[1].toInt(), static_cast<TNorvanePTNodeType>(parts[0].toInt()), source);
      auto* target = treeCtrl_->Model()->RowOf(tvProjects_->indexAt(drop->position().toPoint()));
      TreeDragChange(RowOfNode(source), target);
      // Accepted before any move has happened: TreeDragChange only queues it, so the drag can
      // finish before rows are touched.
      drop->acceptProposedAction();
      return true;
    }
    default: return false;
  }
}

std::shared_ptr<INorvanePTNode> TZephraFrame::TreeRowOf(const QMimeData* Mime) const
{
  // Stricter than the tree's own drop: both parts must be numbers. "4:118" looks for id 118 of
  // kind 4, while "4:x" or "4" gives null.
  if (Mime == nullptr || !Mime->hasFormat(QLatin1String(kTreeRowMime)) || apTree_ == nullptr) return nullptr;
  const QList<QByteArray> parts = Mime->data(QLatin1String(kTreeRowMime)).split(':');
  if (parts.size() != 2) return nullptr;
  bool typeOk = false;
  bool idOk = false;
  const int type = parts[0].toInt(&typeOk);
  const int id = parts[1].toInt(&idOk);
  if (!typeOk || !idOk) return nullptr;
  std::shared_ptr<INorvanePTNode> node;
  apTree_->FindChild(id, static_cast<TNorvanePTNodeType>(type), node);
  return node;
}

QMimeData* TZephraFrame::TreeRowMimeData(const INorvanePTNode& Node)
{
  auto* mime = new QMimeData;
  // Only kind and id travel, for example "4:118", not a pointer, so a drop finds the node as the
  // tree holds it at that moment. TreeDragEvent and TreeRowOf read this layout and must change
  // along with it.
  mime->setData(QLatin1String(kTreeRowMime),
                QByteArray::number(int(Node.GetNodeType())) + ':' + QByteArray::number(Node.GetNodeId()));
  return mime;
}

bool TZephraFrame::BoardDropEvent(QEvent* Event)
{
  const auto type = Event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  // Enter and move events derive from QDropEvent, so one cast serves all three kinds let through
  // above.
  auto* drag = static_cast<QDropEvent*>(Event);
  TNVisualPlanModel* model = canvas_->VisualPlanModel();
  const auto node = TreeRowOf(drag->mimeData());
  // False leaves drags that carry no known tree row to the view's normal handling.
  if (node == nullptr) return false;
  const auto kind = node->GetNodeType();
  const bool copyable =
      kind == NPTNODE_ACT || kind == NPTNODE_MILESTONE || kind == NPTNODE_EXTACT || kind == NPTNODE_DISCRISK;
  // A project or group row, or a board that may not be edited, refuses the drag. The event still
  // counts as handled, so nothing else accepts it.
  if (!copyable || !model->MayEdit()) {
    drag->ignore();
    return true;
  }
  drag->setDropAction(Qt::CopyAction);
  drag->accept();
  // Enter and move only signal that a drop is possible; the dialog opens on the drop itself. The
  // position is converted from view to scene coordinates, so zoom and scrolling are taken into
  // account.
  if (type == QEvent::Drop) model->SurfaceDragDropTreeNode(node, model->Host->mapToScene(drag->position().toPoint()));
  return true;
}

// --- Showing and selecting ---

void TZephraFrame::SelectNode(const std::shared_ptr<INorvanePTNode>& Node)
{
  rFilterSelection_->hide();
  if (Node == nullptr || treeCtrl_ == nullptr) return;
  for (const auto& top : treeCtrl_->Model()->TopLevel()) {
    TQuillon_ProjectTreeViewItem* found = top->Node() != nullptr && top->Node()->IsSame(Node)
                                              ? top.get()
                                              : treeCtrl_->LookForItem(top.get(), Node->GetNodeType(), Node->GetNodeId());
    if (found != nullptr) {
      // While the row is selected the view emits no signals, so a selection coming from the board
      // does not return to it as a tree click.
      const QSignalBlocker block(tvProjects_);
      treeCtrl_->SelectRow(found);
      break;
    }
  }
  // Runs even if no row was found, for instance when the filter hides the node.
  canvas_->RefreshCriticalPath();
}

void TZephraFrame::RebuildTreeRows()
{
  // Painting is held back while the rows are cleared and added, so the empty tree does not flash
  // up. Row pointers taken before this call must not be used after it.
  tvProjects_->setUpdatesEnabled(false);
  treeCtrl_->ClearTree();
  treeCtrl_->AddNodesToTreeView(apTree_.get(), nullptr);
  RefreshTreeRows();
  tvProjects_->setUpdatesEnabled(true);
}

void TZephraFrame::UpdateTreeAndSelectThing(TNorvanePTNodeType NodeType, int32_t Id)
{
  if (treeCtrl_ == nullptr) return;
  // The rows are brought in line with the tree (unless that was just done, as when the page has
  // just been populated); they are built again only when the node sought has no row yet (a node the
  // tree gained), which a refresh does not add.
  if (!treeRowsCurrent_) RefreshTreeRows();
  // The mark is good for one selection; a later one refreshes the rows again, as the tree may have
  // changed by then.
  treeRowsCurrent_ = false;
  const auto hasRow = [this, NodeType, Id] {
    for (const auto& top : treeCtrl_->Model()->TopLevel())
      if ((top->Node() != nullptr && top->Node()->GetNodeType() == NodeType && top->Node()->GetNodeId() == Id) ||
          treeCtrl_->LookForItem(top.get(), NodeType, Id) != nullptr)
        return true;
    return false;
  };
  // NPTNODE_EMPTY asks for a plain rebuild without a particular row. For other kinds the costlier
  // rebuild happens only if the refresh left the node without a row.
  if (NodeType == NPTNODE_EMPTY || !hasRow()) RebuildTreeRows();
  // Read before any row is clicked, because a double click may put another project on the board.
  const auto shown = ActiveProject();
  for (const auto& top : treeCtrl_->Model()->TopLevel()) {
    if (top->Node() != nullptr && top->Node()->GetNodeType() == NodeType && top->Node()->GetNodeId() == Id) {
      // A node found at the top level gets the double click, whatever its kind.
      DblClickRow(top.get());
      return;
    }
    if (auto* found = treeCtrl_->LookForItem(top.get(), NodeType, Id)) {
      // With project 8 on the board, seeking project 9 double-clicks and so shows it, while
      // seeking 8 only clicks: a double click on the shown project would open its edit dialog.
      // Items below a project are only clicked as well.
      if (NodeType == NPTNODE_PROJECT && (shown == nullptr || shown->GetNodeId() != Id))
        DblClickRow(found);
      else
        ClickRow(found);
      return;
    }
  }
}

void TZephraFrame::UpdateTreeAndSelectNode(const std::shared_ptr<INorvanePTNode>& Node)
{
  // Null is turned into NPTNODE_EMPTY, which rebuilds the rows without looking for a node.
  if (Node != nullptr)
    UpdateTreeAndSelectThing(Node->GetNodeType(), Node->GetNodeId());
  else
    UpdateTreeAndSelectThing(NPTNODE_EMPTY, 0);
  if (canvas_ != nullptr) canvas_->RefreshCriticalPath();
}

void TZephraFrame::ShowShownProjectHeader()
{
  const auto project = ActiveProject();
  SetHeaderText(project != nullptr && !ItemDeleted(project) ? ProjectName(project) : QStringLiteral("No Project Selected"));
}

void TZephraFrame::ShowHeaderFor(const std::shared_ptr<INorvanePTProjectNode>& Project, const QString& Fallback)
{
  SetHeaderText(Project != nullptr ? ProjectName(Project) : Fallback);
}

void TZephraFrame::ShowProjectAndThing(TNorvanePTNodeType Kind, int32_t Id)
{
  // Stored before any check, so ShownKind and ShownId give the last request even if it could not
  // be shown.
  shownKind_ = Kind;
  shownId_ = Id;
  if (controller_ == nullptr || treeCtrl_ == nullptr) return;
  // The refresh thread may be changing the very tree that FindChild searches below.
  WaitForAsyncRefresh();
  // Relies on the order of the kinds: all values from project to discrete risk must stay together
  // in the enumeration.
  if (Kind >= NPTNODE_PROJECT && Kind <= NPTNODE_DISCRISK) {
    std::shared_ptr<INorvanePTNode> node;
    if (!apTree_->FindChild(Id, Kind, node) || node == nullptr) return;
    const auto project = TZephraPageController::ProjectOf(node);
    // A project the logged-in person may not see is not shown, nor anything in it.
    if (project == nullptr || !controller_->IsVisibleToUser(project)) return;
    UpdateTreeAndSelectThing(Kind, Id);
    // The tree's double click may have shown the project already: the board is built once.
    const auto shown = ActiveProject();
    bool changed = false;
    // For an activity the call above only clicked its row, so a project not yet on the board is
    // shown here; for a project row the double click has usually done it.
    if (shown == nullptr || !shown->IsSame(project)) ShowProjectOnBoard(project, changed);
    ShowHeaderFor(project, QStringLiteral("No Project Selected"));
    canvas_->SelectNode(node, true);
    OnStateChangeHandler();
    return;
  }
  // With an empty tree nothing is selected, but the buttons are still brought up to date.
  const auto& rows = treeCtrl_->Model()->TopLevel();
  if (!rows.empty()) treeCtrl_->SelectRow(rows.front().get());
  OnStateChangeHandler();
}

void TZephraFrame::ShowProjectOnBoard(const std::shared_ptr<INorvanePTProjectNode>& Project, bool& Changed)
{
  canvas_->ShowProject(Project, Changed);
  // The fit zoom is made for the board's size now; a page not yet laid out fits again once it is.
  shownAtSize_ = canvas_->size();
  // The refit waits for the next turn of the event loop, when a pending layout can have given the
  // board its final size.
  refitOnShow_ = true;
  QTimer::singleShot(0, this, [this] { RefitIfResized(); });
}

void TZephraFrame::RefitIfResized()
{
  // The flag survives while the page is hidden, so showEvent can try again; it is cleared only
  // once a visible page has been looked at.
  if (!refitOnShow_ || !isVisible()) return;
  refitOnShow_ = false;
  const auto project = ActiveProject();
  // A board shown at 640 by 480 and then laid out at 1200 by 800 is fitted again; at an unchanged
  // size the person's zoom is left alone.
  if (project == nullptr || canvas_->size() == shownAtSize_) return;
  FitPlan();
}

void TZephraFrame::FitPlan()
{
  const auto project = ActiveProject();
  if (project == nullptr) return;
  if (!isVisible()) {
    // A hidden page has no size to fit into: it fits once it is shown.
    refitOnShow_ = true;
    // The invalid size differs from any real one, so RefitIfResized will fit the plan whatever
    // size the page gets.
    shownAtSize_ = QSize();
    return;
  }
  shownAtSize_ = canvas_->size();
  auto* scene = canvas_->VisualPlanModel();
  // Showing the project again can drop the selection, so it is taken before and put back after.
  const auto selected = scene->GetSelectedNode();
  scene->ShowProject(project);
  if (selected != nullptr) scene->SelectNode(selected, false);
}

void TZephraFrame::showEvent(QShowEvent* Event)
{
  TQuillonPageFrame::showEvent(Event);
  // Delayed by one turn of the event loop, as the layout may not be finished while the show event
  // is handled.
  if (refitOnShow_) QTimer::singleShot(0, this, [this] { RefitIfResized(); });
}

// --- Refreshes ---

void TZephraFrame::RefreshTreeRows()
{
  if (treeCtrl_ == nullptr) return;
  treeCtrl_->RefreshTree();
  ++treeRefreshCount_;
}

void TZephraFrame::MarkTreeRowsCurrent()
{
  // An existing mark already has its timer. The timer ends the mark when control returns to the
  // event loop, so a later selection does not rely on rows that are out of date by then.
  if (treeRowsCurrent_) return;
  treeRowsCurrent_ = true;
  QTimer::singleShot(0, this, [this] { treeRowsCurrent_ = false; });
}

void TZephraFrame::RefreshTree()
{
  RefreshTreeRows();
  if (canvas_ != nullptr) {
    canvas_->UpdateLegend();
    canvas_->RefreshCriticalPath();
  }
}

void TZephraFrame::ApplyStyleToScene()
{
  // A new style rebuilds every symbol: only when the display settings changed, keeping the selection.
  const std::string style = (canvas_->DarkMode() ? "D:" : "B:") + canvas_->StyleName();
  // Mode and name form one key, so a change of either rebuilds the symbols, while an ordinary
  // refresh with the same "D:" key skips it.
  if (style == appliedStyle_) return;
  appliedStyle_ = style;
  auto* scene = canvas_->VisualPlanModel();
  const auto selected = scene->GetSelectedNode();
  scene->SetStyle(canvas_->DarkMode(), canvas_->StyleName());
  if (selected != nullptr) scene->SelectNode(selected, false);
}

void TZephraFrame::RefreshAll(bool ReadFuture, bool Reselect)
{
  if (canvas_ == nullptr || treeCtrl_ == nullptr) return;
  ApplyStyleToScene();
  auto* scene = canvas_->VisualPlanModel();
  // Adds symbols for nodes the shown project already has in the tree; nodes the tree gains further
  // down get theirs through the UpdateFrom callback.
  if (const auto project = ActiveProject()) scene->CheckForNewNodesAndAddThem(project);
  scene->Refresh();
  if (ReadFuture) treeCtrl_->ReadFutureFromDB();
  // Must run before RefreshTree, which brings the rows in line with this tree.
  apTree_->UpdateFrom(*dr_, [scene](const std::shared_ptr<INorvanePTNode>& Node) { scene->CreateAndShowAThing(Node); });
  RefreshTree();
  if (Reselect) {
    // RefreshTree has just updated the rows, so the reselection is told not to do it a second
    // time.
    MarkTreeRowsCurrent();
    UpdateTreeAndSelectNode(SelectedTreeNode());
  }
}

void TZephraFrame::WaitForAsyncRefresh()
{
  // Waits for the thread's tree update, not for its completion. The future is invalid until the
  // first asynchronous refresh; one that has already ended returns at once.
  if (asyncRefresh_.valid()) asyncRefresh_.wait();
}

void TZephraFrame::RefreshAllAsync(bool ReadFuture, bool Reselect)
{
  // A call during a running refresh is dropped. The flag is cleared in the queued completion, so
  // it covers the time after the thread has ended as well.
  if (canvas_ == nullptr || treeCtrl_ == nullptr || asyncRefreshRunning_) return;
  SetLoading(true);
  // Input stays off while the thread changes the tree, which the page's handlers read without a
  // lock.
  setEnabled(false);
  auto* scene = canvas_->VisualPlanModel();
  const auto project = ActiveProject();
  if (project == nullptr || ItemDeleted(project)) {
    SetHeaderText(QStringLiteral("No Project Selected"));
    bool changed = false;
    canvas_->ShowProject(nullptr, changed);
  } else {
    scene->CheckForNewNodesAndAddThem(project);
  }
  scene->Refresh();
  ApplyStyleToScene();
  // The future array is read on the main thread (the registry's main query belongs to it); the
  // background thread only brings the tree model up to date and collects the nodes it adds.
  if (ReadFuture) treeCtrl_->ReadFutureFromDB();

  struct TAsyncState {
    std::vector<std::shared_ptr<INorvanePTNode>> NewNodes;
    std::string Error;
  };
  // Shared by thread and completion, so it outlives this call. The thread writes it before posting
  // the completion, and the main thread reads it after, so the two do not touch it together.
  auto state = std::make_shared<TAsyncState>();
  auto done = std::make_shared<std::promise<void>>();
  asyncRefresh_ = done->get_future().share();
  asyncRefreshRunning_ = true;
  QPointer<TZephraFrame> self(this);
  // The thread holds its own shared pointers to tree and registry and does not reach them through
  // the page.
  const auto tree = apTree_;
  const auto dr = dr_;
  std::thread([tree, dr, state, done, self, Reselect] {
    try {
      // New nodes are only collected here, because the scene they get symbols in belongs to the
      // main thread.
      tree->UpdateFrom(*dr, [state](const std::shared_ptr<INorvanePTNode>& Node) { state->NewNodes.push_back(Node); });
    } catch (const std::exception& e) {
      // An exception leaving the thread would end the program, so it is kept as text and logged by
      // the completion.
      state->Error = e.what();
    } catch (...) {
      state->Error = "unknown error";
    }
    // Set before the completion is posted: the main thread may be blocked in WaitForAsyncRefresh,
    // and waiting for work queued to that same thread would never end.
    done->set_value();
    // The completion runs on the main thread, and only while the page lives.
    QMetaObject::invokeMethod(
        qApp,
        [self, state, Reselect] {
          if (!self) {
            // Without a page there is nothing to update, but the global loading flag was set when
            // the refresh began and must still be cleared.
            SetGlobalState(NorvaneGlobalState_LOADING, false);
            return;
          }
          TZephraFrame& page = *self;
          try {
            // After an error the completion goes on with the nodes collected so far, so the page
            // is usable again.
            if (!state->Error.empty()) LogPrint("Refreshing the planning board failed: " + state->Error, LogPrintLevel_Error);
            auto* scene = page.canvas_->VisualPlanModel();
            for (const auto& node : state->NewNodes) scene->CreateAndShowAThing(node);
            // A tree built anew (not brought up to date) holds other nodes than the board: the
            // board shows the project's node of the tree.
            if (const auto shown = page.ActiveProject(); shown != nullptr) {
              std::shared_ptr<INorvanePTNode> current;
              // Compares the node objects, not their ids: the same project id held by another
              // object means the board still shows a node the tree has replaced.
              if (page.apTree_->FindChild(shown->GetNodeId(), NPTNODE_PROJECT, current) && current != shown) {
                bool changed = false;
                page.canvas_->ShowProject(std::static_pointer_cast<INorvanePTProjectNode>(current), changed);
              }
            }
            page.ShowShownProjectHeader();
            page.RefreshTree();
            if (Reselect) {
              const auto selected = page.SelectedTreeNode();
              // A selected item deleted in the meantime is passed as null, which rebuilds the rows
              // without selecting it again.
              page.UpdateTreeAndSelectNode(selected != nullptr && !ItemDeleted(selected) ? selected : nullptr);
            }
          } catch (const std::exception& e) {
            // Caught here so that the three lines below still run; otherwise the page would stay
            // disabled and refuse later refreshes.
            LogPrint(std::string("Refreshing the planning board failed: ") + e.what(), LogPrintLevel_Error);
          }
          page.asyncRefreshRunning_ = false;
          page.setEnabled(true);
          page.SetLoading(false);
        },
        Qt::QueuedConnection);
  }).detach();
}

}  // namespace quillon
