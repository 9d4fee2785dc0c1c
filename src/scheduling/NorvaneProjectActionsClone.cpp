// Cloning a project: copies made through the registry's creation operations, the mapping from
// source node to copy, the dependencies re-created between the copies, and the estimate a copied
// activity carries. The walk follows the source project's child lists only (a tree), and the
// dependencies are taken from the project's flat list, so a cycle or a self-dependency in the
// source is copied as it is and never walked.

#include <algorithm>
#include <optional>
#include <string>

#include "core/LogPrint.h"
#include "model/plan/NorvaneHypoExpDist.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneProjectActions.h"

namespace quillon {
namespace {

// A node without a row counts as not deleted here, so it goes on to its Clone* function, which
// refuses the missing row and returns null. A missing row therefore makes the clone incomplete,
// while a deleted one is passed over as a success.
bool IsFlaggedDeleted(const INorvanePTNode& Node) {
  const auto& item = Node.GetNodeItem();
  return item && item->GetIsDeleted();
}

// The end of a new dependency at a copy: the copy's row as the registry takes it.
std::optional<TNorvaneDependencyElement> CloneDependencyEnd(const INorvanePTNode& Node) {
  // Node type and interface must both match before a row is handed out. A group or project has no
  // case of its own and gives an empty result, which CloneDependency takes as "nothing to
  // re-create".
  switch (Node.GetNodeType()) {
    case NPTNODE_ACT:
      if (const auto* node = dynamic_cast<const INorvanePTActNode*>(&Node)) return node->GetActItem();
      break;
    case NPTNODE_MILESTONE:
      if (const auto* node = dynamic_cast<const INorvanePTMilestoneNode*>(&Node)) return node->GetMilestoneItem();
      break;
    case NPTNODE_EXTACT:
      if (const auto* node = dynamic_cast<const INorvanePTExtActivityNode*>(&Node)) return node->GetExtActivityItem();
      break;
    case NPTNODE_DISCRISK:
      if (const auto* node = dynamic_cast<const INorvanePTDiscRiskNode*>(&Node)) return node->GetDiscRiskItem();
      break;
    default:
      break;
  }
  return std::nullopt;
}

// This writes the log line and nothing more. Each caller must still return null or false itself,
// or the failure won't reach the result of the whole clone.
void LogNotCopied(const std::string& What, const std::string& Name) {
  LogPrint("CloneProject: the registry made no copy of " + What + " \"" + Name + "\"", LogPrintLevel_Error);
}

// Each Clone* below creates one copy, makes its node, appends the pair before setting the fields
// (the order the copies' fields are set in is the order listed) and returns the new node; null
// when the registry made no row.

std::shared_ptr<INorvanePTNode> CloneActGroup(const std::shared_ptr<INorvanePTNode>& SourceNode,
                                              const std::shared_ptr<INorvanePTNode>& CloneParent,
                                              const std::shared_ptr<INorvaneActGroupsItem>& ParentGroup,
                                              INorvanePTProjectNode& TargetProject, TCloneMappingList& Mapping,
                                              INorvaneModelStore& Store) {
  const auto* sourceNode = dynamic_cast<const INorvanePTActGroupNode*>(SourceNode.get());
  // Null without a log line: the node is not a group or has no row. CloneSubTree still counts it
  // as a failure, and the children are not walked.
  if (sourceNode == nullptr || !sourceNode->GetActGroupItem()) return nullptr;
  const INorvaneActGroupsItem& source = *sourceNode->GetActGroupItem();
  // ParentGroup is null for a group directly under the project. Otherwise it is the row of the
  // parent's copy, so nested groups hang together among the copies and not under the source's
  // groups.
  auto copy = Store.NewActGroupsItem(source.GetGrpName(), TargetProject.GetProjectItem(), ParentGroup);
  if (!copy) {
    LogNotCopied("the group", source.GetGrpName());
    return nullptr;
  }
  auto node = std::make_shared<TNorvanePTActGroupNode>(copy, CloneParent);
  Mapping.emplace_back(SourceNode, node);
  copy->SetDescription(source.GetDescription());
  copy->SetPrefix(source.GetPrefix());
  copy->SetColour(source.GetColour());
  copy->SetCovariation(source.GetCovariation());
  return node;
}

std::shared_ptr<INorvanePTNode> CloneAct(const std::shared_ptr<INorvanePTNode>& SourceNode,
                                         const std::shared_ptr<INorvanePTNode>& CloneParent,
                                         const std::shared_ptr<INorvaneActGroupsItem>& ParentGroup,
                                         INorvanePTProjectNode& TargetProject, TCloneMappingList& Mapping,
                                         INorvaneModelStore& Store) {
  const auto* sourceNode = dynamic_cast<const INorvanePTActNode*>(SourceNode.get());
  if (sourceNode == nullptr || !sourceNode->GetActItem()) return nullptr;
  const INorvaneActItem& source = *sourceNode->GetActItem();
  // Developer and work type are looked up by the source's ids, so the copy refers to the same
  // person and work type. Neither is duplicated.
  auto copy = Store.NewActItem(TargetProject.GetProjectItem(), source.GetActName(),
                               Store.GetPersonsItem(source.GetDeveloperId()),
                               Store.GetWorkTypeItem(source.GetWorkTypeId()), ParentGroup);
  if (!copy) {
    LogNotCopied("the activity", source.GetActName());
    return nullptr;
  }
  auto node = std::make_shared<TNorvanePTActNode>(copy, CloneParent);
  Mapping.emplace_back(SourceNode, node);
  copy->SetAutoAssign(source.GetAutoAssign());
  copy->SetDescription(source.GetDescription());
  copy->SetPrefixNo(source.GetPrefixNo());
  copy->SetBillable(source.GetBillable());
  copy->SetStatus(source.GetStatus());
  copy->SetTimeEst_Type(source.GetTimeEst_Type());
  copy->SetTimeEst_P1(source.GetTimeEst_P1());
  copy->SetTimeEst_P2(source.GetTimeEst_P2());
  copy->SetTimeEst_P3(source.GetTimeEst_P3());
  copy->SetTimeLeft_Exp(source.GetTimeLeft_Exp());
  copy->SetPositionX(source.GetPositionX());
  copy->SetPositionY(source.GetPositionY());
  float min = 0;
  float p70 = 0;
  // The estimate is worked out from the source row, because its work done and its reports, found
  // by its project and activity ids, drive the result. The cast gives null if this store is not
  // also an INorvaneDataStore; the first report is then not consulted and the source's own P1 and
  // P2 are the starting point.
  NorvaneProjectActions_GetTimeEstimate(source, dynamic_cast<INorvaneDataStore*>(&Store), min, p70);
  // These two calls replace the P1 and P2 copied above, so they must stay after them. For an
  // estimate that isn't gamma, or an activity with no work done, the values are the source's own,
  // narrowed to float.
  copy->SetTimeEst_P1(min);
  copy->SetTimeEst_P2(p70);
  return node;
}

std::shared_ptr<INorvanePTNode> CloneMilestone(const std::shared_ptr<INorvanePTNode>& SourceNode,
                                               const std::shared_ptr<INorvanePTNode>& CloneParent,
                                               const std::shared_ptr<INorvaneActGroupsItem>& ParentGroup,
                                               INorvanePTProjectNode& TargetProject, TCloneMappingList& Mapping,
                                               INorvaneModelStore& Store) {
  const auto* sourceNode = dynamic_cast<const INorvanePTMilestoneNode*>(SourceNode.get());
  if (sourceNode == nullptr || !sourceNode->GetMilestoneItem()) return nullptr;
  const INorvaneMilestonesItem& source = *sourceNode->GetMilestoneItem();
  auto copy = Store.NewMilestonesItem(TargetProject.GetProjectItem(), source.GetMilestoneName(), ParentGroup);
  if (!copy) {
    LogNotCopied("the milestone", source.GetMilestoneName());
    return nullptr;
  }
  auto node = std::make_shared<TNorvanePTMilestoneNode>(copy, CloneParent);
  Mapping.emplace_back(SourceNode, node);
  copy->SetDescription(source.GetDescription());
  copy->SetPriopoint(source.GetPriopoint());
  copy->SetTollgate(source.GetTollgate());
  copy->SetStartpoint(source.GetStartpoint());
  copy->SetDeadline(source.GetDeadline());
  copy->SetSchedule(source.GetSchedule());
  // The plan (deadline, tollgate, authority, position) is carried over, but what came from running
  // the source project is not: priority goes to 0, and tollgate passed, reached and scheduled go
  // to false.
  copy->SetPriority(0);
  copy->SetDeadlineDate(source.GetDeadlineDate());
  copy->SetTollgatePassed(false);
  copy->SetTollAuthority(source.GetTollAuthority());
  copy->SetMilestoneReached(false);
  copy->SetScheduled(false);
  copy->SetPositionX(source.GetPositionX());
  copy->SetPositionY(source.GetPositionY());
  return node;
}

std::shared_ptr<INorvanePTNode> CloneExtActivity(const std::shared_ptr<INorvanePTNode>& SourceNode,
                                                 const std::shared_ptr<INorvanePTNode>& CloneParent,
                                                 const std::shared_ptr<INorvaneActGroupsItem>& ParentGroup,
                                                 INorvanePTProjectNode& TargetProject, TCloneMappingList& Mapping,
                                                 INorvaneModelStore& Store) {
  const auto* sourceNode = dynamic_cast<const INorvanePTExtActivityNode*>(SourceNode.get());
  if (sourceNode == nullptr || !sourceNode->GetExtActivityItem()) return nullptr;
  const INorvaneExtActivityItem& source = *sourceNode->GetExtActivityItem();
  auto copy = Store.NewExtActivityItem(TargetProject.GetProjectItem(), Store.GetPersonsItem(source.GetActManager()),
                                       source.GetExtActName(), ParentGroup);
  if (!copy) {
    LogNotCopied("the external activity", source.GetExtActName());
    return nullptr;
  }
  auto node = std::make_shared<TNorvanePTExtActivityNode>(copy, CloneParent);
  Mapping.emplace_back(SourceNode, node);
  copy->SetDescription(source.GetDescription());
  copy->SetTimeEst_Type(source.GetTimeEst_Type());
  copy->SetTimeEst_P1(source.GetTimeEst_P1());
  copy->SetTimeEst_P2(source.GetTimeEst_P2());
  copy->SetTimeEst_P3(source.GetTimeEst_P3());
  copy->SetTimeLeft_Exp(source.GetTimeLeft_Exp());
  copy->SetPositionX(source.GetPositionX());
  copy->SetPositionY(source.GetPositionY());
  return node;
}

std::shared_ptr<INorvanePTNode> CloneDiscRisk(const std::shared_ptr<INorvanePTNode>& SourceNode,
                                              const std::shared_ptr<INorvanePTNode>& CloneParent,
                                              const std::shared_ptr<INorvaneActGroupsItem>& ParentGroup,
                                              INorvanePTProjectNode& TargetProject, TCloneMappingList& Mapping,
                                              INorvaneModelStore& Store) {
  const auto* sourceNode = dynamic_cast<const INorvanePTDiscRiskNode*>(SourceNode.get());
  if (sourceNode == nullptr || !sourceNode->GetDiscRiskItem()) return nullptr;
  const INorvaneDiscRiskItem& source = *sourceNode->GetDiscRiskItem();
  auto copy = Store.NewDiscRiskItem(TargetProject.GetProjectItem(), Store.GetPersonsItem(source.GetRiskManager()),
                                    source.GetDiscRiskName(), ParentGroup);
  if (!copy) {
    LogNotCopied("the discrete risk", source.GetDiscRiskName());
    return nullptr;
  }
  auto node = std::make_shared<TNorvanePTDiscRiskNode>(copy, CloneParent);
  Mapping.emplace_back(SourceNode, node);
  copy->SetDescription(source.GetDescription());
  copy->SetRiskProbability(source.GetRiskProbability());
  copy->SetRiskType(source.GetRiskType());
  // Probability and type describe the risk and are copied. Whether it was resolved, and how,
  // belongs to the source project, so the copy starts out open.
  copy->SetRiskResolved(false);
  copy->SetRiskResult(false);
  copy->SetPositionX(source.GetPositionX());
  copy->SetPositionY(source.GetPositionY());
  return node;
}

// Re-creates the dependency between the copies of its ends. True also when an end has no copy
// (such a dependency is not re-created); false when the registry made no row.
bool CloneDependency(const INorvanePTNode& SourceNode, const TCloneMappingList& Mapping, INorvaneModelStore& Store) {
  const auto* dependency = dynamic_cast<const INorvanePTDependencyNode*>(&SourceNode);
  if (dependency == nullptr || !dependency->GetDependecyItem()) return true;
  std::shared_ptr<INorvanePTNode> sourceCopy;
  // An end has no copy when it was deleted, lay under a deleted group, or could not be created. In
  // the last case CloneSubTree has already returned false for that node, so returning true here
  // doesn't hide the failure.
  if (!NorvaneProjectActions_FindCloneNode(Mapping, dependency->GetSource().get(), sourceCopy)) return true;
  std::shared_ptr<INorvanePTNode> targetCopy;
  if (!NorvaneProjectActions_FindCloneNode(Mapping, dependency->GetTarget().get(), targetCopy)) return true;
  const auto sourceEnd = CloneDependencyEnd(*sourceCopy);
  const auto targetEnd = CloneDependencyEnd(*targetCopy);
  if (!sourceEnd || !targetEnd) return true;
  // The order of the arguments gives the dependency its direction: source end first, then target
  // end. Swapping them would reverse the link and leave the offsets and types set below on the
  // wrong ends.
  auto copy = Store.NewDependenciesItem(*sourceEnd, *targetEnd);
  if (!copy) {
    LogNotCopied("the dependency", std::to_string(dependency->GetNodeId()));
    return false;
  }
  const INorvaneDependenciesItem& source = *dependency->GetDependecyItem();
  copy->SetTargetOffset(source.GetTargetOffset());
  copy->SetSourceOffset(source.GetSourceOffset());
  copy->SetTargetType(source.GetTargetType());
  copy->SetSourceType(source.GetSourceType());
  return true;
}

}  // namespace

// The parameters carry the same names as the members. Inside the parentheses the name means the
// parameter, so each pointer is moved from the argument into the member.
TCloneMappingPair::TCloneMappingPair(std::shared_ptr<INorvanePTNode> SourceNode,
                                     std::shared_ptr<INorvanePTNode> CloneNode)
    : SourceNode(std::move(SourceNode)), CloneNode(std::move(CloneNode)) {}

// Finds a copy by scanning the list from the front and comparing with IsSame rather than by
// address; the first match decides. CloneNode is cleared first, so after a false result it is null
// and holds nothing from an earlier call. The cost grows with the mapping: 300 dependencies over
// 200 mapped nodes take up to 2 * 300 * 200 = 120,000 comparisons.
bool NorvaneProjectActions_FindCloneNode(const TCloneMappingList& Mapping, const INorvanePTNode* SourceNode,
                                         std::shared_ptr<INorvanePTNode>& CloneNode) {
  CloneNode = nullptr;
  if (SourceNode == nullptr) return false;
  for (const auto& pair : Mapping) {
    if (pair.SourceNode && pair.SourceNode->IsSame(SourceNode)) {
      CloneNode = pair.CloneNode;
      return CloneNode != nullptr;
    }
  }
  return false;
}

// Copies SourceNode and what lies below it under CloneParent, adding to Mapping as it goes. True
// means that nothing failed, not that something was copied: null arguments, deleted nodes and
// unhandled node types also give true. False means that at least one copy could not be made.
bool NorvaneProjectActions_CloneSubTree(const std::shared_ptr<INorvanePTNode>& SourceNode,
                                        const std::shared_ptr<INorvanePTNode>& CloneParent,
                                        INorvanePTProjectNode& TargetProject, TCloneMappingList& Mapping,
                                        INorvaneModelStore& Store) {
  if (!SourceNode || !CloneParent) return true;
  std::shared_ptr<INorvaneActGroupsItem> parentGroup;
  // The group is taken from the copy's parent, not from the source's, so that new rows join the
  // new group. Under a project it stays null and the row lands at the top level.
  if (CloneParent->GetNodeType() == NPTNODE_ACTGROUP) {
    if (const auto* group = dynamic_cast<const INorvanePTActGroupNode*>(CloneParent.get())) {
      parentGroup = group->GetActGroupItem();
    }
  }
  // This stands before the walk into the children, so a deleted group takes its whole subtree with
  // it, including nodes not flagged themselves. None of them enters Mapping, and dependencies
  // touching them are dropped later.
  if (IsFlaggedDeleted(*SourceNode)) return true;

  auto cloneChildren = [&](const std::shared_ptr<INorvanePTNode>& Parent) {
    bool complete = true;
    if (const TNorvanePTNodeList* children = SourceNode->Children()) {
      for (const auto& child : *children) {
        // The recursive call must stay on the left of &&. If the second of three children fails,
        // the third is still copied and the result is false; the other way round, the third would
        // be skipped.
        complete = NorvaneProjectActions_CloneSubTree(child, Parent, TargetProject, Mapping, Store) && complete;
      }
    }
    return complete;
  };

  switch (SourceNode->GetNodeType()) {
    // No row is made for the project itself, as the caller supplies the target. Its children go
    // straight under CloneParent.
    case NPTNODE_PROJECT:
      return cloneChildren(CloneParent);
    case NPTNODE_ACTGROUP: {
      const auto copy = CloneActGroup(SourceNode, CloneParent, parentGroup, TargetProject, Mapping, Store);
      // Without a copy of the group there is no parent for its children, so && stops here and the
      // subtree is left out.
      return copy && cloneChildren(copy);
    }
    case NPTNODE_ACT:
      return CloneAct(SourceNode, CloneParent, parentGroup, TargetProject, Mapping, Store) != nullptr;
    case NPTNODE_MILESTONE:
      return CloneMilestone(SourceNode, CloneParent, parentGroup, TargetProject, Mapping, Store) != nullptr;
    case NPTNODE_EXTACT:
      return CloneExtActivity(SourceNode, CloneParent, parentGroup, TargetProject, Mapping, Store) != nullptr;
    case NPTNODE_DISCRISK:
      return CloneDiscRisk(SourceNode, CloneParent, parentGroup, TargetProject, Mapping, Store) != nullptr;
    case NPTNODE_DEPENDENCY:
      return CloneDependency(*SourceNode, Mapping, Store);
    default:
      return true;
  }
}

// Runs two passes over one mapping, first the tree and then the flat dependency list, and saves
// once at the end. Null arguments give false before anything is created. A later failure doesn't
// stop the work: the copies that were made are still saved, so false can also mean a partly filled
// target.
bool NorvaneProjectActions_CloneProject(const std::shared_ptr<INorvanePTProjectNode>& Source,
                                        const std::shared_ptr<INorvanePTProjectNode>& Target,
                                        const std::shared_ptr<INorvaneModelStore>& Store) {
  if (!Source || !Target || !Store) return false;
  TCloneMappingList mapping;
  bool complete = NorvaneProjectActions_CloneSubTree(Source, Target, *Target, mapping, *Store);
  // Every node has its copy before the first dependency is re-created.
  TNorvanePTDependencyList* dependencies = nullptr;
  if (Source->GetDependencies(dependencies) && dependencies != nullptr) {
    for (const auto& dependency : *dependencies) {
      // Skipped entries leave the result as it is: a deleted dependency is not a failed copy.
      if (!dependency || !dependency->GetDependecyItem() || dependency->GetDependecyItem()->GetIsDeleted()) continue;
      complete = NorvaneProjectActions_CloneSubTree(dependency, Target, *Target, mapping, *Store) && complete;
    }
  }
  const bool saved = Store->SaveToStorageBlocking();
  if (!saved) LogPrint("CloneProject: the copies could not be saved", LogPrintLevel_Error);
  return complete && saved;
}

// Returns the activity's earliest report at the store's scenario level, or null when there is
// none. Equal dates are decided by scenario id, then by report id: with the same date, scenario 1
// with report 12 comes before scenario 2 with report 9.
std::shared_ptr<INorvaneActReportEntry> GetFirstActReport(const INorvaneActItem& Act, INorvaneDataStore& Store) {
  const auto reports = Store.GetActReports();
  if (!reports) return nullptr;
  const auto entries = reports->GetNewEntryList();
  reports->ReadEntryData(Act.GetPrjId(), Act.GetActId(), Store.GetScenarioLevel(), entries.get());
  const auto earlier = [](const std::shared_ptr<INorvaneActReportEntry>& L,
                          const std::shared_ptr<INorvaneActReportEntry>& R) {
    if (L->GetDate() != R->GetDate()) return L->GetDate() < R->GetDate();
    if (L->GetScenarioId() != R->GetScenarioId()) return L->GetScenarioId() < R->GetScenarioId();
    return L->GetActRepId() < R->GetActRepId();
  };
  std::shared_ptr<INorvaneActReportEntry> first;
  for (const auto& entry : *entries) {
    // The test for a null first must come before earlier(), which dereferences both entries. On a
    // full tie the entry read first is kept.
    if (entry && (!first || earlier(entry, first))) first = entry;
  }
  return first;
}

// Gives the Min and P70 a copy should start with, given what the work on Act has shown. It starts
// from the first report's estimate if that is gamma, else from the stored one, and changes it only
// if the total work falls outside that range. With work done 6, stored P2 10, 4 hours since the
// report and a first estimate of 4 to 8, the total is 6 + (10 - 4) = 12, so an unfinished activity
// gets Min 4 and P70 12.
void NorvaneProjectActions_GetTimeEstimate(const INorvaneActItem& Act, INorvaneDataStore* Store, float& Min,
                                           float& P70) {
  Min = static_cast<float>(Act.GetTimeEst_P1());
  P70 = static_cast<float>(Act.GetTimeEst_P2());
  if (Act.GetTimeEst_Type() != ACTRISKTYPE_GAMMA) return;
  const double workDone = Act.GetWorkDone();
  if (workDone <= 0) return;
  if (Store != nullptr) {
    const auto first = GetFirstActReport(Act, *Store);
    // A first report with another estimate type is ignored, since its P1 and P2 could not be read
    // as gamma values. The activity's stored values then stay in place.
    if (first && first->GetTimeEst_Type() == static_cast<int32_t>(ACTRISKTYPE_GAMMA)) {
      Min = static_cast<float>(first->GetTimeEst_P1());
      P70 = static_cast<float>(first->GetTimeEst_P2());
    }
  }
  // Work done plus the work the stored estimate still expects after what was reported since.
  const double postReportWork = Act.GetPostReportWork();
  // The clamp keeps an overrun from lowering the total below the work done: with work done 15, P2
  // 10 and 12 reported since, the rest is 0 and the total 15, not 13.
  const double total = workDone + std::max(0.0, Act.GetTimeEst_P2() - postReportWork);
  if (Min <= total && total <= P70) return;
  const bool completed = Act.GetStatus() == ACTSTATUS_COMPLETED;
  // Min has to be settled before P70, which may be computed from it. A completed activity with
  // total 3 and Min 4 gets Min 1.5; an unfinished one falls back to its stored P1.
  if (total < Min) Min = completed ? static_cast<float>(total * 0.5) : static_cast<float>(Act.GetTimeEst_P1());
  // When the activity is completed or has overrun its P2, the total is treated as an expected
  // value and P70 is derived from it and Min. Otherwise the total still contains an unused part of
  // the stored P2 and is taken as the P70 directly.
  if (completed || postReportWork > Act.GetTimeEst_P2()) {
    P70 = NorvaneHypoExpDist_P70FromExpected(Min, static_cast<float>(total));
  } else {
    P70 = static_cast<float>(total);
  }
}

}  // namespace quillon
