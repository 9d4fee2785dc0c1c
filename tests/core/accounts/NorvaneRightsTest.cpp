// The rights table answers the program's questions as the program's pages offer the operations:
// people write their own time, rules and favourites; status reports go to the reporter on their own
// item or to whoever may edit the project; priorities belong to managers; the scheduler's results
// and forecasts to everybody who may run it; positions to whoever may edit the project.

#include "core/accounts/NorvaneRights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace quillon::rights_table_test {
namespace {

// The ids differ so that a row's owner tells the cases apart: OwnedBy(4) is the user's own row and
// OwnedBy(3) the manager's. The two flags are administrator and manager, in that order.
constexpr TRightsPerson kAdmin{2, true, false};
constexpr TRightsPerson kManager{3, false, true};
constexpr TRightsPerson kUser{4, false, false};
// A login without a person row has id 0, the same number that general rules carry as their owner.
// The table must not read that match as ownership, or such a login could write general rules.
constexpr TRightsPerson kNoPerson{0, false, false};

// Leaves the other fields at TRightsRow's defaults, as the helpers below do, so that a case states
// just the facts its answer hangs on.
TRightsRow OwnedBy(int32_t person) {
  TRightsRow row;
  row.PersonId = person;
  return row;
}

TRightsRow Editable() {
  TRightsRow row;
  row.MayEditProject = true;
  return row;
}

// Ownership and responsibility are separate facts. Responsible(0) sets the responsibility without
// a matching owner, which is enough for the plan's report columns, while Responsible(4) also puts
// the row in the user's own name, as a new status report needs.
TRightsRow Responsible(int32_t person) {
  TRightsRow row = OwnedBy(person);
  row.Responsible = true;
  return row;
}

// The persons row of a developer.
TRightsRow DeveloperOwned(int32_t person) {
  TRightsRow row = OwnedBy(person);
  row.DeveloperRow = true;
  return row;
}

// With a scenario on the row, the answer follows the right to change that scenario: a user may add
// activities with InScenario(true), and a manager who may otherwise create projects is refused
// with InScenario(false).
TRightsRow InScenario(bool mayChange) {
  TRightsRow row;
  row.ScenarioId = 1;
  row.MayChangeScenario = mayChange;
  return row;
}

// Name becomes part of the test's name, so GoogleTest needs it to be unique and made of letters
// and digits.
struct TCase {
  const char* Name;
  TRightsPerson Person;
  TRightsTable Table;
  TColumnGroup Group;
  TRightsOperation Operation;
  TRightsRow Row;
  bool Allowed;
};

using T = TRightsTable;
using G = TColumnGroup;
using O = TRightsOperation;

// Cases often come in pairs that differ in one fact, which shows what the answer depends on. With
// OwnedBy(4), changing reported time is refused to the manager and allowed to the administrator,
// so managing gives no right over others' time. With Responsible(0), changing an activity is
// allowed in the Report group and refused in the Row group. Empty braces mean a default row: no
// owner, project right or scenario.
const TCase kCases[] = {
    // Time entries, schedule rules, favourites: one's own.
    {"UserReportsOwnTime", kUser, T::ReportedWork, G::Row, O::Add, OwnedBy(4), true},
    {"UserReportsTimeInTheManagersName", kUser, T::ReportedWork, G::Row, O::Add, OwnedBy(3), false},
    {"UserChangesTheManagersTime", kUser, T::ReportedWork, G::Row, O::Change, OwnedBy(3), false},
    {"ManagerChangesAUsersTime", kManager, T::ReportedWork, G::Row, O::Change, OwnedBy(4), false},
    {"AdministratorMendsAUsersTime", kAdmin, T::ReportedWork, G::Row, O::Change, OwnedBy(4), true},
    {"UserAddsOwnVacation", kUser, T::ScheduleRule, G::Row, O::Add, OwnedBy(4), true},
    {"UserAddsAVacationForTheManager", kUser, T::ScheduleRule, G::Row, O::Add, OwnedBy(3), false},
    {"ManagerChangesTheGeneralRules", kManager, T::ScheduleRule, G::Row, O::Change, OwnedBy(0), false},
    {"AdministratorChangesTheGeneralRules", kAdmin, T::ScheduleRule, G::Row, O::Change, OwnedBy(0), true},
    {"LoginWithoutPersonWritesAGeneralRule", kNoPerson, T::ScheduleRule, G::Row, O::Add, OwnedBy(0), false},
    {"UserDeletesAnothersFavourite", kUser, T::FavouriteAct, G::Row, O::Delete, OwnedBy(3), false},
    {"UserAddsOwnFavourite", kUser, T::FavouriteAct, G::Row, O::Add, OwnedBy(4), true},
    // Status reports.
    {"DeveloperReportsOnOwnActivity", kUser, T::ActReport, G::Row, O::Add, Responsible(4), true},
    {"DeveloperReportsInAnothersName", kUser, T::ActReport, G::Row, O::Add, [] {
       // User 4 is responsible for the item, but the report names person 3. Responsibility does
       // not allow reporting in somebody else's name.
       TRightsRow row = OwnedBy(3);
       row.Responsible = true;
       return row;
     }(), false},
    {"UserReportsOnAnActivityTheyDoNotDevelop", kUser, T::ActReport, G::Row, O::Add, OwnedBy(4), false},
    {"UserDeletesTheManagersReports", kUser, T::ActReport, G::Row, O::Delete, OwnedBy(3), false},
    {"ManagerReportsOnHerProjectsActivity", kManager, T::ActReport, G::Row, O::Add, Editable(), true},
    {"ManagerReportsElsewhere", kManager, T::ActReport, G::Row, O::Add, OwnedBy(3), false},
    {"RiskManagerReportsOwnRisk", kManager, T::RiskReport, G::Row, O::Add, Responsible(3), true},
    {"ScenarioWriterCopiesAReport", kManager, T::ActReport, G::Row, O::Add, InScenario(true), true},
    {"UserCopiesAReportIntoAnothersScenario", kUser, T::ActReport, G::Row, O::Add, InScenario(false), false},
    // The plan's column groups.
    {"DeveloperReportsStatus", kUser, T::Activities, G::Report, O::Change, Responsible(0), true},
    {"DeveloperRenamesTheirActivity", kUser, T::Activities, G::Row, O::Change, Responsible(0), false},
    {"SupervisorKeepsUpTheirExternalActivity", kUser, T::ExtActivity, G::Report, O::Change, Responsible(0), true},
    {"SupervisorHandsTheirExternalActivityOn", kUser, T::ExtActivity, G::Row, O::Change, Responsible(0), false},
    {"RiskManagerResolvesTheirRisk", kUser, T::DiscRisk, G::Report, O::Change, Responsible(0), true},
    {"ApproverApprovesTheirCheckpoint", kUser, T::Milestones, G::Report, O::Change, Responsible(0), true},
    {"ApproverDeletesTheirCheckpoint", kUser, T::Milestones, G::Row, O::Delete, Responsible(0), false},
    {"UserKeepsUpAnItemTheyAreNotResponsibleFor", kUser, T::DiscRisk, G::Report, O::Change, {}, false},
    {"UserMovesSymbolsElsewhere", kUser, T::Activities, G::Position, O::Change, {}, false},
    {"EditorMovesSymbols", kUser, T::DiscRisk, G::Position, O::Change, Editable(), true},
    {"UserReordersPriorities", kUser, T::Milestones, G::Priority, O::Change, {}, false},
    {"ManagerReordersPrioritiesAnywhere", kManager, T::Milestones, G::Priority, O::Change, {}, true},
    {"EditorSetsAPriorityInTheirProject", kUser, T::Milestones, G::Priority, O::Change, Editable(), true},
    {"UserStoresSchedulerResults", kUser, T::Milestones, G::Calculated, O::Change, {}, true},
    {"UserStoresAForecast", kUser, T::Future, G::Row, O::Add, OwnedBy(3), true},
    {"LoginWithoutPersonStoresAForecast", kNoPerson, T::Future, G::Row, O::Delete, {}, false},
    {"UserZoomsAnotherBoard", kUser, T::Projects, G::View, O::Change, {}, true},
    // Projects and scenarios.
    {"ManagerCreatesAProject", kManager, T::Projects, G::Row, O::Add, {}, true},
    {"UserCreatesAProject", kUser, T::Projects, G::Row, O::Add, {}, false},
    {"ManagerCreatesAProjectInAnothersScenario", kManager, T::Projects, G::Row, O::Add, InScenario(false), false},
    {"CreatorWritesTheirScenario", kUser, T::Activities, G::Row, O::Add, InScenario(true), true},
    {"UserWritesAnothersScenario", kUser, T::Activities, G::Row, O::Add, InScenario(false), false},
    {"CreatorRenamesTheirScenario", kUser, T::TempScenario, G::Row, O::Change, OwnedBy(4), true},
    {"ManagerHandsAScenarioOn", kManager, T::TempScenario, G::Rights, O::Change, OwnedBy(3), false},
    {"UserCreatesAScenario", kUser, T::TempScenario, G::Row, O::Add, OwnedBy(4), false},
    // People.
    {"UserChangesOwnNotes", kUser, T::Persons, G::Row, O::Change, OwnedBy(4), true},
    {"UserChangesOwnFlags", kUser, T::Persons, G::Rights, O::Change, OwnedBy(4), false},
    {"UserWritesADevelopersSharedNotes", kUser, T::Persons, G::Shared, O::Change, DeveloperOwned(3), true},
    {"UserWritesSharedNotesOfSomeoneWhoIsNoDeveloper", kUser, T::Persons, G::Shared, O::Change, OwnedBy(3), false},
    {"UserWritesOwnSharedNotes", kUser, T::Persons, G::Shared, O::Change, OwnedBy(4), true},
    {"UserRenamesAnotherPerson", kUser, T::Persons, G::Row, O::Change, OwnedBy(3), false},
    {"ManagerChangesAnHourCost", kManager, T::HourCost, G::Row, O::Change, {}, false},
};

class RightsTableTest : public ::testing::TestWithParam<TCase> {};

TEST_P(RightsTableTest, AnswersAsThePagesOffer) {
  const TCase& c = GetParam();
  // The answer comes from the arguments alone as far as these cases go: no login is set up
  // beforehand, and the facts about the row are filled in by the caller.
  EXPECT_EQ(NorvaneMayWrite(c.Person, c.Table, c.Group, c.Operation, c.Row), c.Allowed);
}

INSTANTIATE_TEST_SUITE_P(Cases, RightsTableTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

TEST(RightsTableTest, ColumnsFallInTheirGroupsInAnyCase) {
  const struct {
    TRightsTable Table;
    const char* Column;
    TColumnGroup Group;
  } columns[] = {{T::Milestones, "Priority", G::Priority},         {T::Milestones, "MilestoneReached", G::Calculated},
                 {T::Activities, "POSITIONX", G::Position},        {T::Activities, "ActName", G::Row},
                 {T::Activities, "TimeEst_P2", G::Report},         {T::Activities, "TimeEst_P3", G::Row},
                 {T::Persons, "Developer", G::Rights},             {T::Persons, "Notes", G::Shared},
                 {T::ExtActivity, "ReadyDate", G::Calculated},     {T::ReportedWork, "PersonId", G::Row},
                 {T::Persons, "ToDoNotes", G::Row},                {T::DiscRisk, "RiskProbability", G::Report},
                 {T::Milestones, "TollgatePassed", G::Report},     {T::ExtActivity, "ActManager", G::Row}};
  for (const auto& c : columns) {
    // The column is added to the message because the loop would otherwise not tell which entry
    // failed.
    EXPECT_EQ(NorvaneColumnGroupOf(c.Table, c.Column), c.Group) << c.Column;
  }
}

// Every table has its row entry, each group appears once per table, and no column is in two groups
// of one table: the server's guards are made per group and would otherwise disagree with the program.
TEST(RightsTableTest, EveryTableHasOneRowEntryAndDisjointGroups) {
  // Relies on the tables being numbered without gaps from 0 with HourCost as the last. A table
  // added after HourCost stays outside this check until the bound is moved.
  for (int t = 0; t <= static_cast<int>(T::HourCost); ++t) {
    const auto table = static_cast<TRightsTable>(t);
    EXPECT_NE(FindNorvaneRight(table, G::Row), nullptr) << NorvaneRightsTableName(table);
    std::set<std::string> seen;
    std::set<int> groups;
    for (const TNorvaneRight& right : NorvaneRights()) {
      if (right.Table != table) continue;
      // insert() returns false in second when the value was there already, so a repeated group
      // fails here, and a repeated column fails the same way below.
      EXPECT_TRUE(groups.insert(static_cast<int>(right.Group)).second) << NorvaneRightsTableName(table);
      std::string_view list = right.Columns;
      // Walks the comma-separated list without copying it. At the last name find() gives npos,
      // which min() cuts to the list's size. For "A,B" the rounds take 0 to 1 and 2 to 3, then
      // start is 4 and the loop ends. An empty list makes no round, and blanks around a comma
      // would count as part of the name.
      for (size_t start = 0; start < list.size();) {
        const size_t end = std::min(list.find(',', start), list.size());
        EXPECT_TRUE(seen.insert(std::string(list.substr(start, end - start))).second)
            << NorvaneRightsTableName(table) << "." << list.substr(start, end - start);
        start = end + 1;
      }
    }
  }
}

// Storing scheduler results takes a person row or the administrator flag: id 0 is refused on its
// own but accepted with the flag. For schedule rules the last argument is the owner, so user 4 may
// write rule rows of person 4, while the general rules of person 0 are left to the administrator.
TEST(RightsTableTest, ShorthandsFollowTheTable) {
  EXPECT_TRUE(NorvaneMayStoreSchedulerResults(kUser));
  EXPECT_FALSE(NorvaneMayStoreSchedulerResults(kNoPerson));
  EXPECT_TRUE(NorvaneMayStoreSchedulerResults({0, true, false}));
  EXPECT_TRUE(NorvaneMayReorderPriorities(kManager));
  EXPECT_FALSE(NorvaneMayReorderPriorities(kUser));
  EXPECT_TRUE(NorvaneMayWritePersonRow(kUser, T::ScheduleRule, 4));
  EXPECT_FALSE(NorvaneMayWritePersonRow(kUser, T::ScheduleRule, 0));
  EXPECT_TRUE(NorvaneMayWritePersonRow(kAdmin, T::ScheduleRule, 0));
}

}  // namespace
}  // namespace quillon::rights_table_test
