// The resource timeline's rows and their population over a small plan made in memory:
//
//   people   Ann Alder (AA), Bob Brown (BB), Dora Dunn (DD) developers; Carl Clerk (CC) is not
//   Alpha    (active, administered by Bob): group "Design" holding a1 (Ann); a2 (Bob);
//            priority point "Alpha done" (priority 2); a1 -> a2 -> "Alpha done"
//   Beta     (active, administered by Ann): b1 (Ann), b2 (Bob), b3 (Bob); priority point
//            "Beta done" (priority 1); b1 -> b2 -> "Beta done" and b1 -> b3 -> "Beta done", so b1
//            is reached through two paths
//   Idle     (planned, not shown) with a priority point of its own
//
// Days are counted from 2025-03-03, a Monday.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/DateTime.h"
#include "core/GlobalStates.h"
#include "core/MainThreadDispatcher.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "scheduling/NorvaneAnalysis.h"
#include "scheduling/NorvaneAnalysisColors.h"
#include "scheduling/NorvaneAnalysisItems.h"
#include "scheduling/NorvaneScheduleDeveloper.h"
#include "views/resources/TQuillon_LumioElement.h"
#include "views/resources/TQuillon_LumioElementDependencyInfo.h"
#include "views/resources/TQuillon_LumioElementPopulation.h"
#include "views/resources/TQuillon_LumioRowListView.h"
#include "views/resources/TQuillon_LumioTimelineView.h"
#include "widgets/timeline/RecordingTimeLineCanvas.h"

namespace quillon {
namespace {

// Drives the resource timeline's population over one small plan and checks its rows, its
// background builds and what its views show. The fixture makes the plan and the tree; a test then
// makes a population, builds one grouping, often adds planned work, and reads rows, records what
// is painted or clicks in the row list. Background builds hand over through a manual dispatcher,
// so their rows arrive when a test pumps it. Selection and collapse stay in the population, so the
// steps within a test depend on their order. Dates are this start plus a day number.
const TDateTime kLumioStart = EncodeDate(2025, 3, 3);

// A row as the tests compare it: its depth, name and the texts its left part shows.
struct LumioRowShape {
  int32_t Level;
  std::string Name;
  std::string MainText;
  std::string RightText;
  // Lets whole row lists be compared at once, as the test of the background build does.
  bool operator==(const LumioRowShape&) const = default;
};

// Appends a row before its children, so the result is depth first and reads like the rows from top
// to bottom.
void CollectLumioRows(const TQuillon_LumioElementList& rows, std::vector<LumioRowShape>& into) {
  for (const auto& row : rows) {
    into.push_back({row->Level, row->GetName(), row->MainText, row->RightText});
    CollectLumioRows(row->ChildElements, into);
  }
}

std::vector<LumioRowShape> LumioShapes(const TQuillon_LumioElementPopulation& population) {
  std::vector<LumioRowShape> shapes;
  CollectLumioRows(population.LumioElements(), shapes);
  return shapes;
}

std::vector<std::string> LumioNames(const TQuillon_LumioElementPopulation& population) {
  std::vector<std::string> names;
  // Two blanks per level make the depth part of the text, so a row with the right name under the
  // wrong parent still fails the comparison.
  for (const LumioRowShape& shape : LumioShapes(population))
    names.push_back(std::string(shape.Level * 2, ' ') + shape.Name);
  return names;
}

class LumioPopulationTest : public ::testing::Test {
 protected:
  // The dispatcher is installed before a population can start a build, and the tree comes last
  // because it is built from the finished plan.
  void SetUp() override {
    GlobalStyleConfig().CheckInit();
    dispatcher_ = std::make_shared<ManualDispatcher>();
    MainThreadDispatcher::Install(dispatcher_);

    plan_ = TPlanFixture::Create();
    ann_ = plan_->AddPerson({.Initials = "AA", .FirstName = "Ann", .LastName = "Alder"});
    bob_ = plan_->AddPerson({.Initials = "BB", .FirstName = "Bob", .LastName = "Brown"});
    plan_->AddPerson({.Initials = "CC", .FirstName = "Carl", .LastName = "Clerk", .Developer = false});
    plan_->AddPerson({.Initials = "DD", .FirstName = "Dora", .LastName = "Dunn"});
    const auto category = plan_->AddCategory({.Name = "Products"});
    // Beta is added before Alpha and holds priority 1, so the orders differ: the priority grouping
    // must start with Beta and the project grouping with Alpha. A build that kept the order of
    // creation would fail the latter.
    beta_ = plan_->AddProject(
        {.Name = "Beta", .Category = category->GetCategoryId(), .Administrator = ann_->GetPersonID()});
    alpha_ = plan_->AddProject(
        {.Name = "Alpha", .Category = category->GetCategoryId(), .Administrator = bob_->GetPersonID()});
    const auto idle =
        plan_->AddProject({.Name = "Idle", .Category = category->GetCategoryId(), .Status = PRJSTATUS_PLANNED});
    design_ = plan_->AddGroup({.Project = alpha_->GetPrjID(), .Name = "Design"});
    a1_ = AddAct(alpha_, design_->GetActGrpId(), "a1", ann_);
    a2_ = AddAct(alpha_, 0, "a2", bob_);
    alphaDone_ =
        plan_->AddMilestone({.Project = alpha_->GetPrjID(), .Name = "Alpha done", .Priopoint = true, .Priority = 2});
    b1_ = AddAct(beta_, 0, "b1", ann_);
    const auto b2 = AddAct(beta_, 0, "b2", bob_);
    const auto b3 = AddAct(beta_, 0, "b3", bob_);
    const auto betaDone =
        plan_->AddMilestone({.Project = beta_->GetPrjID(), .Name = "Beta done", .Priopoint = true, .Priority = 1});
    plan_->AddMilestone({.Project = idle->GetPrjID(), .Name = "Idle done", .Priopoint = true, .Priority = 3});
    // Sets by hand the mark that AddAct gives the activities. "Idle done" is left without it.
    for (const auto& milestone : {alphaDone_, betaDone}) milestone->SetIsConnectedToBeScheduled(true);
    // A milestone has no planned work of its own, so this date is where a dependency line into it
    // ends.
    alphaDone_->SetDateDone_Exp(kLumioStart + 10);
    betaDone->SetDateDone_Exp(kLumioStart + 12);
    plan_->AddDependency(a1_, a2_);
    plan_->AddDependency(a2_, alphaDone_);
    plan_->AddDependency(b1_, b2);
    plan_->AddDependency(b1_, b3);
    plan_->AddDependency(b2, betaDone);
    plan_->AddDependency(b3, betaDone);

    // A test that adds items later must make tree_ anew before it asks for a population, as
    // several below do.
    tree_ = TNorvaneProjectTree::Create(plan_->Store());
    tree_->BuildFullTree();
  }

  // The analysis store and the dispatcher are global, so both are reset here; otherwise the tints
  // of one test could show up in the next.
  void TearDown() override {
    NorvaneAnalysis_FinalizeStore();
    MainThreadDispatcher::Install(nullptr);
  }

  // A group of 0 puts the activity directly under its project. The developer's id goes into the
  // plan item, where LumioWork reads it back for the work entries.
  std::shared_ptr<TNorvaneActItem> AddAct(const std::shared_ptr<TNorvaneProjectsItem>& project, int32_t group,
                                          const std::string& name, const std::shared_ptr<TNorvanePersonsItem>& dev) {
    auto act =
        plan_->AddAct({.Project = project->GetPrjID(), .Group = group, .Name = name, .Developer = dev->GetPersonID()});
    act->SetIsConnectedToBeScheduled(true);
    return act;
  }

  // Takes tree_ as it stands at the call, so a rebuilt tree must be in place before.
  std::unique_ptr<TQuillon_LumioElementPopulation> MakePopulation() {
    return std::make_unique<TQuillon_LumioElementPopulation>(plan_->Store(), tree_, kLumioStart, 60);
  }

  // Runs the main thread's queue until Done holds (the background build posts when it ends).
  void PumpUntil(const std::function<bool()>& done) {
    // A timeout is a fatal failure, but it returns from this helper and not from the test, which
    // goes on to its next line.
    ASSERT_TRUE(dispatcher_->PumpUntil(done, 30000)) << "the background build never handed over";
  }

  std::shared_ptr<ManualDispatcher> dispatcher_;
  std::shared_ptr<TPlanFixture> plan_;
  std::shared_ptr<TNorvanePersonsItem> ann_, bob_;
  std::shared_ptr<TNorvaneProjectsItem> alpha_, beta_;
  std::shared_ptr<TNorvaneActGroupsItem> design_;
  std::shared_ptr<TNorvaneActItem> a1_, a2_, b1_;
  std::shared_ptr<TNorvaneMilestonesItem> alphaDone_;
  std::shared_ptr<TNorvaneProjectTree> tree_;
};

// ---- Groupings ----

struct LumioGroupingCase {
  const char* Name;
  TQuillon_LumioPopulationType Type;
  std::vector<std::string> Rows;  // depth first, two blanks per level
};

// Uses WithParamInterface because the base fixture is already a Test; TestWithParam would bring in
// a second one.
class LumioGroupingTest : public LumioPopulationTest, public ::testing::WithParamInterface<LumioGroupingCase> {};

TEST_P(LumioGroupingTest, SynchronousBuildGivesTheGroupingsRows) {
  auto population = MakePopulation();
  population->MakePopulation(GetParam().Type);
  EXPECT_EQ(LumioNames(*population), GetParam().Rows);
  EXPECT_EQ(population->PopulationType(), GetParam().Type);
  // Counts the rows of every level and not just the top ones: the project grouping has two top
  // rows and ten in all.
  EXPECT_EQ(population->CountElements(), static_cast<int32_t>(GetParam().Rows.size()));
}

// Uses the synchronous rows as the yardstick, so the two ways of building cannot drift apart,
// whatever the grouping.
TEST_P(LumioGroupingTest, AsynchronousBuildGivesTheSameRowsAsTheSynchronousOne) {
  auto synchronous = MakePopulation();
  synchronous->MakePopulation(GetParam().Type);

  auto population = MakePopulation();
  bool placed = false;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id placedOn;
  population->MakePopulationAsync(GetParam().Type, [&] {
    placed = true;
    placedOn = std::this_thread::get_id();
  });
  // These checks do not race with the worker: the hand-over needs the dispatcher, which is not
  // pumped until further down.
  EXPECT_TRUE(population->IsLoading());
  EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_LOADING));
  EXPECT_TRUE(population->LumioElements().empty()) << "rows are placed by the main thread, later";
  PumpUntil([&] { return placed; });
  // The callback must run on the thread that pumps, since the rows it announces belong to the main
  // thread.
  EXPECT_EQ(placedOn, mainThread);
  EXPECT_FALSE(population->IsLoading());
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_LOADING));
  // Compares depth, name and both texts; the height on the next line would show a difference in
  // layout.
  EXPECT_EQ(LumioShapes(*population), LumioShapes(*synchronous));
  EXPECT_FLOAT_EQ(population->ContentHeight(), synchronous->ContentHeight());
  // The name reference, which the search walks, holds one entry for each row, including nested
  // ones.
  ASSERT_EQ(population->NameReference().size(), static_cast<size_t>(population->CountElements()));
}

INSTANTIATE_TEST_SUITE_P(
    Groupings, LumioGroupingTest,
    ::testing::Values(
        // By priority, every predecessor flat under its point; b1 is reached through b2 and b3 but
        // listed once; the idle project's point is not.
        LumioGroupingCase{
            "PerPriorityPoint", POPTYPE_PRIO, {"Beta done", "  b2", "  b1", "  b3", "Alpha done", "  a2", "  a1"}},
        // By last name; Carl is no developer and has no items, Dora is a developer without items.
        LumioGroupingCase{"PerPerson",
                          POPTYPE_DEVELOPER,
                          {"Ann Alder", "  a1", "  b1", "  Beta done", "Bob Brown", "  a2", "  b2", "  b3",
                           "  Alpha done", "Dora Dunn"}},
        // Only active projects with an open priority point, by name, with their tree below in the
        // sorted tree's order.
        LumioGroupingCase{
            "PerProject",
            POPTYPE_PROJECT,
            {"Alpha", "  a2", "  Design", "    a1", "  Alpha done", "Beta", "  b1", "  b2", "  b3", "  Beta done"}}),
    [](const ::testing::TestParamInfo<LumioGroupingCase>& info) { return std::string(info.param.Name); });

// Under a priority point every predecessor, however far back, sits flat; a risk carries the work
// that resolves it, with that work's own predecessors, and nothing of it rises to the point.
TEST_F(LumioPopulationTest, APriorityPointListsItsPredecessorsFlatAndARiskItsResolvingWork) {
  // Adds a project of its own to the fixture's plan, so the expected rows are picked out by the
  // point's name further down.
  const auto category = plan_->AddCategory({.Name = "Risky"});
  const auto gamma = plan_->AddProject({.Name = "Gamma", .Category = category->GetCategoryId()});
  const auto point = plan_->AddMilestone({.Project = gamma->GetPrjID(), .Name = "Gamma done", .Priopoint = true});
  const auto g1 = AddAct(gamma, 0, "g1", ann_);
  const auto g2 = AddAct(gamma, 0, "g2", ann_);
  const auto fix = AddAct(gamma, 0, "fix", bob_);
  const auto prep = AddAct(gamma, 0, "prep", bob_);
  const auto outage = plan_->AddDiscRisk({.Project = gamma->GetPrjID(), .Name = "Outage", .Probability = 60});
  plan_->AddDependency(g1, g2);
  plan_->AddDependency(g2, outage);
  plan_->AddDependency(outage, point);
  plan_->AddDependency(prep, fix);
  // The target type makes "fix" the work that resolves the risk and not a predecessor of it, which
  // is why it belongs under "Outage".
  plan_->AddDependency(fix, outage, {.TargetType = DEPENDENCY_RISKRESOLVED});
  // The fixture's tree was built before Gamma existed, so it has to be replaced.
  tree_ = TNorvaneProjectTree::Create(plan_->Store());
  tree_->BuildFullTree();
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PRIO);
  std::vector<std::string> rows;
  for (const auto& row : population->LumioElements()) {
    if (row->GetName() != "Gamma done") continue;
    std::vector<LumioRowShape> shapes;
    CollectLumioRows(row->ChildElements, shapes);
    for (const LumioRowShape& shape : shapes) rows.push_back(std::string(shape.Level * 2, ' ') + shape.Name);
  }
  // g1 and g2 reach the point through "Outage" and still stand beside it at level 1. "prep" stands
  // beside "fix", not below it, so the resolving work is flat under the risk in the same way.
  EXPECT_EQ(rows, (std::vector<std::string>{"  g2", "  g1", "  Outage", "    fix", "    prep"}));
}

// ---- Builds that overlap, and builds that outlive their population ----

// A background build keeps the store alive until its hand-over has run on the main thread: when
// the store's count is back, every build has ended and its posted call has run.
TEST_F(LumioPopulationTest, ASecondBuildDropsTheFirstBuildsResult) {
  auto population = MakePopulation();
  // Read after the population is made, so whatever share it holds belongs to the idle count. The
  // test that destroys its population reads the count before making it.
  const long idle = plan_.use_count();
  int firstPlaced = 0;
  int secondPlaced = 0;
  QSignalSpy replaced(population.get(), &TQuillon_LumioElementPopulation::RowsReplaced);
  population->MakePopulationAsync(POPTYPE_PRIO, [&] { ++firstPlaced; });
  population->MakePopulationAsync(POPTYPE_DEVELOPER, [&] { ++secondPlaced; });
  // Waiting for the second callback alone would not be enough: the first build could still hand
  // over later, and the checks below would miss it.
  PumpUntil([&] { return secondPlaced == 1 && plan_.use_count() == idle; });
  EXPECT_EQ(firstPlaced, 0);
  // Two builds were started, but the rows are replaced once, by the second.
  EXPECT_EQ(replaced.count(), 1);
  EXPECT_EQ(population->PopulationType(), POPTYPE_DEVELOPER);
  EXPECT_EQ(LumioNames(*population).front(), "Ann Alder");
}

// A dropped build still walks the tree until its body ends; the project grouping sorts the tree, so
// it waits for that body first, and the page can wait for it too before it changes the tree.
TEST_F(LumioPopulationTest, ABuildThatWasDroppedIsWaitedForBeforeTheTreeChanges) {
  auto population = MakePopulation();
  const long idle = plan_.use_count();
  int placed = 0;
  population->MakePopulationAsync(POPTYPE_DEVELOPER, [&] { ++placed; });
  population->MakePopulationAsync(POPTYPE_PROJECT, [&] { ++placed; });
  // Waits for the builds' bodies, not for their hand-over. The rows are still to be placed
  // afterwards, which is why the dispatcher is pumped below.
  population->WaitForRunningBuilds();
  EXPECT_FALSE(population->IsBuildRunning());
  // Both callbacks raise the same counter, so a final value of 1 means that one build delivered
  // and the other was dropped.
  PumpUntil([&] { return placed == 1 && plan_.use_count() == idle; });
  EXPECT_EQ(population->PopulationType(), POPTYPE_PROJECT);
  EXPECT_EQ(LumioNames(*population).front(), "Alpha");
}

TEST_F(LumioPopulationTest, AClearDuringABuildDropsItsResult) {
  auto population = MakePopulation();
  const long idle = plan_.use_count();
  bool placed = false;
  population->MakePopulationAsync(POPTYPE_PROJECT, [&] { placed = true; });
  population->ClearPopulation(true);
  // Clearing ends the loading state at once, without waiting for the worker, both in the
  // population and in the global flag.
  EXPECT_FALSE(population->IsLoading());
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_LOADING));
  // Pumps until the build has let go of the store, so its late hand-over has had its chance to
  // place rows before the checks.
  PumpUntil([&] { return plan_.use_count() == idle; });
  EXPECT_FALSE(placed);
  EXPECT_TRUE(population->LumioElements().empty());
}

TEST_F(LumioPopulationTest, ABuildThatOutlivesItsPopulationDeliversNothing) {
  // Read before the population exists, because the count has to come back to this value after the
  // population is gone.
  const long idle = plan_.use_count();
  auto population = MakePopulation();
  bool placed = false;
  population->MakePopulationAsync(POPTYPE_DEVELOPER, [&] { placed = true; });
  population.reset();
  // The destroyed population must take back the global flag itself, as its build will not report
  // to it any more.
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_LOADING));
  // The hand-over arrives after the population is gone; it must find it gone and do nothing.
  PumpUntil([&] { return plan_.use_count() == idle; });
  EXPECT_FALSE(placed);
}

TEST_F(LumioPopulationTest, QueuedScrollsDieWithThePopulation) {
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  QSignalSpy scrolls(population.get(), &TQuillon_LumioElementPopulation::ScrollRequest);
  // A hit asks for a scroll through the event queue, so the signal is counted after the events
  // have been processed.
  ASSERT_TRUE(population->FindAndSelect("b2", true, false, false));
  QCoreApplication::processEvents();
  EXPECT_EQ(scrolls.count(), 1);
  ASSERT_TRUE(population->FindAndSelect("b3", true, false, false));
  // Destroys the population while the scroll for "b3" is still waiting in the queue.
  population.reset();
  QCoreApplication::processEvents();  // the queued scroll of the gone population is not delivered
  // Reaching this line is the result: the queue was worked off without touching the destroyed
  // population.
  SUCCEED();
}

// ---- Search ----

TEST_F(LumioPopulationTest, SearchingWithoutRowsAnswersFalse) {
  auto population = MakePopulation();
  // After the text come three switches: match anywhere, search backwards, and go on to the next
  // hit.
  EXPECT_FALSE(population->FindAndSelect("a", true, false, false));
  EXPECT_FALSE(population->FindAndSelect("a", false, true, true));
  // An empty text counts as found even without rows, while a null node does not.
  EXPECT_TRUE(population->FindAndSelect("", true, false, false));
  EXPECT_FALSE(population->FindAndSelectNode(nullptr));
}

// Gives the first selected row in name reference order, or an empty string when none is selected.
// With several rows selected the others go unnoticed, so it suits tests that select one at a time.
std::string LumioSelectedName(const TQuillon_LumioElementPopulation& population) {
  for (const auto& entry : population.NameReference())
    if (entry.Element->Selected()) return entry.Element->GetName();
  return {};
}

TEST_F(LumioPopulationTest, SearchWalksTheNamesInTreeOrderAndWrapsAround) {
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  std::vector<std::string> hits;
  // Five names contain a "b", so the sixth search has to come round to the first again. The
  // capital "B" also finds "b1", which shows that case is ignored.
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(population->FindAndSelect("B", true, false, true));
    hits.push_back(LumioSelectedName(*population));
  }
  EXPECT_EQ(hits, (std::vector<std::string>{"Beta", "b1", "b2", "b3", "Beta done", "Beta"}));
  // Without Next the current hit is found again; backwards from it the one before.
  ASSERT_TRUE(population->FindAndSelect("b", true, false, false));
  EXPECT_EQ(LumioSelectedName(*population), "Beta");
  ASSERT_TRUE(population->FindAndSelect("b", true, true, true));
  // Going backwards from the first hit wraps to the last one.
  EXPECT_EQ(LumioSelectedName(*population), "Beta done");
  // Without MatchAnywhere only the beginning of a name counts.
  EXPECT_FALSE(population->FindAndSelect("esign", false, false, true));
  // The text that just failed as a beginning is found inside "Design" once matching anywhere is
  // on.
  ASSERT_TRUE(population->FindAndSelect("esign", true, false, true));
  EXPECT_EQ(LumioSelectedName(*population), "Design");
  // "Design" is already selected and is the single match, so the search for the next hit goes all
  // the way round and ends on it again.
  ASSERT_TRUE(population->FindAndSelect("DES", false, false, true));
  EXPECT_EQ(LumioSelectedName(*population), "Design");
  EXPECT_FALSE(population->FindAndSelect("nothing like it", true, false, true));
}

// ---- Layout, collapse and hit test ----

// Alpha's rows in the sorted tree's order: a2, Design (holding a1), "Alpha done".
TEST_F(LumioPopulationTest, RowsStackTopToBottomWithTheirMargins) {
  // A row is 32 high, with a margin of 6 above it at level 0 and 2 below that level. The expected
  // tops are running sums of these, so a change to one of the three moves the rows after it.
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  const auto& alpha = *population->FindElementForItem(alpha_.get());
  const auto& a2 = *population->FindElementForItem(a2_.get());
  const auto& design = *population->FindElementForItem(design_.get());
  const auto& a1 = *population->FindElementForItem(a1_.get());
  const auto& beta = *population->FindElementForItem(beta_.get());
  EXPECT_FLOAT_EQ(alpha.Top, 6);    // top margin 6 at level 0
  EXPECT_FLOAT_EQ(a2.Top, 40);      // 6 + 32 + 2
  EXPECT_FLOAT_EQ(design.Top, 74);  // 40 + 32 + 2
  EXPECT_FLOAT_EQ(a1.Top, 108);
  EXPECT_FLOAT_EQ(beta.Top, 180);  // "Alpha done" at 142, then 32 + 6
  // a1 lies two levels down, under Alpha and "Design", which gives the 20.
  EXPECT_FLOAT_EQ(a1.LeftMargin(), 20);
  // The centre line is the top plus the row's margin plus half its height, 126 here. Painting and
  // symbols are measured against this line in the tests further down.
  EXPECT_FLOAT_EQ(a1.CentreY(), 108 + 2 + 16);
  EXPECT_FLOAT_EQ(alpha.BandTop(), 0);
  // The band covers margin and height together, 6 + 32, and starts at 0, so it is larger than the
  // row it belongs to.
  EXPECT_FLOAT_EQ(alpha.BandHeight(), 38);
  // Beta and its four children take 34 each; the last has no margin after it, and 1 is added at
  // the end: 180 + 170 - 2 + 1 = 349.
  EXPECT_FLOAT_EQ(population->ContentHeight(), 180 + 5 * 34 - 2 + 1);
}

TEST_F(LumioPopulationTest, CollapsingHidesAllDescendantsAndExpandingOpensOneLevel) {
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  auto& alpha = *population->FindElementForItem(alpha_.get());
  auto& design = *population->FindElementForItem(design_.get());
  auto& a1 = *population->FindElementForItem(a1_.get());
  const auto& a2 = *population->FindElementForItem(a2_.get());
  const auto& beta = *population->FindElementForItem(beta_.get());

  // Toggles the row: the first click folds Alpha, the second one below opens it again.
  population->SymbolClick(&alpha);
  EXPECT_TRUE(alpha.Collapsed());
  EXPECT_TRUE(alpha.ExpandArrowVisible);
  // a1 is two levels below Alpha and is still hidden. Height and margin both go to 0, since a
  // margin left behind would push Beta down.
  for (const TQuillon_LumioElement* row : std::vector<const TQuillon_LumioElement*>{&a2, &design, &a1}) {
    EXPECT_TRUE(row->Collapsed()) << row->GetName();
    EXPECT_TRUE(row->HiddenByCollapse) << row->GetName();
    EXPECT_FLOAT_EQ(row->Height, 0);
    EXPECT_FLOAT_EQ(row->TopMargin, 0);
  }
  EXPECT_FLOAT_EQ(beta.Top, 6 + 32 + 6);  // Beta follows Alpha at once

  population->SymbolClick(&alpha);
  EXPECT_FALSE(alpha.Collapsed());
  EXPECT_FALSE(design.HiddenByCollapse);
  EXPECT_FLOAT_EQ(design.Height, 32);
  // Collapsed tells that a row's own children are folded, HiddenByCollapse that an ancestor hides
  // the row. "Design" is now folded but visible, while a1 beneath it stays hidden.
  EXPECT_TRUE(design.Collapsed()) << "expanding opens one level";
  EXPECT_TRUE(design.ExpandArrowVisible);
  EXPECT_TRUE(a1.HiddenByCollapse);
  EXPECT_FLOAT_EQ(a1.Height, 0);
  EXPECT_FALSE(a2.ExpandArrowVisible) << "a row without children shows no arrow";

  // With the second level opened as well, the layout is back where it began and Beta stands at 180
  // again.
  population->SymbolClick(&design);
  EXPECT_FLOAT_EQ(a1.Height, 32);
  EXPECT_FLOAT_EQ(beta.Top, 180);
}

TEST_F(LumioPopulationTest, CollapseAllFoldsEveryLevelAndClearsSelections) {
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  // A selection is made first, so that the test can see the collapse remove it.
  population->RowClick(population->FindElementForItem(a2_.get()), false, false);
  ASSERT_NE(population->GetSelectedNode(), nullptr);
  population->CollapseAll(true);
  EXPECT_EQ(population->GetSelectedNode(), nullptr);
  // With Alpha folded to one row, Beta follows at 6 + 32 + 6 = 44.
  EXPECT_FLOAT_EQ(population->FindElementForItem(beta_.get())->Top, 6 + 32 + 6);
  // Opens all levels in one call, unlike a click on a symbol, so a1 has its full height at once.
  population->CollapseAll(false);
  EXPECT_FLOAT_EQ(population->FindElementForItem(a1_.get())->Height, 32);
  EXPECT_FLOAT_EQ(population->FindElementForItem(beta_.get())->Top, 180);
}

// Distance is the absolute gap between Y and the middle of the row's extent, margin included. For
// Y 80, "Design" runs from 74 to 108 with its middle at 91, which gives 11.
struct LumioHitCase {
  const char* Name;
  double Y;
  const char* Expected;  // nullptr: no row
  double Distance;
};

class LumioHitTest : public LumioPopulationTest, public ::testing::WithParamInterface<LumioHitCase> {};

TEST_P(LumioHitTest, FindElementAtAnswersTheRowWhoseExtentHoldsY) {
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  // Design collapsed: a1 is hidden and never hit.
  population->SymbolClick(population->FindElementForItem(design_.get()));
  double distance = 0;
  const TQuillon_LumioElement* hit = population->FindElementAt(distance, GetParam().Y);
  if (!GetParam().Expected) {
    EXPECT_EQ(hit, nullptr);
    // Without a hit the distance is infinite, not 0, so a caller comparing distances does not take
    // the miss for a perfect match. The table's 0 is not read in that case.
    EXPECT_TRUE(std::isinf(distance));
    return;
  }
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GetName(), GetParam().Expected);
  EXPECT_DOUBLE_EQ(distance, GetParam().Distance);
}

// With Design collapsed: Alpha at 6 (its extent to 44), a2 at 40 (to 74), Design at 74 (to 108), a1
// hidden, "Alpha done" at 108 (to 142), Beta at 146 (to 184).
INSTANTIATE_TEST_SUITE_P(Heights, LumioHitTest,
                         ::testing::Values(LumioHitCase{"AboveEverything", 3, nullptr, 0},
                                           LumioHitCase{"OnTheTopEdgeIsOutside", 6, nullptr, 0},
                                           LumioHitCase{"TopRowCentre", 25, "Alpha", 0},  // 6 + (32 + 6) / 2 = 25
                                           LumioHitCase{"TopRowsMarginBelow", 43, "Alpha", 18},
                                           LumioHitCase{"ChildRow", 60, "a2", 3},  // 40 + (32 + 2) / 2 = 57
                                           LumioHitCase{"CollapsedRow", 80, "Design", 11},
                                           LumioHitCase{"RowAfterACollapsedOne", 120, "Alpha done", 5},
                                           LumioHitCase{"SecondProject", 170, "Beta", 5},
                                           LumioHitCase{"BelowEverything", 5000, nullptr, 0}),
                         [](const ::testing::TestParamInfo<LumioHitCase>& info) {
                           return std::string(info.param.Name);
                         });

// ---- Dependency lines ----

TNorvaneTimeEntryReference LumioWork(int day, const std::shared_ptr<TNorvaneActItem>& act, float hours) {
  // Person, project and activity are all taken from the activity, so the entry counts as work of
  // its own developer.
  return {.Date = kLumioStart + day,
          .PersonId = act->GetDeveloperId(),
          .PrjId = act->GetPrjId(),
          .ActId = act->GetActId(),
          .WorkTypeId = 1,
          .Work = hours};
}

TEST_F(LumioPopulationTest, DependencyLinesRunFromTheSourcesLastDayToTheTargetsFirstDay) {
  auto population = MakePopulation();
  population->MakeProjectPopulation(true);
  // a1 works on days 0 to 2 (Monday to Wednesday), a2 on days 3 and 4; "Alpha done" is expected on day 10.
  population->UpdateFutureArray(
      {LumioWork(0, a1_, 8), LumioWork(1, a1_, 8), LumioWork(2, a1_, 8), LumioWork(3, a2_, 6), LumioWork(4, a2_, 6)});
  TQuillon_LumioElement* a2 = population->FindElementForItem(a2_.get());
  ASSERT_NE(a2, nullptr);
  // The lines are made when a row is selected, from the planned work known by then, so the work
  // has to be given first.
  population->RowClick(a2, false, false);
  // The incoming line comes first and the outgoing one second; the checks below rely on that
  // order.
  ASSERT_EQ(a2->DependencyInfo.size(), 2u);
  const auto& in = *a2->DependencyInfo[0];
  EXPECT_EQ(in.Source, population->FindElementForItem(a1_.get()));
  EXPECT_EQ(in.Target, a2);
  // Of a1's days 0 to 2 the last one counts as the source, and of a2's days 3 and 4 the first one
  // as the target.
  EXPECT_EQ(in.SourceDate, kLumioStart + 2);
  EXPECT_EQ(in.TargetDate, kLumioStart + 3);
  const auto& out = *a2->DependencyInfo[1];
  EXPECT_EQ(out.Source, a2);
  EXPECT_EQ(out.SourceDate, kLumioStart + 4);
  // "Alpha done" has no planned work, so its expected date takes the place of a first work day.
  EXPECT_EQ(out.TargetDate, kLumioStart + 10);

  // Deselected with Shift: the lines go.
  population->RowClick(a2, true, false);
  EXPECT_TRUE(a2->DependencyInfo.empty());
}

TEST_F(LumioPopulationTest, APredecessorWithoutPlannedWorkGivesNoSourceDate) {
  auto population = MakePopulation();
  population->MakeProjectPopulation(true);
  population->UpdateFutureArray({LumioWork(3, a2_, 6)});
  TQuillon_LumioElement* a2 = population->FindElementForItem(a2_.get());
  population->RowClick(a2, false, false);
  ASSERT_FALSE(a2->DependencyInfo.empty());
  // The line is still made, and a date of 0 marks the end that is unknown.
  EXPECT_EQ(a2->DependencyInfo[0]->SourceDate, 0);
}

struct LumioStartOffsetCase {
  const char* Name;
  double TargetOffset;  // hours into the target's work
  float WorkDone;       // hours the target has already done
  int ExpectedDay;
  bool ExpectedHasOffset;
};

class LumioStartOffsetTest : public LumioPopulationTest, public ::testing::WithParamInterface<LumioStartOffsetCase> {};

TEST_P(LumioStartOffsetTest, AStartDependencyEndsWhereTheTargetsWorkPassesTheOffset) {
  const auto& c = GetParam();
  const auto category = plan_->AddCategory({.Name = "More"});
  const auto project = plan_->AddProject({.Name = "Gamma", .Category = category->GetCategoryId()});
  // A project without an open priority point gets no row in this grouping, so one is added
  // although nothing leads to it.
  plan_->AddMilestone({.Project = project->GetPrjID(), .Name = "Gamma done", .Priopoint = true});
  const auto source = AddAct(project, 0, "s", ann_);
  const auto target = AddAct(project, 0, "t", bob_);
  // Hours already done shorten the way to the offset, because the planned entries hold the work
  // still to come.
  target->SetWorkDone(c.WorkDone);
  plan_->AddDependency(source, target, {.TargetOffset = c.TargetOffset});
  tree_ = TNorvaneProjectTree::Create(plan_->Store());
  tree_->BuildFullTree();

  auto population = MakePopulation();
  population->MakeProjectPopulation(true);
  // The target works 4 hours a day on days 5 to 8 (Saturday to Tuesday: days are days here).
  population->UpdateFutureArray({LumioWork(1, source, 8), LumioWork(5, target, 4), LumioWork(6, target, 4),
                                 LumioWork(7, target, 4), LumioWork(8, target, 4)});
  TQuillon_LumioElement* row = population->FindElementForItem(target.get());
  ASSERT_NE(row, nullptr);
  population->RowClick(row, false, false);
  // The target has one dependency, the incoming one, so a single line is expected.
  ASSERT_EQ(row->DependencyInfo.size(), 1u);
  EXPECT_EQ(row->DependencyInfo[0]->SourceDate, kLumioStart + 1);
  EXPECT_EQ(row->DependencyInfo[0]->TargetDate, kLumioStart + c.ExpectedDay);
  EXPECT_EQ(row->DependencyInfo[0]->TargetHasOffset, c.ExpectedHasOffset);
}

// The target has 4 planned hours a day from day 5. An offset of 6 falls into its second day, day
// 6. With 10 and 4 hours done, 6 remain, which is day 6 again. With 2 and 5 hours done the offset
// already lies behind, so the line ends at the first work day and no offset is flagged.
INSTANTIATE_TEST_SUITE_P(Offsets, LumioStartOffsetTest,
                         ::testing::Values(LumioStartOffsetCase{"NoOffset", 0, 0, 5, false},
                                           LumioStartOffsetCase{"OffsetInTheSecondDay", 6, 0, 6, true},
                                           LumioStartOffsetCase{"OffsetPartlyDone", 10, 4, 6, true},
                                           LumioStartOffsetCase{"OffsetAlreadyDone", 2, 5, 5, false}),
                         [](const ::testing::TestParamInfo<LumioStartOffsetCase>& info) {
                           return std::string(info.param.Name);
                         });

// ---- The timeline host ----

// The rows painted by the timeline control, through its frame cache and straight, after each change.
TEST_F(LumioPopulationTest, TheTimelineHostPaintsThroughItsCacheWhatItPaintsStraight) {
  auto population = MakePopulation();
  population->MakeProjectPopulation(true);
  population->UpdateFutureArray(
      {LumioWork(0, a1_, 8), LumioWork(1, a1_, 8), LumioWork(3, a2_, 6), LumioWork(4, b1_, 3)});
  TQuillon_LumioTimelineView cached;
  // The view in direct mode serves as the reference picture for the one that goes through the
  // cache.
  TQuillon_LumioTimelineView direct(nullptr, TimeLinePaintCache::Mode::Direct);
  // Both views get the same size, population, axis and rules, so a differing pixel can come from
  // the cache alone.
  for (TQuillon_LumioTimelineView* view : {&cached, &direct}) {
    view->resize(300, 260);
    view->SetPopulation(population.get());
    view->SetTimeLine({.StartDate = kLumioStart - 3, .NumberOfDays = 60, .PixelsPerDay = 12, .PanOffset = 0});
    view->SetRules(plan_->GetScheduleRulesList(), 1);
  }
  // Compares the two pictures and limits how many layers the cached view painted for its frame.
  // The limits build on the frame before, so the steps cannot be swapped; 100 leaves the number
  // practically free.
  auto expectSame = [&](const char* step, int maxLayers) {
    SCOPED_TRACE(step);
    const QImage expected = direct.grab().toImage();
    const QImage actual = cached.grab().toImage();
    EXPECT_TRUE(actual == expected);
    EXPECT_LE(cached.LayersPaintedInLastFrame(), maxLayers);
  };
  expectSame("first", 100);
  // Nothing has changed since the first frame, so the cache must serve it without painting a
  // layer.
  expectSame("unchanged", 0);
  population->RowClick(population->FindElementForItem(a2_.get()), false, false);
  expectSame("a2 selected: its band and the lines on top", 1);
  // 34 is one child row, 32 high with its margin of 2. The limit of 3 shows that the scroll reuses
  // most of what was painted.
  for (TQuillon_LumioTimelineView* view : {&cached, &direct}) view->SetVerticalScroll(34);
  expectSame("scrolled by one row", 3);
  population->SymbolClick(population->FindElementForItem(alpha_.get()));
  // The bands below move up: only those whose background changed under them are painted again.
  expectSame("Alpha collapsed", 3);
  // A population that is gone paints nothing, in either mode.
  population.reset();
  // Both views were given a plain pointer to the population and are painted once more after it is
  // gone.
  expectSame("population gone", 100);
}

// ---- Hover texts ----

struct LumioBubbleCase {
  const char* Name;
  TQuillon_LumioPopulationType Grouping;
  const char* Row;  // the row's name
  int Day;
  bool Shown;
  std::vector<std::string> Lines;
};

class LumioBubbleTest : public LumioPopulationTest, public ::testing::WithParamInterface<LumioBubbleCase> {};

// Planned work: a1 8 hours (Ann) and a2 2.5 hours (Bob) on day 0, b1 3 hours (Ann) on day 1.
TEST_P(LumioBubbleTest, TellsTheDaysWorkOfTheRow) {
  const LumioBubbleCase& c = GetParam();
  auto population = MakePopulation();
  population->MakePopulation(c.Grouping);
  population->UpdateFutureArray({LumioWork(0, a1_, 8), LumioWork(0, a2_, 2.5f), LumioWork(1, b1_, 3)});
  const TQuillon_LumioElement* row = nullptr;
  // Looks the row up by name across all levels. A later row with the same name would win, so the
  // cases use names that occur once in their grouping.
  for (const auto& entry : population->NameReference())
    if (entry.Element->GetName() == c.Row) row = entry.Element;
  ASSERT_NE(row, nullptr);
  std::vector<std::string> lines;
  // The time lies 0.4 into the day, as a pointer inside a day's column would give it, and must
  // still find the work of that day.
  EXPECT_EQ(population->GetBubbleText(row, &lines, kLumioStart + c.Day + 0.4, 12), c.Shown);
  // The lines are compared even where nothing is to be shown: an activity without work answers
  // false but leaves its name in the list.
  EXPECT_EQ(lines, c.Lines);
}

// A project or group adds up the day's work below it, 8 + 2.5 = 10.50 h for Alpha, and names the
// people by initials. Without work such a row still shows a text, whereas an activity or person
// does not. A day before the start gives no lines at all.
INSTANTIATE_TEST_SUITE_P(
    Rows, LumioBubbleTest,
    ::testing::Values(
        LumioBubbleCase{"ProjectWithWork",
                        POPTYPE_PROJECT,
                        "Alpha",
                        0,
                        true,
                        {"Alpha (10.50 h)", "8.00 h on a1 by AA", "2.50 h on a2 by BB"}},
        LumioBubbleCase{"ProjectWithoutWork", POPTYPE_PROJECT, "Alpha", 1, true, {"Alpha", "No work this day."}},
        LumioBubbleCase{"GroupWithWork", POPTYPE_PROJECT, "Design", 0, true, {"Design (8.00 h)", "8.00 h on a1 by AA"}},
        LumioBubbleCase{"GroupWithoutWork", POPTYPE_PROJECT, "Design", 2, true, {"Design", "No work this day."}},
        LumioBubbleCase{"GroupBeforeTheHorizon", POPTYPE_PROJECT, "Design", -1, false, {}},
        LumioBubbleCase{"ActivityWithWork", POPTYPE_PROJECT, "a1", 0, true, {"a1", "8.00 h by Ann Alder"}},
        LumioBubbleCase{"ActivityWithoutWork", POPTYPE_PROJECT, "a1", 1, false, {"a1"}},
        LumioBubbleCase{
            "PersonWithWork", POPTYPE_DEVELOPER, "Ann Alder", 1, true, {"Ann Alder", "3.00 h of \"b1\" in Beta"}},
        LumioBubbleCase{"PersonWithoutWork", POPTYPE_DEVELOPER, "Dora Dunn", 0, false, {"Dora Dunn"}},
        LumioBubbleCase{"PriorityPointWithoutDeadline", POPTYPE_PRIO, "Beta done", 0, false, {}}),
    [](const ::testing::TestParamInfo<LumioBubbleCase>& info) { return std::string(info.param.Name); });

TEST_F(LumioPopulationTest, RiskTextsTellItsOutcome) {
  const auto category = plan_->AddCategory({.Name = "Risky"});
  const auto project = plan_->AddProject({.Name = "Delta", .Category = category->GetCategoryId()});
  plan_->AddMilestone({.Project = project->GetPrjID(), .Name = "Delta done", .Priopoint = true});
  // The three risks cover an unlikely one, one that has already failed and a likely one, since
  // their texts differ.
  const auto open = plan_->AddDiscRisk({.Project = project->GetPrjID(), .Name = "open", .Probability = 12.6});
  const auto failed =
      plan_->AddDiscRisk({.Project = project->GetPrjID(), .Name = "failed", .Resolved = true, .Failed = true});
  const auto likely = plan_->AddDiscRisk({.Project = project->GetPrjID(), .Name = "likely", .Probability = 70});
  tree_ = TNorvaneProjectTree::Create(plan_->Store());
  tree_->BuildFullTree();
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);

  const TQuillon_LumioElement* openRow = population->FindElementForItem(open.get());
  const TQuillon_LumioElement* failedRow = population->FindElementForItem(failed.get());
  ASSERT_NE(openRow, nullptr);
  ASSERT_NE(failedRow, nullptr);
  // 12.6 is rounded to the nearest whole percent, not cut.
  EXPECT_EQ(openRow->RightText, "13 %");
  EXPECT_EQ(failedRow->RightText, "Failed");
  EXPECT_FALSE(failedRow->MarkedAsDone) << "a failed risk stays open";

  std::vector<std::string> lines;
  ASSERT_TRUE(population->GetBubbleText(openRow, &lines, kLumioStart, 12));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Discrete Risk \"open\"");
  // The verdict follows the probability: 12.6 reads as OK and 70, further down, as failure, which
  // also brings one more line.
  EXPECT_EQ(lines[1], "Simulated as OK");
  // Emptied between the calls, so that the counts below refer to one row's text.
  lines.clear();
  ASSERT_TRUE(population->GetBubbleText(population->FindElementForItem(likely.get()), &lines, kLumioStart, 12));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "Simulated as failure");
  lines.clear();
  ASSERT_TRUE(population->GetBubbleText(failedRow, &lines, kLumioStart, 12));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "Risk has FAILED");
  // A missing row and a missing list to write to both answer false.
  EXPECT_FALSE(population->GetBubbleText(nullptr, &lines, kLumioStart, 12));
  EXPECT_FALSE(population->GetBubbleText(openRow, nullptr, kLumioStart, 12));
}

// ---- The row list ----

TEST_F(LumioPopulationTest, TheRowListSelectsOnAClickAndCollapsesOnTheSymbol) {
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  TQuillon_LumioRowListView list;
  list.resize(TQuillon_LumioRowListView::kDefaultWidth, 300);
  list.SetPopulation(population.get());
  // Kept for comparison, to show that the selection changes what the list paints.
  const QImage before = list.grab().toImage();

  TQuillon_LumioElement* a2 = population->FindElementForItem(a2_.get());
  // 16 is half a row's height, so the click lands in the row, and x 200 lies clear of the symbols
  // at either side. The list is not scrolled yet, so its heights equal the content's.
  QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(200, static_cast<int>(a2->Top) + 16));
  EXPECT_TRUE(a2->Selected());
  EXPECT_FALSE(a2->DependencyInfo.empty());
  EXPECT_NE(list.grab().toImage(), before);

  // Control adds to the selection; a plain click selects one row again.
  TQuillon_LumioElement* a1 = population->FindElementForItem(a1_.get());
  // Control keeps a2 selected next to a1, where a plain click would replace it.
  QTest::mouseClick(&list, Qt::LeftButton, Qt::ControlModifier, QPoint(200, static_cast<int>(a1->Top) + 16));
  EXPECT_TRUE(a1->Selected());
  EXPECT_TRUE(a2->Selected());

  // The symbol of Alpha, scrolled: the click lands on the row the content shows there.
  list.SetVerticalScroll(4);
  TQuillon_LumioElement* alpha = population->FindElementForItem(alpha_.get());
  // The content has moved up by 4, so the click goes 4 higher to meet the same row. If the list
  // left out its scroll position, it would look at the wrong height.
  QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(12, static_cast<int>(alpha->Top) + 16 - 4));
  EXPECT_TRUE(alpha->Collapsed());
  EXPECT_FLOAT_EQ(population->FindElementForItem(beta_.get())->Top, 6 + 32 + 6);

  // Below the last row nothing happens; a population that is gone leaves an empty list.
  QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(200, 295));
  population.reset();
  // The list still has its size but no rows behind it, so a position that held a row before now
  // gives none. The grab after it paints in the same state.
  EXPECT_EQ(list.RowAt(QPointF(200, 20)), nullptr);
  list.grab();
}

// ---- What the bands paint ----

// The filled rectangles centred on a row's centre line: its work days and bars.
size_t FillsOnRow(const RecordingTimeLineCanvas& canvas, const TQuillon_LumioElement& row) {
  // A fill counts when its middle is within half a pixel of the row's centre line. The limit of 30
  // leaves out fills as high as the row itself, such as backgrounds, so work days and bars remain.
  size_t count = 0;
  for (const TimeLinePrimitive& p : canvas.OfKind(TimeLinePrimitive::Kind::FillRect))
    if (std::abs(p.Rect.center().y() - row.CentreY()) < 0.5 && p.Rect.height() < 30) ++count;
  return count;
}

TEST_F(LumioPopulationTest, ACollapsedRowPaintsItsOwnBandButNotItsDescendants) {
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  population->UpdateFutureArray({LumioWork(0, a1_, 8), LumioWork(1, a1_, 8), LumioWork(2, a1_, 8)});
  auto& design = *population->FindElementForItem(design_.get());
  const auto& a1 = *population->FindElementForItem(a1_.get());
  RecordingTimeLineCanvas canvas(800, 600);
  // At 10 pixels a day and without a scroll offset, day n starts at x 10 * n.
  population->DrawOnCanvas(canvas, QPointF(0, 0), kLumioStart, 10, {});
  EXPECT_EQ(FillsOnRow(canvas, a1), 3u) << "a1's three work days";
  // Bars of the group are drawn for the days on which an activity below it works, so a1's three
  // entries give three bars here as well.
  EXPECT_EQ(FillsOnRow(canvas, design), 3u) << "the group's bars of the same days";

  population->SymbolClick(&design);
  // The canvas keeps what it recorded, so it is emptied before the second drawing; otherwise the
  // fills of both would be added up.
  canvas.Clear();
  population->DrawOnCanvas(canvas, QPointF(0, 0), kLumioStart, 10, {});
  EXPECT_EQ(FillsOnRow(canvas, design), 3u);
  // A hidden row has no height, so its centre line is no help here. The fills are looked up by an
  // activity's height of 14 over the whole canvas instead, and the group's bars must differ from
  // that height.
  size_t a1Fills = 0;
  for (const TimeLinePrimitive& p : canvas.OfKind(TimeLinePrimitive::Kind::FillRect))
    if (p.Rect.height() == 14) ++a1Fills;
  EXPECT_EQ(a1Fills, 0u) << "the collapsed group's activity paints nothing";
}

TEST_F(LumioPopulationTest, ASelectedRowIsHighlightedAndShowsItsDependencyLines) {
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  population->UpdateFutureArray({LumioWork(0, a1_, 8), LumioWork(1, a1_, 8), LumioWork(3, a2_, 6)});
  TQuillon_LumioElement* a2 = population->FindElementForItem(a2_.get());
  population->RowClick(a2, false, false);
  RecordingTimeLineCanvas canvas(800, 600);
  population->DrawOnCanvas(canvas, QPointF(0, 0), kLumioStart, 10, {});
  // The highlight is recognised by colour, opacity and position together, as the same colour may
  // serve elsewhere. It starts 3 below the row's top.
  bool highlighted = false;
  for (const TimeLinePrimitive& p : canvas.OfKind(TimeLinePrimitive::Kind::FillRect))
    highlighted = highlighted ||
                  (p.Colour == GlobalStyleConfig().ColorQZK_Pink && p.Opacity == 0.15f && p.Rect.top() == a2->Top + 3);
  EXPECT_TRUE(highlighted);
  // The dependency lines are told apart from the grid and other lines by their colour.
  size_t lines = 0;
  for (const TimeLinePrimitive& p : canvas.OfKind(TimeLinePrimitive::Kind::Line))
    if (p.Colour == 0x40000000u) ++lines;
  EXPECT_GT(lines, 0u) << "a1 -> a2 and a2 -> Alpha done";
  // A second plain click on the same row has to take the lines away again, which the loop below
  // checks on a fresh recording.
  population->RowClick(a2, false, false);
  canvas.Clear();
  population->DrawOnCanvas(canvas, QPointF(0, 0), kLumioStart, 10, {});
  for (const TimeLinePrimitive& p : canvas.OfKind(TimeLinePrimitive::Kind::Line)) EXPECT_NE(p.Colour, 0x40000000u);
}

TEST_F(LumioPopulationTest, RisksPaintTheirOutcomeWithTheirSymbols) {
  const auto category = plan_->AddCategory({.Name = "Risky"});
  const auto project = plan_->AddProject({.Name = "Delta", .Category = category->GetCategoryId()});
  plan_->AddMilestone({.Project = project->GetPrjID(), .Name = "Delta done", .Priopoint = true});
  const auto ok = plan_->AddDiscRisk({.Project = project->GetPrjID(), .Name = "ok"});
  const auto failing = plan_->AddDiscRisk({.Project = project->GetPrjID(), .Name = "failing"});
  // "ok" gets a date for being resolved and nothing else, so it shows one symbol. "failing" gets a
  // result date and a later resolve date, which makes two.
  ok->SetSimResolvedDate(kLumioStart + 4);
  failing->SetSimRiskResult(true);
  failing->SetSimResultDate(kLumioStart + 2);
  failing->SetSimResolvedDate(kLumioStart + 6);
  tree_ = TNorvaneProjectTree::Create(plan_->Store());
  tree_->BuildFullTree();
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  RecordingTimeLineCanvas canvas(800, 2000);
  population->DrawOnCanvas(canvas, QPointF(0, 0), kLumioStart, 10, {});
  const double okY = population->FindElementForItem(ok.get())->CentreY();
  const double failingY = population->FindElementForItem(failing.get())->CentreY();
  std::vector<double> okSymbols;
  std::vector<double> failingSymbols;
  // A symbol sits one pixel below the centre line.
  for (const TimeLinePrimitive& p : canvas.OfKind(TimeLinePrimitive::Kind::Image)) {
    // The centre across is kept, because it tells the day: (day + 0.5) * 10.
    if (std::abs(p.Rect.center().y() - okY - 1) < 0.5) okSymbols.push_back(p.Rect.center().x());
    if (std::abs(p.Rect.center().y() - failingY - 1) < 0.5) failingSymbols.push_back(p.Rect.center().x());
  }
  // Day centres at 10 pixels a day: day 4 at 45; the failure on day 2 at 25, its resolve on day 6 at 65.
  EXPECT_EQ(okSymbols, std::vector<double>{45});
  // Sorted because the order in which the symbols are painted does not matter here.
  std::sort(failingSymbols.begin(), failingSymbols.end());
  EXPECT_EQ(failingSymbols, (std::vector<double>{25, 65}));
}

TEST_F(LumioPopulationTest, PersonRowsShowTheirBusyShareOnlyInAvailabilityMode) {
  // The base day of 8 hours is what turns the 16 hours scheduled below into two full days.
  plan_->AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_BASEDAY), .Effect = 8});
  TDevSchedInstance schedule(plan_->Store(), 30, kLumioStart);
  // The base schedule is made first and the counts and developer schedules are reset after it,
  // before anything is booked.
  schedule.MakeBaseSchedule();
  schedule.ResetBusyCounts();
  schedule.ResetDevSchedules();
  const int32_t index = schedule.FindDevIndex(ann_->GetPersonID());
  // A negative index would mean that Ann is not in the schedule, and the booking below uses it
  // directly.
  ASSERT_GE(index, 0);
  schedule.Schedule(16, 1, index, 1);  // Ann's days 1 and 2 used up in one of two simulations
  // One of two simulations used the days up, so they are neither free nor full, and the mixed
  // colour is expected.
  schedule.DevBusySimCount = 2;

  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_DEVELOPER);
  population->SetBusySchedule(&schedule, kLumioStart);
  const uint32_t busy = GlobalStyleConfig().ColorTimelineAvailabilityMixed;
  // Records on a new canvas at each call, so the counts before and after a change do not mix.
  auto busyBands = [&] {
    RecordingTimeLineCanvas canvas(800, 1000);
    population->DrawOnCanvas(canvas, QPointF(0, 0), kLumioStart, 10, {});
    size_t count = 0;
    for (const TimeLinePrimitive& p : canvas.OfKind(TimeLinePrimitive::Kind::FillRect))
      if (p.Colour == busy && p.Opacity == 0.5f) ++count;
    return count;
  };
  // The schedule is already set, so this shows that having the data is not enough without the view
  // setting.
  EXPECT_EQ(busyBands(), 0u) << "availability is off";
  population->ViewSettings().ShowAvailability = true;
  // The setting was changed through a reference, so the population has to be told before it draws
  // again.
  population->ViewSettingsChanged();
  // Two days with one band above and one below the row give 4.
  EXPECT_EQ(busyBands(), 4u) << "above and below Ann's row, on two days";
  // Takes the schedule away while availability stays on: without data there are no bands.
  population->SetBusySchedule(nullptr, 0);
  EXPECT_EQ(busyBands(), 0u);
}

// A list narrower than its default (the page at its smallest) keeps the person symbol inside it:
// the symbol moves left with the edge, and a click on it still reaches the page.
TEST_F(LumioPopulationTest, ANarrowRowListKeepsThePersonSymbolInside) {
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  TQuillon_LumioRowListView list;
  list.resize(300, 300);
  list.SetPopulation(population.get());
  QSignalSpy reassigns(&list, &TQuillon_LumioRowListView::RightSymbolClicked);
  TQuillon_LumioElement* a2 = population->FindElementForItem(a2_.get());
  const int a2Y = static_cast<int>(a2->Top) + 16;
  // 300 - 32 - 35 - 3 = 230, so the symbol covers 230 to 262 and a click 16 further in, at 246,
  // meets its middle.
  const int symbolX = 300 - 32 - 35 - 3;  // the width less the symbol, the figure and a gap
  // x 386 lies beyond the list's width of 300, so this position must not count as the symbol any
  // more.
  QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(370 + 16, a2Y));  // where it sits in a wide list
  EXPECT_EQ(reassigns.count(), 0);
  QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(symbolX + 16, a2Y));
  EXPECT_EQ(reassigns.count(), 1);
}

TEST_F(LumioPopulationTest, TheRowListHandsDialogsAndOverlaysToThePage) {
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  TQuillon_LumioRowListView list;
  list.resize(TQuillon_LumioRowListView::kDefaultWidth, 300);
  list.SetPopulation(population.get());
  // The list opens nothing itself: it reports a double click, a click on the person symbol and a
  // right click as signals, and the spies stand in for the page.
  QSignalSpy doubleClicks(&list, &TQuillon_LumioRowListView::RowDoubleClicked);
  QSignalSpy reassigns(&list, &TQuillon_LumioRowListView::RightSymbolClicked);
  QSignalSpy overlays(&list, &TQuillon_LumioRowListView::RowContextRequested);
  TQuillon_LumioElement* a2 = population->FindElementForItem(a2_.get());
  const int a2Y = static_cast<int>(a2->Top) + 16;

  QTest::mouseDClick(&list, Qt::LeftButton, {}, QPoint(200, a2Y));
  ASSERT_EQ(doubleClicks.count(), 1);
  // The signal carries the row that was hit, so the page does not have to search for it by
  // position.
  EXPECT_EQ(doubleClicks.at(0).at(0).value<TQuillon_LumioElement*>(), a2);

  QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(370 + 16, a2Y));  // a2's person symbol
  ASSERT_EQ(reassigns.count(), 1);
  // The click on the symbol selects the row as well as reporting it, so the page works on the row
  // the user sees marked.
  EXPECT_TRUE(a2->Selected());

  QTest::mouseClick(&list, Qt::RightButton, {}, QPoint(200, a2Y));
  EXPECT_EQ(overlays.count(), 1);
  // A project's row has no person symbol to click.
  QTest::mouseClick(&list, Qt::LeftButton, {},
                    QPoint(370 + 16, static_cast<int>(population->LumioElements()[0]->Top) + 16));
  // Still 1: the click on the project's row at the same x added nothing.
  EXPECT_EQ(reassigns.count(), 1);

  // The person grouping shows no overlay.
  population->MakePopulation(POPTYPE_DEVELOPER);
  // y 20 lies within the first row, so the silence comes from the grouping and not from a click
  // beside the rows.
  QTest::mouseClick(&list, Qt::RightButton, {}, QPoint(200, 20));
  EXPECT_EQ(overlays.count(), 1);
}

TEST_F(LumioPopulationTest, ShowingAnItemOpensItsAncestorsAndScrollsToIt) {
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  // Folds everything, so that a1 starts out hidden two levels deep.
  population->CollapseAll(true);
  QSignalSpy scrolls(population.get(), &TQuillon_LumioElementPopulation::ScrollRequest);
  population->TryToShowItemAt(a1_.get(), true, 10);
  const TQuillon_LumioElement* a1 = population->FindElementForItem(a1_.get());
  EXPECT_TRUE(a1->Selected());
  EXPECT_FLOAT_EQ(a1->Height, 32);
  // 108 is a1's place in the open layout, so Alpha and "Design" have both been opened and the rows
  // were laid out again.
  EXPECT_FLOAT_EQ(a1->Top, 108);
  EXPECT_EQ(scrolls.count(), 0) << "the scroll is queued";
  QCoreApplication::processEvents();
  ASSERT_EQ(scrolls.count(), 1);
  // The last argument is the space left above the row: 108 - 10 = 98.
  EXPECT_DOUBLE_EQ(scrolls.at(0).at(0).toDouble(), 98);
  // A null item must not queue a scroll, so the count stays at 1 after the events have been
  // processed.
  population->TryToShowItemAt(nullptr, true, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(scrolls.count(), 1);
}

// The analysis store filled as a finished criticality run leaves it: a1 scores 0.125, a2 0.
TEST_F(LumioPopulationTest, TheLatestAnalysisTintsOpenActivitiesAndKeyPersons) {
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  TQuillon_LumioElement* a1 = population->FindElementForItem(a1_.get());
  TQuillon_LumioElement* a2 = population->FindElementForItem(a2_.get());
  EXPECT_EQ(a1->AnalysisColour, 0u) << "no analysis yet";

  auto items = std::make_shared<TNorvaneAnalysis_CriticalityItemList>();
  // Both rows get an entry, one of them with a score of 0, so the test can tell a lowest score
  // from a missing one.
  for (auto [row, score] : {std::pair{a1, 0.125f}, std::pair{a2, 0.0f}}) {
    auto item = std::make_shared<TNorvaneAnalysis_CriticalityItem>();
    // The entry refers to the same tree node as the row, which ties a result to its row.
    item->Node = row->PTNode;
    item->CriticalityResult = 1;
    item->CriticalityScore = score;
    items->push_back(item);
  }
  // The store is global and is filled directly, without a run. The rows take no notice of it until
  // UpdateDisplay is called.
  ActiveCriticalityAnalysis.Items = items;
  ActiveCriticalityAnalysis.Timestamp = 1;
  population->UpdateDisplay();
  EXPECT_EQ(a1->AnalysisColour, NorvaneAnalysis_CriticalityColor(0.125f));
  EXPECT_EQ(a1->AnalysisHint, "12 % ");  // 12.5 to the even 12; no title without a priority point
  // A score of 0 has a colour and a text of its own. Without an analysis the colour is 0 and the
  // hint is empty, as the end of the test shows.
  EXPECT_EQ(a2->AnalysisColour, NorvaneAnalysis_CriticalityColor(0));
  EXPECT_EQ(a2->AnalysisHint, "0 % ");

  // A completed activity keeps its plain fill.
  a1_->SetStatus(ACTSTATUS_COMPLETED);
  // The status is changed on the plan's item, so the refresh has to read it anew while the
  // analysis is still in the store.
  population->UpdateDisplay();
  EXPECT_EQ(a1->AnalysisColour, 0u);
  EXPECT_TRUE(a1->MarkedAsDone);

  // Emptying the store must clear the tint too. a2 is looked at because a1 lost its tint already
  // when it was completed.
  NorvaneAnalysis_FinalizeStore();
  population->UpdateDisplay();
  EXPECT_EQ(a2->AnalysisColour, 0u);
  EXPECT_TRUE(a2->AnalysisHint.empty());
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// ---- Symbols ----

struct LumioSymbolCase {
  const char* Name;
  TQuillon_LumioPopulationType Grouping;
  const char* Row;
  // A pointer to a member names the field of the style record, so the table can be written without
  // a style instance at hand.
  std::string TQuillon_StyleConfig::* Main;
  std::string TQuillon_StyleConfig::* Right;  // null: no right symbol
};

class LumioSymbolTest : public LumioPopulationTest, public ::testing::WithParamInterface<LumioSymbolCase> {};

TEST_P(LumioSymbolTest, RowsShowTheStyleShapeOfTheirKind) {
  const LumioSymbolCase& c = GetParam();
  auto population = MakePopulation();
  population->MakePopulation(c.Grouping);
  const TQuillon_LumioElement* row = nullptr;
  for (const auto& entry : population->NameReference())
    if (entry.Element->GetName() == c.Row) row = entry.Element;
  ASSERT_NE(row, nullptr);
  const TQuillon_StyleConfig& style = GlobalStyleConfig();
  // Compares addresses, not texts: the row must point into the global style record, so two fields
  // with equal shapes would still be told apart.
  EXPECT_EQ(row->MainSymbolPath, &(style.*c.Main));
  EXPECT_FALSE(row->MainSymbolPath->empty()) << "the style record has the shape";
  // Without a right symbol the row's pointer is null, so code that paints it has to test for that.
  EXPECT_EQ(row->RightSymbolPath, c.Right ? &(style.*c.Right) : nullptr);
}

// The person shape serves twice: as the main symbol of a person's row and as the right symbol of
// an activity. The other kinds have no right symbol.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LumioSymbolTest,
    ::testing::Values(
        LumioSymbolCase{"Project", POPTYPE_PROJECT, "Alpha", &TQuillon_StyleConfig::ProjectShapeCircle, nullptr},
        LumioSymbolCase{"Group", POPTYPE_PROJECT, "Design", &TQuillon_StyleConfig::GroupShapeCircle, nullptr},
        LumioSymbolCase{"Activity", POPTYPE_PROJECT, "a1", &TQuillon_StyleConfig::ActivityShape,
                        &TQuillon_StyleConfig::PersonShape},
        LumioSymbolCase{"PriorityPoint", POPTYPE_PRIO, "Beta done", &TQuillon_StyleConfig::MilestonePrioPointShape,
                        nullptr},
        LumioSymbolCase{"Person", POPTYPE_DEVELOPER, "Ann Alder", &TQuillon_StyleConfig::PersonShape, nullptr}),
    [](const ::testing::TestParamInfo<LumioSymbolCase>& info) { return std::string(info.param.Name); });

// The refresh works out again what leads to a priority point: a1 is crossed out once its only way
// there (a1 -> a2) is deleted, and back when it is restored.
TEST_F(LumioPopulationTest, AnActivityNothingScheduledWaitsForIsCrossedOut) {
  auto population = MakePopulation();
  population->MakePopulation(POPTYPE_PROJECT);
  std::shared_ptr<INorvanePTNode> a1;
  ASSERT_TRUE(tree_->FindChild(a1_->GetActId(), NPTNODE_ACT, a1));
  const auto& ways = a1->AsDependentNode()->SourceDependenciesList();
  // a1 must have exactly one way onward, or deleting it would not cut a1 off from the priority
  // point.
  ASSERT_EQ(ways.size(), 1u);
  // Goes from the tree's dependency node to the plan item behind it, where the deletion is marked.
  const auto way = ways.front()->GetNodeItem();
  way->SetIsDeleted(true);
  // The tree is not built again; the refresh has to take the deleted mark into account on the
  // existing one.
  population->UpdateDisplay();
  EXPECT_EQ(population->FindElementForItem(a1_.get())->MainSymbolPath, &GlobalStyleConfig().ActivityShapeX);
  // Taking the mark back must bring the plain shape back, so the refresh may not leave anything
  // behind from the time a1 was cut off.
  way->SetIsDeleted(false);
  population->UpdateDisplay();
  EXPECT_EQ(population->FindElementForItem(a1_.get())->MainSymbolPath, &GlobalStyleConfig().ActivityShape);
}

}  // namespace
}  // namespace quillon
