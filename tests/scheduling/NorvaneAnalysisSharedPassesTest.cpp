#include "scheduling/NorvaneAnalysisSharedPasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/MainThreadDispatcher.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneAnalysisMath.h"
#include "scheduling/NorvaneAnalysisScheduler.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "support/RandomPlanRecipe.h"

namespace quillon {
namespace {

using test::BuildPlanRecipe;
using test::InvariantPlanStart;
using test::MakeRandomPlanRecipe;
using test::TBuiltPlan;

constexpr int32_t kIterations = 48;

// A random portfolio; odd seeds get extra links between the activities of a project (from an
// earlier to a later one, often with offsets or a start-type end), so that later priority points
// often go on from work and start days the earlier ones left.
test::TPlanRecipe SharedPlanRecipe(uint64_t Seed) {
  test::TPlanRecipe recipe = MakeRandomPlanRecipe(Seed);
  if (Seed % 2 == 0) return recipe;
  test::TRecipeRandom random(Seed + 1000);
  const auto count = static_cast<int32_t>(recipe.Items.size());
  for (int32_t k = 0; k < count; ++k) {
    const int32_t source = random.Pick(count);
    const int32_t target = random.Pick(count);
    const auto& from = recipe.Items[static_cast<size_t>(source)];
    const auto& to = recipe.Items[static_cast<size_t>(target)];
    if (source >= target || from.Project != to.Project || from.Kind != test::TRecipeKind::Activity ||
        to.Kind != test::TRecipeKind::Activity) {
      continue;
    }
    test::TRecipeDependency link{.Source = source, .Target = target};
    if (random.Chance(50)) link.SourceType = DEPENDENCY_ACT_START;
    if (random.Chance(50)) link.SourceOffset = random.Between(1, 12);
    if (random.Chance(30)) link.TargetOffset = random.Between(1, 6);
    recipe.Dependencies.push_back(link);
  }
  return recipe;
}

// A random portfolio with its tree and an analysis instance prepared up to its last priority point
// (every priority point of the plan takes part), the way the analyses prepare theirs.
class SharedPlan {
 public:
  explicit SharedPlan(uint64_t Seed) : Built(BuildPlanRecipe(SharedPlanRecipe(Seed))) {
    Dispatcher = std::make_shared<ManualDispatcher>();
    MainThreadDispatcher::Install(Dispatcher);
    SetClock(std::make_shared<FixedClock>(InvariantPlanStart()));
    InitSystemConfigDefaults();
    Tree = TNorvaneProjectTree::Create(Built.Plan);
    Tree->BuildFullTree();
  }
  ~SharedPlan() {
    Instance.reset();
    MainThreadDispatcher::Install(nullptr);
    SetClock(nullptr);
  }

  // The analysed priority point: the open one of the highest priority number.
  std::shared_ptr<INorvaneMilestonesItem> LastPrioPoint() const {
    std::shared_ptr<INorvaneMilestonesItem> last;
    for (const auto& milestone : Built.Plan->GetMilestonesList()) {
      if (milestone && milestone->GetPriopoint() && (!last || milestone->GetPriority() > last->GetPriority())) last = milestone;
    }
    return last;
  }

  TNorvaneAnalysisScheduler_SchedulerInstance& Prepare() {
    Instance = std::make_unique<TNorvaneAnalysisScheduler_SchedulerInstance>(Built.Plan, Tree, InvariantPlanStart());
    Instance->AddActivePrioPointsUpTo(LastPrioPoint()->GetPriority());
    Instance->SortPrioPoints();
    Instance->SetWorkerCount(3);
    return *Instance;
  }

  // The tree's nodes of Type, in tree order.
  std::vector<std::shared_ptr<INorvanePTNode>> NodesOf(TNorvanePTNodeType Type) const {
    std::vector<std::shared_ptr<INorvanePTNode>> nodes;
    const auto collect = [&](const auto& Self, INorvanePTNode& Node) -> void {
      TNorvanePTNodeList* children = Node.Children();
      if (children == nullptr) return;
      for (const auto& child : *children) {
        if (child->GetNodeType() == Type) nodes.push_back(child);
        Self(Self, *child);
      }
    };
    collect(collect, *Tree);
    return nodes;
  }

  // Starts nothing: waits (pumping the main thread) until the run's end notice has arrived.
  void WaitForEnd(const std::vector<float>& Notices) const {
    ASSERT_TRUE(Dispatcher->PumpUntil(
        [&Notices] { return !Notices.empty() && Notices.back() == kNorvaneScheduler_ProgressDone; }, 120000));
  }

  TBuiltPlan Built;
  std::shared_ptr<ManualDispatcher> Dispatcher;
  std::shared_ptr<TNorvaneProjectTree> Tree;
  std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> Instance;
};

// What a plain loop on a fresh clone gives: its mean and failed passes; nullopt when a pass threw.
struct PlainResult {
  bool Threw = false;
  float Mean = 0;
  int32_t Failed = 0;
};

template <class Run>
PlainResult Plain(const TNorvaneAnalysisScheduler_SchedulerInstance& Instance, int32_t PPId, const Run& RunLoop) {
  auto clone = Instance.CreateClone();
  PlainResult result;
  try {
    RunLoop(*clone);
  } catch (const std::exception&) {
    result.Threw = true;
    return result;
  }
  result.Mean = clone->GetMCResultMeanWorkDay(PPId, TNS_MILESTONE, kIterations, &result.Failed);
  return result;
}

// The notices of an item (its index) arrived exactly when its plain loop ran through.
void ExpectNotice(const std::vector<float>& Notices, size_t Item, bool Expected) {
  const bool noticed = std::find(Notices.begin(), Notices.end(), static_cast<float>(Item)) != Notices.end();
  EXPECT_EQ(noticed, Expected) << "item " << Item;
}

class NorvaneAnalysisSharedPassesTest : public ::testing::TestWithParam<uint64_t> {};

// Each analysis run (with the items' passes sharing the reference's first priority points) stores
// for every item exactly what a plain loop of the item's own passes gives, on random portfolios of
// several projects and priority points, with offsets, risks, external activities, imaginary
// persons and personal rules.
TEST_P(NorvaneAnalysisSharedPassesTest, RunsGiveEveryItemExactlyThePlainLoopsResult) {
  const uint64_t seed = GetParam();
  SCOPED_TRACE("seed " + std::to_string(seed));
  SharedPlan plan(seed);
  const int32_t ppId = plan.LastPrioPoint()->GetMilestoneId();

  // Criticality: every activity and external activity, whether the priority point waits for it or not.
  {
    auto& instance = plan.Prepare();
    TNorvaneAnalysis_CriticalityItemList items;
    for (const auto type : {NPTNODE_ACT, NPTNODE_EXTACT}) {
      for (const auto& node : plan.NodesOf(type)) {
        auto item = std::make_shared<TNorvaneAnalysis_CriticalityItem>();
        item->Node = node;
        item->DeltaTime = 8;
        items.push_back(item);
      }
    }
    std::vector<float> notices;
    instance.RunCriticalityAnalysisInBackGround(ppId, items, [&](float v) { notices.push_back(v); }, kIterations);
    plan.WaitForEnd(notices);
    const PlainResult reference =
        Plain(instance, ppId, [](auto& clone) { clone.RunPreparedMonteCarloScheduling(kIterations, nullptr); });
    if (reference.Threw) {
      // A plan whose passes cannot be scheduled fails the run without results.
      EXPECT_EQ(notices, (std::vector<float>{kNorvaneAnalysis_ProgressFailed, kNorvaneScheduler_ProgressDone}));
      return;
    }
    EXPECT_EQ(notices.front(), kNorvaneAnalysis_ProgressReferenceDone);
    EXPECT_EQ(instance.GetReferenceMean(), reference.Mean);
    EXPECT_EQ(instance.GetReferenceFailedPasses(), reference.Failed);
    for (size_t k = 0; k < items.size(); ++k) {
      const auto& item = *items[k];
      const PlainResult plain =
          Plain(instance, ppId, [&item](auto& clone) { clone.RunPreparedMonteCarloScheduling(kIterations, &item); });
      ExpectNotice(notices, k, !plain.Threw);
      if (plain.Threw) continue;
      EXPECT_EQ(item.CriticalityResult, plain.Mean) << "item " << k;
      EXPECT_EQ(item.CriticalityScore, NorvaneAnalysis_CriticalityScore(plain.Mean, reference.Mean)) << "item " << k;
      EXPECT_EQ(item.FailedPasses, plain.Failed) << "item " << k;
    }
  }

  // Bottleneck: every activity, handed to the imaginary person the run picks.
  {
    auto& instance = plan.Prepare();
    TNorvaneAnalysis_BottleneckItemList items;
    for (const auto& node : plan.NodesOf(NPTNODE_ACT)) {
      auto item = std::make_shared<TNorvaneAnalysis_BottleneckItem>();
      item->Node = std::static_pointer_cast<INorvanePTActNode>(node);
      item->ScheduledWork = 20;
      items.push_back(item);
    }
    int32_t friendId = 1;
    for (const auto& person : plan.Built.Plan->GetPersonsList()) {
      if (person && person->GetImaginary() && !person->GetIsDeleted()) friendId = person->GetPersonID();
    }
    std::vector<float> notices;
    instance.RunBottleneckAnalysisInBackGround(ppId, items, [&](float v) { notices.push_back(v); }, kIterations);
    plan.WaitForEnd(notices);
    const PlainResult reference =
        Plain(instance, ppId, [](auto& clone) { clone.RunPreparedMonteCarloScheduling(kIterations, nullptr); });
    ASSERT_FALSE(reference.Threw);
    EXPECT_EQ(instance.GetReferenceMean(), reference.Mean);
    for (size_t k = 0; k < items.size(); ++k) {
      const auto& item = *items[k];
      const PlainResult plain = Plain(instance, ppId, [&item, friendId](auto& clone) {
        clone.RunPreparedBottleneckMonteCarloScheduling(kIterations, &item, friendId);
      });
      ExpectNotice(notices, k, !plain.Threw);
      if (plain.Threw) continue;
      EXPECT_TRUE(item.ResultCalculated) << "item " << k;
      EXPECT_EQ(item.BottleneckResultDays, plain.Mean - reference.Mean) << "item " << k;
      EXPECT_EQ(item.FailedPasses, plain.Failed) << "item " << k;
    }
  }

  // Key person: every person with 10 % more capacity.
  {
    auto& instance = plan.Prepare();
    TNorvaneAnalysis_KeyPersonItemList items;
    for (const auto& person : plan.Built.Plan->GetPersonsList()) {
      if (!person) continue;
      auto item = std::make_shared<TNorvaneAnalysis_KeyPersonItem>();
      item->Person = person;
      items.push_back(item);
    }
    std::vector<float> notices;
    instance.RunKeyPersonAnalysisInBackGround(ppId, items, [&](float v) { notices.push_back(v); },
                                              plan.LastPrioPoint()->GetPrjId(), kIterations);
    plan.WaitForEnd(notices);
    const float referenceMean = instance.GetReferenceMean();
    // The reference's sums, as the plain reference loop records them.
    auto referenceClone = instance.CreateClone();
    TNorvaneAnalysis_KeyPersonItemList plainItems;
    for (const auto& item : items) {
      auto copy = std::make_shared<TNorvaneAnalysis_KeyPersonItem>();
      copy->Person = item->Person;
      plainItems.push_back(copy);
    }
    for (auto& workType : referenceClone->WorkTypeAnalysisItems) {
      workType = std::make_shared<TNorvaneAnalysisScheduler_WorkTypeAnalysisItem>(*workType);
    }
    const int32_t prjId = plan.LastPrioPoint()->GetPrjId();
    referenceClone->RunReferenceKeyPersonMonteCarloScheduling(kIterations, plainItems, prjId);
    int32_t referenceFailed = 0;
    EXPECT_EQ(referenceMean, referenceClone->GetMCResultMeanWorkDay(ppId, TNS_MILESTONE, kIterations, &referenceFailed));
    EXPECT_EQ(instance.GetReferenceFailedPasses(), referenceFailed);
    const auto expectSums = [](const auto& Actual, const auto& Expected) {
      EXPECT_EQ(Actual.ProjectSums, Expected.ProjectSums);
      EXPECT_EQ(Actual.TotalSums, Expected.TotalSums);
      EXPECT_EQ(Actual.PrjP10, Expected.PrjP10);
      EXPECT_EQ(Actual.PrjP90, Expected.PrjP90);
      EXPECT_EQ(Actual.PrjExp, Expected.PrjExp);
      EXPECT_EQ(Actual.TotP25, Expected.TotP25);
      EXPECT_EQ(Actual.TotP75, Expected.TotP75);
      EXPECT_EQ(Actual.TotExp, Expected.TotExp);
    };
    for (size_t k = 0; k < items.size(); ++k) expectSums(*items[k], *plainItems[k]);
    ASSERT_EQ(instance.WorkTypeAnalysisItems.size(), referenceClone->WorkTypeAnalysisItems.size());
    for (size_t w = 0; w < instance.WorkTypeAnalysisItems.size(); ++w) {
      expectSums(*instance.WorkTypeAnalysisItems[w], *referenceClone->WorkTypeAnalysisItems[w]);
    }
    for (size_t k = 0; k < items.size(); ++k) {
      const auto& item = *items[k];
      const PlainResult plain = Plain(
          instance, ppId, [&item](auto& clone) { clone.RunPreparedKeyPersonMonteCarloScheduling(kIterations, &item); });
      ExpectNotice(notices, k, !plain.Threw);
      if (plain.Threw) continue;
      EXPECT_TRUE(item.ResultCalculated) << "item " << k;
      EXPECT_EQ(item.KeyPersonResultDays, plain.Mean - referenceMean) << "item " << k;
      EXPECT_EQ(item.FailedPasses, plain.Failed) << "item " << k;
    }
  }
}

// A pass resumed on another clone from the state kept before any of its priority points ends
// exactly as the whole pass: every entry's completion day, placed work and last work day, and the
// people's remaining capacity.
TEST_P(NorvaneAnalysisSharedPassesTest, APassResumedFromACheckpointEndsAsTheWholePass) {
  const uint64_t seed = GetParam();
  SCOPED_TRACE("seed " + std::to_string(seed));
  SharedPlan plan(seed);
  auto& instance = plan.Prepare();
  instance.AllocateScheduleTreeSpace();
  instance.BuildScheduleTree();
  instance.PrepareAnalysisTree();
  auto whole = instance.CreateClone();
  const int32_t points = whole->PrioPointCount;
  std::vector<TNorvaneAnalysisPassCheckpoint> kept(static_cast<size_t>(points));
  for (int32_t i = 0; i < 12; ++i) {
    whole->SetAllTimeToScheduleToPsuedoRandomSeqence();
    whole->DevSched->ResetDevSchedules();
    whole->BeginPass();
    try {
      for (int32_t k = 0; k < points; ++k) {
        kept[static_cast<size_t>(k)].Save(*whole, k);
        whole->SchedulePrioPoints(k, k + 1, true);
      }
    } catch (const std::exception&) {
      continue;  // a plan that cannot be scheduled: nothing to compare
    }
    for (int32_t k = 0; k < points; ++k) {
      SCOPED_TRACE("iteration " + std::to_string(i) + ", from priority point " + std::to_string(k));
      // A fresh clone: its visit marks lag behind the state it is given.
      auto resumed = instance.CreateClone();
      resumed->BeginPass();
      kept[static_cast<size_t>(k)].RestoreInto(*resumed);
      resumed->SchedulePrioPoints(k, points, true);
      for (int32_t e = 0; e < whole->ScheduleTree.UsedSchedulables; ++e) {
        const auto& expected = whole->ScheduleTree.Schedulable[static_cast<size_t>(e)];
        const auto& actual = resumed->ScheduleTree.Schedulable[static_cast<size_t>(e)];
        ASSERT_EQ(actual.DayCompleted, expected.DayCompleted) << "entry " << e;
        ASSERT_EQ(actual.TimeScheduled, expected.TimeScheduled) << "entry " << e;
        ASSERT_EQ(actual.LastWorkDay, expected.LastWorkDay) << "entry " << e;
      }
      for (int32_t p = 0; p < whole->DevSched->GetDevCount(); ++p) {
        const auto expected = whole->DevSched->DevAvailability(p);
        const auto actual = resumed->DevSched->DevAvailability(p);
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), actual.begin(), actual.end())) << "person " << p;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RandomPortfolios, NorvaneAnalysisSharedPassesTest,
                         ::testing::Range<uint64_t>(1, 33),
                         [](const auto& Info) { return "Seed" + std::to_string(Info.param); });

// Three priority points. The first (A) reaches its own work down its links, and the second's (B)
// up through the link from its activity to B's work and down again (where the arbiter may look),
// but not the other project's. People count from the first priority point that may place their
// work.
TEST(NorvaneAnalysisFirstReadersTest, APriorityPointReadsOnlyWhatItsLinksReach) {
  test::TPlanRecipe recipe;
  recipe.Projects = 2;
  recipe.Imaginary = {false, false, false};
  using test::TRecipeKind;
  recipe.Items = {
      {.Kind = TRecipeKind::Activity, .Project = 0, .P1 = 8, .P70 = 8, .Person = 0},     // 0 a0
      {.Kind = TRecipeKind::Milestone, .Project = 0, .PrioPoint = true, .Priority = 1},  // 1 A
      {.Kind = TRecipeKind::Activity, .Project = 0, .P1 = 8, .P70 = 8, .Person = 1},     // 2 b1
      {.Kind = TRecipeKind::Activity, .Project = 0, .P1 = 8, .P70 = 8, .Person = 1},     // 3 b2
      {.Kind = TRecipeKind::Milestone, .Project = 0, .PrioPoint = true, .Priority = 2},  // 4 B
      {.Kind = TRecipeKind::Activity, .Project = 1, .P1 = 8, .P70 = 8, .Person = 2},     // 5 c1
      {.Kind = TRecipeKind::Milestone, .Project = 1, .PrioPoint = true, .Priority = 3},  // 6 C
  };
  for (const auto& [source, target] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {2, 4}, {3, 4}, {0, 3}, {5, 6}}) {
    recipe.Dependencies.push_back(
        {.Source = source, .Target = target,
         .SourceType = NorvaneNewSourceType(test::RecipeEndKind(recipe.Items[static_cast<size_t>(source)].Kind)),
         .TargetType = NorvaneNewTargetType(test::RecipeEndKind(recipe.Items[static_cast<size_t>(target)].Kind))});
  }
  const TBuiltPlan built = BuildPlanRecipe(recipe);
  auto dispatcher = std::make_shared<ManualDispatcher>();
  MainThreadDispatcher::Install(dispatcher);
  auto tree = TNorvaneProjectTree::Create(built.Plan);
  tree->BuildFullTree();
  TNorvaneAnalysisScheduler_SchedulerInstance instance(built.Plan, tree, InvariantPlanStart());
  instance.AddActivePrioPointsUpTo(3);
  instance.SortPrioPoints();
  instance.AllocateScheduleTreeSpace();
  instance.BuildScheduleTree();
  instance.PrepareAnalysisTree();
  const TNorvaneAnalysisFirstReaders readers = NorvaneAnalysis_FindFirstReaders(instance);
  const auto entryOf = [&](size_t Item) {
    const INorvaneDataItem* row = built.Rows[Item].get();
    for (int32_t e = 0; e < instance.ScheduleTree.UsedSchedulables; ++e) {
      const TNorvaneScheduler_Schedulable_Row& rows = instance.ScheduleTree.Schedulable_Rows[static_cast<size_t>(e)];
      if (dynamic_cast<const INorvaneDataItem*>(rows.Act) == row || dynamic_cast<const INorvaneDataItem*>(rows.Milestone) == row) {
        return e;
      }
    }
    return -1;
  };
  ASSERT_EQ(instance.PrioPointCount, 3);
  const std::vector<std::pair<size_t, int32_t>> expected = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 2}, {6, 2}};
  for (const auto& [item, point] : expected) {
    const int32_t entry = entryOf(item);
    ASSERT_GE(entry, 0) << "item " << item;
    EXPECT_EQ(readers.OfEntry[static_cast<size_t>(entry)], point) << "item " << item;
  }
  EXPECT_EQ(readers.OfPerson[static_cast<size_t>(instance.DevSched->FindDevIndex(built.PersonIds[0]))], 0);
  EXPECT_EQ(readers.OfPerson[static_cast<size_t>(instance.DevSched->FindDevIndex(built.PersonIds[1]))], 1);
  EXPECT_EQ(readers.OfPerson[static_cast<size_t>(instance.DevSched->FindDevIndex(built.PersonIds[2]))], 2);
  MainThreadDispatcher::Install(nullptr);
}

}  // namespace
}  // namespace quillon
