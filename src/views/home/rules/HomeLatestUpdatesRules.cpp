/*
 * Decides which activity and risk reports a person sees and how the merged list is ordered. The
 * activity side takes a leading run of a list that is already newest first and has a separate test
 * per entry. The risk side checks the entry and the registry first and searches the project tree
 * only when those leave the person's involvement open. HomeLatest_Order then works on light keys,
 * sorting before it hides repeated risks.
 */
#include "views/home/rules/HomeLatestUpdatesRules.h"

#include <algorithm>
#include <set>

#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/INorvaneRiskReportEntry.h"

namespace quillon {

namespace {
constexpr double kRecentDays = 35;
constexpr size_t kAlwaysShown = 3;
}  // namespace

// Returns the length of a leading run, so the order of Entries matters. With today 100 a report
// dated 65 still counts, since 65 + 35 is not below 100; one dated 64 counts only while fewer than
// three precede it. A null entry ends the run.
size_t HomeLatest_ActReportCount(const TNorvaneActReportEntryList& Entries, TDateTime Today)
{
  size_t n = 0;
  for (const auto& entry : Entries) {
    if (entry == nullptr) break;
    if (entry->GetDate() + kRecentDays < Today && n >= kAlwaysShown) break;
    ++n;
  }
  return n;
}

bool HomeLatest_ActReportPasses(const INorvaneActReportEntry& Entry, const INorvaneModelStore& DR, int32_t Person)
{
  if (Entry.GetComment() != "Project activated") return true;
  const auto act = DR.GetActItem(Entry.GetActId());
  return act != nullptr && act->GetDeveloperId() == Person;
}

// Searches depth first and stops at the first match. Only projects and activity groups are
// descended into; an activity is a leaf here.
bool HomeLatest_IsInvolvedThroughRiskFailure(const INorvanePTNode& RiskNode, INorvanePTNode& Node, int32_t Person)
{
  switch (Node.GetNodeType()) {
    case NPTNODE_ACT: {
      auto& act = static_cast<INorvanePTActNode&>(Node);
      const auto& item = act.GetActItem();
      if (item == nullptr || item->GetDeveloperId() != Person) return false;
      std::shared_ptr<INorvanePTDependentNode> risk;
      // Id and node type must both match, so that a different kind of node with the same id is not
      // taken for the risk.
      return act.IsDependentOfFailure(risk) && risk != nullptr && risk->GetNodeId() == RiskNode.GetNodeId() &&
             risk->GetNodeType() == NPTNODE_DISCRISK;
    }
    case NPTNODE_ACTGROUP:
    case NPTNODE_PROJECT: {
      TNorvanePTNodeList* children = nullptr;
      if (!Node.GetChildren(children) || children == nullptr) return false;
      for (const auto& child : *children) {
        if (child != nullptr && HomeLatest_IsInvolvedThroughRiskFailure(RiskNode, *child, Person)) return true;
      }
      return false;
    }
    default: return false;
  }
}

// Administrator, reporter and risk manager pass without a tree. Everyone else needs an activity in
// the risk's project that depends on its failure, so a null Root means false for them.
bool HomeLatest_RiskReportPasses(const INorvaneRiskReportEntry& Entry, const INorvaneModelStore& DR,
                                 INorvanePTNode* Root, int32_t Person, TDateTime Today)
{
  if (Entry.GetDiscRiskId() <= 0 || !Entry.GetRiskChange()) return false;
  if (Entry.GetDate() < Today - kRecentDays) return false;
  if (Entry.GetComment() == "Project activated") return false;
  const auto project = DR.GetProjectsItem(Entry.GetPrjId());
  if (project == nullptr ||
      (project->GetPrjStatus() != PRJSTATUS_ACTIVE && project->GetPrjStatus() != PRJSTATUS_ONGOING))
    return false;
  if (project->GetAdministrator() == Person || Entry.GetPersonID() == Person) return true;
  if (const auto risk = DR.GetDiscRiskItem(Entry.GetDiscRiskId()); risk != nullptr && risk->GetRiskManager() == Person)
    return true;
  if (Root == nullptr) return false;
  std::shared_ptr<INorvanePTNode> riskNode;
  if (!Root->FindChild(Entry.GetDiscRiskId(), NPTNODE_DISCRISK, riskNode) || riskNode == nullptr) return false;
  std::shared_ptr<INorvanePTNode> projectNode = riskNode;
  // Climbs from the risk to its project. The comparison relies on the enum giving node types below
  // a project greater values than NPTNODE_PROJECT.
  while (projectNode != nullptr && projectNode->GetNodeType() > NPTNODE_PROJECT) {
    std::shared_ptr<INorvanePTNode> parent;
    if (projectNode->GetParent(parent) == NPTNODE_EMPTY) return false;
    projectNode = parent;
  }
  if (projectNode == nullptr || projectNode->GetNodeType() != NPTNODE_PROJECT) return false;
  return HomeLatest_IsInvolvedThroughRiskFailure(*riskNode, *projectNode, Person);
}

void HomeLatest_Order(std::vector<THomeLatestKey>& Keys)
{
  std::stable_sort(Keys.begin(), Keys.end(), [](const THomeLatestKey& a, const THomeLatestKey& b) {
    if (a.CreationTime != b.CreationTime) return a.CreationTime > b.CreationTime;
    return a.SortId > b.SortId;
  });
  // Since the list is already newest first, the first row of a risk is its latest. Activity rows
  // never enter the set, so an activity sharing a risk's SortId hides nothing.
  std::set<int32_t> shownRisks;
  for (auto& key : Keys) {
    key.Shown = true;
    if (!key.IsRisk) continue;
    key.Shown = shownRisks.insert(key.SortId).second;
  }
}

}  // namespace quillon
