/*
 * Runs the criticality, bottleneck and key-person analyses on small hand-built plans and checks
 * which starts are refused, which items a run covers and what it stores. A test adds rows and
 * links through the fixture, builds the tree, starts a run on a milestone node and compares the
 * returned number. It then pumps the dispatcher, because results and notices show up only after
 * that. The Active... globals and the installed clock, dispatcher and executor are shared between
 * tests, so the fixture sets them up and takes them down around each one.
 */
#include "scheduling/NorvaneAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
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

// Day 0 is Monday 2024-01-08 (the fixed clock stands at its midnight); weekends are free.
const TDateTime kAnalysisMonday = EncodeDate(2024, 1, 8);

// The plan exists as soon as the fixture is constructed, while the tree stays null until
// BuildTree(). A test therefore adds its rows first and asks for nodes afterwards.
class NorvaneAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dispatcher = std::make_shared<ManualDispatcher>();
    MainThreadDispatcher::Install(dispatcher);
    clock = std::make_shared<FixedClock>(kAnalysisMonday);
    SetClock(clock);
    InitSystemConfigDefaults();
    // With this executor one Pump() after a start is enough for the tests to see the finished run,
    // so they need no loop waiting for the end notice.
    NorvaneAnalysis_SetRunExecutor(std::make_shared<TNorvaneInlineExecutor>());
    TPlanFixture::TCategoryFields category;
    category.Name = "Portfolio";
    categoryId = plan->AddCategory(category)->GetCategoryId();
    // Weekdays count from Monday as 0, so 5 and 6 are Saturday and Sunday.
    AddRule(TNWS_DOWFFREE, 0, 5, 0);
    AddRule(TNWS_DOWHOLIDAY, 0, 6, 0);
  }
  // The analysis store is finalized first, while the executor, dispatcher and clock it was used
  // with are still installed. Because the store is global, a test that expects NAT_NONE before its
  // first run relies on this.
  void TearDown() override {
    NorvaneAnalysis_FinalizeStore();
    NorvaneAnalysis_SetRunExecutor(nullptr);
    MainThreadDispatcher::Install(nullptr);
    SetClock(nullptr);
  }

  // What Effect means depends on the type: 50 is a percentage for TNWS_BASEMODIFIER, while
  // TNWS_BASEDAY takes the hours of a day.
  void AddRule(TNorvaneWorkScheduleRuleType Type, int32_t Person, int32_t DoW, float Effect) {
    TPlanFixture::TScheduleRuleFields rule;
    rule.Person = Person;
    rule.RuleType = static_cast<int32_t>(Type);
    rule.ConditionDoW = DoW;
    rule.Effect = Effect;
    plan->AddScheduleRule(rule);
  }
  int32_t AddProject(const std::string& Name, TNorvaneProjectStatus Status = PRJSTATUS_ACTIVE) {
    TPlanFixture::TProjectFields fields;
    fields.Name = Name;
    fields.Category = categoryId;
    fields.Status = Status;
    return plan->AddProject(fields)->GetPrjID();
  }
  // Returns the row, so that a test can still set flags such as imaginary or deleted before the
  // tree is built.
  std::shared_ptr<TNorvanePersonsItem> AddPerson(const std::string& Initials) {
    TPlanFixture::TPersonFields fields;
    fields.Initials = Initials;
    return plan->AddPerson(fields);
  }
  // Equal Min and P70 leave no spread in the estimate, so a test can expect exact days: 16 and 16
  // is two days of 8 hours in every pass.
  std::shared_ptr<TNorvaneActItem> AddAct(int32_t Project, const std::string& Name, double Min, double P70,
                                          int32_t Person, int32_t Group = 0) {
    TPlanFixture::TActFields fields;
    fields.Project = Project;
    fields.Group = Group;
    fields.Name = Name;
    fields.P1 = Min;
    fields.P70 = P70;
    fields.Developer = Person;
    return plan->AddAct(fields);
  }
  std::shared_ptr<TNorvaneMilestonesItem> AddPrioPoint(int32_t Project, const std::string& Name, int32_t Priority) {
    TPlanFixture::TMilestoneFields fields;
    fields.Project = Project;
    fields.Name = Name;
    fields.Priopoint = true;
    fields.Priority = Priority;
    return plan->AddMilestone(fields);
  }
  // Takes the waiting end first, the reverse of AddDependency: DependsOn(m, act) means that m is
  // reached after act.
  void DependsOn(const TNorvaneDependencyElement& Target, const TNorvaneDependencyElement& Source) {
    plan->AddDependency(Source, Target);
  }
  // Call it after the rows, flags and links are in place. Node() and Milestone() dereference the
  // tree, so they need this call first.
  void BuildTree() {
    tree = TNorvaneProjectTree::Create(plan);
    tree->BuildFullTree();
  }
  // The result starts out null, so a lookup that sets nothing gives null back.
  std::shared_ptr<INorvanePTNode> Node(int32_t Id, TNorvanePTNodeType Type) const {
    std::shared_ptr<INorvanePTNode> found;
    tree->FindChild(Id, Type, found);
    return found;
  }
  // The unchecked cast relies on the lookup asking for NPTNODE_MILESTONE nodes.
  std::shared_ptr<INorvanePTMilestoneNode> Milestone(const std::shared_ptr<TNorvaneMilestonesItem>& Item) const {
    return std::static_pointer_cast<INorvanePTMilestoneNode>(Node(Item->GetMilestoneId(), NPTNODE_MILESTONE));
  }
  // The callback holds a pointer to the fixture and appends to one list, so the notices of several
  // runs in a test add up.
  TNorvaneScheduler_ProgressCallback Record() {
    return [this](float v) { notices.push_back(v); };
  }

  std::shared_ptr<TPlanFixture> plan = TPlanFixture::Create();
  std::shared_ptr<ManualDispatcher> dispatcher;
  std::shared_ptr<FixedClock> clock;
  std::shared_ptr<TNorvaneProjectTree> tree;
  std::vector<float> notices;
  int32_t categoryId = 0;
};

// A start returns -1 for a missing node or a milestone that is no priority point, 0 when there is
// nothing to run, and otherwise its number of items.
TEST_F(NorvaneAnalysisTest, StartsRefuseWhatIsNoOpenPrioPointOfAScheduledProject) {
  const int32_t active = AddProject("Active");
  const int32_t paused = AddProject("Paused", PRJSTATUS_PAUSED);
  AddPerson("A");
  TPlanFixture::TMilestoneFields plain;
  plain.Project = active;
  plain.Name = "Plain";
  auto notPrio = plan->AddMilestone(plain);
  auto reached = AddPrioPoint(active, "Reached", 1);
  reached->SetMilestoneReached(true);
  auto inPaused = AddPrioPoint(paused, "InPaused", 1);
  BuildTree();
  auto store = plan->Store();
  struct Case {
    std::string name;
    std::shared_ptr<INorvanePTMilestoneNode> node;
    int32_t criticality;
    int32_t bottleneck;
    int32_t keyPerson;
  };
  // The last row differs for key persons because their items are the people of the plan, not the
  // work before the milestone: the single person A gives 1 even though the project is paused.
  const std::vector<Case> cases{{"NoNode", nullptr, -1, -1, -1},
                                {"NotAPrioPoint", Milestone(notPrio), -1, -1, -1},
                                {"Reached", Milestone(reached), 0, 0, 0},
                                {"ProjectNotScheduled", Milestone(inPaused), 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NorvaneAnalysis_RunCriticalityAnalysis(c.node, store, Record(), true), c.criticality);
    EXPECT_EQ(NorvaneAnalysis_RunBottleneckAnalysis(c.node, store, Record(), true), c.bottleneck);
    // A refused start must leave no active analysis behind, so both nodes are still null after
    // each case.
    EXPECT_EQ(ActiveCriticalityAnalysis.PrioPointNode, nullptr);
    EXPECT_EQ(ActiveBottleneckAnalysis.PrioPointNode, nullptr);
    EXPECT_EQ(NorvaneAnalysis_RunKeyPersonAnalysis(c.node, store, Record(), true), c.keyPerson);
  }
  // The key-person run of a priority point outside the scheduled projects finds nothing to reach.
  dispatcher->Pump();
  // One run's worth of notices: -1 for the finished reference, 0 for the item with index 0, then
  // the end. The refused starts added none.
  EXPECT_EQ(notices, (std::vector<float>{-1, 0, kNorvaneScheduler_ProgressDone}));
  EXPECT_TRUE(ActiveKeyPersonAnalysis.Items->at(0)->ResultCalculated);
  EXPECT_EQ(ActiveKeyPersonAnalysis.Items->at(0)->KeyPersonResultRatio, 0);
}

TEST_F(NorvaneAnalysisTest, PersonDayHoursFollowTheBaseDayAndTheLastBaseModifier) {
  struct Case {
    std::string name;
    std::vector<std::pair<int32_t, float>> modifiers;  // person, percent
    float baseDay;
    float expected;
  };
  // The percentage scales the base day: 8 hours at 50 % give 4. With 50 and then 80 for the same
  // person the earlier one is dropped, not combined, so 7.5 hours give 6. A modifier of 0 counts
  // as not set rather than as a day without hours.
  const std::vector<Case> cases{{"HalfOfEight", {{7, 50}}, 8, 4},
                                {"ZeroModifierIsAFullDay", {{7, 0}}, 8, 8},
                                {"OtherPersonsModifier", {{9, 50}}, 8, 8},
                                {"TheLastOneDecides", {{7, 50}, {7, 80}}, 7.5F, 6},
                                {"NoModifier", {}, 7.5F, 7.5F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A separate plan for each case keeps the weekend rules of SetUp and the modifiers of earlier
    // cases out of the count below.
    TPlanFixture rules;
    TPlanFixture::TScheduleRuleFields baseDay;
    baseDay.RuleType = static_cast<int32_t>(TNWS_BASEDAY);
    baseDay.Effect = 6;  // replaced by the later base-day rule
    rules.AddScheduleRule(baseDay);
    baseDay.Effect = c.baseDay;
    rules.AddScheduleRule(baseDay);
    for (const auto& [person, percent] : c.modifiers) {
      TPlanFixture::TScheduleRuleFields modifier;
      modifier.Person = person;
      modifier.RuleType = static_cast<int32_t>(TNWS_BASEMODIFIER);
      modifier.Effect = percent;
      rules.AddScheduleRule(modifier);
    }
    const TBaseTimeInfo info = NorvaneAnalysis_ReadBaseTimeInfo(rules);
    // Counts modifier rules whoever they belong to, so another person's modifier gives 1 as well.
    // The two base-day rules do not add to it.
    EXPECT_EQ(info.LastIndex, static_cast<int32_t>(c.modifiers.size()));
    EXPECT_FLOAT_EQ(NorvaneAnalysis_PersonDayHours(7, info), c.expected);
  }
}

// Completed work is still collected, while deleted and unlinked activities are not. No base-day
// rule is set, so the full day is 8 hours: H at 50 % gets 4, and the supplier, which has no
// person, gets 8.
TEST_F(NorvaneAnalysisTest, CriticalityItemsAreWhatTheMilestoneDependsOnWithThePersonsDay) {
  const int32_t prj = AddProject("P");
  auto half = AddPerson("H");
  auto full = AddPerson("F");
  AddRule(TNWS_BASEMODIFIER, half->GetPersonID(), 0, 50);
  TPlanFixture::TGroupFields group;
  group.Project = prj;
  group.Name = "G";
  const int32_t groupId = plan->AddGroup(group)->GetActGrpId();
  auto m = AddPrioPoint(prj, "M", 1);
  auto inGroup = AddAct(prj, "InGroup", 4, 8, half->GetPersonID(), groupId);
  auto done = AddAct(prj, "Done", 4, 8, full->GetPersonID());
  done->SetStatus(ACTSTATUS_COMPLETED);
  auto deleted = AddAct(prj, "Deleted", 4, 8, full->GetPersonID());
  TPlanFixture::TExtActFields ext;
  ext.Project = prj;
  ext.Name = "Supplier";
  auto supplier = plan->AddExtAct(ext);
  AddAct(prj, "Unrelated", 4, 8, full->GetPersonID());
  for (const TNorvaneDependencyElement& source :
       {TNorvaneDependencyElement(inGroup), TNorvaneDependencyElement(done), TNorvaneDependencyElement(deleted),
        TNorvaneDependencyElement(supplier)}) {
    DependsOn(m, source);
  }
  // Flagged after linking but before the tree is built, so the plan holds a link whose source is
  // deleted.
  deleted->SetIsDeleted(true);
  BuildTree();
  TNorvaneAnalysis_CriticalityItemList items;
  TNorvanePTNodeList* children = Node(prj, NPTNODE_PROJECT)->Children();
  NorvaneAnalysis_CollectCriticalityItems(*Milestone(m), *children, items, NorvaneAnalysis_ReadBaseTimeInfo(*plan));
  std::vector<std::pair<std::string, float>> found;
  for (const auto& item : items) found.emplace_back(GetNodeDisplayName(item->Node.get()), item->DeltaTime);
  // Sorted by name, so the comparison does not depend on the order of collection.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::pair<std::string, float>>{{"Done", 8}, {"InGroup", 4}, {"Supplier", 8}}));
}

// Analysing Second also takes in the work of First, which has a lower number and sits in another
// project, and of AlsoSecond, which shares its priority. Shared hangs on two of these points but
// counts once, giving 3 items. Unlike in the criticality analysis, completed work is left out.
TEST_F(NorvaneAnalysisTest, BottleneckItemsCoverEveryEarlierPrioPointOnce) {
  const int32_t p = AddProject("P");
  const int32_t q = AddProject("Q");
  const int32_t a = AddPerson("A")->GetPersonID();
  auto first = AddPrioPoint(q, "First", 1);
  auto second = AddPrioPoint(p, "Second", 2);
  auto alsoSecond = AddPrioPoint(p, "AlsoSecond", 2);
  auto qWork = AddAct(q, "QWork", 4, 8, a);
  auto shared = AddAct(p, "Shared", 4, 8, a);
  auto own = AddAct(p, "Own", 4, 8, a);
  auto finished = AddAct(p, "Finished", 4, 8, a);
  finished->SetStatus(ACTSTATUS_COMPLETED);
  DependsOn(first, qWork);
  DependsOn(second, shared);
  DependsOn(second, finished);
  DependsOn(alsoSecond, shared);
  DependsOn(alsoSecond, own);
  BuildTree();
  // Reads the global item list, which the next start replaces, so it has to be called right after
  // the run it checks. No pump is needed, as the start itself fills the list.
  auto names = [] {
    std::vector<std::string> result;
    for (const auto& item : *ActiveBottleneckAnalysis.Items) result.push_back(GetNodeDisplayName(item->Node.get()));
    std::sort(result.begin(), result.end());
    return result;
  };
  EXPECT_EQ(NorvaneAnalysis_RunBottleneckAnalysis(Milestone(first), plan, Record(), true), 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"QWork"}));
  EXPECT_EQ(NorvaneAnalysis_RunBottleneckAnalysis(Milestone(second), plan, Record(), true), 3);
  EXPECT_EQ(names(), (std::vector<std::string>{"Own", "QWork", "Shared"}));
  // The three activities have the same estimates, so the check holds whichever of them comes
  // first.
  EXPECT_FLOAT_EQ(ActiveBottleneckAnalysis.Items->front()->ScheduledWork,
                  static_cast<float>(qWork->GetTimeLeft_Exp()));
}

TEST_F(NorvaneAnalysisTest, CriticalityResultsColourTheStoreUntilCleared) {
  const int32_t prj = AddProject("P");
  const int32_t a = AddPerson("A")->GetPersonID();
  const int32_t b = AddPerson("B")->GetPersonID();
  auto m = AddPrioPoint(prj, "M", 1);
  auto critical = AddAct(prj, "Critical", 16, 40, a);
  auto parallel = AddAct(prj, "Parallel", 2, 4, b);
  auto elsewhere = AddAct(prj, "Elsewhere", 2, 4, b);
  DependsOn(m, critical);
  DependsOn(m, parallel);
  BuildTree();
  const auto milestone = Milestone(m);
  const auto criticalNode = Node(critical->GetActId(), NPTNODE_ACT);
  const auto parallelNode = Node(parallel->GetActId(), NPTNODE_ACT);

  ASSERT_EQ(NorvaneAnalysis_RunCriticalityAnalysis(milestone, plan, Record(), true), 2);
  EXPECT_EQ(ActiveCriticalityAnalysis.Steps, 2);
  EXPECT_EQ(ActiveCriticalityAnalysis.Mode, 1);
  EXPECT_EQ(NorvaneAnalysis_GetCriticality(criticalNode.get()), -1);  // not stored before the notices
  dispatcher->Pump();
  EXPECT_EQ(notices.front(), -1);
  EXPECT_EQ(notices.back(), kNorvaneScheduler_ProgressDone);
  // The reference, two items and the end make four.
  EXPECT_EQ(notices.size(), 4U);
  EXPECT_TRUE(NorvaneAnalysis_HasCriticalityResult(milestone.get()));
  EXPECT_FALSE(NorvaneAnalysis_HasCriticalityResult(criticalNode.get()));
  EXPECT_EQ(NorvaneAnalysis_GetCriticalityCaption(), "Color by Criticality analysis for P - M");
  // Critical, estimated at 16 and 40 hours against 2 and 4 for Parallel, decides when M is
  // reached, so a change to its work shows in full.
  EXPECT_NEAR(NorvaneAnalysis_GetCriticality(criticalNode.get()), 1, 1e-5);
  // Common random numbers: a change without effect scores exactly 0.
  EXPECT_EQ(NorvaneAnalysis_GetCriticality(parallelNode.get()), 0.0F);
  // -1 means that the activity was no item of the run, as opposed to 0 for one that was measured
  // and had no effect.
  EXPECT_EQ(NorvaneAnalysis_GetCriticality(Node(elsewhere->GetActId(), NPTNODE_ACT).get()), -1);
  std::vector<std::string> lines;
  NorvaneAnalysis_AddCriticalityLines(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"100 % P - Critical", "0 % P - Parallel"}));
  // The fixed clock has not been advanced, so the run ends at the very time it started.
  EXPECT_EQ(ActiveCriticalityAnalysis.Scheduler->ScedulerCompleteTimestamp, kAnalysisMonday);

  // Abort and clear act on different state: the abort drops the milestone's result and the
  // caption, while the scores of the nodes stay until they are cleared.
  NorvaneAnalysis_AbortCriticality();
  EXPECT_FALSE(NorvaneAnalysis_HasCriticalityResult(milestone.get()));
  EXPECT_NEAR(NorvaneAnalysis_GetCriticality(criticalNode.get()), 1, 1e-5);  // the board keeps its colours
  EXPECT_EQ(NorvaneAnalysis_GetCriticalityCaption(), "");

  NorvaneAnalysis_ClearCriticalityResults();
  EXPECT_EQ(NorvaneAnalysis_GetCriticality(criticalNode.get()), -1);
  // Clearing removes the scores but not the record of which analysis ran last.
  EXPECT_EQ(NorvaneAnalysis_GetLatestAnalysisType(), NAT_CRITICALITY);
}

TEST_F(NorvaneAnalysisTest, BottleneckResultsAndTheLatestAnalysis) {
  const int32_t prj = AddProject("P");
  const int32_t a = AddPerson("A")->GetPersonID();
  auto friendRow = AddPerson("IF");
  friendRow->SetImaginary(true);
  auto m = AddPrioPoint(prj, "M", 1);
  auto first = AddAct(prj, "First", 16, 16, a);
  auto second = AddAct(prj, "Second", 24, 24, a);
  DependsOn(m, first);
  DependsOn(m, second);
  BuildTree();
  const auto secondNode = Node(second->GetActId(), NPTNODE_ACT);
  EXPECT_EQ(NorvaneAnalysis_GetLatestAnalysisType(), NAT_NONE);
  ASSERT_EQ(NorvaneAnalysis_RunCriticalityAnalysis(Milestone(m), plan, Record(), true), 2);
  EXPECT_EQ(NorvaneAnalysis_GetLatestAnalysisType(), NAT_CRITICALITY);
  ASSERT_EQ(NorvaneAnalysis_RunBottleneckAnalysis(Milestone(m), plan, Record(), true), 2);
  // Started within the same clock tick: the bottleneck wins.
  EXPECT_EQ(NorvaneAnalysis_GetLatestAnalysisType(), NAT_BOTTLENECK);
  // A value that no result has, to show that the call overwrites it with 0 even when nothing has
  // been calculated.
  float days = 42;
  EXPECT_EQ(NorvaneAnalysis_GetBottleneckResult(secondNode.get(), days), 0);  // not yet calculated
  EXPECT_EQ(days, 0);
  dispatcher->Pump();
  // Five days of A's work become three: Second is done by the imaginary person alongside First.
  EXPECT_FLOAT_EQ(NorvaneAnalysis_GetBottleneckResult(secondNode.get(), days), 8 * 2.0F / 24);
  EXPECT_FLOAT_EQ(days, -2);
  // The milestone is no item of the run, and -99 cannot be mistaken for a real gain or loss of
  // days.
  EXPECT_EQ(NorvaneAnalysis_GetBottleneckValue(Node(m->GetMilestoneId(), NPTNODE_MILESTONE).get()), -99);
  EXPECT_EQ(NorvaneAnalysis_GetBottleneckCaption(), "Color by Bottleneck analysis for P - M");

  // Without this step both starts would share one timestamp and the tie would go to the bottleneck
  // again.
  clock->Advance(1000);
  ASSERT_EQ(NorvaneAnalysis_RunCriticalityAnalysis(Milestone(m), plan, Record(), true), 2);
  EXPECT_EQ(NorvaneAnalysis_GetLatestAnalysisType(), NAT_CRITICALITY);
}

// The imaginary, the non-developer and the deleted person get no item, which leaves A and B. The 4
// hours of work fit into the first day, so the reference is 1 and the ratios are set to 0.
TEST_F(NorvaneAnalysisTest, KeyPersonRatiosAreZeroWhenTheReferenceIsAtMostOneWorkDay) {
  const int32_t prj = AddProject("P");
  auto a = AddPerson("A");
  auto b = AddPerson("B");
  AddPerson("IF")->SetImaginary(true);
  AddPerson("NoDev")->SetDeveloper(false);
  AddPerson("Gone")->SetIsDeleted(true);
  auto m = AddPrioPoint(prj, "M", 1);
  DependsOn(m, AddAct(prj, "Small", 4, 4, a->GetPersonID()));
  BuildTree();
  ASSERT_EQ(NorvaneAnalysis_RunKeyPersonAnalysis(Milestone(m), plan, Record(), true), 2);
  EXPECT_EQ(NorvaneAnalysis_GetKeyPersonValue(a.get()), -1);  // not yet calculated
  EXPECT_EQ(NorvaneAnalysis_GetKeyPersonCaption(), "Key person analysis for P - M");
  dispatcher->Pump();
  EXPECT_FLOAT_EQ(ActiveKeyPersonAnalysis.Scheduler->GetReferenceMean(), 1);
  for (const auto& item : *ActiveKeyPersonAnalysis.Items) {
    SCOPED_TRACE(item->Person->GetInitials());
    EXPECT_TRUE(item->ResultCalculated);
    EXPECT_EQ(item->KeyPersonResultRatio, 0);
  }
  EXPECT_EQ(NorvaneAnalysis_GetKeyPersonValue(a.get()), 0);
  // The items follow the order in which the people were added: A has the 4 fixed hours, and B has
  // no work at all.
  EXPECT_FLOAT_EQ(ActiveKeyPersonAnalysis.Items->at(0)->PrjP50, 4);
  EXPECT_FLOAT_EQ(ActiveKeyPersonAnalysis.Items->at(1)->TotExp, 0);
  EXPECT_TRUE(NorvaneAnalysis_HasKeyPersonResult(Milestone(m).get()));
  NorvaneAnalysis_ClearKeyPersonResults();
  EXPECT_TRUE(ActiveKeyPersonAnalysis.Items->empty());
  // With the list emptied, the person reads as -1 again, the same as before the calculation.
  EXPECT_EQ(NorvaneAnalysis_GetKeyPersonValue(a.get()), -1);
}

}  // namespace
}  // namespace quillon
