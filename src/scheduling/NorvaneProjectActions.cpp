/*
 * Walks a project's tree to bring activity statuses in line with their dependencies, and hands
 * activity and risk reports to the registry's stores. A single recursive walker underlies the
 * passes over activities and risks. Leaving the idle state runs in a fixed order: statuses are
 * settled first, then activity reports are made from them, then risk reports. Both public actions
 * gather the risk data through the same helper struct and skip the risk part when there is no
 * risk-report store.
 */
#include "scheduling/NorvaneProjectActions.h"

#include <memory>

#include "core/Clock.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/TNorvaneRiskReports.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {
namespace {

// Depth first, calling Action at matching nodes. A match ends the descent there, even when the
// cast to TNode fails, so nothing below a wanted node is visited.
template <typename TNode>
void ForEachNodeOf(INorvanePTNode& Node, TNorvanePTNodeType Wanted, const std::function<void(TNode&)>& Action) {
  const TNorvanePTNodeType type = Node.GetNodeType();
  if (type == Wanted) {
    if (auto* node = dynamic_cast<TNode*>(&Node)) Action(*node);
    return;
  }
  // Relies on the numeric order of the node types: a kind that can hold wanted nodes must be
  // numbered no higher than NPTNODE_ACTGROUP, or its subtree is silently skipped.
  if (type > NPTNODE_ACTGROUP) return;
  TNorvanePTNodeList* children = Node.Children();
  if (children == nullptr) return;
  for (const auto& child : *children) {
    if (child) ForEachNodeOf(*child, Wanted, Action);
  }
}

// Null entries, entries without an item and deleted items do not count, so a list holding only
// those is treated like an empty one.
bool AnyLiveDependency(const TNorvanePTDependencyList& list) {
  for (const auto& dep : list) {
    if (dep && dep->GetDependecyItem() && !dep->GetDependecyItem()->GetIsDeleted()) return true;
  }
  return false;
}

// 0 open, 1 resolved without failure, 2 resolved as failed.
int32_t NewRiskState(const INorvaneDiscRiskItem& risk) {
  // The result is looked at only once the risk is resolved: an open risk gives 0 even if its
  // result flag is set.
  if (!risk.GetRiskResolved()) return 0;
  return risk.GetRiskResult() ? 2 : 1;
}

// Who the reports are made in the name of: the logged-in person, or for a service login the
// project's administrator.
int32_t ActingPersonId(const INorvaneProjectsItem& Project) {
  if (IsServiceLogin()) return Project.GetAdministrator();
  const auto user = GetCurrentUser();
  // 0 stands for nobody being logged in.
  return user ? user->GetPersonID() : 0;
}

// The project's risk reports as read, and the project-wide maps every risk report carries: the
// risks' information and the activities that wait for a risk's failure. Store is null without a
// risk-report store.
struct TProjectRiskReports {
  TProjectRiskReports(INorvanePTProjectNode& PrjNode, INorvaneDataStore& DataRegistry)
      : Store(DataRegistry.GetRiskReports()), Scenario(DataRegistry.GetScenarioLevel()) {
    // Without a store, Entries stays null and both maps stay empty, so callers must test Store
    // before dereferencing Entries.
    if (!Store) return;
    Entries = Store->GetNewEntryList();
    Store->ReadEntryData(PrjNode.GetNodeId(), 0, Scenario, Entries.get());
    CollectDiscRiskInfo(&PrjNode, RiskInfo);
    CollectActsDependingOnRiskFailure(&PrjNode, ActRisks);
  }

  std::shared_ptr<TNorvaneRiskReports> Store;
  int32_t Scenario = 0;
  std::shared_ptr<TNorvaneRiskReportEntryList> Entries;
  TNorvaneRiskInfoDict RiskInfo;
  TNorvaneActRiskDict ActRisks;
};

}  // namespace

void ForEachActNode(INorvanePTNode& Node, const std::function<void(INorvanePTActNode&)>& Action) {
  ForEachNodeOf<INorvanePTActNode>(Node, NPTNODE_ACT, Action);
}

void ForEachDiscRiskNode(INorvanePTNode& Node, const std::function<void(INorvanePTDiscRiskNode&)>& Action) {
  ForEachNodeOf<INorvanePTDiscRiskNode>(Node, NPTNODE_DISCRISK, Action);
}

void NorvaneProjectActions_ExitIdleState(INorvanePTProjectNode& PrjNode, INorvaneDataStore& DataRegistry,
                                         const std::string& Comment) {
  const auto& project = PrjNode.GetProjectItem();
  if (!project) return;
  const int32_t userId = ActingPersonId(*project);
  // Person and date are taken once, so all reports of one call agree even if it runs past
  // midnight.
  const TDateTime today = Today();

  // Unscheduled ongoing work that leads to a priority point becomes scheduled work; scheduled work
  // connected to nothing becomes unscheduled ongoing work.
  ForEachActNode(PrjNode, [](INorvanePTActNode& node) {
    const auto& act = node.GetActItem();
    if (!act) return;
    if (act->GetStatus() == ACTSTATUS_ONGOING) {
      std::shared_ptr<INorvanePTDependentNode> prioPoint;
      if (node.IsConnectedToPrioPoint(prioPoint)) act->SetStatus(ACTSTATUS_NORMAL);
    } else if (act->GetStatus() == ACTSTATUS_NORMAL) {
      // One live dependency in either direction is enough to keep the activity scheduled.
      if (!AnyLiveDependency(node.TargetDependenciesList()) && !AnyLiveDependency(node.SourceDependenciesList())) {
        act->SetStatus(ACTSTATUS_ONGOING);
      }
    }
  });

  // A separate pass after the status changes, because each report copies the current status: an
  // ongoing activity that leads to a priority point is reported as ACTSTATUS_NORMAL.
  ForEachActNode(PrjNode, [&](INorvanePTActNode& node) {
    const auto& act = node.GetActItem();
    if (!act || act->GetIsDeleted()) return;
    DataRegistry.AddActReportToBeStored(today, act->GetActId(), userId, act->GetDeveloperId(), act->GetPrjId(),
                                        static_cast<int32_t>(act->GetStatus()),
                                        static_cast<int32_t>(act->GetTimeEst_Type()),
                                        static_cast<float>(act->GetTimeEst_P1()),
                                        static_cast<float>(act->GetTimeEst_P2()),
                                        static_cast<float>(act->GetTimeEst_P3()), Comment);
  });

  // The risk pass changes nothing the project-wide maps are made of.
  TProjectRiskReports reports(PrjNode, DataRegistry);
  // Only the risk reports are dropped here; the activity reports queued above stay queued.
  if (!reports.Store) return;
  ForEachDiscRiskNode(PrjNode, [&](INorvanePTDiscRiskNode& node) {
    const auto& risk = node.GetDiscRiskItem();
    if (!risk || risk->GetIsDeleted()) return;
    reports.Store->UpsertActivityRisk(*reports.Entries, today, node.GetNodeId(), userId, risk->GetPrjId(), true,
                                      static_cast<float>(risk->GetRiskProbability()), NewRiskState(*risk),
                                      &reports.ActRisks, &reports.RiskInfo, Comment, reports.Scenario);
  });
}

void NorvaneProjectActions_UpdateRiskEffects(INorvanePTProjectNode& PrjNode, INorvaneDataStore& DataRegistry) {
  const auto& project = PrjNode.GetProjectItem();
  if (!project) return;
  TProjectRiskReports reports(PrjNode, DataRegistry);
  if (!reports.Store) return;
  // One call covers the whole project, unlike the call per risk above, and it is made even when
  // both maps are empty.
  reports.Store->UpsertActivityEffects(*reports.Entries, Today(), ActingPersonId(*project), project->GetPrjID(),
                                       reports.Scenario, &reports.ActRisks, &reports.RiskInfo);
}

}  // namespace quillon
