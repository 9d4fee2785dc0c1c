/*
 * Decides which top buttons of the board page are enabled and turns the progress reports of a
 * scheduler run into stored data and tree updates. Rights and scenario level are asked from the
 * service hooks at each call, so a change counts at the next question. StartSchedulerRun does not
 * call OnSchedulerUpdate itself: the caller's Progress function has to hand the reports on, or
 * nothing is stored.
 */
#include "views/board/page/TZephraPageController.h"

#include <cmath>

#include "core/FormatSettings.h"
#include "core/LogPrint.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/usage/QuillonUIEventLog.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneFutureData.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneTimelineFunctions.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"

namespace quillon {

QString ZephraTopButtonHint(TZephraTopButtons Button)
{
  switch (Button) {
    case ZephraTopButtons_NEWPROJECT: return QStringLiteral("New Project");
    case ZephraTopButtons_CLONEPROJECT: return QStringLiteral("Clone active project");
    case ZephraTopButtons_NEWGROUP: return QStringLiteral("New Group");
    case ZephraTopButtons_EDITPROJECT: return QStringLiteral("Edit selected project");
    case ZephraTopButtons_PRINT: return QStringLiteral("Print");
    case ZephraTopButtons_COPYIMAGE: return QStringLiteral("Copy image to clipboard");
    case ZephraTopButtons_RECALC: return QStringLiteral("Run Scheduler [CTRL+S]");
    case ZephraTopButtons_RELOAD: return QStringLiteral("Update data from server [CTRL+R]");
    case ZephraTopButtons_SCENARIO: return QStringLiteral("Scenario Mode");
  }
  // Reached for a value outside the enum, such as 9.
  return {};
}

TZephraPageController::TZephraPageController(TZephraPageServices Services, std::shared_ptr<INorvaneDataStore> DR,
                                             std::shared_ptr<TNorvaneProjectTree> APTree)
    : services_(std::move(Services)), dr_(std::move(DR)), apTree_(std::move(APTree))
{
}

TZephraRights TZephraPageController::Rights() const
{
  return services_.Rights ? services_.Rights() : TZephraRights{};
}

bool TZephraPageController::IsScenarioMode() const
{
  return services_.ScenarioLevel && services_.ScenarioLevel() > 0;
}

std::shared_ptr<INorvanePTNode> TZephraPageController::ClimbToCategory(std::shared_ptr<INorvanePTNode> Node)
{
  // Node types grow with depth, so the climb goes on while the type lies beyond the category: a
  // project moves up to its category, a category stays, and the root skips the loop and is refused
  // below.
  while (Node != nullptr && Node->GetNodeType() > NPTNODE_CATEGORY) {
    std::shared_ptr<INorvanePTNode> parent = Node;
    if (Node->GetParent(parent) == NPTNODE_EMPTY) return nullptr;
    Node = parent;
  }
  if (Node == nullptr || Node->GetNodeType() != NPTNODE_CATEGORY) return nullptr;
  return Node;
}

std::shared_ptr<INorvanePTProjectNode> TZephraPageController::ProjectOf(const std::shared_ptr<INorvanePTNode>& Node)
{
  std::shared_ptr<INorvanePTNode> node = Node;
  while (node != nullptr && node->GetNodeType() > NPTNODE_PROJECT) {
    std::shared_ptr<INorvanePTNode> parent = node;
    if (node->GetParent(parent) == NPTNODE_EMPTY) return nullptr;
    node = parent;
  }
  // A category or the root passes the loop untouched and is refused here; the static cast below
  // rests on this type check, since the cast itself checks nothing at run time.
  if (node == nullptr || node->GetNodeType() != NPTNODE_PROJECT) return nullptr;
  return std::static_pointer_cast<INorvanePTProjectNode>(node);
}

bool TZephraPageController::MayEditProject(const std::shared_ptr<INorvanePTProjectNode>& Project) const
{
  if (Project == nullptr) return false;
  const TZephraRights rights = Rights();
  // Has to come before the person is looked at: a service login has a null User and would be
  // refused by the test below.
  if (rights.ServiceLogin) return true;
  const auto& item = Project->GetProjectItem();
  return rights.User != nullptr && item != nullptr && NorvanePersonDialog_MayEditProject(*rights.User, *item);
}

bool TZephraPageController::IsVisibleToUser(const std::shared_ptr<INorvanePTProjectNode>& Project) const
{
  if (Project == nullptr) return false;
  const TZephraRights rights = Rights();
  if (rights.ServiceLogin) return true;
  // No logged-in person and no service login: nothing is shown.
  return rights.User != nullptr && Project->IsVisibleTo(rights.User.get());
}

TZephraButtonSet TZephraPageController::EnabledButtons(const std::shared_ptr<INorvanePTProjectNode>& ActiveProject,
                                                        bool EditMode,
                                                        const std::shared_ptr<INorvanePTNode>& Selected) const
{
  const TZephraRights rights = Rights();
  const bool admin = rights.ServiceLogin || rights.Admin;
  const bool manager = rights.ServiceLogin || rights.Manager;
  const bool scenarioMode = IsScenarioMode();
  // All entries start false, so without a shown project the clone, group, edit, print and copy
  // buttons stay off.
  TZephraButtonSet on{};
  if (ActiveProject != nullptr) {
    const bool mayEdit = MayEditProject(ActiveProject);
    // For a manager who may not edit the project and is no administrator, clone is on at level 0
    // and off at level 1, and new group is off at both.
    on[ZephraTopButtons_CLONEPROJECT] = manager && !scenarioMode;
    on[ZephraTopButtons_NEWGROUP] = EditMode && (admin || mayEdit);
    on[ZephraTopButtons_EDITPROJECT] = true;
    on[ZephraTopButtons_PRINT] = true;
    on[ZephraTopButtons_COPYIMAGE] = true;
  }
  // Depends on the selected row, not on the shown project: a new project needs a category to go
  // into, so a selected root or an empty selection disables it.
  on[ZephraTopButtons_NEWPROJECT] = manager && ClimbToCategory(Selected) != nullptr && !scenarioMode;
  on[ZephraTopButtons_RECALC] = true;
  on[ZephraTopButtons_RELOAD] = true;
  on[ZephraTopButtons_SCENARIO] = (manager || admin) && !services_.DemoEdition;
  return on;
}

bool TZephraPageController::StartSchedulerRun(std::function<void(float)> Progress)
{
  if (scheduler_ == nullptr) return false;
  // Started only once a scheduler is known to exist; OnSchedulerUpdate stops it when the run is
  // done or has failed.
  StartScheduleStopwatch();
  scheduler_->RunPortfolioInBackground(services_.Today ? services_.Today() : 0,
                                       services_.HoursSinceDayStart ? services_.HoursSinceDayStart() : 0,
                                       std::move(Progress));
  return true;
}

void TZephraPageController::AbortSchedulerRun()
{
  if (scheduler_ != nullptr && scheduler_->GetBGJobActive()) scheduler_->AbortRunInBackground();
}

QString TZephraPageController::ProgressHint(float Value)
{
  // Whole percent with thousands separators; at most 5 significant digits.
  double percent = std::nearbyint(double(Value) * 100.0);
  // Rounding begins at Value 1000. For 1234.567 the percent is 123457, its log10 floors to 5, the
  // scale becomes 10 and the result is 123460; 99900 stays as it is.
  if (std::fabs(percent) >= 100000) {
    const double scale = std::pow(10.0, std::floor(std::log10(std::fabs(percent))) - 4);
    percent = std::nearbyint(percent / scale) * scale;
  }
  return QStringLiteral("MonteCarlo simulation ") +
         QString::fromStdString(FormatFloat(percent, 0, DigitGrouping::Thousands)) + QStringLiteral(" %");
}

void TZephraPageController::StoreExpectedSchedule()
{
  if (dr_ == nullptr || scheduler_ == nullptr || scheduler_->DevSched == nullptr) return;
  const auto future = dr_->GetFutureData();
  if (future == nullptr) return;
  // Read once, so that the entries, the replaced level and the failure message agree even if the
  // level changes before the callback runs.
  const int32_t level = services_.ScenarioLevel ? services_.ScenarioLevel() : 0;
  const auto list = future->GetNewEntryList();
  NorvaneTimelineScheduleToFutureData(scheduler_->DevSched->Future, *list, *dr_, level);
  // One job: the old plan of this level is deleted and the new one inserted in one transaction.
  future->ReplaceSchedule(level, list, [level](bool Success) {
    if (!Success)
      LogPrint("Storing the planned work of scenario level " + std::to_string(level) + " failed.",
               LogPrintLevel_Error);
  });
}

TZephraProgressView TZephraPageController::OnSchedulerUpdate(float Value)
{
  lastProgress_ = Value;
  const TNorvaneSchedulerRunState state = NorvaneScheduler_ReadProgress(Value);
  TZephraProgressView view;
  view.Active = state == TNorvaneSchedulerRunState::Running;
  view.Value = Value;
  view.Hint = view.Active ? ProgressHint(Value) : QString();
  // The exact comparison works because 0 has an exact float form. A running value such as 0.42
  // matches none of the branches, so it changes only lastProgress_ and the returned view.
  if (Value == kZephraExpectedPassDone) {
    StoreExpectedSchedule();
    if (treeCtrl_ != nullptr) treeCtrl_->InvalidateFutureArray();
  } else if (state == TNorvaneSchedulerRunState::Done) {
    StopScheduleStopwatch();
    if (dr_ != nullptr) dr_->SaveCalculatedValues(true);
    if (treeCtrl_ != nullptr) treeCtrl_->RefreshTree();
  } else if (state == TNorvaneSchedulerRunState::Failed) {
    // Nothing of a failed run is saved; the tree shows what the rows hold now.
    StopScheduleStopwatch();
    if (treeCtrl_ != nullptr) treeCtrl_->RefreshTree();
  }
  return view;
}

}  // namespace quillon
