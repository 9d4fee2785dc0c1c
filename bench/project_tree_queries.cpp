// The project tree's dependency queries on a plan rich in diamonds: 5000 activities in a chain of
// diamonds (each layer: two branches and a join), plus 1000 milestones and external activities and
// 1000 discrete risks in diamond chains of their own, all leading to one priority point. Plain
// recursion would take 2^1666 steps on the activity chain; every query here walks it once.
//
// Each query is placed so that it walks the whole chain (no early hit before the far end).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"

namespace quillon {
namespace {

// The plan shared by the benchmarks: three diamond chains and a few single rows at their ends,
// which give each query a start and a far target. AddDependency takes the source first and the
// dependent second, so the chains run from firstAct to lastAct, and so on. The members keep the
// rows from which the benchmarks look up their tree nodes.
struct TDiamondPlan {
  static constexpr int kActivities = 5000;
  static constexpr int kMilestoneChain = 1000;
  static constexpr int kRiskChain = 1000;

  TDiamondPlan() {
    auto dev = plan->AddPerson({.Initials = "AB"});
    auto category = plan->AddCategory({.Name = "C"});
    auto project = plan->AddProject({.Name = "P", .Category = category->GetCategoryId(),
                                     .Administrator = dev->GetPersonID()});
    const int32_t prj = project->GetPrjID();
    prio = plan->AddMilestone({.Project = prj, .Name = "Prio", .Priopoint = true});

    // 5000 activities, in 50 groups of 100, joined in diamonds.
    std::vector<int32_t> groups;
    for (int g = 0; g < 50; ++g) groups.push_back(plan->AddGroup({.Project = prj, .Name = "G" + std::to_string(g)})->GetActGrpId());
    int made = 0;
    // Adds the next chain activity and counts it in made. The group index uses the count before
    // the increment, so rows 0 to 99 go to group 0 and row 4998 to group 49. The date uses the
    // count after it: 45001 for the first row, 49999 for the last.
    auto act = [&](double hours) {
      auto row = plan->AddAct({.Project = prj, .Group = groups[(made++ / 100) % groups.size()], .Name = "a",
                               .Developer = dev->GetPersonID()});
      row->SetTimeLeft_Exp(hours);
      row->SetDateDone_Exp(45000 + made);
      return row;
    };
    // The failure sits above the very first activity, so a search upwards from lastAct meets it
    // only after the whole chain.
    failing = plan->AddDiscRisk({.Project = prj, .Name = "Failing"});
    auto join = act(1);
    firstAct = join;
    plan->AddDependency(failing, join, {.SourceType = DEPENDENCY_RISKFAILED});
    // Each layer adds three activities and four dependencies. From made = 1 the loop runs 1666
    // times and ends at 4999, as a further layer would pass 5000. The heavier branch takes 3 hours
    // and the join 1, so the largest sum along the chain is 1 + 1666 * 4 = 6665 hours.
    while (made + 3 <= kActivities) {
      auto left = act(2);
      auto right = act(3);
      auto next = act(1);
      plan->AddDependency(join, left);
      plan->AddDependency(join, right);
      plan->AddDependency(left, next);
      plan->AddDependency(right, next);
      join = next;
    }
    lastAct = join;
    plan->AddDependency(lastAct, prio);
    resolution = plan->AddDiscRisk({.Project = prj, .Name = "Resolution"});
    plan->AddDependency(lastAct, resolution, {.TargetType = DEPENDENCY_RISKRESOLVED});

    // Milestones joined by ready external activities: IsDependentOfUnfinished walks all of them.
    auto milestone = plan->AddMilestone({.Project = prj, .Name = "m"});
    // A completed activity heads this chain and the external activities in it are ready, so
    // nothing unfinished above lastMilestone can end the search early.
    plan->AddDependency(plan->AddAct({.Project = prj, .Name = "done", .Status = ACTSTATUS_COMPLETED}), milestone);
    // Here i counts the rows made so far: 333 layers on top of the first milestone give 334
    // milestones and 666 external activities, 1000 in all.
    for (int i = 1; i + 3 <= kMilestoneChain; i += 3) {
      auto left = plan->AddExtAct({.Project = prj, .Name = "l", .Ready = true});
      auto right = plan->AddExtAct({.Project = prj, .Name = "r", .Ready = true});
      auto next = plan->AddMilestone({.Project = prj, .Name = "m"});
      plan->AddDependency(milestone, left);
      plan->AddDependency(milestone, right);
      plan->AddDependency(left, next);
      plan->AddDependency(right, next);
      milestone = next;
    }
    lastMilestone = milestone;
    plan->AddDependency(lastMilestone, prio);

    // Risks joined through their resolution: GetLatestDependencyDoneDate goes through each risk.
    auto risk = plan->AddDiscRisk({.Project = prj, .Name = "r"});
    // Ties the risk chain to firstAct, the only row above lastRisk that is given a done date.
    plan->AddDependency(firstAct, risk);
    for (int i = 1; i + 3 <= kRiskChain; i += 3) {
      auto left = plan->AddDiscRisk({.Project = prj, .Name = "l"});
      auto right = plan->AddDiscRisk({.Project = prj, .Name = "r"});
      auto next = plan->AddDiscRisk({.Project = prj, .Name = "j"});
      plan->AddDependency(risk, left);
      plan->AddDependency(risk, right);
      plan->AddDependency(left, next);
      plan->AddDependency(right, next);
      risk = next;
    }
    lastRisk = risk;

    // Has no dependencies, so a search for it must exhaust the chain before it can answer no.
    unrelated = plan->AddAct({.Project = prj, .Name = "unrelated"});
    // The tree comes last, once all rows and dependencies are in the plan, so that Node can find
    // them.
    tree = TNorvaneProjectTree::Create(plan);
    tree->BuildFullTree();
  }

  // The id must belong to a node of that type in the built tree, as the result is used at once.
  // The returned pointer does not own the node and relies on the tree to keep it, so look it up
  // again after a rebuild instead of storing it.
  INorvanePTDependentNode* Node(TNorvanePTNodeType type, int32_t id) const {
    std::shared_ptr<INorvanePTNode> node;
    tree->FindChild(id, type, node);
    return node->AsDependentNode();
  }

  // Declared first with its own initializer, so it exists before the constructor body adds rows,
  // and it is destroyed after the tree.
  std::shared_ptr<TPlanFixture> plan = TPlanFixture::Create();
  std::shared_ptr<TNorvaneMilestonesItem> prio;
  std::shared_ptr<TNorvaneActItem> firstAct;
  std::shared_ptr<TNorvaneActItem> lastAct;
  std::shared_ptr<TNorvaneActItem> unrelated;
  std::shared_ptr<TNorvaneDiscRiskItem> failing;
  std::shared_ptr<TNorvaneDiscRiskItem> resolution;
  std::shared_ptr<TNorvaneMilestonesItem> lastMilestone;
  std::shared_ptr<TNorvaneDiscRiskItem> lastRisk;
  std::shared_ptr<TNorvaneProjectTree> tree;
};

// Builds the plan on the first call and hands out the same one afterwards. The benchmarks call it
// before their timed loop, which keeps the construction out of the measurements.
TDiamondPlan& Plan() {
  static TDiamondPlan plan;
  return plan;
}

// Rebuilds the shared tree in place. The node counter sums activities, milestones, external
// activities and risks; groups and the project are not in it.
void BM_BuildFullTree(benchmark::State& state) {
  TDiamondPlan& p = Plan();
  for (auto _ : state) p.tree->BuildFullTree();
  state.counters["nodes"] = static_cast<double>(p.plan->GetActList().size() + p.plan->GetMilestonesList().size() +
                                                p.plan->GetExtActivityList().size() + p.plan->GetDiscRiskList().size());
  state.counters["dependencies"] = static_cast<double>(p.plan->GetDependenciesList().size());
}
BENCHMARK(BM_BuildFullTree)->Unit(benchmark::kMillisecond);

// Times the negative answer, the dearest case, from the end of the activity chain.
void BM_IsDependentOf(benchmark::State& state) {
  TDiamondPlan& p = Plan();
  auto* last = p.Node(NPTNODE_ACT, p.lastAct->GetActId());
  auto* other = p.Node(NPTNODE_ACT, p.unrelated->GetActId());
  for (auto _ : state) benchmark::DoNotOptimize(last->IsDependentOf(other));
}
BENCHMARK(BM_IsDependentOf)->Unit(benchmark::kMicrosecond);

void BM_IsDependentOfFailure(benchmark::State& state) {
  TDiamondPlan& p = Plan();
  auto* last = p.Node(NPTNODE_ACT, p.lastAct->GetActId());
  std::shared_ptr<INorvanePTDependentNode> source;
  for (auto _ : state) benchmark::DoNotOptimize(last->IsDependentOfFailure(source));
}
BENCHMARK(BM_IsDependentOfFailure)->Unit(benchmark::kMicrosecond);

void BM_IsDependentOfSuccess(benchmark::State& state) {
  TDiamondPlan& p = Plan();
  auto* last = p.Node(NPTNODE_ACT, p.lastAct->GetActId());
  std::shared_ptr<INorvanePTDependentNode> source;
  for (auto _ : state) benchmark::DoNotOptimize(last->IsDependentOfSuccess(source));
}
BENCHMARK(BM_IsDependentOfSuccess)->Unit(benchmark::kMicrosecond);

// Starts one step beyond the activity chain, at the risk that lastAct resolves, and looks for an
// activity that is not there.
void BM_IsDependentOfRiskResolved(benchmark::State& state) {
  TDiamondPlan& p = Plan();
  auto* risk = p.Node(NPTNODE_DISCRISK, p.resolution->GetDiscRiskId());
  auto* other = p.Node(NPTNODE_ACT, p.unrelated->GetActId());
  for (auto _ : state) benchmark::DoNotOptimize(risk->IsDependentOfRiskResolved(other));
}
BENCHMARK(BM_IsDependentOfRiskResolved)->Unit(benchmark::kMicrosecond);

// Searches in the other direction, from the first activity towards its dependents. The priority
// point hangs on lastAct, 1666 layers on, and the risk chain that also starts here has no link to
// it.
void BM_IsConnectedToPrioPoint(benchmark::State& state) {
  TDiamondPlan& p = Plan();
  auto* first = p.Node(NPTNODE_ACT, p.firstAct->GetActId());
  std::shared_ptr<INorvanePTDependentNode> source;
  for (auto _ : state) benchmark::DoNotOptimize(first->IsConnectedToPrioPoint(source));
}
BENCHMARK(BM_IsConnectedToPrioPoint)->Unit(benchmark::kMicrosecond);

void BM_IsDependentOfUnfinished(benchmark::State& state) {
  TDiamondPlan& p = Plan();
  auto* last = p.Node(NPTNODE_MILESTONE, p.lastMilestone->GetMilestoneId());
  int32_t marker = 1000;
  for (auto _ : state) benchmark::DoNotOptimize(last->IsDependentOfUnfinished(++marker));  // a new pass each time
}
BENCHMARK(BM_IsDependentOfUnfinished)->Unit(benchmark::kMicrosecond);

// Calculation and marking are timed as a pair, in this order. The counter is read once after the
// loop and shows the path value of the last activity.
void BM_CalcAndMarkLongestPath(benchmark::State& state) {
  TDiamondPlan& p = Plan();
  auto* last = p.Node(NPTNODE_ACT, p.lastAct->GetActId());
  for (auto _ : state) {
    benchmark::DoNotOptimize(last->CalcLongestPath());
    benchmark::DoNotOptimize(last->MarkLongestPath());
  }
  state.counters["hours"] = last->GetLongestPathValue();
}
BENCHMARK(BM_CalcAndMarkLongestPath)->Unit(benchmark::kMicrosecond);

// The date has to come from firstAct, beyond all 333 layers of risks: 45000 + 1 = 45001.
void BM_GetLatestDependencyDoneDate(benchmark::State& state) {
  TDiamondPlan& p = Plan();
  auto* last = p.Node(NPTNODE_DISCRISK, p.lastRisk->GetDiscRiskId());
  for (auto _ : state) benchmark::DoNotOptimize(GetLatestDependencyDoneDate(last, DEPENDENCY_NONE));
}
BENCHMARK(BM_GetLatestDependencyDoneDate)->Unit(benchmark::kMicrosecond);

void BM_UpdateConnectedToPrioPoint(benchmark::State& state) {
  TDiamondPlan& p = Plan();
  for (auto _ : state) UpdateConnectedToPrioPoint(p.tree.get(), *p.plan);
}
BENCHMARK(BM_UpdateConnectedToPrioPoint)->Unit(benchmark::kMicrosecond);

void BM_UpdateMilestonesReached(benchmark::State& state) {
  TDiamondPlan& p = Plan();
  // Raised before each call, so no two iterations of a run share a number.
  int32_t marker = 1000000;
  for (auto _ : state) UpdateMilestonesReached(p.tree.get(), ++marker);
}
BENCHMARK(BM_UpdateMilestonesReached)->Unit(benchmark::kMicrosecond);

void BM_CollectActsDependingOnRiskFailure(benchmark::State& state) {
  TDiamondPlan& p = Plan();
  for (auto _ : state) {
    // Made anew in each iteration so that collecting starts from an empty dictionary; its
    // destruction is therefore timed too. All 4999 chain activities lie below the failing risk.
    TNorvaneActRiskDict acts;
    CollectActsDependingOnRiskFailure(p.tree.get(), acts);
    benchmark::DoNotOptimize(acts.size());
  }
}
BENCHMARK(BM_CollectActsDependingOnRiskFailure)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillon

// Defines main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
