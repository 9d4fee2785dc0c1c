/*
 * Tests the analyses that schedule a plan many times with random work times to see how an activity
 * or a person affects the end of a milestone. AnalysisPlan sets up a small plan with a fixed clock
 * and a manual dispatcher and prepares a scheduler instance from it; the tests then run clones of
 * that instance and compare their mean end days. Clones of one instance draw the same numbers,
 * which is why several checks ask for exact equality. The later tests run whole analyses as
 * background jobs, whose results reach the items only through the dispatcher.
 */
#include "scheduling/NorvaneAnalysisScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/MainThreadDispatcher.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneAnalysisMath.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"

namespace quillon {
namespace {

// Day 0 is Monday 2024-01-08; Saturdays and Sundays are free, other days have 8 hours.
const TDateTime kMonday = EncodeDate(2024, 1, 8);

// Owns the plan, the tree and the global test setup. The dispatcher and the clock are installed
// globally, so only one AnalysisPlan may live at a time. Tests declare it before the instance, so
// the instance is destroyed first and can still end its run while both are in place.
class AnalysisPlan {
 public:
  AnalysisPlan() : Plan(TPlanFixture::Create()) {
    Dispatcher = std::make_shared<ManualDispatcher>();
    MainThreadDispatcher::Install(Dispatcher);
    // Time stands still at day 0, so the timestamp of a finished run can be compared with kMonday
    // exactly.
    SetClock(std::make_shared<FixedClock>(kMonday));
    InitSystemConfigDefaults();
    TPlanFixture::TCategoryFields category;
    category.Name = "Portfolio";
    Category = Plan->AddCategory(category)->GetCategoryId();
    // Days of the week count from Monday as 0, so 5 and 6 are Saturday and Sunday.
    AddGeneralRule(TNWS_DOWFFREE, 5);
    AddGeneralRule(TNWS_DOWHOLIDAY, 6);
  }
  ~AnalysisPlan() {
    MainThreadDispatcher::Install(nullptr);
    SetClock(nullptr);
  }

  void AddGeneralRule(TNorvaneWorkScheduleRuleType Type, int32_t DoW, float Effect = 0, int32_t Person = 0) {
    TPlanFixture::TScheduleRuleFields rule;
    rule.Person = Person;
    rule.RuleType = static_cast<int32_t>(Type);
    rule.ConditionDoW = DoW;
    rule.Effect = Effect;
    Plan->AddScheduleRule(rule);
  }
  int32_t AddProject(const std::string& Name, TNorvaneProjectStatus Status = PRJSTATUS_ACTIVE) {
    TPlanFixture::TProjectFields fields;
    fields.Name = Name;
    fields.Category = Category;
    fields.Status = Status;
    return Plan->AddProject(fields)->GetPrjID();
  }
  std::shared_ptr<TNorvanePersonsItem> AddPerson(const std::string& Initials, bool Imaginary = false) {
    TPlanFixture::TPersonFields fields;
    fields.Initials = Initials;
    auto person = Plan->AddPerson(fields);
    person->SetImaginary(Imaginary);
    return person;
  }
  // An activity of Min hours at least and a 70 % value of P70 (Min alone: exactly Min hours).
  std::shared_ptr<TNorvaneActItem> AddAct(int32_t Project, const std::string& Name, double Min, int32_t Person,
                                          double P70 = 0, int32_t WorkType = 1) {
    TPlanFixture::TActFields fields;
    fields.Project = Project;
    fields.Name = Name;
    fields.P1 = Min;
    fields.P70 = P70 > 0 ? P70 : Min;
    fields.Developer = Person;
    fields.WorkType = WorkType;
    return Plan->AddAct(fields);
  }
  std::shared_ptr<TNorvaneMilestonesItem> AddPrioPoint(int32_t Project, const std::string& Name, int32_t Priority) {
    TPlanFixture::TMilestoneFields fields;
    fields.Project = Project;
    fields.Name = Name;
    fields.Priopoint = true;
    fields.Priority = Priority;
    return Plan->AddMilestone(fields);
  }
  // The plan takes the arguments the other way round: DependsOn(m, act) means that m waits for act
  // and becomes AddDependency(act, m).
  void DependsOn(const TNorvaneDependencyElement& Target, const TNorvaneDependencyElement& Source) {
    Plan->AddDependency(Source, Target);
  }

  // Makes a new tree from the plan as it stands now. A test that changes a dependency afterwards
  // has to call this again, because Prepare keeps a tree that already exists.
  void BuildTree() {
    Tree = TNorvaneProjectTree::Create(Plan);
    Tree->BuildFullTree();
  }
  std::shared_ptr<INorvanePTNode> Node(int32_t Id, TNorvanePTNodeType Type) const {
    std::shared_ptr<INorvanePTNode> found;
    Tree->FindChild(Id, Type, found);
    return found;
  }
  // An instance prepared the way the analyses prepare theirs, with the tree built and copied.
  std::unique_ptr<TNorvaneAnalysisScheduler_SchedulerInstance> Prepare(int32_t LastPrio, int32_t Passes) {
    if (!Tree) BuildTree();
    auto instance = std::make_unique<TNorvaneAnalysisScheduler_SchedulerInstance>(Plan, Tree, kMonday);
    // The limit is inclusive: with LastPrio 2 the points of priority 1 and 2 are taken and 3 is
    // left out. PassesOnARebuiltTreeWeighItsOwnDependencies repeats the steps from here to
    // PrepareAnalysisTree on a used instance, so a change here belongs there as well.
    instance->AddActivePrioPointsUpTo(LastPrio);
    instance->SortPrioPoints();
    instance->AllocateScheduleTreeSpace();
    instance->BuildScheduleTree();
    instance->PrepareAnalysisTree();
    instance->MCPassCount = Passes;
    return instance;
  }

  std::shared_ptr<TPlanFixture> Plan;
  std::shared_ptr<ManualDispatcher> Dispatcher;
  std::shared_ptr<TNorvaneProjectTree> Tree;
  int32_t Category = 0;
};

std::shared_ptr<TNorvaneAnalysis_CriticalityItem> CriticalityItem(const std::shared_ptr<INorvanePTNode>& Node,
                                                                  float DeltaTime) {
  auto item = std::make_shared<TNorvaneAnalysis_CriticalityItem>();
  item->Node = Node;
  // DeltaTime is in hours, so 8 adds one full work day to the node.
  item->DeltaTime = DeltaTime;
  return item;
}

// The mean of milestone Id over L passes of a fresh clone with an optional criticality item.
float CloneMean(const TNorvaneAnalysisScheduler_SchedulerInstance& Instance, int32_t Id, int32_t L,
                const TNorvaneAnalysis_CriticalityItem* Item = nullptr) {
  // A fresh clone starts from the prepared state and draws the same numbers as the clone before
  // it, so two means differ only by the effect of Item. The run returns how many passes it did; a
  // run cut short fails here instead of giving a mean over too few passes.
  auto clone = Instance.CreateClone();
  EXPECT_EQ(clone->RunPreparedMonteCarloScheduling(L, Item), L);
  return clone->GetMCResultMeanWorkDay(Id, TNS_MILESTONE, L);
}

TEST(NorvaneAnalysisSchedulerTest, WorkDayTableCountsTheBaseScheduleAndIsBounded) {
  AnalysisPlan plan;
  const int32_t prj = plan.AddProject("P");
  plan.AddPrioPoint(prj, "M", 1);
  auto instance = plan.Prepare(1, 1);
  const auto length = static_cast<int32_t>(instance->DateIndexToWorkDayCountLookup.size());
  ASSERT_EQ(length, instance->DevSched->GetScheduleLength());
  // The count includes the day itself: index 0 gives 1, Friday at index 4 gives 5, the weekend
  // stays at 5 and the next Monday at index 7 gives 6.
  EXPECT_FLOAT_EQ(instance->LookUpDateIndexToWorkDayCount(0), 1);
  EXPECT_FLOAT_EQ(instance->LookUpDateIndexToWorkDayCount(6), 5);  // the first Sunday
  EXPECT_FLOAT_EQ(instance->LookUpDateIndexToWorkDayCount(7), 6);
  EXPECT_FLOAT_EQ(instance->LookUpDateIndexToWorkDayCount(-1), -1);
  EXPECT_FLOAT_EQ(instance->LookUpDateIndexToWorkDayCount(length), -1);
}

TEST(NorvaneAnalysisSchedulerTest, CollectsOnlyOpenPrioPointsUpToTheLimitInScheduledProjects) {
  AnalysisPlan plan;
  const int32_t active = plan.AddProject("Active");
  const int32_t paused = plan.AddProject("Paused", PRJSTATUS_PAUSED);
  auto third = plan.AddPrioPoint(active, "Third", 3);
  auto first = plan.AddPrioPoint(active, "First", 1);
  auto second = plan.AddPrioPoint(active, "Second", 2);
  // This point and the next two have priority 1 and so pass the limit. Each has to be left out for
  // a reason of its own: reached, in a paused project, or deleted.
  plan.AddPrioPoint(active, "Reached", 1)->SetMilestoneReached(true);
  plan.AddPrioPoint(paused, "Paused", 1);
  auto deleted = plan.AddPrioPoint(active, "Deleted", 1);
  deleted->SetIsDeleted(true);
  auto instance = plan.Prepare(2, 1);
  ASSERT_EQ(instance->PrioPointCount, 2);
  EXPECT_EQ(instance->PrioPoints[0].MilestoneItem, first);
  EXPECT_EQ(instance->PrioPoints[1].MilestoneItem, second);
  EXPECT_EQ(instance->ReachedPrioPointCount, 0);
  EXPECT_GE(instance->FindSchedulableArrayIndex(second->GetMilestoneId(), TNS_MILESTONE), 0);
  EXPECT_EQ(instance->FindSchedulableArrayIndex(third->GetMilestoneId(), TNS_MILESTONE), -1);
  // The id alone is not enough: a milestone's id looked up as an activity gives -1, just like a
  // point that is not in the tree.
  EXPECT_EQ(instance->FindSchedulableArrayIndex(second->GetMilestoneId(), TNS_ACTIVITY), -1);
  EXPECT_FLOAT_EQ(instance->GetMCResultMeanWorkDay(third->GetMilestoneId(), TNS_MILESTONE, 1), -1);
}

TEST(NorvaneAnalysisSchedulerTest, ClonesOfOneInstanceDrawTheSameNumbers) {
  AnalysisPlan plan;
  const int32_t prj = plan.AddProject("P");
  const int32_t a = plan.AddPerson("A")->GetPersonID();
  const int32_t b = plan.AddPerson("B")->GetPersonID();
  auto m = plan.AddPrioPoint(prj, "M", 1);
  plan.DependsOn(m, plan.AddAct(prj, "Design", 4, a, 30));
  plan.DependsOn(m, plan.AddAct(prj, "Build", 8, b, 40));
  auto instance = plan.Prepare(1, 200);
  auto first = instance->CreateClone();
  auto second = instance->CreateClone();
  // Both clones exist before either of them runs, so neither can start from numbers that the other
  // has already drawn.
  first->RunPreparedMonteCarloScheduling(200, nullptr);
  second->RunPreparedMonteCarloScheduling(200, nullptr);
  EXPECT_EQ(first->MilestoneMCDoneDates, second->MilestoneMCDoneDates);
  EXPECT_EQ(first->NodeMCDoneDates, second->NodeMCDoneDates);  // every entry's day in the last iteration
  // The draws do vary between iterations.
  const int32_t row = first->FindSchedulableArrayIndex(m->GetMilestoneId(), TNS_MILESTONE);
  const auto& days = first->MilestoneMCDoneDates[static_cast<size_t>(row)];
  ASSERT_EQ(days.size(), 200U);
  EXPECT_NE(*std::min_element(days.begin(), days.end()), *std::max_element(days.begin(), days.end()));
  // A clone keeps one day per entry for the pass, and the whole series only for milestones.
  for (size_t e = 0; e < first->NodeMCDoneDates.size(); ++e) {
    EXPECT_EQ(first->NodeMCDoneDates[e].size(), 1U);
    EXPECT_EQ(first->MilestoneMCDoneDates[e].size(), static_cast<int32_t>(e) == row ? 200U : 0U);
  }
}

TEST(NorvaneAnalysisSchedulerTest, ACriticalityItemWithoutEffectGivesExactlyTheReferenceMean) {
  AnalysisPlan plan;
  const int32_t prj = plan.AddProject("P");
  const int32_t other = plan.AddProject("Other");
  const int32_t a = plan.AddPerson("A")->GetPersonID();
  const int32_t b = plan.AddPerson("B")->GetPersonID();
  auto m = plan.AddPrioPoint(prj, "M", 1);
  plan.DependsOn(m, plan.AddAct(prj, "Long", 8, a, 60));
  auto shortAct = plan.AddAct(prj, "Short", 1, b, 2);
  plan.DependsOn(m, shortAct);
  // It belongs to a project without a priority point and nothing waits for it, so the prepared
  // tree does not contain it.
  auto unrelated = plan.AddAct(other, "Elsewhere", 8, b);
  plan.BuildTree();
  auto instance = plan.Prepare(1, 500);
  const int32_t id = m->GetMilestoneId();
  // The checks below compare with this mean exactly, not within a tolerance: a criticality item
  // must not shift the numbers drawn for the other activities.
  const float reference = CloneMean(*instance, id, 500);
  ASSERT_GT(reference, 0);

  // Not in the tree: nothing changes.
  auto notInTree = CriticalityItem(plan.Node(unrelated->GetActId(), NPTNODE_ACT), 8);
  EXPECT_EQ(CloneMean(*instance, id, 500, notInTree.get()), reference);
  // In the tree but never on the critical path: the same numbers give the same mean.
  auto offPath = CriticalityItem(plan.Node(shortAct->GetActId(), NPTNODE_ACT), 1);
  EXPECT_EQ(CloneMean(*instance, id, 500, offPath.get()), reference);
  EXPECT_EQ(NorvaneAnalysis_CriticalityScore(CloneMean(*instance, id, 500, offPath.get()), reference), 0.0F);
}

TEST(NorvaneAnalysisSchedulerTest, DelayIsMeasuredInWorkDaysSoAWeekendDoesNotCount) {
  AnalysisPlan plan;
  const int32_t prj = plan.AddProject("P");
  const int32_t a = plan.AddPerson("A")->GetPersonID();
  auto m = plan.AddPrioPoint(prj, "M", 1);
  auto week = plan.AddAct(prj, "AWeek", 40, a);  // Monday to Friday
  plan.DependsOn(m, week);
  plan.BuildTree();
  auto instance = plan.Prepare(1, 20);
  const int32_t id = m->GetMilestoneId();
  const float reference = CloneMean(*instance, id, 20);
  // One more day of work moves the end from Friday to Monday: one work day, three calendar days.
  auto delayed = CriticalityItem(plan.Node(week->GetActId(), NPTNODE_ACT), 8);
  // 40 hours end on Friday, day 4, which is work day 5; 48 hours end on Monday, day 7, which is
  // work day 6.
  EXPECT_FLOAT_EQ(CloneMean(*instance, id, 20, delayed.get()) - reference, 1);
}

TEST(NorvaneAnalysisSchedulerTest, FailedPassesCountAsTheHorizonAndAreFlagged) {
  AnalysisPlan plan;
  const int32_t prj = plan.AddProject("P");
  auto m = plan.AddPrioPoint(prj, "M", 1);
  plan.DependsOn(m, plan.AddAct(prj, "Nobody", 8, 0));  // no responsible person: the point fails
  auto instance = plan.Prepare(1, 10);
  auto clone = instance->CreateClone();
  clone->RunPreparedMonteCarloScheduling(10, nullptr);
  const int32_t row = clone->FindSchedulableArrayIndex(m->GetMilestoneId(), TNS_MILESTONE);
  ASSERT_GE(row, 0);
  // The raw series keeps the failed mark. The mean below uses the last entry of the work day table
  // in its place, so ten failed passes average to the horizon, and the failed count tells them
  // apart from real late ends.
  EXPECT_EQ(clone->MilestoneMCDoneDates[static_cast<size_t>(row)][0], kNorvaneScheduler_FailedDay);
  int32_t failed = 0;
  const float mean = clone->GetMCResultMeanWorkDay(m->GetMilestoneId(), TNS_MILESTONE, 10, &failed);
  EXPECT_FLOAT_EQ(mean, clone->DateIndexToWorkDayCountLookup.back());
  EXPECT_EQ(failed, 10);
  EXPECT_FLOAT_EQ(clone->GetMCResultIQRange(m->GetMilestoneId(), TNS_MILESTONE, 10), 0);
}

TEST(NorvaneAnalysisSchedulerTest, KeyPersonTestGivesThePersonTenPercentMore) {
  AnalysisPlan plan;
  const int32_t prj = plan.AddProject("P");
  auto person = plan.AddPerson("A");
  auto m = plan.AddPrioPoint(prj, "M", 1);
  plan.DependsOn(m, plan.AddAct(prj, "Work", 17, person->GetPersonID()));  // 8 + 8 + 1 hours
  auto instance = plan.Prepare(1, 5);
  auto item = std::make_shared<TNorvaneAnalysis_KeyPersonItem>();
  item->Person = person;
  auto reference = instance->CreateClone();
  reference->RunPreparedKeyPersonMonteCarloScheduling(5, nullptr);
  auto test = instance->CreateClone();
  // Two days at 8 * 1.1 = 8.8 hours give 17.6 hours, enough for the 17, whereas two days at 8
  // hours give only 16. The reference run passes a null item and so keeps the 8 hours.
  test->RunPreparedKeyPersonMonteCarloScheduling(5, item.get());
  const int32_t id = m->GetMilestoneId();
  // 8.8 hours a day finish 17 hours on the second day instead of the third.
  EXPECT_FLOAT_EQ(test->GetMCResultMeanWorkDay(id, TNS_MILESTONE, 5) - reference->GetMCResultMeanWorkDay(id, TNS_MILESTONE, 5),
                  -1);
  // A person without a capacity row changes nothing.
  test->DevSched->ResetDevSchedules();
  const std::vector<float> before(test->DevSched->DevAvailability(0).begin(), test->DevSched->DevAvailability(0).end());
  test->ApplyKeyPersonTest(-1, 1.1F);
  EXPECT_EQ(std::vector<float>(test->DevSched->DevAvailability(0).begin(), test->DevSched->DevAvailability(0).end()),
            before);
}

TEST(NorvaneAnalysisSchedulerTest, BottleneckTestHandsTheActivityToTheImaginaryPersonAndBack) {
  AnalysisPlan plan;
  const int32_t prj = plan.AddProject("P");
  const int32_t a = plan.AddPerson("A")->GetPersonID();
  const int32_t friendId = plan.AddPerson("IF", true)->GetPersonID();
  auto m = plan.AddPrioPoint(prj, "M", 1);
  // Both activities are A's and neither waits for the other, so only A's hours force them one
  // after the other. That is the delay a second person can take away.
  plan.DependsOn(m, plan.AddAct(prj, "First", 16, a));
  auto second = plan.AddAct(prj, "Second", 16, a);
  plan.DependsOn(m, second);
  plan.BuildTree();
  auto instance = plan.Prepare(1, 3);
  auto item = std::make_shared<TNorvaneAnalysis_BottleneckItem>();
  item->Node = std::static_pointer_cast<INorvanePTActNode>(plan.Node(second->GetActId(), NPTNODE_ACT));
  // The hours handed over. Two days saved at 8 hours a day are 16 hours, and 16 / 16 gives the
  // ratio of 1 expected below.
  item->ScheduledWork = 16;
  const int32_t id = m->GetMilestoneId();
  const float reference = CloneMean(*instance, id, 3);
  auto test = instance->CreateClone();
  // The imaginary person is given by person id here, whereas ApplyBottleneckItem below takes an
  // index into DevSched and returns the index the activity had before.
  test->RunPreparedBottleneckMonteCarloScheduling(3, item.get(), friendId);
  // Four days of A's work become two days done side by side.
  const float days = test->GetMCResultMeanWorkDay(id, TNS_MILESTONE, 3) - reference;
  EXPECT_FLOAT_EQ(days, -2);
  EXPECT_FLOAT_EQ(NorvaneAnalysis_BottleneckRatio(days, item->ScheduledWork, 8), 1);
  // The activity is A's again afterwards.
  const int32_t previous = test->ApplyBottleneckItem(*item, 5);
  EXPECT_EQ(previous, test->DevSched->FindDevIndex(a));
  // An item without a node has nothing to move and gives -1.
  EXPECT_EQ(test->ApplyBottleneckItem(TNorvaneAnalysis_BottleneckItem(), 0), -1);
}

// One expected pass on the instance: each entry's row and completion day, in tree order.
using TEntryDays = std::vector<std::pair<const INorvaneDataItem*, int32_t>>;
// Uses expected times instead of draws, so the results of two calls can be compared entry by
// entry. The pass runs on the instance itself and not on a clone, so whatever it remembers from an
// earlier pass is still there; the tests below depend on that. The schedules are reset first
// because an earlier pass has already planned work into them.
TEntryDays ExpectedPassDays(TNorvaneAnalysisScheduler_SchedulerInstance& Instance) {
  Instance.SetAllTimeToScheduleToExpected();
  Instance.DevSched->ResetDevSchedules();
  EXPECT_TRUE(Instance.ScheduleAll(-1));
  TEntryDays days;
  for (int32_t i = 0; i < Instance.ScheduleTree.UsedSchedulables; ++i) {
    days.emplace_back(Instance.ScheduleTree.Schedulable_Item[static_cast<size_t>(i)].get(),
                      Instance.ScheduleTree.Schedulable[static_cast<size_t>(i)].DayCompleted);
  }
  return days;
}

// The completion day of Act among Days; -2 when it is not in the tree.
int32_t DayOf(const TEntryDays& Days, const std::shared_ptr<TNorvaneActItem>& Act) {
  for (const auto& [item, day] : Days) {
    if (item == static_cast<const INorvaneDataItem*>(Act.get())) return day;
  }
  return -2;
}

// A's X (8 hours) and Y (16 hours), and B's W (6 hours), which waits for Y; the priority point M
// of the project waits for what each test adds.
struct WaitingForAPlan {
  // Runs after the member initialisers below, so the plan, B and Y exist when W is added and made
  // to wait for Y.
  WaitingForAPlan() {
    w = plan.AddAct(prj, "W", 6, b);
    plan.DependsOn(w, y);
  }
  // The order of the members counts twice. They are initialised from top to bottom and use the
  // plan, the project and the people above them, and the tests unpack the struct by position, so a
  // member that is added or moved changes that unpacking too.
  AnalysisPlan plan;
  const int32_t prj = plan.AddProject("P");
  const int32_t a = plan.AddPerson("A")->GetPersonID();
  const int32_t b = plan.AddPerson("B")->GetPersonID();
  const int32_t c = plan.AddPerson("C")->GetPersonID();
  const std::shared_ptr<TNorvaneMilestonesItem> m = plan.AddPrioPoint(prj, "M", 1);
  const std::shared_ptr<TNorvaneActItem> x = plan.AddAct(prj, "X", 8, a);
  const std::shared_ptr<TNorvaneActItem> y = plan.AddAct(prj, "Y", 16, a);
  std::shared_ptr<TNorvaneActItem> w;
};

// The arbiter remembers which activities of a person each entry leads to. Handing an activity to
// another person between passes must not leave it with the old answer: X leads only to Z, so only
// while Z is B's does X weigh less than Y for B (who waits for both) and go first.
TEST(NorvaneAnalysisSchedulerTest, PassesAfterABottleneckMoveWeighTheNewAssignment) {
  WaitingForAPlan p;
  auto& [plan, prj, a, b, c, m, x, y, w] = p;
  auto z = plan.AddAct(prj, "Z", 4, c);
  plan.DependsOn(z, x);
  plan.DependsOn(m, w);
  plan.DependsOn(m, z);
  plan.BuildTree();
  auto instance = plan.Prepare(1, 1);
  TNorvaneAnalysis_BottleneckItem item;
  item.Node = std::static_pointer_cast<INorvanePTActNode>(plan.Node(z->GetActId(), NPTNODE_ACT));
  // Moved before any pass.
  auto fresh = instance->CreateClone();
  fresh->ApplyBottleneckItem(item, fresh->DevSched->FindDevIndex(b));
  // A has three days of work in X and Y. With X first, X ends on day 0 and Y on day 2; with Y
  // first, Y ends on day 1 and X on day 2.
  const TEntryDays moved = ExpectedPassDays(*fresh);
  EXPECT_LT(DayOf(moved, x), DayOf(moved, y));
  // Moved after a pass that weighed X for B while Z was C's.
  auto warm = instance->CreateClone();
  const TEntryDays before = ExpectedPassDays(*warm);
  EXPECT_GT(DayOf(before, x), DayOf(before, y));
  warm->ApplyBottleneckItem(item, warm->DevSched->FindDevIndex(b));
  EXPECT_EQ(ExpectedPassDays(*warm), moved);
  // And back.
  warm->ApplyBottleneckItem(item, warm->DevSched->FindDevIndex(c));
  EXPECT_EQ(ExpectedPassDays(*warm), before);
}

// The same for a tree built again after a dependency moved: the same entries in the same order with
// the same people, but B's Z waits for C's V instead of X, so that X no longer leads to any work of
// B's. The passes of an instance that weighed the old tree must give the days of a new instance.
TEST(NorvaneAnalysisSchedulerTest, PassesOnARebuiltTreeWeighItsOwnDependencies) {
  WaitingForAPlan p;
  auto& [plan, prj, a, b, c, m, x, y, w] = p;
  auto z = plan.AddAct(prj, "Z", 4, b);
  auto v = plan.AddAct(prj, "V", 2, c);
  const auto moving = plan.Plan->AddDependency(x, z);
  plan.DependsOn(m, x);
  plan.DependsOn(m, w);
  plan.DependsOn(m, v);
  plan.DependsOn(m, z);
  auto instance = plan.Prepare(1, 1);
  // This pass has to come before the dependency is changed, because it makes the instance weigh
  // the old tree.
  const TEntryDays before = ExpectedPassDays(*instance);
  plan.Plan->DeleteDependenciesItem(moving);
  plan.DependsOn(z, v);
  plan.BuildTree();
  // Only the tree is exchanged; the instance and whatever it remembers stay. The steps that follow
  // are those of Prepare, in the same order.
  instance->NPTreeRoot = plan.Tree;
  instance->AddActivePrioPointsUpTo(1);
  instance->SortPrioPoints();
  instance->AllocateScheduleTreeSpace();
  instance->BuildScheduleTree();
  instance->PrepareAnalysisTree();
  const TEntryDays after = ExpectedPassDays(*instance);
  // Prepare takes the rebuilt tree as it is, so the new instance works on the same nodes and
  // differs only in having no earlier pass behind it.
  const TEntryDays fresh = ExpectedPassDays(*plan.Prepare(1, 1));
  ASSERT_EQ(after.size(), before.size());
  // With the same entries in the same places, an answer remembered from the old tree would still
  // seem to fit, and only the days can show that it is out of date.
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].first, before[i].first) << "entry " << i;
  EXPECT_EQ(after, fresh);
}

TEST(NorvaneAnalysisSchedulerTest, KeyPersonReferenceRecordsTheWorkPerPersonAndWorkType) {
  AnalysisPlan plan;
  const int32_t prj = plan.AddProject("P");
  const int32_t other = plan.AddProject("Q");
  auto a = plan.AddPerson("A");
  auto b = plan.AddPerson("B");
  TPlanFixture::TWorkTypeFields design;
  design.Name = "Design";
  const int32_t designType = plan.Plan->AddWorkType(design)->GetWorkTypeId();
  TPlanFixture::TWorkTypeFields test;
  test.Name = "Test";
  const int32_t testType = plan.Plan->AddWorkType(test)->GetWorkTypeId();
  auto first = plan.AddPrioPoint(other, "Earlier", 1);
  auto m = plan.AddPrioPoint(prj, "M", 2);
  // A's design work is split over the projects, 5 hours in Q and 3 in P, so that the project and
  // total values differ: 3 against 8.
  plan.DependsOn(first, plan.AddAct(other, "OtherWork", 5, a->GetPersonID(), 0, designType));
  plan.DependsOn(m, plan.AddAct(prj, "Sketch", 3, a->GetPersonID(), 0, designType));
  plan.DependsOn(m, plan.AddAct(prj, "Check", 2, b->GetPersonID(), 0, testType));
  auto instance = plan.Prepare(2, 4);
  // Has to come before the clone is made: the run on the clone fills the work type items that the
  // test reads from the instance afterwards.
  instance->PrepareWorkTypeAnalysis(4);
  ASSERT_EQ(instance->WorkTypeAnalysisItems.size(), plan.Plan->GetWorkTypeList().size());
  TNorvaneAnalysis_KeyPersonItemList items;
  for (const auto& person : {a, b}) {
    auto item = std::make_shared<TNorvaneAnalysis_KeyPersonItem>();
    item->Person = person;
    items.push_back(item);
  }
  auto clone = instance->CreateClone();
  // prj picks the project whose share goes into the Prj values, while the Tot values cover both
  // projects. The activities have fixed times, so P10, P50, P90 and the expected value are all the
  // same number.
  EXPECT_EQ(clone->RunReferenceKeyPersonMonteCarloScheduling(4, items, prj), 4);
  EXPECT_FLOAT_EQ(items[0]->PrjP50, 3);
  EXPECT_FLOAT_EQ(items[0]->TotExp, 8);
  EXPECT_FLOAT_EQ(items[0]->TotP90, 8);
  EXPECT_FLOAT_EQ(items[1]->PrjExp, 2);
  EXPECT_FLOAT_EQ(items[1]->TotP10, 2);
  for (const auto& workType : instance->WorkTypeAnalysisItems) {
    SCOPED_TRACE(workType->WorkTypeId);
    // A work type other than these two has no work in this plan and must read 0. Only design work
    // occurs in both projects, so only its total differs from its project value.
    const float project = workType->WorkTypeId == designType ? 3 : workType->WorkTypeId == testType ? 2 : 0;
    const float total = workType->WorkTypeId == designType ? 8 : project;
    EXPECT_FLOAT_EQ(workType->PrjExp, project);
    EXPECT_FLOAT_EQ(workType->TotP50, total);
  }
}

TEST(NorvaneAnalysisSchedulerTest, CriticalityRunStoresTheSameResultsAsClonesMadeUpFront) {
  AnalysisPlan plan;
  const int32_t prj = plan.AddProject("P");
  const int32_t a = plan.AddPerson("A")->GetPersonID();
  const int32_t b = plan.AddPerson("B")->GetPersonID();
  auto m = plan.AddPrioPoint(prj, "M", 1);
  auto critical = plan.AddAct(prj, "Critical", 16, a, 40);
  auto parallel = plan.AddAct(prj, "Parallel", 2, b, 4);
  plan.DependsOn(m, critical);
  plan.DependsOn(m, parallel);
  plan.BuildTree();
  auto instance = plan.Prepare(1, 300);
  instance->SetExecutor(std::make_shared<TNorvaneInlineExecutor>());
  instance->SetWorkerCount(3);
  TNorvaneAnalysis_CriticalityItemList items{CriticalityItem(plan.Node(critical->GetActId(), NPTNODE_ACT), 8),
                                             CriticalityItem(plan.Node(parallel->GetActId(), NPTNODE_ACT), 8)};
  std::vector<float> notices;
  instance->RunCriticalityAnalysisInBackGround(m->GetMilestoneId(), items, [&](float v) { notices.push_back(v); }, 300);
  // Inline jobs end before the call returns, so the run is already over here. Its results and
  // notices still wait in the dispatcher, which is why the item below reads 0 until the pump.
  EXPECT_FALSE(instance->GetBGJobActive());
  EXPECT_EQ(items[0]->CriticalityResult, 0);  // stored only on the main thread
  plan.Dispatcher->Pump();
  EXPECT_EQ(notices, (std::vector<float>{-1, 0, 1, kNorvaneScheduler_ProgressDone}));
  EXPECT_EQ(instance->ScedulerCompleteTimestamp, kMonday);
  EXPECT_TRUE(instance->GetLastRunError().empty());

  // What clones made before anything was drawn give for the same items.
  const int32_t id = m->GetMilestoneId();
  // The analysis must not use up or shift the random numbers of the instance: clones made now
  // still have to match its results exactly, however the items were shared among the workers.
  const float reference = CloneMean(*instance, id, 300);
  EXPECT_EQ(instance->GetReferenceMean(), reference);
  for (const auto& item : items) {
    const float mean = CloneMean(*instance, id, 300, item.get());
    EXPECT_EQ(item->CriticalityResult, mean);
    EXPECT_EQ(item->CriticalityScore, NorvaneAnalysis_CriticalityScore(mean, reference));
  }
  // A's 16 hours or more hold up the milestone, so extra work there shows in the score. B's short
  // activity has room for its 8 extra hours and scores exactly 0.
  EXPECT_GT(items[0]->CriticalityScore, 0.9F);
  EXPECT_EQ(items[1]->CriticalityScore, 0);
}

// Runs each job on a thread of its own; worker jobs first wait until the run has been aborted.
class AbortFirstExecutor final : public INorvaneSchedulerExecutor {
 public:
  explicit AbortFirstExecutor(const TNorvaneAnalysisScheduler_SchedulerInstance& Instance) : instance_(Instance) {}
  // Called by the main thread for the coordinator, then by the coordinator for the workers.
  void Run(std::function<void()> Job) override {
    const bool worker = jobs_++ > 0;
    // The job id of the run must already be set when the instance hands over the coordinator. A
    // later change of that id is what tells a waiting worker that the run was aborted.
    if (!worker) start_ = instance_.GetActiveBGJobId();
    // start is copied into the thread, so a worker compares with the id its run began with. The
    // thread is detached and nothing here joins it, so the instance has to stay alive until the
    // waiting is over.
    std::thread([this, worker, Job = std::move(Job), start = start_.load()] {
      while (worker && instance_.GetActiveBGJobId() == start) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Job();
    }).detach();
  }

 private:
  const TNorvaneAnalysisScheduler_SchedulerInstance& instance_;
  std::atomic<int> jobs_{0};
  std::atomic<int32_t> start_{0};
};

TEST(NorvaneAnalysisSchedulerTest, AnAbortedRunEndsOnceAndLeavesItsItemsUncalculated) {
  AnalysisPlan plan;
  const int32_t prj = plan.AddProject("P");
  auto a = plan.AddPerson("A");
  auto b = plan.AddPerson("B");
  auto m = plan.AddPrioPoint(prj, "M", 1);
  plan.DependsOn(m, plan.AddAct(prj, "Work", 8, a->GetPersonID(), 20));
  auto instance = plan.Prepare(1, 50);
  instance->SetExecutor(std::make_shared<AbortFirstExecutor>(*instance));
  TNorvaneAnalysis_KeyPersonItemList items;
  for (const auto& person : {a, b}) {
    auto item = std::make_shared<TNorvaneAnalysis_KeyPersonItem>();
    item->Person = person;
    items.push_back(item);
  }
  std::vector<float> notices;
  instance->RunKeyPersonAnalysisInBackGround(m->GetMilestoneId(), items, [&](float v) { notices.push_back(v); },
                                             prj, 50);
  // This can't fail by timing: the workers are held back until the abort, so the run is unable to
  // finish before this line.
  EXPECT_TRUE(instance->GetBGJobActive());
  instance->AbortRunInBackground();
  EXPECT_FALSE(instance->GetBGJobActive());
  // A single pump without waiting is enough, so the end notice must be queued or delivered by the
  // time AbortRunInBackground returns.
  plan.Dispatcher->Pump();
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back(), kNorvaneScheduler_ProgressDone);
  EXPECT_EQ(std::count(notices.begin(), notices.end(), kNorvaneScheduler_ProgressDone), 1);
  for (const auto& item : items) {
    // Both the flag and the value are checked, because 0 days could also be a calculated result.
    EXPECT_FALSE(item->ResultCalculated);
    EXPECT_EQ(item->KeyPersonResultDays, 0);
  }
}

TEST(NorvaneAnalysisSchedulerTest, FreeingTheInstanceWaitsForItsRun) {
  AnalysisPlan plan;
  const int32_t prj = plan.AddProject("P");
  auto a = plan.AddPerson("A");
  auto m = plan.AddPrioPoint(prj, "M", 1);
  plan.DependsOn(m, plan.AddAct(prj, "Work", 8, a->GetPersonID(), 20));
  // With 2000 passes the run is likely to be still going when the instance is freed.
  auto instance = plan.Prepare(1, 2000);
  TNorvaneAnalysis_CriticalityItemList items{CriticalityItem(plan.Node(m->GetMilestoneId(), NPTNODE_MILESTONE), 8)};
  int ends = 0;
  instance->RunCriticalityAnalysisInBackGround(m->GetMilestoneId(), items,
                                               [&](float v) { ends += v == kNorvaneScheduler_ProgressDone ? 1 : 0; }, 2000);
  instance.reset();  // aborts and waits; the queued notices no longer touch the instance
  // The end notice may still be queued although the instance is gone. It has to reach the callback
  // once, so ends and the dispatcher must outlive the instance.
  plan.Dispatcher->Pump();
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace quillon
