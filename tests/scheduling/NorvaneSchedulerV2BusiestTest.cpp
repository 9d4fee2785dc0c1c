// The busiest-person bookkeeping of a pass: BusiestPerson keeps its answer and the list of persons
// with work between changes of the totals, and it and BusiestIdlePerson must give what a plain scan
// of the totals and of the free activities gives at every step of every pass, ties included.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "scheduling/NorvaneHypoExpDistRandom.h"
#include "scheduling/SchedulerTestSupport.h"

namespace quillon::test {
namespace {

// Passes as ScheduleAll makes them, comparing the busiest persons with plain scans before every step.
class BusiestProbe : public SteppedScheduler {
 public:
  using SteppedScheduler::SteppedScheduler;

  int32_t PassComparingBusiest() {
    int32_t compared = 0;
    StepThroughPass([&] {
      EXPECT_EQ(BusiestPerson(), PlainBusiest(false));
      EXPECT_EQ(BusiestIdlePerson(), PlainBusiest(true));
      ++compared;
      return ChooseNextActivity();
    });
    return compared;
  }

 private:
  // The first person with the greatest total above 0 (Idle: among those without a free activity);
  // nobody gives person 0 for the busiest and -1 for the idle.
  int32_t PlainBusiest(bool Idle) const {
    int32_t best = Idle ? -1 : 0;
    float most = 0;
    const auto& totals = ScheduleTree.DevTotalWork;
    for (size_t p = 0; p < totals.size(); ++p) {
      if (Idle && CountFreeActivitiesOf(static_cast<int32_t>(p)) != 0) continue;
      if (totals[p] > most) {
        most = totals[p];
        best = static_cast<int32_t>(p);
      }
    }
    return best;
  }
};

// Projects of chains of activities over a few shared persons, some activities waiting for two
// chains, each project's end a priority point: persons become idle and busy again all the time.
// With EqualHours every activity takes 8 hours, so that persons' totals are often equal.
void GenerateSharedPersonsPlan(SchedulerHarness& H, uint32_t Seed, int32_t Persons, bool EqualHours) {
  std::mt19937 random(Seed);
  const auto pick = [&](int32_t N) { return static_cast<int32_t>(random() % static_cast<uint32_t>(N)); };
  std::vector<int32_t> people;
  for (int32_t p = 0; p < Persons; ++p) people.push_back(H.AddPerson("P" + std::to_string(p)));
  for (int32_t project = 0; project < 6; ++project) {
    const int32_t prj = H.AddProject("Project " + std::to_string(project));
    auto point = H.AddPrioPoint(prj, "End " + std::to_string(project), 1 + pick(6));
    std::vector<std::shared_ptr<TNorvaneActItem>> previous;
    for (int32_t layer = 0; layer < 5; ++layer) {
      std::vector<std::shared_ptr<TNorvaneActItem>> current;
      for (int32_t chain = 0; chain < 3; ++chain) {
        auto act = H.AddAct(prj, "A" + std::to_string(layer) + "_" + std::to_string(chain), EqualHours ? 8 : 2 + pick(30),
                            people[static_cast<size_t>(pick(Persons))]);
        if (!previous.empty()) {
          H.Plan->AddDependency(previous[static_cast<size_t>(chain)], act);
          if (pick(3) == 0) H.Plan->AddDependency(previous[static_cast<size_t>(pick(3))], act);
        }
        current.push_back(act);
      }
      previous = current;
    }
    for (const auto& act : previous) H.Plan->AddDependency(act, point);
  }
}

struct BusiestCase {
  uint32_t Seed;
  int32_t Persons;
  bool EqualHours;
};

class SchedulerBusiestTest : public ::testing::TestWithParam<BusiestCase> {};

TEST_P(SchedulerBusiestTest, BusiestPersonsEqualPlainScansAtEveryStep) {
  SchedulerHarness h;
  GenerateSharedPersonsPlan(h, GetParam().Seed, GetParam().Persons, GetParam().EqualHours);
  h.Tree = TNorvaneProjectTree::Create(h.Plan);
  h.Tree->BuildFullTree();
  BusiestProbe probe(h.Plan, h.Tree, SchedulerTestStart());
  probe.AddAllActivePrioPoints();
  probe.SortPrioPoints();
  probe.RenumberPriorities();
  probe.AllocateScheduleTreeSpace();
  probe.BuildScheduleTree();
  NorvaneHypoExpDist_SeedThread(GetParam().Seed);
  int32_t compared = 0;
  for (int32_t pass = 0; pass < 10; ++pass) {
    if (pass == 0) {
      probe.SetAllTimeToScheduleToExpected();
    } else {
      probe.SetAllTimeToScheduleToRandom();
    }
    probe.DevSched->ResetDevSchedules();
    compared += probe.PassComparingBusiest();
  }
  EXPECT_GT(compared, 500);
}

INSTANTIATE_TEST_SUITE_P(Plans, SchedulerBusiestTest,
                         ::testing::Values(BusiestCase{1, 1, false}, BusiestCase{2, 3, false}, BusiestCase{3, 5, false},
                                           BusiestCase{4, 9, false}, BusiestCase{5, 17, false}, BusiestCase{6, 5, true},
                                           BusiestCase{7, 6, true}, BusiestCase{8, 9, true}, BusiestCase{9, 17, true}),
                         [](const auto& info) {
                           return "Seed" + std::to_string(info.param.Seed) + "Persons" +
                                  std::to_string(info.param.Persons) + (info.param.EqualHours ? "EqualHours" : "");
                         });

}  // namespace
}  // namespace quillon::test
