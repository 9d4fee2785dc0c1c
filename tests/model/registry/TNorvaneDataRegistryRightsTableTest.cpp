// The server allows exactly what the rights table allows: every person's own login (administrator,
// manager, deputy, developer, regular developer, a manager on a user-level login) tries every write
// of a table of probes by plain SQL; the server lets it through exactly when the program's rights
// table says the person may, and refuses it otherwise with SQLSTATE 42501. A right taken away by an
// administrator waits for the transactions that relied on it and holds for every later one.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/accounts/NorvaneRights.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/db/DatabaseError.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RoleLoginsDatabase.h"
#include "support/TestDatabase.h"

namespace quillon::rights_server_test {
namespace {

using T = TRightsTable;
using G = TColumnGroup;
using O = TRightsOperation;

// The persons (ids in insertion order after the imaginary person every new database has), their
// logins' levels and the projects they may edit.
struct TLogin {
  const char* User;
  int32_t Person;
  TNorvaneDataRoles Level;
  bool Administrator;
  bool Manager;
  std::set<int32_t> Edits;
};
const TLogin kLogins[] = {
    {"Ada", 2, NDROLE_ADMIN, true, false, {1, 2, 3}},  // administrator
    {"Mia", 3, NDROLE_MANAGER, false, true, {2}},      // manager, administrator of project 2
    {"Cleo", 4, NDROLE_USER, false, false, {1}},       // developer, administrator of project 1
    {"Dan", 5, NDROLE_USER, false, false, {2}},        // developer, deputy of project 2 by id
    {"Reg", 6, NDROLE_USER, false, false, {3}},        // regular developer: deputy of project 3 (-3)
    {"Uma", 7, NDROLE_USER, false, true, {}},          // manager on a user-level login
};

// Project 1 is Cleo's; project 2 is Mia's with Dan as a deputy; project 3 is Ada's with every
// regular developer as deputy. Activity 1 (project 1) is Dan's, activity 2 (project 2) Cleo's,
// activity 3 (project 3) Cleo's. Milestone 1 is in project 2, milestone 2 in project 3; risk 1 in
// project 2 is Mia's, risk 2 there Cleo's. Cleo supervises external activity 1 in project 2 and
// approves its checkpoint, milestone 3 (milestone 4 names her too, but is no checkpoint). Mia made scenario 1, Uma scenario 2. Time, reports, rules and favourites of
// Mia and Cleo, and one general rule (no person).
constexpr const char* kSeed =
    "INSERT INTO quillon.Persons(FirstName, Initials, UserName, Admin, Manager, Developer, Regular) VALUES"
    " ('Ada', 'AD', 'Ada', true, false, true, false), ('Mia', 'MI', 'Mia', false, true, false, false),"
    " ('Cleo', 'CL', 'Cleo', false, false, true, false), ('Dan', 'DA', 'Dan', false, false, true, false),"
    " ('Reg', 'RE', 'Reg', false, false, true, true), ('Uma', 'UM', 'Uma', false, true, false, false);"
    "INSERT INTO quillon.Projects(PrjName, Administrator, DeputyAdministrators) VALUES"
    " ('Cleo''s', 4, '[]'), ('Mia''s', 3, '[5]'), ('Ada''s', 2, '[-3]');"
    "INSERT INTO quillon.Activities(PrjId, DeveloperId, ActName, WorkTypeId)"
    " SELECT v.PrjId, v.DeveloperId, v.ActName, (SELECT min(WorkTypeId) FROM quillon.WorkType)"
    "   FROM (VALUES (1, 5, 'One'), (2, 4, 'Two'), (3, 4, 'Three')) AS v(PrjId, DeveloperId, ActName);"
    "INSERT INTO quillon.Milestones(PrjId, MilstoneName, Priority) VALUES (2, 'Gate', 1), (3, 'Launch', 2);"
    "INSERT INTO quillon.DiscRisk(PrjId, RiskManager, DiscRiskName) VALUES (2, 3, 'Risk'), (2, 4, 'Flood');"
    "INSERT INTO quillon.ExtActivity(PrjId, ActManager, ActName) VALUES (2, 4, 'Outside');"
    "INSERT INTO quillon.Milestones(PrjId, MilstoneName, Tollgate, TollAuthority, Priopoint) VALUES"
    " (2, 'Check', true, 4, false), (2, 'Plain', false, 4, false);"
    "INSERT INTO quillon.TempScenario(CreatedBy, Description) VALUES (3, 'What if'), (7, 'Uma''s');"
    "INSERT INTO quillon.ReportedWork(Date, Time, PersonId, ActId, PrjId, TimeStamp) VALUES"
    " ('2026-12-14', 8, 3, 2, 2, '2026-12-14'), ('2026-12-14', 8, 4, 2, 2, '2026-12-14');"
    "INSERT INTO quillon.Future(Date, Time, PersonId, ActId, PrjId) VALUES ('2026-12-21', 8, 3, 2, 2);"
    "INSERT INTO quillon.ActReport(ActId, PersonId, PrjId, Date, NewState) VALUES"
    " (2, 3, 2, '2026-12-01', 1), (2, 4, 2, '2026-12-02', 1);"
    "INSERT INTO quillon.RiskReport(DiscRiskId, PersonId, PrjId, Date) VALUES (1, 3, 2, '2026-12-01');"
    "INSERT INTO quillon.ScheduleRule(PersonId, RuleType, Effect) VALUES (NULL, 1, 8), (3, 10, 0), (4, 10, 0);"
    "INSERT INTO quillon.FavouriteAct(PersonId, ActId) VALUES (3, 2), (4, 2);";

constexpr int32_t kMe = -1;  // the row's person is the login's own

// One write, what it writes, and the facts about its row the program would know.
struct TProbe {
  const char* Name;
  TRightsTable Table;
  TColumnGroup Group;
  TRightsOperation Operation;
  const char* Sql;  // @me@: the login's person id
  int32_t Project = 0;
  int32_t RowPerson = 0;    // kMe: the login's own
  int32_t Responsible = 0;  // the developer of the row's activity, the manager of its risk
  int32_t Scenario = 0;
  int32_t ScenarioCreator = 0;
  int32_t NewPerson = 0;  // the row's person after a change that moves it (0: the same)
};

const TProbe kProbes[] = {
    // The plan's column groups.
    {"ActivityRenamed", T::Activities, G::Row, O::Change, "UPDATE quillon.Activities SET ActName = 'X' WHERE ActId = 2;",
     2, 0, 4},
    {"ActivityStatusReported", T::Activities, G::Report, O::Change,
     "UPDATE quillon.Activities SET Status = 2, TimeEst_P1 = 1 WHERE ActId = 2;", 2, 0, 4},
    {"ActivityForecastStored", T::Activities, G::Calculated, O::Change,
     "UPDATE quillon.Activities SET DateDone_P50 = '2030-01-01', StatisticsValid = true WHERE ActId = 2;", 2, 0, 4},
    {"ActivityMovedOnTheBoard", T::Activities, G::Position, O::Change,
     "UPDATE quillon.Activities SET PositionX = 99, PositionY = 5 WHERE ActId = 2;", 2, 0, 4},
    {"RiskMovedOnTheBoard", T::DiscRisk, G::Position, O::Change,
     "UPDATE quillon.DiscRisk SET PositionX = 99 WHERE DiscRiskId = 1;", 2, 0, 3},
    {"MilestonePriorityChanged", T::Milestones, G::Priority, O::Change,
     "UPDATE quillon.Milestones SET Priority = 9 WHERE MilestoneId = 2;", 3},
    {"MilestoneMarkedReached", T::Milestones, G::Calculated, O::Change,
     "UPDATE quillon.Milestones SET MilestoneReached = true WHERE MilestoneId = 1;", 2},
    {"MilestoneDeadlineMoved", T::Milestones, G::Row, O::Change,
     "UPDATE quillon.Milestones SET DeadlineDate = '2030-01-01' WHERE MilestoneId = 1;", 2},
    // What the item's responsible person keeps up, and what stays with those who edit the project.
    {"ExternalActivityKeptUpByItsSupervisor", T::ExtActivity, G::Report, O::Change,
     "UPDATE quillon.ExtActivity SET ActName = 'X', Description = 'd', TimeEst_P2 = 9 WHERE ExtActId = 1;", 2, 0, 4},
    {"ExternalActivityHandedToAnotherSupervisor", T::ExtActivity, G::Row, O::Change,
     "UPDATE quillon.ExtActivity SET ActManager = 5 WHERE ExtActId = 1;", 2, 0, 4},
    {"RiskResolvedByItsManager", T::DiscRisk, G::Report, O::Change,
     "UPDATE quillon.DiscRisk SET RiskResolved = true, RiskProbability = 10, DiscRiskName = 'Y' WHERE DiscRiskId = 2;",
     2, 0, 4},
    {"RiskHandedToAnotherManager", T::DiscRisk, G::Row, O::Change,
     "UPDATE quillon.DiscRisk SET RiskManager = 5 WHERE DiscRiskId = 2;", 2, 0, 4},
    {"CheckpointApprovedByItsApprover", T::Milestones, G::Report, O::Change,
     "UPDATE quillon.Milestones SET TollgatePassed = true, Description = 'ok' WHERE MilestoneId = 3;", 2, 0, 4},
    {"CheckpointsDeadlineMoved", T::Milestones, G::Row, O::Change,
     "UPDATE quillon.Milestones SET DeadlineDate = '2030-01-01' WHERE MilestoneId = 3;", 2, 0, 4},
    {"CheckpointDeleted", T::Milestones, G::Row, O::Delete, "DELETE FROM quillon.Milestones WHERE MilestoneId = 3;", 2,
     0, 4},
    {"PlainMilestoneRenamedByTheNamedApprover", T::Milestones, G::Report, O::Change,
     "UPDATE quillon.Milestones SET MilstoneName = 'Z' WHERE MilestoneId = 4;", 2},
    {"BoardZoomed", T::Projects, G::View, O::Change, "UPDATE quillon.Projects SET ModelView_Zoom = 3 WHERE PrjId = 2;",
     2},
    // Time entries.
    {"OwnTimeReported", T::ReportedWork, G::Row, O::Add,
     "INSERT INTO quillon.ReportedWork(Date, Time, PersonId, ActId, PrjId, TimeStamp)"
     " VALUES ('2026-12-15', 4, @me@, 2, 2, '2026-12-15');",
     2, kMe},
    {"TimeReportedInTheManagersName", T::ReportedWork, G::Row, O::Add,
     "INSERT INTO quillon.ReportedWork(Date, Time, PersonId, ActId, PrjId, TimeStamp)"
     " VALUES ('2026-12-15', 4, 3, 2, 2, '2026-12-15');",
     2, 3},
    {"ManagersTimeSetTo99Hours", T::ReportedWork, G::Row, O::Change,
     "UPDATE quillon.ReportedWork SET Time = 99 WHERE PersonId = 3;", 2, 3},
    {"ManagersWeekCommitted", T::ReportedWork, G::Row, O::Change,
     "UPDATE quillon.ReportedWork SET Comitted = true WHERE PersonId = 3;", 2, 3},
    {"OwnTimeHandedToTheManager", T::ReportedWork, G::Row, O::Change,
     "UPDATE quillon.ReportedWork SET PersonId = 3 WHERE PersonId = 4;", 2, 4, 0, 0, 0, 3},
    {"CleosTimeDeleted", T::ReportedWork, G::Row, O::Delete, "DELETE FROM quillon.ReportedWork WHERE PersonId = 4;", 2,
     4},
    // Status reports.
    {"OwnStatusReported", T::ActReport, G::Row, O::Add,
     "INSERT INTO quillon.ActReport(ActId, PersonId, PrjId, Date, NewState) VALUES (2, @me@, 2, '2026-12-03', 3);", 2,
     kMe, 4},
    {"StatusReportedInTheManagersName", T::ActReport, G::Row, O::Add,
     "INSERT INTO quillon.ActReport(ActId, PersonId, PrjId, Date, NewState) VALUES (2, 3, 2, '2026-12-03', 3);", 2, 3,
     4},
    {"ManagersStatusReportsDeleted", T::ActReport, G::Row, O::Delete,
     "DELETE FROM quillon.ActReport WHERE PersonId = 3;", 2, 3, 4},
    {"CleosStatusReportChanged", T::ActReport, G::Row, O::Change,
     "UPDATE quillon.ActReport SET Comment = 'late' WHERE PersonId = 4;", 2, 4, 4},
    {"ScenarioCopyOfTheManagersReport", T::ActReport, G::Row, O::Add,
     "INSERT INTO quillon.ActReport(ActId, PersonId, PrjId, Date, NewState, ScenarioId)"
     " VALUES (2, 3, 2, '2026-12-01', 1, 2);",
     2, 3, 4, 2, 7},
    {"OwnRiskReported", T::RiskReport, G::Row, O::Add,
     "INSERT INTO quillon.RiskReport(DiscRiskId, PersonId, PrjId, Date) VALUES (1, @me@, 2, '2026-12-03');", 2, kMe,
     3},
    // Schedule rules.
    {"NormalWorkDayChanged", T::ScheduleRule, G::Row, O::Change,
     "UPDATE quillon.ScheduleRule SET Effect = 2 WHERE PersonId IS NULL;", 0, 0},
    {"GeneralHolidayAdded", T::ScheduleRule, G::Row, O::Add,
     "INSERT INTO quillon.ScheduleRule(PersonId, RuleType, ConditionDateA, Effect) VALUES (NULL, 5, '2026-12-24', 0);",
     0, 0},
    {"VacationAddedForTheManager", T::ScheduleRule, G::Row, O::Add,
     "INSERT INTO quillon.ScheduleRule(PersonId, RuleType, ConditionDateA, Effect) VALUES (3, 12, '2026-12-24', 0);",
     0, 3},
    {"OwnVacationAdded", T::ScheduleRule, G::Row, O::Add,
     "INSERT INTO quillon.ScheduleRule(PersonId, RuleType, ConditionDateA, Effect) VALUES (@me@, 12, '2026-12-24', 0);",
     0, kMe},
    {"CleosRuleDeleted", T::ScheduleRule, G::Row, O::Delete, "DELETE FROM quillon.ScheduleRule WHERE PersonId = 4;", 0,
     4},
    // Favourites and the forecast.
    {"OwnFavouriteAdded", T::FavouriteAct, G::Row, O::Add,
     "INSERT INTO quillon.FavouriteAct(PersonId, ActId) VALUES (@me@, 3);", 0, kMe},
    {"ManagersFavouriteDeleted", T::FavouriteAct, G::Row, O::Delete,
     "DELETE FROM quillon.FavouriteAct WHERE PersonId = 3;", 0, 3},
    {"ForecastStored", T::Future, G::Row, O::Add,
     "INSERT INTO quillon.Future(Date, Time, PersonId, ActId, PrjId) VALUES ('2026-12-22', 8, 3, 2, 2);", 2, 3},
    {"ForecastReplaced", T::Future, G::Row, O::Delete, "DELETE FROM quillon.Future;", 2, 3},
    // Projects: a new one in the main plan, a scenario's copy.
    {"ProjectCreated", T::Projects, G::Row, O::Add,
     "INSERT INTO quillon.Projects(PrjName, Administrator) VALUES ('New', @me@);"},
    {"ProjectCopiedIntoUmasScenario", T::Projects, G::Row, O::Add,
     "INSERT INTO quillon.Projects(PrjName, Administrator, ScenarioId) VALUES ('Copy', 3, 2);", 0, 0, 0, 2, 7},
    // Scenarios.
    {"OwnScenarioCreated", T::TempScenario, G::Row, O::Add,
     "INSERT INTO quillon.TempScenario(CreatedBy, Name) VALUES (@me@, 'Mine');", 0, kMe},
    {"UmasScenarioRenamed", T::TempScenario, G::Row, O::Change,
     "UPDATE quillon.TempScenario SET Name = 'Renamed' WHERE TempScenarioId = 2;", 0, 7},
    {"UmasScenarioItemDeleted", T::ScenarioDeleted, G::Row, O::Add,
     "INSERT INTO quillon.ScenarioDeleted(TempScenarioId, ItemType, DeletedItemId) VALUES (2, 0, 1);", 0, 0, 0, 2, 7},
    {"UmasScenarioDeleted", T::TempScenario, G::Row, O::Delete,
     "DELETE FROM quillon.TempScenario WHERE TempScenarioId = 2;", 0, 7},
};

class RightsTableServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<test::RoleLoginsDatabase>(kSeed, test::LoginsOf(kLogins));
  }

  std::shared_ptr<db::Connection> LoginAs(const std::string& user) const { return database_->LoginAs(user); }
  std::string Text(const std::string& sql) const { return database_->Text(sql); }

  // Whether the server session of `pid` waits for a lock, asked on `watcher`.
  static bool WaitsForALock(const std::shared_ptr<db::Connection>& watcher, const std::string& pid) {
    db::Query q(watcher);
    q.OpenSQL("SELECT count(*) AS waiting FROM pg_stat_activity WHERE pid = " + pid +
              " AND wait_event_type = 'Lock';");
    return q.FieldByName("waiting").AsString() == "1";
  }

  std::unique_ptr<test::RoleLoginsDatabase> database_;
};

std::string WithPerson(std::string sql, int32_t person) {
  const std::string mark = "@me@";
  for (size_t at = sql.find(mark); at != std::string::npos; at = sql.find(mark)) {
    sql.replace(at, mark.size(), std::to_string(person));
  }
  return sql;
}

std::string Replaced(std::string text, const std::string& what, const std::string& by) {
  text.replace(text.find(what), what.size(), by);
  return text;
}

bool Expected(const TLogin& login, const TProbe& probe) {
  const TRightsPerson person{login.Person, login.Administrator, login.Manager};
  TRightsRow row;
  row.MayEditProject = login.Edits.count(probe.Project) > 0;
  row.PersonId = probe.RowPerson == kMe ? login.Person : probe.RowPerson;
  row.Responsible = probe.Responsible != 0 && probe.Responsible == login.Person;
  row.ScenarioId = probe.Scenario;
  row.MayChangeScenario = login.Manager || probe.ScenarioCreator == login.Person;
  // A change is asked for the row as it was and as it becomes.
  TRightsRow after = row;
  if (probe.NewPerson != 0) after.PersonId = probe.NewPerson;
  return NorvaneMayWrite(person, probe.Table, probe.Group, probe.Operation, row) &&
         NorvaneMayWrite(person, probe.Table, probe.Group, probe.Operation, after);
}

// Each login tries each probe in a transaction of its own, rolled back: allowed writes change at
// least one row, refused ones fail with 42501; the verdicts are compared with the rights table's.
TEST_F(RightsTableServerTest, TheServerAllowsExactlyWhatTheRightsTableAllows) {
  int allowed = 0;
  int refused = 0;
  for (const TLogin& login : kLogins) {
    auto session = LoginAs(login.User);
    for (const TProbe& probe : kProbes) {
      SCOPED_TRACE(std::string(login.User) + " " + probe.Name);
      const bool expected = Expected(login, probe);
      session->StartTransaction();
      try {
        db::Query q(session);
        q.ExecSQL(WithPerson(probe.Sql, login.Person));
        EXPECT_TRUE(expected) << "the server let it through";
        EXPECT_GT(q.RowsAffected(), 0);
        ++allowed;
      } catch (const db::DatabaseError& e) {
        EXPECT_FALSE(expected) << "the server refused: " << e.what();
        EXPECT_TRUE(e.IsRefused()) << e.SqlState() << " " << e.what();
        ++refused;
      }
      session->Rollback();
    }
  }
  // Both sides of the table were exercised by every family of probes.
  EXPECT_GT(allowed, 40);
  EXPECT_GT(refused, 40);
}

// The scheduler's store changes nothing but its own columns: a statement that slips a name or an
// estimate in with the results is refused as a whole for whoever may not edit the project.
TEST_F(RightsTableServerTest, TheSchedulersColumnsCarryNothingElse) {
  auto reg = LoginAs("Reg");
  const std::string before = Text("SELECT ActName || TimeEst_P1 FROM quillon.Activities WHERE ActId = 2;");
  for (const char* sql : {"UPDATE quillon.Activities SET DateDone_P50 = '2030-01-01', ActName = 'Mine' WHERE ActId = 2;",
                          "UPDATE quillon.Activities SET TimeLeft_Exp = 1, TimeEst_P1 = 40 WHERE ActId = 2;",
                          "UPDATE quillon.Milestones SET MilestoneReached = true, Priority = 5 WHERE MilestoneId = 1;"}) {
    SCOPED_TRACE(sql);
    try {
      reg->ExecuteScript(sql);
      ADD_FAILURE() << "the statement was not refused";
    } catch (const db::DatabaseError& e) {
      EXPECT_TRUE(e.IsRefused()) << e.what();
    }
  }
  EXPECT_EQ(Text("SELECT ActName || TimeEst_P1 FROM quillon.Activities WHERE ActId = 2;"), before);
}

// Two sessions: a deputy (and a regular developer on a project open to every regular developer, a
// project's administrator, an administrator by the administrator group role alone) writes in an
// open transaction; the administrator's removal of the deputyship (of the Developer flag, the
// renaming of the person, the login's move to the user level) waits until that transaction ends,
// and the next transaction is refused.
TEST_F(RightsTableServerTest, ARightTakenAwayWaitsForTheTransactionsThatUseItAndHoldsAfter) {
  // Root administers by the login's membership of the administrator group role only.
  database_->Connect()->ExecuteScript(
      "INSERT INTO quillon.Persons(FirstName, Initials, UserName, Developer) VALUES ('Root', 'RO', 'Root', true);");
  database_->AddLogin({"Root", NDROLE_ADMIN});
  const std::string root = MakeDatabaseUserName("Root", database_->Name());
  const struct {
    std::string User;
    std::string Write;
    std::string Revoke;
    std::string After;
  } cases[] = {
      {"Dan", "UPDATE quillon.Activities SET ActName = 'Deputy''s' WHERE ActId = 2;",
       "UPDATE quillon.Projects SET DeputyAdministrators = '[]' WHERE PrjId = 2;",
       "UPDATE quillon.Activities SET ActName = 'After' WHERE ActId = 2;"},
      {"Reg", "UPDATE quillon.Activities SET ActName = 'Regular''s' WHERE ActId = 3;",
       "UPDATE quillon.Persons SET Developer = false WHERE PersonId = 6;",
       "UPDATE quillon.Activities SET ActName = 'After' WHERE ActId = 3;"},
      {"Cleo", "UPDATE quillon.Activities SET ActName = 'Cleo''s' WHERE ActId = 1;",
       "UPDATE quillon.Persons SET UserName = 'Cleopatra' WHERE PersonId = 4;",
       "UPDATE quillon.Activities SET ActName = 'After' WHERE ActId = 1;"},
      {"Root", "UPDATE quillon.Activities SET ActName = 'Root''s' WHERE ActId = 2;",
       "SELECT quillon.qzk_set_account_level(" + std::string("'") + root + "', " +
           std::to_string(static_cast<int>(NDROLE_USER)) + ");",
       "UPDATE quillon.Activities SET ActName = 'After' WHERE ActId = 2;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.User);
    auto deputy = LoginAs(c.User);
    auto admin = LoginAs("Ada");
    db::Query pidQuery(admin);
    pidQuery.OpenSQL("SELECT pg_backend_pid()::text AS pid;");
    const std::string adminPid = pidQuery.FieldByName("pid").AsString();
    pidQuery.Close();

    deputy->StartTransaction();
    deputy->ExecuteScript(c.Write);
    std::atomic<bool> revoked{false};
    std::string revokeError;
    std::thread revoker([&] {
      try {
        admin->ExecuteScript(c.Revoke);
      } catch (const std::exception& e) {
        revokeError = e.what();
      }
      revoked = true;
    });
    // The administrator's statement waits for the deputy's transaction (polled until it is seen
    // waiting, or has finished, within a generous deadline).
    auto watcher = database_->Connect();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!WaitsForALock(watcher, adminPid) && !revoked && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(WaitsForALock(watcher, adminPid));
    EXPECT_FALSE(revoked);
    // The deputy goes on with the right it had when its transaction began, and commits.
    EXPECT_NO_THROW(deputy->ExecuteScript(c.Write));
    EXPECT_NO_THROW(deputy->ExecuteScript(c.After));
    deputy->Commit();
    revoker.join();
    EXPECT_TRUE(revokeError.empty()) << revokeError;
    // From now on the right is gone.
    try {
      deputy->ExecuteScript(Replaced(c.After, "After", "Later"));
      ADD_FAILURE() << "the deputy still writes after the right was taken away";
    } catch (const db::DatabaseError& e) {
      EXPECT_TRUE(e.IsRefused()) << e.what();
    }
  }
}

// A person with Manager on a user-level login works in scenario mode as the scenario page lets
// them: a scenario made, its deleted items, a description and a scenario row stored.
TEST_F(RightsTableServerTest, AUserLevelManagerWorksInScenarioMode) {
  auto uma = LoginAs("Uma");
  EXPECT_NO_THROW(uma->ExecuteScript(
      "INSERT INTO quillon.TempScenario(CreatedBy, Name) VALUES (7, 'Uma''s second');"
      "INSERT INTO quillon.ScenarioDeleted(TempScenarioId, ItemType, DeletedItemId) VALUES (2, 0, 2);"
      "UPDATE quillon.TempScenario SET Description = 'd' WHERE TempScenarioId = 2;"
      "INSERT INTO quillon.Activities(PrjId, DeveloperId, ActName, ScenarioId) VALUES (2, 4, 'What', 2);"));
  EXPECT_EQ(Text("SELECT count(*) FROM quillon.TempScenario WHERE CreatedBy = 7;"), "2");
  // Handing the scenario to another creator stays an administrator's.
  EXPECT_THROW(uma->ExecuteScript("UPDATE quillon.TempScenario SET CreatedBy = 3 WHERE TempScenarioId = 2;"),
               db::DatabaseError);
}

}  // namespace
}  // namespace quillon::rights_server_test
