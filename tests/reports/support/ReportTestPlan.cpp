/*
 * Builds the plan the report tests work on and takes it down again. The constructor stops the
 * clock, creates a database with one registry on it, fills in people, a project, activities,
 * milestones and risks, and saves them. After that it books hours through Report and Plan, which
 * store their entries at once and can also be called by a test. A storage step that fails throws,
 * so no test runs on half a plan.
 */
#include "ReportTestPlan.h"

#include <stdexcept>

#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/work/TNorvaneFutureData.h"
#include "model/work/TNorvaneReportedData.h"

namespace quillon::test {

ReportTestPlan::ReportTestPlan(db::Dialect Dialect) {
  // Noon is midnight of Today plus 43,200,000 milliseconds. The clock is installed before the
  // database is made, so nothing created below sees the real time.
  Clock = std::make_shared<FixedClock>(IncMilliseconds(Today(), 12 * 3600 * 1000));
  SetClock(Clock);
  Database = std::make_unique<RegistryDatabase>(Dialect);
  Station = std::make_unique<RegistryTestWorkstation>(Database->Params(), RegistryTestWorkstation::TSchema::Create);
  auto& r = *Station->Registry;
  if (!r.UpdateFromStorage(false)) throw std::runtime_error("the test registry could not be read");
  Responsible = r.NewPersonsItem("RP");
  Responsible->SetFirstName("Rita");
  Responsible->SetLastName("Planner");
  Responsible->SetColor(0xFF3366CC);
  Other = r.NewPersonsItem("OT");
  Other->SetFirstName("Otto");
  Other->SetLastName("Tester");
  Project = r.NewProjectsItem(Responsible);
  Project->SetPrjName("Alpha");
  Project->SetAdministrator(Responsible->GetPersonID());
  Project->SetPrjStatus(PRJSTATUS_ACTIVE);
  TNorvaneModelInterfaceDistArray dist{};
  dist[0] = 150;
  // Runs from 110 for k = 1 to 290 for k = 19. Index 0 is set apart at 150, which is also the
  // value at k = 5.
  for (int k = 1; k < 20; ++k) dist[static_cast<size_t>(k)] = static_cast<float>(100 + 10 * k);
  Project->SetTimeLeftDist(dist);
  Project->SetExpectedCostLeft(5000);

  const auto workType = r.GetWorkTypeItem(1);
  struct ActCase {
    const char* Name;
    TNorvaneActStatus Status;
    bool Scheduled;
  };
  // Covers the statuses with scheduled and unscheduled activities mixed, so a count that ignores
  // one of the two properties gives a different number.
  const ActCase acts[] = {{"Design", ACTSTATUS_NORMAL, true},    {"Idle", ACTSTATUS_NORMAL, false},
                          {"Built", ACTSTATUS_COMPLETED, false}, {"Mostly", ACTSTATUS_COMPLEBUTRISK, false},
                          {"Support", ACTSTATUS_ONGOING, true},  {"Hidden", ACTSTATUS_HIDDEN, true}};
  for (const ActCase& c : acts) {
    auto act = r.NewActItem(Project, c.Name, Responsible, workType, nullptr);
    act->SetStatus(c.Status);
    act->SetScheduled(c.Scheduled);
    // Keeps "Design", the first in the table, which is normal and scheduled. Report and Plan book
    // on it.
    if (!FirstAct) FirstAct = act;
  }
  struct MilestoneCase {
    const char* Name;
    bool Priopoint;
    int32_t Priority;
    bool Reached;
    bool Startpoint;
  };
  // The priorities are deliberately out of order, so a list sorted by priority differs from one in
  // order of creation.
  const MilestoneCase milestones[] = {{"Beta", true, 3, false, false},
                                      {"Launch", true, 7, false, false},
                                      {"Review", true, 5, false, false},
                                      {"Kick-off", true, 1, true, false},
                                      {"Start", false, 0, false, true}};
  for (const MilestoneCase& c : milestones) {
    auto m = r.NewMilestonesItem(Project, c.Name, nullptr);
    m->SetPriopoint(c.Priopoint);
    m->SetPriority(c.Priority);
    m->SetMilestoneReached(c.Reached);
    m->SetStartpoint(c.Startpoint);
    // "Kick-off" is the one reached milestone and so the one not connected.
    m->SetIsConnectedToBeScheduled(!c.Reached);
    m->SetDateDone_P50(EncodeDate(2025, 3, 1));
  }
  TNorvaneModelInterfaceDistArray riskDist{};
  riskDist[0] = 20;
  auto open = r.NewDiscRiskItem(Project, Responsible, "Supplier", nullptr);
  open->SetTimeLeftDist(riskDist);
  // Both risks carry 20 hours; just the resolved flag separates them, so a sum that counts both
  // gives 40 instead of 20.
  auto resolved = r.NewDiscRiskItem(Project, Responsible, "Weather", nullptr);
  resolved->SetTimeLeftDist(riskDist);
  resolved->SetRiskResolved(true);
  // The entries below refer to person, activity and project by id, so those rows are stored first.
  if (!r.SaveToStorage()) throw std::runtime_error("the test plan could not be saved");

  Report(EncodeDate(2025, 1, 10), 8);
  Report(Today(), 4);
  // Books 15 to 18 January, 20 hours in total; the last day is a Saturday.
  for (int day = 0; day < 4; ++day) Plan(Responsible->GetPersonID(), IncDay(Today(), day), 5);
  Plan(Other->GetPersonID(), IncDay(Today(), 1), 3);
}

ReportTestPlan::~ReportTestPlan() {
  // The workstation uses the database and has to go first. The clock is released last, so closing
  // down still runs at the fixed time.
  Station.reset();
  Database.reset();
  SetClock(nullptr);
}

// Needs FirstAct and Project, so the constructor calls it after both exist. The project id is set
// separately because GetNewEntry takes the person, activity and date but no project.
void ReportTestPlan::Report(TDateTime Date, float Hours) const {
  auto& reported = *Station->Registry->GetReportedData();
  auto list = reported.GetNewEntryList();
  auto entry = reported.GetNewEntry(Responsible->GetPersonID(), FirstAct->GetActId(), 1, Date);
  entry->SetTime(Hours);
  entry->SetPrjId(Project->GetPrjID());
  list->push_back(entry);
  if (!reported.SaveEntries(list, nullptr)) throw std::runtime_error("reported work could not be stored");
}

void ReportTestPlan::Plan(int32_t PersonId, TDateTime Date, float Hours) const {
  auto& future = *Station->Registry->GetFutureData();
  auto list = future.GetNewEntryList();
  auto entry = future.GetNewEntry(PersonId, FirstAct->GetActId(), 1, Date);
  entry->SetTime(Hours);
  entry->SetPrjId(Project->GetPrjID());
  list->push_back(entry);
  if (!future.SaveEntries(list, false)) throw std::runtime_error("planned work could not be stored");
}

}  // namespace quillon::test
