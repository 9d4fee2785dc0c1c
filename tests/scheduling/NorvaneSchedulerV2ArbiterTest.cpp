// The arbiter remembers the answers of its weight walks within one arbitration step. Its weights
// must be those of the plain recursion, also on plans whose risks lead back to themselves (the work
// that resolves a failed risk waits for its failure). This test walks passes over generated plans
// step by step and compares every candidate's weight with a plain recursion written here.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include "scheduling/NorvaneHypoExpDistRandom.h"
#include "scheduling/SchedulerTestSupport.h"

namespace quillon::test {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

class ArbiterProbe : public TNorvaneScheduler_SchedulerInstance {
 public:
  using TNorvaneScheduler_SchedulerInstance::TNorvaneScheduler_SchedulerInstance;

  // One pass as ScheduleAll makes it, comparing the weights of every arbitration step.
  int32_t PassComparingWeights() {
    int32_t compared = 0;
    ResetPossibleStartDays();
    for (int32_t i = 0; i < PrioPointCount; ++i) {
      const int32_t m = PrioPoints[static_cast<size_t>(i)].SchedulableIndex;
      auto& point = ScheduleTree.Schedulable[static_cast<size_t>(m)];
      ClearFreeNodes();
      ClearDevTotalWork();
      ++CurrentMark;
      FindMarkSumAndAddFreeNodesFor(m);
      while (point.DayCompleted == -1) {
        for (int32_t r = NextFreeNonActivity(); r >= 0; r = NextFreeNonActivity()) {
          if (!ScheduleNode(r)) {
            point.DayCompleted = kNorvaneScheduler_FailedDay;
            break;
          }
          RemoveFreeNode(r);
          FreeReadyDependents(r);
        }
        const std::vector<std::pair<int32_t, float>> plain = PlainWeights();
        const int32_t chosen = ChooseNextActivity();
        for (const auto& [entry, weight] : plain) {
          EXPECT_EQ(ScheduleTree.Schedulable[static_cast<size_t>(entry)].WeightSelf, weight) << "entry " << entry;
          ++compared;
        }
        if (chosen < 0) break;
        if (ScheduleTree.Schedulable[static_cast<size_t>(chosen)].DevIdx < 0 || !ScheduleNode(chosen)) {
          point.DayCompleted = kNorvaneScheduler_FailedDay;
          continue;
        }
        if (IsDone(chosen)) {
          RemoveFreeNode(chosen);
          FreeReadyDependents(chosen);
        }
      }
    }
    return compared;
  }

 private:
  // The weights ChooseNextActivity is about to compute, by the plain recursion.
  std::vector<std::pair<int32_t, float>> PlainWeights() {
    std::vector<std::pair<int32_t, float>> weights;
    const int32_t busiest = BusiestPerson();
    const int32_t count = CountFreeActivitiesOf(busiest);
    if (count == 1) return weights;
    const int32_t person = count >= 2 ? BusiestIdlePerson() : busiest;
    for (int32_t s = 0; s < ScheduleTree.UsedFreeNodes; ++s) {
      const int32_t entry = ScheduleTree.FreeNodes[static_cast<size_t>(s)];
      if (entry < 0) continue;
      const auto& candidate = ScheduleTree.Schedulable[static_cast<size_t>(entry)];
      if (candidate.NodeType != TNS_ACTIVITY || (count >= 2 && candidate.DevIdx != busiest)) continue;
      float weight = kInfinity;
      for (const int32_t* p = DependentsBegin(entry); p != DependentsEnd(entry); ++p) {
        TStackSet stack;
        weight = std::min(weight, PlainDependentWeight(*p, person, stack));
      }
      weights.emplace_back(entry, weight);
    }
    // A single candidate wins whatever its weight, and the arbiter does not weigh it.
    if (weights.size() == 1) weights.clear();
    return weights;
  }

  float PlainDependentWeight(int32_t Position, int32_t Person, TStackSet& Stack) {
    const int32_t t = ScheduleTree.Dependency[static_cast<size_t>(Position)].TargetIndex;
    float result = kInfinity;
    if (Stack.Contains(t)) return result;
    const auto& target = ScheduleTree.Schedulable[static_cast<size_t>(t)];
    if (target.NodeType == TNS_ACTIVITY && target.DevIdx == Person) {
      TStackSet fresh;
      return PlainPathWorkSum(t, fresh);
    }
    if (target.NodeType == TNS_RISK) {
      if (!Stack.Push(t)) throw std::runtime_error("Too deep DiscRisk nesting");
      for (const auto path : {TNS_PATH_SUCCESS, TNS_PATH_FAIL}) {
        for (const int32_t* p = DependentsBegin(t); p != DependentsEnd(t); ++p) {
          if (OnPath(t, *p, path)) result = std::min(result, PlainDependentWeight(*p, Person, Stack));
        }
      }
      Stack.Pop();
      return result;
    }
    for (const int32_t* p = DependentsBegin(t); p != DependentsEnd(t); ++p) {
      result = std::min(result, PlainDependentWeight(*p, Person, Stack));
    }
    return result;
  }

  float PlainPathWorkSum(int32_t Entry, TStackSet& Stack) {
    if (Stack.Contains(Entry)) return 0;
    const auto& entry = ScheduleTree.Schedulable[static_cast<size_t>(Entry)];
    float sum = 0;
    for (int32_t p = entry.DependencyIndex; p >= 0 && p < entry.DependencyIndex + entry.DependencyCount; ++p) {
      if (!IsDependencyBlocking(p)) continue;
      const int32_t source = ScheduleTree.Dependency[static_cast<size_t>(p)].SourceIndex;
      float before;
      if (entry.NodeType == TNS_RISK) {
        if (!Stack.Push(Entry)) throw std::runtime_error("Too deep DiscRisk nesting");
        before = PlainPathWorkSum(source, Stack);
        Stack.Pop();
      } else {
        before = PlainPathWorkSum(source, Stack);
      }
      const auto& s = ScheduleTree.Schedulable[static_cast<size_t>(source)];
      sum += before + (s.NodeType == TNS_ACTIVITY ? std::max(0.0F, s.ExpectedTime - s.TimeScheduled) : 0.0F);
    }
    return sum;
  }
};

// Layers of activities joined at random (diamonds), with risks between layers whose failure needs
// its own resolving work, and two priority points. With ManyRisks every layer ends in 6 risks (more
// than 32 in all, over fewer layers: the arbiter then walks the weights without its reachability
// cache; the plain recursion written here is exponential, so the plan stays small).
void GeneratePlan(SchedulerHarness& h, uint32_t Seed, bool ManyRisks) {
  std::mt19937 random(Seed);
  const int32_t prj = h.AddProject("P");
  std::vector<int32_t> people;
  for (int i = 0; i < 4; ++i) people.push_back(h.AddPerson("P" + std::to_string(i)));
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  std::vector<TNorvaneDependencyElement> previous;
  auto m1 = h.AddPrioPoint(prj, "M1", 1);
  auto m2 = h.AddPrioPoint(prj, "M2", 2);
  const int layers = ManyRisks ? 3 : 6;
  for (int layer = 0; layer < layers; ++layer) {
    std::vector<TNorvaneDependencyElement> current;
    for (int i = 0; i < 4; ++i) {
      auto act = h.Plan->AddAct({.Project = prj, .Name = "A" + std::to_string(layer) + std::to_string(i),
                                 .P1 = 2.0 + pick(10), .P70 = 14.0 + pick(20), .Developer = people[static_cast<size_t>(pick(4))]});
      for (const auto& before : previous) {
        if (pick(3) == 0) h.Plan->AddDependency(before, act);
      }
      current.push_back(act);
    }
    const int risks = ManyRisks ? 12 : (layer % 2 == 1 ? 1 : 0);
    for (int r = 0; r < risks; ++r) {
      const std::string name = std::to_string(layer) + "_" + std::to_string(r);
      auto risk = h.Plan->AddDiscRisk({.Project = prj, .Name = "R" + name, .Probability = 20.0 + pick(60)});
      auto fix = h.Plan->AddAct({.Project = prj, .Name = "Fix" + name, .P1 = 4, .P70 = 12,
                                 .Developer = people[static_cast<size_t>(pick(4))]});
      h.Plan->AddDependency(current[static_cast<size_t>(pick(4))], risk);
      h.Plan->AddDependency(current[static_cast<size_t>(pick(4))], risk);
      h.Plan->AddDependency(risk, fix, {.SourceType = DEPENDENCY_RISKFAILED});
      h.Plan->AddDependency(fix, risk, {.TargetType = DEPENDENCY_RISKRESOLVED});
      current.push_back(risk);
    }
    previous = current;
    if (layer == layers / 2) {
      for (const auto& item : current) h.Plan->AddDependency(item, m1);
    }
  }
  for (const auto& item : previous) h.Plan->AddDependency(item, m2);
}

struct ArbiterCase {
  uint32_t Seed;
  bool ManyRisks;
};

class SchedulerArbiterTest : public ::testing::TestWithParam<ArbiterCase> {};

TEST_P(SchedulerArbiterTest, RememberedWeightsEqualThePlainRecursion) {
  SchedulerHarness h;
  GeneratePlan(h, GetParam().Seed, GetParam().ManyRisks);
  h.Tree = TNorvaneProjectTree::Create(h.Plan);
  h.Tree->BuildFullTree();
  ArbiterProbe probe(h.Plan, h.Tree, SchedulerTestStart());
  probe.AddAllActivePrioPoints();
  probe.SortPrioPoints();
  probe.RenumberPriorities();
  probe.AllocateScheduleTreeSpace();
  probe.BuildScheduleTree();
  NorvaneHypoExpDist_SeedThread(GetParam().Seed);
  int32_t compared = 0;
  const int passes = GetParam().ManyRisks ? 8 : 30;
  for (int pass = 0; pass < passes; ++pass) {
    if (pass == 0) {
      probe.SetAllTimeToScheduleToExpected();
    } else {
      probe.SetAllTimeToScheduleToRandom();
    }
    probe.DevSched->ResetDevSchedules();
    compared += probe.PassComparingWeights();
  }
  EXPECT_GT(compared, 100);
}

INSTANTIATE_TEST_SUITE_P(Plans, SchedulerArbiterTest,
                         ::testing::Values(ArbiterCase{1, false}, ArbiterCase{2, false}, ArbiterCase{3, false},
                                           ArbiterCase{4, false}, ArbiterCase{5, false}, ArbiterCase{6, false},
                                           ArbiterCase{7, true}, ArbiterCase{8, true}, ArbiterCase{9, true}),
                         [](const auto& info) {
                           return (info.param.ManyRisks ? "ManyRisks" : "FewRisks") + std::to_string(info.param.Seed);
                         });

}  // namespace
}  // namespace quillon::test
