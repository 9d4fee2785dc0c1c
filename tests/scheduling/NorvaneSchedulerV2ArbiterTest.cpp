// The arbiter remembers the answers of its weight walks within one arbitration step. Its weights
// must be those of the plain recursion, also on plans whose risks lead back to themselves (the work
// that resolves a failed risk waits for its failure). This test walks passes over generated plans
// step by step and compares the busiest person with a plain search, every candidate's weight with a
// plain recursion written here, and the choice with the least plain weight (ties: the greater
// arbiter value, then the earlier slot). On plans without risks the arbiter may choose a candidate
// by an upper bound of its weight, without weighing it; only the chosen one may then hold a weight
// above its plain one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "scheduling/NorvaneHypoExpDistRandom.h"
#include "scheduling/SchedulerTestSupport.h"

namespace quillon::test {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

class ArbiterProbe : public SteppedScheduler {
 public:
  using SteppedScheduler::SteppedScheduler;

  // One pass as ScheduleAll makes it, comparing the weights of every arbitration step.
  int32_t PassComparingWeights() {
    int32_t compared = 0;
    StepThroughPass([&] {
      EXPECT_EQ(BusiestPerson(), PlainBusiest());
      const std::vector<std::pair<int32_t, float>> plain = PlainWeights();
      const int32_t chosen = ChooseNextActivity();
      if (!plain.empty()) {
        EXPECT_EQ(chosen, PlainChoice(plain));
      }
      CheckRememberedSums();
      for (const auto& [entry, weight] : plain) {
        const float arbiter = ArbiterWeight(entry);
        if (entry == chosen && arbiter != weight) {
          EXPECT_GT(arbiter, weight) << "entry " << entry;
          ++Bounded;
        } else {
          EXPECT_EQ(arbiter, weight) << "entry " << entry;
        }
        ++compared;
      }
      return chosen;
    });
    return compared;
  }

  // Steps whose choice held a bound of its weight above the plain weight.
  int32_t Bounded = 0;
  // Remembered sums compared with the plain recursion (CheckRememberedSums).
  int32_t RememberedChecked = 0;

  // Every sum the arbiter remembers after a step, updated by the changes or summed afresh, must be
  // the plain recursion's, bit for bit, with the entry's own unplaced work beside it.
  void CheckRememberedSums() {
    for (int32_t e = 0; e < ScheduleTree.UsedSchedulables; ++e) {
      const auto remembered = RememberedPathSum(e);
      if (!remembered) continue;
      TStackSet stack;
      const auto& entry = ScheduleTree.Schedulable[static_cast<size_t>(e)];
      const float own = entry.NodeType == TNS_ACTIVITY ? std::max(0.0F, entry.ExpectedTime - entry.TimeScheduled) : 0.0F;
      EXPECT_EQ(remembered->first, PlainPathWorkSum(e, stack)) << "entry " << e;
      EXPECT_EQ(remembered->second, own) << "entry " << e;
      ++RememberedChecked;
    }
  }

  // Asks for the nearest work of every entry towards every person (and towards the unassigned
  // activities), forgetting the answers about two persons at random between the rounds as a
  // bottleneck run does between its items, so that the table fills with forgotten answers and is
  // made again without them; every answer must be the plain walk's. Returns the answers compared.
  int32_t CompareNearestWorkWhileForgetting(uint32_t Seed, int32_t Rounds) {
    std::mt19937 random(Seed);
    PrepareForPasses();
    const int32_t persons = DevSched->GetDevCount();
    int32_t compared = 0;
    for (int32_t round = 0; round < Rounds; ++round) {
      for (int32_t e = 0; e < ScheduleTree.UsedSchedulables; ++e) {
        for (int32_t person = -1; person < persons; ++person) {
          std::vector<int32_t> found = NearestWorkFor(e, person);
          std::sort(found.begin(), found.end());
          if (found != PlainNearestWork(e, person)) {
            ADD_FAILURE() << "entry " << e << ", person " << person << ", round " << round;
            return compared;
          }
          ++compared;
        }
      }
      const auto person = [&] { return static_cast<int32_t>(random() % static_cast<uint32_t>(persons + 1)) - 1; };
      ForgetNearestWorkOf({person(), person()});
    }
    return compared;
  }

  // The activities of Person reachable forward from Entry through the dependents without passing
  // another such activity, ascending.
  std::vector<int32_t> PlainNearestWork(int32_t Entry, int32_t Person) const {
    std::vector<int32_t> found;
    std::vector<bool> seen(static_cast<size_t>(ScheduleTree.UsedSchedulables), false);
    std::vector<int32_t> queue{Entry};
    for (size_t next = 0; next < queue.size(); ++next) {
      for (const int32_t* p = DependentsBegin(queue[next]); p != DependentsEnd(queue[next]); ++p) {
        const int32_t target = ScheduleTree.Dependency[static_cast<size_t>(*p)].TargetIndex;
        if (target < 0 || seen[static_cast<size_t>(target)]) continue;
        seen[static_cast<size_t>(target)] = true;
        const auto& entry = ScheduleTree.Schedulable[static_cast<size_t>(target)];
        if (entry.NodeType == TNS_ACTIVITY && entry.DevIdx == Person) {
          found.push_back(target);
        } else {
          queue.push_back(target);
        }
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // Adds and removes entries of the free-node set at random, comparing its slots after every change
  // with a plain list: an entry fills the lowest hole, else goes to the end; removing the last slot
  // shortens the list, removing another leaves a hole. Returns the changes made.
  int32_t ChangeFreeNodesAtRandom(uint32_t Seed, int32_t Changes) {
    std::mt19937 random(Seed);
    PrepareForPasses();
    ClearFreeNodes();
    std::vector<int32_t> plain;
    std::vector<int32_t> entries;
    for (int32_t e = 0; e < ScheduleTree.UsedSchedulables; ++e) {
      if (!IsDone(e)) entries.push_back(e);
    }
    int32_t changes = 0;
    for (; changes < Changes; ++changes) {
      // Mostly among a few entries, so that holes open and fill again.
      const size_t pool = std::min<size_t>(entries.size(), changes % 200 < 100 ? 12 : entries.size());
      const int32_t entry = entries[random() % pool];
      const auto at = std::find(plain.begin(), plain.end(), entry);
      if (at == plain.end()) {
        EXPECT_TRUE(AddFreeNode(entry));
        const auto hole = std::find(plain.begin(), plain.end(), -1);
        if (hole != plain.end()) {
          *hole = entry;
        } else {
          plain.push_back(entry);
        }
      } else {
        RemoveFreeNode(entry);
        *at = -1;
        if (at + 1 == plain.end()) plain.pop_back();
      }
      // An entry already in the set stays where it is.
      if (!plain.empty() && plain.front() >= 0) {
        EXPECT_FALSE(AddFreeNode(plain.front()));
      }
      const std::vector<int32_t> slots(ScheduleTree.FreeNodes.begin(),
                                       ScheduleTree.FreeNodes.begin() + ScheduleTree.UsedFreeNodes);
      if (slots != plain) {
        ADD_FAILURE() << "free-node slots differ after change " << changes;
        break;
      }
    }
    return changes;
  }

 private:
  // The entry ChooseNextActivity must take from the plain weights (in slot order).
  int32_t PlainChoice(const std::vector<std::pair<int32_t, float>>& Weights) const {
    int32_t chosen = -1;
    float best = kInfinity;
    double bestArbiter = -std::numeric_limits<double>::infinity();
    for (const auto& [entry, weight] : Weights) {
      const double arbiter = ScheduleTree.Schedulable_Facts[static_cast<size_t>(entry)].WeightArbiter;
      if (weight < best || (weight == best && arbiter > bestArbiter)) {
        chosen = entry;
        best = weight;
        bestArbiter = arbiter;
      }
    }
    return chosen;
  }

  // The first person with the greatest expected work left above 0; person 0 when nobody has any.
  int32_t PlainBusiest() const {
    int32_t busiest = 0;
    float most = 0;
    for (size_t p = 0; p < ScheduleTree.DevTotalWork.size(); ++p) {
      if (ScheduleTree.DevTotalWork[p] > most) {
        most = ScheduleTree.DevTotalWork[p];
        busiest = static_cast<int32_t>(p);
      }
    }
    return busiest;
  }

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

// Offsets: no risks, and links with hours of offset that keep every sum shrinking (source offsets
// of both kinds, completion-type target offsets), so that work is placed in chunks.
enum class Risks { None, Few, Many, Offsets };

// Layers of activities joined at random (diamonds), with risks between layers whose failure needs
// its own resolving work, and two priority points. With many risks every layer ends in 12 risks
// (more than 32 in all, over fewer layers: the arbiter then walks the weights without its
// reachability cache; the plain recursion written here is exponential, so the plan stays small).
// Without risks, the layers are wider and more, so that candidates compete over long stretches.
void GeneratePlan(SchedulerHarness& h, uint32_t Seed, Risks Kind) {
  const bool ManyRisks = Kind == Risks::Many;
  std::mt19937 random(Seed);
  const int32_t prj = h.AddProject("P");
  std::vector<int32_t> people;
  for (int i = 0; i < 4; ++i) people.push_back(h.AddPerson("P" + std::to_string(i)));
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  std::vector<TNorvaneDependencyElement> previous;
  auto m1 = h.AddPrioPoint(prj, "M1", 1);
  auto m2 = h.AddPrioPoint(prj, "M2", 2);
  const bool riskless = Kind == Risks::None || Kind == Risks::Offsets;
  const int layers = ManyRisks ? 3 : riskless ? 10 : 6;
  const int width = riskless ? 6 : 4;
  for (int layer = 0; layer < layers; ++layer) {
    std::vector<TNorvaneDependencyElement> current;
    for (int i = 0; i < width; ++i) {
      auto act = h.Plan->AddAct({.Project = prj, .Name = "A" + std::to_string(layer) + std::to_string(i),
                                 .P1 = 2.0 + pick(10), .P70 = 14.0 + pick(20), .Developer = people[static_cast<size_t>(pick(4))]});
      for (const auto& before : previous) {
        if (pick(3) != 0) continue;
        if (Kind == Risks::Offsets && pick(2) == 0) {
          TPlanFixture::TDependencyFields fields;
          fields.SourceType = pick(2) == 0 ? DEPENDENCY_ACT_COMPLETE : DEPENDENCY_ACT_START;
          fields.SourceOffset = pick(3) * 4;
          if (pick(2) == 0) {
            fields.TargetType = DEPENDENCY_ACT_COMPLETE;
            fields.TargetOffset = 2 + pick(6);
          }
          h.Plan->AddDependency(before, act, fields);
        } else {
          h.Plan->AddDependency(before, act);
        }
      }
      current.push_back(act);
    }
    const int risks = ManyRisks ? 12 : (Kind == Risks::Few && layer % 2 == 1 ? 1 : 0);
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
  Risks Kind;
};

// The plan of Case and a probe on its schedule tree, built as a run builds it.
struct ProbedPlan {
  explicit ProbedPlan(const ArbiterCase& Case) {
    GeneratePlan(Harness, Case.Seed, Case.Kind);
    Harness.Tree = TNorvaneProjectTree::Create(Harness.Plan);
    Harness.Tree->BuildFullTree();
    Probe = std::make_unique<ArbiterProbe>(Harness.Plan, Harness.Tree, SchedulerTestStart());
    Probe->AddAllActivePrioPoints();
    Probe->SortPrioPoints();
    Probe->RenumberPriorities();
    Probe->AllocateScheduleTreeSpace();
    Probe->BuildScheduleTree();
  }
  SchedulerHarness Harness;
  std::unique_ptr<ArbiterProbe> Probe;
};

// Passes over the plan of Case, comparing every arbitration step; returns the weights compared and
// counts in Bounded the steps whose choice held a bound above its plain weight.
int32_t ComparePasses(const ArbiterCase& Case, int32_t& Bounded) {
  ProbedPlan plan(Case);
  ArbiterProbe& probe = *plan.Probe;
  NorvaneHypoExpDist_SeedThread(Case.Seed);
  int32_t compared = 0;
  const int passes = Case.Kind == Risks::Many ? 8 : 30;
  for (int pass = 0; pass < passes; ++pass) {
    if (pass == 0) {
      probe.SetAllTimeToScheduleToExpected();
    } else {
      probe.SetAllTimeToScheduleToRandom();
    }
    probe.DevSched->ResetDevSchedules();
    compared += probe.PassComparingWeights();
  }
  Bounded = probe.Bounded;
  return compared;
}

class SchedulerArbiterTest : public ::testing::TestWithParam<ArbiterCase> {};

TEST_P(SchedulerArbiterTest, RememberedWeightsEqualThePlainRecursion) {
  int32_t bounded = 0;
  EXPECT_GT(ComparePasses(GetParam(), bounded), 100);
}

// Every remembered sum holds at every step of passes over plans without risks, with and without
// offsets (plans with risks are checked the same way by the weights' test).
TEST(SchedulerArbiterSumsTest, RememberedSumsEqualThePlainRecursionAtEveryStep) {
  for (const ArbiterCase& plan : {ArbiterCase{20, Risks::None}, ArbiterCase{21, Risks::None},
                                  ArbiterCase{22, Risks::Offsets}, ArbiterCase{23, Risks::Offsets},
                                  ArbiterCase{24, Risks::Offsets}}) {
    ProbedPlan probed(plan);
    ArbiterProbe& probe = *probed.Probe;
    NorvaneHypoExpDist_SeedThread(plan.Seed);
    for (int pass = 0; pass < 20; ++pass) {
      if (pass == 0) {
        probe.SetAllTimeToScheduleToExpected();
      } else {
        probe.SetAllTimeToScheduleToRandom();
      }
      probe.DevSched->ResetDevSchedules();
      probe.PassComparingWeights();
    }
    EXPECT_GT(probe.RememberedChecked, 1000) << "seed " << plan.Seed;
  }
}

TEST(SchedulerArbiterBoundTest, PlansWithoutRisksAreChosenByBounds) {
  int32_t total = 0;
  for (uint32_t seed = 10; seed <= 12; ++seed) {
    int32_t bounded = 0;
    ComparePasses({seed, Risks::None}, bounded);
    total += bounded;
  }
  EXPECT_GT(total, 0);
}

TEST(SchedulerNearestWorkTest, AnswersEqualThePlainWalkWhileThePersonsAnswersAreForgotten) {
  for (const ArbiterCase& plan : {ArbiterCase{30, Risks::None}, ArbiterCase{31, Risks::Few}}) {
    ProbedPlan probed(plan);
    EXPECT_GT(probed.Probe->CompareNearestWorkWhileForgetting(plan.Seed, 40), 1000) << "seed " << plan.Seed;
  }
}

TEST(SchedulerFreeNodeSetTest, FillsTheLowestHoleFirst) {
  ProbedPlan plan({10, Risks::None});
  EXPECT_EQ(plan.Probe->ChangeFreeNodesAtRandom(3, 2000), 2000);
}

INSTANTIATE_TEST_SUITE_P(Plans, SchedulerArbiterTest,
                         ::testing::Values(ArbiterCase{1, Risks::Few}, ArbiterCase{2, Risks::Few},
                                           ArbiterCase{3, Risks::Few}, ArbiterCase{4, Risks::Few},
                                           ArbiterCase{5, Risks::Few}, ArbiterCase{6, Risks::Few},
                                           ArbiterCase{7, Risks::Many}, ArbiterCase{8, Risks::Many},
                                           ArbiterCase{9, Risks::Many}, ArbiterCase{10, Risks::None},
                                           ArbiterCase{11, Risks::None}, ArbiterCase{12, Risks::None},
                                           ArbiterCase{13, Risks::None}, ArbiterCase{14, Risks::None},
                                           ArbiterCase{15, Risks::None}, ArbiterCase{16, Risks::Offsets},
                                           ArbiterCase{17, Risks::Offsets}),
                         [](const auto& info) {
                           const char* kind = info.param.Kind == Risks::None      ? "NoRisks"
                                              : info.param.Kind == Risks::Few     ? "FewRisks"
                                              : info.param.Kind == Risks::Offsets ? "Offsets"
                                                                                  : "ManyRisks";
                           return kind + std::to_string(info.param.Seed);
                         });

}  // namespace
}  // namespace quillon::test
