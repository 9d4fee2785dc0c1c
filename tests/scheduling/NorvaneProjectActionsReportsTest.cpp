// A project leaving the idea status and the project-wide risk-effect report, over a registry on an
// SQLite file: the activities re-sorted between scheduled and unscheduled ongoing work, the status
// reports of today (live activities only, with the status just set), the risk reports with their
// states and levels, the reporting person of a service login, and one risk-effect report per day.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/accounts/NorvaneCurrentUser.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/reports/TNorvaneRiskReports.h"
#include "scheduling/NorvaneProjectActions.h"
#include "scheduling/support/ProjectActionsStation.h"

namespace quillon {
namespace {

using test::kProjectActionsToday;
using test::ProjectActionsStation;

// The project's status reports saved so far, by activity id.
std::map<int32_t, TNorvaneActReportEntryList> ActReportsByAct(ProjectActionsStation& station, int32_t prjId) {
  // Indexing the map by activity id creates an activity's list at its first report, so an activity
  // without reports has no key at all. The tests rely on that when they compare find() with end().
  TNorvaneActReportEntryList entries;
  station.Registry().GetActReports()->ReadEntryData(prjId, 0, 0, &entries);
  std::map<int32_t, TNorvaneActReportEntryList> byAct;
  for (const auto& entry : entries) byAct[entry->GetActId()].push_back(entry);
  return byAct;
}

// The project's risk reports, by risk id (0: the project-wide risk-effect report).
std::map<int32_t, TNorvaneRiskReportEntryList> RiskReportsByRisk(ProjectActionsStation& station, int32_t prjId) {
  // Same grouping as for the activity reports. A report with risk id 0 lands under key 0, apart
  // from the reports of single risks.
  TNorvaneRiskReportEntryList entries;
  station.Registry().GetRiskReports()->ReadEntryData(prjId, 0, 0, &entries);
  std::map<int32_t, TNorvaneRiskReportEntryList> byRisk;
  for (const auto& entry : entries) byRisk[entry->GetDiscRiskId()].push_back(entry);
  return byRisk;
}

// --- Activation ---

struct ActivationCase {
  // Also the key into ActivationPlan::Acts. Make looks the activities up by these exact strings
  // with at(), which throws when a name is changed in the table alone.
  const char* Name;
  TNorvaneActStatus Before;
  bool Deleted;
  // The status expected once the project has left the idle state, and also the state its report
  // must carry.
  TNorvaneActStatus After;
  bool Reported;
};

// The wiring of each activity is made by name in ActivationPlan::Make.
const ActivationCase kActivationCases[] = {
    {"Reaches the priority point", ACTSTATUS_ONGOING, false, ACTSTATUS_NORMAL, true},
    {"Reaches it through another activity", ACTSTATUS_ONGOING, false, ACTSTATUS_NORMAL, true},
    {"Ongoing alone", ACTSTATUS_ONGOING, false, ACTSTATUS_ONGOING, true},
    {"Only dependency deleted", ACTSTATUS_NORMAL, false, ACTSTATUS_ONGOING, true},
    {"Incoming dependency", ACTSTATUS_NORMAL, false, ACTSTATUS_NORMAL, true},
    {"Outgoing dependency", ACTSTATUS_NORMAL, false, ACTSTATUS_NORMAL, true},
    {"Scheduled alone", ACTSTATUS_NORMAL, false, ACTSTATUS_ONGOING, true},
    {"Completed", ACTSTATUS_COMPLETED, false, ACTSTATUS_COMPLETED, true},
    {"Completed but at risk", ACTSTATUS_COMPLEBUTRISK, false, ACTSTATUS_COMPLEBUTRISK, true},
    {"Hidden", ACTSTATUS_HIDDEN, false, ACTSTATUS_HIDDEN, true},
    // Deleted activities are sorted too, but get no report.
    {"Deleted", ACTSTATUS_ONGOING, true, ACTSTATUS_NORMAL, false},
    // A self-dependency and a loop of two that never reach the priority point.
    {"Ongoing in a loop", ACTSTATUS_ONGOING, false, ACTSTATUS_ONGOING, true},
    {"Scheduled in a loop", ACTSTATUS_NORMAL, false, ACTSTATUS_NORMAL, true},
    {"Waits for a failure", ACTSTATUS_NORMAL, false, ACTSTATUS_NORMAL, true},
};

// One risk and the report expected for it. The name doubles as the key into ActivationPlan::Risks.
struct RiskReportCase {
  const char* Name;
  bool Resolved;
  bool Result;
  double Probability;  // per cent
  bool Deleted;
  int32_t State;  // expected; -1 for no report
};

// The result counts once the risk is resolved: unresolved gives state 0 even with the result set,
// resolved without the result gives 1, and resolved with it gives 2. The deleted risk has the same
// flags as a failed one, so its missing report comes from the deletion.
const RiskReportCase kRiskCases[] = {
    {"Open", false, false, 20, false, 0},
    {"Open whose result is set", false, true, 40, false, 0},
    {"Resolved fine", true, false, 50, false, 1},
    {"Failed", true, true, 90, false, 2},
    {"Deleted risk", true, true, 70, true, -1},
};

// The project both activation tests start from, with its activities and risks kept by case name so
// that a test can go from a table row to the item made for it.
struct ActivationPlan {
  std::shared_ptr<INorvaneProjectsItem> Project;
  std::map<std::string, std::shared_ptr<INorvaneActItem>> Acts;
  std::map<std::string, std::shared_ptr<INorvaneDiscRiskItem>> Risks;

  // Creates the rows first, then connects them, and sets the deleted flags last, so a deleted
  // activity still has its dependency.
  static ActivationPlan Make(ProjectActionsStation& station) {
    TNorvaneDataRegistry& registry = station.Registry();
    ActivationPlan plan;
    plan.Project = station.NewProject("Bridge");
    for (const ActivationCase& c : kActivationCases) {
      auto act = station.NewAct(plan.Project, c.Name);
      act->SetStatus(c.Before);
      // The estimates 2 and 5 come back in the activity reports, where the test checks them.
      act->SetTimeEst_P1(2);
      act->SetTimeEst_P2(5);
      plan.Acts[c.Name] = act;
    }
    for (const RiskReportCase& c : kRiskCases) {
      auto risk = registry.NewDiscRiskItem(plan.Project, station.Person(), c.Name, nullptr);
      risk->SetRiskResolved(c.Resolved);
      risk->SetRiskResult(c.Result);
      risk->SetRiskProbability(c.Probability);
      plan.Risks[c.Name] = risk;
    }
    auto goal = registry.NewMilestonesItem(plan.Project, "Opening", nullptr);
    // The one priority point of the plan. Whether an activity's dependencies lead here decides if
    // ongoing work becomes scheduled.
    goal->SetPriopoint(true);
    // An ordinary milestone: connecting to it gives an activity a dependency without leading it to
    // the priority point.
    auto side = registry.NewMilestonesItem(plan.Project, "Side", nullptr);
    auto act = [&](const char* name) { return plan.Acts.at(name); };
    auto actToAct = [&](const char* from, const char* to) {
      return station.Connect(act(from), act(to), DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START);
    };
    station.Connect(act("Reaches the priority point"), goal, DEPENDENCY_ACT_COMPLETE, DEPENDENCY_MILESTONE);
    // Two steps to the goal: this activity leads to the next one, which leads to the milestone.
    // The case fails if just direct connections are followed.
    actToAct("Reaches it through another activity", "Reaches the priority point");
    // The dependency exists but is deleted, so the activity must be sorted as if it stood alone:
    // from scheduled to ongoing.
    station.Connect(act("Only dependency deleted"), side, DEPENDENCY_ACT_COMPLETE, DEPENDENCY_MILESTONE)
        ->SetIsDeleted(true);
    station.Connect(side, act("Incoming dependency"), DEPENDENCY_MILESTONE, DEPENDENCY_ACT_START);
    station.Connect(act("Outgoing dependency"), side, DEPENDENCY_ACT_COMPLETE, DEPENDENCY_MILESTONE);
    station.Connect(act("Deleted"), goal, DEPENDENCY_ACT_COMPLETE, DEPENDENCY_MILESTONE);
    // A self-dependency plus a loop of two. Following the dependencies from here has to end
    // although they come back to their start. Neither activity reaches the goal, so the ongoing
    // one stays ongoing, and the scheduled one stays scheduled because it has live dependencies.
    actToAct("Ongoing in a loop", "Ongoing in a loop");
    actToAct("Ongoing in a loop", "Scheduled in a loop");
    actToAct("Scheduled in a loop", "Ongoing in a loop");
    // A risk's failure as the incoming dependency: it keeps the activity scheduled, and it is the
    // single pair expected in the activity and risk snapshot of the risk reports.
    station.Connect(plan.Risks.at("Failed"), act("Waits for a failure"), DEPENDENCY_RISKFAILED, DEPENDENCY_ACT_START);
    for (const ActivationCase& c : kActivationCases) act(c.Name)->SetIsDeleted(c.Deleted);
    for (const RiskReportCase& c : kRiskCases) plan.Risks.at(c.Name)->SetIsDeleted(c.Deleted);
    return plan;
  }
};

class ProjectActivationTest : public ::testing::Test {
 protected:
  // A new station for each test, as the framework builds a new fixture object every time, so
  // reports do not carry over between tests.
  ProjectActionsStation station_{db::Dialect::SQLite};
};

TEST_F(ProjectActivationTest, ActivitiesAreSortedBetweenScheduledAndOngoingWorkAndEveryLiveOneIsReported) {
  const ActivationPlan plan = ActivationPlan::Make(station_);
  const auto node = station_.ProjectNode(plan.Project->GetPrjID());
  ASSERT_TRUE(node);

  NorvaneProjectActions_ExitIdleState(*node, station_.Registry(), "Project activated");
  // Activity reports are queued first, so they are saved before being read back. The risk test
  // below reads its reports without a save.
  ASSERT_TRUE(station_.Save());

  const auto reports = ActReportsByAct(station_, plan.Project->GetPrjID());
  for (const ActivationCase& c : kActivationCases) {
    SCOPED_TRACE(c.Name);
    const auto& act = plan.Acts.at(c.Name);
    EXPECT_EQ(act->GetStatus(), c.After);
    const auto found = reports.find(act->GetActId());
    // The deleted activity has passed the status check above, which shows it was sorted, and must
    // have no report.
    if (!c.Reported) {
      EXPECT_EQ(found, reports.end());
      continue;
    }
    ASSERT_NE(found, reports.end());
    // One report per activity, also where the sorting changed the status: the change must not add
    // a second one.
    ASSERT_EQ(found->second.size(), 1U);
    const INorvaneActReportEntry& report = *found->second.front();
    EXPECT_EQ(report.GetDate(), kProjectActionsToday);
    // The report holds the status after the sorting. "Scheduled alone" starts as normal and must
    // be reported as ongoing.
    EXPECT_EQ(report.GetNewState(), static_cast<int32_t>(c.After));
    EXPECT_EQ(report.GetPersonID(), station_.Person()->GetPersonID());
    EXPECT_EQ(report.GetAssignedTo(), act->GetDeveloperId());
    EXPECT_EQ(report.GetComment(), "Project activated");
    EXPECT_EQ(report.GetTimeEst_P1(), 2);
    EXPECT_EQ(report.GetTimeEst_P2(), 5);
  }
}

TEST_F(ProjectActivationTest, EveryLiveRiskIsReportedWithItsStateAndItsProbabilityAsLevel) {
  const ActivationPlan plan = ActivationPlan::Make(station_);
  const auto node = station_.ProjectNode(plan.Project->GetPrjID());

  NorvaneProjectActions_ExitIdleState(*node, station_.Registry(), "Project planned");

  const auto reports = RiskReportsByRisk(station_, plan.Project->GetPrjID());
  for (const RiskReportCase& c : kRiskCases) {
    SCOPED_TRACE(c.Name);
    const auto found = reports.find(plan.Risks.at(c.Name)->GetDiscRiskId());
    if (c.State < 0) {
      EXPECT_EQ(found, reports.end());
      continue;
    }
    ASSERT_NE(found, reports.end());
    ASSERT_EQ(found->second.size(), 1U);
    const INorvaneRiskReportEntry& report = *found->second.front();
    EXPECT_EQ(report.GetNewRiskState(), c.State);
    // The level is the probability in per cent as it stands: 20 is reported as 20, not as 0.2.
    EXPECT_FLOAT_EQ(report.GetNewRiskLevel(), static_cast<float>(c.Probability));
    EXPECT_TRUE(report.GetRiskChange());
    EXPECT_EQ(report.GetDate(), kProjectActionsToday);
    EXPECT_EQ(report.GetPersonID(), station_.Person()->GetPersonID());
    EXPECT_EQ(report.GetComment(), "Project planned");
    // Every report carries the project's snapshot: who waits for which risk's failure.
    ASSERT_TRUE(report.GetActRiskDict());
    EXPECT_EQ(*report.GetActRiskDict(),
              (TNorvaneActRiskDict{{plan.Acts.at("Waits for a failure")->GetActId(),
                                    plan.Risks.at("Failed")->GetDiscRiskId()}}));
  }
  // Leaving the idle state writes reports for single risks, not the project-wide one kept under id
  // 0.
  EXPECT_EQ(reports.count(0), 0U);
}

TEST_F(ProjectActivationTest, AServiceLoginReportsInTheNameOfTheProjectsAdministrator) {
  struct Case {
    const char* Name;
    bool HasAdministrator;
  };
  // The order matters: the first case saves its queued reports, and the second expects an empty
  // queue. The queue belongs to the registry, which both cases share, while the reports are read
  // by project.
  for (const Case c : {Case{"with an administrator", true}, Case{"without an administrator", false}}) {
    SCOPED_TRACE(c.Name);
    auto project = station_.NewProject(c.Name);
    auto act = station_.NewAct(project, "Deck");
    auto risk = station_.Registry().NewDiscRiskItem(project, station_.Person(), "Flood", nullptr);
    // An administrator id of 0 stands for none.
    project->SetAdministrator(c.HasAdministrator ? station_.Person()->GetPersonID() : 0);
    station_.RebuildTree();
    // With no current user, the reporting person has to come from the project itself.
    SetCurrentUser(nullptr);
    SetCurrentLogin("quillon_service", "", true);

    NorvaneProjectActions_ExitIdleState(*station_.ProjectNode(project->GetPrjID()), station_.Registry(),
                                        "Project activated");
    if (!c.HasAdministrator) {
      // Nobody to write them for: nothing queued, no risk report. (A project row without an
      // administrator cannot be saved, so the row gets one back before the next case.)
      EXPECT_EQ(station_.Registry().GetActReports()->QueuedCount(), 0U);
      EXPECT_TRUE(RiskReportsByRisk(station_, project->GetPrjID()).empty());
      project->SetAdministrator(station_.Person()->GetPersonID());
      continue;
    }
    ASSERT_TRUE(station_.Save());
    const auto acts = ActReportsByAct(station_, project->GetPrjID());
    const auto risks = RiskReportsByRisk(station_, project->GetPrjID());
    ASSERT_EQ(acts.count(act->GetActId()), 1U);
    EXPECT_EQ(acts.at(act->GetActId()).front()->GetPersonID(), station_.Person()->GetPersonID());
    ASSERT_EQ(risks.count(risk->GetDiscRiskId()), 1U);
    EXPECT_EQ(risks.at(risk->GetDiscRiskId()).front()->GetPersonID(), station_.Person()->GetPersonID());
  }
}

// --- Risk effects ---

TEST_F(ProjectActivationTest, TheRiskEffectReportIsOnePerDayAndASecondRunUpdatesIt) {
  TNorvaneDataRegistry& registry = station_.Registry();
  auto project = station_.NewProject("Bridge");
  auto flood = registry.NewDiscRiskItem(project, station_.Person(), "Flood", nullptr);
  // This value must come back in the report's risk details.
  flood->SetRiskProbability(25);
  auto deck = station_.NewAct(project, "Deck");
  auto pier = station_.NewAct(project, "Pier");
  station_.Connect(flood, deck, DEPENDENCY_RISKFAILED, DEPENDENCY_ACT_START);

  // The first run sees Deck alone waiting for the flood.
  NorvaneProjectActions_UpdateRiskEffects(*station_.ProjectNode(project->GetPrjID()), registry);
  // Pier now waits for the flood as well.
  station_.Connect(flood, pier, DEPENDENCY_RISKFAILED, DEPENDENCY_ACT_START);
  station_.RebuildTree();
  // A second run on the same day, on a node fetched after the rebuild. It must renew the day's
  // report with both activities instead of adding another.
  NorvaneProjectActions_UpdateRiskEffects(*station_.ProjectNode(project->GetPrjID()), registry);

  auto reports = RiskReportsByRisk(station_, project->GetPrjID());
  // A single key, 0: updating the risk effects writes no report for the flood itself.
  ASSERT_EQ(reports.size(), 1U);
  ASSERT_EQ(reports[0].size(), 1U);
  const INorvaneRiskReportEntry& report = *reports[0].front();
  EXPECT_EQ(report.GetDate(), kProjectActionsToday);
  EXPECT_EQ(report.GetPersonID(), station_.Person()->GetPersonID());
  // Both snapshots are optional pointers, so the test stops here if one is absent, before they are
  // dereferenced below.
  ASSERT_TRUE(report.GetActRiskDict() && report.GetRiskInfoDict());
  EXPECT_EQ(*report.GetActRiskDict(), (TNorvaneActRiskDict{{deck->GetActId(), flood->GetDiscRiskId()},
                                                           {pier->GetActId(), flood->GetDiscRiskId()}}));
  ASSERT_EQ(report.GetRiskInfoDict()->count(flood->GetDiscRiskId()), 1U);
  EXPECT_FLOAT_EQ(report.GetRiskInfoDict()->at(flood->GetDiscRiskId()).RiskProbability, 25.0F);

  // The next day gets a report of its own.
  SetClock(std::make_shared<FixedClock>(kProjectActionsToday + 1.5));
  // The clock has moved on by a day and a half, so today's date no longer matches the stored
  // report and a new one is added.
  NorvaneProjectActions_UpdateRiskEffects(*station_.ProjectNode(project->GetPrjID()), registry);
  reports = RiskReportsByRisk(station_, project->GetPrjID());
  ASSERT_EQ(reports[0].size(), 2U);
}

}  // namespace
}  // namespace quillon
