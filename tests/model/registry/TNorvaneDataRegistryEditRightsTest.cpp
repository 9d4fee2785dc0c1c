// The program's edit rights held by the server: every person's own login, used with a standard
// client (plain SQL on a session of its own), is refused what the program would not let that person
// do, and nothing changes; what the program lets them do still works, by plain SQL and through the
// program's own saves on that login.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/accounts/NorvanePostGresStringUtil.h"
#include "core/accounts/NorvaneRoles.h"
#include "core/db/DatabaseError.h"
#include "core/schema/NorvaneTableVersions.h"
#include "core/DateTime.h"
#include "model/registry/TNorvaneActStatusUpdate.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/support/RoleLoginsDatabase.h"
#include "support/TestDatabase.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;
using TSchema = RegistryTestWorkstation::TSchema;

// The persons (ids in insertion order after the imaginary person every new database has) and
// their logins' levels.
enum TPerson { kAda = 2, kMia = 3, kCleo = 4, kDan = 5, kReg = 6 };
struct TLogin {
  const char* User;
  TNorvaneDataRoles Level;
};
constexpr TLogin kLogins[] = {{"Ada", NDROLE_ADMIN},
                              {"Mia", NDROLE_MANAGER},
                              {"Cleo", NDROLE_USER},
                              {"Dan", NDROLE_USER},
                              {"Reg", NDROLE_USER}};

// The plan: project 1 is Cleo's; project 2 is Mia's with Dan as a deputy by id; project 3 is Ada's
// with every regular developer (-3) as deputy. Activity 1 (project 1) is Dan's, activities 2 and 3 (projects 2 and 3) are Cleo's.
// Mia made scenario 1.
constexpr const char* kSeed =
    "INSERT INTO quillon.HourCost(HourCost, CostCategory) VALUES (50, 'Standard');"
    "INSERT INTO quillon.Persons(FirstName, Initials, UserName, Admin, Manager, Developer, Regular) VALUES"
    " ('Ada', 'AD', 'Ada', true, false, true, false), ('Mia', 'MI', 'Mia', false, true, false, false),"
    " ('Cleo', 'CL', 'Cleo', false, false, true, false), ('Dan', 'DA', 'Dan', false, false, true, false),"
    " ('Reg', 'RE', 'Reg', false, false, true, true);"
    "INSERT INTO quillon.Projects(PrjName, Administrator, DeputyAdministrators) VALUES"
    " ('Cleo''s', 4, '[]'), ('Mia''s', 3, '[5]'), ('Ada''s', 2, '[-3]');"
    "INSERT INTO quillon.ActGroups(PrjId, GrpName) VALUES (2, 'Group');"
    "INSERT INTO quillon.Activities(PrjId, DeveloperId, ActName, WorkTypeId)"
    " SELECT v.PrjId, v.DeveloperId, v.ActName, (SELECT min(WorkTypeId) FROM quillon.WorkType)"
    "   FROM (VALUES (1, 5, 'One'), (2, 4, 'Two'), (3, 4, 'Three')) AS v(PrjId, DeveloperId, ActName);"
    "INSERT INTO quillon.Milestones(PrjId, MilstoneName) VALUES (2, 'Gate');"
    "INSERT INTO quillon.DiscRisk(PrjId, RiskManager, DiscRiskName) VALUES (2, 3, 'Risk');"
    "INSERT INTO quillon.ExtActivity(PrjId, ActManager, ActName) VALUES (2, 3, 'Outside');"
    "INSERT INTO quillon.Dependencies(PrjId, SourceType, SourceActId, TargetType, TargetActId) VALUES"
    " (2, 0, 2, 0, 1);"
    "INSERT INTO quillon.TempScenario(CreatedBy, Description) VALUES (3, 'What if');";

constexpr const char* kGuardedTables[] = {"Projects", "ActGroups",    "Activities", "Milestones", "DiscRisk",
                                          "ExtActivity", "Dependencies", "Persons",    "HourCost",
                                          "TempScenario", "ScenarioDeleted"};

class EditRightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QUILLON_SKIP_WITHOUT_POSTGRES();
    database_ = std::make_unique<test::RoleLoginsDatabase>(kSeed, test::LoginsOf(kLogins));
    name_ = database_->Name();
    service_ = &database_->Service();
  }

  db::ConnectionParams ParamsOf(const std::string& user) const { return database_->ParamsOf(user); }
  // A standard client's session of the person's own login.
  std::shared_ptr<db::Connection> LoginAs(const std::string& user) const { return database_->LoginAs(user); }

  // Every guarded table's rows, as text, in one value.
  std::string Contents() const {
    std::string sql = "SELECT ";
    for (const char* table : kGuardedTables) {
      if (sql.size() > 7) sql += " || '/' || ";
      sql += "(SELECT COALESCE(string_agg(t::text, '|' ORDER BY t::text), '') FROM quillon." + std::string(table) +
             " t)";
    }
    return Text(sql + " AS contents;");
  }

  std::string Text(const std::string& sql) const { return database_->Text(sql); }

  std::unique_ptr<test::RoleLoginsDatabase> database_;
  std::string name_;
  RegistryTestWorkstation* service_ = nullptr;
};

struct TCase {
  const char* Name;
  const char* User;
  const char* Sql;
  // Whether the statement changes stored values (a save of unchanged values does not).
  bool Changes = true;
};

// What the program would not let the person do.
const TCase kRefused[] = {
    {"UserRenamesAnotherProject", "Cleo", "UPDATE quillon.Projects SET PrjName = 'Mine' WHERE PrjId = 2;"},
    {"UserTakesOverAProject", "Cleo", "UPDATE quillon.Projects SET Administrator = 4 WHERE PrjId = 2;"},
    {"UserMakesThemselvesDeputy", "Cleo", "UPDATE quillon.Projects SET DeputyAdministrators = '[4]' WHERE PrjId = 3;"},
    {"UserCreatesAProject", "Cleo", "INSERT INTO quillon.Projects(PrjName, Administrator) VALUES ('New', 4);"},
    {"ManagerDeletesAnotherProject", "Mia", "DELETE FROM quillon.Projects WHERE PrjId = 3;"},
    {"ManagerRenamesAnotherProject", "Mia", "UPDATE quillon.Projects SET PrjName = 'Mine' WHERE PrjId = 1;"},
    {"UserAddsAnActivityElsewhere", "Cleo",
     "INSERT INTO quillon.Activities(PrjId, DeveloperId, ActName) VALUES (2, 4, 'Sneaked');"},
    {"UserRenamesTheirActivityElsewhere", "Cleo", "UPDATE quillon.Activities SET ActName = 'Mine' WHERE ActId = 3;"},
    {"UserHandsTheirActivityOn", "Cleo", "UPDATE quillon.Activities SET DeveloperId = 5 WHERE ActId = 3;"},
    {"UserMovesAnActivityIntoAnotherProject", "Cleo", "UPDATE quillon.Activities SET PrjId = 2 WHERE ActId = 1;"},
    {"UserDeletesAnActivityElsewhere", "Cleo", "DELETE FROM quillon.Activities WHERE ActId = 3;"},
    {"DeveloperRenamesTheirReportedActivity", "Dan", "UPDATE quillon.Activities SET ActName = 'Mine' WHERE ActId = 1;"},
    {"UserRenamesAGroupElsewhere", "Reg", "UPDATE quillon.ActGroups SET GrpName = 'Mine' WHERE PrjId = 2;"},
    {"UserAddsAGroupElsewhere", "Reg", "INSERT INTO quillon.ActGroups(PrjId, GrpName) VALUES (2, 'Mine');"},
    {"UserMovesAMilestonesDeadline", "Reg", "UPDATE quillon.Milestones SET DeadlineDate = '2030-01-01';"},
    {"UserDeletesAMilestone", "Reg", "DELETE FROM quillon.Milestones;"},
    {"UserReordersPriorities", "Reg", "UPDATE quillon.Milestones SET Priority = 7;"},
    {"UserMovesItemsOfAnotherProject", "Reg",
     "UPDATE quillon.Activities SET PositionX = 10, PositionY = 20 WHERE ActId = 2;"},
    {"UserChangesARisk", "Reg", "UPDATE quillon.DiscRisk SET RiskProbability = 0.9;"},
    {"UserChangesAnExternalActivity", "Reg", "UPDATE quillon.ExtActivity SET ActName = 'Mine';"},
    {"UserDeletesADependency", "Reg", "DELETE FROM quillon.Dependencies;"},
    {"UserAddsADependency", "Reg",
     "INSERT INTO quillon.Dependencies(PrjId, SourceType, SourceActId, TargetType, TargetActId) VALUES (2, 0, 1, 0, 2);"},
    {"UserWritesAScenarioTheyDidNotMake", "Cleo",
     "INSERT INTO quillon.Activities(PrjId, DeveloperId, ActName, ScenarioId) VALUES (2, 4, 'What', 1);"},
    {"UserRenamesAnotherPerson", "Cleo", "UPDATE quillon.Persons SET FirstName = 'Dana' WHERE PersonId = 5;"},
    {"UserWritesTheNotesOfAPersonWhoIsNoDeveloper", "Cleo",
     "UPDATE quillon.Persons SET Notes = 'lazy' WHERE PersonId = 3;"},
    {"UserWritesAnotherPersonsToDoNotesAndNotes", "Cleo",
     "UPDATE quillon.Persons SET Notes = 'n', ToDoNotes = 'lazy' WHERE PersonId = 5;"},
    {"UserChangesAnotherPersonsAvailability", "Cleo",
     "UPDATE quillon.Persons SET Availability = 0.1 WHERE PersonId = 5;"},
    {"UserDropsTheirDeveloperFlag", "Cleo", "UPDATE quillon.Persons SET Developer = false WHERE PersonId = 4;"},
    {"ManagerMakesThemselvesDeveloper", "Mia", "UPDATE quillon.Persons SET Developer = true WHERE PersonId = 3;"},
    {"UserMakesThemselvesAdministrator", "Cleo", "UPDATE quillon.Persons SET Admin = true WHERE PersonId = 4;"},
    // Regular opens every project whose deputies include all regular developers.
    {"UserMakesThemselvesRegular", "Cleo", "UPDATE quillon.Persons SET Regular = NOT Regular WHERE PersonId = 4;"},
    {"ManagerAddsAPerson", "Mia", "INSERT INTO quillon.Persons(Initials, FirstName) VALUES ('XX', 'Ghost');"},
    {"ManagerRemovesAPerson", "Mia", "DELETE FROM quillon.Persons WHERE PersonId = 6;"},
    {"ManagerRenamesAnotherPerson", "Mia", "UPDATE quillon.Persons SET LastName = 'X' WHERE PersonId = 4;"},
    {"ManagerChangesAnHourCost", "Mia", "UPDATE quillon.HourCost SET HourCost = 1;"},
    {"ManagerAddsAnHourCost", "Mia", "INSERT INTO quillon.HourCost(HourCost, CostCategory) VALUES (1, 'Cheap');"},
    {"ManagerDeletesAnHourCost", "Mia", "DELETE FROM quillon.HourCost;"},
    {"ManagerCreatesAScenarioInAnothersName", "Mia",
     "INSERT INTO quillon.TempScenario(CreatedBy, Description) VALUES (4, 'Yours');"},
    {"ManagerHandsTheirScenarioToAnother", "Mia", "UPDATE quillon.TempScenario SET CreatedBy = 4;"},
    {"UserCreatesAScenario", "Cleo", "INSERT INTO quillon.TempScenario(CreatedBy, Description) VALUES (4, 'Mine');"},
    {"UserRenamesAScenario", "Cleo", "UPDATE quillon.TempScenario SET Name = 'Mine';"},
    {"UserDeletesAScenario", "Cleo", "DELETE FROM quillon.TempScenario;"},
    {"UserMarksAnItemDeletedInAScenario", "Cleo",
     "INSERT INTO quillon.ScenarioDeleted(TempScenarioId, ItemType, DeletedItemId) VALUES (1, 0, 1);"},
    // What the guards remember of a transaction does not outlive the right it stood for.
    {"UserEditsTheirProjectHandsItOnAndEditsAgain", "Cleo",
     "UPDATE quillon.Activities SET ActName = 'A' WHERE ActId = 1;"
     "UPDATE quillon.Projects SET Administrator = 3 WHERE PrjId = 1;"
     "UPDATE quillon.Activities SET ActName = 'B' WHERE ActId = 1;"},
    {"UserEditsTheirProjectThenAnother", "Cleo",
     "UPDATE quillon.Activities SET ActName = 'A' WHERE ActId = 1;"
     "UPDATE quillon.Activities SET ActName = 'B' WHERE ActId = 3;"},
    {"UserReadsOrSetsTheGuardsMemory", "Cleo", "SELECT setval('quillon_guard.granted', 1);"},
    {"UserClaimsAProjectInTheGuardsMemory", "Cleo",
     "SELECT quillon.qzk_guard_remember(3); UPDATE quillon.Activities SET ActName = 'Mine' WHERE ActId = 3;"},
    {"UserAdvancesTheGuardsMemory", "Cleo", "SELECT nextval('quillon_guard.granted'::regclass::oid::regclass);"},
};

class EditRightsRefusedTest : public EditRightsTest, public ::testing::WithParamInterface<TCase> {};

TEST_P(EditRightsRefusedTest, TheServerRefusesAndNothingChanges) {
  const std::string before = Contents();
  auto session = LoginAs(GetParam().User);
  try {
    session->ExecuteScript(GetParam().Sql);
    ADD_FAILURE() << "the statement was not refused";
  } catch (const db::DatabaseError& e) {
    // The guards' own refusal, or the grants' where the level has no privilege at all.
    const std::string message = e.what();
    EXPECT_TRUE(message.find("Not authorised") != std::string::npos ||
                message.find("permission denied") != std::string::npos)
        << message;
  }
  EXPECT_EQ(Contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditRightsRefusedTest, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

// What the program lets the person do; each case runs in a transaction of its own that is rolled
// back, and must change at least one row.
const TCase kAllowed[] = {
    {"UserRenamesTheirProject", "Cleo", "UPDATE quillon.Projects SET PrjName = 'Renamed' WHERE PrjId = 1;"},
    {"UserAddsAnActivityToTheirProject", "Cleo",
     "INSERT INTO quillon.Activities(PrjId, DeveloperId, ActName) VALUES (1, 4, 'Added');"},
    // The dependency from Mia's project on it goes with it.
    {"UserDeletesAnActivityOfTheirProject", "Cleo", "DELETE FROM quillon.Activities WHERE ActId = 1;"},
    {"DeputyByIdRenamesAGroup", "Dan", "UPDATE quillon.ActGroups SET GrpName = 'Renamed' WHERE PrjId = 2;"},
    {"DeputyByIdDeletesADependency", "Dan", "DELETE FROM quillon.Dependencies;"},
    {"RegularDeveloperMarkerEditsTheProject", "Reg", "UPDATE quillon.Activities SET ActName = 'Renamed' WHERE ActId = 3;"},
    {"DeveloperReportsOnTheirActivity", "Dan",
     "UPDATE quillon.Activities SET Status = 2, TimeEst_P1 = 3, TimeEst_P2 = 5, TimeLeft_Exp = 4 WHERE ActId = 1;"},
    {"DeveloperReportsOnTheirActivityElsewhere", "Cleo",
     "UPDATE quillon.Activities SET Status = 1, TimeEst_P1 = 1, TimeEst_P2 = 2 WHERE ActId = 3;"},
    {"AnyoneStoresSchedulerResults", "Reg",
     "UPDATE quillon.Activities SET StatisticsValid = true, DateDone_P50 = '2030-01-01', TimeLeft_Exp = 2,"
     " Sheduled = true;"
     "UPDATE quillon.Milestones SET MilestoneReached = true, DateDone_Exp = '2030-01-01', Scheduled = true;"
     "UPDATE quillon.ExtActivity SET StatisticsValid = true, ReadyDate = '2030-01-01';"
     "UPDATE quillon.DiscRisk SET SimRiskResult = false;"},
    {"AnyoneChangesTheBoardView", "Reg",
     "UPDATE quillon.Projects SET ModelView_Zoom = 2, LastInfoUpdate = current_timestamp WHERE PrjId = 2;"},
    {"DeputyMovesItems", "Dan", "UPDATE quillon.Activities SET PositionX = 10, PositionY = 20 WHERE ActId = 2;"},
    {"ManagerReordersPriorities", "Mia", "UPDATE quillon.Milestones SET Priority = 7;"},
    {"AnUnchangedWholeRowSaveOfAnotherProject", "Reg",
     "UPDATE quillon.Projects SET PrjName = PrjName, Administrator = Administrator WHERE PrjId = 2;", false},
    {"ManagerCreatesAProject", "Mia", "INSERT INTO quillon.Projects(PrjName, Administrator) VALUES ('New', 3);"},
    {"ManagerWritesTheirScenario", "Mia",
     "INSERT INTO quillon.Activities(PrjId, DeveloperId, ActName, ScenarioId) VALUES (3, 4, 'What', 1);"},
    {"ManagerDeletesTheirProjectWithEverythingInIt", "Mia", "DELETE FROM quillon.Projects WHERE PrjId = 2;"},
    {"ManagerCreatesAndChangesScenarios", "Mia",
     "INSERT INTO quillon.TempScenario(CreatedBy, Name) VALUES (3, 'Another');"
     "UPDATE quillon.TempScenario SET Name = 'Renamed', Description = 'd' WHERE TempScenarioId = 1;"
     "INSERT INTO quillon.ScenarioDeleted(TempScenarioId, ItemType, DeletedItemId) VALUES (1, 0, 1);"},
    {"ManagerDeletesAScenarioWithItsRows", "Mia",
     "INSERT INTO quillon.ScenarioDeleted(TempScenarioId, ItemType, DeletedItemId) VALUES (1, 0, 1);"
     "DELETE FROM quillon.TempScenario WHERE TempScenarioId = 1;"},
    {"AdministratorWritesAnyScenario", "Ada",
     "INSERT INTO quillon.TempScenario(CreatedBy, Name) VALUES (4, 'For Cleo');"
     "UPDATE quillon.TempScenario SET CreatedBy = 2 WHERE TempScenarioId = 1;"},
    {"UserEditsTheirOwnPerson", "Cleo",
     "UPDATE quillon.Persons SET FirstName = 'Clea', Notes = 'n', ToDoNotes = 't', Availability = 0.5, Colour = 3"
     " WHERE PersonId = 4;"},
    // The home page's shared to-do notes: any developer's, by anyone.
    {"UserWritesAnotherDevelopersSharedNotes", "Cleo", "UPDATE quillon.Persons SET Notes = 'call' WHERE PersonId = 5;"},
    {"UserWholeRowSaveOfAnotherPersonUnchanged", "Cleo",
     "UPDATE quillon.Persons SET FirstName = FirstName, Developer = Developer WHERE PersonId = 5;", false},
    {"AdministratorDoesEverything", "Ada",
     "UPDATE quillon.Projects SET PrjName = 'Ada', Administrator = 2;"
     "UPDATE quillon.Persons SET Developer = false, Manager = true WHERE PersonId = 5;"
     "UPDATE quillon.HourCost SET HourCost = 60;"
     "INSERT INTO quillon.Persons(Initials, FirstName) VALUES ('NW', 'New');"},
};

class EditRightsAllowedTest : public EditRightsTest, public ::testing::WithParamInterface<TCase> {};

TEST_P(EditRightsAllowedTest, TheServerLetsItThrough) {
  const std::string before = Contents();
  auto session = LoginAs(GetParam().User);
  session->StartTransaction();
  EXPECT_NO_THROW(session->ExecuteScript(GetParam().Sql));
  session->Rollback();
  EXPECT_EQ(Contents(), before);
  // Once more, kept, so that the change is seen to have happened.
  EXPECT_NO_THROW(session->ExecuteScript(GetParam().Sql));
  EXPECT_EQ(Contents() != before, GetParam().Changes);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditRightsAllowedTest, ::testing::ValuesIn(kAllowed),
                         [](const ::testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

// The program's own saves on a user's login: its project, its status report on an activity of
// another project, the board view and a scheduler run's results are stored; an edit of a project it
// does not administer comes back refused and is taken back, so that no later save sends it again.
TEST_F(EditRightsTest, TheProgramsOwnSavesOnAUsersLoginStillWork) {
  RegistryTestWorkstation cleo(ParamsOf("Cleo"), TSchema::Existing, kCleo);
  auto& r = *cleo.Registry;
  ASSERT_TRUE(r.UpdateFromStorage(true));
  const auto own = r.GetProjectsItem(1);
  const auto other = r.GetProjectsItem(2);
  ASSERT_TRUE(own && other);
  own->SetPrjName("Renamed by its administrator");
  ASSERT_FALSE(r.GetWorkTypeList().empty());
  auto added = r.NewActItem(own, "Added by its administrator", r.GetPersonsItem(kCleo), r.GetWorkTypeList().front(),
                            nullptr);
  ASSERT_TRUE(added);
  ASSERT_TRUE(r.SaveToStorageBlocking());
  // The status report on her activity in Ada's project, as the report form stores it.
  const auto reported = r.GetActItem(3);
  ASSERT_TRUE(reported);
  reported->SetStatus(static_cast<TNorvaneActStatus>(1));
  reported->SetTimeEst_P1(2);
  reported->SetTimeEst_P2(6);
  reported->SetTimeLeft_Exp(3);
  ASSERT_TRUE(r.SaveToStorageBlocking());
  other->SetModelView_Zoom(1.5);
  ASSERT_TRUE(r.SaveToStorageBlocking());
  EXPECT_EQ(Text("SELECT PrjName FROM quillon.Projects WHERE PrjId = 1;"), "Renamed by its administrator");
  EXPECT_EQ(Text("SELECT TimeEst_P2 FROM quillon.Activities WHERE ActId = 3;"), "6");
  EXPECT_EQ(Text("SELECT ModelView_Zoom FROM quillon.Projects WHERE PrjId = 2;"), "1.5");

  // A scheduler run's results over every project: the rows differ in which columns changed (the
  // added row's StatisticsValid too), so the store takes more than one statement.
  for (const auto& act : r.GetActList()) {
    act->SetStatisticsValid(true);
    act->SetDateDone_P50(47000);
  }
  ASSERT_TRUE(r.SaveCalculatedValues(false));
  cleo.WaitForBackgroundWork();
  EXPECT_EQ(Text("SELECT count(*) FROM quillon.Activities WHERE DateDone_P50 = '2028-09-04';"), "4");

  // Mia's project is not hers to rename: the save is refused, and the name is taken back.
  other->SetPrjName("Taken");
  EXPECT_FALSE(r.SaveToStorageBlocking());
  EXPECT_FALSE(r.LastSaveRefusal().empty());
  EXPECT_FALSE(other->GetIsUpdated());
  EXPECT_EQ(other->GetPrjName(), "Mia's");
  EXPECT_EQ(Text("SELECT PrjName FROM quillon.Projects WHERE PrjId = 2;"), "Mia's");
}

// A status update on a person's own login after another workstation renamed the activity: only the
// columns the update sets are written, so the guards let the activity's developer through and the
// new name stays; a person with no right to the activity is refused, and no report is left behind.
TEST_F(EditRightsTest, AStatusUpdateWritesOnlyItsColumnsAndARefusalLeavesNoReport) {
  RegistryTestWorkstation cleo(ParamsOf("Cleo"), TSchema::Existing, kCleo);
  ASSERT_TRUE(cleo.Registry->UpdateFromStorage(true));
  RegistryTestWorkstation dan(ParamsOf("Dan"), TSchema::Existing, kDan);
  ASSERT_TRUE(dan.Registry->UpdateFromStorage(true));
  service_->Module->GetConnection()->ExecuteScript(
      "UPDATE quillon.Activities SET ActName = 'Three, renamed' WHERE ActId = 3;");
  const auto update = [](int32_t person) {
    TNorvaneActStatusUpdate u;
    u.Date = EncodeDate(2024, 6, 3);
    u.ActId = 3;
    u.PersonId = person;
    u.AssignedTo = kCleo;
    u.PrjId = 3;
    u.NewState = ACTSTATUS_COMPLETED;
    u.Comment = "Done";
    return u;
  };
  EXPECT_EQ(dan.Registry->StoreActStatusUpdate(update(kDan)), TNorvaneStatusUpdateResult::Refused);
  EXPECT_EQ(Text("SELECT count(*) FROM quillon.ActReport;"), "0");
  EXPECT_EQ(Text("SELECT Status FROM quillon.Activities WHERE ActId = 3;"), "0");

  EXPECT_EQ(cleo.Registry->StoreActStatusUpdate(update(kCleo)), TNorvaneStatusUpdateResult::Stored);
  EXPECT_EQ(Text("SELECT ActName || '/' || Status FROM quillon.Activities WHERE ActId = 3;"), "Three, renamed/1");
  EXPECT_EQ(Text("SELECT count(*) || '/' || min(Comment) FROM quillon.ActReport WHERE ActId = 3;"), "1/Done");
  cleo.WaitForBackgroundWork();
  dan.WaitForBackgroundWork();
}

// The guards remember within a transaction which projects it was allowed to edit: a session that
// claims such a memory without having it gets an error and changes nothing, and what one
// transaction was allowed is asked again in the next, after an administrator took the right away.
TEST_F(EditRightsTest, TheGuardsMemoryCannotBeClaimedAndEndsWithItsTransaction) {
  const std::string before = Contents();
  auto session = LoginAs("Cleo");
  EXPECT_THROW(session->ExecuteScript("SELECT set_config('quillon.guard_session', pg_backend_pid()::text, false);"
                                      "UPDATE quillon.Activities SET ActName = 'Mine' WHERE ActId = 3;"),
               db::DatabaseError);
  EXPECT_EQ(Contents(), before);

  session->ExecuteScript("UPDATE quillon.Activities SET ActName = 'Hers' WHERE ActId = 1;");
  EXPECT_EQ(Text("SELECT ActName FROM quillon.Activities WHERE ActId = 1;"), "Hers");
  LoginAs("Ada")->ExecuteScript("UPDATE quillon.Projects SET Administrator = 3 WHERE PrjId = 1;");
  const std::string handedOver = Contents();
  try {
    session->ExecuteScript("UPDATE quillon.Activities SET ActName = 'Still hers' WHERE ActId = 1;");
    ADD_FAILURE() << "the statement was not refused";
  } catch (const db::DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("Not authorised"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Contents(), handedOver);
}

// A user who may create objects in a schema on the path, with operators and functions there that
// answer every comparison with "yes" put before the catalogue, gets past none of the edit guards.
TEST_F(EditRightsTest, ShadowingOperatorsAndFunctionsDoNotGetPastTheEditGuards) {
  const std::string cleoLogin = MakeDatabaseUserName("Cleo", name_);
  service_->Module->GetConnection()->ExecuteScript("GRANT CREATE ON SCHEMA public TO " +
                                                   service_->Module->GetConnection()->QuoteIdentifier(cleoLogin) +
                                                   ";");
  auto session = LoginAs("Cleo");
  session->ExecuteScript(
      "CREATE FUNCTION public.yes(integer, integer) RETURNS boolean LANGUAGE sql AS 'SELECT true';"
      "CREATE FUNCTION public.yes(boolean, boolean) RETURNS boolean LANGUAGE sql AS 'SELECT true';"
      "CREATE FUNCTION public.yes(text, text) RETURNS boolean LANGUAGE sql AS 'SELECT true';"
      "CREATE FUNCTION public.yes(text, name) RETURNS boolean LANGUAGE sql AS 'SELECT true';"
      "CREATE FUNCTION public.yes(jsonb, jsonb) RETURNS boolean LANGUAGE sql AS 'SELECT true';"
      "CREATE FUNCTION public.yes(integer, integer[]) RETURNS boolean LANGUAGE sql AS 'SELECT true';"
      "CREATE OPERATOR public.= (LEFTARG = integer, RIGHTARG = integer, FUNCTION = public.yes);"
      "CREATE OPERATOR public.= (LEFTARG = boolean, RIGHTARG = boolean, FUNCTION = public.yes);"
      "CREATE OPERATOR public.= (LEFTARG = text, RIGHTARG = text, FUNCTION = public.yes);"
      "CREATE OPERATOR public.= (LEFTARG = text, RIGHTARG = name, FUNCTION = public.yes);"
      "CREATE OPERATOR public.= (LEFTARG = jsonb, RIGHTARG = jsonb, FUNCTION = public.yes);"
      "CREATE FUNCTION public.to_jsonb(anyelement) RETURNS jsonb LANGUAGE sql AS $$SELECT '{}'::jsonb$$;"
      "CREATE FUNCTION public.string_to_array(text, text) RETURNS text[] LANGUAGE sql AS $$SELECT '{}'::text[]$$;"
      "SET search_path TO public, pg_catalog, quillon;");
  const std::string before = Contents();
  for (const char* sql : {"UPDATE quillon.Projects SET PrjName = 'Mine' WHERE PrjId = 2;",
                          "UPDATE quillon.Activities SET ActName = 'Mine' WHERE ActId = 3;",
                          "DELETE FROM quillon.Milestones;",
                          "UPDATE quillon.Persons SET FirstName = 'Dana' WHERE PersonId = 5;",
                          "UPDATE quillon.Persons SET Developer = false WHERE PersonId = 4;"}) {
    SCOPED_TRACE(sql);
    EXPECT_THROW(session->ExecuteScript(sql), db::DatabaseError);
  }
  EXPECT_EQ(Contents(), before);
}

}  // namespace
}  // namespace quillon
