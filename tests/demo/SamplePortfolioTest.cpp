// The sample portfolio as the demo edition opens it: the rows every page needs are there, it loads
// through the registry, the project tree builds, and the scheduler finds the plan the story tells
// (late priority points, one person holding the portfolio up).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/MainThreadDispatcher.h"
#include "core/db/Query.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "demo/sampledb/SamplePortfolioBuilder.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/tree/NorvaneSchedulerErrorReport.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "support/SampleDatabase.h"

namespace quillon::test {
namespace {

// The table and the condition are pasted into the statement as they stand. The default condition
// is true for any row and keeps the WHERE clause valid when a caller wants the whole table.
int64_t Count(TNorvaneDataModule& module, const std::string& table, const std::string& condition = "1 = 1") {
  db::Query& q = module.GetQuery();
  q.OpenSQL("SELECT count(*) AS n FROM " + table + " WHERE " + condition + ";");
  return q.FieldByName("n").AsInteger();
}

// Base of the schedule tests too, which run the scheduler on the same kind of copy.
class SamplePortfolio : public testing::Test {
 protected:
  SampleCopy sample_;
};

// Checks ranges and not exact counts, so the sample can grow a little without a change here, while
// rows that go missing or are written twice in bulk still fail. Equal limits demand an exact
// number: one demo person, one scenario, and no activity report without an assignee.
TEST_F(SamplePortfolio, HoldsTheRowsEveryPageShows) {
  struct Case {
    const char* name;
    const char* table;
    const char* condition;
    int64_t atLeast;
    int64_t atMost;
  };
  // The plan's rows have a ScenarioId of NULL or 0 and a scenario's changes one above 0, so the
  // first two counts leave the scenario out.
  const Case cases[] = {
      {"projects", "projects", "ScenarioId IS NULL OR ScenarioId = 0", 6, 10},
      {"activities", "Activities", "ScenarioId IS NULL OR ScenarioId = 0", 150, 300},
      {"people with initials", "Persons", "Initials <> ''", 12, 20},
      {"the demo person, a manager", "Persons", "FirstName = 'Demo' AND Manager", 1, 1},
      {"imaginary people", "Persons", "Imaginary", 1, 5},
      {"hour costs", "HourCost", "1 = 1", 4, 20},
      {"nested activity groups", "ActGroups", "ParentId > 0", 1, 50},
      {"priority points with deadlines", "Milestones", "Priopoint AND Deadline", 5, 20},
      {"checkpoints", "Milestones", "Tollgate AND TollAuthority > 0", 2, 10},
      {"start points", "Milestones", "Startpoint", 1, 5},
      {"external activities", "ExtActivity", "1 = 1", 3, 20},
      {"risks solved and continued", "DiscRisk", "RiskType = 0", 1, 10},
      {"risks branching", "DiscRisk", "RiskType = 1", 1, 10},
      {"risks aborting the project", "DiscRisk", "RiskType = 2", 1, 10},
      {"risks tried again", "DiscRisk", "RiskType = 3", 1, 10},
      {"risk failure paths", "Dependencies", "SourceType = 6", 4, 20},
      {"start-to-start links with an offset", "Dependencies", "SourceType = 1 AND SourceOffset > 0", 3, 50},
      {"finish-to-finish links", "Dependencies", "TargetType = 0", 1, 50},
      {"links with a lead", "Dependencies", "TargetOffset > 0", 1, 50},
      {"links from milestones", "Dependencies", "SourceType = 3", 3, 50},
      {"links from external activities", "Dependencies", "SourceType = 2", 3, 50},
      {"links to risks", "Dependencies", "TargetType = 4", 4, 50},
      {"part-time rules", "ScheduleRule", "RuleType = 8", 2, 10},
      {"holidays", "ScheduleRule", "RuleType = 5", 10, 60},
      {"vacations", "ScheduleRule", "RuleType = 12", 2, 20},
      {"reported work", "reportedwork", "1 = 1", 200, 5000},
      {"activity status reports", "ActReport", "1 = 1", 40, 1000},
      {"activity status reports without an assignee", "ActReport", "AssignedToId IS NULL OR AssignedToId = 0", 0, 0},
      {"risk status reports", "RiskReport", "1 = 1", 4, 100},
      {"project reports", "ProjectReports", "1 = 1", 5, 100},
      {"milestone report elements", "ProjectReportElement", "ElementType = 2", 5, 100},
      {"progress report elements", "ProjectReportElement", "ElementType = 3", 5, 100},
      {"favourites", "FavouriteAct", "1 = 1", 2, 20},
      {"scenarios", "TempScenario", "1 = 1", 1, 1},
      {"scenario changes", "Activities", "ScenarioId > 0", 1, 10},
      {"the reference date", "ConfigurationSettings", "SettingName = 'BaseDate' AND SettingValue = '2026-03-02'", 1, 1},
  };
  for (const Case& c : cases) {
    const int64_t n = Count(sample_.Module(), c.table, c.condition);
    EXPECT_GE(n, c.atLeast) << c.name;
    EXPECT_LE(n, c.atMost) << c.name;
  }
  // Collects the distinct states from the loaded registry and not by SQL, so this also shows that
  // the projects get through loading. At least one idea, one active and one finished project must
  // be among them.
  std::set<int32_t> states;
  for (const auto& project : sample_.Registry().GetProjectsList()) states.insert(static_cast<int32_t>(project->GetPrjStatus()));
  EXPECT_TRUE(states.count(static_cast<int32_t>(PRJSTATUS_IDEA)) && states.count(static_cast<int32_t>(PRJSTATUS_ACTIVE)) &&
              states.count(static_cast<int32_t>(PRJSTATUS_DONE)))
      << "ideas, active and done projects";
}

// Builds the portfolio a second time and compares it with a copy of the template. A value taken
// from the current time or from an unseeded random source would make the two differ.
TEST_F(SamplePortfolio, IsWrittenTheSameWayEveryTime) {
  TempFolder folder;
  const auto again = folder.Path() / "again.db";
  sample::BuildSamplePortfolio(again.string());
  SampleCopy other;  // a fresh copy of the template, for comparison
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = again.string();
  auto module = TNorvaneDataModule::Create(params);
  ASSERT_TRUE(module->Connect());
  // Each query joins many rows into one text, so a single comparison covers estimates, work
  // reports or report contents for the whole table.
  for (const char* sql : {"SELECT group_concat(ActName || TimeEst_P1 || TimeEst_P2, ',') AS v FROM Activities;",
                          "SELECT group_concat(Date || Time || PersonId, ',') AS v FROM reportedwork;",
                          "SELECT group_concat(Data, ',') AS v FROM ProjectReportElement;"}) {
    module->GetQuery().OpenSQL(sql);
    const std::string mine = module->GetQuery().FieldByName("v").AsString();
    other.Module().GetQuery().OpenSQL(sql);
    EXPECT_EQ(mine, other.Module().GetQuery().FieldByName("v").AsString()) << sql;
  }
}

// The scheduler on the sample as the demo shows it on the base date.
class SampleSchedule : public SamplePortfolio {
 protected:
  // The steps build on each other: the clock fixes Today(), the tree is built and sorted before
  // the scheduler receives it, and the priority points are added, sorted and numbered before space
  // is allocated and the run begins.
  void SetUp() override {
    // 0.375 of a day is nine in the morning.
    SetClock(std::make_shared<FixedClock>(sample::SampleBaseDate() + 0.375));
    tree_ = TNorvaneProjectTree::Create(sample_.RegistryPtr());
    tree_->BuildFullTree();
    NorvaneProjectTree_SortTree(tree_.get());
    UpdateConnectedToPrioPoint(tree_.get(), sample_.Registry());
    scheduler_ = std::make_unique<TNorvaneScheduler_SchedulerInstance>(sample_.RegistryPtr(), tree_, Today());
    // A fixed seed makes the random draws repeatable, so the late and at-risk lists below come out
    // the same in each run.
    scheduler_->SetRandomSeed(7);
    scheduler_->AddAllActivePrioPoints();
    scheduler_->SortPrioPoints();
    scheduler_->RenumberPriorities();
    scheduler_->AllocateScheduleTreeSpace();
    scheduler_->SetStartDate(Today(), 0);
    bool finished = false;
    float last = 0;
    // The callback writes to the two local variables, so SetUp has to stay here until the run
    // reports its end.
    scheduler_->RunInBackground(4, 50, [&](float progress) {
      last = progress;
      // Done and failed are special values of the same progress number; either ends the wait, and
      // the last value tells them apart.
      finished = progress == kNorvaneScheduler_ProgressDone || progress == kNorvaneScheduler_ProgressFailed;
    });
    // Progress reaches the callback through the dispatcher, so the main thread has to pump it
    // instead of just sleeping.
    ASSERT_TRUE(sample_.Dispatcher().PumpUntil([&] { return finished; }, 120000));
    ASSERT_EQ(last, kNorvaneScheduler_ProgressDone);
  }
  void TearDown() override {
    // The scheduler goes first, while the clock is still fixed and the tree and the registry it
    // was given still exist.
    scheduler_.reset();
    SetClock(nullptr);
  }

  std::shared_ptr<TNorvaneProjectTree> tree_;
  std::unique_ptr<TNorvaneScheduler_SchedulerInstance> scheduler_;
};

// Sorts the deadline-bearing priority points of active and ongoing projects into four lists, then
// checks one or two known names in each of the lists for late, at risk and on time.
TEST_F(SampleSchedule, SomePriorityPointsAreLateSomeAtRiskAndSomeOnTime) {
  // Late: expected after the deadline; at risk: expected in time, but the 90 % date after it.
  std::vector<std::string> late, atRisk, onTime, unscheduled;
  std::string plan;  // for the failure message
  for (const auto& milestone : sample_.Registry().GetMilestonesList()) {
    // Added before the filters, so a failure prints the dates of the skipped milestones as well.
    plan += milestone->GetMilestoneName() + ": deadline " + FormatIsoDate(milestone->GetDeadlineDate()) + ", expected " +
            FormatIsoDate(milestone->GetDateDone_Exp()) + ", P90 " + FormatIsoDate(milestone->GetDateDone_P90()) + "\n";
    if (!milestone->GetPriopoint() || !milestone->GetDeadline()) continue;
    const auto project = sample_.Registry().GetProjectsItem(milestone->GetPrjId());
    // Points of other projects, such as ideas and finished ones, are left out, since a missing
    // expected date there would not mean a failed schedule.
    if (project->GetPrjStatus() != PRJSTATUS_ACTIVE && project->GetPrjStatus() != PRJSTATUS_ONGOING) continue;
    const std::string name = milestone->GetMilestoneName();
    // An expected date of zero means that no date was found. It has to be tested first, because
    // zero lies before any deadline and would otherwise count as on time.
    if (milestone->GetDateDone_Exp() <= 0) {
      unscheduled.push_back(name);
    } else if (milestone->GetDateDone_Exp() > milestone->GetDeadlineDate()) {
      late.push_back(name);
    } else if (milestone->GetDateDone_P90() > milestone->GetDeadlineDate()) {
      atRisk.push_back(name);
    } else {
      onTime.push_back(name);
    }
  }
  const auto has = [](const std::vector<std::string>& list, const char* name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  EXPECT_TRUE(unscheduled.empty()) << plan;
  EXPECT_GE(late.size(), 3u) << plan;
  EXPECT_TRUE(has(late, "Trade fair opens")) << plan;
  EXPECT_TRUE(has(late, "Maintenance release 2.8 shipped")) << plan;
  EXPECT_TRUE(has(atRisk, "Beta release")) << plan;
  EXPECT_TRUE(has(onTime, "Certificate issued")) << plan;
}

// Adds up the expected time left per developer and looks for the largest sum.
TEST_F(SampleSchedule, SofiaHasTheMostWorkAheadOfHer) {
  std::map<int32_t, double> left;
  for (const auto& act : sample_.Registry().GetActList()) {
    // A scenario's activities are variants of the plan, and counting them would add the same work
    // twice.
    if (act->GetIsDeleted() || act->GetScenarioId() > 0) continue;
    left[act->GetDeveloperId()] += act->GetTimeLeft_Exp();
  }
  // Compares the sums and not the ids, which are the keys of the map.
  const auto busiest = std::max_element(left.begin(), left.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  // max_element returns the end for an empty map, which must not be dereferenced below.
  ASSERT_NE(busiest, left.end());
  EXPECT_EQ(sample_.Registry().GetPersonsItem(busiest->first)->GetInitials(), "SB");
}

// Looks for the two expected warnings by text, then counts the headings so that a further person
// or project would fail the test.
TEST_F(SampleSchedule, WarnsOnlyThatTheConsultantLeavesBeforeThePortalIsLive) {
  std::vector<std::string> lines;
  GetSchedulerErrorReport(nullptr, lines, sample_.Registry(), false, nullptr);
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  // The name and its explanation are two lines of the report; the line break in the search text
  // ties them together.
  EXPECT_NE(all.find("[PE] Peter Ek\n  could not always be scheduled"), std::string::npos) << all;
  EXPECT_NE(all.find("\"Customer Portal Relaunch\" risks becoming unchedulable."), std::string::npos) << all;
  // Nobody else and no other project.
  size_t people = 0, projects = 0;
  for (const auto& line : lines) {
    // rfind with position 0 tests whether the line starts with the text. A person's line starts
    // with a bracket and a project's with two spaces and a quotation mark, so the indented
    // explanation under a person is not counted.
    people += line.rfind("[", 0) == 0 ? 1 : 0;
    projects += line.rfind("  \"", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(people, 1u) << all;
  EXPECT_EQ(projects, 1u) << all;
}

}  // namespace
}  // namespace quillon::test
