#pragma once

// The remaining work and cost of a project by Monte-Carlo summing of its activities' estimates
// (not by scheduling): every open activity's remaining work is drawn from its estimate many times,
// the draws are added up per project, per activity group and per discrete risk, and those rows
// receive a time-left distribution (the mean and the 5 % to 95 % points) and the expected
// remaining cost.
//
// Activity groups correlate their activities' draws (the group's covariation); an activity that
// waits for a discrete risk to fail is moved under that risk and counts only in the iterations in
// which the risk fails (in every one when the risk is resolved as failed, in none when it is
// resolved otherwise or can never fail).
//
// Threads. A TNorvaneCalcTimeDistProject is built from the project tree and the rows on the
// calling thread (the main thread: the tree has no locks); RunSimulation then touches only its own
// arrays and the calling thread's uniform generator, so it may run on any thread; writing the
// results into the rows (RetreiveResults, ApplyResults) runs on the main thread again.
// NorvaneCalcTimeDist_CalcAllProjects follows that split: it builds every project's calculation on
// the calling thread, simulates them on batch threads and writes the results on the calling
// thread. When its wait times out, a simulation under way posts its results to the main thread
// (MainThreadDispatcher) when it finishes, where they are written unless a newer calculation of
// the same project has started since; projects whose simulation had not started are not computed
// and keep their previous results.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/plan/TNorvaneModelInterfaceDistArray.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"

namespace quillon {

class INorvaneModelStore;

// Iterations of a project's calculation.
inline constexpr int32_t kNorvaneCalcTimeDist_Iterations = 10000;

// One node of the distribution tree: a pruned copy of the project tree (the project, its activity
// groups, activities and discrete risks; milestones, external activities and everything else are
// left out).
class TNorvaneCalcTimeDistNode final {
 public:
  explicit TNorvaneCalcTimeDistNode(std::shared_ptr<INorvanePTNode> Node) : Node(std::move(Node)) {}
  TNorvaneCalcTimeDistNode(const TNorvaneCalcTimeDistNode&) = delete;
  TNorvaneCalcTimeDistNode& operator=(const TNorvaneCalcTimeDistNode&) = delete;

  // Project, activity-group and discrete-risk nodes have a child list; activity nodes do not.
  bool HasChildren() const { return hasChildren_; }
  void CreateChildren() { hasChildren_ = true; }

  // The project-tree node it stands for.
  std::shared_ptr<INorvanePTNode> Node;
  // Owned; empty for activity nodes.
  std::vector<std::unique_ptr<TNorvaneCalcTimeDistNode>> Children;

 private:
  bool hasChildren_ = false;
};

// One pending move in the distribution tree (none of the three owned).
struct TNorvaneCalcTimeDistRestructureInfo {
  TNorvaneCalcTimeDistNode* OldParent = nullptr;
  TNorvaneCalcTimeDistNode* NodeToMove = nullptr;
  TNorvaneCalcTimeDistNode* NewParent = nullptr;
};

// One calculation entry: the project (entry 0), an activity group or a discrete risk.
struct TNorvaneCalcTimeDistCalcThings {
  TNorvaneCalcTimeDistNode* DistNode = nullptr;  // not owned
  TNorvanePTNodeType NodeType = NPTNODE_EMPTY;
  // The inclusive range of SimActs entries that belong to it; StartIdx > EndIdx is empty.
  int32_t StartIdx = 0;
  int32_t EndIdx = -1;
  // A group's covariation (0 to 1); a risk's failure probability in percent (100 when resolved as
  // failed, 0 when resolved otherwise); not used for the project.
  float Param = 0;
  // The current iteration's draw: a group's shared uniform draw; a risk's 1 when it fails, 0 when not.
  float Result = 0;
  // Per iteration, the simulated remaining work (hours) and cost of the range; sorted ascending
  // after a run.
  std::vector<float> MonteCarlo;
  std::vector<float> MonteCarloCost;
};

// One simulated activity (hours, except HourCost in money per hour).
struct TNorvaneCalcTimeDistActivity {
  float Min = 0;  // TimeEst_P1
  float My = 0;   // mean of the exponential part
  // The covariation that applies in the current iteration; -1 when the activity does not happen
  // in this iteration.
  float Cov = 0;
  float CommonRand = 0;  // the shared draw of its innermost correlated group
  float Value = 0;       // the work drawn in the current iteration
  float HourCost = 0;    // the activity's cached hour cost
};

// What a finished calculation writes into one row.
struct TNorvaneCalcTimeDistResult {
  TNorvanePTNodeType NodeType = NPTNODE_EMPTY;  // project, group or risk
  std::shared_ptr<INorvaneDataItem> Item;
  TNorvaneModelInterfaceDistArray TimeLeftDist{};
  float ExpectedCostLeft = 0;
};

// One computation for one project: built, run once, its results written or read, then dropped.
class TNorvaneCalcTimeDistProject final {
 public:
  // Builds the distribution tree and the arrays from the project node's part of the tree and its
  // rows. Main thread. DR serves RunMonteCarlo's hour-cost refresh only; nullptr skips it.
  TNorvaneCalcTimeDistProject(const std::shared_ptr<INorvanePTNode>& ProjectNode,
                              std::shared_ptr<INorvaneModelStore> DR);
  TNorvaneCalcTimeDistProject(const TNorvaneCalcTimeDistProject&) = delete;
  TNorvaneCalcTimeDistProject& operator=(const TNorvaneCalcTimeDistProject&) = delete;

  // Refreshes the hour costs cached in the activity rows (NorvaneCalcTimeDist_RefreshHourCosts;
  // they take effect from the next build) and runs RunSimulation. Main thread.
  void RunMonteCarlo(int32_t Iterations);
  // The simulation alone: Iterations draws of every activity, summed per entry and sorted. Touches
  // only this object and the calling thread's generator; any thread. Iterations below 0 count as 0.
  void RunSimulation(int32_t Iterations);

  // The rows' results of the last run (project, then groups and risks in creation order); empty
  // without a run of at least one iteration. Any thread; reads only this object.
  std::vector<TNorvaneCalcTimeDistResult> ComputeResults() const;
  // Writes the results into the project, group and risk rows. Main thread. False, and nothing
  // written, without a run of at least one iteration.
  bool RetreiveResults();

  // Element Index of the project's sorted costs (Cost) or hours; 0 when Index is below 0 or not
  // below the number of iterations.
  float RetrieveValue(int32_t Index, bool Cost) const;

  // --- The structure, for reading ---
  int32_t GetActCnt() const { return ActCnt; }
  int32_t GetGrpCnt() const { return GrpCnt; }
  int32_t GetDiscRiskCnt() const { return DiscRiskCnt; }
  // Entries in use: the project first, then groups and risks in pre-order of the project tree.
  int32_t GetCalcNodeCount() const { return NextCalcNode; }
  const TNorvaneCalcTimeDistCalcThings& GetCalcNode(int32_t Index) const { return CalcNodes[static_cast<size_t>(Index)]; }
  // The activities appended (open and live), in the order of the restructured tree.
  int32_t GetSimActCount() const { return CurrentActIndex; }
  const TNorvaneCalcTimeDistActivity& GetSimAct(int32_t Index) const { return SimActs[static_cast<size_t>(Index)]; }
  const TNorvaneCalcTimeDistNode& GetRoot() const { return *Project; }
  int32_t GetProjectId() const { return projectId_; }

 private:
  void CreateNode(TNorvaneCalcTimeDistNode& DistNode);
  void AddCalcNode(TNorvaneCalcTimeDistNode* DistNode);
  int32_t FindCalcNode(const INorvanePTNode& TreeNode) const;
  int32_t FindCalcNodeIndex(const TNorvaneCalcTimeDistNode* DistNode) const;
  void Restructure();
  void BuildArrays(const TNorvaneCalcTimeDistNode& DistNode);
  void StartCalcNode(int32_t Index, const TNorvaneCalcTimeDistNode& DistNode);
  void EndCalcNode(int32_t Index);
  void AddSimAct(const TNorvaneCalcTimeDistNode& DistNode);

  std::unique_ptr<TNorvaneCalcTimeDistNode> Project;
  std::shared_ptr<INorvaneModelStore> DR;
  int32_t ActCnt = 0;
  int32_t GrpCnt = 0;
  int32_t DiscRiskCnt = 0;
  int32_t NextCalcNode = 0;
  int32_t CurrentActIndex = 0;
  std::vector<TNorvaneCalcTimeDistCalcThings> CalcNodes;
  std::vector<TNorvaneCalcTimeDistActivity> SimActs;
  // The group and risk entries in the order the restructured tree opens them (outer before inner),
  // the order in which an iteration decides them.
  std::vector<int32_t> entryOrder_;
  // Per activity, the iteration in which an enclosing risk excluded it (-1: none yet).
  std::vector<int32_t> excludedIn_;
  int32_t projectId_ = 0;
};

// Sets the cached hour cost of every live activity from its person's hour-cost row; activities
// whose person is missing, has no hour cost (HourCostId below 1) or names a missing row keep
// theirs. Main thread.
void NorvaneCalcTimeDist_RefreshHourCosts(const INorvaneModelStore& DR);

// The project nodes below Root whose project is not done or closed (idea, planned, active, paused,
// ongoing), searching through the root, categories and empty nodes but not below a project.
std::vector<std::shared_ptr<INorvanePTNode>> NorvaneCalcTimeDist_CollectProjects(INorvanePTNode& Root);

// Builds, runs kNorvaneCalcTimeDist_Iterations iterations and writes the results of one project.
// Main thread; blocking. Nothing for a node that is not a project node.
void NorvaneCalcTimeDist_CalcProject(const std::shared_ptr<INorvanePTNode>& ProjectNode,
                                     const std::shared_ptr<INorvaneModelStore>& DR);

struct TNorvaneCalcTimeDistOptions {
  int32_t Iterations = kNorvaneCalcTimeDist_Iterations;
  // How long the calling thread waits for the batch threads.
  uint32_t TimeOutMs = 60000;
  int32_t MinBatchSize = 5;
  // When set, project k of the collected list draws from the seed Seed + k, whatever thread runs
  // it, so the results are reproducible.
  std::optional<uint64_t> Seed;
};

// The time distributions of every project below Root that is not done or closed, in parallel:
// refreshes the hour costs, builds every calculation, simulates them on batch threads (the last
// batch on the calling thread), writes the results of those done within the wait and logs
// " NorvaneCalcTimeDist_CalcAllProjects time " with the elapsed milliseconds. Main thread;
// blocking. True when every result was written before returning; false when the wait timed out
// first (see the top of this file for what becomes of the rest).
bool NorvaneCalcTimeDist_CalcAllProjects(INorvanePTNode& Root, INorvaneModelStore& DR,
                                         const TNorvaneCalcTimeDistOptions& Options = {});

// Makes every project tree without a hook of its own run NorvaneCalcTimeDist_CalcAllProjects after
// its update. Called once at program start.
void NorvaneCalcTimeDist_InstallTreeHook();

}  // namespace quillon
