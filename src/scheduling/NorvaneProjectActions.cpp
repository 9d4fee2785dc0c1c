#include "scheduling/NorvaneProjectActions.h"

#include <memory>

#include "core/Clock.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/TNorvaneRiskReports.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {
namespace {

template <typename TNode>
void ForEachNodeOf(INorvanePTNode& Node, TNorvanePTNodeType Wanted, const std::function<void(TNode&)>& Action) {
  const TNorvanePTNodeType type = Node.GetNodeType();
  if (type == Wanted) {
    if (auto* node = dynamic_cast<TNode*>(&Node)) Action(*node);
    return;
  }
  if (type > NPTNODE_ACTGROUP) return;
  TNorvanePTNodeList* children = Node.Children();
  if (children == nullptr) return;
  for (const auto& child : *children) {
    if (child) ForEachNodeOf(*child, Wanted, Action);
  }
}

bool AnyLiveDependency(const TNorvanePTDependencyList& list) {
  for (const auto& dep : list) {
    if (dep && dep->GetDependecyItem() && !dep->GetDependecyItem()->GetIsDeleted()) return true;
  }
  return false;
}

// 0 open, 1 resolved without failure, 2 resolved as failed.
int32_t NewRiskState(const INorvaneDiscRiskItem& risk) {
  if (!risk.GetRiskResolved()) return 0;
  return risk.GetRiskResult() ? 2 : 1;
}

// Who the reports are made in the name of: the logged-in person, or for a service login the
// project's manager.
int32_t ActingPersonId(const INorvaneProjectsItem& Project) {
  if (IsServiceLogin()) return Project.GetAdministrator();
  const auto user = GetCurrentUser();
  return user ? user->GetPersonID() : 0;
}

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
      if (!AnyLiveDependency(node.TargetDependenciesList()) && !AnyLiveDependency(node.SourceDependenciesList())) {
        act->SetStatus(ACTSTATUS_ONGOING);
      }
    }
  });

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

  const auto riskReports = DataRegistry.GetRiskReports();
  if (!riskReports) return;
  const int32_t scenario = DataRegistry.GetScenarioLevel();
  const auto entries = riskReports->GetNewEntryList();
  riskReports->ReadEntryData(PrjNode.GetNodeId(), 0, scenario, entries.get());
  // The project-wide maps every risk report carries; the risk pass changes nothing they are made of.
  TNorvaneRiskInfoDict riskInfo;
  TNorvaneActRiskDict actRisks;
  CollectDiscRiskInfo(&PrjNode, riskInfo);
  CollectActsDependingOnRiskFailure(&PrjNode, actRisks);
  ForEachDiscRiskNode(PrjNode, [&](INorvanePTDiscRiskNode& node) {
    const auto& risk = node.GetDiscRiskItem();
    if (!risk || risk->GetIsDeleted()) return;
    riskReports->UpsertActivityRisk(*entries, today, node.GetNodeId(), userId, risk->GetPrjId(), true,
                                    static_cast<float>(risk->GetRiskProbability()), NewRiskState(*risk), &actRisks,
                                    &riskInfo, Comment, scenario);
  });
}

void NorvaneProjectActions_UpdateActivityRiskEffects(INorvanePTProjectNode& PrjNode, INorvaneDataStore& DataRegistry) {
  const auto& project = PrjNode.GetProjectItem();
  const auto riskReports = DataRegistry.GetRiskReports();
  if (!project || !riskReports) return;
  const int32_t scenario = DataRegistry.GetScenarioLevel();
  const auto entries = riskReports->GetNewEntryList();
  riskReports->ReadEntryData(PrjNode.GetNodeId(), 0, scenario, entries.get());
  TNorvaneRiskInfoDict riskInfo;
  TNorvaneActRiskDict actRisks;
  CollectDiscRiskInfo(&PrjNode, riskInfo);
  CollectActsDependingOnRiskFailure(&PrjNode, actRisks);
  riskReports->UpsertActivityEffects(*entries, Today(), ActingPersonId(*project), project->GetPrjID(), scenario,
                                     &actRisks, &riskInfo);
}

}  // namespace quillon
