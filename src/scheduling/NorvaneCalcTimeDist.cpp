/*
 * Estimates by Monte Carlo simulation how much work and cost a project, its groups and its risks
 * have left. A tree of distribution nodes is built from the project, nodes that depend on a risk's
 * failure are moved below that risk, and the open activities are laid into one flat array in which
 * an entry owns a contiguous index range. RunSimulation then works on these arrays alone, which
 * lets batch threads run it, and ComputeResults turns the sorted sums into a mean and percentile
 * points. Results go to the model rows through ApplyResults; for background runs a stamp per
 * project decides whether they are still wanted.
 */
#include "scheduling/NorvaneCalcTimeDist.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "core/LogPrint.h"
#include "core/MainThreadDispatcher.h"
#include "core/Stopwatch.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/datamodule/NorvaneThreadingHelper.h"
#include "model/plan/NorvaneHypoExpDist.h"
#include "model/plan/TNorvaneActStatus.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneHypoExpDistRandom.h"

namespace quillon {

namespace {

// Growing CalcNodes can move its elements, so entries are addressed by index, and no reference to
// one may be held across AddCalcNode.
constexpr int32_t kCalcNodeGrowth = 100;

// A child of another kind is dropped by CreateNode together with whatever lies below it.
bool IsDistKind(TNorvanePTNodeType type) {
  return type == NPTNODE_ACTGROUP || type == NPTNODE_ACT || type == NPTNODE_DISCRISK;
}

// Activities in other states add no work: AddSimAct gives them no slot in SimActs.
bool IsOpen(TNorvaneActStatus status) {
  return status == ACTSTATUS_NORMAL || status == ACTSTATUS_COMPLEBUTRISK || status == ACTSTATUS_ONGOING;
}

// CollectProjects filters by this; CalcProject does not, so a single project is calculated
// whatever its status.
bool IsCalculated(TNorvaneProjectStatus status) {
  return status == PRJSTATUS_IDEA || status == PRJSTATUS_PLANNED || status == PRJSTATUS_ACTIVE ||
         status == PRJSTATUS_PAUSED || status == PRJSTATUS_ONGOING;
}

// Whether Target is Node or lies below it in the distribution tree.
bool Contains(const TNorvaneCalcTimeDistNode& Node, const TNorvaneCalcTimeDistNode* Target) {
  // A node counts as containing itself, so a risk that depends on its own failure is not moved
  // below itself.
  if (&Node == Target) return true;
  for (const auto& child : Node.Children) {
    if (Contains(*child, Target)) return true;
  }
  return false;
}

// The latest calculation of each project written or started, so that a calculation finished late
// never overwrites a newer one. Guarded by g_stampMutex; any thread.
std::mutex g_stampMutex;
std::map<int32_t, uint64_t> g_latestStamp;
// Starts at 1, so the default stamp 0 of a job never equals a stamp that was given out.
std::atomic<uint64_t> g_nextStamp{1};

uint64_t StampProject(int32_t ProjectId) {
  const uint64_t stamp = g_nextStamp.fetch_add(1);
  std::lock_guard<std::mutex> lock(g_stampMutex);
  g_latestStamp[ProjectId] = stamp;
  return stamp;
}

// A project that was never stamped has no latest calculation, and the answer is false.
bool IsLatestStamp(int32_t ProjectId, uint64_t Stamp) {
  std::lock_guard<std::mutex> lock(g_stampMutex);
  const auto it = g_latestStamp.find(ProjectId);
  return it != g_latestStamp.end() && it->second == Stamp;
}

// The node type picks the row interface. A null item, or one that lacks that interface, fails the
// cast and is skipped, while the remaining results are still written.
void ApplyResults(const std::vector<TNorvaneCalcTimeDistResult>& Results) {
  for (const TNorvaneCalcTimeDistResult& result : Results) {
    switch (result.NodeType) {
      case NPTNODE_PROJECT:
        if (auto* row = dynamic_cast<INorvaneProjectsItem*>(result.Item.get())) {
          row->SetTimeLeftDist(result.TimeLeftDist);
          row->SetExpectedCostLeft(result.ExpectedCostLeft);
        }
        break;
      case NPTNODE_ACTGROUP:
        if (auto* row = dynamic_cast<INorvaneActGroupsItem*>(result.Item.get())) {
          row->SetTimeLeftDist(result.TimeLeftDist);
          row->SetExpectedCostLeft(result.ExpectedCostLeft);
        }
        break;
      case NPTNODE_DISCRISK:
        if (auto* row = dynamic_cast<INorvaneDiscRiskItem*>(result.Item.get())) {
          row->SetTimeLeftDist(result.TimeLeftDist);
          row->SetExpectedCostLeft(result.ExpectedCostLeft);
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace

// --- Building ---

TNorvaneCalcTimeDistProject::TNorvaneCalcTimeDistProject(const std::shared_ptr<INorvanePTNode>& ProjectNode,
                                                         std::shared_ptr<INorvaneModelStore> DR)
    : DR(std::move(DR)) {
  // The order of steps matters. Entry 0 is reserved for the project before CreateNode appends the
  // others from index 1; CreateNode also counts the activities that size SimActs; and Restructure
  // must finish before BuildArrays, because the index ranges follow the final shape of the tree.
  CalcNodes.resize(kCalcNodeGrowth);
  CalcNodes[0].NodeType = NPTNODE_PROJECT;
  CalcNodes[0].StartIdx = 0;
  NextCalcNode = 1;
  Project = std::make_unique<TNorvaneCalcTimeDistNode>(ProjectNode);
  if (ProjectNode) {
    projectId_ = ProjectNode->GetNodeId();
    CreateNode(*Project);
  }
  CalcNodes[0].DistNode = Project.get();
  Restructure();

  // Sized for the total number of activities, open or not, which is the most that AddSimAct can
  // fill.
  SimActs.assign(static_cast<size_t>(ActCnt), TNorvaneCalcTimeDistActivity{});
  CalcNodes[0].EndIdx = ActCnt - 1;
  CurrentActIndex = 0;
  BuildArrays(*Project);
  // The project's range is what was appended; the slots of closed activities stay unused.
  CalcNodes[0].EndIdx = CurrentActIndex - 1;
  // Holds, per activity, the last iteration in which a risk above it ruled it out; -1 stands for
  // no iteration.
  excludedIn_.assign(static_cast<size_t>(CurrentActIndex), -1);
}

// Requires DistNode.Node to be set. The node is registered before its children are visited, so
// before any restructuring a parent's entry has a lower index than those of its descendants.
void TNorvaneCalcTimeDistProject::CreateNode(TNorvaneCalcTimeDistNode& DistNode) {
  INorvanePTNode& node = *DistNode.Node;
  const TNorvanePTNodeType type = node.GetNodeType();
  if (type == NPTNODE_ACTGROUP || type == NPTNODE_DISCRISK) AddCalcNode(&DistNode);
  if (type == NPTNODE_PROJECT || type == NPTNODE_ACTGROUP || type == NPTNODE_DISCRISK) {
    DistNode.CreateChildren();
    if (TNorvanePTNodeList* children = node.Children()) {
      for (const std::shared_ptr<INorvanePTNode>& child : *children) {
        if (!child || !IsDistKind(child->GetNodeType())) continue;
        // Allocated on the heap before the recursion, because AddCalcNode keeps the raw address;
        // moving the unique_ptr into Children later leaves that address valid.
        auto childNode = std::make_unique<TNorvaneCalcTimeDistNode>(child);
        CreateNode(*childNode);
        DistNode.Children.push_back(std::move(childNode));
      }
    }
  }
  if (type == NPTNODE_ACTGROUP) ++GrpCnt;
  if (type == NPTNODE_ACT) ++ActCnt;
  if (type == NPTNODE_DISCRISK) ++DiscRiskCnt;
}

void TNorvaneCalcTimeDistProject::AddCalcNode(TNorvaneCalcTimeDistNode* DistNode) {
  if (NextCalcNode >= static_cast<int32_t>(CalcNodes.size())) CalcNodes.resize(CalcNodes.size() + kCalcNodeGrowth);
  CalcNodes[static_cast<size_t>(NextCalcNode)].DistNode = DistNode;
  ++NextCalcNode;
}

// Matches by tree node identity, since the caller holds a risk found through a dependency and not
// its distribution node. Returns -1 when the risk has no entry.
int32_t TNorvaneCalcTimeDistProject::FindCalcNode(const INorvanePTNode& TreeNode) const {
  for (int32_t i = 0; i < NextCalcNode; ++i) {
    const TNorvaneCalcTimeDistNode* distNode = CalcNodes[static_cast<size_t>(i)].DistNode;
    if (distNode && distNode->Node && distNode->Node->IsSame(&TreeNode)) return i;
  }
  return -1;
}

int32_t TNorvaneCalcTimeDistProject::FindCalcNodeIndex(const TNorvaneCalcTimeDistNode* DistNode) const {
  // Starts at 1 because BuildArrays looks up only groups and risks; the project's entry 0 is
  // filled by the constructor.
  for (int32_t i = 1; i < NextCalcNode; ++i) {
    if (CalcNodes[static_cast<size_t>(i)].DistNode == DistNode) return i;
  }
  return -1;
}

void TNorvaneCalcTimeDistProject::Restructure() {
  // Moves are collected first and carried out afterwards, since changing a Children list while the
  // walk iterates over it would invalidate the iteration. The raw pointers stay good because a
  // move transfers ownership without relocating the node.
  std::vector<TNorvaneCalcTimeDistRestructureInfo> moves;
  // One look-up for the whole walk: each node's failure dependency is worked out once, not once per
  // node that reaches it.
  TNorvanePTFailureLookup failures;
  // Parent before children, children in list order; the whole walk is done before anything moves.
  const auto walk = [this, &moves, &failures](auto& self, TNorvaneCalcTimeDistNode& parent) -> void {
    for (const auto& childPtr : parent.Children) {
      TNorvaneCalcTimeDistNode& child = *childPtr;
      const TNorvanePTNodeType type = child.Node->GetNodeType();
      if (type == NPTNODE_ACT || type == NPTNODE_DISCRISK) {
        const INorvanePTDependentNode* dependent = child.Node->AsDependentNode();
        std::shared_ptr<INorvanePTDependentNode> risk;
        if (dependent && failures.IsDependentOfFailure(*dependent, risk) && risk) {
          // A risk outside this project has no entry here: the node stays where it is.
          const int32_t target = FindCalcNode(*risk);
          if (target >= 0) moves.push_back({&parent, &child, CalcNodes[static_cast<size_t>(target)].DistNode});
        }
      }
      self(self, child);
    }
  };
  walk(walk, *Project);
  for (const TNorvaneCalcTimeDistRestructureInfo& move : moves) {
    // A risk that would end up below itself (dependencies on failure in a loop) stays where it is.
    if (!move.NewParent || Contains(*move.NodeToMove, move.NewParent)) continue;
    auto& oldChildren = move.OldParent->Children;
    const auto it = std::find_if(oldChildren.begin(), oldChildren.end(),
                                 [&move](const auto& child) { return child.get() == move.NodeToMove; });
    if (it == oldChildren.end()) continue;
    // Ownership is taken out before the erase, which would otherwise destroy the node with its
    // whole subtree. The node is appended last at its new parent, so its activities fall inside
    // the risk's index range.
    std::unique_ptr<TNorvaneCalcTimeDistNode> node = std::move(*it);
    oldChildren.erase(it);
    move.NewParent->CreateChildren();
    move.NewParent->Children.push_back(std::move(node));
  }
}

// A depth-first walk makes each range contiguous and nests inner ranges in outer ones. For a group
// with two open activities followed by a risk with one, the group gets 0 to 2 and the risk 2 to 2
// when counting starts at 0.
void TNorvaneCalcTimeDistProject::BuildArrays(const TNorvaneCalcTimeDistNode& DistNode) {
  const TNorvanePTNodeType type = DistNode.Node ? DistNode.Node->GetNodeType() : NPTNODE_EMPTY;
  if (type == NPTNODE_PROJECT) {
    for (const auto& child : DistNode.Children) BuildArrays(*child);
  } else if (type == NPTNODE_ACTGROUP || type == NPTNODE_DISCRISK) {
    const int32_t index = FindCalcNodeIndex(&DistNode);
    if (index < 0) return;
    StartCalcNode(index, DistNode);
    for (const auto& child : DistNode.Children) BuildArrays(*child);
    EndCalcNode(index);
  } else if (type == NPTNODE_ACT) {
    AddSimAct(DistNode);
  }
}

// Param has a different scale per kind: for a group it is compared directly with a uniform draw,
// while for a risk it is a percentage from which RunSimulation takes a hundredth.
void TNorvaneCalcTimeDistProject::StartCalcNode(int32_t Index, const TNorvaneCalcTimeDistNode& DistNode) {
  TNorvaneCalcTimeDistCalcThings& entry = CalcNodes[static_cast<size_t>(Index)];
  entry.StartIdx = CurrentActIndex;
  entry.NodeType = DistNode.Node->GetNodeType();
  if (entry.NodeType == NPTNODE_ACTGROUP) {
    if (const auto* group = dynamic_cast<const INorvanePTActGroupNode*>(DistNode.Node.get())) {
      if (group->GetActGroupItem()) entry.Param = static_cast<float>(group->GetActGroupItem()->GetCovariation());
    }
  } else if (const auto* riskNode = dynamic_cast<const INorvanePTDiscRiskNode*>(DistNode.Node.get())) {
    if (const std::shared_ptr<INorvaneDiscRiskItem>& risk = riskNode->GetDiscRiskItem()) {
      // A resolved risk no longer uses its estimated probability: its known outcome becomes 100 or
      // 0 percent.
      if (risk->GetRiskResolved()) {
        entry.Param = risk->GetRiskResult() ? 100.0F : 0.0F;
      } else {
        entry.Param = static_cast<float>(risk->GetRiskProbability());
      }
    }
  }
  // Records outer entries before inner ones in the final tree. The index order of CalcNodes cannot
  // serve for this, as it dates from before Restructure and a moved risk may have a lower index
  // than its new parent.
  entryOrder_.push_back(Index);
}

void TNorvaneCalcTimeDistProject::EndCalcNode(int32_t Index) {
  // EndIdx is inclusive. With no open activity inside, it is StartIdx - 1, so loops over the range
  // do nothing and the sums are 0.
  CalcNodes[static_cast<size_t>(Index)].EndIdx = CurrentActIndex - 1;
}

void TNorvaneCalcTimeDistProject::AddSimAct(const TNorvaneCalcTimeDistNode& DistNode) {
  const auto* actNode = dynamic_cast<const INorvanePTActNode*>(DistNode.Node.get());
  if (!actNode || !actNode->GetActItem()) return;
  const INorvaneActItem& act = *actNode->GetActItem();
  // A deleted or closed activity returns before CurrentActIndex advances, so the used slots stay
  // dense.
  if (act.GetIsDeleted() || !IsOpen(act.GetStatus())) return;
  if (CurrentActIndex >= static_cast<int32_t>(SimActs.size())) return;
  TNorvaneCalcTimeDistActivity& sim = SimActs[static_cast<size_t>(CurrentActIndex)];
  sim.Min = static_cast<float>(act.GetTimeEst_P1());
  sim.My = NorvaneHypoExpDist_ExcessFromP70(static_cast<float>(act.GetTimeEst_P1()),
                                           static_cast<float>(act.GetTimeEst_P2()));
  sim.HourCost = act.GetCashedHourCost();
  ++CurrentActIndex;
}

// --- Running ---

void TNorvaneCalcTimeDistProject::RunMonteCarlo(int32_t Iterations) {
  if (DR) NorvaneCalcTimeDist_RefreshHourCosts(*DR);
  RunSimulation(Iterations);
}

void TNorvaneCalcTimeDistProject::RunSimulation(int32_t Iterations) {
  // A negative count is treated as 0; the result arrays are then empty and ComputeResults returns
  // nothing.
  const int32_t n = std::max(Iterations, 0);
  const int32_t actCount = CurrentActIndex;
  for (int32_t e = 0; e < NextCalcNode; ++e) {
    CalcNodes[static_cast<size_t>(e)].MonteCarlo.assign(static_cast<size_t>(n), 0.0F);
    CalcNodes[static_cast<size_t>(e)].MonteCarloCost.assign(static_cast<size_t>(n), 0.0F);
  }
  // Each group's covariation over its range, outer groups first so that inner ones override.
  for (int32_t i = 0; i < actCount; ++i) SimActs[static_cast<size_t>(i)].Cov = 0;
  for (int32_t e : entryOrder_) {
    const TNorvaneCalcTimeDistCalcThings& entry = CalcNodes[static_cast<size_t>(e)];
    if (entry.NodeType != NPTNODE_ACTGROUP) continue;
    for (int32_t i = entry.StartIdx; i <= entry.EndIdx; ++i) SimActs[static_cast<size_t>(i)].Cov = entry.Param;
  }
  // Iterations count from 0 again on each run, so marks left from an earlier run would match and
  // wrongly exclude activities.
  std::fill(excludedIn_.begin(), excludedIn_.end(), -1);

  for (int32_t k = 0; k < n; ++k) {
    // a. Groups draw their shared value; risks decide whether their activities happen. Outer
    //    entries first: an activity happens only when every risk it sits under fails.
    for (int32_t e : entryOrder_) {
      TNorvaneCalcTimeDistCalcThings& entry = CalcNodes[static_cast<size_t>(e)];
      if (entry.NodeType == NPTNODE_ACTGROUP) {
        if (entry.Param > 0) {
          entry.Result = NorvaneHypoExpDist_SharedDraw(NorvaneHypoExpDist_Uniform());
          // Entries run outer to inner, so for an activity in nested groups that both have
          // covariation the inner group's draw is the one that remains.
          for (int32_t i = entry.StartIdx; i <= entry.EndIdx; ++i) SimActs[static_cast<size_t>(i)].CommonRand = entry.Result;
        }
      } else if (entry.NodeType == NPTNODE_DISCRISK) {
        // A risk that cannot fail (probability 0, or resolved without failure) never fails.
        entry.Result = entry.Param > 0 && NorvaneHypoExpDist_Uniform() < entry.Param * 0.01 ? 1.0F : 0.0F;
        for (int32_t i = entry.StartIdx; i <= entry.EndIdx; ++i) {
          TNorvaneCalcTimeDistActivity& sim = SimActs[static_cast<size_t>(i)];
          // Suppose that in iteration 7 an outer risk does not fail but one inside it does. The
          // outer one sets Cov to -1 and marks the activity with 7; the inner one sees the mark
          // and leaves the exclusion alone. Without a mark, Cov goes back to 0, which undoes a -1
          // left by an earlier iteration.
          if (entry.Result == 0) {
            sim.Cov = -1;
            excludedIn_[static_cast<size_t>(i)] = k;
          } else if (excludedIn_[static_cast<size_t>(i)] != k) {
            sim.Cov = 0;
          }
        }
      }
    }
    // b. Every activity's work.
    for (int32_t i = 0; i < actCount; ++i) {
      TNorvaneCalcTimeDistActivity& sim = SimActs[static_cast<size_t>(i)];
      if (sim.Cov < 0) {
        sim.Value = 0;
      } else if (sim.Cov > 0 && NorvaneHypoExpDist_Uniform() <= sim.Cov) {
        sim.Value = NorvaneHypoExpDist_AtUniform(sim.Min, sim.My, sim.CommonRand);
      } else {
        sim.Value = NorvaneHypoExpDist_AtUniform(sim.Min, sim.My, NorvaneHypoExpDist_Uniform());
      }
    }
    // c. The sums of every entry's range.
    for (int32_t e = 0; e < NextCalcNode; ++e) {
      TNorvaneCalcTimeDistCalcThings& entry = CalcNodes[static_cast<size_t>(e)];
      float work = 0;
      float cost = 0;
      // Ranges nest, so an activity inside a group counts both for that group and for the project.
      for (int32_t i = entry.StartIdx; i <= entry.EndIdx; ++i) {
        const TNorvaneCalcTimeDistActivity& sim = SimActs[static_cast<size_t>(i)];
        work += sim.Value;
        cost += sim.Value * sim.HourCost;
      }
      entry.MonteCarlo[static_cast<size_t>(k)] = work;
      entry.MonteCarloCost[static_cast<size_t>(k)] = cost;
    }
  }
  // Sorting lets percentiles be read by position. Work and cost are sorted separately, so
  // afterwards the same index in both no longer refers to the same iteration.
  for (int32_t e = 0; e < NextCalcNode; ++e) {
    std::sort(CalcNodes[static_cast<size_t>(e)].MonteCarlo.begin(), CalcNodes[static_cast<size_t>(e)].MonteCarlo.end());
    std::sort(CalcNodes[static_cast<size_t>(e)].MonteCarloCost.begin(),
              CalcNodes[static_cast<size_t>(e)].MonteCarloCost.end());
  }
}

// --- Results ---

std::vector<TNorvaneCalcTimeDistResult> TNorvaneCalcTimeDistProject::ComputeResults() const {
  // Needs a finished RunSimulation, as percentiles are picked by position from sorted values. Slot
  // 0 of TimeLeftDist is the mean; slots 1 to 19 are the points at 5 to 95 percent.
  std::vector<TNorvaneCalcTimeDistResult> results;
  const size_t n = CalcNodes[0].MonteCarlo.size();
  if (n == 0) return results;
  // With 1000 iterations the step is 50, so slot 1 reads position 50 and slot 19 position 950.
  // With 10 iterations slot 19 gives 9.5, which rounds to 10 and is capped at 9.
  const double step = static_cast<double>(n) / 20.0;
  std::array<size_t, 20> points{};
  for (int i = 1; i < 20; ++i) {
    // Halves to even; a short run (fewer than 20 iterations) could round past the end.
    points[static_cast<size_t>(i)] = std::min(static_cast<size_t>(std::nearbyint(step * i)), n - 1);
  }
  for (int32_t e = 0; e < NextCalcNode; ++e) {
    const TNorvaneCalcTimeDistCalcThings& entry = CalcNodes[static_cast<size_t>(e)];
    // Leaves out the project's entry when the calculation was built from a null project node.
    if (!entry.DistNode || !entry.DistNode->Node || entry.MonteCarlo.size() != n) continue;
    TNorvaneCalcTimeDistResult result;
    result.NodeType = entry.DistNode->Node->GetNodeType();
    result.Item = entry.DistNode->Node->GetNodeItem();
    float sum = 0;
    for (float value : entry.MonteCarlo) sum += value;
    float costSum = 0;
    for (float value : entry.MonteCarloCost) costSum += value;
    result.TimeLeftDist[0] = sum / static_cast<float>(n);
    for (size_t i = 1; i < 20; ++i) result.TimeLeftDist[i] = entry.MonteCarlo[points[i]];
    result.ExpectedCostLeft = costSum / static_cast<float>(n);
    results.push_back(std::move(result));
  }
  return results;
}

// Writes without looking at stamps, and returns false when no iterations have been run.
bool TNorvaneCalcTimeDistProject::RetreiveResults() {
  const std::vector<TNorvaneCalcTimeDistResult> results = ComputeResults();
  if (results.empty()) return false;
  ApplyResults(results);
  return true;
}

// After a run, Index is a rank in the project's sorted values, not an iteration number: 0 gives
// the smallest. An index out of range gives 0.
float TNorvaneCalcTimeDistProject::RetrieveValue(int32_t Index, bool Cost) const {
  const std::vector<float>& values = Cost ? CalcNodes[0].MonteCarloCost : CalcNodes[0].MonteCarlo;
  if (Index < 0 || static_cast<size_t>(Index) >= values.size()) return 0;
  return values[static_cast<size_t>(Index)];
}

// --- Free routines ---

void NorvaneCalcTimeDist_RefreshHourCosts(const INorvaneModelStore& DR) {
  for (const std::shared_ptr<INorvaneActItem>& act : DR.GetActList()) {
    if (!act || act->GetIsDeleted()) continue;
    // An activity without a person, or whose person or rate is gone, keeps its cached cost.
    const std::shared_ptr<INorvanePersonsItem> person = DR.GetPersonsItem(act->GetDeveloperId());
    if (!person || person->GetHourCostId() < 1) continue;
    const std::shared_ptr<INorvaneHourCostItem> hourCost = DR.GetHourCostItem(person->GetHourCostId());
    if (!hourCost) continue;
    act->SetCashedHourCost(static_cast<float>(hourCost->GetHourCost()));
  }
}

std::vector<std::shared_ptr<INorvanePTNode>> NorvaneCalcTimeDist_CollectProjects(INorvanePTNode& Root) {
  std::vector<std::shared_ptr<INorvanePTNode>> projects;
  // An explicit stack replaces recursion. Children are pushed in reverse so that they are popped
  // in list order, which keeps the order of the projects, and with it the seed each one gets, the
  // same for the same tree.
  std::vector<INorvanePTNode*> stack{&Root};
  while (!stack.empty()) {
    INorvanePTNode* node = stack.back();
    stack.pop_back();
    const TNorvanePTNodeType type = node->GetNodeType();
    if (type == NPTNODE_PROJECT) {
      const auto* projectNode = dynamic_cast<const INorvanePTProjectNode*>(node);
      if (projectNode && projectNode->GetProjectItem() && IsCalculated(projectNode->GetProjectItem()->GetPrjStatus())) {
        projects.push_back(node->shared_from_this());
      }
      // A project's own children are not searched, whether or not the project was collected.
      continue;
    }
    if (type != NPTNODE_ROOT && type != NPTNODE_CATEGORY && type != NPTNODE_EMPTY) continue;
    if (TNorvanePTNodeList* children = node->Children()) {
      for (auto it = children->rbegin(); it != children->rend(); ++it) {
        if (*it) stack.push_back(it->get());
      }
    }
  }
  return projects;
}

void NorvaneCalcTimeDist_CalcProject(const std::shared_ptr<INorvanePTNode>& ProjectNode,
                                     const std::shared_ptr<INorvaneModelStore>& DR) {
  if (!ProjectNode || ProjectNode->GetNodeType() != NPTNODE_PROJECT) return;
  // The new stamp makes results of an earlier background run for this project outdated, so
  // ApplyIfLatest drops them when they arrive late.
  StampProject(ProjectNode->GetNodeId());
  TNorvaneCalcTimeDistProject calc(ProjectNode, DR);
  calc.RunMonteCarlo(kNorvaneCalcTimeDist_Iterations);
  calc.RetreiveResults();
}

namespace {

// Who writes a project's results: the calling thread when the simulation finished within the wait,
// the main thread (posted by the worker) when it finished later.
enum class TCalcState : int { Running, Done, Abandoned };

// Held by shared_ptr in the batch lambda and in the posted ones, so jobs outlive the call when
// workers finish after the wait.
struct TCalcAllContext {
  struct TJob {
    std::unique_ptr<TNorvaneCalcTimeDistProject> Calc;
    uint64_t Stamp = 0;
    // The worker fills this before it changes State, and the other side reads it only after seeing
    // that change or from the posted call.
    std::vector<TNorvaneCalcTimeDistResult> Results;
    std::atomic<TCalcState> State{TCalcState::Running};
  };
  std::vector<TJob> Jobs;
  int32_t Iterations = 0;
  std::optional<uint64_t> Seed;
};

void ApplyIfLatest(const TCalcAllContext::TJob& Job) {
  if (IsLatestStamp(Job.Calc->GetProjectId(), Job.Stamp)) ApplyResults(Job.Results);
}

}  // namespace

// Returns false when at least one project's simulation had not finished by the end of the wait.
// With no projects to calculate the result is true.
bool NorvaneCalcTimeDist_CalcAllProjects(INorvanePTNode& Root, INorvaneModelStore& DR,
                                         const TNorvaneCalcTimeDistOptions& Options) {
  // Must come before the calculations are built, because AddSimAct copies the cached hour cost
  // into the arrays.
  NorvaneCalcTimeDist_RefreshHourCosts(DR);
  const std::vector<std::shared_ptr<INorvanePTNode>> projects = NorvaneCalcTimeDist_CollectProjects(Root);

  // Every calculation is built here, where the tree may be read; the batch threads touch only
  // their own calculation's arrays.
  auto context = std::make_shared<TCalcAllContext>();
  // Created at full size in one go, since a job holds an atomic and cannot be moved as a growing
  // vector would require.
  context->Jobs = std::vector<TCalcAllContext::TJob>(projects.size());
  context->Iterations = Options.Iterations;
  context->Seed = Options.Seed;
  for (size_t i = 0; i < projects.size(); ++i) {
    context->Jobs[i].Calc = std::make_unique<TNorvaneCalcTimeDistProject>(projects[i], nullptr);
    context->Jobs[i].Stamp = StampProject(projects[i]->GetNodeId());
  }

  Stopwatch stopwatch = Stopwatch::StartNew();
  NorvaneTHreadingHelper_RunBatchInThread(
      0, static_cast<int32_t>(projects.size()) - 1, Options.MinBatchSize,
      [context](int32_t index) {
        TCalcAllContext::TJob& job = context->Jobs[static_cast<size_t>(index)];
        // Seeding by project index, not by thread, ties the draws to the project whichever thread
        // takes it: seed 42 gives 42 to the first project and 43 to the second.
        if (context->Seed) NorvaneHypoExpDist_SeedThread(*context->Seed + static_cast<uint64_t>(index));
        job.Calc->RunSimulation(context->Iterations);
        job.Results = job.Calc->ComputeResults();
        // Worker and caller both try to replace Running, and only one can succeed. If the worker
        // wins, the caller finds Done and writes the results itself; if the caller wins, the
        // worker finds Abandoned and posts them. So a job's results are not written twice.
        TCalcState expected = TCalcState::Running;
        if (!job.State.compare_exchange_strong(expected, TCalcState::Done)) {
          // The caller has stopped waiting: the results go to the main thread.
          PostToMainThread([context, index] { ApplyIfLatest(context->Jobs[static_cast<size_t>(index)]); });
        }
      },
      Options.TimeOutMs);

  bool allWritten = true;
  for (TCalcAllContext::TJob& job : context->Jobs) {
    TCalcState expected = TCalcState::Running;
    if (job.State.compare_exchange_strong(expected, TCalcState::Abandoned)) {
      allWritten = false;  // under way: its worker posts the results; not started: never runs
    } else {
      ApplyIfLatest(job);
    }
  }
  LogPrint(" NorvaneCalcTimeDist_CalcAllProjects time " + std::to_string(stopwatch.ElapsedMilliseconds()),
           LogPrintLevel_Verbose);
  return allWritten;
}

void NorvaneCalcTimeDist_InstallTreeHook() {
  // The hook discards the return value, so whoever triggers it is not told that some results may
  // follow later on the main thread.
  NorvaneProjectTree_SetDefaultCalcTimeDistHook(
      [](INorvanePTNode& Root, INorvaneModelStore& ModelStore) { NorvaneCalcTimeDist_CalcAllProjects(Root, ModelStore); });
}

}  // namespace quillon
